// The page title and the row printers: alignment codes, packing of visible
// grid cells, the title's place, the kind suffixes and the orientation.

#include "PrintSupport.h"
#include "RecordingSurface.h"

#include "records/clsAlarm.h"
#include "support/LanguageScope.h"
#include "support/LocaleScope.h"
#include "ui/print/frmPrint.h"

#include <gtest/gtest.h>

namespace {

using printtest::GridSource;

// One alignment case for a single cell: the code set for column 0, the text printed, and the x in
// twips where the text must start.
struct AlignCase {
    int code;
    QString text;
    double x;
};

TEST(ReportRows, AlignmentCodesPlaceTheCellTextBetweenItsStops)
{
    // Pins US English, so that which text counts as a number or as a date does not depend on the
    // machine's own settings.
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Stops 1000 and 2000; each character is 100 twips wide.
    const AlignCase cases[] = {
        {0, QStringLiteral("abc"), 1000},
        {1, QStringLiteral("abc"), 1350},
        {2, QStringLiteral("abc"), 1500},                // ends at 1800, four fifths of the cell
        {1, QStringLiteral("abcdefghijkl"), 900},        // wider than the cell: starts left of it
        {3, QStringLiteral(" 12.5 "), 1000 + 400 - 200}, // numeric: right at four fifths
        {3, QStringLiteral("word"), 1300},               // a word is centred
        {3, QStringLiteral("05/01/07"), 1100},           // so is a date
        {4, QStringLiteral("---"), 1350},
        {4, QStringLiteral("-----"), 1250},
        {4, QStringLiteral("7"), 1450},
        {4, QStringLiteral("FAIL"), 1000},
    };
    // Centred text starts at the cell's middle less half its width: "abc" is 300 wide, so 1500 -
    // 150 = 1350. Code 3 ends a number at 1800, and the two blanks of " 12.5 " count in its width:
    // 1800 - 600 = 1200. Code 4 centres the dashes and the "7" but starts "FAIL" at the left stop.
    for (const AlignCase &c : cases) {
        frmPrint report({});
        RecordingSurface s;
        report.ColStop[0] = 1000;
        report.ColStop[1] = 2000;
        report.ColAlign[0] = c.code;
        s.CurrentY = 500;
        report.PrintRow(s, {c.text});
        // Must be an ASSERT: texts[0] is read next, and an empty list would be indexed out of
        // range.
        ASSERT_EQ(s.texts.size(), 1) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(s.texts[0].x, c.x) << "code " << c.code << " " << c.text.toStdString();
        EXPECT_DOUBLE_EQ(s.texts[0].y, 500);
        EXPECT_DOUBLE_EQ(s.CurrentY, 500 + 220); // 1.1 x the height of "W"
    }
}

// Stops are handed out by the count of visible cells, not by column number. With columns 2 and 5
// hidden, c3 stands at stop 2 (2000) and c9 at stop 7 (7000).
TEST(ReportRows, GridRowPacksTheVisibleCellsAndSkipsAnEmptyRange)
{
    GridSource src;
    VsGridModel &g = src.grid(ReportSource::Grid::Browse);
    printtest::fill(g, {QStringLiteral("c0|c1|c2|c3|c4|c5|c6|c7|c8|c9")});
    g.setColHidden(2, true);
    g.setColHidden(5, true);
    frmPrint report({});
    RecordingSurface s;
    for (int i = 0; i < 13; ++i)
        report.ColStop[size_t(i)] = 1000.0 * i;
    report.PrintGridRow(s, g, 0, 0, 9);
    ASSERT_EQ(s.texts.size(), 8);
    const QStringList expected{"c0", "c1", "c3", "c4", "c6", "c7", "c8", "c9"};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(s.texts[k].text, expected[k]);
        EXPECT_DOUBLE_EQ(s.texts[k].x, 1000.0 * k); // cell k at stop k, left-aligned
    }
    // The position after the real row. The two calls below have no visible cell to print, so they
    // must neither add text nor move down a line.
    const double y = s.CurrentY;
    report.PrintGridRow(s, g, 0, 2, 2); // only a hidden column
    report.PrintGridRow(s, g, 0, 5, 4); // last before first
    EXPECT_EQ(s.texts.size(), 8);
    EXPECT_DOUBLE_EQ(s.CurrentY, y);
}

