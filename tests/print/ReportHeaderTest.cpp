// The Property/Value block: identity rows per log kind, the period rule, the
// per-gas rows copied from the summary grid with hidden gases closed up.

#include "PrintSupport.h"
#include "RecordingSurface.h"

#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsSnapShot.h"
#include "shared/modMainLocale.h"
#include "support/LanguageScope.h"
#include "support/LocaleScope.h"
#include "ui/print/frmPrint.h"

#include <gtest/gtest.h>

namespace {

using printtest::GridSource;

// Expected dates are built by the formatter at the moment of the call, so compare them while the
// language and locale the report printed under are still in force.
QString headerDateText(OaDate d)
{
    return modMain::FormatDateTimeText(d, QStringLiteral("General Date"));
}

// A summary grid of nine columns and eighteen rows with three gases in
// columns 1 to 3 and the other three hidden.
void fillHeaderIntervalSummary(VsGridModel &g)
{
    g.setRows(18);
    g.setCols(9);
    g.setFixedRows(1);
    // Row 8 is the gas heading. The columns hidden below carry "----(---)", a text used nowhere
    // else in this grid, so finding it on the page means a hidden column was printed.
    g.setRowTexts(8, 0,
                  {"Gas(FullScale)", "CH4(100%LEL)", "O2(25.0vol%)", "CO(500ppm)", "----(---)", "----(---)",
                   "----(---)", "----(---)", "----(---)"});
    const char *labels[] = {"Avg",     "Max",   "Max Date/Time", "Min", "Min Date/Time",
                            "Warning", "Alarm", "STEL",          "TWA"};
    // Row r takes labels[r - 9], so row 9 is Avg and row 17 is TWA. The cells carry their row
    // number: Max sits in row 10 and reads a10, b10, -----, which the interval test looks for.
    // Adding a label means moving the loop's end with it.
    for (int r = 9; r <= 17; ++r)
        g.setRowTexts(r, 0,
                      {labels[r - 9], QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r),
                       QStringLiteral("-----")});
    for (int c = 4; c <= 8; ++c)
        g.setColHidden(c, true);
}

// The log starts at midnight on 4 March 2026 and holds five samples and one event, which the
// header counts together as 6. withEnd chooses between a real end date and 1 January 1900, for
// which the header prints no end.
std::shared_ptr<clsInterval> headerIntervalLog(bool withEnd)
{
    auto log = std::make_shared<clsInterval>();
    log->setGasBaseInfo(0, QStringLiteral("Tank walk"));
    log->setGasBaseInfo(2, RecordVariant::fromDate(OaDate::fromParts(2026, 3, 4, 0, 0, 0)));
    log->setGasBaseInfo(3, RecordVariant::fromDate(withEnd ? OaDate::fromParts(2026, 3, 5, 8, 30, 0)
                                                           : OaDate::fromParts(1900, 1, 1)));
    // Entries 6 and 8 come back as User ID and Serial No. Their dash runs differ in length, 16 and
    // 20, so the expectations would notice the two being swapped.
    log->setGasBaseInfo(6, QStringLiteral("----------------"));
    log->setGasBaseInfo(7, QStringLiteral("Station 7"));
    log->setGasBaseInfo(8, QStringLiteral("--------------------"));
    log->setGasBaseInfo(10, 60);
    // Samples lie at 00:00 to 00:04 with the values 0 to 4. The event that follows at 00:02:30
    // falls between two of them and shares no sample's time.
    for (int i = 0; i < 5; ++i)
        log->AddValue(0, OaDate::fromParts(2026, 3, 4, 0, i, 0), float(i));
    log->AddEvents(0, OaDate::fromParts(2026, 3, 4, 0, 2, 30), -10002, OaDate::fromParts(2026, 3, 4),
                   QString());
    return log;
}

struct Printed {
    RecordingSurface s{15000, 11000};
};

