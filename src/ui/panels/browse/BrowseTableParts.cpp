/*
 * Shared building steps for the browse tables. startTable comes first, because it sets the size
 * and writes the header row; the alignment and column-hiding steps then work on the grid's current
 * size and on that header. Nothing is stored here, as all state lives in the grid passed in.
 */
#include "ui/panels/browse/BrowseTableParts.h"

#include "shared/modGasCommon.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/InfoBox.h"

#include <QFont>

#include <utility>

namespace BrowseTableParts {

void startTable(VsGrid &table, int cols, int rows, QStringList header)
{
    table.Clear();
    table.setCols(cols);
    table.setRows(rows);
    table.setFixedRows(1);
    // The row's number and its time (or who took it) name the row: fixed,
    // they stay at the left while the values scroll sideways.
    table.setFixedCols(2);
    // A previous table may have hidden columns for unnamed gases.
    for (int c = 0; c < cols; ++c)
        table.setColHidden(c, false);
    table.gridModel()->setRowTexts(0, 0, std::move(header));
}

void alignColumns(VsGrid &table, Qt::Alignment all, std::initializer_list<int> columns, Qt::Alignment some)
{
    for (int c = 0; c < table.Cols(); ++c)
        table.setColAlignment(c, all);
    for (int c : columns)
        if (c < table.Cols())
            table.setColAlignment(c, some);
    // Set cell by cell, so the header stays centred above a left-aligned column.
    for (int c = 0; c < table.Cols(); ++c)
        table.setCellAlignment(0, c, kCentre);
}

void centreEveryCell(VsGrid &table)
{
    for (int r = 0; r < table.Rows(); ++r)
        for (int c = 0; c < table.Cols(); ++c)
            table.setCellAlignment(r, c, kCentre);
}

void hideUnnamedGasColumns(VsGrid &table)
{
    for (int c = 0; c < table.Cols(); ++c)
        table.setColHidden(c, table.TextMatrix(0, c) == modGasCommon::kEmptyGasHeader);
}

void emphasise(VsGrid &table, int row, int col)
{
    // Starts from the table's own font, so only the weight differs.
    QFont bold = table.font();
    bold.setBold(true);
    table.setCellFont(row, col, bold);
}

QColor rgb(int r, int g, int b)
{
    return VbColorToQColor(VbRgb(r, g, b));
}

} // namespace BrowseTableParts
