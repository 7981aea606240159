// What the browse grids keep in the grid's model for readers without a view
// (hidden columns and rows, merged rows), the one-step row write, and the
// scrolling by grid rows.
#include "ui/grid/VsGrid.h"

#include <QHeaderView>
#include <gtest/gtest.h>

TEST(GridViewState, HiddenColumnsAndRowsOutliveAModelReset)
{
    VsGrid g;
    g.setCols(4);
    g.setRows(5);
    g.setColHidden(2, true);
    g.setRowHidden(3, true);
    g.setColHidden(9, true); // outside: ignored
    EXPECT_TRUE(g.ColHidden(2));
    EXPECT_FALSE(g.ColHidden(9));
    EXPECT_TRUE(g.gridModel()->RowHidden(3));
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_TRUE(g.isRowHidden(3));

    // Growing the columns and making a fixed row reset the model: the view
    // still hides what the model says, and row 3 is view row 2 now.
    g.setCols(6);
    g.setFixedRows(1);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_FALSE(g.isColumnHidden(5));
    EXPECT_TRUE(g.isRowHidden(2));
    EXPECT_FALSE(g.isRowHidden(3));

    // Cutting the rows drops the flags of the rows cut.
    g.setRows(3);
    g.setRows(5);
    EXPECT_FALSE(g.RowHidden(3));
}

TEST(GridViewState, RowTextsInOneStep)
{
    VsGrid g;
    g.setCols(3);
    g.setRows(2);
    EXPECT_TRUE(g.gridModel()->setRowTexts(1, 1, {"a", "b", "dropped"}));
    EXPECT_EQ(g.TextMatrix(1, 0), "");
    EXPECT_EQ(g.TextMatrix(1, 1), "a");
    EXPECT_EQ(g.TextMatrix(1, 2), "b");
    EXPECT_FALSE(g.gridModel()->setRowTexts(2, 0, {"x"}));
}

TEST(GridViewState, EqualNeighboursMergeOnlyInMarkedRows)
{
    VsGrid g;
    g.setCols(5);
    g.setRows(3);
    for (int c = 0; c < 5; ++c) {
        g.setTextMatrix(0, c, c == 0 ? "Name" : "log 1");
        g.setTextMatrix(1, c, c == 0 ? "Max" : "-----");
        g.setTextMatrix(2, c, c == 2 ? "x" : "y");
    }
    g.MergeEqualCells(0, 0);
    g.MergeEqualCells(2, 2);
    EXPECT_EQ(g.columnSpan(0, 1), 4);
    EXPECT_EQ(g.columnSpan(0, 0), 1);
    EXPECT_EQ(g.columnSpan(1, 1), 1); // equal cells of an unmarked row keep their own
    EXPECT_EQ(g.columnSpan(2, 0), 2); // "y" "y" | "x" | "y" "y"
    EXPECT_EQ(g.columnSpan(2, 2), 1);
    EXPECT_EQ(g.columnSpan(2, 3), 2);
    EXPECT_TRUE(g.gridModel()->MergeRow(0));
    EXPECT_FALSE(g.gridModel()->MergeRow(1));
    g.clearMerges();
    EXPECT_EQ(g.columnSpan(0, 1), 1);
    EXPECT_FALSE(g.gridModel()->MergeRow(0));
}

TEST(GridViewState, TopAndBottomRowsInGridRows)
{
    VsGrid g;
    g.setCols(2);
    g.setRows(1001);
    g.setFixedRows(1);
    g.resize(300,
             10 * g.verticalHeader()->defaultSectionSize() + g.horizontalHeader()->sizeHint().height() + 4);
    g.show();
    g.setTopRow(1);
    EXPECT_EQ(g.TopRow(), 1);
    const int last = g.BottomRow();
    EXPECT_GE(last, 9);
    EXPECT_LE(last, 12);
    g.setTopRow(500);
    EXPECT_EQ(g.TopRow(), 500);
    g.setTopRow(5000); // beyond the end: as far as the grid goes
    EXPECT_EQ(g.BottomRow(), 1000);
}