// Prints one header on a surface of 15000 by 11000 and checks positions as well as texts. The
// expected coordinates are fractions of that size, so changing the surface means working out the
// numbers again.
TEST(ReportHeader, IntervalTrendWithoutEndDatePrintsItsPeriodEndingInTo)
{
    LanguageScope language(modMain::TextLanguage::English);
    // The locale is fixed because a check below looks for midnight as 12:00:00, which needs a
    // twelve-hour clock.
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    GridSource main;
    fillHeaderIntervalSummary(main.grid(ReportSource::Grid::Summary));
    ReportRequest r;
    r.DataType = 1;
    r.IntervalData = headerIntervalLog(false);
    r.frmObj = &main;
    frmPrint report(r);
    RecordingSurface s(15000, 11000);
    s.CurrentY = 3000; // a title reaching lower does not move the block
    report.PrintReportHeader(s);

    ASSERT_GE(s.texts.size(), 2);
    EXPECT_EQ(s.texts[0].text, QStringLiteral("Property"));
    EXPECT_DOUBLE_EQ(s.texts[0].y, 550); // one twentieth of the height
    EXPECT_DOUBLE_EQ(s.texts[0].x, 300); // 0.02 of the width
    EXPECT_EQ(s.texts[1].text, QStringLiteral("Value"));
    EXPECT_DOUBLE_EQ(s.texts[1].x, 3000); // 0.2 of the width

    const RecordedText *period = s.find(QStringLiteral("Sampling Date/Time"));
    ASSERT_NE(period, nullptr);
    const QStringList row = s.rowAt(1, period->y);
    ASSERT_EQ(row.size(), 2);
    // With 1 January 1900 as the end, the text stops after " to ", trailing space included. The
    // row still has its two texts, label and value.
    EXPECT_EQ(row[1], headerDateText(OaDate::fromParts(2026, 3, 4)) + QStringLiteral(" to "));
    EXPECT_TRUE(row[1].contains(QLatin1String("12:00:00"))); // midnight keeps its time

    // Takes the second text on the label's row. A label that was not printed gives "<missing>",
    // while value(1) gives an empty string for a row without a value, so a failed comparison tells
    // the two apart.
    auto valueOf = [&](const char *label) {
        const RecordedText *t = s.find(QString::fromUtf8(label));
        return t ? s.rowAt(1, t->y).value(1) : QStringLiteral("<missing>");
    };
    EXPECT_EQ(valueOf("Name"), QStringLiteral("Tank walk"));
    EXPECT_EQ(valueOf("Serial No."), QString(20, QLatin1Char('-')));
    EXPECT_EQ(valueOf("User ID"), QString(16, QLatin1Char('-')));
    EXPECT_EQ(valueOf("Data Count"), QStringLiteral("6")); // five samples and one event
    EXPECT_EQ(valueOf("Interval Time (sec)"), QStringLiteral("60"));

    // Per-gas block: the label at 0.02, the three gases centred in 0.2-0.3,
    // 0.3-0.4 and 0.4-0.5 of the width, the hidden gases closed up.
    const RecordedText *max = s.find(QStringLiteral("Max"));
    ASSERT_NE(max, nullptr);
    EXPECT_DOUBLE_EQ(max->x, 300);
    // The row is drawn label first and then its gases from left to right, so at + 1 to at + 3 are
    // the three gas cells of Max.
    const int at = s.indexOf(QStringLiteral("Max"));
    EXPECT_EQ(s.texts[at + 1].text, QStringLiteral("a10"));
    // A gas column is 1500 wide, a tenth of the page. The surface measures "a10" as 300 and
    // "-----" as 500, which centres the three texts at 3600, 5100 and 6500.
    EXPECT_DOUBLE_EQ(s.texts[at + 1].x, 3000 + (1500 - 300) / 2.0);
    EXPECT_DOUBLE_EQ(s.texts[at + 2].x, 4500 + (1500 - 300) / 2.0);
    EXPECT_EQ(s.texts[at + 3].text, QStringLiteral("-----"));
    EXPECT_DOUBLE_EQ(s.texts[at + 3].x, 6000 + (1500 - 500) / 2.0);
    for (const char *label : {"Gas(FullScale)", "Avg", "Max Date/Time", "Min", "Min Date/Time", "Warning",
                              "Alarm", "STEL", "TWA"})
        EXPECT_NE(s.find(QString::fromUtf8(label)), nullptr) << label;
    EXPECT_EQ(s.find(QStringLiteral("----(---)")), nullptr);

    // A thin rule under the heading and the identity rows, a thick one closing.
    ASSERT_EQ(s.lines.size(), 3);
    EXPECT_EQ(s.lines[0].width, 1);
    EXPECT_DOUBLE_EQ(s.lines[0].y1, 550 + 220 + 30);
    EXPECT_EQ(s.lines[1].width, 1);
    EXPECT_EQ(s.lines[2].width, 4);
    // The block leaves the pen at the right end of its closing rule and sets the line width back
    // to 1, so the thick rule does not carry over into what is drawn next.
    EXPECT_DOUBLE_EQ(s.CurrentY, s.lines[2].y1);
    EXPECT_DOUBLE_EQ(s.CurrentX, 15000);
    EXPECT_EQ(s.DrawWidth, 1);
}

