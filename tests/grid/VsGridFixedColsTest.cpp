// A grid that keeps its fixed column in view while the body scrolls
// sideways: the column's own view stands over the body's left edge only
// while the body is scrolled, as wide as the column, with the fixed rows
// above it, and scrolls down, hides rows and selects with the grid.

#include "ui/grid/VsGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The gas in column 0 names each row; six wide value columns after it.
void fillWide(VsGrid &g, int rows)
{
    g.setCols(7);
    g.setRows(rows);
    g.setFixedRows(2);
    g.setFixedCols(1);
    for (int c = 1; c < 7; ++c)
        g.setTextMatrix(0, c, QStringLiteral("Title"));
    g.setTextMatrix(1, 0, QStringLiteral("Gas"));
    for (int r = 2; r < rows; ++r) {
        g.setTextMatrix(r, 0, QStringLiteral("gas%1").arg(r));
        for (int c = 1; c < 7; ++c)
            g.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    g.MergeEqualCells(0, 0);
    for (int c = 0; c < 7; ++c)
        g.setColumnWidth(c, c == 0 ? 70 : 120);
}

QTableView *fixedView(VsGrid &g)
{
    return g.findChild<QTableView *>(QStringLiteral("fixedCols"), Qt::FindDirectChildrenOnly);
}

TEST(VsGridFixedCols, TheGasColumnStaysInViewWhileTheBodyScrollsSideways)
{
    VsGrid g;
    fillWide(g, 40);
    g.setFixedColsInView(true);
    g.resize(320, 200);
    g.show();
    QApplication::processEvents();
    QTableView *view = fixedView(g);
    ASSERT_NE(view, nullptr);
    QScrollBar *sideways = g.horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0) << "the grid must scroll sideways at this size";
    EXPECT_FALSE(view->isVisible()) << "unscrolled, the body's own column stands there";

    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    EXPECT_LT(g.horizontalHeader()->sectionViewportPosition(0), 0) << "the body's column 0 scrolled away";
    ASSERT_TRUE(view->isVisible());
    const QRect body = g.viewport()->geometry();
    EXPECT_EQ(view->geometry().left(), body.left());
    EXPECT_EQ(view->geometry().width(), g.columnWidth(0));
    EXPECT_EQ(view->geometry().bottom(), body.bottom());
    EXPECT_EQ(view->viewport()->mapTo(&g, QPoint(0, 0)).y(), body.top()) << "rows level with the body's";
    for (int c = 1; c < 7; ++c)
        EXPECT_TRUE(view->isColumnHidden(c)) << c;
    // What it shows in its first row is the gas of the body's first row.
    const QModelIndex first = view->indexAt(QPoint(5, 5));
    EXPECT_EQ(first.column(), 0);
    EXPECT_EQ(first.data().toString(), QStringLiteral("gas2"));

    // Down with the grid, and the grid with it.
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(view->indexAt(QPoint(5, 5)).row(), g.indexAt(QPoint(body.width() - 5, 5)).row());
    // The wheel turned over it turns the grid.
    const int down = g.verticalScrollBar()->value();
    ASSERT_GT(down, 3);
    const QPointF at(5, 5);
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    QApplication::processEvents();
    EXPECT_LT(g.verticalScrollBar()->value(), down) << "the wheel over the gas column";
    EXPECT_EQ(view->verticalScrollBar()->value(), g.verticalScrollBar()->value());
    // A place it takes by itself (a range of its own laid out, a scroll to
    // the current cell) is the grid's put back, never the grid's new place.
    const int place = g.verticalScrollBar()->value();
    view->verticalScrollBar()->setValue(3);
    EXPECT_EQ(g.verticalScrollBar()->value(), place);
    EXPECT_EQ(view->verticalScrollBar()->value(), place);
    view->scrollTo(g.gridModel()->index(0, 0));
    EXPECT_EQ(g.verticalScrollBar()->value(), place);

    // A hidden row hides its gas; a wider column widens the view.
    g.setRowHidden(5, true);
    EXPECT_TRUE(view->isRowHidden(g.gridModel()->toViewRow(5)));
    g.setColumnWidth(0, 90);
    EXPECT_EQ(view->geometry().width(), 90);
    // One current cell for both views.
    EXPECT_EQ(view->selectionModel(), g.selectionModel());

    sideways->setValue(0);
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible());

    g.setFixedColsInView(false);
    EXPECT_EQ(fixedView(g), nullptr);
}

} // namespace
