#pragma once
// The samples of an interval trend that a trend graph draws, on the screen
// and on paper alike: the runs of equal samples condensed and, for a trend
// with more runs than the graph holds, reduced step by step so that the
// whole time span and every peak are drawn.

#include "ui/graph/GraphData.h"

#include <QtGlobal>

#include <vector>

class clsInterval;

namespace DrawnTrend {

// Points a graph holds: sample places 0..16360.
inline constexpr int kPointCapacity = qtzgraph::kSamplePlaces;

// The samples of an interval trend that are drawn, in time order: the first
// and last sample of every run of equal samples (all eight stored channels
// compared, each by its reading: the same number in the same range). When
// they are more than the graph holds, each step of the time span keeps its
// first and last sample and each drawn channel's lowest and highest reading
// (ranked in one unit whichever range each was logged in; for two units
// that do not convert, each range's own lowest and highest; value codes are
// no readings and never taken for either), and wherever a value code lies
// between two kept samples with a reading the code next to each of them, so
// that no line crosses a code: every code keeps its gap, whatever stands
// beside it, and the whole log is drawn. *reduced tells whether the steps
// were taken.
std::vector<qint64> DrawnSamples(const clsInterval &log, bool *reduced = nullptr);

} // namespace DrawnTrend
