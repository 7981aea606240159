#pragma once
// What a window test asks of every control a window shows, whatever its
// font: each caption whole inside its control (not cut at an end, not cut at
// the top or bottom of its line), no frame caption over a control of its
// frame, no caption under another control, and every control inside its
// frame and its window. The texts are measured in the fonts the controls
// draw them in, where the style draws them.
//
// Grids, lists, editors, combo boxes and the graph are looked at as wholes:
// what they show of their contents scrolls. A graph is as high as its
// titles and the labels of its scales need to stand apart. A grid's merged
// texts (a title over its columns, a value over a row) are drawn whole in
// the part of them in view: a title always, a value where that part holds
// it; what is drawn is recorded from the grid's own painting, kept to its
// clip. That painting is a fresh one: heldAsPainted tells whether the window
// shows the same after a scroll.

#include "support/DrawnTexts.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/WrapButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRgb>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace windowfit {

// A control's name as a reader finds it: its window's class, then the
// names of its frames.
inline QString pathOf(const QWidget *w)
{
    QStringList parts;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        QString name = p->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(p->metaObject()->className());
        parts.prepend(name);
        if (p->isWindow())
            break;
    }
    return parts.join(QLatin1Char('/'));
}

// Widgets that draw their own contents: looked at as one control.
inline bool isWhole(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w);
}

// A widget that only holds others and draws nothing of its own.
inline bool isHolder(const QWidget *w)
{
    return !isWhole(w) && !qobject_cast<const QGroupBox *>(w) &&
           (w->metaObject() == &QWidget::staticMetaObject ||
            w->metaObject()->className() == QByteArray("QStackedWidget"));
}

