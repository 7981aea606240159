#include "ui/grid/VsGrid.h"

#include "ui/grid/ColumnFit.h"
#include "ui/grid/CutText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {
// Where a cell's text is written: the part of the cell between `left` and
// `right` (the part in view). A part too narrow for the text still gets it,
// cut short at its end: a name placed so that only its end shows (its start
// under the fixed columns or out of view) reads as another name ("ter" of
// "Temperature"). A cell wholly in view keeps its own place.
QRect roomInView(const QRect &cell, int left, int right)
{
    const int l = std::max(cell.left(), left), r = std::min(cell.left() + cell.width(), right);
    if ((l <= cell.left() && r >= cell.left() + cell.width()) || r <= l)
        return cell;
    return {l, cell.top(), r - l, cell.height()};
}

// The header draws the grid's fixed rows, one band of its height each, so
// that every fixed row stays in view while the body scrolls: the column names
// below a title row must not scroll away with the values they name. In a
// band whose row merges, neighbouring sections with the same (non-empty) text
// are drawn as one cell, its text written in the part of it in view; a title
// with only empty cells before it in its row (the gas column's) may spread
// over them when the part of its own cell in view is too narrow for it, as
// long as nothing is drawn over the body's left edge: the fixed columns kept
// in view name their own rows, and a title over them would read as theirs.
// The fixed columns' own view has a header of this kind too, which draws the
// fixed rows of its own columns only.
class FixedRowsHeader : public QHeaderView {
public:
    // grid: the grid whose body the header names; main: for the header of
    // the fixed columns' own view, the grid's header.
    FixedRowsHeader(VsGridModel *model, const VsGrid *grid, const FixedRowsHeader *main, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent), m_model(model), m_grid(grid), m_main(main ? main : this)
    {
        connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
    }

    int Bands() const { return std::max(m_model->FixedRows(), 1); }

    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        size.setHeight(size.height() * Bands());
        return size;
    }

    // The width the text of a fixed row's cell needs in its band, as the
    // title row's is measured.
    int CellWidth(int row, int logical) const
    {
        QStyleOptionHeader opt = cellOption(row, logical);
        const QVariant font = m_model->FixedCellData(row, logical, Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? qvariant_cast<QFont>(font) : this->font());
        opt.fontMetrics = metrics;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this).width();
    }

    // A merged cell of a fixed row: its sections, the band they span (x in
    // the viewport; the band's height is the caller's) and where its text is
    // written.
    // area: the cell as drawn, its span and, when the text spreads over the
    // empty cells before it, those cells too.
    // beyond: the title reaches past the fixed columns' own view, whose
    // header leaves its text to the grid's header.
    struct Title {
        QRect band, room, area;
        bool beyond = false;
    };
    Title TitleAt(int row, int logical, const QRect &rowBand) const
    {
        const QString text = m_model->TextMatrix(row, logical);
        // The fixed columns' view ends at the last fixed column: a title over
        // the body's columns beyond is the grid's header's to write.
        const int end = LastOwnSection();
        int first = logical, last = logical;
        while (first > 0 && m_model->TextMatrix(row, first - 1) == text)
            --first;
        while (last < end && m_model->TextMatrix(row, last + 1) == text)
            ++last;
        Title t;
        t.beyond = last + 1 < count() && last == end && m_model->TextMatrix(row, last + 1) == text;
        const int left = sectionViewportPosition(first);
        t.band = QRect(left, rowBand.top(), sectionViewportPosition(last) + sectionSize(last) - left,
                       rowBand.height());
        const int inViewLeft = InViewLeft();
        // A part in view that holds the text but not the margins around it
        // still holds the title: it is written there (its margins given up,
        // see drawLabel), not over the cells before it nor partly out of view.
        t.room = roomInView(t.band, inViewLeft, viewport()->width());
        const QVariant font = m_model->FixedCellData(row, logical, Qt::FontRole);
        const int textWidth =
            int(std::ceil(QFontMetricsF(font.isValid() ? qvariant_cast<QFont>(font) : this->font())
                              .horizontalAdvance(text)));
        bool emptyBefore = true;
        for (int c = 0; c < first && emptyBefore; ++c)
            emptyBefore = m_model->TextMatrix(row, c).isEmpty();
        const bool whole = t.room.width() >= textWidth && t.room.left() >= inViewLeft &&
                           t.room.left() + t.room.width() <= viewport()->width();
        t.area = t.band;
        if (!whole && emptyBefore && first > 0 && inViewLeft == 0) {
            t.area.setLeft(sectionViewportPosition(0));
            t.room = roomInView(t.area, 0, viewport()->width());
        }
        return t;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        const int bands = Bands();
        for (int row = 0; row < bands; ++row) {
            const int top = rect.top() + rect.height() * row / bands;
            const int bottom = rect.top() + rect.height() * (row + 1) / bands;
            paintCell(painter, QRect(rect.left(), top, rect.width(), bottom - top), row, logical);
        }
    }

