/*
 * Keeps a grid's texts in one flat row-major vector and serves them to Qt views, with styles, row
 * values and hidden and merged flags in sparse containers beside it. Grid rows count the fixed
 * rows, view rows start below them, and the Qt overrides convert between the two before they read
 * a cell. Changes of shape are announced at once through the begin/end calls, while writes to
 * single cells pass through touch(), which queues one flush() for a whole burst. Changes to texts,
 * styles, shape or hidden flags raise the revision, so a reader that caches measurements can
 * compare it.
 */
#include "ui/grid/VsGridModel.h"

#include <QCollator>
#include <QMetaObject>
#include <algorithm>
#include <numeric>

VsGridModel::VsGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// Only view rows are announced: with 1 fixed row, going from 5 rows to 8 inserts view rows 4 to 6.
// When the change stays within the fixed rows, the view's row count remains 0 and neither begin
// call is made. The revision rises even when the count is unchanged, which costs a caching reader
// a fresh measurement at most.
void VsGridModel::setRows(int rows)
{
    ++m_revision;
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    const int oldView = rowCount(), hdr = m_fixedRows;
    const int newView = std::max(rows - hdr, 0);
    if (newView > oldView)
        beginInsertRows({}, oldView, newView - 1);
    else if (newView < oldView)
        beginRemoveRows({}, newView, oldView - 1);
    // Styles, hidden flags and values are keyed by row number, so those of dropped rows must go,
    // or they would reappear on rows added later.
    if (rows < m_rows) {
        for (auto it = m_styles.begin(); it != m_styles.end();)
            it = int(it.key() >> 32) >= rows ? m_styles.erase(it) : std::next(it);
        for (auto it = m_rowHidden.begin(); it != m_rowHidden.end();)
            it = *it >= rows ? m_rowHidden.erase(it) : std::next(it);
        for (auto it = m_rowData.begin(); it != m_rowData.end();)
            it = it.key() >= rows ? m_rowData.erase(it) : std::next(it);
    }
    // The column count is unchanged here, so each cell keeps its offset and the vector only grows
    // or shrinks at its end.
    m_cells.resize(size_t(rows) * size_t(m_cols));
    m_rows = rows;
    if (newView > oldView)
        endInsertRows();
    else if (newView < oldView)
        endRemoveRows();
    // Keeps the fixed rows within the row count, which ReplaceRows relies on for its clamp. It
    // runs after the removal has ended because setFixedRows starts a model reset of its own.
    if (m_fixedRows > m_rows)
        setFixedRows(m_rows);
    if (hdr && rows >= 1)
        emit headerDataChanged(Qt::Horizontal, 0, std::max(m_cols - 1, 0));
}

void VsGridModel::setCols(int cols)
{
    ++m_revision;
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    // A cell's offset is row * columns + column, so a new column count moves every row but the
    // first. The texts are therefore laid out afresh under a full reset: with 3 columns becoming
    // 4, the cell at row 2, column 1 goes from offset 7 to 9.
    beginResetModel();
    std::vector<QString> cells(size_t(m_rows) * size_t(cols));
    const int keep = std::min(cols, m_cols);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < keep; ++c)
            cells[size_t(r) * cols + c] = std::move(m_cells[size_t(r) * m_cols + c]);
    m_cells.swap(cells);
    for (auto it = m_styles.begin(); it != m_styles.end();)
        it = int(it.key() & 0xFFFFFFFFu) >= cols ? m_styles.erase(it) : std::next(it);
    m_colAlign.resize(size_t(cols), Qt::AlignLeft | Qt::AlignVCenter);
    m_colHidden.resize(size_t(cols), false);
    m_cols = cols;
    // Set directly rather than through setFixedCols, which would begin a second reset inside this
    // one.
    if (m_fixedCols > m_cols)
        m_fixedCols = m_cols;
    endResetModel();
}

