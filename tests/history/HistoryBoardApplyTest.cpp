// A built board put into a grid: every cell's text and colour as the table
// has them, no cell current or selected, and nothing left over from the board
// before.

#include "ui/panels/history/HistoryBoard.h"

#include "records/DueDate.h"
#include "support/LanguageScope.h"
#include "ui/grid/VsGrid.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace HistoryBoard;

namespace {

const OaDate kApplyNow = OaDate::fromParts(2026, 6, 15, 12, 0, 0);

// Instrument n of count: every gas in use with a low range, dated so that
// the boards hold red, orange and plain cells.
Instrument numberedInstrument(int n)
{
    Instrument in;
    in.seqNo = n;
    in.serialNo = QStringLiteral("SN%1").arg(n);
    in.userId = QStringLiteral("U");
    in.stationId = QStringLiteral("S");
    in.writeDates = kApplyNow.addDays(-n * 10.0);
    in.limitDays = 30;
    for (int g = 0; g < 7; ++g) {
        GasSlot &slot = in.gas[size_t(g)];
        slot.name = QStringLiteral("G%1").arg(g + 1);
        slot.enable = g != 3;
        slot.loEnable = g % 2 == 0;
        slot.point = 1;
        slot.unit = QStringLiteral("ppm");
        slot.hiDate = kApplyNow.addDays(-((n + g) * 7 % 40));
        slot.loDate = kApplyNow.addDays(-((n * g) * 5 % 40));
        slot.hiText1 = QStringLiteral("H0%1").arg(100 + g);
        slot.hiText2 = QStringLiteral("H0200");
    }
    return in;
}

std::uint32_t colourIn(const Table &t, int row, int col)
{
    std::uint32_t rgb = DueDate::kNoColour;
    for (const CellColour &c : t.colours)
        if (c.row == row && c.col == col)
            rgb = c.rgb;
    return rgb;
}

void expectGridShows(const Table &t, const VsGrid &g)
{
    ASSERT_EQ(g.Rows(), t.gridRows());
    ASSERT_EQ(g.Cols(), t.captions.size());
    for (int c = 0; c < g.Cols(); ++c)
        EXPECT_EQ(g.TextMatrix(0, c), t.captions[c]);
    int coloured = 0;
    for (int r = 1; r < g.Rows(); ++r) {
        const QStringList &cells = t.rows[r - 1];
        for (int c = 0; c < g.Cols(); ++c) {
            EXPECT_EQ(g.TextMatrix(r, c), c < cells.size() ? cells[c] : QString()) << r << ',' << c;
            const auto back = g.gridModel()->Style(r, c).back;
            const std::uint32_t rgb = colourIn(t, r, c);
            EXPECT_EQ(back.has_value(), rgb != DueDate::kNoColour) << r << ',' << c;
            if (back) {
                EXPECT_EQ(back->rgb() & 0xFFFFFFu, rgb) << r << ',' << c;
                ++coloured;
            }
        }
    }
    EXPECT_GT(coloured, 0);
    EXPECT_EQ(g.Row(), -1);
    EXPECT_EQ(g.Col(), -1);
    EXPECT_FALSE(g.selectionModel()->hasSelection());
}

TEST(HistoryBoardApply, TheGridShowsEveryCellAndColourOfTheBoardAndNoneOfTheOneBefore)
{
    LanguageScope english{modMain::TextLanguage::English};
    QList<Instrument> list;
    for (int n = 1; n <= 6; ++n)
        list << numberedInstrument(n);
    VsGrid grid;
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.resize(900, 300);
    grid.show();
    // Each board goes over the one before it, larger and smaller, the last
    // one the empty board.
    const std::pair<Kind, Layout> boards[] = {
        {Kind::Calibration, RecordLayout}, {Kind::Calibration, DateLayout}, {Kind::Bump, RecordLayout},
        {Kind::Bump, NeedLayout},          {Kind::Calibration, NeedLayout},
    };
    for (const auto &[kind, layout] : boards) {
        SCOPED_TRACE(int(layout) + (kind == Kind::Bump ? 10 : 0));
        const Table t = Build(kind, layout, list, kApplyNow, 7);
        grid.setCurrentCell(1, 1); // the operator's click on the board before
        Apply(Build(kind, layout, list, kApplyNow, 7), grid);
        expectGridShows(t, grid);
    }
    Apply(Build(Kind::Bump, DateLayout, {}, kApplyNow, 7), grid);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cols(), 11);
    EXPECT_FALSE(grid.gridModel()->Style(1, 4).back.has_value());
    Apply(Table{}, grid); // a failed read: no captions
    EXPECT_EQ(grid.Cols(), 0);
    EXPECT_EQ(grid.Rows(), 1);
}

} // namespace
