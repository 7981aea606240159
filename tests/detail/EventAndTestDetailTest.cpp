// The event previews and the bump-test and calibration-history blocks.
#include "DetailFixture.h"

using namespace detailtest;

namespace {

// Stores log heads and their event or test rows through the fixture, has a preview filled by
// show(), then checks the grid's texts, row counts and alignment. Each case runs in the same
// order: addHead gives the sequence number, addRow hangs rows on it, and show takes a key made of
// that number and the letter that picks the kind of preview. The event cases share a log builder
// with evenly spaced dates, so a row's date tells which event it came from. The bump-test and
// calibration cases share a full seven-gas row and overwrite single columns to reach one rule at a
// time.
class EventDetail : public DetailTest {
protected:
    // n events of a log, the k-th (0 = oldest) one minute after the one before.
    qint64 eventLog(int types, const QString &table, int n)
    {
        // The head comes first because its sequence number ties the event rows to the log; the
        // caller needs the same number to build the key.
        const qint64 seq = addHead(headRecord(types));
        for (int k = 0; k < n; ++k) {
            // Rows are stored oldest first, so a preview that kept the stored order would fail the
            // newest-first checks.
            const QString d = eventDate(k).toIsoText();
            if (table == QLatin1String("Power_Event"))
                addRow(table, seq,
                       {{QStringLiteral("Dates"), d}, {QStringLiteral("Power_Type"), k % 2 ? -1 : 0}});
            else if (table == QLatin1String("Setting_Event"))
                addRow(table, seq,
                       {{QStringLiteral("Dates"), d},
                        {QStringLiteral("ChangeDate"), eventDate(k + 100).toIsoText()}});
            else
                addRow(table, seq,
                       {{QStringLiteral("Dates"), d},
                        {QStringLiteral("GasNo"), k % 16},
                        {QStringLiteral("GasName"), QStringLiteral("G%1").arg(k)},
                        {QStringLiteral("Alarm_Type"), -10002}});
        }
        return seq;
    }
    // Dates start at 08:00 and step by a minute: eventDate(3) is 08:03 and eventDate(100) is
    // 09:40, which keeps the shifted ChangeDate values clear of the Dates values of these short
    // logs.
    static OaDate eventDate(int k) { return OaDate::fromParts(2024, 5, 1, 8, 0, 0).addSeconds(60.0 * k); }
};

TEST_F(EventDetail, RowCountsNewestFirstAndTheTotalRow)
{
    struct Member {
        char letter;
        int types;
        const char *table;
        int cols;
    };
    const Member members[] = {{'P', 7, "Power_Event", 2},
                              {'z', 14, "Setting_Event", 2},
                              {'W', 6, "Trouble_Event", 4},
                              {'V', 5, "Alarm_Event", 4}};
    for (const Member &m : members) {
        // The counts sit on the edges of the layout: no event, one, the last count listed in full
        // (10) and the first one cut short (11).
        for (int n : {0, 1, 10, 11}) {
            SCOPED_TRACE(std::string(1, m.letter) + " " + std::to_string(n));
            const qint64 seq = eventLog(m.types, QString::fromLatin1(m.table), n);
            show(key(seq, m.letter));
            ASSERT_EQ(grid.Cols(), m.cols);
            // An empty log still has a blank row under the headings. With 11 events the grid stays
            // at 11 rows: the headings, eight events, a blank row and the total. It is an ASSERT
            // because the checks below read fixed row numbers.
            ASSERT_EQ(grid.Rows(), n == 0 ? 2 : (n <= 10 ? n + 1 : 11));
            EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("DateTime"));
            if (n == 0) {
                EXPECT_EQ(row(1).join(QString()), QString());
            }
            // Newest first: the row 1 event is the last one stored.
            const int dateOffset = m.letter == 'z' ? 100 : 0;
            if (n > 0) {
                // For 'z' the cell holds ChangeDate, not Dates: with n = 1 it expects 09:40,
                // although the event's own Dates value is 08:00.
                EXPECT_EQ(grid.TextMatrix(1, 0), when(eventDate(n - 1 + dateOffset)));
            }
            if (n == 10) {
                // All ten, newest first: rows 9 and 10 hold the two oldest,
                // and no row counts the rest.
                for (int r = 1; r <= 10; ++r)
                    EXPECT_EQ(grid.TextMatrix(r, 0), when(eventDate(10 - r + dateOffset))) << r;
                for (int r = 0; r < grid.Rows(); ++r)
                    for (int c = 0; c < grid.Cols(); ++c)
                        EXPECT_FALSE(grid.TextMatrix(r, c).contains(QStringLiteral("Total")) ||
                                     grid.TextMatrix(r, c) == QStringLiteral("..."))
                            << r << "," << c;
            }
            if (n == 11) {
                // Row 1 holds event 10, so row 8 holds event 10 - 7 = 3; events 0 to 2 are counted
                // in the total but not listed.
                EXPECT_EQ(grid.TextMatrix(8, 0), when(eventDate(3 + dateOffset)));
                EXPECT_EQ(row(9).join(QString()), QString());
                if (m.cols == 2) {
                    EXPECT_EQ(row(10),
                              (QStringList{QStringLiteral("..."), QStringLiteral("Total 11 Datas")}));
                } else {
                    // With four columns the word and the number get a cell each, and the last cell
                    // stays empty; the two-column grids put both in one cell.
                    EXPECT_EQ(row(10), (QStringList{QStringLiteral("..."), QStringLiteral("Total"),
                                                    QStringLiteral("11 Datas"), QString()}));
                }
            }
            EXPECT_TRUE(centred(align(0, 0)));
            // The second column of the data rows is centred in the four-column grids alone; the
            // date column is centred only in its heading.
            EXPECT_EQ(centred(align(1, 1)), m.cols == 4);
            EXPECT_FALSE(centred(align(1, 0)));
        }
    }
}

