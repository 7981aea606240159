// Column widths from the measured texts: the arithmetic on its own, the
// printed stops, and a grid measuring its captions and cells in the font in
// force.
#include "ui/grid/ColumnFit.h"
#include "ui/grid/VsGrid.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace {

using ColumnFit::Column;

TEST(ColumnFit, WidensToNeedAndGivesTheLastColumnTheRest)
{
    struct Case {
        const char *what;
        std::vector<Column> columns;
        int room;
        std::vector<int> expect;
    };
    const Case cases[] = {
        {"all fit: the last takes the free width", {{50, 30}, {50, 40}, {7, 5}}, 300, {50, 50, 200}},
        {"a cut date widens its column", {{50, 120}, {50, 40}, {7, 5}}, 300, {120, 50, 130}},
        {"a cut last caption keeps its need", {{100, 30}, {100, 40}, {7, 118}}, 250, {63, 69, 118}},
        {"spare given up as far as the widening goes", {{100, 40}, {100, 80}, {50, 100}}, 220, {62, 88, 100}},
        {"a design wider than the room stays so", {{200, 10}, {200, 10}, {50, 10}}, 300, {200, 200, 10}},
        {"texts wider than the room: scroll", {{50, 100}, {50, 100}, {50, 100}}, 200, {100, 100, 100}},
        {"hidden columns keep their width", {{50, 10}, {0, 500, true}, {50, 20}}, 200, {50, 0, 150}},
        {"a hidden last column: the last shown fills",
         {{50, 10}, {50, 20}, {9, 90, true}},
         200,
         {50, 150, 9}},
        {"not placed yet: needs only", {{50, 80}, {50, 10}, {7, 30}}, 0, {80, 50, 30}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColumnFit::Fit(c.columns, c.room), c.expect) << c.what;
}

TEST(ColumnFit, ShownColumnsNeverNarrowerThanTheirTexts)
{
    // Whatever the room, a shown column holds its need.
    const std::vector<Column> columns{{300, 120}, {10, 90}, {200, 10}, {40, 60}};
    for (int room : {0, 100, 280, 400, 1000}) {
        const std::vector<int> w = ColumnFit::Fit(columns, room);
        for (size_t c = 0; c < columns.size(); ++c)
            EXPECT_GE(w[c], columns[c].need) << room << " " << c;
        // The widening is paid from spare: never wider than the design or
        // the room, whichever is wider.
        const int total = std::accumulate(w.begin(), w.end(), 0);
        if (room > 0) {
            EXPECT_LE(total, std::max(room, 300 + 10 + 200 + 40)) << room;
        }
        if (room >= 300 + 90 + 200 + 60) {
            EXPECT_EQ(total, room) << room; // room enough: no gap beside the last column
        }
    }
}

TEST(ColumnFit, PrintedStopsMoveOnlyWhereATextNeedsIt)
{
    const std::vector<double> stops{150, 450, 1950, 2850, 15000};
    // Every text fits: the stops stay as designed.
    EXPECT_EQ(ColumnFit::FitStops(stops, {200, 900, 800, 1000}), stops);
    // A number of 690 in the 300 column and a date of 1990 in the 900 column:
    // both widen, the spare of the wide columns pays, the end stays.
    const std::vector<double> fitted = ColumnFit::FitStops(stops, {690, 1400, 1990, 1000});
    ASSERT_EQ(fitted.size(), stops.size());
    EXPECT_EQ(fitted.front(), 150);
    EXPECT_EQ(fitted.back(), 15000);
    EXPECT_GE(fitted[1] - fitted[0], 690);
    EXPECT_GE(fitted[3] - fitted[2], 1990);
    // Fewer needs than cells: the others need nothing.
    EXPECT_EQ(ColumnFit::FitStops(stops, {100}), stops);
}

// A grid of three columns in its design widths: a header wider than its
// column, a date wider than its column, a last column of 100 twips.
struct GridFit : ::testing::Test {
    VsGrid grid;
    void SetUp() override
    {
        grid.resize(600, 300);
        grid.setFormatString(QStringLiteral("Gas|Bump Test Due(Days)|TWA"));
        grid.setRows(3);
        grid.setTextMatrix(1, 0, QStringLiteral("14 Nov 2026 10:00:00"));
        grid.setTextMatrix(2, 2, QStringLiteral("1000.0 ppm"));
        grid.setColWidth(0, 600);
        grid.setColWidth(1, 600);
        grid.setColWidth(2, 100);
    }
    int textWidth(const QString &t) const { return QFontMetrics(grid.font()).horizontalAdvance(t); }
};

TEST_F(GridFit, EveryCaptionAndCellFitsItsColumn)
{
    grid.FitColumnsToTexts();
    for (int c = 0; c < grid.Cols(); ++c)
        for (int r = 0; r < grid.Rows(); ++r)
            EXPECT_GE(grid.columnWidth(c), textWidth(grid.TextMatrix(r, c))) << r << "," << c;
    // The last column takes the free width: the columns fill the room exactly.
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), grid.ColumnRoom());
}

