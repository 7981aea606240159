#pragma once
// The samples of an interval trend that a trend graph draws, on the screen
// and on paper alike: the runs of equal samples condensed and, for a trend
// with more runs than the graph holds, reduced step by step so that the
// whole time span, every peak and every value code's gap are drawn.

#include "ui/graph/GraphData.h"

#include <QtGlobal>

#include <array>
#include <vector>

class clsInterval;

namespace DrawnTrend {

// Points a graph holds: sample places 0..16360.
inline constexpr int kPointCapacity = qtzgraph::kSamplePlaces;
// The drawn channels: six gases and the temperature.
inline constexpr int kDrawnChannels = 7;

struct DrawnPoints {
    // The samples drawn, in time order: point p is sample samples[p].
    std::vector<qint64> samples;
    // Per drawn channel, ascending: the points whose line from the point
    // before is broken, because a value code of the channel lies between
    // their samples that no point holds. Only a trend with more codes than
    // the graph holds has any.
    std::array<std::vector<int>, kDrawnChannels> breaks;
    // Whether the samples were reduced to fit the graph.
    bool reduced = false;
};

// The samples of an interval trend that are drawn: the first and last sample
// of every run of equal samples (all eight stored channels compared, each by
// its reading: the same number in the same range). When they are more than
// the graph holds, the time span is cut into steps and each step keeps its
// first and last sample and each drawn channel's lowest and highest reading
// (ranked in one unit whichever range each was logged in; for two units that
// do not convert, each range's own lowest and highest; value codes are no
// readings and never taken for either); and of every run of value codes of
// a drawn channel the first and last code and the readings right before and
// after it, so each gap is drawn where it lies, between the readings beside
// it. Where those are more than the graph holds, the steps alone are kept
// and the lines that would cross a code are broken (`breaks`): no line ever
// crosses a code, and the whole log is drawn.
DrawnPoints DrawnPointsOf(const clsInterval &log);

// The samples of DrawnPointsOf; *reduced tells whether they were reduced.
std::vector<qint64> DrawnSamples(const clsInterval &log, bool *reduced = nullptr);

} // namespace DrawnTrend
