#pragma once
// The paint routine of the trend graph: the layout of the plot area, the
// frame, titles, axes and grid, the series lines, the event marks and the
// cursor's place, on any GraphCanvas in twips.

#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphData.h"

#include <QSizeF>
#include <QStringList>
#include <functional>

namespace qtzgraph {

// Where the graph goes on the surface, in twips.
struct GraphFrame {
    double left = 0, top = 0, width = 0, height = 0;
};

// Twips per pixel of the screen: ticks, the cursor's ends and the readout
// are measured in screen pixels on every surface.
struct ScreenPixel {
    double x = 15, y = 15;
};

struct GraphStyle {
    GraphColor scaleColor = 0;
    int scaleLineWidth = 1;
    int drawLineWidth = 1;
};

// Layout constants, twips.
inline constexpr double kTopGap = 360;    // frame top to plot top without titles
inline constexpr double kColumnGap = 300; // added to every label column's format width
inline constexpr double kLeftMarginBase = 300;
inline constexpr double kMarginExtra = 500;
inline constexpr double kLeftColumnStart = 250;
inline constexpr double kLeftColumnWidth = 560;
inline constexpr double kRightColumnWidth = 760;
inline constexpr double kLabelGap = 120; // between the labels of neighbouring columns
inline constexpr double kTickLength = 40;
// The ticks of the horizontal grid, screen pixels out of the plot on every
// surface, and the least room between them and the left labels.
inline constexpr double kYTickPixels = 4;
inline constexpr double kYTickGapPixels = 1;
inline constexpr double kXLabelGap = 80;
inline constexpr double kNameRowShift = 200;
inline constexpr double kMarkRowStep = 300;
inline constexpr double kMarkSize = 50;
inline constexpr double kCaptionGap = 60;         // between the captions of marks in one line
inline constexpr GraphColor kControlRowColor = 1; // red 1: practically black
inline constexpr GraphColor kWhite = 0xFFFFFF;

// Plot area, X window, X step and scale, the X label format and the Y ranges.
void LayoutPlotArea(GraphData &d, const GraphFrame &frame, GraphCanvas &canvas, ScreenPixel px = {});
// The least distance (twips) between two levels of a label column at which
// its labels, laid out by LayoutPlotArea, stand apart on every level, their
// ink two device units apart: nearer, the column labels every second level,
// every fifth or the frame's top and bottom, as many as stand apart, and
// the grid keeps every level.
double LabelLevelNeed(GraphCanvas &canvas, const QStringList &labels);
void DrawScales(const GraphData &d, GraphCanvas &canvas, const GraphFrame &frame, ScreenPixel px,
                const GraphStyle &style);
void DrawSeriesLines(const GraphData &d, GraphCanvas &canvas, const GraphStyle &style, ScreenPixel px = {});
// How wide, in device units, the dot is that ends a series' line before a
// gap: as wide as the line and as a pixel of the screen, so a lone reading
// between two codes shows on a printed page as it does on the screen.
int SeriesDotWidth(const GraphCanvas &canvas, ScreenPixel px, int lineWidth);
// How the captions' placer finds the triangles and the captions near a
// place: from where it found them for the caption before (the paint's way,
// a few looks each in the densest rows), or by searching every row and every
// caption placed anew. Both find the same, so both place every caption
// alike; the tests hold the first to the second.
enum class CaptionSearch { FromLast, Anew };
// Draws the marks and stores the row of every list drawn.
void DrawEventMarks(GraphData &d, GraphCanvas &canvas, const GraphStyle &style,
                    CaptionSearch search = CaptionSearch::FromLast);
// Layout and drawing in their order; false when the X range is empty and
// nothing was drawn.
bool DrawGraph(GraphData &d, GraphCanvas &canvas, const GraphFrame &frame, ScreenPixel px,
               const GraphStyle &style);

// A mark's triangle in device units: apex one unit from (x, y), pointing down
// (standing above y) or up (hanging below y).
std::array<QPoint, 3> MarkTriangle(double x, double y, bool up, double size, double unitX, double unitY);

// The cursor line and its readout, twips of the picture.
struct CursorPlacement {
    int index = 0;
    float x = 0, top = 0, bottom = 0;
    QString caption;
    float labelLeft = 0, labelTop = 0;
};
// Brings the cursor into the shown window and places line and readout;
// labelSize gives the readout's size in twips for a caption.
CursorPlacement PlaceCursor(GraphData &d, ScreenPixel px,
                            const std::function<QSizeF(const QString &)> &labelSize);

} // namespace qtzgraph
