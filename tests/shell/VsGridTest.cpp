// The grid control: cells, fixed rows served as the header, styles, sorting,
// merged ranges and edits.
#include "ui/grid/VsGrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <gtest/gtest.h>

// Two row numberings meet here: TextMatrix and setTextMatrix count the fixed row, while the model
// counts only the rows below it, so 4 grid rows less 1 fixed row give 3 model rows.
TEST(VsGrid, CellsRowsAndColumns)
{
    VsGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setFixedRows(1);
    EXPECT_EQ(g.model()->rowCount(), 3); // row 0 is the header
    EXPECT_TRUE(g.setTextMatrix(0, 1, "Head"));
    EXPECT_TRUE(g.setTextMatrix(3, 2, "x"));
    // Row 4 and column 3 are the first indexes past the end of a 4 by 3 grid; such a write is
    // refused with false.
    EXPECT_FALSE(g.setTextMatrix(4, 0, "out"));
    EXPECT_FALSE(g.setTextMatrix(0, 3, "out"));
    EXPECT_EQ(g.TextMatrix(3, 2), "x");
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Head");
    // Grid row 3 less the one fixed row is model row 2; the column number is the same in both.
    EXPECT_EQ(g.model()->index(2, 2).data().toString(), "x");

    // Growing the columns keeps the texts; shrinking drops the cut ones.
    g.setCols(5);
    EXPECT_EQ(g.TextMatrix(3, 2), "x");
    g.setCols(2);
    EXPECT_EQ(g.TextMatrix(3, 2), "");
    // A cell past the last column reads as empty too, so only growing back shows that the text was
    // dropped and not merely hidden.
    g.setCols(3);
    EXPECT_EQ(g.TextMatrix(3, 2), "");
    EXPECT_EQ(g.TextMatrix(0, 1), "Head");

    g.setRows(2);
    EXPECT_EQ(g.model()->rowCount(), 1);
    // Taking away all rows also brings the fixed row count down from 1 to 0.
    g.setRows(0);
    EXPECT_EQ(g.model()->rowCount(), 0);
    EXPECT_EQ(g.FixedRows(), 0);
}

TEST(VsGrid, FormatStringMakesCaptions)
{
    VsGrid g;
    // The format string alone sets the size: three captions split at the bars make three columns
    // and one fixed row.
    g.setFormatString("Gas|Enable|Current Reading");
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 2), "Current Reading");
    EXPECT_FALSE(g.horizontalHeader()->isHidden());
}

TEST(VsGrid, ColumnWidthsInTwips)
{
    VsGrid g;
    g.setCols(2);
    g.setColWidth(1, 1500);
    // The tolerance is one pixel in twips, 1440 to the inch: at 96 dpi, 15 twips.
    EXPECT_NEAR(g.ColWidth(1), 1500, 1440.0 / g.logicalDpiX());
    g.setColWidth(5, 100); // beyond the last column: ignored
}

TEST(VsGrid, StylesAndFixedCells)
{
    VsGrid g;
    g.setCols(2);
    g.setRows(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setCellBackColor(2, 1, Qt::red);
    g.setCellForeColor(2, 1, Qt::blue);
    g.setCellAlignment(2, 1, Qt::AlignRight);
    // Model row 1 is grid row 2, the row styled above.
    const QModelIndex i = g.model()->index(1, 1);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(i.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    // A fixed column has the fixed back colour and is never editable.
    g.setEditable(true);
    EXPECT_TRUE(g.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST(VsGrid, EditRaisesAfterEditInGridCoordinates)
{
    VsGrid g;
    g.setCols(2);
    g.setRows(3);
    g.setFixedRows(1);
    g.setEditable(true);
    std::vector<std::pair<int, int>> edits;
    QObject::connect(&g, &VsGrid::AfterEdit, [&](int r, int c) { edits.emplace_back(r, c); });
    ASSERT_TRUE(g.model()->setData(g.model()->index(1, 1), "7", Qt::EditRole));
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], (std::pair<int, int>(2, 1)));
    EXPECT_EQ(g.TextMatrix(2, 1), "7");
}

TEST(VsGrid, SortsBodyRowsNumbersFirst)
{
    VsGrid g;
    g.setCols(2);
    g.setRows(5);
    g.setFixedRows(1);
    // As text "10" would come before "9"; as numbers 9 precedes 10, and the texts follow.
    const char *vals[] = {"Head", "10", "b", "9", "a"};
    for (int r = 0; r < 5; ++r) {
        g.setTextMatrix(r, 0, vals[r]);
        // Column 1 keeps each row's starting number, so a moved row can be recognised.
        g.setTextMatrix(r, 1, QString::number(r));
    }
    g.setCellBackColor(3, 0, Qt::green);
    g.Sort(0, true);
    QStringList got;
    for (int r = 0; r < 5; ++r)
        got << g.TextMatrix(r, 0);
    EXPECT_EQ(got, (QStringList{"Head", "9", "10", "a", "b"}));
    EXPECT_EQ(g.TextMatrix(1, 1), "3"); // rows move whole
    EXPECT_EQ(g.gridModel()->Style(1, 0).back, QColor(Qt::green));
    // Descending order turns the whole body round, texts before numbers, and the header stays at
    // row 0.
    g.Sort(0, false);
    EXPECT_EQ(g.TextMatrix(1, 0), "b");
    EXPECT_EQ(g.TextMatrix(0, 0), "Head");
}

TEST(VsGrid, AddAndRemoveItems)
{
    VsGrid g;
    g.setCols(3);
    g.AddItem("a\tb\tc");
    g.AddItem("x\ty");
    // The index inserts before the row now at 1, giving a, m, x.
    g.AddItem("m\tn\to", 1);
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 0), "m");
    EXPECT_EQ(g.TextMatrix(2, 0), "x");
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    g.RemoveItem(0);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 0), "m");
}

TEST(VsGrid, MergedRangeAndCurrentCell)
{
    VsGrid g;
    g.setCols(4);
    g.setRows(4);
    g.setFixedRows(1);
    // The last two arguments are counts of rows and columns, not an end cell, which would make the
    // column span 3.
    g.setMergeRange(1, 0, 2, 2);
    EXPECT_EQ(g.rowSpan(0, 0), 2);
    EXPECT_EQ(g.columnSpan(0, 0), 2);
    g.setMergeRange(0, 0, 1, 2); // the header row is never merged
    g.setCurrentCell(3, 2);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
}

TEST(VsGrid, WritesAnnounceOnceAfterTheBurst)
{
    VsGrid g;
    g.setCols(3);
    g.setRows(100);
    int changes = 0;
    QObject::connect(g.model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(r, c, "v");
    // The 300 writes have announced nothing yet; the single signal waits for the event loop.
    EXPECT_EQ(changes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    g.setRedraw(false);
    g.setTextMatrix(0, 0, "w");
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    g.setRedraw(true);
    // Turning redraw on announces the held write at once, without another pass of the event loop.
    EXPECT_EQ(changes, 2);
}
