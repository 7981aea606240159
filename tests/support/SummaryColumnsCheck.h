#pragma once
// Where a trend's summary columns stand against the table's under them, as
// the window draws them: the summary's column 0 ends where the table's column
// 1 ends, and each further summary column where the table's column after it
// ends (the last shown column of either grid ends at its own grid's edge and
// is not compared). Every shown column of both grids holds its widest text.

#include "support/SidewaysArrow.h"
#include "ui/grid/VsGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

namespace summarycolumns {

// The right edge of a grid's column in the coordinates of `in` (the table
// may be hidden: its place and columns are still kept).
inline int rightEdge(const VsGrid &grid, int col, const QWidget *in)
{
    return grid.viewport()
        ->mapTo(in, QPoint(grid.columnViewportPosition(col) + grid.columnWidth(col), 0))
        .x();
}

inline int lastShown(const VsGrid &grid)
{
    for (int c = grid.Cols() - 1; c >= 0; --c)
        if (!grid.ColHidden(c))
            return c;
    return -1;
}

struct Judged {
    QStringList faults;
    int compared = 0; // column pairs whose edges were compared
};

inline Judged judge(const VsGrid &summary, const VsGrid &table, const QWidget *in)
{
    Judged j;
    const int summaryLast = lastShown(summary), tableLast = lastShown(table);
    for (int k = 0; k < summary.Cols(); ++k) {
        const int under = k + 1; // the table's column whose end the summary's k shares
        if (summary.ColHidden(k) || under >= table.Cols() || table.ColHidden(under) || k == summaryLast ||
            under == tableLast)
            continue;
        ++j.compared;
        const int s = rightEdge(summary, k, in), t = rightEdge(table, under, in);
        if (s != t)
            j.faults << QStringLiteral(
                            "the summary's column %1 ends at %2 px, the table's column %3 at %4 px")
                            .arg(k)
                            .arg(s)
                            .arg(under)
                            .arg(t);
    }
    for (const VsGrid *grid : {&summary, &table}) {
        const std::vector<int> need = grid->TextWidths();
        for (int c = 0; c < grid->Cols() && c < int(need.size()); ++c)
            if (!grid->ColHidden(c) && grid->columnWidth(c) < need[size_t(c)])
                j.faults << QStringLiteral("the %1's column %2 is %3 px wide, its texts need %4 px")
                                .arg(grid == &summary ? QStringLiteral("summary") : QStringLiteral("table"))
                                .arg(c)
                                .arg(grid->columnWidth(c))
                                .arg(need[size_t(c)]);
    }
    return j;
}

// Clicks on the table's right arrow, three and then as many as take it to
// its end, and the wheel turned back over the summary: after each, the
// summary's columns end where the table's end as drawn. `mustScroll`: the
// table is wider than its view here (else a table that does not scroll
// passes with nothing scrolled).
inline void expectFollowsSidewaysScroll(VsGrid &summary, VsGrid &table, const QWidget *in,
                                        const std::string &what, bool mustScroll)
{
    QScrollBar &bar = *table.horizontalScrollBar();
    if (bar.maximum() == 0) {
        EXPECT_FALSE(mustScroll) << what << ": the table does not scroll sideways";
        return;
    }
    const auto expectOver = [&](const char *when) {
        const Judged j = judge(summary, table, in);
        EXPECT_TRUE(j.faults.isEmpty()) << what << ", " << when << ":\n"
                                        << j.faults.join(u'\n').toStdString();
        EXPECT_GE(j.compared, 1) << what << ", " << when;
    };
    sidewaysarrow::clickRight(bar, 3);
    ASSERT_GT(table.horizontalHeader()->offset(), 0) << what << ": three clicks scrolled nothing";
    expectOver("three clicks on the table's arrow");
    sidewaysarrow::clickRight(bar, bar.maximum() - bar.value() + 1);
    EXPECT_EQ(bar.value(), bar.maximum()) << what;
    expectOver("the table scrolled to its end");
    bar.setValue(0);
    QApplication::processEvents();
    expectOver("the table scrolled back");
    // The summary's own scroll takes the table along.
    sidewaysarrow::wheelRight(*summary.viewport(), 2);
    EXPECT_GT(table.horizontalHeader()->offset(), 0) << what << ": the wheel over the summary";
    expectOver("the wheel turned over the summary");
}

} // namespace summarycolumns
