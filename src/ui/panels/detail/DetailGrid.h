#pragma once
// The detail grid's layout operations as the detail views use them: the reset
// of every cell setting an earlier log left behind, rows written through the
// shared row writer, rows marked mergeable (a run of equal neighbouring cells
// of such a row shows as one cell), hidden rows and columns, alignment of
// columns and of blocks, and the light grey of the gas header cells.
//
// The merge marks are kept here and turned into cell spans when the object
// goes out of scope (or at finish()), so a fill that ends early still leaves
// a consistent grid.

#include <QColor>
#include <QStringList>

#include <vector>

class VsGrid;

class DetailGrid {
public:
    explicit DetailGrid(VsGrid &grid);
    ~DetailGrid();
    DetailGrid(const DetailGrid &) = delete;
    DetailGrid &operator=(const DetailGrid &) = delete;

    VsGrid &grid() { return m_grid; }

    // Clears texts, colours, fonts, alignments, spans and hidden rows and
    // columns, then sets 2 x 2 with text 5105 and 5106 in row 0.
    static void Reset(VsGrid &grid);

    void setSize(int rows, int cols);
    int rows() const;
    int cols() const;
    // One row from column 0 through the grid's row writer; fill repeats the
    // last value to the last column.
    void put(int row, bool fill, const QStringList &values);
    QString text(int row, int col) const;

    void setMergeRow(int row, bool mergeable);
    void setMergeRows(int first, int last, bool mergeable);
    bool isMergeRow(int row) const;

    void hideRow(int row);
    void setColHidden(int col, bool hidden);
    // Every column whose cell in headerRow reads "----(---)" is hidden, the
    // others shown.
    void hideAbsentGasColumns(int headerRow);

    void alignAllCols(Qt::Alignment a);
    void alignCol(int col, Qt::Alignment a);
    // Cells of rows r1..r2 and columns c1..c2 (inclusive); -1 for the last.
    void alignBlock(int r1, int c1, int r2, int c2, Qt::Alignment a);
    void setCellBack(int row, int col, const QColor &c);
    // The gas header cells of row (columns 1 to the last) light grey.
    void greyGasHeaders(int row);

    // Turns the merge marks into spans (also done on destruction).
    void finish();

    static constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
    static constexpr Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;
    static QColor gasHeaderColour() { return QColor(224, 224, 224); }

private:
    VsGrid &m_grid;
    std::vector<bool> m_merge;
    bool m_finished = false;
};