TEST_F(EventDetail, CellTexts)
{
    const qint64 p = addHead(headRecord(LogTypes::PowerEvents));
    addRow(QStringLiteral("Power_Event"), p,
           {{QStringLiteral("Dates"), QStringLiteral("2024-05-01 00:00:00")},
            {QStringLiteral("Power_Type"), -1}});
    // This older event is stored after the newer one, the reverse of eventLog's order, so row 1
    // can only come out right if the preview sorts by date.
    addRow(QStringLiteral("Power_Event"), p,
           {{QStringLiteral("Dates"), QStringLiteral("2024-04-30 10:00:00")},
            {QStringLiteral("Power_Type"), 0}});
    show(key(p, 'P'));
    EXPECT_EQ(row(1), (QStringList{when(OaDate::fromParts(2024, 5, 1)), QStringLiteral("ON")}));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("OFF"));
    EXPECT_TRUE(grid.TextMatrix(1, 0).contains(QStringLiteral("00:00"))); // midnight still shows its time

    const qint64 v = addHead(headRecord(LogTypes::AlarmEvents));
    struct Ev {
        int gasNo;
        int code;
        QString ch, event;
    };
    // The channel shown is GasNo plus one (0 gives 1, 5 gives 6), while 15 gives a dash. A code
    // without a text, here -12345, leaves the event cell empty and keeps the row.
    const Ev evs[] = {{15, -10002, QStringLiteral("-"), QStringLiteral("ALARM")},
                      {0, -10253, QStringLiteral("1"), QStringLiteral("NODATA")},
                      {5, -12345, QStringLiteral("6"), QString()}};
    // The dates fall as i rises (08:10, 08:09, 08:08), so evs[i] lands on row i + 1. The
    // apostrophe in the gas name must come through storing and reading unchanged.
    for (int i = 0; i < 3; ++i)
        addRow(QStringLiteral("Alarm_Event"), v,
               {{QStringLiteral("Dates"), eventDate(10 - i).toIsoText()},
                {QStringLiteral("GasNo"), evs[i].gasNo},
                {QStringLiteral("GasName"), QStringLiteral("Body's")},
                {QStringLiteral("Alarm_Type"), evs[i].code}});
    show(key(v, 'V'));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row(i + 1),
                  (QStringList{when(eventDate(10 - i)), evs[i].ch, QStringLiteral("Body's"), evs[i].event}));

    const qint64 z = addHead(headRecord(LogTypes::SettingEvents));
    addRow(QStringLiteral("Setting_Event"), z,
           {{QStringLiteral("Dates"), eventDate(1).toIsoText()},
            {QStringLiteral("ChangeDate"), eventDate(50).toIsoText()}});
    show(key(z, 'z'));
    // The date shown is ChangeDate, 08:50, and not the 08:01 stored in Dates.
    EXPECT_EQ(row(1), (QStringList{when(eventDate(50)), QStringLiteral("Change")}));
}

