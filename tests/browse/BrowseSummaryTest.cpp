// The summary grids of the trend kinds, cell by cell: the Property/Value
// block, the per-gas block with its value rules, hidden columns and rows, the
// merged rows; and the short layouts of the other kinds.
#include "ui/panels/browse/BrowseSummary.h"
#include "BrowseRecords.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "support/LocaleScope.h"
#include "ui/grid/VsGrid.h"

#include <gtest/gtest.h>

using namespace browsetest;

namespace {

// The grid lasts for a whole test, so a test can fill it twice and see whether anything of the
// first fill is left.
class Summary : public ::testing::Test {
protected:
    // The expected cells hold English labels, and the language setting is shared by the whole
    // program, so TearDown gives it back.
    void SetUp() override { modMain::SetTextLanguage(modMain::TextLanguage::English); }
    void TearDown() override { modMain::SetTextLanguage(modMain::TextLanguage::System); }

    void expectGrid(const VsGrid &g, const QList<QStringList> &expected)
    {
        // The sizes are asserted before the cells are read, so a grid of the wrong size ends the
        // comparison instead of indexing past the expected lists.
        ASSERT_EQ(g.Rows(), expected.size());
        for (int r = 0; r < g.Rows(); ++r) {
            ASSERT_EQ(g.Cols(), expected[r].size()) << "row " << r;
            for (int c = 0; c < g.Cols(); ++c)
                EXPECT_EQ(g.TextMatrix(r, c), expected[r][c]) << "row " << r << " column " << c;
        }
    }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    VsGrid grid;
};

// Start and time of the maximum differ, so a cell that took the wrong one of the two would be
// seen.
const OaDate kStart = OaDate::fromParts(2024, 1, 2, 3, 4, 5);
const OaDate kMaxAt = OaDate::fromParts(2024, 1, 2, 3, 30, 0);

// CH4 with data beyond its range, O2 disabled with its peaks in the second
// range, a nameless slot, CO without data but enabled.
void intervalLog(clsInterval &log)
{
    setHeader(log, QStringLiteral("iv02030405_SN-1"), kStart, 60);
    log.setGasBaseInfo(13, 1); // recorded after a lunch break
    setGas(log, 0, gas("CH4", 100, 0, "%LEL", 50000));
    log.setGasListInfo(0, 5, 12.4f);
    // 150 is above the full scale of 100, so the maximum reads OVER. Its time is still shown.
    log.setGasListInfo(0, 6, 150.0f);
    log.setGasListInfo(0, 8, RecordVariant::fromDate(kMaxAt));
    // The code -10254 reads as dashes, and the time of the minimum does so with it.
    log.setGasListInfo(0, 7, -10254.0f);
    log.setGasListInfo(0, 11, 10.0f);
    log.setGasListInfo(0, 12, 20.0f);
    log.setGasListInfo(0, 14, 200.0f); // above the full scale: a set point still reads as its number
    log.setGasListInfo(0, 15, -10000.0f);

    // The two ranges differ in scale, decimals and unit, so a value put into the wrong one would
    // show in the text.
    Gas o2 = gas("O2", 25, 1, "vol%");
    o2.fullLo = 10;
    o2.decimalsLo = 2;
    o2.unitLo = QStringLiteral("ppm");
    o2.lowerLimit = 5;
    o2.enabled = false;
    setGas(log, 1, o2);
    log.setGasListInfo(1, 17, 64); // the maximum lies in the second range
    log.setGasListInfo(1, 5, 20.94f);
    // 12.5 would fit the main range of 25. It reads "over" because bit 64 puts it into the second
    // range, which ends at 10.
    log.setGasListInfo(1, 6, 12.5f);
    log.setGasListInfo(1, 8, RecordVariant::fromDate(kMaxAt));
    // The lower limit is 5, so -6 lies below it and reads "-OVER".
    log.setGasListInfo(1, 7, -6.0f);
    // A date marked as missing reads "*****", unlike the dashes of a minimum that does not exist.
    log.setGasListInfo(1, 9, RecordVariant::fromDate(OaDate::missing()));
    // A set point of a gas that is not enabled: the cell has to show dashes and not 19.5.
    log.setGasListInfo(1, 11, 19.5f);

    Gas noScale;
    noScale.full = -10000; // set point cells stay empty
    setGas(log, 2, noScale);
    log.setGasListInfo(2, 6, -10000.0f);
    // Warning is the one set point given to this slot, so its cell is empty while the other three
    // show dashes.
    log.setGasListInfo(2, 11, 5.0f);
    setGas(log, 3, gas("CO", 500, 0, "ppm"));
    log.setGasListInfo(3, 6, -10000.0f);
    log.setGasListInfo(3, 11, 25.0f);
    // This code reads "*****" as a set point, where -10000 would give dashes.
    log.setGasListInfo(3, 12, -10253.0f);
    Gas none;
    none.enabled = false;
    for (int ch : {4, 5}) {
        setGas(log, ch, none);
        log.setGasListInfo(ch, 6, -10000.0f);
    }
    // Three samples a minute apart and one event between the first two, which makes the Data Count
    // of 4.
    for (int s = 0; s < 3; ++s)
        log.AddValue(0, kStart.addSeconds(60.0 * (s + 1)), 10);
    log.AddEvents(1, kStart.addSeconds(90), -10002, kStart, QString());
}

} // namespace