private:
    bool OwnView() const { return m_main == this; }
    // Where the cells of this header start to show: past the fixed columns
    // drawn over the grid's body, or at its edge. The fixed columns' own
    // view has nothing over it.
    int InViewLeft() const { return OwnView() && m_grid ? m_grid->InViewLeft() : 0; }
    // The last section this header writes a title over.
    int LastOwnSection() const
    {
        return OwnView() || !m_grid ? count() - 1 : std::min(count(), m_grid->FixedCols()) - 1;
    }

    QStyleOptionHeader cellOption(int row, int logical) const
    {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.section = logical;
        opt.text = m_model->TextMatrix(row, logical);
        opt.textAlignment =
            Qt::Alignment(m_model->FixedCellData(row, logical, Qt::TextAlignmentRole).toInt());
        opt.position = QStyleOptionHeader::Middle;
        return opt;
    }

    // The cell's option with its colours; its font set on the painter.
    QStyleOptionHeader styledOption(QPainter *painter, int row, int logical) const
    {
        QStyleOptionHeader opt = cellOption(row, logical);
        const QVariant back = m_model->FixedCellData(row, logical, Qt::BackgroundRole);
        if (back.canConvert<QColor>()) {
            opt.palette.setColor(QPalette::Button, qvariant_cast<QColor>(back));
            opt.palette.setColor(QPalette::Window, qvariant_cast<QColor>(back));
        }
        const QVariant fore = m_model->FixedCellData(row, logical, Qt::ForegroundRole);
        if (fore.canConvert<QColor>())
            opt.palette.setColor(QPalette::ButtonText, qvariant_cast<QColor>(fore));
        const QVariant font = m_model->FixedCellData(row, logical, Qt::FontRole);
        if (font.isValid())
            painter->setFont(qvariant_cast<QFont>(font));
        return opt;
    }

    void drawLabel(QPainter *painter, QStyleOptionHeader opt, const QRect &room) const
    {
        opt.rect = room;
        opt.textAlignment = Qt::AlignCenter;
        const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
        // The label clips its text: one it does not hold shows its start,
        // cut between whole pieces. A room that holds the text whole but
        // not its margins gives them up rather than cut it; so does one
        // whose margins leave no room even for the mark, as a cell's does
        // (VsGridDelegate): a narrow column's heading and cells show the
        // mark alike.
        const QFontMetrics metrics(painter->font());
        const QString fitted = CutText::Fit(opt.text, metrics, label.width());
        const QString bare = CutText::Fit(opt.text, metrics, room.width());
        if (bare.size() > fitted.size() && (bare == opt.text || fitted.isEmpty())) {
            opt.rect = QRect(room.left(), label.top(), room.width(), label.height());
            opt.text = bare;
        } else {
            opt.rect = label;
            opt.text = fitted;
        }
        style()->drawControl(QStyle::CE_HeaderLabel, &opt, painter, this);
    }

    // The cell over `area`, its text in its label there; a text its label
    // does not hold is written as a label cut short, never clipped unmarked.
    void drawSection(QPainter *painter, QStyleOptionHeader opt, const QRect &area) const
    {
        opt.rect = area;
        QStyleOptionHeader label = opt;
        label.textAlignment = Qt::AlignCenter;
        const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &label, this).width();
        if (opt.text.isEmpty() || QFontMetrics(painter->font()).horizontalAdvance(opt.text) <= room) {
            style()->drawControl(QStyle::CE_Header, &opt, painter, this);
            return;
        }
        QStyleOptionHeader section = opt;
        section.text.clear();
        style()->drawControl(QStyle::CE_Header, &section, painter, this);
        drawLabel(painter, opt, area);
    }

    void paintCell(QPainter *painter, QRect band, int row, int logical) const
    {
        painter->save();
        QStyleOptionHeader opt = styledOption(painter, row, logical);
        if (m_model->MergeRow(row)) {
            // A title, or an empty cell before a title that spreads over it:
            // the title's cell over its area, clipped to this section's
            // part, its text where it is in view.
            int title = logical;
            while (opt.text.isEmpty() && title < LastOwnSection() &&
                   m_model->TextMatrix(row, title).isEmpty())
                ++title;
            if (!m_model->TextMatrix(row, title).isEmpty()) {
                const Title t = TitleAt(row, title, band);
                if (title == logical || t.area.intersects(band)) {
                    if (title != logical)
                        opt = styledOption(painter, row, title);
                    opt.textAlignment = Qt::AlignCenter;
                    painter->setClipRect(title == logical ? t.area : band);
                    if (t.beyond) {
                        opt.rect = t.area;
                        opt.text.clear();
                        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
                    } else if (t.room == t.area) {
                        drawSection(painter, opt, t.area);
                    } else {
                        QStyleOptionHeader section = opt;
                        section.text.clear();
                        section.rect = t.area;
                        style()->drawControl(QStyle::CE_Header, &section, painter, this);
                        drawLabel(painter, opt, t.room);
                    }
                    painter->restore();
                    return;
                }
            }
        }
        opt.rect = band;
        painter->setClipRect(band);
        // A column partly scrolled out of view (or under the fixed columns
        // drawn over the body's left edge) names itself in the part in
        // view, as a title does, rather than show the middle of its name.
        // So does a fixed column wider than the grid in the fixed columns'
        // own view, which ends at the grid's right edge: drawn whole there,
        // its name would be clipped at the edge with no mark.
        if (m_grid && !opt.text.isEmpty()) {
            const QRect room = roomInView(band, InViewLeft(), viewport()->width());
            if (room != band) {
                QStyleOptionHeader section = opt;
                section.text.clear();
                style()->drawControl(QStyle::CE_Header, &section, painter, this);
                drawLabel(painter, opt, room);
                painter->restore();
                return;
            }
        }
        drawSection(painter, opt, band);
        painter->restore();
    }

    VsGridModel *m_model;
    const VsGrid *m_grid;
    const FixedRowsHeader *m_main;
};

} // namespace

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Texts of one shape differ only in their digits (ASCII 0 to 9).
bool sameShape(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    const QChar *x = a.constData(), *y = b.constData();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (x[i] != y[i] && !(isDigit(x[i]) && isDigit(y[i])))
            return false;
    return true;
}