TEST_F(EventDetail, EqualDatesHaveOneOrderAndNullsShowEmpty)
{
    // Three events share one date, so the date alone can't order them; the one stored last must
    // come first.
    const qint64 w = addHead(headRecord(LogTypes::TroubleEvents));
    for (int i = 0; i < 3; ++i)
        addRow(QStringLiteral("Trouble_Event"), w,
               {{QStringLiteral("Dates"), eventDate(0).toIsoText()},
                {QStringLiteral("GasNo"), i},
                {QStringLiteral("GasName"), QStringLiteral("G%1").arg(i)}});
    // Stored last but expected on the last row: a null date sorts below the real dates and does
    // not follow the tie rule.
    addRow(QStringLiteral("Trouble_Event"), w, {{QStringLiteral("Dates"), QVariant()}});
    show(key(w, 'W'));
    EXPECT_TRUE(reports.isEmpty());
    // mid(1) drops the column's heading, leaving the names from row 1 down.
    EXPECT_EQ(column(2).mid(1),
              (QStringList{QStringLiteral("G2"), QStringLiteral("G1"), QStringLiteral("G0"), QString()}));
    EXPECT_EQ(row(4), (QStringList{QString(), QString(), QString(), QString()}));
}

// The sequence number is right, yet the three events must not appear: the log has to match the
// model as well as the key. The result looks like an empty log, headings and one blank row.
TEST_F(EventDetail, AnotherModelsLogShowsOnlyTheHeader)
{
    const qint64 seq = eventLog(LogTypes::PowerEvents, QStringLiteral("Power_Event"), 3);
    show(key(seq, 'P'), QStringLiteral("OTHER"));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(row(1), (QStringList{QString(), QString()}));
}

TEST_F(EventDetail, AnUnsetModelShowsTheLogStoredWithTheEmptyModel)
{
    // The writers store an unset model as the empty text; the preview finds
    // the log's row the same way.
    LogHeadRecord h = headRecord(LogTypes::PowerEvents);
    h.Model = QString();
    const qint64 seq = addHead(h);
    addRow(QStringLiteral("Power_Event"), seq,
           {{QStringLiteral("Dates"), eventDate(0).toIsoText()}, {QStringLiteral("Power_Type"), -1}});
    show(key(seq, 'P'), QString());
    // An empty preview has two rows too, so it is the text check below that proves the event was
    // found.
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(row(1), (QStringList{when(eventDate(0)), QStringLiteral("ON")}));
}

// ---- bump tests and calibrations

class TestBlocks : public DetailTest {
protected:
    // A test row: gases 1 to 4 as the head row's, gas 3 reading `before`.
    QVariantMap testRow(OaDate d, float before = 12.5f, int judge = 0)
    {
        QVariantMap m{{QStringLiteral("Dates"), d.toIsoText()}};
        // Read only for its gas settings and not stored, so the type passed here has no bearing on
        // the row.
        const LogHeadRecord h = headRecord(0);
        for (int n = 1; n <= 7; ++n) {
            const QString p = QStringLiteral("Gas%1").arg(n);
            // Column names count gases from 1 and the array from 0, hence n - 1.
            const LogGasRecord &g = h.Gas[size_t(n - 1)];
            if (n <= 4) {
                m.insert(p + QStringLiteral("Name"), g.Name);
                m.insert(p + QStringLiteral("Full"), g.Full);
                m.insert(p + QStringLiteral("Point"), g.Point);
                m.insert(p + QStringLiteral("Unit"), g.Unit);
                m.insert(p + QStringLiteral("Full_l"), g.Full_l);
                m.insert(p + QStringLiteral("Point_l"), 2);
                m.insert(p + QStringLiteral("Unit_l"), QStringLiteral("vol%"));
            } else {
                // A blank name marks a gas as absent; such a gas still takes a row in the block,
                // shown as ----(---).
                m.insert(p + QStringLiteral("Name"), QStringLiteral(" "));
                m.insert(p + QStringLiteral("Full"), 0);
            }
            // Gas 5 to 7 get readings as well, so the dashes expected for them come from the blank
            // name and not from missing values.
            m.insert(p + QStringLiteral("Before"), n == 3 ? before : 10.0f);
            m.insert(p + QStringLiteral("After"), 20.0f);
            m.insert(p + QStringLiteral("LoFlag"), 0);
            m.insert(p + QStringLiteral("Judge"), judge);
        }
        return m;
    }
    // One test a day from 1 February 2024; the largest log here, 16 tests, ends on the 16th,
    // within the month.
    static OaDate testDate(int k) { return OaDate::fromParts(2024, 2, 1 + k, 9, 0, 0); }
};

