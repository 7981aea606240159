// Replacing a grid's rows in one step: the texts that land in each cell, what
// the replaced rows leave behind, and what the view is told.
#include "ui/grid/VsGrid.h"

#include <QAbstractItemModel>
#include <gtest/gtest.h>

namespace {

// Reads across all of the grid's columns, so a row given too few texts compares with empty strings
// in the places it left out.
QStringList rowTexts(const VsGrid &g, int row)
{
    QStringList texts;
    for (int c = 0; c < g.Cols(); ++c)
        texts << g.TextMatrix(row, c);
    return texts;
}

// A shown grid "A|B|C" with four body rows, each styled, valued and the
// last one hidden.
void fillRows(VsGrid &g)
{
    g.setFormatString(QStringLiteral("A|B|C"));
    g.setRows(5);
    for (int r = 1; r < 5; ++r) {
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(r, c, QStringLiteral("old%1%2").arg(r).arg(c));
        g.setCellBackColor(r, 1, Qt::red);
        // The row's own number as its data shows later whether a kept row still has its own value
        // or a neighbour's.
        g.gridModel()->setRowData(r, r);
    }
    g.setRowHidden(4, true);
}

TEST(VsGridReplaceRows, RowsFromTheFirstOnAreReplacedAndTheGridEndsAfterThem)
{
    struct Case {
        // keptRows counts the header too, so it is also the grid row where the first new row
        // lands.
        int firstRow, keptRows; // firstRow 0 is below the fixed row: the header stays
        QList<QStringList> rows;
        QList<QStringList> expected; // the new rows as the grid shows them
    };
    // With three columns, "short" is padded with two empty texts and "cut" is dropped as a fourth.
    // Starting at 3 drops old rows 3 and 4 and leaves four rows in all; starting at 9, past the
    // end, appends at row 5.
    const Case cases[] = {
        {1,
         1,
         {{"a", "b", "c"}, {"short"}, {}, {"1", "2", "3", "cut"}},
         {{"a", "b", "c"}, {"short", "", ""}, {"", "", ""}, {"1", "2", "3"}}},
        {3, 3, {{"x", "y", "z"}}, {{"x", "y", "z"}}},
        {0, 1, {{"h"}}, {{"h", "", ""}}},
        {2, 2, {}, {}},
        {9, 5, {{"after"}}, {{"after", "", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firstRow);
        VsGrid g;
        fillRows(g);
        g.show();
        int removed = 0, inserted = 0, resets = 0;
        QObject::connect(g.model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
        // The signal speaks in model rows, which leave out the one fixed row: new rows from grid
        // row 3 are announced from 2. One signal must span the whole block.
        QObject::connect(g.model(), &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex &, int a, int b) {
                             ++inserted;
                             EXPECT_EQ(a, c.keptRows - 1);
                             EXPECT_EQ(b - a + 1, c.rows.size());
                         });
        // A reset would make the view drop its selection and current cell, so the change must come
        // as row removals and insertions alone.
        QObject::connect(g.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });

        g.gridModel()->ReplaceRows(c.firstRow, c.rows);

        ASSERT_EQ(g.Rows(), c.keptRows + c.expected.size());
        EXPECT_EQ(g.model()->rowCount(), g.Rows() - 1);
        EXPECT_EQ(rowTexts(g, 0), (QStringList{"A", "B", "C"}));
        for (int r = 1; r < c.keptRows; ++r) {
            EXPECT_EQ(g.TextMatrix(r, 0), QStringLiteral("old%1%2").arg(r).arg(0));
            EXPECT_TRUE(g.gridModel()->Style(r, 1).back.has_value());
            EXPECT_EQ(g.gridModel()->RowData(r), r);
        }
        for (int i = 0; i < c.expected.size(); ++i) {
            const int r = c.keptRows + i;
            EXPECT_EQ(rowTexts(g, r), c.expected[i]) << r;
            EXPECT_EQ(g.model()->index(r - 1, 0).data().toString(), c.expected[i][0]);
            EXPECT_FALSE(g.gridModel()->Style(r, 1).back.has_value()) << r;
            EXPECT_FALSE(g.gridModel()->RowData(r).isValid()) << r;
            // In the first case a new row lands on row 4, which was hidden; neither the grid's
            // flag nor the view's, one row lower, may carry over.
            EXPECT_FALSE(g.RowHidden(r) || g.isRowHidden(r - 1)) << r;
        }
        // Only the appending case keeps all five old rows and so removes none.
        EXPECT_EQ(removed, c.keptRows < 5 ? 1 : 0);
        EXPECT_EQ(inserted, c.rows.isEmpty() ? 0 : 1);
        EXPECT_EQ(resets, 0);
    }
}

TEST(VsGridReplaceRows, AGridWithoutFixedRowsIsReplacedWhole)
{
    VsGrid g;
    g.setCols(2);
    g.setRows(3);
    g.setTextMatrix(0, 0, QStringLiteral("gone"));
    // With no header to protect, row 0 itself is replaced.
    g.gridModel()->ReplaceRows(0, {{"p", "q"}, {"r"}});
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_EQ(rowTexts(g, 0), (QStringList{"p", "q"}));
    EXPECT_EQ(rowTexts(g, 1), (QStringList{"r", ""}));
    g.gridModel()->ReplaceRows(0, {});
    EXPECT_EQ(g.Rows(), 0);
}

TEST(VsGridReplaceRows, TheCallersRowsAreLeftWholeWhenShared)
{
    VsGrid g;
    g.setCols(2);
    // Qt lists share their data until one is changed, so taking texts out of the passed list or
    // padding it in place must not reach this one.
    const QList<QStringList> rows{{"a", "b"}};
    g.gridModel()->ReplaceRows(0, rows);
    EXPECT_EQ(rows.first(), (QStringList{"a", "b"}));
    EXPECT_EQ(rowTexts(g, 0), (QStringList{"a", "b"}));
}

} // namespace