size_t shapeHash(const QString &s)
{
    size_t h = 1469598103934665603ull;
    for (QChar c : s) {
        h ^= isDigit(c) ? u'0' : c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

// Whether a font sets its ten digits equally wide, beside each other and
// beside a given character alike (no kerning pair draws one digit closer to
// its neighbour than another): then texts of one shape are equally wide in
// it, and one of them measures them all. Each answer is asked of the font
// once.
class EvenDigits {
public:
    explicit EvenDigits(const QFont &font) : m_metrics(font) {}

    bool beside(QChar c)
    {
        if (!digits())
            return false;
        const auto known = m_beside.constFind(c.unicode());
        if (known != m_beside.cend())
            return *known;
        bool even = true;
        const QString mark(c);
        for (char16_t d = u'1'; d <= u'9' && even; ++d)
            even = m_metrics.horizontalAdvance(QChar(d) + mark) == m_metrics.horizontalAdvance(u'0' + mark) &&
                   m_metrics.horizontalAdvance(mark + QChar(d)) == m_metrics.horizontalAdvance(mark + u'0');
        m_beside.insert(c.unicode(), even);
        return even;
    }
    bool digits()
    {
        if (!m_digits) {
            const qreal pair = m_metrics.horizontalAdvance(QStringLiteral("00"));
            bool even = true;
            for (char16_t a = u'0'; a <= u'9' && even; ++a)
                for (char16_t b = u'0'; b <= u'9' && even; ++b)
                    even = m_metrics.horizontalAdvance(QString(QChar(a)) + QChar(b)) == pair;
            m_digits = even;
        }
        return *m_digits;
    }

private:
    QFontMetricsF m_metrics;
    std::optional<bool> m_digits;
    QHash<char16_t, bool> m_beside;
};

// Whether every text of this one's shape is as wide as it in the font.
bool evenShape(const QString &text, EvenDigits &font)
{
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            continue;
        digit = true;
        if ((i > 0 && !isDigit(text[i - 1]) && !font.beside(text[i - 1])) ||
            (i + 1 < text.size() && !isDigit(text[i + 1]) && !font.beside(text[i + 1])))
            return false;
    }
    return !digit || font.digits();
}

// The widths met in one column for one font: by shape where the font sets
// the shape's digits evenly, else by text.
class ColumnWidths {
public:
    // cellFont: the font a cell was given (null for the grid's own); font:
    // the font it is drawn in.
    ColumnWidths(const QFont *cellFont, const QFont &font) : cellFont(cellFont), m_digits(font) {}

    struct Width {
        int width = 0;
        bool even = false; // every text of its shape has this width
    };
    // The width of the text, measured only when neither its shape (set
    // evenly) nor the text itself was met before.
    template <class Measure>
    Width width(const QString &text, const Measure &measure)
    {
        std::vector<Shape> &bucket = m_shapes[shapeHash(text)];
        auto shape = std::find_if(bucket.begin(), bucket.end(),
                                  [&text](const Shape &s) { return sameShape(s.text, text); });
        if (shape == bucket.end()) {
            const bool even = evenShape(text, m_digits);
            const int w = measure();
            bucket.push_back({text, w, even});
            if (!even)
                m_texts.insert(text, w);
            return {w, even};
        }
        if (shape->even)
            return {shape->width, true};
        auto known = m_texts.constFind(text);
        if (known == m_texts.cend())
            known = m_texts.insert(text, measure());
        return {*known, false};
    }

    const QFont *cellFont;

private:
    struct Shape {
        QString text;
        int width = 0;
        bool even = false;
    };
    EvenDigits m_digits;
    std::unordered_map<size_t, std::vector<Shape>> m_shapes;
    QHash<QString, int> m_texts; // texts of uneven shapes
};

} // namespace

void VsGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!view || opt.text.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const auto *grid = qobject_cast<const VsGrid *>(view);
    const int inViewLeft = grid ? grid->InViewLeft() : 0;
    const int inViewRight = view->viewport()->width();
    // A cell partly out of view on either side, or under the columns kept
    // in view on the left (a merged row's value over the row's width as a
    // plain cell), is written in the part in view: its end alone would read
    // as another value (".9 vol%" of "20.9 vol%"), and its start clipped by
    // the edge as a whole one ("23." of "23.5 °C").
    const QRect room = roomInView(opt.rect, inViewLeft, inViewRight);
    QStyle *style = view->style();
    QStyleOptionViewItem text = opt;
    text.rect = room;
    // The width the style lays the text out in: its text rectangle less
    // the margins it keeps on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect textRoom = style->subElementRect(QStyle::SE_ItemViewItemText, &text, view);
    const QFontMetrics metrics(opt.font);
    text.text = CutText::Fit(opt.text, metrics, textRoom.width() - 2 * margin);
    // The text is cut here or not at all: the style's own cut falls
    // anywhere.
    text.textElideMode = Qt::ElideNone;
    // As in a heading: a room whose margins leave no room even for the
    // mark gives them up where the room holds it (or a text narrower than
    // it), so a narrow column's cells show the mark its heading shows
    // rather than nothing. (A longer cut keeps its margins: two cut values
    // side by side with none between them read as one.)
    if (text.text.isEmpty()) {
        const QString bare = CutText::Fit(opt.text, metrics, textRoom.width());
        if (!bare.isEmpty()) {
            QStyleOptionViewItem cell = opt;
            cell.text.clear();
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
            QPalette::ColorGroup group =
                opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
                group = QPalette::Inactive;
            painter->save();
            painter->setClipRect(textRoom);
            painter->setFont(opt.font);
            painter->setPen(opt.palette.color(
                group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(textRoom, int(opt.displayAlignment) | Qt::TextSingleLine, bare);
            painter->restore();
            return;
        }
    }
    if (room == opt.rect) {
        style->drawControl(QStyle::CE_ItemViewItem, &text, painter, view);
        return;
    }
    QStyleOptionViewItem cell = opt;
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    // The text alone over the cell just drawn (a selection's colour
    // again under it, no second focus frame).
    text.backgroundBrush = Qt::NoBrush;
    text.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, view);
}

InViewHeader::InViewHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // The caption is cut here or not at all.
    setTextElideMode(Qt::ElideNone);
    // A sideways scroll moves what is drawn: a caption partly in view is
    // written anew where the view now is.
    connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
}

void InViewHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    const QString caption = opt.text;
    opt.text.clear();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    if (caption.isEmpty())
        return;
    // As a grid's heading (FixedRowsHeader::drawLabel): its label in the
    // part in view, the margins given up for the caption whole or for the
    // mark where they leave no room for it.
    const QRect room = roomInView(rect, 0, viewport()->width());
    opt.rect = room;
    opt.text = caption;
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    const QFontMetrics metrics(painter->font());
    const QString fitted = CutText::Fit(caption, metrics, label.width());
    const QString bare = CutText::Fit(caption, metrics, room.width());
    if (bare.size() > fitted.size() && (bare == caption || fitted.isEmpty())) {
        opt.rect = QRect(room.left(), label.top(), room.width(), label.height());
        opt.text = bare;
    } else {
        opt.rect = label;
        opt.text = fitted;
    }
    painter->save();
    painter->setClipRect(room);
    style()->drawControl(QStyle::CE_HeaderLabel, &opt, painter, this);
    painter->restore();
}

VsGrid::VsGrid(QWidget *parent) : QTableView(parent), m_model(new VsGridModel(this))
{
    setHorizontalHeader(new FixedRowsHeader(m_model, this, nullptr, this));
    setModel(m_model);
    setItemDelegate(new VsGridDelegate(this));
    verticalHeader()->hide();
    // Fixed row heights keep a grid of tens of thousands of rows cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    updateHeader();

    connect(m_model, &VsGridModel::cellEdited, this, &VsGrid::AfterEdit);
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex &i) { emit CellClicked(m_model->toGridRow(i.row()), i.column()); });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        emit CellDoubleClicked(m_model->toGridRow(i.row()), i.column());
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        if (i.isValid())
            emit RowColChange(m_model->toGridRow(i.row()), i.column());
    });
    // A sideways scroll moves what is drawn and draws only the strip it
    // uncovers. A name of a column partly in view, and a title, stand where
    // the view now is: the header is drawn again whole, or the names it
    // moved stand beside their new copies ("H2S(30.(S(30.0ppm)"). In the
    // body, the cells of merged rows are written so, and so are the cells
    // partly out of view on either side (or under the columns kept in view
    // on the left): those of the columns at the two edges now, and of those
    // that were at them before the move (found where the edges were, moved
    // by the scroll), are written again once the columns kept in view are
    // placed for the new offset.
    // The place the grid was put at (KeptPlace): a move that no layout pass
    // of the grid made is a new place; new rows or columns make the place
    // the one shown then.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { notePlace(verticalScrollBar(), m_keptDown); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { notePlace(horizontalScrollBar(), m_keptSideways); });
    const auto reshaped = [this] { m_keptDown.known = m_keptSideways.known = false; };
    connect(m_model, &QAbstractItemModel::modelReset, this, reshaped);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, reshaped);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, reshaped);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, reshaped);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, reshaped);
    // A column the operator drags keeps its width (OperatorWidth).
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int width) { keepOperatorWidth(col, width); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this, offset = 0, inViewLeft = 0]() mutable {
                placeFixedCols();
                horizontalHeader()->viewport()->update();
                const int moved = offset - horizontalHeader()->offset();
                offset = horizontalHeader()->offset();
                const int wasLeft = inViewLeft;
                inViewLeft = InViewLeft();
                if (m_model->HasMergeRows()) {
                    viewport()->update();
                    return;
                }
                const int right = viewport()->width() - 1;
                for (const int x : {wasLeft + moved, inViewLeft, right + moved, right}) {
                    const int col = columnAt(x);
                    if (col >= 0)
                        viewport()->update(
                            QRect(columnViewportPosition(col), 0, columnWidth(col), viewport()->height()));
                }
            });
}