TEST_F(GridFit, MeasuredWidthsFollowTheFontInForce)
{
    const std::vector<int> plain = grid.TextWidths();
    QFont big = grid.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    grid.setFont(big);
    grid.horizontalHeader()->setFont(big);
    const std::vector<int> large = grid.TextWidths();
    for (int c = 0; c < grid.Cols(); ++c)
        EXPECT_GT(large[size_t(c)], plain[size_t(c)]) << c;
    grid.FitColumnsToTexts();
    EXPECT_GE(grid.columnWidth(0), QFontMetrics(big).horizontalAdvance(grid.TextMatrix(1, 0)));
}

TEST_F(GridFit, HiddenAndMergedCellsAskNothingOfTheirColumn)
{
    grid.setTextMatrix(2, 1, QStringLiteral("a text far wider than any column of this grid"));
    grid.setMergeRange(2, 0, 1, 2); // spans columns 0 and 1
    const std::vector<int> merged = grid.TextWidths();
    EXPECT_LT(merged[1], textWidth(grid.TextMatrix(2, 1)));
    grid.setColHidden(0, true);
    const int hiddenWidth = grid.columnWidth(0);
    grid.FitColumnsToTexts();
    EXPECT_EQ(grid.columnWidth(0), hiddenWidth);
}

TEST_F(GridFit, ACaptionDrawnOverEqualNeighboursSharesItsWidth)
{
    grid.setTextMatrix(0, 1, QStringLiteral("Alarm points of the gas slots"));
    grid.setTextMatrix(0, 2, QStringLiteral("Alarm points of the gas slots"));
    grid.gridModel()->setMergeRow(0, true);
    const std::vector<int> need = grid.TextWidths();
    const int whole = grid.horizontalHeader()->sectionSizeHint(1);
    EXPECT_LT(need[1], whole);
    EXPECT_GE(need[1] + need[2], whole);
}

// A text repeated down a column, or repeated in its shape (the same but for
// its digits), is measured again where a cell has a font of its own: the
// cell is drawn in that font.
TEST(GridFitFonts, ARepeatedTextInACellFontIsMeasuredInThatFont)
{
    struct Case {
        const char *what;
        const char *plain, *fonted;
        bool bold;
        double scale;
    };
    const Case cases[] = {
        {"the same text in bold", "STEL 2024/03/18 10:11:12", "STEL 2024/03/18 10:11:12", true, 1.0},
        {"the same text larger", "STEL 2024/03/18 10:11:12", "STEL 2024/03/18 10:11:12", false, 1.6},
        {"its shape in bold", "STEL 2024/03/18 10:11:12", "STEL 2025/04/19 11:12:13", true, 1.0},
        {"its shape larger", "STEL 2024/03/18 10:11:12", "STEL 2025/04/19 11:12:13", false, 1.6},
    };
    for (const Case &c : cases) {
        VsGrid grid;
        grid.resize(400, 300);
        grid.setFormatString(QStringLiteral("No|Event"));
        grid.setRows(5);
        for (int r = 1; r < grid.Rows(); ++r)
            grid.setTextMatrix(r, 1, QString::fromLatin1(r == 3 ? c.fonted : c.plain));
        QFont own = grid.font();
        own.setBold(c.bold);
        own.setPointSizeF(own.pointSizeF() * c.scale);
        grid.setCellFont(3, 1, own);
        const int drawn = QFontMetrics(own).horizontalAdvance(QString::fromLatin1(c.fonted));
        ASSERT_GT(drawn, QFontMetrics(grid.font()).horizontalAdvance(QString::fromLatin1(c.plain))) << c.what;
        EXPECT_GE(grid.TextWidths()[1], drawn) << c.what;
    }
}