// Uses the same log and summary as the interval test, with an end date and kind 9, so the
// differences in the block come from the kind alone.
TEST(ReportHeader, BarHoleLogPrintsDashesForItsCountAndFiveGasRows)
{
    LanguageScope language(modMain::TextLanguage::English);
    GridSource main;
    fillHeaderIntervalSummary(main.grid(ReportSource::Grid::Summary));
    ReportRequest r;
    r.DataType = 9;
    r.IntervalData = headerIntervalLog(true);
    r.frmObj = &main;
    frmPrint report(r);
    RecordingSurface s;
    report.PrintReportHeader(s);
    EXPECT_EQ(s.find(QStringLiteral("Data Count")), nullptr);
    const RecordedText *serial = s.find(QStringLiteral("Serial No."));
    // The search matches whole texts, so the 16 and 20 dashes of the identity rows do not count.
    // In a gas row "-----" is the last cell and a label follows it, so two in a row can only be
    // the label and value that replace Data Count.
    const int dashes = s.indexOf(QStringLiteral("-----"));
    ASSERT_GE(dashes, 0);
    EXPECT_EQ(s.texts[dashes + 1].text, QStringLiteral("-----"));
    EXPECT_GT(s.texts[dashes].y, serial->y);
    // Bar hole: gas header, Max, Max Date/Time, Min and Min Date/Time only.
    for (const char *label : {"Avg", "Warning", "Alarm", "STEL", "TWA"})
        EXPECT_EQ(s.find(QString::fromUtf8(label)), nullptr) << label;
    for (const char *label : {"Gas(FullScale)", "Max", "Max Date/Time", "Min", "Min Date/Time"})
        EXPECT_NE(s.find(QString::fromUtf8(label)), nullptr) << label;
}

