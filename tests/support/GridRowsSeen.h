#pragma once
// What a grid's viewport shows of its rows, read from the grid as drawn.

#include "ui/grid/VsGrid.h"

#include <QAbstractItemModel>
#include <QRect>

#include <algorithm>

namespace gridtest {

struct RowsSeen {
    int rows = 0;      // rows not hidden
    int whole = 0;     // rows the viewport shows whole
    int cut = 0;       // rows it shows in part
    int rowHeight = 0; // the tallest row's pitch
};

inline RowsSeen rowsSeen(const VsGrid &grid)
{
    RowsSeen seen;
    const QRect viewport = grid.viewport()->rect();
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
        if (grid.isRowHidden(r))
            continue;
        ++seen.rows;
        const QRect row = grid.visualRect(grid.model()->index(r, 0));
        seen.rowHeight = std::max(seen.rowHeight, grid.rowHeight(r));
        if (viewport.contains(row))
            ++seen.whole;
        else if (viewport.intersects(row))
            ++seen.cut;
    }
    return seen;
}

} // namespace gridtest