// The 13 stops bound 12 cells, so 14 visible cells need narrower stops of their own. The cells
// must keep their order from left to right and start inside the page.
TEST(ReportRows, RowOfMoreThanTwelveVisibleCellsIsPrintedNotDropped)
{
    GridSource src;
    VsGridModel &g = src.grid(ReportSource::Grid::Browse);
    QStringList cells;
    for (int c = 0; c < 14; ++c)
        cells << QStringLiteral("v%1").arg(c);
    printtest::fill(g, {cells.join(QLatin1Char('|'))});
    frmPrint report({});
    RecordingSurface s;
    // Stops are given as fractions of the page width: 0.03 of 15000 puts ColStop[1] at 450, which
    // is checked again after the wide row.
    report.SetStops(s, {0.02, 0.03, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0});
    report.SetAlign(0);
    report.PrintGridRow(s, g, 0, 0, 13);
    ASSERT_EQ(s.texts.size(), 14);
    for (int c = 0; c < 14; ++c) {
        EXPECT_EQ(s.texts[c].text, cells[c]);
        EXPECT_LT(s.texts[c].x, s.ScaleWidth());
        if (c > 0) {
            EXPECT_GT(s.texts[c].x, s.texts[c - 1].x);
        }
    }
    // The row's own stops do not stay behind for the next row.
    EXPECT_EQ(report.ColStop.size(), 13u);
    EXPECT_DOUBLE_EQ(report.ColStop[1], 0.03 * 15000);
}

TEST(ReportRows, TitleStandsAtTheTopLeftWithTheDateEndingBeforeTheRightEdge)
{
    LanguageScope language(modMain::TextLanguage::English);
    ReportRequest r;
    r.DataType = 1;
    frmPrint report(r);
    RecordingSurface s(15000, 10000);
    report.PrintTitle(s);
    // The texts come in the order they are drawn: the program name, the kind's suffix, then the
    // date.
    ASSERT_EQ(s.texts.size(), 3);
    EXPECT_EQ(s.texts[0].text, QStringLiteral("MORVEX Data Logger"));
    EXPECT_DOUBLE_EQ(s.texts[0].x, 310);
    EXPECT_DOUBLE_EQ(s.texts[0].y, 210);
    EXPECT_EQ(s.texts[0].size, 12);
    EXPECT_TRUE(s.texts[0].bold);
    EXPECT_EQ(s.texts[1].text, QStringLiteral("  (Interval Trend)"));
    EXPECT_DOUBLE_EQ(s.texts[1].x, s.texts[0].right());
    // The date is placed by its right end, 300 short of the page width of 15000, so its start
    // moves with its length.
    EXPECT_DOUBLE_EQ(s.texts[2].right(), 14700);
    EXPECT_DOUBLE_EQ(s.texts[2].y, 210);
    EXPECT_EQ(s.texts[2].size, 9);
    // The rows below use 9 points, not bold, from the line under the title.
    EXPECT_EQ(s.Font().pointSizeF(), 9);
    EXPECT_FALSE(s.Font().bold());
    // PrintTitle leaves the position at the left edge, 200 below the title's 210, so a row printed
    // next does not run into the title.
    EXPECT_DOUBLE_EQ(s.CurrentX, 0);
    EXPECT_DOUBLE_EQ(s.CurrentY, 410);
}

