#include "ui/panels/PanelKit.h"

#include "shared/modMainTexts.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/VsGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

int TwipScale::px(double twips) const
{
    return modMain::TwipsToPixels(twips, m_widget);
}

double TwipScale::twips(int pixels) const
{
    return modMain::PixelsToTwips(pixels, m_widget);
}

void TwipScale::place(QWidget *w, const modLayout::TwipRect &r) const
{
    w->setGeometry(px(r.left), px(r.top), std::max(px(r.width), 0), std::max(px(r.height), 0));
}

void TwipScale::placeEdges(QWidget *w, const modLayout::TwipRect &r) const
{
    const int left = px(r.left), top = px(r.top);
    w->setGeometry(left, top, std::max(px(r.right()) - left, 0), std::max(px(r.bottom()) - top, 0));
}

namespace PanelKit {

QString Indexed(const char *base, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

QString CaptionText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

bool SetCaption(QWidget *control, int number)
{
    if (!modMain::HasResText(number))
        return false;
    const QString text = modMain::LoadResText(number);
    if (auto *frame = qobject_cast<QGroupBox *>(control))
        frame->setTitle(CaptionText(text));
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(CaptionText(text));
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(label->buddy() ? CaptionText(text) : text);
    return true;
}

QString LanguageCode()
{
    return modMain::LoadResText(101);
}

void SetColumnWidths(VsGrid *grid, const modLayout::ColumnWidths &widths)
{
    for (const auto &[col, w] : widths)
        grid->setColWidth(col, w);
    grid->FitColumnsToTexts();
}

namespace {
// The table a summary scrolls with (ScrollTogether), on the summary.
const char *const kScrollsWithTable = "scrollsWithTable";
// On the summary: its columns follow the table's (the last column fit).
const char *const kFollowsTableColumns = "followsTableColumns";
// On the summary: it stood where the table stands at the last look.
const char *const kFollowedTable = "followedTable";

int LastShownColumn(const VsGrid *grid)
{
    for (int c = grid->Cols() - 1; c >= 0; --c)
        if (!grid->ColHidden(c))
            return c;
    return -1;
}

// Where a grid's columns start to the left of its view (pixels) when its
// sideways scroll bar stands at `value`: a column's start, scrolled a
// column at a time, the last columns' end at the view's edge at the end.
int SidewaysOffsetAt(const VsGrid *grid, int value)
{
    const QHeaderView *header = grid->horizontalHeader();
    const QScrollBar *bar = grid->horizontalScrollBar();
    if (grid->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel)
        return value;
    if (bar->maximum() > 0 && value >= bar->maximum())
        return std::max(header->length() - header->viewport()->width(), 0);
    int shown = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (shown++ == value)
            return header->sectionPosition(logical);
    }
    return header->length();
}

// Both grids shown and the summary's columns following the table's.
bool Following(const VsGrid *table, const VsGrid *summary)
{
    return summary->property(kScrollsWithTable).value<QObject *>() == table &&
           summary->property(kFollowsTableColumns).toBool() && !table->isHidden() && !summary->isHidden();
}

// The summary scrolled to where the table is: its last column widened as
// far as the table scrolls, so that it can follow to the table's end.
void FollowTable(const VsGrid *table, VsGrid *summary)
{
    QScrollBar *bar = summary->horizontalScrollBar();
    const bool following = Following(table, summary);
    const bool followed = summary->property(kFollowedTable).toBool();
    summary->setProperty(kFollowedTable, following);
    if (!following) {
        // On its own (the table hidden, the graph view) the summary starts
        // from its labels and first gas, as it would with no table: the
        // place it followed the table to belongs to the table, and where
        // the summary has no bar of its own nothing could take it back.
        if (followed || summary->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            bar->setValue(bar->minimum());
        return;
    }
    const QHeaderView *lead = table->horizontalHeader();
    const int reach = std::max(lead->length() - lead->viewport()->width(), 0);
    const int lack = reach + summary->viewport()->width() - summary->horizontalHeader()->length();
    if (const int last = LastShownColumn(summary); lack > 0 && last >= 0)
        summary->setColumnWidth(last, summary->columnWidth(last) + lack);
    const int offset = lead->offset();
    // A summary whose own texts reach past the table's end keeps the part
    // beyond it that its own bar scrolled to.
    const QScrollBar *tableBar = table->horizontalScrollBar();
    if (summary->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && tableBar->maximum() > 0 &&
        tableBar->value() == tableBar->maximum() && bar->value() > offset)
        return;
    bar->setValue(offset);
}

// The table scrolled to the column nearest to where the user scrolls the
// summary to (its bar's action, before the bar takes the place); the
// summary's bar then takes the place the table stands at instead.
void LeadTable(VsGrid *table, VsGrid *summary)
{
    if (!Following(table, summary))
        return;
    QScrollBar *tableBar = table->horizontalScrollBar();
    QScrollBar *bar = summary->horizontalScrollBar();
    const int wanted = bar->sliderPosition();
    int best = tableBar->value();
    for (int v = tableBar->minimum(); v <= tableBar->maximum(); ++v)
        if (std::abs(SidewaysOffsetAt(table, v) - wanted) < std::abs(SidewaysOffsetAt(table, best) - wanted))
            best = v;
    tableBar->setValue(best);
    bar->setSliderPosition(table->horizontalHeader()->offset());
}
} // namespace

void ScrollTogether(VsGrid *table, VsGrid *summary)
{
    summary->setProperty(kScrollsWithTable, QVariant::fromValue<QObject *>(table));
    // Each keeps its fixed columns at its left while it scrolls sideways:
    // the summary's labels over the table's row number and time, as wide as
    // they are, so that the columns scrolled under them still line up.
    table->setFixedColsInView(true);
    summary->setFixedColsInView(true);
    // The summary's columns stand over the table's at any offset, not only
    // at a column's start.
    summary->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto moving = std::make_shared<bool>(false);
    const auto follow = [table, summary, moving] {
        if (std::exchange(*moving, true))
            return;
        FollowTable(table, summary);
        *moving = false;
    };
    const auto lead = [table, summary, moving] {
        if (std::exchange(*moving, true))
            return;
        LeadTable(table, summary);
        *moving = false;
    };
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, summary, follow);
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, summary, follow);
    QObject::connect(summary->horizontalScrollBar(), &QScrollBar::rangeChanged, summary, follow);
    QObject::connect(summary->horizontalScrollBar(), &QScrollBar::actionTriggered, summary, lead);
}