TEST_F(Summary, IntervalTrendCellByCell)
{
    clsInterval log;
    intervalLog(log);
    BrowseSummary::ShowIntervalSummary(grid, log, BrowseSummary::kKindInterval);

    // The log has no end date, so the text stops after "to " with its blank.
    const QString span = dateText(kStart) + QStringLiteral(" (After Lunch break)  to ");
    // The expected text comes from the same formatter. The check is thus that the summary hands it
    // the right value and time, not how the formatter writes them.
    const QString maxAt = modMain::FormatDateNoYear(150, kMaxAt);
    const QString d = QStringLiteral("-----");
    // The value is repeated in all 8 columns after the label. Equal neighbours in a merged row are
    // drawn as one wide cell.
    auto wide = [](const QString &label, const QString &value) {
        return QStringList{label} << QStringList(8, value);
    };
    // CH4 from top to bottom: average 12.4 without decimals is 12, maximum 150 is over 100, no
    // minimum, and set points as plain numbers, the 200 of STEL included. The last two columns
    // belong to no slot and stay empty.
    const QList<QStringList> expected = {
        wide("Property", "Value"),
        wide("Name", "iv02030405_SN-1"),
        wide("Sampling Date/Time", span),
        wide("Serial No.", "SN-1"),
        wide("Station ID", "Tank 3"),
        wide("User ID", "O'Neil"),
        wide("Data Count", "4"),
        wide("Interval Time (sec)", "60"),
        {"Gas(FullScale)", "CH4(100%LEL)", "O2(25.0vol%)", "----(---)", "CO(500ppm)", "----(---)",
         "----(---)", "", ""},
        {"Avg", "12 %LEL", "20.9 vol%", d, d, d, d, "", ""},
        {"Max", "OVER", "over", d, d, d, d, "", ""},
        {"Max Date/Time", maxAt, modMain::FormatDateNoYear(12.5f, kMaxAt), d, d, d, d, "", ""},
        {"Min", d, "-OVER", d, d, d, d, "", ""},
        {"Min Date/Time", d, "*****", d, d, d, d, "", ""},
        {"Warning", "10 %LEL", d, "", "25 ppm", d, d, "", ""},
        {"Alarm", "20 %LEL", d, d, "*****", d, d, "", ""},
        {"STEL", "200 %LEL", d, d, d, d, d, "", ""},
        {"TWA", d, d, d, d, d, d, "", ""},
    };
    expectGrid(grid, expected);

    // Hidden are the slots without a name, in columns 3, 5 and 6. O2 is not enabled but has a name
    // and stays in view, as do the two empty columns at the end.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(grid.ColHidden(c), c == 3 || c == 5 || c == 6) << c;
    for (int r = 0; r < 18; ++r)
        EXPECT_FALSE(grid.RowHidden(r)) << r;
    // The shading of the gas heading starts after the label column.
    EXPECT_EQ(grid.gridModel()->Style(8, 1).back, QColor(224, 224, 224));
    EXPECT_FALSE(grid.gridModel()->Style(8, 0).back.has_value());
    // Row 7 is the last property row. From the gas heading on, rows are not merged, or two gases
    // with equal values would run together.
    EXPECT_TRUE(grid.gridModel()->MergeRow(7));
    EXPECT_FALSE(grid.gridModel()->MergeRow(8));
    EXPECT_EQ(grid.gridModel()->Style(11, 0).alignment, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(grid.gridModel()->Style(12, 2).alignment, Qt::AlignCenter);

    // The same fill twice gives the same grid.
    BrowseSummary::ShowIntervalSummary(grid, log, BrowseSummary::kKindInterval);
    expectGrid(grid, expected);
}

TEST_F(Summary, MinimumTakesItsOwnRangeBitApartFromTheMaximum)
{
    // Two gases of %LEL (no decimals, full scale 100) with a second range in
    // vol% (two decimals, full scale 5). CH4's maximum lies in the second
    // range (bit 64) and its minimum in the first; H2 the other way round
    // (bit 128). Each value takes its own range's decimals and unit.
    clsInterval log;
    setHeader(log, QStringLiteral("iv01010101_SN-1"), kStart, 60);
    // Both gases are made from the same settings, so the range bits alone can cause a difference
    // between their cells.
    Gas two = gas("CH4", 100, 0, "%LEL");
    two.fullLo = 5;
    two.decimalsLo = 2;
    two.unitLo = QStringLiteral("vol%");
    setGas(log, 0, two);
    two.name = QStringLiteral("H2");
    setGas(log, 1, two);
    for (int g = 2; g < 6; ++g) {
        setGas(log, g, Gas{});
        log.setGasListInfo(g, 6, -10000.0f);
    }
    // Bit 64 moves the maximum into the second range and bit 128 the minimum. Were one bit used
    // for both, 0.25 vol% would be written without decimals as %LEL, and the reading would be
    // lost.
    log.setGasListInfo(0, 17, 64);
    log.setGasListInfo(0, 6, 2.5f); // 2.50 vol%
    log.setGasListInfo(0, 7, 3.0f); // 3 %LEL
    log.setGasListInfo(1, 17, 128);
    log.setGasListInfo(1, 6, 60.0f); // 60 %LEL
    log.setGasListInfo(1, 7, 0.25f); // 0.25 vol%
    for (int g = 0; g < 2; ++g) {
        log.setGasListInfo(g, 8, RecordVariant::fromDate(kMaxAt));
        log.setGasListInfo(g, 9, RecordVariant::fromDate(kStart));
    }
    BrowseSummary::ShowIntervalSummary(grid, log, BrowseSummary::kKindInterval);
    // The labels are checked first, so that rows 10 and 12 are sure to be the ones meant.
    ASSERT_EQ(grid.TextMatrix(10, 0), "Max");
    ASSERT_EQ(grid.TextMatrix(12, 0), "Min");
    EXPECT_EQ(grid.TextMatrix(10, 1), "2.50 vol%");
    EXPECT_EQ(grid.TextMatrix(12, 1), "3 %LEL");
    EXPECT_EQ(grid.TextMatrix(10, 2), "60 %LEL");
    EXPECT_EQ(grid.TextMatrix(12, 2), "0.25 vol%");
}

TEST_F(Summary, BarHoleHidesAveragesAndSetPointsThenAnIntervalTrendShowsThemAgain)
{
    clsInterval log;
    intervalLog(log);
    BrowseSummary::ShowIntervalSummary(grid, log, BrowseSummary::kKindBarHole);
    // Row 9 is Avg, and rows 14 to 17 are the four set points. Maximum and minimum with their
    // times stay in view.
    for (int r = 0; r < 18; ++r)
        EXPECT_EQ(grid.RowHidden(r), r == 9 || r >= 14) << r;
    // Row 6 loses its label too: all 9 cells hold dashes where Data Count would stand.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(grid.TextMatrix(6, c), "-----") << c;
    EXPECT_EQ(grid.TextMatrix(10, 1), "OVER");

    // The same grid is filled again, so the hidden rows have to be shown again and the label
    // written back.
    BrowseSummary::ShowIntervalSummary(grid, log, BrowseSummary::kKindInterval);
    for (int r = 0; r < 18; ++r)
        EXPECT_FALSE(grid.RowHidden(r)) << r;
    EXPECT_EQ(grid.TextMatrix(6, 0), "Data Count");
}

TEST_F(Summary, AlarmTrendCellByCell)
{
    clsAlarm log;
    setHeader(log, QStringLiteral("al02030405_SN-1"), OaDate::fromParts(2024, 1, 2), 5);
    // The count is set directly and no samples are added: this summary takes the number from the
    // header.
    log.setDataCount(720);
    setGas(log, 0, gas("CH4", 100, 0, "%LEL", 50000));
    Gas co = gas("CO", 500, 1, "ppm");
    co.fullLo = 50;
    co.decimalsLo = 2;
    co.unitLo = QStringLiteral("ppm");
    setGas(log, 1, co);
    // Warning and Alarm of CO are both 2.5 and both in ppm, so the decimals alone show the range:
    // "2.50" in the second and "2.5" in the main one.
    log.setGasListInfo(1, 17, 1); // the warning set point lies in the second range
    Gas off = gas("H2S", 100, 1, "ppm");
    off.enabled = false;
    setGas(log, 2, off);
    Gas noScale;
    noScale.full = -10000;
    setGas(log, 3, noScale);
    // All four set points are given to the slot without a scale, so all four cells stay empty
    // here.
    for (int kind : {11, 12, 14, 15})
        log.setGasListInfo(3, kind, 1.0f);
    Gas none;
    none.enabled = false;
    for (int ch : {4, 5})
        setGas(log, ch, none);
    // One line for a gas, in the order of kinds. 150 and 700 are above the full scales of 100 and
    // 500 and still read as numbers; -10000 and -10254 read as dashes. The values of H2S must not
    // appear, since it is not enabled.
    const float setPoints[3][4] = {{10, 20, 150, -10000}, {2.5f, 2.5f, 700, -10254}, {5, 10, 15, 1}};
    const int kinds[4] = {11, 12, 14, 15};
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 4; ++k)
            log.setGasListInfo(g, kinds[k], setPoints[g][k]);

    BrowseSummary::ShowAlarmSummary(grid, log);
    const QString d = QStringLiteral("-----");
    // One column fewer than in the interval summary: the label and 7 values.
    auto wide = [](const QString &label, const QString &value) {
        return QStringList{label} << QStringList(7, value);
    };
    expectGrid(grid, {
                         wide("Property", "Value"),
                         wide("Name", "al02030405_SN-1"),
                         // Midnight still shows its time of day.
                         wide("Alarm Date/Time", dateText(OaDate::fromParts(2024, 1, 2))),
                         wide("Serial No.", "SN-1"),
                         wide("Station ID", "Tank 3"),
                         wide("User ID", "O'Neil"),
                         wide("Data Count", "720"),
                         wide("Interval Time (sec)", "5"),
                         {"Gas(FullScale)", "CH4(100%LEL)", "CO(500.0ppm)", "H2S(100.0ppm)", "----(---)",
                          "----(---)", "----(---)", ""},
                         {"Warning", "10 %LEL", "2.50 ppm", d, "", d, d, ""},
                         {"Alarm", "20 %LEL", "2.5 ppm", d, "", d, d, ""},
                         {"STEL", "150 %LEL", "700.0 ppm", d, "", d, d, ""},
                         {"TWA", d, d, d, "", d, d, ""},
                     });
    // Columns 4 to 6 are the slots without a name. H2S in column 3 stays in view although it is
    // not enabled.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(grid.ColHidden(c), c >= 4 && c <= 6) << c;
    EXPECT_EQ(grid.gridModel()->Style(8, 7).back, QColor(224, 224, 224));
    // Two neighbouring "-----" of the gas block stay two cells.
    EXPECT_EQ(grid.columnSpan(9, 3), 1);
    // The name is the same in the 7 columns after the label, so it spans them all.
    EXPECT_EQ(grid.columnSpan(1, 1), 7);
}

