#pragma once
// The four pictures the trend search window takes its icon from: a table
// (with one red row for an alarm trend) and a chart (with the lines crossing
// in a peak for an alarm trend). 32 x 32, drawn here.

#include <QIcon>

namespace TrendSearchIcons {
// graph: the chart, else the table; intervalKind: the plain pictures.
QIcon Icon(bool graph, bool intervalKind);
} // namespace TrendSearchIcons