TEST(ReportRows, CalibrationReportTitleIsCentredWithoutDate)
{
    ReportRequest r;
    r.DataType = 15;
    frmPrint report(r);
    RecordingSurface s(12000, 16000);
    report.PrintTitle(s);
    ASSERT_EQ(s.texts.size(), 1);
    EXPECT_EQ(s.texts[0].text, QStringLiteral("CALIBRATION REPORT"));
    // The 18 characters are 1800 wide, so the title starts at 5100 on a page 12000 wide.
    EXPECT_DOUBLE_EQ(s.texts[0].x, (12000 - 1800) / 2.0);
    EXPECT_DOUBLE_EQ(s.texts[0].y, 1200);
    EXPECT_DOUBLE_EQ(s.CurrentY, 1200); // the print position stays on that line
    EXPECT_TRUE(s.Font().bold());
}

TEST(ReportRows, TitleSuffixAndOrientationOfEveryKind)
{
    LanguageScope language(modMain::TextLanguage::English);
    struct Case {
        int kind;
        const char *suffix;
        int orientation;
    };
    // Kinds 5 to 8, 14 and 15 expect orientation 1, the others 2. Kinds 15, 17 and 0 have no
    // suffix and must give an empty string, not empty brackets.
    const Case cases[] = {
        {1, "  (Interval Trend)", 2},
        {2, "  (Alarm Trend)", 2},
        {3, "  (Calibration History)", 2},
        {4, "  (Last Calibration)", 2},
        {5, "  (Alarm Event)", 1},
        {6, "  (Trouble Event)", 1},
        {7, "  (Power Event)", 1},
        {8, "  (Sensor History)", 1},
        {9, "  (Bar Hole)", 2},
        {10, "  (Bump Test)", 2},
        {11, "  (Normal Op Snap Log)", 2},
        {12, "  (Last Bump Test)", 2},
        {13, "  (Leak Check Snap Log)", 2},
        {14, "  (Setting Event)", 1},
        {15, "", 1},
        {16, "  (Benzene Select)", 2},
        {17, "", 2},
        {0, "", 2},
    };
    for (const Case &c : cases) {
        // AlarmData stays null here, so TitleSuffix must cope without a recording; kind 2 is then
        // titled as an alarm trend.
        ReportRequest r;
        r.DataType = c.kind;
        EXPECT_EQ(frmPrint(r).TitleSuffix(), QString::fromUtf8(c.suffix)) << c.kind;
        EXPECT_EQ(ReportPrint::OrientationOf(c.kind), c.orientation) << c.kind;
    }
    // An alarm trend sampled as an interval trend is titled as one.
    ReportRequest r;
    r.DataType = 2;
    r.AlarmData = std::make_shared<clsAlarm>();
    // Entry 11 of the recording decides the title for kind 2: the value 2 gives the interval
    // trend's suffix, 1 the alarm trend's.
    r.AlarmData->setGasBaseInfo(11, 2);
    EXPECT_EQ(frmPrint(r).TitleSuffix(), QStringLiteral("  (Interval Trend)"));
    r.AlarmData->setGasBaseInfo(11, 1);
    EXPECT_EQ(frmPrint(r).TitleSuffix(), QStringLiteral("  (Alarm Trend)"));
}

TEST(ReportRows, JapaneseSuffixesFollowTheLanguage)
{
    LanguageScope language(modMain::TextLanguage::Japanese);
    ReportRequest r;
    r.DataType = 13;
    EXPECT_EQ(frmPrint(r).TitleSuffix(),
              QStringLiteral("  (") + modMain::LoadResText(5720) + QLatin1Char(')'));
    // The check above compares with the same resource text, so it would also pass if that text
    // were English. This one proves that the language really changed it.
    EXPECT_NE(modMain::LoadResText(5720), QStringLiteral("Leak Check Snap Log"));
    r.DataType = 1; // the fixed suffixes stay English
    EXPECT_EQ(frmPrint(r).TitleSuffix(), QStringLiteral("  (Interval Trend)"));
}

} // namespace
