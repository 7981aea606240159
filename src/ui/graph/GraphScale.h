#pragma once
// The arithmetic of the trend graph between data and drawing: automatic Y
// ranges, zoom and scroll windows, position conversions, the sample at a time,
// the nearest event mark, the cursor's sample and readout, the arrow keys.
// Plain functions over GraphData, so every rule is checked without a window.

#include "ui/graph/GraphData.h"

#include <optional>

namespace qtzgraph {

// Completes the Y range of every series whose range is unset and sets each
// series' Y step (AutoRangeY), then each series' Y scale from the plot
// height (ScaleY); the layout takes the ranges before the plot's height is
// settled, since the label columns are as wide as the labels of the ranges.
void AutoScaleY(GraphData &d);
void AutoRangeY(GraphData &d);
void ScaleY(GraphData &d);

// The scroll bar that a zoom asks for.
struct ScrollSettings {
    bool visible = false;
    int minimum = 0;
    int maximum = 0;
    int largeStep = 1;
    int smallStep = 1;
};
// Stores the zoom factor and sets the first window (MinX 0, MaxX at the last
// sample of the first 1/zoom of the axis). Nothing happens with fewer than two
// samples. A factor below 1 is taken as 1.
std::optional<ScrollSettings> ApplyZoom(GraphData &d, int zoom);
// The window of a scroll bar position: samples position to position + count / zoom.
void ScrollWindow(GraphData &d, int position);

float xPos(const GraphData &d, float seconds);
float yPos(const GraphData &d, float value, int s = 0);
float xData(const GraphData &d, float x);
float yData(const GraphData &d, float y, int s = 0);

// The sample after a time (the first later than it), 0 at or before sample 0,
// the last sample when none is later.
int FindSampleIndex(const GraphData &d, float seconds);

struct FoundEvent {
    OaDate time;
    QString text;
};
// The event mark nearest to (seconds, y twips) in time, then in row; an empty
// text and the date 0 when none is near enough.
FoundEvent SearchEvent(const GraphData &d, float seconds, qint32 y);

// (first - second) * weight + second per channel.
GraphColor BlendColor(GraphColor first, GraphColor second, double weight);

// Series below this index take their labels and mark rows on the left/top.
int SplitIndex(int seriesBound);

// The cursor's sample brought into the shown window.
int CursorIntoWindow(const GraphData &d, int cursor);

// A value in a digit pattern such as "#0", "##0.0" or "#0.000" (the digits
// after the point are the decimals); an empty pattern is the general number
// format.
QString FormatValue(float value, const QString &format);

// The readout of the cursor's sample: "[time]" and one "name : value" line per
// visible series, each line ending in CR LF. An empty value format of a
// visible series becomes "##0.0" and stays. A point whose owner gave its
// readout (PointReadout) is written with its text where it has one, else
// with its decimals and its unit where it has one of its own; any other by
// the value formats.
QString CursorReadout(GraphData &d, int cursor);
inline constexpr char kCursorTimeFormat[] = "mm/dd hh:nn:ss";

// The arrow keys on the cursor and the readout. Returns true when something
// moved; innerHeight is the picture's height in pixels.
bool ArrowKey(GraphData &d, int keyCode, int shift, int innerHeight);
inline constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
inline constexpr int kShiftMask = 1;

} // namespace qtzgraph