TEST_F(Summary, IdentityAndPeriodLayouts)
{
    // One set of values serves both layouts, and each takes its own part: the first leaves out the
    // period, the second the station, the user and the download.
    BrowseSummary::Identity id;
    id.serialNo = QStringLiteral("SN-1");
    id.stationId = QStringLiteral("Tank 3");
    id.userId = QStringLiteral("O'Neil");
    id.lastDownload = OaDate::fromParts(2024, 5, 6, 7, 8, 9);
    // The period starts at midnight, so its text also goes through the case without a time part.
    id.periodStart = OaDate::fromParts(2024, 5, 6);
    id.periodEnd = OaDate::fromParts(2024, 5, 7, 12, 0, 0);
    BrowseSummary::ShowIdentitySummary(grid, id);
    expectGrid(grid, {{"Property", "Value"},
                      {"Serial No.", "SN-1"},
                      {"Station ID", "Tank 3"},
                      {"User ID", "O'Neil"},
                      {"Last Download", dateText(id.lastDownload)}});
    // The same grid shrinks from 5 rows to 3, and no row of the first layout may be left.
    BrowseSummary::ShowPeriodSummary(grid, id);
    expectGrid(grid, {{"Property", "Value"},
                      {"Sampling Date/Time", dateText(id.periodStart) + " - " + dateText(id.periodEnd)},
                      {"Serial No.", "SN-1"}});
    // Hiding also empties the grid down to a single blank cell, so no old summary is left in it.
    BrowseSummary::HideSummary(grid);
    expectGrid(grid, {{""}});
    EXPECT_TRUE(grid.isHidden());
}