// Both windows hold a summary of the same shape whose cells carry the window's own tag, so the tag
// found on the page tells which grid was read.
TEST(ReportHeader, AlarmTrendTakesItsGasRowsFromTheCallingWindow)
{
    LanguageScope language(modMain::TextLanguage::English);
    auto alarm = std::make_shared<clsAlarm>();
    alarm->setGasBaseInfo(0, QStringLiteral("Alarm log"));
    alarm->setGasBaseInfo(2, RecordVariant::fromDate(OaDate::fromParts(2026, 1, 2, 3, 4, 5)));
    // The count is set without adding samples, and the header has to print this number.
    alarm->setDataCount(720);
    GridSource main, search;
    auto fillAlarm = [](VsGridModel &g, const QString &tag) {
        g.setRows(13);
        g.setCols(8);
        g.setRowTexts(8, 0, {"Gas(FullScale)", "CO(500ppm)"});
        g.setRowTexts(9, 0, {"Warning", tag});
        g.setRowTexts(10, 0, {"Alarm", tag});
        g.setRowTexts(11, 0, {"STEL", tag});
        g.setRowTexts(12, 0, {"TWA", tag});
    };
    fillAlarm(main.grid(ReportSource::Grid::Summary), QStringLiteral("main"));
    fillAlarm(search.grid(ReportSource::Grid::Summary), QStringLiteral("search"));
    ReportRequest r;
    r.DataType = 2;
    r.AlarmData = alarm;
    r.frmObj = &search;
    r.MainWindow = &main;
    {
        frmPrint report(r);
        RecordingSurface s;
        report.PrintReportHeader(s);
        EXPECT_NE(s.find(QStringLiteral("search")), nullptr);
        EXPECT_EQ(s.find(QStringLiteral("main")), nullptr);
        EXPECT_NE(s.find(QStringLiteral("Alarm Date/Time")), nullptr);
        const RecordedText *count = s.find(QStringLiteral("Data Count"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(s.rowAt(1, count->y).value(1), QStringLiteral("720"));
    }
    // Entry 11 set to 2 changes the period's label from Alarm Date/Time to Sampling Date/Time. The
    // request shares the log, so the report built next sees the change.
    alarm->setGasBaseInfo(11, 2);
    {
        frmPrint report(r);
        RecordingSurface s;
        report.PrintReportHeader(s);
        EXPECT_EQ(s.find(QStringLiteral("Alarm Date/Time")), nullptr);
        EXPECT_NE(s.find(QStringLiteral("Sampling Date/Time")), nullptr);
    }
    // An interval trend's gas rows always come from the main window.
    ReportRequest ri;
    ri.DataType = 1;
    ri.IntervalData = headerIntervalLog(true);
    ri.frmObj = &search;
    ri.MainWindow = &main;
    // The main window's alarm summary is overwritten while the calling window keeps its own.
    // CH4(100%LEL) can therefore come from the main window alone.
    fillHeaderIntervalSummary(main.grid(ReportSource::Grid::Summary));
    frmPrint report(ri);
    RecordingSurface s;
    report.PrintReportHeader(s);
    EXPECT_NE(s.find(QStringLiteral("CH4(100%LEL)")), nullptr);
}

TEST(ReportHeader, HistorySnapshotAndLeakBlocksEndAsTheirKindSays)
{
    LanguageScope language(modMain::TextLanguage::English);
    struct Case {
        int kind;
        QStringList labels;
        int lines; // rules drawn
    };
    // Kinds 3 and 10 print no period and draw two rules. The other three print the period and the
    // serial number and draw three.
    const Case cases[] = {
        {3, {"Serial No.", "Station ID", "User ID", "Last Download"}, 2},
        {10, {"Serial No.", "Station ID", "User ID", "Last Download"}, 2},
        {11, {"Sampling Date/Time", "Serial No."}, 3},
        {16, {"Sampling Date/Time", "Serial No."}, 3},
        {13, {"Sampling Date/Time", "Serial No."}, 3},
    };
    for (const Case &c : cases) {
        // The request carries all three logs at once, so the kind alone decides which block is
        // printed. No window is given, because these kinds take no gas rows from a summary.
        ReportRequest r;
        r.DataType = c.kind;
        r.HistData = std::make_shared<clsHistory>();
        r.SnapData = std::make_shared<clsSnapShot>();
        r.LeakData = std::make_shared<clsLeak>();
        frmPrint report(r);
        RecordingSurface s;
        report.PrintReportHeader(s);
        QStringList labels;
        // Texts 0 and 1 are the headings Property and Value. From there label and value alternate,
        // so the even positions give the labels, provided that an empty value is drawn as a text
        // too.
        for (int i = 2; i < s.texts.size(); i += 2)
            labels << s.texts[i].text;
        EXPECT_EQ(labels, c.labels) << c.kind;
        EXPECT_EQ(s.lines.size(), c.lines) << c.kind;
        EXPECT_EQ(s.lines.last().width, 4) << c.kind;
    }
    // The snapshot's period is its power-on period, " - " between the ends.
    ReportRequest r;
    r.DataType = 11;
    r.SnapData = std::make_shared<clsSnapShot>();
    // Entries 4 and 5 hold the two ends of the period, here 08:00 and 17:00 on the same day. Both
    // ends print with their full date.
    r.SnapData->setGasBaseInfo(4, RecordVariant::fromDate(OaDate::fromParts(2026, 5, 1, 8, 0, 0)));
    r.SnapData->setGasBaseInfo(5, RecordVariant::fromDate(OaDate::fromParts(2026, 5, 1, 17, 0, 0)));
    frmPrint report(r);
    RecordingSurface s;
    report.PrintReportHeader(s);
    const RecordedText *period = s.find(QStringLiteral("Sampling Date/Time"));
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(s.rowAt(1, period->y).value(1), headerDateText(OaDate::fromParts(2026, 5, 1, 8, 0, 0)) +
                                                  QStringLiteral(" - ") +
                                                  headerDateText(OaDate::fromParts(2026, 5, 1, 17, 0, 0)));
}

TEST(ReportHeader, MissingLogOrSummaryIsAnErrorWithItsCause)
{
    ReportRequest r;
    r.DataType = 1;
    frmPrint report(r);
    RecordingSurface s;
    EXPECT_THROW(report.PrintReportHeader(s), ReportError);
    // The log is there now, but neither frmObj nor MainWindow is set, so the gas rows have no
    // summary to come from.
    r.IntervalData = headerIntervalLog(true); // no window with a summary
    frmPrint again(r);
    try {
        again.PrintReportHeader(s);
        // Reached only when nothing was thrown. The call is caught by hand because the cause has
        // to be read from the exception, which EXPECT_THROW does not hand over.
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.cause().contains(QLatin1String("summary")));
    }
}

} // namespace
