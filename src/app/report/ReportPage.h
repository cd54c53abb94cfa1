// The report as one self-contained XHTML page: styles inline, charts as inline SVG, no script
// and nothing fetched. The same data always gives the same bytes.
#pragma once

#include <string>

#include "app/report/ReportData.h"

namespace Report {

std::string WritePage(const ReportData& data);

// The page's anchor of a list's level, e.g. "main-level-3".
std::string LevelAnchor(const std::string& list, int level);

}  // namespace Report
