// A grid with more than one fixed row: the header draws all of them, one band
// each, and the body's rows start below the last; edits, merges, widths and
// row replacement keep to grid rows.

#include "ui/grid/VsGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// A title over the two value columns, the column names, then the values.
void fill(VsGrid &g, int fixedRows, int rows)
{
    g.setCols(3);
    g.setRows(rows);
    g.setFixedRows(fixedRows);
    for (int c = 1; c < 3; ++c)
        g.setTextMatrix(0, c, QStringLiteral("Title"));
    g.setTextMatrix(1, 0, QStringLiteral("Gas"));
    g.setTextMatrix(1, 1, QStringLiteral("Warning"));
    g.setTextMatrix(1, 2, QStringLiteral("Alarm"));
    for (int r = 2; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    g.MergeEqualCells(0, 0);
}

TEST(VsGridFixedRows, BodyRowsStartBelowTheLastFixedRow)
{
    VsGrid g;
    fill(g, 2, 6);
    g.setEditable(true);
    VsGridModel &m = *g.gridModel();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.toGridRow(0), 2);
    EXPECT_EQ(m.toViewRow(5), 3);
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("r2c1"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Title"));
    EXPECT_EQ(m.FixedCellData(1, 2, Qt::DisplayRole).toString(), QStringLiteral("Alarm"));
    EXPECT_FALSE(m.FixedCellData(2, 0, Qt::DisplayRole).isValid()) << "a body row is no fixed row";

    QList<QPoint> edited;
    QObject::connect(&g, &VsGrid::AfterEdit, [&edited](int row, int col) { edited << QPoint(col, row); });
    ASSERT_TRUE(m.setData(m.index(1, 2), QStringLiteral("x"), Qt::EditRole));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("x"));
    EXPECT_EQ(edited, QList<QPoint>{QPoint(2, 3)});

    g.setCurrentCell(4, 1);
    EXPECT_EQ(g.Row(), 4);
    g.setCurrentCell(1, 1); // a fixed row is never the current cell
    EXPECT_EQ(g.Row(), 4);

    // Replacing the rows below the fixed ones leaves those alone.
    m.ReplaceRows(2, {{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}});
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Warning"));
    EXPECT_EQ(m.data(m.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("c"));

    // Fewer rows than fixed ones: the fixed rows follow.
    g.setRows(1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(VsGridFixedRows, TheHeaderHoldsEveryFixedRowAndStaysWhileTheBodyScrolls)
{
    VsGrid one, two;
    fill(one, 1, 40);
    fill(two, 2, 40);
    for (VsGrid *g : {&one, &two}) {
        g->resize(300, 160);
        g->show();
    }
    QApplication::processEvents();
    const int band = one.horizontalHeader()->height();
    ASSERT_GT(band, 0);
    EXPECT_EQ(two.horizontalHeader()->height(), 2 * band);
    EXPECT_EQ(two.viewport()->geometry().top(), two.horizontalHeader()->geometry().bottom() + 1);

    two.verticalScrollBar()->setValue(two.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(two.BottomRow(), 39);
    EXPECT_GT(two.TopRow(), 2);
    EXPECT_TRUE(two.horizontalHeader()->isVisible());
    EXPECT_EQ(two.horizontalHeader()->height(), 2 * band);
}

TEST(VsGridFixedRows, ColumnsFitTheTextsOfEveryFixedRow)
{
    VsGrid g;
    fill(g, 2, 4);
    const QFontMetrics metrics(g.horizontalHeader()->font());
    const QString name = QStringLiteral("A column name wider than any value");
    g.setTextMatrix(1, 0, name);
    EXPECT_GE(g.TextWidths()[0], metrics.horizontalAdvance(name));

    // A name drawn over two equal neighbours shares its width out.
    const QString shared = QStringLiteral("One name over both value columns");
    g.setTextMatrix(1, 1, shared);
    g.setTextMatrix(1, 2, shared);
    g.MergeEqualCells(1, 1);
    const std::vector<int> widths = g.TextWidths();
    EXPECT_GE(widths[1] + widths[2], metrics.horizontalAdvance(shared));
    EXPECT_LT(widths[2], metrics.horizontalAdvance(shared));
}

} // namespace
