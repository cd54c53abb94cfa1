// The report's charts, drawn as inline SVG: plots of series over a numeric or level axis
// (lines, dots, stacked or side-by-side bars, marks for races that did not finish, labelled
// guide lines) and a strip of coloured spans over time. Every mark of data carries the class
// "datum", its value in data-value and a tooltip; the text is escaped for XHTML.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Report {

// `text` with &, <, > and " escaped.
std::string Escape(std::string_view text);

struct Series {
  enum class Kind { Line, Dots, Bars, Misses };
  std::string name;
  std::string color;
  Kind kind = Kind::Line;
  std::vector<double> x;                 // one per point (levels for a level axis)
  std::vector<std::optional<double>> y;  // none: no point there (Misses: any value marks x)
  std::vector<std::string> tips;         // optional tooltip per point
};

struct Guide {
  double y = 0;
  std::string label;
};

struct Plot {
  std::string title;
  std::string xLabel, yLabel;
  int width = 620, height = 240;
  bool levelAxis = false;       // x values are levels: bars centred on whole numbers
  bool barsSideBySide = false;  // else stacked
  bool yReversed = false;       // 1 at the top (finishing positions)
  std::optional<double> yMin, yMax;
  std::vector<std::string> xNames;  // names of whole x values 0, 1, ... (a kind axis); else numbers
  std::vector<Series> series;
  std::vector<Guide> guides;
};

std::string DrawPlot(const Plot& plot);

struct Span {
  double start = 0, end = 0;
  std::string label;
  std::string color;
};

// Rows of spans over one time axis, each row named.
std::string DrawStrips(const std::string& title, const std::vector<std::pair<std::string, std::vector<Span>>>& rows,
                       double endTime, int width = 620);

// A colour for each name of a set, the same for the same name in every chart.
std::string ColorOf(std::string_view name);
// A light colour for each segment kind, apart from the forms' and players' colours.
std::string SegmentColor(std::string_view kind);

}  // namespace Report