int VsGrid::InViewLeft() const
{
    return m_fixedColsView && !m_fixedColsView->isHidden() ? m_fixedColsView->width() : 0;
}

void VsGrid::updateHeader()
{
    horizontalHeader()->setVisible(m_model->headerRow());
}

void VsGrid::setRows(int n)
{
    m_model->setRows(n);
    updateHeader();
}

void VsGrid::setCols(int n)
{
    m_model->setCols(n);
    applyHidden();
}

void VsGrid::setFixedRows(int n)
{
    m_model->setFixedRows(n);
    updateHeader();
    applyHidden();
    // The header is as tall as the fixed rows it draws.
    updateGeometries();
}

void VsGrid::applyHidden()
{
    for (int c = 0; c < Cols(); ++c)
        setColumnHidden(c, m_model->ColHidden(c));
    for (int viewRow = 0; viewRow < m_model->rowCount(); ++viewRow) {
        const bool hidden = m_model->RowHidden(m_model->toGridRow(viewRow));
        if (isRowHidden(viewRow) != hidden)
            QTableView::setRowHidden(viewRow, hidden);
    }
    placeFixedCols();
}

void VsGrid::setFixedColsInView(bool on)
{
    if (on == (m_fixedColsView != nullptr))
        return;
    if (!on) {
        delete m_fixedColsView;
        m_fixedColsView = nullptr;
        return;
    }
    auto *view = new QTableView(this);
    m_fixedColsView = view;
    view->setObjectName(QStringLiteral("fixedCols"));
    view->setHorizontalHeader(
        new FixedRowsHeader(m_model, this, static_cast<const FixedRowsHeader *>(horizontalHeader()), view));
    view->setModel(m_model);
    view->setItemDelegate(new VsGridDelegate(view));
    view->setSelectionModel(selectionModel());
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(false);
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSelectionMode(selectionMode());
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setShowGrid(showGrid());
    // The view never scrolls itself: it shares the grid's current cell, and
    // would otherwise scroll to it when the cell changes (a focus coming
    // back with the window's restore gives the grid its first cell) or when
    // it shows again after a change made while it was hidden, and take the
    // grid's rows with it (rows 1-15 where 354-368 stood).
    view->setAutoScroll(false);
    view->hide();
    // Both views scroll down together, whichever the wheel turned: the body
    // leads, and the view follows it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, view->verticalScrollBar(), &QScrollBar::setValue);
    // Only the user's turn of the view (the wheel over it) turns the body.
    // A value the view takes by itself (a range of its own laid out as it
    // shows or resizes) is the body's place put back, never a new place for
    // the body. A hidden view keeps the range of its last showing and turns
    // nothing.
    connect(view->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this, view](int) {
        if (!view->isHidden())
            verticalScrollBar()->setValue(view->verticalScrollBar()->sliderPosition());
    });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, view](int value) {
        if (value != verticalScrollBar()->value())
            view->verticalScrollBar()->setValue(verticalScrollBar()->value());
    });
    // (Placed anew at each sideways scroll: see the constructor.)
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &VsGrid::placeFixedCols);
    // A reset forgets the view's hidden columns; these run after its own.
    connect(m_model, &QAbstractItemModel::modelReset, this, &VsGrid::placeFixedCols);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &VsGrid::placeFixedCols);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &VsGrid::placeFixedCols);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &VsGrid::placeFixedCols);
    connect(view, &QTableView::clicked, this,
            [this](const QModelIndex &i) { emit CellClicked(m_model->toGridRow(i.row()), i.column()); });
    connect(view, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        emit CellDoubleClicked(m_model->toGridRow(i.row()), i.column());
    });
    placeFixedCols();
}

void VsGrid::updateGeometries()
{
    ++m_placing;
    QTableView::updateGeometries();
    --m_placing;
    placeFixedCols();
    putPlaceBack();
}

void VsGrid::resizeEvent(QResizeEvent *event)
{
    ++m_placing;
    QTableView::resizeEvent(event);
    --m_placing;
    putPlaceBack();
}

void VsGrid::notePlace(const QScrollBar *bar, KeptPlace &kept)
{
    if (m_placing > 0)
        return;
    // The kept place as far as the range allows is still the kept place:
    // a bar that goes back there (or is set there again) keeps it whole.
    if (kept.known && bar->value() == std::clamp(kept.value, bar->minimum(), bar->maximum()))
        return;
    kept = {bar->value(), true};
}