// The row carries seven gases, but a bump-test block has six rows and a calibration block seven.
// At most the two newest tests are listed, whatever the log holds.
TEST_F(TestBlocks, BlocksOfTheTwoNewestAndTheTotalRow)
{
    struct Kind {
        char letter;
        const char *table;
        int gases, cols;
    };
    for (const Kind &k : {Kind{'b', "Bump", 6, 5}, Kind{'H', "cHistory", 7, 4}}) {
        for (int n : {0, 1, 2, 3, 12, 16}) {
            SCOPED_TRACE(std::string(1, k.letter) + " " + std::to_string(n));
            const qint64 seq =
                addHead(headRecord(k.letter == 'b' ? LogTypes::BumpTest : LogTypes::Calibration));
            for (int t = 0; t < n; ++t)
                addRow(QString::fromLatin1(k.table), seq, testRow(testDate(t)));
            show(key(seq, k.letter));
            ASSERT_EQ(grid.Cols(), k.cols);
            // With three or more tests the grid has the headings, two blocks and a total row: 2 *
            // 6 + 2 = 14 rows for bump tests, 2 * 7 + 2 = 16 for calibrations. Unlike the event
            // grids, no blank row stands before the total.
            const int expected = n == 0 ? 2 : (n <= 2 ? n * k.gases + 1 : 2 * k.gases + 2);
            ASSERT_EQ(grid.Rows(), expected);
            if (n >= 1) {
                EXPECT_EQ(grid.TextMatrix(1, 0), when(testDate(n - 1)));
                EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("O2(25.0%)"));
            }
            if (n >= 2) {
                // The second block starts right below the first, at row 7 for bump tests and row 8
                // for calibrations.
                EXPECT_EQ(grid.TextMatrix(k.gases + 1, 0), when(testDate(n - 2)));
            }
            if (n >= 3) {
                // The total counts all stored tests, the two listed ones included: 12 tests give
                // 12, not 10.
                QStringList total{QStringLiteral("..."), QStringLiteral("Total"), QString::number(n),
                                  QStringLiteral("Datas")};
                // The bump-test grid's fifth column, the judgement, has nothing to say in the
                // total row.
                if (k.cols == 5)
                    total << QString();
                EXPECT_EQ(row(expected - 1), total);
            }
            EXPECT_TRUE(centred(align(0, 0)));
            EXPECT_FALSE(centred(align(1, 1)));
            EXPECT_TRUE(centred(align(1, 2)));
            for (int r = 0; r < grid.Rows(); ++r)
                EXPECT_EQ(span(r, 0), 1);
        }
    }
}

TEST_F(TestBlocks, GasRowsValuesJudgementAndAbsentGases)
{
    LogHeadRecord h = headRecord(LogTypes::BumpTest);
    // Index 1 is gas 2, so of the two gases reading -6.0 below, just gas 2 falls under its limit
    // and shows -OVER.
    h.Gas[1].LowerLimit = 5;
    const qint64 seq = addHead(h);
    // Judgement 1 shows as FAIL; the newer test's 0, 2 and null all show dashes.
    QVariantMap older = testRow(testDate(0), 12.5f, 1);
    older.insert(QStringLiteral("Gas1Before"), -6.0f); // no lower limit for gas 1: a number
    older.insert(QStringLiteral("Gas2Before"), -6.0f); // below minus 5
    older.insert(QStringLiteral("Gas4Before"), 101.0f);
    older.insert(QStringLiteral("Gas4LoFlag"), 1); // second range: 2 decimals, vol%
    addRow(QStringLiteral("Bump"), seq, older);
    QVariantMap newer = testRow(testDate(1), -10000.0f, 0);
    newer.insert(QStringLiteral("Gas1Judge"), 2);
    newer.insert(QStringLiteral("Gas2Judge"), QVariant());
    // Above the gas's full scale of 500, so the cell reads OVER in place of a number.
    newer.insert(QStringLiteral("Gas2After"), 600.0f);
    newer.insert(QStringLiteral("Gas4Name"), QStringLiteral(" ")); // the newest says gas 4 is gone
    addRow(QStringLiteral("Bump"), seq, newer);
    show(key(seq, 'b'));
    const QString d1 = when(testDate(1)), d0 = when(testDate(0));
    EXPECT_EQ(row(1), (QStringList{d1, QStringLiteral("O2(25.0%)"), QStringLiteral("10.0 %"),
                                   QStringLiteral("20.0 %"), QStringLiteral("-----")}));
    EXPECT_EQ(row(2), (QStringList{d1, QStringLiteral("CO(500ppm)"), QStringLiteral("10 ppm"),
                                   QStringLiteral("OVER"), QStringLiteral("-----")}));
    EXPECT_EQ(row(3), (QStringList{d1, QStringLiteral("H2S(30.0ppm)"), QStringLiteral("-----"),
                                   QStringLiteral("20.0 ppm"), QStringLiteral("-----")}));
    // An absent gas loses its date, values and judgement, though the stored row still holds
    // readings for it.
    EXPECT_EQ(row(4), (QStringList{QString(), QStringLiteral("----(---)"), QStringLiteral("-----"),
                                   QStringLiteral("-----"), QString()}));
    // Row 7 is the older test's first gas, after the headings and the newer block's six rows.
    EXPECT_EQ(row(7), (QStringList{d0, QStringLiteral("O2(25.0%)"), QStringLiteral("-6.0 %"),
                                   QStringLiteral("20.0 %"), QStringLiteral("FAIL")}));
    EXPECT_EQ(grid.TextMatrix(8, 2), QStringLiteral("-OVER"));
    EXPECT_EQ(grid.TextMatrix(9, 2), QStringLiteral("12.5 ppm"));
    // The older row does name gas 4 and reads 101.0 in its second range, but the newest test
    // decides which gases are present in both blocks.
    EXPECT_EQ(row(10), (QStringList{QString(), QStringLiteral("----(---)"), QStringLiteral("-----"),
                                    QStringLiteral("-----"), QString()}));
}

