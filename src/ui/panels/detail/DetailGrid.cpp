#include "ui/panels/detail/DetailGrid.h"

#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/frmMain.h"

#include <algorithm>

DetailGrid::DetailGrid(VsGrid &grid) : m_grid(grid) {}

DetailGrid::~DetailGrid()
{
    finish();
}

void DetailGrid::Reset(VsGrid &grid)
{
    // Hidden rows and columns and merged rows are not cell settings, so
    // clearing the cells keeps them: each is undone here, so nothing of the
    // last log shows through the next.
    grid.clearMerges();
    for (int r = 0; r < grid.Rows(); ++r)
        grid.setRowHidden(r, false);
    for (int c = 0; c < grid.Cols(); ++c) {
        grid.setColHidden(c, false);
        grid.setColAlignment(c, Left);
    }
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.Clear();
    grid.setCols(2);
    grid.setRows(2);
    grid.setTextMatrix(0, 0, modMain::LoadResText(5105));
    grid.setTextMatrix(0, 1, modMain::LoadResText(5106));
}

void DetailGrid::setSize(int rows, int cols)
{
    m_grid.setCols(cols);
    m_grid.setRows(rows);
    m_merge.assign(size_t(std::max(rows, 0)), false);
}

int DetailGrid::rows() const
{
    return m_grid.Rows();
}

int DetailGrid::cols() const
{
    return m_grid.Cols();
}

void DetailGrid::put(int row, bool fill, const QStringList &values)
{
    QVariantList list;
    list.reserve(values.size());
    // A null text has no text form for the row writer; it stands for an empty cell.
    for (const QString &v : values)
        list << (v.isNull() ? QStringLiteral("") : v);
    frmMain::PutGridRow(m_grid, row, 0, fill, list);
}

QString DetailGrid::text(int row, int col) const
{
    return m_grid.TextMatrix(row, col);
}

void DetailGrid::setMergeRow(int row, bool mergeable)
{
    if (row < 0)
        return;
    if (size_t(row) >= m_merge.size())
        m_merge.resize(size_t(row) + 1, false);
    m_merge[size_t(row)] = mergeable;
}

void DetailGrid::setMergeRows(int first, int last, bool mergeable)
{
    for (int r = first; r <= last; ++r)
        setMergeRow(r, mergeable);
}

bool DetailGrid::isMergeRow(int row) const
{
    return row >= 0 && size_t(row) < m_merge.size() && m_merge[size_t(row)];
}

void DetailGrid::hideRow(int row)
{
    m_grid.setRowHidden(row, true);
}

void DetailGrid::setColHidden(int col, bool hidden)
{
    m_grid.setColHidden(col, hidden);
}

void DetailGrid::hideAbsentGasColumns(int headerRow)
{
    for (int c = 0; c < cols(); ++c)
        setColHidden(c, text(headerRow, c) == modGasCommon::kEmptyGasHeader);
}

void DetailGrid::alignAllCols(Qt::Alignment a)
{
    for (int c = 0; c < cols(); ++c)
        alignCol(c, a);
}

void DetailGrid::alignCol(int col, Qt::Alignment a)
{
    // A column setting covers every cell of the column, including cells that
    // an earlier block setting aligned.
    m_grid.setColAlignment(col, a);
    for (int r = 0; r < rows(); ++r) {
        VsGridModel::CellStyle s = m_grid.gridModel()->Style(r, col);
        if (s.alignment) {
            s.alignment.reset();
            m_grid.gridModel()->setStyle(r, col, s);
        }
    }
}

void DetailGrid::alignBlock(int r1, int c1, int r2, int c2, Qt::Alignment a)
{
    if (r2 < 0)
        r2 = rows() - 1;
    if (c2 < 0)
        c2 = cols() - 1;
    for (int r = std::max(r1, 0); r <= r2 && r < rows(); ++r)
        for (int c = std::max(c1, 0); c <= c2 && c < cols(); ++c)
            m_grid.setCellAlignment(r, c, a);
}

void DetailGrid::setCellBack(int row, int col, const QColor &c)
{
    m_grid.setCellBackColor(row, col, c);
}

void DetailGrid::greyGasHeaders(int row)
{
    for (int c = 1; c < cols(); ++c)
        setCellBack(row, c, gasHeaderColour());
}

void DetailGrid::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_grid.clearMerges();
    const int n = std::min(rows(), int(m_merge.size()));
    for (int r = 0; r < n; ++r) {
        if (!m_merge[size_t(r)])
            continue;
        m_grid.gridModel()->setMergeRow(r, true);
        int c = 0;
        while (c < cols()) {
            // A span is anchored in a shown cell; hidden columns inside a run
            // are covered by it.
            if (m_grid.ColHidden(c)) {
                ++c;
                continue;
            }
            const QString t = text(r, c);
            int end = c + 1;
            while (end < cols() && text(r, end) == t)
                ++end;
            if (end - c > 1 && !t.isEmpty())
                m_grid.setMergeRange(r, c, 1, end - c);
            c = end;
        }
    }
}