void VsGrid::putPlaceBack()
{
    for (const auto &[bar, kept] : {std::pair{verticalScrollBar(), &m_keptDown},
                                    std::pair{horizontalScrollBar(), &m_keptSideways}}) {
        if (!kept->known) {
            *kept = {bar->value(), true};
            continue;
        }
        const int at = std::clamp(kept->value, bar->minimum(), bar->maximum());
        if (bar->value() != at)
            bar->setValue(at);
    }
}

bool VsGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A width set while the mouse is down on the header is the operator's
    // drag (or double click on a column's edge).
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QTableView::eventFilter(watched, event);
}

int VsGrid::operatorWidth(int col) const
{
    const auto kept = m_operatorWidths.find(col);
    if (kept == m_operatorWidths.end() || col >= Cols())
        return 0;
    return kept->second.caption == (FixedRows() > 0 ? TextMatrix(0, col) : QString()) ? kept->second.width : 0;
}

void VsGrid::keepOperatorWidth(int col, int width)
{
    // A hidden column is drawn 0 wide and keeps its width for its showing.
    if (width <= 0 || col < 0 || col >= Cols())
        return;
    if (m_headerPressed) {
        m_operatorWidths[col] = {width, FixedRows() > 0 ? TextMatrix(0, col) : QString()};
        return;
    }
    if (const int kept = operatorWidth(col); kept > 0 && kept != width)
        horizontalHeader()->resizeSection(col, kept);
}

void VsGrid::placeFixedCols()
{
    QTableView *view = m_fixedColsView;
    if (!view)
        return;
    const int fixed = std::min(FixedCols(), m_model->columnCount());
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool shown = c < fixed && !isColumnHidden(c);
        if (view->isColumnHidden(c) == shown)
            view->setColumnHidden(c, !shown);
        if (shown) {
            view->setColumnWidth(c, columnWidth(c));
            width += columnWidth(c);
        }
    }
    // Only while the body is scrolled sideways: unscrolled, the body's own
    // fixed columns stand in the same place.
    const bool scrolled = horizontalScrollBar()->value() > horizontalScrollBar()->minimum();
    if (!scrolled || width <= 0) {
        view->hide();
        return;
    }
    for (int viewRow = 0; viewRow < m_model->rowCount(); ++viewRow)
        if (view->isRowHidden(viewRow) != isRowHidden(viewRow))
            view->setRowHidden(viewRow, isRowHidden(viewRow));
    // The column's rows are the body's rows. The header would hold a row to
    // its own font's height at least (a larger font, a taller family), so
    // its floor is the body's row, whatever font it has.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    view->verticalHeader()->setMinimumSectionSize(
        std::min(rowHeight, verticalHeader()->minimumSectionSize()));
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView *header = horizontalHeader();
    view->horizontalHeader()->setVisible(!header->isHidden());
    const int headerHeight = header->isHidden() ? 0 : header->height();
    view->horizontalHeader()->setFixedHeight(headerHeight);
    const QRect body = viewport()->geometry();
    view->setGeometry(body.left(), body.top() - headerHeight, std::min(width, body.width()),
                      body.height() + headerHeight);
    view->verticalScrollBar()->setRange(verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
    view->verticalScrollBar()->setValue(verticalScrollBar()->value());
    view->show();
    view->raise();
}

void VsGrid::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= Cols())
        return;
    m_model->setColHidden(col, hidden);
    setColumnHidden(col, hidden);
    placeFixedCols();
}

void VsGrid::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= Rows())
        return;
    m_model->setRowHidden(row, hidden);
    const int viewRow = m_model->toViewRow(row);
    if (viewRow >= 0)
        QTableView::setRowHidden(viewRow, hidden);
    placeFixedCols();
}

void VsGrid::MergeEqualCells(int firstRow, int lastRow)
{
    const int cols = Cols();
    for (int r = std::max(firstRow, 0); r <= lastRow && r < Rows(); ++r) {
        m_model->setMergeRow(r, true);
        int start = 0;
        for (int c = 1; c <= cols; ++c) {
            if (c < cols && TextMatrix(r, c) == TextMatrix(r, start))
                continue;
            if (c - start > 1)
                setMergeRange(r, start, 1, c - start);
            start = c;
        }
    }
}

int VsGrid::TopRow() const
{
    const int viewRow = rowAt(0);
    return viewRow < 0 ? -1 : m_model->toGridRow(viewRow);
}

void VsGrid::setTopRow(int row)
{
    const int viewRow = std::clamp(m_model->toViewRow(row), 0, m_model->rowCount() - 1);
    if (m_model->rowCount() == 0)
        return;
    scrollTo(m_model->index(viewRow, 0), QAbstractItemView::PositionAtTop);
}

int VsGrid::BottomRow() const
{
    if (m_model->rowCount() == 0)
        return -1;
    int viewRow = rowAt(viewport()->height() - 1);
    if (viewRow < 0)
        viewRow = m_model->rowCount() - 1;
    return m_model->toGridRow(viewRow);
}

void VsGrid::setFormatString(const QString &format)
{
    const QStringList captions = format.split(QLatin1Char('|'));
    setCols(int(captions.size()));
    if (Rows() < 1)
        setRows(1);
    setFixedRows(1);
    for (int c = 0; c < captions.size(); ++c)
        setTextMatrix(0, c, captions[c]);
}