// The test font shipped beside these tests, whose "1" is half as wide as its
// other digits: the fonts installed here all set their digits evenly.
QFont unevenDigitsFont(int pointSize)
{
    static const int id = QFontDatabase::addApplicationFont(
        QStringLiteral(MORVEX_SOURCE_DIR "/tests/grid/fonts/UnevenDigits.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return QFont(families.value(0), pointSize);
}

// Texts of one length that differ in more than their digits are shapes of
// their own, a digit against a letter too; in a font whose digits are not all
// as wide, texts that differ in their digits are too, whatever stands beside
// the digits.
TEST(GridFitFonts, OnlyEvenDigitsMakeTextsOneWidth)
{
    VsGrid probe;
    const QFont uneven = unevenDigitsFont(probe.font().pointSize());
    ASSERT_NE(QFontMetrics(uneven).horizontalAdvance(QLatin1Char('1')),
              QFontMetrics(uneven).horizontalAdvance(QLatin1Char('0')))
        << "the test font with uneven digits did not load";
    struct Case {
        const char *what;
        bool unevenFont; // else the grid's own font
        const char *repeated, *wider;
    };
    const Case cases[] = {
        {"a letter changed", false, "10:11:12 AM", "10:11:12 WM"},
        {"digits beside a word", false, "1999", "OVER"},
        {"digits beside letters", false, "0000", "WWWW"},
        {"uneven digits between colons", true, "11:11:11", "00:00:00"},
        {"uneven digits alone", true, "1111", "0000"},
    };
    for (const Case &c : cases) {
        VsGrid grid;
        if (c.unevenFont)
            grid.setFont(uneven);
        const QFontMetrics m(grid.font());
        const QString repeated = QString::fromLatin1(c.repeated), wider = QString::fromLatin1(c.wider);
        ASSERT_GT(m.horizontalAdvance(wider), m.horizontalAdvance(repeated)) << c.what;
        grid.resize(400, 300);
        grid.setFormatString(QStringLiteral("No|T")); // a caption narrower than every text
        grid.setRows(6);
        for (int r = 1; r < grid.Rows(); ++r)
            grid.setTextMatrix(r, 1, r == 4 ? wider : repeated);
        const int widest = grid.TextWidths()[1];
        EXPECT_GE(widest, m.horizontalAdvance(wider)) << c.what;
        grid.setTextMatrix(4, 1, repeated);
        EXPECT_GT(widest, grid.TextWidths()[1]) << c.what;
    }
}

// A long table is measured down to its last row.
TEST(GridFitLong, ALongTableIsMeasuredAtBothEnds)
{
    VsGrid grid;
    grid.resize(400, 300);
    grid.setFormatString(QStringLiteral("No|Date/Time"));
    grid.setRows(60001);
    grid.setRedraw(false);
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, 1, QStringLiteral("1"));
    grid.setRedraw(true);
    grid.setTextMatrix(grid.Rows() - 1, 1, QStringLiteral("18 Mar 2024 10:11:12 the last row"));
    const std::vector<int> need = grid.TextWidths();
    EXPECT_GE(need[1], QFontMetrics(grid.font()).horizontalAdvance(grid.TextMatrix(grid.Rows() - 1, 1)));
}

// Every row of a long table counts, wherever it lies, and the widths kept
// between layout passes follow each change of the cells that is made.
TEST(GridFitLong, EveryRowCountsAndEachChangeIsMeasuredAgain)
{
    VsGrid grid;
    grid.resize(400, 300);
    grid.setFormatString(QStringLiteral("No|User ID"));
    grid.setRows(2001);
    grid.setRedraw(false);
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, 1, QStringLiteral("U%1").arg(r % 7));
    grid.setRedraw(true);
    const QString wide = QStringLiteral("MAINTENANCE-WWWW");
    const int wideText = QFontMetrics(grid.font()).horizontalAdvance(wide);
    const int narrow = grid.TextWidths()[1];
    ASSERT_LT(narrow, wideText);

    struct Step {
        const char *what;
        std::function<void()> change;
        bool wide;
    };
    const Step steps[] = {
        {"a middle row", [&] { grid.setTextMatrix(501, 1, wide); }, true},
        {"kept between passes", [] {}, true},
        {"the row made short again", [&] { grid.setTextMatrix(501, 1, QStringLiteral("U1")); }, false},
        {"written while redraw is off",
         [&] {
             grid.setRedraw(false);
             grid.setTextMatrix(1234, 1, wide);
         },
         true},
        {"its row hidden", [&] { grid.setRowHidden(1234, true); }, false},
        {"shown again", [&] { grid.setRowHidden(1234, false); }, true},
        {"merged over both columns", [&] { grid.setMergeRange(1234, 0, 1, 2); }, false},
        {"the merges cleared", [&] { grid.clearMerges(); }, true},
        {"the rows replaced",
         [&] {
             grid.gridModel()->ReplaceRows(1, {{QStringLiteral("1"), QStringLiteral("U")}});
         },
         false},
    };
    for (const Step &s : steps) {
        s.change();
        const int need = grid.TextWidths()[1];
        if (s.wide) {
            EXPECT_GE(need, wideText) << s.what;
        } else {
            EXPECT_LT(need, wideText) << s.what;
        }
    }
    grid.setRedraw(true);

    // A cell in a larger font, and the grid's own font grown.
    grid.setTextMatrix(1, 1, QStringLiteral("U7"));
    const int plain = grid.TextWidths()[1];
    QFont big = grid.font();
    big.setPointSizeF(big.pointSizeF() * 3);
    grid.setCellFont(1, 1, big);
    EXPECT_GE(grid.TextWidths()[1], QFontMetrics(big).horizontalAdvance(QStringLiteral("U7")));
    grid.setCellFont(1, 1, grid.font());
    EXPECT_EQ(grid.TextWidths()[1], plain);
    grid.setFont(big);
    EXPECT_GT(grid.TextWidths()[1], plain);
}

} // namespace