void SetTableAndSummaryColumns(VsGrid *table, const modLayout::ColumnWidths &tableWidths, VsGrid *summary,
                               const modLayout::ColumnWidths &summaryWidths, bool gasColumnsFollow)
{
    summary->setProperty(kFollowsTableColumns, !summaryWidths.empty());
    if (summaryWidths.empty()) {
        SetColumnWidths(table, tableWidths);
        summary->FitColumnsToTexts();
        summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        FollowTable(table, summary);
        return;
    }
    for (const auto &[col, w] : tableWidths)
        table->setColWidth(col, w);
    for (const auto &[col, w] : summaryWidths)
        summary->setColWidth(col, w);
    // The summary's columns paired with the table's they stand over: column
    // 0 over 0 and 1, column k over k + 1. Hidden columns are not paired.
    const int tableCols = table->Cols();
    const int pairs =
        gasColumnsFollow ? std::min(summary->Cols(), tableCols - 1) : std::min(summary->Cols(), 1);
    // The table's last shown column ends at the table's edge, and the
    // summary's over it at the summary's (the grids' rooms differ by a
    // rows' scroll bar): it is not paired.
    int tableLast = tableCols - 1;
    while (tableLast >= 0 && table->ColHidden(tableLast))
        --tableLast;
    const auto paired = [&](int k) {
        if (summary->ColHidden(k) || (k > 0 && k + 1 == tableLast))
            return false;
        return k == 0 ? tableCols > 0 && !table->ColHidden(0) : !table->ColHidden(k + 1);
    };
    // What the summary's texts need widens the table's columns under them
    // (over 0 and 1 the date column takes what the pair lacks).
    std::vector<int> need = table->TextWidths();
    const std::vector<int> summaryNeed = summary->TextWidths();
    for (int k = 0; k < pairs && k < int(summaryNeed.size()); ++k) {
        if (!paired(k))
            continue;
        const int own = summaryNeed[size_t(k)];
        if (k > 0)
            need[size_t(k + 1)] = std::max(need[size_t(k + 1)], own);
        else if (tableCols > 1 && !table->ColHidden(1))
            need[1] = std::max(need[1], own - need[0]);
        else
            need[0] = std::max(need[0], own);
    }
    ColumnFit::FitSections(table->horizontalHeader(), need, table->ColumnRoom());
    // The table as drawn; the summary's other columns and its last, which
    // ends at its own edge, fitted to its texts.
    for (int k = 0; k < pairs; ++k) {
        if (!paired(k))
            continue;
        const int drawn = k > 0 ? table->columnWidth(k + 1)
                                : table->columnWidth(0) +
                                      (tableCols > 1 && !table->ColHidden(1) ? table->columnWidth(1) : 0);
        summary->setColumnWidth(k, drawn);
    }
    summary->FitColumnsToTexts();
    // Its own scroll bar only where its own texts are wider than it: the
    // width it is given to follow the table's scroll shows no bar (the
    // table's scrolls both).
    const bool ownBar = summary->horizontalHeader()->length() > summary->ColumnRoom();
    summary->setHorizontalScrollBarPolicy(ownBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FollowTable(table, summary);
}

double CaptionGrowth(const QWidget *widget, const TwipScale &scale)
{
    QFont design = widget->font();
    if (design.pointSizeF() <= kDesignPointSize)
        return 0;
    design.setPointSizeF(kDesignPointSize);
    const int more = QFontMetrics(widget->font()).height() - QFontMetrics(design).height();
    // The growth over the design font of the same family, and at least what
    // a line of the font the platform gives (a taller one under some
    // locales) needs beyond the design's one-line controls.
    return std::max({more > 0 ? scale.twips(more) : 0.0, LineHeight(widget, scale) - 252});
}

double GridLeastHeight(const VsGrid *grid, const TwipScale &scale)
{
    // Two rows, the grid's frame, and a scroll bar, which a wide grid shows.
    const int rows = 2 * scale.px(grid->RowHeight());
    const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    return scale.twips(rows + 2 * grid->frameWidth() + bar);
}

double GridRowsHeight(const VsGrid *grid, const TwipScale &scale)
{
    const QHeaderView *header = grid->horizontalHeader();
    return scale.twips(grid->verticalHeader()->length() + 2 * grid->frameWidth() +
                       (header->isHidden() ? 0 : header->sizeHint().height()));
}

double GridSidewaysBar(const VsGrid *grid, const TwipScale &scale, double width,
                       const modLayout::ColumnWidths &widths, bool rowsScroll)
{
    // The columns as the fit to the texts will leave them beside each other.
    const std::vector<int> texts = grid->TextWidths();
    std::vector<ColumnFit::Column> columns;
    for (int c = 0; c < grid->Cols(); ++c) {
        ColumnFit::Column col{grid->columnWidth(c), c < int(texts.size()) ? texts[size_t(c)] : 0,
                              grid->ColHidden(c)};
        for (const auto &[given, twips] : widths)
            if (given == c)
                col.width = scale.px(twips);
        columns.push_back(col);
    }
    const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    const int room = scale.px(width) - 2 * grid->frameWidth() - (rowsScroll ? bar : 0);
    long total = 0;
    const std::vector<int> fitted = ColumnFit::Fit(columns, room);
    for (size_t c = 0; c < fitted.size(); ++c)
        total += columns[c].hidden ? 0 : fitted[c];
    if (total <= room)
        return 0;
    return scale.twips(bar);
}

GridRows ShownRows(const VsGrid *grid, const TwipScale &scale)
{
    const QHeaderView *rows = grid->verticalHeader();
    GridRows shown;
    int height = 0;
    for (int r = 0; r < rows->count(); ++r) {
        if (!rows->isSectionHidden(r)) {
            ++shown.count;
            height = std::max(height, rows->sectionSize(r));
        }
    }
    shown.height = scale.twips(height);
    return shown;
}

void CountSidewaysBar(VsGrid *summary, const TwipScale &scale, double &need,
                      const std::function<std::optional<SummaryPlace>()> &layout)
{
    const std::optional<SummaryPlace> laid = layout();
    if (!laid)
        return;
    if (const double bar = GridSidewaysBar(summary, scale, laid->place.width, laid->columns,
                                           laid->place.height < need - 1e-6);
        bar > 0) {
        need += bar;
        layout();
        return;
    }
    // The summary as placed, its columns following the table's and fitted
    // to their texts: where they come out wider than it (its rows' scroll
    // bar narrows it once it shows fewer rows), its own scroll bar takes a
    // row's place under the rows.
    scale.place(summary, laid->place);
    if (laid->table) {
        scale.place(laid->table, laid->tablePlace);
        SetTableAndSummaryColumns(laid->table, laid->tableColumns, summary, laid->columns,
                                  laid->gasColumnsFollow);
    } else {
        SetColumnWidths(summary, laid->columns);
    }
    if (summary->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        summary->horizontalHeader()->length() > summary->ColumnRoom()) {
        need += scale.twips(summary->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, summary));
        layout();
    }
}

