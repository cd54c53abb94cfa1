/*
 * Builds charts as SVG text, with no state kept between calls. DrawPlot scans the series for their
 * ranges, puts these into a Frame that maps data to pixels, and then appends the elements from
 * back to front, because SVG paints later elements over earlier ones. DrawStrips draws rows of
 * timed spans and works out its legend lines first, since the image height depends on them. Both
 * use the same legend, tick and escaping helpers, and titles, names, labels and tips are escaped
 * before they enter the markup.
 */
#include "app/report/Svg.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace Report {

namespace {

constexpr const char* kFont = "font-family=\"sans-serif\"";
constexpr const char* kPalette[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f", "#edc948",
                                    "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac", "#1f6f8b", "#a0cbe8",
                                    "#8cd17d", "#d4a6c8", "#86bcb6", "#f1ce63"};

// A round step for about `count` ticks over `range`.
double NiceStep(double range, int count) {
  // An empty range still gets a positive step: the logarithm below needs a positive number, and
  // the tick loops would not advance by 0.
  if (range <= 0) return 1;
  // The raw step is rounded up to 1, 2, 2.5, 5 or 10 times its power of ten. A range of 230 with 5
  // ticks gives 46, the power is 10, and the first multiple that is large enough is 50.
  double raw = range / count;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

// Whole numbers are printed without decimals. The tolerance also covers ticks that were added up
// step by step and are off by a rounding error.
std::string Number(double v) {
  if (std::fabs(v - std::round(v)) < 1e-9) return fmt::format("{}", static_cast<long long>(std::llround(v)));
  return fmt::format("{:.1f}", v);
}

// The pixel box of the plot area and the data ranges mapped onto it. Both ranges must have a width
// other than 0, as X and Y divide by it. With left 52, right 684 and x from 0 to 10, X(5) is 52 +
// 0.5 * 632 = 368.
struct Frame {
  double left, top, right, bottom;
  double x0, x1, y0, y1;
  bool reversed;
  double X(double x) const { return left + (x - x0) / (x1 - x0) * (right - left); }
  double Y(double y) const {
    double t = (y - y0) / (y1 - y0);
    // SVG's y grows downwards, so the usual axis measures up from the bottom, and a reversed one
    // puts y0 at the top.
    return reversed ? top + t * (bottom - top) : bottom - t * (bottom - top);
  }
};

struct LegendItem {
  std::string name, color;
  bool cross = false;  // the mark of a race that did not finish, not a swatch
};

// Draws one line without wrapping; y is the baseline of the text.
void Legend(std::string& out, const std::vector<LegendItem>& items, double x, double y) {
  for (const auto& [name, color, cross] : items) {
    if (cross)
      out += fmt::format(R"~(<path d="M{:.1f} {:.1f} l8 8 m0 -8 l-8 8" stroke="{}" stroke-width="2"/>)~", x + 1, y - 8,
                         color);
    else
      out += fmt::format(R"~(<rect x="{:.1f}" y="{:.1f}" width="10" height="10" rx="2" fill="{}"/>)~", x, y - 9, color);
    out += fmt::format(R"~(<text x="{:.1f}" y="{:.1f}" font-size="11" {}>{}</text>)~", x + 14, y, kFont, Escape(name));
    // The text width is estimated at 6.5 pixels per byte, so "hint" takes 24 + 26 = 50. DrawStrips
    // breaks its legend with the same formula, so the two must change together.
    x += 24 + 6.5 * static_cast<double>(name.size());
  }
}

// A colour "#rrggbb" light enough for dark text.
bool Light(const std::string& color) {
  // Anything not seven characters long counts as dark and gets white text. The six digits must be
  // hexadecimal, because std::stoi throws when it finds no number.
  if (color.size() != 7) return false;
  auto channel = [&](int i) { return std::stoi(color.substr(static_cast<std::size_t>(1 + 2 * i), 2), nullptr, 16); };
  // Weighted brightness from 0 to 255. "#edc948" comes to about 197 and gets dark text, "#4e79a7"
  // to about 113 and gets white.
  return 0.299 * channel(0) + 0.587 * channel(1) + 0.114 * channel(2) > 170;
}

// The tips may be fewer than the points, or empty; such a point shows the series name and its
// value instead.
std::string Tip(const Series& s, std::size_t i, double value) {
  if (i < s.tips.size() && !s.tips[i].empty()) return Escape(s.tips[i]);
  return Escape(fmt::format("{}: {}", s.name, Number(value)));
}

}  // namespace

std::string Escape(std::string_view text) {
  std::string out;
  // One pass over the input, so the ampersands this adds are not escaped again. Single quotes stay
  // as they are, so attribute values must stand in double quotes.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ColorOf(std::string_view name) {
  // The transparent std::less<> lets find take the string_view without building a string.
  static const std::map<std::string, std::string, std::less<>> known = {
      {"hint", "#4e79a7"},           {"best", "#59a14f"},         {"boy", "#e15759"},        {"player", "#e15759"},
      {"interstitial", "#f28e2b"},   {"rewarded", "#59a14f"},     {"app-open", "#b07aa1"},   {"claim", "#4e79a7"},
      {"ad multiplier", "#edc948"},  {"defaults", "#4e79a7"},     {"Boy", "#9c755f"},        {"Spiderman", "#e15759"},
      {"Ironman", "#f28e2b"},        {"Aquaman", "#76b7b2"},      {"Flash", "#edc948"},      {"Batman", "#555f6d"},
      {"Hulk", "#59a14f"},           {"Superman", "#4e79a7"},     {"Wolverine", "#d4a017"},  {"Iceman", "#a0cbe8"},
      {"CaptainAmerica", "#1f6f8b"}, {"GreenLantern", "#8cd17d"}, {"Tornadoman", "#bab0ac"}, {"Antman", "#b07aa1"},
  };
  auto it = known.find(name);
  if (it != known.end()) return it->second;
  // The hash is written out because std::hash may give other values in another run or library, and
  // a name must keep its colour. Overflow wraps, as the type is unsigned. Two unknown names can
  // share a colour.
  std::size_t hash = 5381;
  for (char c : name) hash = hash * 33 + static_cast<unsigned char>(c);
  return kPalette[hash % std::size(kPalette)];
}

std::string SegmentColor(std::string_view kind) {
  static constexpr const char* kLight[] = {"#c9d6e3", "#f3d9b1", "#cfe5c4", "#e9c9d9", "#d9d2e9", "#f6e7a8", "#b9e0de",
                                           "#e6c3b3", "#d5d5d5", "#c5e1f5", "#e3eab7", "#f1c6c6", "#dcc7a8", "#bfd8b8",
                                           "#f0d0e6", "#c8cde8", "#e8dcc0", "#a9d3c9", "#f5c9a8", "#d0e4ee"};
  // The same hash as in ColorOf, here over pale colours, for which Light picks dark text.
  // Different kinds can get the same one.
  std::size_t hash = 5381;
  for (char c : kind) hash = hash * 33 + static_cast<unsigned char>(c);
  return kLight[hash % std::size(kLight)];
}

std::string DrawPlot(const Plot& plot) {
  double nameRoom = 0;
  // Room for the slanted category names, judged by the longest. One of 20 characters gives 92, of
  // which 0.7, about 64 pixels, comes off the bottom of the plot area.
  for (const std::string& n : plot.xNames) nameRoom = std::max(nameRoom, 4.6 * static_cast<double>(n.size()));
  Frame f{52,
          40,
          static_cast<double>(plot.width) - 16,
          static_cast<double>(plot.height) - 34 - nameRoom * 0.7,
          0,
          1,
          0,
          1,
          plot.yReversed};

  // The ranges: x over every point, y over every value (stacked bars summed).
  double xMin = 1e300, xMax = -1e300, yMax = 0, yMin = 0;
  // The running sum per x. Bars of 3 and 4 at the same x raise yMax to 7, not 4. The key is the
  // exact double, so bars stack only where their x values are equal.
  std::map<double, double> stacks;
  for (const Series& s : plot.series)
    for (std::size_t i = 0; i < s.x.size(); ++i) {
      xMin = std::min(xMin, s.x[i]);
      xMax = std::max(xMax, s.x[i]);
      // Misses and absent values widen the x range but have no height to count.
      if (s.kind == Series::Kind::Misses || i >= s.y.size() || !s.y[i]) continue;
      double v = *s.y[i];
      if (s.kind == Series::Kind::Bars && !plot.barsSideBySide) v = stacks[s.x[i]] += v;
      yMax = std::max(yMax, v);
      yMin = std::min(yMin, v);
    }
  for (const Guide& g : plot.guides) yMax = std::max(yMax, g.y);
  // Without any points the bounds are still crossed, so a plain range takes their place.
  if (xMin > xMax) xMin = 0, xMax = 1;
  bool categories = plot.levelAxis || !plot.xNames.empty();
  if (!plot.xNames.empty()) xMin = 0, xMax = static_cast<double>(plot.xNames.size()) - 1;
  // Categories get half a unit on both sides, so that the first and last bars fit: three names
  // span -0.5 to 2.5. Other axes start at 0, or lower if a point does.
  f.x0 = categories ? xMin - 0.5 : std::min(0.0, xMin);
  f.x1 = categories ? xMax + 0.5 : (xMax > f.x0 ? xMax : f.x0 + 1);
  // yMin began at 0, so the axis includes zero unless the plot sets its own lower bound.
  f.y0 = plot.yMin.value_or(yMin);
  // Room at the top for the marks of races that did not finish.
  bool misses = std::any_of(plot.series.begin(), plot.series.end(),
                            [](const Series& s) { return s.kind == Series::Kind::Misses && !s.x.empty(); });
  // A top of 50 becomes 54, or 59 when there are misses. An upper bound set by the plot is taken
  // as it is, and a flat range gets a height of 1.
  f.y1 = plot.yMax.value_or(yMax > f.y0 ? yMax * (misses ? 1.18 : 1.08) : f.y0 + 1);

  std::string out = fmt::format(
      R"~(<svg xmlns="http://www.w3.org/2000/svg" class="chart" width="{0}" height="{1}" viewBox="0 0 {0} {1}" role="img">)~",
      plot.width, plot.height);
  out += fmt::format("<title>{}</title>", Escape(plot.title));
  out += fmt::format(R"~(<text x="{}" y="16" font-size="13" font-weight="bold" {}>{}</text>)~", f.left, kFont,
                     Escape(plot.title));
  std::vector<LegendItem> legend;
  for (const Series& s : plot.series)
    if (!s.name.empty()) legend.push_back({s.name, s.color, s.kind == Series::Kind::Misses});
  Legend(out, legend, f.left, 32);

  // Grid and y ticks.
  double step = NiceStep(f.y1 - f.y0, 5);
  // Starts at the first multiple of the step inside the range. The tolerance keeps the top tick
  // when the additions drift slightly above it.
  for (double v = std::ceil(f.y0 / step) * step; v <= f.y1 + 1e-9; v += step) {
    out += fmt::format(R"~(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" stroke="#e3e6ea"/>)~", f.left, f.Y(v),
                       f.right, f.Y(v));
    out += fmt::format(R"~(<text x="{:.1f}" y="{:.1f}" font-size="10" text-anchor="end" fill="#555" {}>{}</text>)~",
                       f.left - 5, f.Y(v) + 3.5, kFont, Number(v));
  }
  // X ticks.
  if (!plot.xNames.empty()) {
    for (std::size_t i = 0; i < plot.xNames.size(); ++i) {
      double x = f.X(static_cast<double>(i));
      // Turned about its right end, which sits under the category, so that the name runs down to
      // the left.
      out += fmt::format(
          R"~(<text x="{0:.1f}" y="{1:.1f}" font-size="10" text-anchor="end" fill="#555" transform="rotate(-35 {0:.1f} {1:.1f})" {2}>{3}</text>)~",
          x + 3, f.bottom + 12, kFont, Escape(plot.xNames[i]));
    }
  } else {
    // About one label per 24 pixels.
    double labels = std::max(2.0, std::floor((f.right - f.left) / 24));
    // Level numbers need a whole step. With room for 26 labels, 60 levels give a step of 3,
    // labelled 1, 4, 7 and so on when the first is 1. Other axes aim for 8 labels at most.
    double xStep = plot.levelAxis ? std::max(1.0, std::ceil((xMax - xMin + 1) / labels))
                                  : NiceStep(f.x1 - f.x0, static_cast<int>(std::min(labels, 8.0)));
    double first = plot.levelAxis ? xMin : std::ceil(f.x0 / xStep) * xStep;
    for (double v = first; v <= (plot.levelAxis ? xMax : f.x1) + 1e-9; v += xStep)
      out +=
          fmt::format(R"~(<text x="{:.1f}" y="{:.1f}" font-size="10" text-anchor="middle" fill="#555" {}>{}</text>)~",
                      f.X(v), f.bottom + 14, kFont, Number(v));
  }
  // The axis line lies where y0 is, which is the top edge on a reversed plot.
  out += fmt::format(R"~(<line x1="{0:.1f}" y1="{1:.1f}" x2="{2:.1f}" y2="{1:.1f}" stroke="#888"/>)~", f.left,
                     plot.yReversed ? f.top : f.bottom, f.right);
  if (!plot.xLabel.empty())
    out += fmt::format(R"~(<text x="{:.1f}" y="{}" font-size="11" text-anchor="middle" fill="#333" {}>{}</text>)~",
                       (f.left + f.right) / 2, plot.height - 4, kFont, Escape(plot.xLabel));
  if (!plot.yLabel.empty())
    out += fmt::format(
        R"~(<text x="12" y="{0:.1f}" font-size="11" text-anchor="middle" fill="#333" transform="rotate(-90 12 {0:.1f})" {1}>{2}</text>)~",
        (f.top + f.bottom) / 2, kFont, Escape(plot.yLabel));

