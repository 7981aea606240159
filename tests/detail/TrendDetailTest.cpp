// The per-gas grids of interval trends, bar-hole logs and alarm trends, and
// the readings at the alarm moment from the trend file.
#include "DetailFixture.h"

#include "records/AlarmMoment.h"

using namespace detailtest;

namespace {

// Stores log heads and trend files, opens them through a key made of the head's sequence number
// and a letter, and compares the grid's texts, merges, alignment, colours and hidden rows or
// columns. The head must be added first, since its number goes into the key, and a trend file must
// be in place before show is called. Letter K gives the 14-row grid of an alarm moment, G and a
// the 18-row grid of an interval or bar-hole log.
const QString kAlarmName = QStringLiteral("al01102030_SN:1?");

class TrendDetail : public DetailTest {
protected:
    // Set points that each exercise a display rule: a plain number, a marker, a value in the
    // second range, a gas switched off. The tests pair them with readings from momentFile, so a
    // change here alters the texts expected in rows 9 to 13.
    LogHeadRecord alarmHead()
    {
        LogHeadRecord h = headRecord(LogTypes::AlarmTrend, kAlarmName);
        h.Gas[0].Warning = 30;   // above the full scale of 25: still a number
        h.Gas[0].Alarm = -10000; // not set
        // Shown as stars, while the -10000 above gives dashes.
        h.Gas[0].STEL = -10253;
        h.Gas[1].Warning = 25;
        h.Gas[1].STEL = 200;
        h.Gas[1].TWA = 20;
        h.Gas[1].LoFlag = 8; // STEL in the second range
        // Readings under minus 5 become "-OVER", as the -6 in the first test does.
        h.Gas[2].LowerLimit = 5;
        // Its cells read dashes even with a stored reading of 50, yet its column stays visible.
        h.Gas[3].Enable = false; // fitted but off
        return h;
    }
    // A trend file of `records` records whose record 361 holds values.
    QByteArray momentFile(int records, const std::array<float, 8> &values, quint16 flags)
    {
        // A record takes 42 bytes, so record 361 starts at byte 360 * 42 = 15120; the others stay
        // zero-filled.
        QByteArray bytes(records * 42, '\0');
        // A shorter file has no record 361, and this check keeps it at its own length.
        if (records >= 361)
            bytes.replace(360 * 42, 42,
                          trendRecord(OaDate::fromParts(2019, 7, 1, 10, 20, 30), values, flags));
        return bytes;
    }
};

TEST_F(TrendDetail, AlarmMomentReadingsAndSetPoints)
{
    const qint64 seq = addHead(alarmHead());
    // O2 20.9; CO 600 (over 500); H2S -6 below minus 5; CH4 off; a stored 0.0
    // reads no data in gas 5 and -20000 a real 0 in gas 6 (both absent here).
    writeFile(trendPath(QStringLiteral("07/19"), kAlarmName),
              momentFile(720, {20.9f, 600.0f, -6.0f, 50.0f, 0.0f, -20000.0f, 0, 0}, 0));
    show(key(seq, 'K'));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    // Row 8 holds the gas titles with their full scales, row 9 the readings, and rows 10 to 13
    // warning, alarm, STEL and TWA.
    ASSERT_EQ(grid.Rows(), 14);
    ASSERT_EQ(grid.Cols(), 7);
    EXPECT_EQ(column(0), (QStringList{text(5604), text(5606), text(5616), text(5608), text(5609), text(5610),
                                      text(5611), text(5612), text(5750), text(5605), text(5642), text(5643),
                                      text(5644), text(5645)}));
    EXPECT_EQ(row(1), QStringList{text(5606)} + QStringList(6, kAlarmName));
    EXPECT_EQ(grid.TextMatrix(2, 3), when(OaDate::fromParts(2019, 7, 1, 10, 20, 30)));
    EXPECT_EQ(grid.TextMatrix(4, 1), QStringLiteral("ST 1"));
    EXPECT_EQ(grid.TextMatrix(6, 1), QStringLiteral("720"));
    EXPECT_EQ(row(8).mid(1, 4),
              (QStringList{QStringLiteral("O2(25.0%)"), QStringLiteral("CO(500ppm)"),
                           QStringLiteral("H2S(30.0ppm)"), QStringLiteral("CH4(100%LEL)")}));
    EXPECT_EQ(row(9).mid(1, 4), (QStringList{QStringLiteral("20.9 %"), QStringLiteral("OVER"),
                                             QStringLiteral("-OVER"), QStringLiteral("-----")}));
    EXPECT_EQ(column(1).mid(10), (QStringList{QStringLiteral("30.0 %"), QStringLiteral("-----"),
                                              QStringLiteral("*****"), QStringLiteral("-----")}));
    // LoFlag 8 moves STEL alone to vol%; the warning point and TWA keep ppm.
    EXPECT_EQ(column(2).mid(10), (QStringList{QStringLiteral("25 ppm"), QStringLiteral("-----"),
                                              QStringLiteral("200 vol%"), QStringLiteral("20 ppm")}));
    EXPECT_EQ(column(4).mid(9), QStringList(5, QStringLiteral("-----")));
    EXPECT_EQ(hiddenCols(), (QList<int>{5, 6}));
    // In the title row the gas cells carry a background colour and the label cell in column 0 does
    // not.
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(back(8, c).isValid(), c >= 1) << c;
    for (int r = 9; r < 14; ++r)
        EXPECT_FALSE(back(r, 1).isValid());
    // Row 1 repeats one name across the six gas columns, shown as a single merged cell; the
    // differing titles in row 8 stay apart.
    EXPECT_EQ(span(1, 1), 6);
    EXPECT_EQ(span(8, 1), 1);
    EXPECT_EQ(span(12, 1), 1);
    EXPECT_TRUE(centred(align(9, 1)));
    EXPECT_FALSE(centred(align(1, 1)));
}

TEST_F(TrendDetail, AlarmMomentReaderValueRules)
{
    const qint64 seq = addHead(alarmHead());
    const QString path = trendPath(QStringLiteral("07/19"), kAlarmName);
    // The ':' and '?' of the name become '_' in the file name, and folder id 07/19 turns into the
    // folders 19/07.
    EXPECT_TRUE(path.contains(QStringLiteral("/19/07/al01102030_SN_1_.Das")));
    // Bits 1 and 2 are set, which gives a loFlag of 1 for the second and third gas.
    writeFile(path, momentFile(720, {0.0f, -20000.0f, 1.5f, -10253.0f, 7, 8, 9, 10}, 0b000110));
    AlarmMoment::Readings r;
    ASSERT_TRUE(AlarmMoment::ReadAlarmMoment(AppGlobals::DatabasePath, dataFolder, seq, kModel, r));
    // A stored 0.0 turns into the no-data marker -10000 and -20000 into 0, while -10253 passes
    // unchanged. The record holds eight values, of which the first six are returned.
    EXPECT_EQ(r.value, (std::array<float, 6>{-10000.0f, 0.0f, 1.5f, -10253.0f, 7, 8}));
    EXPECT_EQ(r.loFlag, (std::array<int, 6>{0, 1, 1, 0, 0, 0}));
}

TEST_F(TrendDetail, ShortMissingAndOutsideTrendFilesShowNoReadings)
{
    struct Case {
        const char *name;
        int bytes; // -1: no file
        QString folderId;
        bool reported;
    };
    // 360 records end exactly where record 361 would begin, and the second file stops 10 bytes
    // before that record ends. Both give dashes silently; a missing file or a folder outside the
    // data folder is also reported.
    const Case cases[] = {
        {"360 records", 360 * 42, QStringLiteral("07/19"), false},
        {"record 361 cut short", 361 * 42 - 10, QStringLiteral("07/19"), false},
        {"no file", -1, QStringLiteral("07/19"), true},
        {"folder outside the data folder", 720 * 42, QStringLiteral("../.."), true},
    };
    // An earlier alarm trend's readings must not carry over.
    const qint64 first = addHead(alarmHead());
    writeFile(trendPath(QStringLiteral("07/19"), kAlarmName), momentFile(720, {1, 2, 3, 4, 5, 6, 7, 8}, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass first fills the reading row from a good file, so a value left over from it
        // would break the dashes expected below.
        show(key(first, 'K'));
        ASSERT_EQ(grid.TextMatrix(9, 1), QStringLiteral("1.0 %"));
        LogHeadRecord h = alarmHead();
        // The first three letters give each case its own name, such as al360, so the case without
        // a file can't pick up one written earlier.
        h.Names = QStringLiteral("al%1").arg(QString::fromLatin1(c.name).left(3));
        h.FolderID = c.folderId;
        const qint64 seq = addHead(h);
        if (c.bytes >= 0) {
            // The file goes under 07/19 even when the head names ../.., so that case must fail on
            // the folder id although a full file exists.
            const QString path = trendPath(QStringLiteral("07/19"), h.Names);
            writeFile(path, momentFile(720, {1, 2, 3, 4, 5, 6, 7, 8}, 0).left(c.bytes));
        }
        show(key(seq, 'K'));
        // The count is per show, not a running total: the last two cases both expect 1.
        EXPECT_EQ(reports.size(), c.reported ? 1 : 0);
        ASSERT_EQ(grid.Rows(), 14);
        EXPECT_EQ(row(9).mid(1, 3), QStringList(3, QStringLiteral("-----")));
        EXPECT_EQ(grid.TextMatrix(10, 1), QStringLiteral("30.0 %")); // the set points still show
    }
}

TEST_F(TrendDetail, NoLogHeadRowShowsTheHeaderRowOnly)
{
    // This test adds no head, so number 99 matches nothing and the letter alone settles the row
    // count.
    for (char letter : {'K', 'G', 'a'}) {
        show(key(99, letter));
        EXPECT_EQ(grid.Rows(), letter == 'K' ? 14 : 18);
        EXPECT_EQ(row(0), (QStringList{text(5604)} + QStringList(6, text(5605))));
        EXPECT_EQ(row(1).join(QString()), QString());
        EXPECT_EQ(hiddenCols(), QList<int>{});
        EXPECT_TRUE(reports.isEmpty());
    }
}

TEST_F(TrendDetail, IntervalRowsFlagsAndTimes)
{
    LogHeadRecord h = headRecord(LogTypes::Interval);
    h.LunchBreak = 1;
    h.Gas[0].Avr = 2.4f; // second range by bit 32: 0 decimals, vol%
    // 32 puts the average in the second range and 128 the minimum; the maximum stays in the first.
    h.Gas[0].LoFlag = 32 | 128;
    h.Gas[0].Max = 30; // over 25 in the first range
    h.Gas[0].MaxDate = OaDate::fromParts(2019, 7, 1, 11, 0, 0);
    h.Gas[0].Min = 300; // over 250 in the second range
    h.Gas[0].MinDate = OaDate::missing();
    h.Gas[0].Warning = 99; // set points never OVER
    h.Gas[1].Max = -10254;
    h.Gas[1].Min = -10000;
    h.Gas[1].MinDate = OaDate::missing();
    h.Gas[2].Avr = -6;
    h.Gas[2].LowerLimit = 5;
    h.Gas[2].Warning = -6;
    const qint64 g = addHead(h);
    show(key(g, 'G'));
    ASSERT_EQ(grid.Rows(), 18);
    const QString period = when(h.Dates) + QStringLiteral(" (After Lunch break)  to ") + when(h.Last);
    EXPECT_EQ(grid.TextMatrix(2, 6), period);
    EXPECT_EQ(row(6), (QStringList{text(5611)} + QStringList(6, QStringLiteral("720"))));
    // Rows 9 to 13 are the average, the maximum and its time, the minimum and its time; rows 14 to
    // 17 are the set points. Too high a value reads "OVER" in the first range and "over" in the
    // second, and a missing time gives stars.
    EXPECT_EQ(column(1).mid(9),
              (QStringList{QStringLiteral("2 vol%"), QStringLiteral("OVER"),
                           modMain::FormatDateNoYear(30, h.Gas[0].MaxDate), QStringLiteral("over"),
                           QStringLiteral("*****"), QStringLiteral("99.0 %"), QStringLiteral("-----"),
                           QStringLiteral("-----"), QStringLiteral("-----")}));
    EXPECT_EQ(column(2).mid(10, 4), (QStringList{QStringLiteral("-----"), QStringLiteral("-----"),
                                                 QStringLiteral("-----"), QStringLiteral("*****")}));
    // With a lower limit of 5 the average of -6 reads "-OVER", but the same -6 as a warning point
    // is printed as a number.
    EXPECT_EQ(grid.TextMatrix(9, 3), QStringLiteral("-OVER"));
    EXPECT_EQ(grid.TextMatrix(14, 3), QStringLiteral("-6.0 ppm"));
    EXPECT_EQ(hiddenRows(), QList<int>{});
    EXPECT_FALSE(centred(align(11, 2)));
    EXPECT_TRUE(centred(align(12, 2)));

    // No end and no lunch break; a bar-hole log hides its average and set points.
    h.LunchBreak = 0;
    h.Last = OaDate::missing();
    h.Types = LogTypes::BarHole;
    const qint64 a = addHead(h);
    show(key(a, 'a'));
    EXPECT_EQ(grid.TextMatrix(2, 1), when(h.Dates) + QStringLiteral(" to "));
    // Even the label cell reads dashes here, and the seven equal cells merge into one, hence the
    // span of 7 below.
    EXPECT_EQ(row(6), QStringList(7, QStringLiteral("-----")));
    EXPECT_EQ(hiddenRows(), (QList<int>{9, 14, 15, 16, 17}));
    EXPECT_EQ(span(6, 0), 7);
}

} // namespace