int VsGrid::twipsToPixels(double twips) const
{
    return int(std::lround(twips * logicalDpiX() / 1440.0));
}

double VsGrid::pixelsToTwips(int px) const
{
    return px * 1440.0 / logicalDpiX();
}

int VsGrid::ColWidth(int col) const
{
    return int(std::lround(pixelsToTwips(columnWidth(col))));
}

void VsGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        return;
    setColumnWidth(col, std::max(twipsToPixels(twips), 0));
}

int VsGrid::RowHeight() const
{
    return int(std::lround(pixelsToTwips(verticalHeader()->defaultSectionSize())));
}

std::vector<int> VsGrid::TextWidths() const
{
    const int cols = Cols();
    std::vector<int> need(size_t(std::max(cols, 0)), 0);
    QHeaderView *header = horizontalHeader();
    if (m_model->headerRow()) {
        for (int c = 0; c < cols; ++c) {
            const QString text = TextMatrix(0, c);
            if (text.isEmpty())
                continue;
            int first = c, last = c;
            if (m_model->MergeRow(0)) {
                while (first > 0 && TextMatrix(0, first - 1) == text)
                    --first;
                while (last + 1 < cols && TextMatrix(0, last + 1) == text)
                    ++last;
            }
            int shown = 0;
            for (int k = first; k <= last; ++k)
                shown += ColHidden(k) ? 0 : 1;
            const int hint = header->sectionSizeHint(c);
            need[size_t(c)] = shown > 1 ? (hint + shown - 1) / shown : hint;
        }
    }
    fixedRowWidths(need);
    std::vector<const QAbstractItemDelegate *> delegates;
    for (int c = 0; c < cols; ++c)
        delegates.push_back(itemDelegateForColumn(c) ? itemDelegateForColumn(c) : itemDelegate());
    if (!m_body.valid || m_body.revision != m_model->Revision() || m_body.spanRevision != m_spanRevision ||
        m_body.font != font() || m_body.style != style() || m_body.delegates != delegates) {
        m_body.need = measureBody();
        m_body.revision = m_model->Revision();
        m_body.spanRevision = m_spanRevision;
        m_body.font = font();
        m_body.style = style();
        m_body.delegates = std::move(delegates);
        m_body.valid = true;
    }
    const int gridLine = showGrid() ? 1 : 0;
    for (int c = 0; c < cols && c < int(m_body.need.size()); ++c)
        if (m_body.need[size_t(c)] > 0)
            need[size_t(c)] = std::max(need[size_t(c)], m_body.need[size_t(c)] + gridLine);
    // A column the operator set takes the width set, no more: a fit gives
    // the others their room beside it.
    for (int c = 0; c < cols; ++c)
        if (const int width = operatorWidth(c); width > 0)
            need[size_t(c)] = width;
    return need;
}

void VsGrid::fixedRowWidths(std::vector<int> &need) const
{
    const auto *header = static_cast<const FixedRowsHeader *>(horizontalHeader());
    for (int r = 1; r < FixedRows(); ++r) {
        for (int c = 0; c < Cols() && c < int(need.size()); ++c) {
            const QString text = TextMatrix(r, c);
            if (text.isEmpty() || ColHidden(c))
                continue;
            int shown = 1;
            if (m_model->MergeRow(r)) {
                shown = 0;
                for (int k = c; k >= 0 && TextMatrix(r, k) == text; --k)
                    shown += ColHidden(k) ? 0 : 1;
                for (int k = c + 1; k < Cols() && TextMatrix(r, k) == text; ++k)
                    shown += ColHidden(k) ? 0 : 1;
            }
            const int width = header->CellWidth(r, c);
            need[size_t(c)] = std::max(need[size_t(c)], (width + shown - 1) / shown);
        }
    }
}