  // Bars first, then guides, lines, dots and marks above them.
  std::size_t barSeries = 0, barIndex = 0;
  for (const Series& s : plot.series) barSeries += s.kind == Series::Kind::Bars;
  // Bars take 80% of one x unit, which leaves a gap between neighbours.
  double slot = (f.X(1) - f.X(0)) * 0.8;
  // Repeats the stacking of the range scan, so the order of the series must be the same in both.
  // The first series ends up at the bottom.
  std::map<double, double> base;
  for (const Series& s : plot.series) {
    if (s.kind != Series::Kind::Bars) continue;
    for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
      if (!s.y[i] || *s.y[i] == 0) continue;
      double from = plot.barsSideBySide ? 0 : base[s.x[i]];
      double to = from + *s.y[i];
      if (!plot.barsSideBySide) base[s.x[i]] = to;
      // Side by side, a slot of 24 pixels with three bar series gives bars 8 wide at offsets 0, 8
      // and 16.
      double width = plot.barsSideBySide ? slot / static_cast<double>(barSeries) : slot;
      double x = f.X(s.x[i]) - slot / 2 + (plot.barsSideBySide ? width * static_cast<double>(barIndex) : 0);
      double top = std::min(f.Y(from), f.Y(to)), height = std::fabs(f.Y(to) - f.Y(from));
      // The minimum sizes keep very small values visible.
      out += fmt::format(
          R"~(<rect class="datum" data-value="{}" x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="{}"><title>{}</title></rect>)~",
          Number(*s.y[i]), x, top, std::max(width - 1, 1.0), std::max(height, 0.5), s.color, Tip(s, i, *s.y[i]));
    }
    // Advances for a series without values too, so a series keeps its place within each slot.
    ++barIndex;
  }
  for (const Guide& g : plot.guides) {
    out += fmt::format(
        R"~(<line x1="{0:.1f}" y1="{1:.1f}" x2="{2:.1f}" y2="{1:.1f}" stroke="#999" stroke-dasharray="4 3"/>)~", f.left,
        f.Y(g.y), f.right);
    out += fmt::format(R"~(<text x="{:.1f}" y="{:.1f}" font-size="9.5" text-anchor="end" fill="#666" {}>{}</text>)~",
                       f.right - 2, f.Y(g.y) - 3, kFont, Escape(g.label));
  }
  for (const Series& s : plot.series) {
    if (s.kind == Series::Kind::Line) {
      std::string points;
      auto flush = [&] {
        // A space means at least two points. A lone point between gaps draws no line and shows
        // only as a mark.
        if (points.find(' ') != std::string::npos)
          out +=
              fmt::format(R"~(<polyline fill="none" stroke="{}" stroke-width="1.8" points="{}"/>)~", s.color, points);
        points.clear();
      };
      for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
        if (!s.y[i]) {
          // An absent value ends the current line instead of being bridged or drawn as 0.
          flush();
          continue;
        }
        points += fmt::format("{}{:.1f},{:.1f}", points.empty() ? "" : " ", f.X(s.x[i]), f.Y(*s.y[i]));
      }
      flush();
    }
    if (s.kind == Series::Kind::Line || s.kind == Series::Kind::Dots) {
      // A line of many points carries its data on a few marks only, so that the page stays small.
      std::size_t every = s.kind == Series::Kind::Line && s.x.size() > 60 ? s.x.size() / 30 : 1;
      // Lines of up to 60 points mark each one. With 100 points the stride is 100 / 30 = 3, which
      // gives 34 marks at 0, 3, 6 up to 99.
      for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); i += every) {
        if (!s.y[i]) continue;
        out += fmt::format(
            R"~(<circle class="datum" data-value="{}" cx="{:.1f}" cy="{:.1f}" r="{}" fill="{}"><title>{}</title></circle>)~",
            fmt::format("{:.2f}", *s.y[i]), f.X(s.x[i]), f.Y(*s.y[i]), every > 1 ? 1.5 : 3.2, s.color,
            Tip(s, i, *s.y[i]));
      }
    }
    if (s.kind == Series::Kind::Misses) {
      for (std::size_t i = 0; i < s.x.size(); ++i) {
        // Misses sit at a fixed height just below the top edge, in the extra room left above the
        // highest value.
        double x = f.X(s.x[i]), y = f.top + 6;
        out += fmt::format(
            R"~(<path class="datum" data-value="" d="M{0:.1f} {1:.1f} l7 7 m0 -7 l-7 7" stroke="{2}" stroke-width="2"><title>{3}</title></path>)~",
            x - 3.5, y - 3.5, s.color, i < s.tips.size() ? Escape(s.tips[i]) : Escape(s.name));
      }
    }
  }
  out += "</svg>";
  return out;
}