TEST_F(TestBlocks, CalibrationRangesAndLifeWarningMarks)
{
    const qint64 seq = addHead(headRecord(LogTypes::Calibration));
    QVariantMap r = testRow(testDate(0));
    // A flag of 1 puts only the Before value in the second range: 1.50 vol% beside an After of
    // 20.0 %.
    r.insert(QStringLiteral("Gas1LoFlag"), 1);
    r.insert(QStringLiteral("Gas1Before"), 1.5f);
    // A flag of 3 puts both values in the second range, so After reads 20.00 vol% and Before is
    // held against that range's full scale.
    r.insert(QStringLiteral("Gas2LoFlag"), 3);
    r.insert(QStringLiteral("Gas2Before"), 6000.0f); // above the second range's 5000
    r.insert(QStringLiteral("Gas1LifeWarning"), 1);
    // A life warning of 2 adds no mark; a 1 adds the exclamation mark, even to the absent gas 6.
    r.insert(QStringLiteral("Gas2LifeWarning"), 2);
    r.insert(QStringLiteral("Gas6LifeWarning"), 1);
    r.insert(QStringLiteral("Gas3Before"), -10253.0f);
    addRow(QStringLiteral("cHistory"), seq, r);
    show(key(seq, 'H'));
    ASSERT_EQ(grid.Rows(), 8);
    EXPECT_EQ(row(1), (QStringList{when(testDate(0)), QStringLiteral("O2(25.0%) !"),
                                   QStringLiteral("1.50 vol%"), QStringLiteral("20.0 %")}));
    EXPECT_EQ(row(2), (QStringList{when(testDate(0)), QStringLiteral("CO(500ppm)"), QStringLiteral("over"),
                                   QStringLiteral("20.00 vol%")}));
    // The reading -10253 shows as asterisks, while -10000 in the bump test shows as dashes.
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("*****"));
    EXPECT_EQ(row(6), (QStringList{QString(), QStringLiteral("----(---) !"), QStringLiteral("-----"),
                                   QStringLiteral("-----")}));
    EXPECT_EQ(grid.TextMatrix(7, 1), QStringLiteral("----(---)"));
}

TEST_F(TestBlocks, NullColumnsNeverStopTheFill)
{
    const qint64 seq = addHead(headRecord(LogTypes::Calibration));
    // The nulls are written by an UPDATE after the head is stored, since the record's own fields
    // hold values.
    exec(QStringLiteral("UPDATE Log_head SET Gas1LowerLimit = NULL, Gas1Point = NULL WHERE SeqNo = ?"),
         {seq});
    // The columns left out stay without a value: no decimals and no unit give O2(25), and the
    // missing readings give dashes.
    addRow(QStringLiteral("cHistory"), seq,
           {{QStringLiteral("Dates"), QVariant()},
            {QStringLiteral("Gas1Name"), QStringLiteral("O2")},
            {QStringLiteral("Gas1Full"), 25}});
    show(key(seq, 'H'));
    EXPECT_TRUE(reports.isEmpty());
    // The block keeps its seven gas rows under the headings, although only gas 1 has a name.
    ASSERT_EQ(grid.Rows(), 8);
    EXPECT_EQ(row(1), (QStringList{QString(), QStringLiteral("O2(25)"), QStringLiteral("-----"),
                                   QStringLiteral("-----")}));
}

} // namespace