void VsGridModel::setFixedRows(int n)
{
    ++m_revision;
    n = std::clamp(n, 0, m_rows);
    if (n == m_fixedRows)
        return;
    // No cell moves, but view row 0 now stands for another grid row, so everything the view holds
    // by row is stale and a reset is needed.
    beginResetModel();
    m_fixedRows = n;
    endResetModel();
}

void VsGridModel::setFixedCols(int n)
{
    ++m_revision;
    n = std::clamp(n, 0, m_cols);
    if (n == m_fixedCols)
        return;
    beginResetModel();
    m_fixedCols = n;
    endResetModel();
}

QString VsGridModel::TextMatrix(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return {};
    return m_cells[size_t(row) * m_cols + col];
}

bool VsGridModel::setTextMatrix(int row, int col, const QString &text)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return false;
    m_cells[size_t(row) * m_cols + col] = text;
    touch(row, col);
    return true;
}

// The row is announced by a single touch() after all its texts are in. With 5 columns, startCol 3
// and 4 texts, two are written and the other two dropped.
bool VsGridModel::setRowTexts(int row, int startCol, QStringList texts)
{
    if (row < 0 || row >= m_rows || startCol < 0)
        return false;
    const int n = std::min(int(texts.size()), m_cols - startCol);
    QString *cells = m_cells.data() + size_t(row) * m_cols + startCol;
    for (int i = 0; i < n; ++i)
        cells[i] = std::move(texts[i]);
    if (n > 0)
        touch(row, startCol);
    return true;
}

void VsGridModel::ReplaceRows(int firstRow, QList<QStringList> rows)
{
    ++m_revision;
    firstRow = std::clamp(firstRow, m_fixedRows, m_rows);
    const int hdr = m_fixedRows;
    // View rows that stay. With 1 fixed row, firstRow 3 and 4 new rows, view rows 0 and 1 stay,
    // the rest are removed, and the new ones are inserted as view rows 2 to 5.
    const int keepView = std::max(firstRow - hdr, 0);
    if (rowCount() > keepView) {
        beginRemoveRows({}, keepView, rowCount() - 1);
        for (auto it = m_styles.begin(); it != m_styles.end();)
            it = int(it.key() >> 32) >= firstRow ? m_styles.erase(it) : std::next(it);
        for (auto it = m_rowHidden.begin(); it != m_rowHidden.end();)
            it = *it >= firstRow ? m_rowHidden.erase(it) : std::next(it);
        for (auto it = m_rowData.begin(); it != m_rowData.end();)
            it = it.key() >= firstRow ? m_rowData.erase(it) : std::next(it);
        m_cells.resize(size_t(firstRow) * size_t(m_cols));
        m_rows = firstRow;
        endRemoveRows();
    }
    if (rows.isEmpty())
        return;
    const int newRows = firstRow + int(rows.size());
    beginInsertRows({}, keepView, newRows - hdr - 1);
    m_cells.reserve(size_t(newRows) * size_t(m_cols));
    for (QStringList &texts : rows) {
        // The row's end is fixed before its texts are appended, so the resize below fills a short
        // row with empty cells and the next row starts at the right offset.
        const size_t end = m_cells.size() + size_t(m_cols);
        const qsizetype n = std::min(texts.size(), qsizetype(m_cols));
        for (qsizetype c = 0; c < n; ++c)
            m_cells.push_back(std::move(texts[c]));
        m_cells.resize(end);
    }
    m_rows = newRows;
    endInsertRows();
}

bool VsGridModel::ColHidden(int col) const
{
    return col >= 0 && col < m_cols && m_colHidden[size_t(col)];
}

// Sets the flag and raises the revision but signals nothing; hiding the section is left to the
// view.
void VsGridModel::setColHidden(int col, bool hidden)
{
    ++m_revision;
    if (col >= 0 && col < m_cols)
        m_colHidden[size_t(col)] = hidden;
}

bool VsGridModel::RowHidden(int row) const
{
    return m_rowHidden.contains(row);
}

void VsGridModel::setRowHidden(int row, bool hidden)
{
    ++m_revision;
    if (row < 0 || row >= m_rows)
        return;
    if (hidden)
        m_rowHidden.insert(row);
    else
        m_rowHidden.remove(row);
}