std::string DrawStrips(const std::string& title, const std::vector<std::pair<std::string, std::vector<Span>>>& rows,
                       double endTime, int width) {
  const double left = 52, right = width - 16.0, rowHeight = 26;
  // A legend of every label, in the order first met.
  std::vector<LegendItem> legend;
  // A label keeps the colour it was first met with, even if a later span uses another.
  for (const auto& row : rows)
    for (const Span& s : row.second)
      if (std::none_of(legend.begin(), legend.end(), [&](const LegendItem& l) { return l.name == s.label; }))
        legend.push_back({s.label, s.color});
  std::vector<std::vector<LegendItem>> legendRows(1);
  double used = 0;
  for (const LegendItem& item : legend) {
    double w = 24 + 6.5 * static_cast<double>(item.name.size());
    // Starts a new line when the item would pass the right edge. An item too wide for a whole line
    // still goes on a line of its own, without an empty one before it.
    if (used + w > right - left && !legendRows.back().empty()) legendRows.emplace_back(), used = 0;
    legendRows.back().push_back(item);
    used += w;
  }
  // The height goes into the opening tag, so it is summed before drawing and must match the steps
  // of y below. Three rows and one legend line give 26 + 78 + 22 + 16 = 142, with the legend's
  // baseline at 134.
  double height = 26 + rowHeight * static_cast<double>(rows.size()) + 22 + 16 * static_cast<double>(legendRows.size());
  // The lower limit avoids a division by zero when the end time is 0.
  auto X = [&](double t) { return left + t / std::max(endTime, 1e-9) * (right - left); };
  std::string out = fmt::format(
      R"~(<svg xmlns="http://www.w3.org/2000/svg" class="chart" width="{0}" height="{1:.0f}" viewBox="0 0 {0} {1:.0f}" role="img">)~",
      width, height);
  out += fmt::format("<title>{}</title>", Escape(title));
  out += fmt::format(R"~(<text x="{}" y="16" font-size="13" font-weight="bold" {}>{}</text>)~", left, kFont,
                     Escape(title));
  double y = 26;
  for (const auto& [name, spans] : rows) {
    out += fmt::format(R"~(<text x="{:.1f}" y="{:.1f}" font-size="10" text-anchor="end" fill="#555" {}>{}</text>)~",
                       left - 5, y + 15, kFont, Escape(name));
    for (const Span& s : spans) {
      double x0 = X(s.start), x1 = X(s.end);
      out += fmt::format(
          R"~(<rect class="datum" data-value="{:.2f}" x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{}" fill="{}" stroke="#fff" stroke-width="0.5"><title>{}</title></rect>)~",
          s.end - s.start, x0, y, std::max(x1 - x0, 0.5), rowHeight - 4, s.color,
          Escape(fmt::format("{}: {:.1f} s to {:.1f} s", s.label, s.start, s.end)));
      // A label where it fits.
      if (x1 - x0 > 6.2 * static_cast<double>(s.label.size()) + 4)
        out += fmt::format(R"~(<text x="{:.1f}" y="{:.1f}" font-size="9.5" fill="{}" {}>{}</text>)~", x0 + 3, y + 14,
                           Light(s.color) ? "#333" : "#fff", kFont, Escape(s.label));
    }
    y += rowHeight;
  }
  // An end time of 47 gives 47 / 8 = 5.9, rounded up to 10, so the labels run from 0 to 40 s.
  double step = NiceStep(endTime, 8);
  for (double t = 0; t <= endTime + 1e-9; t += step)
    out +=
        fmt::format(R"~(<text x="{:.1f}" y="{:.1f}" font-size="10" text-anchor="middle" fill="#555" {}>{} s</text>)~",
                    X(t), y + 12, kFont, Number(t));
  y += 30;
  for (const auto& items : legendRows) {
    Legend(out, items, left, y);
    y += 16;
  }
  out += "</svg>";
  return out;
}

}  // namespace Report
