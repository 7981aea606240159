#pragma once
// What every panel of the main window shares: the twip scale the layout
// arithmetic works in, the making of named controls, caption setting from the
// numbered texts, and the panel frame itself (the menu shows one at a time).

#include "ui/shell/modLayout.h"

#include <QGroupBox>
#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QPushButton;
class VsGrid;

// Twips <-> pixels at a widget's logical DPI (15 twips per pixel at 96 dpi).
class TwipScale {
public:
    explicit TwipScale(const QWidget *widget) : m_widget(widget) {}
    int px(double twips) const;
    double twips(int pixels) const;
    // A control hidden by the layout may be given a negative size: clamped.
    void place(QWidget *w, const modLayout::TwipRect &r) const;
    // Placed by its edges, each rounded to the pixel: controls that touch
    // (a row of buttons side by side) touch, never cover each other by the
    // pixel their widths were rounded up by.
    void placeEdges(QWidget *w, const modLayout::TwipRect &r) const;

private:
    const QWidget *m_widget;
};

namespace PanelKit {

// A control named as the panel's code names it, with its design size.
template <class T>
T *Make(QWidget *parent, const QString &name, const TwipScale &scale, double width = 0, double height = 0)
{
    T *c = new T(parent);
    c->setObjectName(name);
    if (width > 0 && height > 0)
        c->resize(scale.px(width), scale.px(height));
    return c;
}

// The name of a control array's element: "cmdDown(3)".
QString Indexed(const char *base, int index);

// Sets a frame's title or a control's text from a numbered text; false when
// the text is missing from the table (the caller stops there, leaving later
// captions as designed).
bool SetCaption(QWidget *control, int number);
// A text as a button, frame or mnemonic label shows it character for
// character: every "&" doubled, so none turns into an underlined letter.
QString CaptionText(const QString &text);

// The language code of the texts in force ("EN", "JP").
QString LanguageCode();

// The layout's widths (twips), then every column widened to its texts in
// force and the last shown column given the free width, so no caption,
// date or value is cut.
void SetColumnWidths(VsGrid *grid, const modLayout::ColumnWidths &widths);
// A log's table and its summary above it, each from the layout's widths
// (no summary widths: the summary does not show, and is fitted to its
// texts alone). The summary's column 0 stands over the table's columns 0
// and 1 and, with gasColumnsFollow, its column k over the table's column
// k + 1, at the widths the table is drawn with once widened to its texts
// (a Japanese caption widens a column past the layout's share); the
// summary's texts widen the table's columns under them, so neither grid
// cuts a text. The last column of each ends at its own grid's edge.
void SetTableAndSummaryColumns(VsGrid *table, const modLayout::ColumnWidths &tableWidths, VsGrid *summary,
                               const modLayout::ColumnWidths &summaryWidths, bool gasColumnsFollow);

// The summary over a table scrolls sideways with it: wherever the table is
// scrolled, the summary's columns stand over the table's columns they
// follow (SetTableAndSummaryColumns), and a sideways scroll of the summary
// (its own scroll bar, where its texts need one, or the wheel) takes the
// table to the column nearest to it. Both keep their fixed columns in view
// while they scroll (the summary's labels over the table's row number and
// time). While the table is hidden the summary scrolls on its own, from its
// start. Made once, for the life of both grids.
void ScrollTogether(VsGrid *table, VsGrid *summary);

// How much taller (twips) a line of text is in the widget's font than in
// the design's default font of 9 points: 0 at the default font. The layouts
// move content under a caption down by it and grow one-line controls by it.
double CaptionGrowth(const QWidget *widget, const TwipScale &scale);
inline constexpr double kDesignPointSize = 9;
// The height (twips) a line of text takes in the widget's font as the
// platform draws it, never less than the design's one-line height: a
// control one line high is this high.
double LineHeight(const QWidget *widget, const TwipScale &scale, double design = 252);
// The least height (twips) a grid shows its header row and one row of
// contents at: what a grid gives up to another control goes no further.
double GridLeastHeight(const VsGrid *grid, const TwipScale &scale);
// The height (twips) at which a grid shows every row it has: its rows, the
// header its fixed rows make and its frame.
double GridRowsHeight(const VsGrid *grid, const TwipScale &scale);
// The height of the scroll bar (twips) a grid of the given width (twips)
// shows under its rows when its columns, given these widths and widened to
// their texts, are wider than it; 0 when they are not. With rowsScroll
// (the grid shows fewer rows than it has) the rows' scroll bar takes its
// width beside them.
double GridSidewaysBar(const VsGrid *grid, const TwipScale &scale, double width,
                       const modLayout::ColumnWidths &widths, bool rowsScroll = false);
// The rows a grid shows (those not hidden) and the height of the tallest
// (twips): over a graph the summary is cut to whole rows of that height.
struct GridRows {
    double height = 0;
    int count = 0;
};
GridRows ShownRows(const VsGrid *grid, const TwipScale &scale);
// A summary's place and columns as a layout gives them, and the table's
// under it, whose columns the summary's follow as drawn
// (SetTableAndSummaryColumns).
struct SummaryPlace {
    modLayout::TwipRect place;
    modLayout::ColumnWidths columns;
    VsGrid *table = nullptr;
    modLayout::TwipRect tablePlace;
    modLayout::ColumnWidths tableColumns;
    bool gasColumnsFollow = false;
};
// Counts a summary's sideways scroll bar in its need (twips): `layout` lays
// out for the need as it stands and says where the summary goes (no value:
// it does not show). Where its columns, given their widths and widened to
// their texts, are wider than that place (the rows' scroll bar narrowing it
// where it shows fewer rows than it has), the bar takes a row's place
// under its rows: the need grows by it and the layout runs again. What the
// arithmetic cannot foresee is read from the summary placed and fitted.
void CountSidewaysBar(VsGrid *summary, const TwipScale &scale, double &need,
                      const std::function<std::optional<SummaryPlace>()> &layout);
// The width (twips) a push button needs to show its one-line caption whole
// inside the room its style gives the caption.
double ButtonCaptionNeed(const QPushButton *button, const TwipScale &scale);

// The width (twips) from a check box's or option button's left edge to the
// end of its caption: what the caption needs of it. Less than its size
// hint, which adds the style's margins beyond the caption.
double BoxCaptionNeed(const QAbstractButton *box, const TwipScale &scale);

// A control that the layout only moves keeps its design width unless the
// caption in force needs more.
void FitToCaption(QWidget *control, const TwipScale &scale, double designWidth);

// A range frame sized from its captions (modLayout::FitRangeFrame): its
// options and channel marks placed inside it from their design places, and
// its size in twips returned for the layout, which places the frame itself.
// marks: the channel marks with their design places (may be empty).
std::pair<double, double> FitRangeFrame(QGroupBox *frame, const std::vector<QWidget *> &options,
                                        const modLayout::RangeFrameDesign &design,
                                        const std::vector<std::pair<QWidget *, modLayout::TwipRect>> &marks,
                                        const TwipScale &scale);

// The style of a window's captioned frames: the caption set into the top
// border line a little in from the left, so that content placed 240 twips
// below a frame's top lies inside it, and a frame placed at the window's
// left edge still shows its left border.
QString FrameStyleSheet();

} // namespace PanelKit