// Only records the mark. Neither the revision nor a signal tells of it, so a reader caching by
// Revision() must follow merges by other means.
void VsGridModel::setMergeRow(int row, bool on)
{
    if (on)
        m_mergeRows.insert(row);
    else
        m_mergeRows.remove(row);
}

void VsGridModel::touch(int row, int col)
{
    // Counted before the early return, so caches learn of a write made while redraw is off or
    // while a flush is already queued.
    ++m_revision;
    if (row < m_fixedRows)
        m_headerDirty = true;
    if (!m_redraw || m_flushQueued)
        return;
    // Writes come in bursts (a whole table at a time): announce them once,
    // when the burst is over, instead of once per cell.
    m_flushQueued = true;
    // The queued call runs once control returns to the event loop, after the writes of the current
    // burst.
    QMetaObject::invokeMethod(this, &VsGridModel::flush, Qt::QueuedConnection);
}

void VsGridModel::flush()
{
    m_flushQueued = false;
    // Redraw may have been switched off after this call was queued. Nothing is lost, since
    // setRedraw(true) announces the whole table.
    if (!m_redraw)
        return;
    if (rowCount() > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
    if (m_headerDirty && m_cols > 0) {
        m_headerDirty = false;
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    }
}

void VsGridModel::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (on) {
        m_headerDirty = true;
        flush();
    }
}

VsGridModel::CellStyle VsGridModel::Style(int row, int col) const
{
    return m_styles.value(key(row, col));
}

bool VsGridModel::HasCellFonts() const
{
    return std::any_of(m_styles.cbegin(), m_styles.cend(),
                       [](const CellStyle &s) { return s.font.has_value(); });
}

// Replaces the cell's whole style. To change one attribute and keep the others, start from what
// Style() returns.
void VsGridModel::setStyle(int row, int col, const CellStyle &style)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return;
    m_styles.insert(key(row, col), style);
    touch(row, col);
}

void VsGridModel::setColAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colAlign[size_t(col)] = a;
    // Row 0 stands for the whole column here: when it is a fixed row, the header is marked for
    // repainting along with the body.
    touch(0, col);
}

Qt::Alignment VsGridModel::ColAlignment(int col) const
{
    return col >= 0 && col < m_cols ? m_colAlign[size_t(col)] : Qt::AlignLeft | Qt::AlignVCenter;
}

void VsGridModel::Clear()
{
    for (auto &s : m_cells)
        s.clear();
    m_styles.clear();
    m_rowData.clear();
    // Set by hand because the touch() below names the first row past the fixed ones and so would
    // not mark the header, whose captions were emptied too.
    m_headerDirty = true;
    touch(m_fixedRows, 0);
}

void VsGridModel::setRowData(int row, const QVariant &value)
{
    if (row < 0 || row >= m_rows)
        return;
    if (value.isValid())
        m_rowData.insert(row, value);
    else
        m_rowData.remove(row);
}

