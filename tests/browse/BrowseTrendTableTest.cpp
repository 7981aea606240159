// The interval trend table (samples and events merged by time, range events,
// the combustible channel's unit, Event Only, hidden columns, colours) and the
// alarm trend table (the alarm row, the table's CAT unit).
#include "BrowseRecords.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modMainTexts.h"
#include "support/LocaleScope.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseSummary.h"
#include "ui/panels/browse/BrowseTrendTables.h"

#include <QHeaderView>
#include <gtest/gtest.h>

using namespace browsetest;
using BrowseTrendTables::IntervalTableOptions;

namespace {

const OaDate kTableStart = OaDate::fromParts(2024, 3, 4, 10, 0, 0);
OaDate at(int seconds)
{
    return kTableStart.addSeconds(seconds);
}

class TrendTable : public ::testing::Test {
protected:
    void SetUp() override { modMain::SetTextLanguage(modMain::TextLanguage::English); }
    void TearDown() override { modMain::SetTextLanguage(modMain::TextLanguage::System); }

    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < table.Cols(); ++c)
            out << table.TextMatrix(r, c);
        return out;
    }
    QColor back(int r, int c) const { return table.gridModel()->Style(r, c).back.value_or(QColor()); }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    VsGrid table, summary;
};

// CH4 (combustible, ppm), O2, the temperature and a hydrogen channel 7; four
// samples a minute apart; an alarm in the second of sample 2, a unit switch
// alone, a unit switch with a warning, a station ID change.
void tableIntervalLog(clsInterval &log)
{
    setHeader(log, QStringLiteral("iv04100000_SN-1"), kTableStart, 60);
    setGas(log, 0, gas("CH4", 50000, 0, "ppm", 50000));
    setGas(log, 1, gas("O2", 25, 1, "vol%"));
    for (int ch : {2, 3, 4, 5})
        setGas(log, ch, Gas{});
    setGas(log, 6, gas("Temperature", 70, 1, "C"));
    setGas(log, 7, gas("H2", 2000, 0, "ppm"));
    for (int s = 0; s < 4; ++s) {
        const OaDate t = at(60 * s);
        log.AddValue(0, t, 12500);
        log.AddValue(1, t, 20.9f);
        for (int ch : {2, 3, 4, 5})
            log.AddValue(ch, t, -10254);
        log.AddValue(6, t, 21.5f);
        log.AddValue(7, t, 3);
    }
    log.AddEvents(1, at(60), -10002, kTableStart, QString());  // ALARM, same second as sample 2
    log.AddEvents(0, at(90), -10131, kTableStart, QString());  // CH4 to %LEL, nothing else
    log.AddEvents(0, at(150), -10133, kTableStart, QString()); // CH4 to vol% ...
    log.AddEvents(1, at(150), -10001, kTableStart, QString()); // ... with a warning on O2
    log.AddEvents(0, at(170), -10140, kTableStart, QStringLiteral("  HALL 2        "));
}

} // namespace