double LineHeight(const QWidget *widget, const TwipScale &scale, double design)
{
    return std::max(design, scale.twips(QFontMetrics(widget->font()).height()));
}

double BoxCaptionNeed(const QAbstractButton *box, const TwipScale &scale)
{
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    const bool option = qobject_cast<const QRadioButton *>(box) != nullptr;
    const QRect room = box->style()->subElementRect(
        option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, box);
    QString shown = box->text();
    shown.remove(QRegularExpression(QStringLiteral("&(?=.)")));
    // A pixel past the caption's end.
    return scale.twips(room.left() + box->fontMetrics().horizontalAdvance(shown) + 1);
}

double ButtonCaptionNeed(const QPushButton *button, const TwipScale &scale)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    QString shown = button->text();
    shown.remove(QRegularExpression(QStringLiteral("&(?=.)")));
    // The style's margins around the caption, and a pixel either side.
    const int need = button->fontMetrics().horizontalAdvance(shown) + (button->width() - room.width()) + 2;
    return scale.twips(need);
}

void FitToCaption(QWidget *control, const TwipScale &scale, double designWidth)
{
    const int need = control->sizeHint().width();
    control->resize(std::max(scale.px(designWidth), need), control->height());
}

std::pair<double, double> FitRangeFrame(QGroupBox *frame, const std::vector<QWidget *> &options,
                                        const modLayout::RangeFrameDesign &design,
                                        const std::vector<std::pair<QWidget *, modLayout::TwipRect>> &marks,
                                        const TwipScale &s)
{
    std::vector<std::pair<double, double>> need;
    // An option needs its whole caption beside its mark, and the height of
    // a line of its text (its size hint's height adds margins the design
    // never had room for).
    for (QWidget *o : options)
        need.emplace_back(s.twips(o->sizeHint().width()), s.twips(o->fontMetrics().height()));
    const QFontMetrics caption(frame->font());
    const modLayout::RangeFrameFit f = modLayout::FitRangeFrame(
        design, need, s.twips(caption.horizontalAdvance(frame->title())), s.twips(caption.height()));
    for (size_t i = 0; i < options.size() && i < f.options.size(); ++i)
        s.place(options[i], f.options[i]);
    for (const auto &[mark, place] : marks)
        s.place(mark, {place.left + f.marksRight, place.top + f.marksDown, place.width, place.height});
    return {f.width, f.height};
}

QString FrameStyleSheet()
{
    return QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.6em; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0 2px; }");
}

} // namespace PanelKit