// One panel of the main window: its frame, its controls, its layout pass and
// its captions.
class MenuPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit MenuPanel(QWidget *parent = nullptr) : QGroupBox(parent) {}

    // Places the panel's controls inside its frame; frame is the frame's own
    // place in the window (some panels lay out in window coordinates).
    virtual void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) = 0;
    // Captions in the language in force; false when a text was missing and
    // the rest were left as they were.
    virtual bool ApplyLanguageTexts() = 0;
    // Widths that follow the captions once every text is in.
    virtual void FitCaptions(const TwipScale &scale) { (void)scale; }
    // What the last layout lacked of the panel's height (twips) to give a
    // control the room it needs at the least (0: nothing): the window grows
    // by as much.
    virtual double HeightShort() const { return 0; }
    // The least height of the panel (twips) at which the last layout's
    // panel shows whole what it must (0: any): the window is not made
    // smaller than that.
    virtual double HeightLeast() const { return 0; }
    // What the panel shows that its need for height depends on, besides
    // the window's size (0: nothing): a height the window grew by for one
    // is given back once the panel shows another.
    virtual int GrowthReason() const { return 0; }
    // How much taller (twips) the window may grow for the panel in the
    // passes to come: the screen's room, 0 where the user has set the
    // window's height. A panel that lacks more makes do with what it has.
    void SetGrowthRoom(double twips) { m_growthRoom = twips; }

protected:
    double GrowthRoom() const { return m_growthRoom; }

private:
    double m_growthRoom = std::numeric_limits<double>::infinity();
};