inline bool shows(const QWidget *w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

inline QString visibleText(const QString &caption, bool mnemonic)
{
    if (!mnemonic)
        return caption;
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// The place a text's lines take when drawn centred vertically (and aligned
// as given horizontally) in `room`, and where their ink lies: a line of
// text is cut when its ink leaves the control, not when its line spacing
// does.
struct DrawnText {
    QRect block; // the lines' advance x line height
    QRect ink;   // top of the first line's ink to the bottom of the last's
};
inline DrawnText drawnText(const QString &text, const QFont &font, const QRect &room, Qt::Alignment align)
{
    const QFontMetrics fm(font);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        l.remove(QLatin1Char('\r'));
    int width = 0;
    for (const QString &l : lines)
        width = std::max(width, fm.horizontalAdvance(l));
    const int height = int(lines.size()) * fm.height() + (int(lines.size()) - 1) * fm.leading();
    DrawnText d;
    d.block = QStyle::alignedRect(Qt::LeftToRight, align, QSize(width, height), room);
    // Ink of the lines as drawn: the glyphs' own top and bottom around the
    // first and the last baseline.
    int inkTop = 0, inkBottom = 0;
    bool any = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QRect tight = fm.tightBoundingRect(lines[i]);
        const int baseline = d.block.top() + int(i) * fm.lineSpacing() + fm.ascent();
        inkTop = any ? std::min(inkTop, baseline + tight.top()) : baseline + tight.top();
        inkBottom = any ? std::max(inkBottom, baseline + tight.bottom()) : baseline + tight.bottom();
        any = true;
    }
    d.ink = any ? QRect(QPoint(d.block.left(), inkTop), QPoint(d.block.right(), inkBottom)) : QRect();
    return d;
}

// Where the control draws its caption (in its own coordinates) and the room
// the style gives it; an empty block when it draws none.
struct Caption {
    QString text;
    DrawnText drawn;
    QRect room;    // the caption's room: its text must lie inside it
    QRect extent;  // what the control shows: the caption and its mark
    bool sideways; // the room is cut at its ends only (the lines are checked one by one)
};

inline Caption captionOf(const QWidget *w)
{
    Caption c{{}, {}, {}, w->rect(), false};
    if (const auto *wrap = qobject_cast<const WrapButton *>(w)) {
        if (wrap->text().isEmpty())
            return c;
        const QRect room = wrap->CaptionRect();
        QStringList lines = wrap->CaptionLines();
        for (QString &l : lines)
            l = l.trimmed();
        c.text = wrap->text();
        c.drawn = drawnText(lines.join(QLatin1Char('\n')), wrap->CaptionFont(), room, Qt::AlignCenter);
        c.room = room;
        return c;
    }
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        if (b->text().isEmpty())
            return c;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        QStyle::SubElement mark = QStyle::SE_PushButtonContents;
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<const QCheckBox *>(b)) {
            contents = QStyle::SE_CheckBoxContents;
            mark = QStyle::SE_CheckBoxIndicator;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<const QRadioButton *>(b)) {
            contents = QStyle::SE_RadioButtonContents;
            mark = QStyle::SE_RadioButtonIndicator;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        }
        QRect room = b->style()->subElementRect(contents, &opt, b);
        if (!b->icon().isNull() && contents == QStyle::SE_PushButtonContents)
            room.adjust(b->iconSize().width() + 4, 0, 0, 0);
        c.text = visibleText(b->text(), true);
        c.drawn = drawnText(c.text, b->font(), room, align);
        // A check box or an option draws its caption over its whole height:
        // the room is cut at the control's own edges.
        c.room = contents == QStyle::SE_PushButtonContents ? room
                                                           : QRect(room.left(), 0, room.width(), b->height());
        if (contents != QStyle::SE_PushButtonContents) {
            c.extent = b->style()->subElementRect(mark, &opt, b).united(c.drawn.block.intersected(c.room));
            c.drawn.block.setLeft(room.left());
        }
        return c;
    }
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        // An empty label without a border shows nothing.
        if (l->text().isEmpty() && l->pixmap().isNull() && l->frameShape() == QFrame::NoFrame &&
            !l->autoFillBackground())
            c.extent = QRect();
        if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()) ||
            l->textFormat() == Qt::RichText)
            return c;
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        c.text = visibleText(l->text(), l->buddy() != nullptr);
        c.drawn = drawnText(c.text, l->font(), room, l->alignment());
        c.room = QRect(room.left(), 0, room.width(), l->height());
        // A label without a border shows its text only.
        if (l->frameShape() == QFrame::NoFrame && !l->autoFillBackground())
            c.extent = c.drawn.block.intersected(c.room);
        return c;
    }
    return c;
}

// The caption of a frame, where the style draws it.
inline QRect frameCaption(const QGroupBox *box)
{
    if (box->title().isEmpty())
        return {};
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
}

// What a control shows, in its parent's coordinates.
inline QRect extentInParent(const QWidget *w)
{
    return captionOf(w).extent.translated(w->pos());
}

// The controls a frame holds, in the frame's coordinates: those in the
// holders inside it too.
inline void collectControls(const QWidget *holder, const QPoint &offset,
                            std::vector<std::pair<const QWidget *, QRect>> &out)
{
    for (const QWidget *c : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!shows(c) || c->isWindow())
            continue;
        if (isHolder(c))
            collectControls(c, offset + c->pos(), out);
        else
            out.emplace_back(c, extentInParent(c).translated(offset));
    }
}

inline void checkWidget(const QWidget *w, QStringList &problems);