void VsGridModel::Sort(int col, bool ascending)
{
    ++m_revision;
    if (col < 0 || col >= m_cols || m_rows - m_fixedRows < 2)
        return;
    const int first = m_fixedRows;
    std::vector<int> order(size_t(m_rows - first));
    std::iota(order.begin(), order.end(), first);
    QCollator collator;
    collator.setNumericMode(true);
    auto less = [&](int a, int b) {
        const QString &ta = m_cells[size_t(a) * m_cols + col];
        const QString &tb = m_cells[size_t(b) * m_cols + col];
        bool na = false, nb = false;
        const double va = ta.toDouble(&na), vb = tb.toDouble(&nb);
        if (na && nb)
            return va < vb;
        if (na != nb)
            return na; // numbers first
        return collator.compare(ta, tb) < 0;
    };
    // Descending swaps the arguments instead of negating the result, since a negated test would
    // call equal rows smaller than each other and break the strict ordering the sort needs. Equal
    // rows keep their present order both ways, and texts come ahead of numbers when descending.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    emit layoutAboutToBeChanged();
    std::vector<QString> cells(m_cells.begin(), m_cells.begin() + size_t(first) * m_cols);
    cells.reserve(m_cells.size());
    QHash<quint64, CellStyle> styles;
    for (auto it = m_styles.cbegin(); it != m_styles.cend(); ++it)
        if (int(it.key() >> 32) < first)
            styles.insert(it.key(), it.value());
    QHash<int, QVariant> rowData;
    for (auto it = m_rowData.cbegin(); it != m_rowData.cend(); ++it)
        if (it.key() < first)
            rowData.insert(it.key(), it.value());
    // The comparator reads m_cells, so texts may be moved out only now that the order is settled.
    // Each source row occurs once in it. Styles and values go into new hashes, because writing in
    // place could overwrite an entry that a later row still needs.
    for (size_t i = 0; i < order.size(); ++i) {
        const int from = order[i], to = first + int(i);
        if (auto d = m_rowData.constFind(from); d != m_rowData.cend())
            rowData.insert(to, d.value());
        for (int c = 0; c < m_cols; ++c) {
            cells.push_back(std::move(m_cells[size_t(from) * m_cols + c]));
            auto st = m_styles.constFind(key(from, c));
            if (st != m_styles.cend())
                styles.insert(key(to, c), st.value());
        }
    }
    m_cells.swap(cells);
    m_styles.swap(styles);
    m_rowData.swap(rowData);
    emit layoutChanged();
}

int VsGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return std::max(m_rows - m_fixedRows, 0);
}

int VsGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

// Does not check row and column; the callers do. An invalid QVariant leaves the choice of colour
// or font to the view.
QVariant VsGridModel::cellRole(int row, int col, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_cells[size_t(row) * m_cols + col];
    case Qt::BackgroundRole: {
        auto st = m_styles.constFind(key(row, col));
        if (st != m_styles.cend() && st->back)
            return *st->back;
        if (row < m_fixedRows || col < m_fixedCols)
            return m_fixedBack;
        return {};
    }
    case Qt::ForegroundRole: {
        auto st = m_styles.constFind(key(row, col));
        return st != m_styles.cend() && st->fore ? QVariant(*st->fore) : QVariant();
    }
    case Qt::FontRole: {
        auto st = m_styles.constFind(key(row, col));
        return st != m_styles.cend() && st->font ? QVariant(*st->font) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        auto st = m_styles.constFind(key(row, col));
        if (st != m_styles.cend() && st->alignment)
            return int(*st->alignment);
        return int(m_colAlign[size_t(col)]);
    }
    default:
        return {};
    }
}

QVariant VsGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = toGridRow(index.row());
    if (row >= m_rows || index.column() >= m_cols)
        return {};
    return cellRole(row, index.column(), role);
}

// The path of an edit made through a view. cellEdited is emitted here and not in setTextMatrix, so
// filling the grid from code does not count as an edit.
bool VsGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int row = toGridRow(index.row());
    if (!setTextMatrix(row, index.column(), value.toString()))
        return false;
    emit cellEdited(row, index.column());
    return true;
}

QVariant VsGridModel::FixedCellData(int row, int col, int role) const
{
    if (row < 0 || row >= m_fixedRows || col < 0 || col >= m_cols)
        return {};
    // Overrides any alignment given to the cell or its column; fixed rows below the first follow
    // theirs.
    if (row == 0 && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return cellRole(row, col, role);
}

QVariant VsGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal)
        return {};
    // Without fixed rows, row 0 belongs to the body and FixedCellData returns nothing, so the
    // header gets no caption.
    return FixedCellData(0, section, role);
}

Qt::ItemFlags VsGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = toGridRow(index.row());
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Fixed columns stay selectable but cannot be edited, even in an editable grid.
    if (m_editable && row >= m_fixedRows && index.column() >= m_fixedCols)
        f |= Qt::ItemIsEditable;
    return f;
}