TEST_F(TrendTable, SamplesAndEventsMergedByTime)
{
    clsInterval log;
    tableIntervalLog(log);
    summary.setCols(9);
    summary.setRows(18);
    const int hidden = BrowseTrendTables::ShowIntervalTable(table, summary, log, {});
    EXPECT_EQ(hidden, 1);

    const QString d = QStringLiteral("-----");
    const QList<QStringList> expected = {
        {"No", "Date/Time", "CH4(50000ppm)", "O2(25.0vol%)", "----(---)", "----(---)", "----(---)",
         "----(---)", "Temperature", "H2(2000ppm)"},
        {"1", dateText(at(0)), "12500 ppm", "20.9 vol%", d, d, d, d, "21.5 C", "3 ppm"},
        {"2", dateText(at(60)), "12500 ppm", "20.9 vol%", d, d, d, d, "21.5 C", "3 ppm"},
        {"3", dateText(at(60)), d, "ALARM", d, d, d, d, d, d},
        // The %LEL switch has no row of its own but holds for the samples after it.
        {"4", dateText(at(120)), "25 %LEL", "20.9 vol%", d, d, d, d, "21.5 C", "3 ppm"},
        {"5", dateText(at(150)), d, "WARNING", d, d, d, d, d, d},
        {"6", dateText(at(170)), "S ID Change:HALL 2", d, d, d, d, d, d, d},
        {"7", dateText(at(180)), "1.25 vol%", "20.9 vol%", d, d, d, d, "21.5 C", "3 ppm"},
    };
    ASSERT_EQ(table.Rows(), expected.size());
    for (int r = 0; r < table.Rows(); ++r)
        EXPECT_EQ(row(r), expected[r]) << "row " << r;

    EXPECT_EQ(back(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(back(5, 3), QColor(255, 128, 0));
    EXPECT_FALSE(back(5, 2).isValid()); // the unit code's cell
    EXPECT_FALSE(back(6, 2).isValid()); // a station ID change has no colour
    EXPECT_FALSE(back(2, 3).isValid());
    EXPECT_TRUE(table.gridModel()->Style(3, 3).font.value_or(QFont()).bold());

    // Data Count leaves the hidden event out.
    EXPECT_EQ(summary.TextMatrix(6, 0), "Data Count");
    EXPECT_EQ(summary.TextMatrix(6, 8), "7");
    // Nameless channels and channel 7 (outside the hidden service mode) are hidden.
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(table.ColHidden(c), (c >= 4 && c <= 7) || c == 9) << c;
    EXPECT_EQ(table.gridModel()->ColAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(table.gridModel()->ColAlignment(2), Qt::AlignCenter);
}

TEST_F(TrendTable, ModesOfTheIntervalTable)
{
    clsInterval log;
    tableIntervalLog(log);
    summary.setCols(9);
    summary.setRows(18);

    IntervalTableOptions eventOnly;
    eventOnly.eventOnly = true;
    BrowseTrendTables::ShowIntervalTable(table, summary, log, eventOnly);
    ASSERT_EQ(table.Rows(), 4);
    EXPECT_EQ(row(1).mid(0, 4), (QStringList{"1", dateText(at(60)), "-----", "ALARM"}));
    EXPECT_EQ(row(3)[0], "3");
    EXPECT_EQ(summary.TextMatrix(6, 1), "7"); // Event Only does not change the count

    // Debug mode: the range events get rows and their codes' texts.
    IntervalTableOptions debug;
    debug.debugMode = true;
    BrowseTrendTables::ShowIntervalTable(table, summary, log, debug);
    ASSERT_EQ(table.Rows(), 9);
    EXPECT_EQ(row(4).mid(1, 3), (QStringList{dateText(at(90)), "LEL", "-----"}));
    EXPECT_EQ(row(6).mid(2, 2), (QStringList{"vol", "WARNING"}));
    EXPECT_EQ(summary.TextMatrix(6, 1), "8");

    // The hidden service mode shows the named channel 7.
    IntervalTableOptions hiddenMode;
    hiddenMode.hiddenMode = true;
    BrowseTrendTables::ShowIntervalTable(table, summary, log, hiddenMode);
    EXPECT_FALSE(table.ColHidden(9));
    EXPECT_FALSE(table.ColHidden(8));
}

TEST_F(TrendTable, RangeChannelThatIsNoCombustibleReadsAsAnyGas)
{
    clsInterval log;
    setHeader(log, QStringLiteral("iv"), kTableStart, 60);
    setGas(log, 0, gas("O2", 25, 1, "vol%"));
    for (int ch = 1; ch < 8; ++ch)
        setGas(log, ch, Gas{});
    log.AddValue(0, at(0), 20.9f);
    log.AddValue(0, at(60), 30);
    summary.setCols(9);
    summary.setRows(18);
    BrowseTrendTables::ShowIntervalTable(table, summary, log, {});
    EXPECT_EQ(table.TextMatrix(1, 2), "20.9 vol%");
    EXPECT_EQ(table.TextMatrix(2, 2), "OVER");
}

TEST_F(TrendTable, TableStopsAtItsLimitDate)
{
    clsInterval log;
    tableIntervalLog(log);
    log.AddValue(0, OaDate::fromParts(2099, 1, 2), 100);
    summary.setCols(9);
    summary.setRows(18);
    summary.setTextMatrix(2, 1, "unchanged");
    BrowseTrendTables::ShowIntervalTable(table, summary, log, {});
    // Every sample and event still counts in the row count; the rows after
    // the last written one stay empty.
    ASSERT_EQ(table.Rows(), 9);
    EXPECT_EQ(table.TextMatrix(7, 0), "7");
    EXPECT_EQ(table.TextMatrix(8, 0), "");
    // Without an end time the summary's time span stays as built.
    EXPECT_EQ(summary.TextMatrix(2, 1), "unchanged");
}

TEST_F(TrendTable, ASampleAtTheLimitDateItselfIsKept)
{
    // The table ends only at a time later than 2099-01-01 00:00:00: a sample
    // of exactly that time is a row; the one a second later ends the table.
    clsInterval log;
    tableIntervalLog(log);
    const OaDate limit = OaDate::fromParts(2099, 1, 1);
    log.AddValue(0, limit, 100);
    log.AddValue(0, limit.addSeconds(1), 200);
    summary.setCols(9);
    summary.setRows(18);
    BrowseTrendTables::ShowIntervalTable(table, summary, log, {});
    // Four samples and three shown events, then the sample at the limit.
    ASSERT_EQ(table.Rows(), 10);
    EXPECT_EQ(table.TextMatrix(8, 0), "8");
    EXPECT_EQ(table.TextMatrix(8, 1), dateText(limit));
    EXPECT_EQ(table.TextMatrix(9, 0), "");
}

TEST_F(TrendTable, AlarmTableMarksAndCentresTheAlarmRow)
{
    clsAlarm log;
    setHeader(log, QStringLiteral("al"), kTableStart, 5);
    setGas(log, 0, gas("CH4", 50000, 0, "ppm", 50000));
    setGas(log, 1, gas("O2", 25, 1, "vol%"));
    for (int ch : {2, 3, 4, 5})
        setGas(log, ch, Gas{});
    setGas(log, 6, gas("Temperature", 70, 1, "C"));
    log.setDataCount(720);
    for (int i = 0; i < 720; ++i) {
        log.setDateTimes(i, at(5 * (i - 360)));
        log.setValue(0, i, i == 0 ? -10253.0f : 12500.0f);
        log.setValue(1, i, 20.9f);
        for (int ch : {2, 3, 4, 5})
            log.setValue(ch, i, -10254);
        log.setValue(6, i, 21.5f);
    }
    table.resize(600, 20 * table.verticalHeader()->defaultSectionSize() + 40);
    table.show();

    const struct {
        int unit;
        const char *text;
    } units[] = {{-10131, "25 %LEL"}, {-10132, "12500 ppm"}, {-10133, "1.25 vol%"}};
    for (const auto &u : units) {
        BrowseTrendTables::ShowAlarmTable(table, log, u.unit);
        ASSERT_EQ(table.Rows(), 721);
        ASSERT_EQ(table.Cols(), 9);
        EXPECT_EQ(table.TextMatrix(361, 2), u.text);
        EXPECT_EQ(table.TextMatrix(361, 3), "20.9 vol%"); // not combustible: its own unit
        EXPECT_EQ(table.TextMatrix(1, 2), "*****");       // a value code, whatever the unit
    }
    EXPECT_EQ(table.TextMatrix(0, 8), "Temperature");
    EXPECT_EQ(table.TextMatrix(361, 0), "361");
    EXPECT_EQ(table.TextMatrix(361, 1), dateText(kTableStart));
    EXPECT_FALSE(back(361, 0).isValid());
    for (int c = 1; c < 9; ++c)
        EXPECT_EQ(back(361, c), QColor(255, 0, 0)) << c;
    EXPECT_FALSE(back(360, 2).isValid());
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(table.ColHidden(c), c >= 4 && c <= 7) << c;
    const int top = table.TopRow(), bottom = table.BottomRow();
    EXPECT_LT(top, 361);
    EXPECT_GT(bottom, 361);
    EXPECT_LE(std::abs((top + bottom) / 2 - 361), 1) << top << ".." << bottom;

    // A short alarm trend has no alarm row to mark.
    log.setDataCount(300);
    BrowseTrendTables::ShowAlarmTable(table, log, -10132);
    EXPECT_EQ(table.Rows(), 301);
    for (int r = 1; r < 301; ++r)
        ASSERT_FALSE(back(r, 2).isValid()) << r;
}