std::vector<int> VsGrid::measureBody() const
{
    const int cols = Cols();
    const int rows = m_model->rowCount();
    std::vector<int> need(size_t(std::max(cols, 0)), 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Every row counts: one long ID anywhere in a board of thousands must
    // widen its column. A table repeats its shapes (dates, times, readings
    // differ in their digits only), so each shape of a column is measured
    // once in each font that sets digits evenly, and each text once in any
    // other; the delegate's width hangs on the text and the font alone, the
    // model giving no icons or check boxes.
    // What holds for whole rows, asked once rather than once per cell.
    std::vector<char> hiddenRow(size_t(std::max(rows, 0)));
    for (int viewRow = 0; viewRow < rows; ++viewRow)
        hiddenRow[size_t(viewRow)] = isRowHidden(viewRow) ? 1 : 0;
    const bool fonts = m_model->HasCellFonts();
    for (int c = 0; c < cols; ++c) {
        if (isColumnHidden(c))
            continue;
        std::list<ColumnWidths> widths; // the grid's own font first, then each cell font met
        widths.emplace_back(nullptr, option.font);
        int widest = 0;
        const QString *previous = nullptr;
        const QFont *previousFont = nullptr;
        bool previousEven = false;
        for (int viewRow = 0; viewRow < rows; ++viewRow) {
            if (hiddenRow[size_t(viewRow)] || (m_spans && columnSpan(viewRow, c) > 1))
                continue;
            const int row = m_model->toGridRow(viewRow);
            const QString &text = m_model->CellText(row, c);
            if (text.isEmpty())
                continue;
            const QFont *cellFont = fonts ? m_model->CellFont(row, c) : nullptr;
            // Neighbouring rows often repeat a shape in the same font: no
            // need to look it up. A cell of a font of its own is measured
            // in that font.
            if (previous && cellFont == previousFont &&
                (previousEven ? sameShape(text, *previous) : text == *previous))
                continue;
            auto in = widths.begin();
            if (cellFont) {
                in = std::find_if(std::next(widths.begin()), widths.end(),
                                  [cellFont](const ColumnWidths &w) { return *w.cellFont == *cellFont; });
                if (in == widths.end())
                    in = widths.emplace(widths.end(), cellFont, cellFont->resolve(option.font));
            }
            const ColumnWidths::Width w = in->width(text, [&] {
                const QModelIndex index = m_model->index(viewRow, c);
                return itemDelegateForIndex(index)->sizeHint(option, index).width();
            });
            widest = std::max(widest, w.width);
            previous = &text;
            previousFont = cellFont;
            previousEven = w.even;
        }
        need[size_t(c)] = widest;
    }
    return need;
}

int VsGrid::ColumnRoom() const
{
    const int headerHeight = m_model->headerRow() ? horizontalHeader()->sizeHint().height() : 0;
    const int bodyHeight = height() - 2 * frameWidth() - headerHeight;
    return ColumnFit::Room(this, verticalHeader()->length() > bodyHeight);
}

void VsGrid::FitColumnsToTexts()
{
    ColumnFit::FitSections(horizontalHeader(), TextWidths(), ColumnRoom());
}

static void editStyle(VsGridModel *m, int row, int col,
                      const std::function<void(VsGridModel::CellStyle &)> &f)
{
    auto st = m->Style(row, col);
    f(st);
    m->setStyle(row, col, st);
}

void VsGrid::setCellBackColor(int row, int col, const QColor &c)
{
    editStyle(m_model, row, col, [&](auto &s) { s.back = c; });
}

void VsGrid::setCellForeColor(int row, int col, const QColor &c)
{
    editStyle(m_model, row, col, [&](auto &s) { s.fore = c; });
}

void VsGrid::setCellFont(int row, int col, const QFont &f)
{
    editStyle(m_model, row, col, [&](auto &s) { s.font = f; });
}

void VsGrid::setCellAlignment(int row, int col, Qt::Alignment a)
{
    editStyle(m_model, row, col, [&](auto &s) { s.alignment = a; });
}

void VsGrid::setRowBackColor(int row, const QColor &c)
{
    for (int col = 0; col < Cols(); ++col)
        setCellBackColor(row, col, c);
}

void VsGrid::setMergeRange(int row, int col, int rowSpan, int colSpan)
{
    const int viewRow = m_model->toViewRow(row);
    if (viewRow < 0 || col < 0 || rowSpan < 1 || colSpan < 1)
        return; // a fixed row merges through MergeEqualCells
    setSpan(viewRow, col, rowSpan, colSpan);
    // A cell merged within the fixed columns (a time over the rows that
    // share it) reads as one cell in their own view too.
    if (m_fixedColsView && col + colSpan <= FixedCols())
        m_fixedColsView->setSpan(viewRow, col, rowSpan, colSpan);
    ++m_spanRevision;
    m_spans = true;
}

void VsGrid::AddItem(const QString &tabbedTexts, int row)
{
    const QStringList texts = tabbedTexts.split(QLatin1Char('\t'));
    const int n = Rows();
    if (row < 0 || row > n)
        row = n;
    setRows(n + 1);
    // Shift the rows below the insertion point down by one.
    for (int r = n; r > row; --r)
        for (int c = 0; c < Cols(); ++c)
            setTextMatrix(r, c, TextMatrix(r - 1, c));
    for (int c = 0; c < Cols(); ++c)
        setTextMatrix(row, c, c < texts.size() ? texts[c] : QString());
}

void VsGrid::RemoveItem(int row)
{
    const int n = Rows();
    if (row < 0 || row >= n)
        return;
    for (int r = row; r + 1 < n; ++r)
        for (int c = 0; c < Cols(); ++c)
            setTextMatrix(r, c, TextMatrix(r + 1, c));
    setRows(n - 1);
}

void VsGrid::setEditable(bool on)
{
    m_model->setEditable(on);
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed)
                       : QAbstractItemView::NoEditTriggers);
}

int VsGrid::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? m_model->toGridRow(i.row()) : -1;
}

int VsGrid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void VsGrid::setCurrentCell(int row, int col)
{
    const int viewRow = m_model->toViewRow(row);
    if (viewRow < 0 || viewRow >= m_model->rowCount() || col < 0 || col >= Cols())
        return;
    setCurrentIndex(m_model->index(viewRow, col));
}

void VsGrid::clearCurrentCell()
{
    selectionModel()->clear();
}