// The merged texts of a grid that are not drawn whole in the part of their
// cell in view, as the grid painted them (what their clip cuts off of them
// counts as not drawn): the fixed rows' titles (each always in view, however
// the grid is scrolled sideways, unless everyTitleWhole is false: then those
// the part of their cell in view cannot hold are left alone; each inside the
// part of its span in view where that part holds it; one with only empty
// cells before it in its row may spread over them where it does not, unless
// they are fixed columns kept in view over the body's left edge: then the
// title's start is written in the part in view, cut short) and
// the merged cells of body rows wholly in view whose part in view holds
// their text. The part in view ends at the viewport's edges and at the
// fixed columns drawn over its left edge.
inline QStringList mergedTextProblems(const VsGrid &grid, bool everyTitleWhole = true)
{
    QStringList problems;
    const VsGridModel &model = *grid.gridModel();
    if (!model.HasMergeRows())
        return problems;
    drawntexts::Recorder recorder(grid);
    const_cast<VsGrid &>(grid).render(&recorder);
    const QList<drawntexts::Drawn> &texts = recorder.texts();
    const QRect body = grid.viewport()->geometry();
    const int viewLeft = body.left() + grid.InViewLeft(), viewRight = body.left() + body.width();
    const QString name = pathOf(&grid);
    // The fixed columns drawn over the body's left edge: a title reaching
    // under them must be drawn by them too, in the same place.
    const QWidget *fixedCols =
        grid.InViewLeft() > 0 ? grid.findChild<const QWidget *>(QStringLiteral("fixedCols")) : nullptr;
    QList<drawntexts::Drawn> fixedTexts;
    if (fixedCols) {
        drawntexts::Recorder fixedRecorder(*fixedCols);
        const_cast<QWidget *>(fixedCols)->render(&fixedRecorder);
        for (drawntexts::Drawn d : fixedRecorder.texts()) {
            d.at += fixedCols->pos();
            fixedTexts << d;
        }
    }
    // Every drawing of the text with its base line in the band [top, bottom)
    // lies whole between left and right where that room holds it as it was
    // painted (what its clip cuts off of it, another piece drawn in the same
    // place shows); at least one. A title lies inside the part of its span
    // in view (part) where that part holds it, and only where it does not
    // may it spread over the empty cells before it (the room from left).
    const auto check = [&](const QString &text, const QFont &font, int top, int bottom, int left, int right,
                           const char *what, std::optional<std::pair<int, int>> part, bool mayBeCut = false) {
        if (!everyTitleWhole && right - left < QFontMetricsF(font).horizontalAdvance(text))
            return; // no place where its cell shows holds it
        if (mayBeCut && right - left < QFontMetricsF(font).horizontalAdvance(text)) {
            // Its start, cut short, inside the part in view.
            const bool start = std::any_of(texts.begin(), texts.end(), [&](const drawntexts::Drawn &d) {
                return d.at.y() > top && d.at.y() <= bottom && d.text.endsWith(QChar(0x2026)) &&
                       text.startsWith(d.text.chopped(1)) && d.box.left() >= left - 0.5 &&
                       d.box.right() <= right + 0.5;
            });
            if (!start)
                problems << name + QStringLiteral(": %1 \"%2\" not begun in the part in view (%3 to %4)")
                                       .arg(QLatin1String(what), text)
                                       .arg(left)
                                       .arg(right);
            return;
        }
        int found = 0;
        for (const drawntexts::Drawn &d : texts) {
            if (d.text != text || d.at.y() <= top || d.at.y() > bottom)
                continue;
            ++found;
            int from = left, to = right;
            if (part && part->second - part->first >= d.box.width())
                std::tie(from, to) = *part;
            else if (!everyTitleWhole && right - left < d.box.width())
                continue; // no place where its cell shows holds it
            const double start = d.box.left(), end = d.box.right();
            if (fixedCols && start < viewLeft &&
                std::none_of(fixedTexts.begin(), fixedTexts.end(), [&](const drawntexts::Drawn &f) {
                    return f.text == text && std::abs(f.at.x() - d.at.x()) < 1 &&
                           std::abs(f.at.y() - d.at.y()) < 1;
                }))
                problems << name + QStringLiteral(
                                       ": %1 \"%2\" under the fixed columns (drawn from %3, they end at %4)")
                                       .arg(QLatin1String(what), text)
                                       .arg(start)
                                       .arg(viewLeft);
            if (start < from - 0.5 || end > to + 0.5) {
                problems << name + QStringLiteral(
                                       ": %1 \"%2\" not whole in view (drawn %3 to %4, in view %5 to %6)")
                                       .arg(QLatin1String(what), text)
                                       .arg(start)
                                       .arg(end)
                                       .arg(from)
                                       .arg(to);
                continue;
            }
            double shownLeft = d.shown.left(), shownRight = d.shown.right();
            for (const QList<drawntexts::Drawn> *list :
                 {&texts, static_cast<const QList<drawntexts::Drawn> *>(&fixedTexts)})
                for (const drawntexts::Drawn &o : *list)
                    if (o.text == text && std::abs(o.at.x() - d.at.x()) < 1 &&
                        std::abs(o.at.y() - d.at.y()) < 1) {
                        shownLeft = std::min(shownLeft, o.shown.left());
                        shownRight = std::max(shownRight, o.shown.right());
                    }
            if (shownLeft > start + 0.5 || shownRight < end - 0.5)
                problems << name +
                                QStringLiteral(": %1 \"%2\" cut by its clip (drawn %3 to %4, shows %5 to %6)")
                                    .arg(QLatin1String(what), text)
                                    .arg(start)
                                    .arg(end)
                                    .arg(shownLeft)
                                    .arg(shownRight);
        }
        if (found == 0) {
            // Drawn cut short (its start and an ellipsis) is drawn, not whole.
            const auto cut = std::find_if(texts.begin(), texts.end(), [&](const drawntexts::Drawn &d) {
                return d.at.y() > top && d.at.y() <= bottom && d.text.endsWith(QChar(0x2026)) &&
                       text.startsWith(d.text.chopped(1));
            });
            if (cut != texts.end())
                problems << name + QStringLiteral(": %1 \"%2\" not whole in view (cut short to \"%3\")")
                                       .arg(QLatin1String(what), text, cut->text);
            else
                problems << name + QStringLiteral(": %1 \"%2\" not drawn").arg(QLatin1String(what), text);
        }
    };
    const QHeaderView &header = *grid.horizontalHeader();
    if (!header.isHidden()) {
        const QRect band = header.geometry();
        const int bands = std::max(grid.FixedRows(), 1);
        for (int r = 0; r < grid.FixedRows(); ++r) {
            if (!model.MergeRow(r))
                continue;
            for (int c = 0; c < grid.Cols();) {
                const QString text = grid.TextMatrix(r, c);
                int last = c;
                while (last + 1 < grid.Cols() && grid.TextMatrix(r, last + 1) == text)
                    ++last;
                const int spanLeft = band.left() + header.sectionViewportPosition(c);
                const int spanRight =
                    band.left() + header.sectionViewportPosition(last) + header.sectionSize(last);
                // A title with only empty cells before it may spread over
                // them, but not over fixed columns kept in view: they name
                // their own rows.
                bool emptyBefore = c > 0 && grid.InViewLeft() == 0;
                for (int k = 0; k < c && emptyBefore; ++k)
                    emptyBefore = grid.TextMatrix(r, k).isEmpty();
                const int partLeft = std::max(spanLeft, viewLeft), right = std::min(spanRight, viewRight);
                const int left = emptyBefore ? body.left() : partLeft;
                const QVariant cellFont = model.FixedCellData(r, c, Qt::FontRole);
                if (!text.isEmpty() && right > left)
                    check(text, cellFont.isValid() ? qvariant_cast<QFont>(cellFont) : header.font(),
                          band.top() + band.height() * r / bands,
                          band.top() + band.height() * (r + 1) / bands, left, right, "title",
                          std::pair(partLeft, right), c > 0 && grid.InViewLeft() > 0);
                c = last + 1;
            }
        }
    }
    const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    const int firstRow = grid.rowAt(0);
    int lastRow = grid.rowAt(body.height() - 1);
    if (lastRow < 0)
        lastRow = model.rowCount() - 1;
    for (int viewRow = std::max(firstRow, 0); firstRow >= 0 && viewRow <= lastRow; ++viewRow) {
        const int y = grid.rowViewportPosition(viewRow);
        if (grid.isRowHidden(viewRow) || y < 0 || y + grid.rowHeight(viewRow) > body.height() ||
            !model.MergeRow(model.toGridRow(viewRow)))
            continue;
        for (int c = 0; c < grid.Cols(); c += std::max(grid.columnSpan(viewRow, c), 1)) {
            const QModelIndex index = model.index(viewRow, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (grid.isColumnHidden(c) || text.isEmpty() || (c < grid.FixedCols() && grid.InViewLeft() > 0))
                continue;
            const QRect cell = grid.visualRect(index).translated(body.topLeft());
            const int left = std::max(cell.left(), viewLeft),
                      right = std::min(cell.left() + cell.width(), viewRight);
            const QVariant cellFont = index.data(Qt::FontRole);
            const QFont font = cellFont.isValid() ? qvariant_cast<QFont>(cellFont) : grid.font();
            if (right - left >= QFontMetrics(font).horizontalAdvance(text) + margin)
                check(text, font, cell.top(), cell.top() + cell.height(), left, right, "merged text",
                      std::nullopt);
        }
    }
    return problems;
}

// Every place of a scroll bar, to its end and back: a scroll to the left
// uncovers the other edge of what is in view.
inline std::vector<int> thereAndBack(const QScrollBar &bar)
{
    std::vector<int> steps;
    for (int at = bar.minimum(); at <= bar.maximum(); ++at)
        steps.push_back(at);
    for (int at = bar.maximum() - 1; at >= bar.minimum(); --at)
        steps.push_back(at);
    return steps;
}

// What the window holds of a widget against a fresh paint of it. The
// toolkit scrolls a view by moving the pixels it has and paints only the
// strip the move uncovers, so what a widget draws where the view now is (a
// grid's title in the part in view) shows only if the widget repaints it on
// the scroll: the pixels it leaves stand in the window, not in a fresh
// paint. The window's pixels are the platform's (under the offscreen
// platform, its backing store); only what the widget itself paints is
// compared (a fresh grab leaves the rest clear). Empty when they match.
inline QString heldAsPainted(QWidget &w)
{
    QWidget *top = w.window();
    const QPoint at = w.mapTo(top, QPoint());
    const QImage held = top->screen()
                            ->grabWindow(top->winId(), at.x(), at.y(), w.width(), w.height())
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    const QImage fresh = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (held.size() != fresh.size())
        return pathOf(&w) + QStringLiteral(": the window holds %1x%2 px of it, a fresh paint %3x%4")
                                .arg(held.width())
                                .arg(held.height())
                                .arg(fresh.width())
                                .arg(fresh.height());
    int differ = 0;
    QRect where;
    for (int y = 0; y < fresh.height(); ++y) {
        const auto *h = reinterpret_cast<const QRgb *>(held.constScanLine(y));
        const auto *f = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
        for (int x = 0; x < fresh.width(); ++x)
            if (qAlpha(f[x]) == 255 && h[x] != f[x]) {
                ++differ;
                where = where.united(QRect(x, y, 1, 1));
            }
    }
    if (differ == 0)
        return {};
    return pathOf(&w) +
           QStringLiteral(": %1 px the window shows differ from a fresh paint (within %2,%3 %4x%5)")
               .arg(differ)
               .arg(where.x())
               .arg(where.y())
               .arg(where.width())
               .arg(where.height());
}

// Two controls cover each other: more than a shared border line.
inline bool covers(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.width() > 1 && common.height() > 1;
}

// What a holder shows, in its parent's coordinates: the controls in it.
inline QRect shownExtent(const QWidget *holder)
{
    std::vector<std::pair<const QWidget *, QRect>> inside;
    collectControls(holder, holder->pos(), inside);
    QRect all;
    for (const auto &[control, place] : inside)
        all = all.united(place);
    return all;
}

// One window (or any widget) and everything it shows: the problems found,
// one line each.
inline QStringList Problems(const QWidget &window)
{
    QStringList problems;
    checkWidget(&window, problems);
    problems.removeDuplicates();
    return problems;
}

inline void checkWidget(const QWidget *w, QStringList &problems)
{
    const QString name = pathOf(w);
    const Caption c = captionOf(w);
    if (!c.text.isEmpty()) {
        const QString quoted = QStringLiteral(" \"") + c.text + QLatin1Char('"');
        if (c.drawn.block.left() < c.room.left() || c.drawn.block.right() > c.room.right())
            problems << name +
                            QStringLiteral(": caption cut at its ends (needs %1 px, has %2)")
                                .arg(c.drawn.block.width())
                                .arg(c.room.width()) +
                            quoted;
        // A pixel of a glyph's edge (its anti-aliased rim) may touch the border.
        if (c.drawn.ink.isValid() &&
            (c.drawn.ink.top() < c.room.top() - 1 || c.drawn.ink.bottom() > c.room.bottom() + 1))
            problems << name +
                            QStringLiteral(
                                ": caption cut at its top or bottom (ink %1 px high at %2, room %3 at %4)")
                                .arg(c.drawn.ink.height())
                                .arg(c.drawn.ink.top())
                                .arg(c.room.height())
                                .arg(c.room.top()) +
                            quoted;
    }
    if (const auto *graph = qobject_cast<const uclQtzGraph *>(w);
        graph && graph->height() < graph->ReadableHeight())
        problems << name + QStringLiteral(": graph lower than its titles and scales need (%1 px, needs %2)")
                               .arg(graph->height())
                               .arg(graph->ReadableHeight());
    if (const auto *grid = qobject_cast<const VsGrid *>(w); grid)
        problems << mergedTextProblems(*grid);
    if (isWhole(w) || qobject_cast<const uclQtzGraph *>(w))
        return;

    // A frame that only holds captioned boards draws no caption of its own.
    if (const auto *box = qobject_cast<const QGroupBox *>(w); box && !box->property("boardHolder").toBool()) {
        const QRect title = frameCaption(box);
        if (title.isValid()) {
            const QString quoted = QStringLiteral(" \"") + box->title() + QLatin1Char('"');
            if (title.right() >= box->width())
                problems << name + QStringLiteral(": frame caption cut at its end") + quoted;
            std::vector<std::pair<const QWidget *, QRect>> inside;
            collectControls(box, {}, inside);
            for (const auto &[control, place] : inside)
                if (covers(place, title))
                    problems << name + QStringLiteral(": frame caption over ") + control->objectName() +
                                    quoted;
        }
    }

    // Its controls: inside it, and none over another's caption or mark.
    std::vector<const QWidget *> children;
    for (const QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (shows(child) && !child->isWindow())
            children.push_back(child);
    const QRect room = w->rect();
    for (size_t i = 0; i < children.size(); ++i) {
        const QWidget *a = children[i];
        const QRect shown = isHolder(a) ? shownExtent(a) : a->geometry();
        if (!shown.isEmpty() && !room.contains(shown))
            problems << pathOf(a) + QStringLiteral(": outside ") + name +
                            QStringLiteral(" (%1,%2 %3x%4 in %5x%6)")
                                .arg(a->x())
                                .arg(a->y())
                                .arg(a->width())
                                .arg(a->height())
                                .arg(room.width())
                                .arg(room.height());
        if (isHolder(a))
            continue;
        const QRect ea = extentInParent(a);
        for (size_t j = i + 1; j < children.size(); ++j) {
            const QWidget *b = children[j];
            if (isHolder(b))
                continue;
            if (covers(ea, extentInParent(b)))
                problems << pathOf(a) + QStringLiteral(" and ") + b->objectName() +
                                QStringLiteral(" overlap");
        }
    }
    for (const QWidget *child : children)
        checkWidget(child, problems);
}

} // namespace windowfit
