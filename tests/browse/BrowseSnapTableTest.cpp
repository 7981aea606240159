// The snapshot, benzene-mode snapshot and leak check tables of the browse
// panel, from hand-made snapshot rows reloaded by their records: status rows
// by the status priority and their colours, each listed snapshot in its own
// ranges, the first named gas of a benzene table, the leak check's columns by
// the enabled slots and its yellow BASE rows.
#include "KindTableSupport.h"
#include "records/clsLeak.h"
#include "records/clsSnapShot.h"
#include "support/ExistingDatabase.h"
#include "ui/panels/browse/BrowseSnapTables.h"

#include <gtest/gtest.h>

using namespace kindtables;
namespace S = BrowseSnapTables;

namespace {

// Built from the code point, so the text does not depend on the encoding of the source file.
const QString kDegrees = QString(QChar(0x00B0)) + QLatin1Char('C');

// Each test writes header rows to Log_head and value rows to SnapShot or Leak, reloads a record by
// the number of one log, and fills the table from it. The record lists the other logs of the same
// period too, while headings and columns follow the log that was asked for.
class SnapTables : public KindTableFixture {
protected:
    // An interval trend of the instrument from 08:00 to 12:00 of the day
    // gives the period the snapshots of that day are listed in.
    void trendDay(int seqNo, int day)
    {
        // Serial number and model are those of the snapshots. Readings taken at 9, 10 and 11
        // o'clock lie inside the four hours.
        insert("Log_head", {{"SeqNo", seqNo},
                            {"Types", 1},
                            {"Model", kModel},
                            {"SerialNo", "SN-7"},
                            {"Dates", at(2024, 4, day, 8)},
                            {"Last", at(2024, 4, day, 12)}});
    }
    // The temperature slot as every snapshot header holds it.
    void temperature(qint64 seqNo)
    {
        // An update, so the header row has to be inserted first; without it nothing would change
        // and no error would show. Both ranges are the same, 70 with one decimal.
        exec(QStringLiteral("UPDATE Log_head SET Gas7Name = 'Temperature', Gas7Full = 70, Gas7Point = 1, "
                            "Gas7Unit = ?, Gas7Full_l = 70, Gas7Point_l = 1, Gas7Unit_l = ? WHERE SeqNo = ?"),
             {kDegrees, kDegrees, seqNo});
    }
    template <class Record>
    void reload(Record &r, qint64 seqNo)
    {
        // Tests reload the same record after changing the database, so the old rows are cleared
        // before number and model are set.
        r.ClearDatas();
        r.setSeqNo(seqNo);
        r.setModelName(kModel);
        // A failed ASSERT in a helper ends the helper and not the test. The tests therefore check
        // the number of listed rows after a reload.
        ASSERT_TRUE(r.ReLoad(ExistingDatabase()));
    }
};

TEST_F(SnapTables, SnapshotStatusRowsRangesAndColours)
{
    trendDay(100, 1);
    // CO with a 50.0 ppm second range; gas 2 without a name; H2S.
    auto snapHead = [&](qint64 seq, int hour, const char *h2sUnit, int h2sDecimals, float h2sLower) {
        // The three headers differ in H2S alone: unit, decimals and lower limit. This shows
        // whether a row is written with the settings of its own header or with those of the
        // selected log.
        head(seq, 11,
             {{"Dates", at(2024, 4, 1, hour)},
              {"LunchBreak", 0},
              {"Gas1Name", "CO"},
              {"Gas1Full", 500},
              {"Gas1Point", 0},
              {"Gas1Unit", "ppm"},
              {"Gas1Full_l", 50},
              {"Gas1Point_l", 1},
              {"Gas1Unit_l", "ppm"},
              {"Gas3Name", "H2S"},
              {"Gas3Full", 30},
              {"Gas3Point", h2sDecimals},
              {"Gas3Unit", h2sUnit},
              {"Gas3Full_l", 30},
              {"Gas3Point_l", h2sDecimals},
              {"Gas3Unit_l", h2sUnit},
              {"Gas3LowerLimit", h2sLower}});
        temperature(seq);
    };
    snapHead(31, 9, "ppm", 1, 0);
    snapHead(32, 10, "", 2, 0); // stored with other settings of H2S
    // A lower limit of 1 for the third snapshot, whose H2S reading of -2 has to fall below the
    // range.
    snapHead(33, 11, "ppm", 1, 1);
    // The readings are variants so that whole numbers, fractions and special negative codes can go
    // through the same helper.
    auto snapRow = [&](qint64 seq, int hour, int loFlag, QVariant co, int coSts, QVariant h2s, int h2sSts,
                       float temp) {
        insert("SnapShot", {{"SeqNo", seq},
                            {"RelNo", seq},
                            {"SerialNo", "SN-7"},
                            {"Dates", at(2024, 4, 1, hour)},
                            {"UserID", "Ann"},
                            {"StationID", "Tank 3"},
                            {"LoFlag", loFlag},
                            {"Gas1val", co},
                            {"Gas1sts", coSts},
                            {"Gas3val", h2s},
                            {"Gas3sts", h2sSts},
                            {"Gas7val", temp},
                            {"Gas7sts", 0}});
    };
    // CO 12 in the main range has no decimals and reads "12 ppm". Status 0x0A has two bits set and
    // 0x102 as well, yet each cell gets one text, STEL and ALARM: the one that comes first in the
    // priority.
    snapRow(31, 9, 0, 12, 0x0A, 2.5, 0x102, 21.5f);
    // The flag 1 puts CO into its second range, where 60 is above 50 and reads "over" in small
    // letters. The temperature of 80 is above 70 in the main range and reads "OVER" in capitals.
    snapRow(32, 10, 1, 60, 255, 1.5, 1, 80);
    // The code -10253 reads "*****" instead of a number. Its status 0x40 gives MINUS, and 0x80
    // gives OVER in the status row even though the H2S reading itself is below the range.
    snapRow(33, 11, 0, -10253, 0x40, -2, 0x80, 20);

    clsSnapShot s;
    reload(s, 31);
    // Log 31 was asked for, and the other two of the same period came with it.
    ASSERT_EQ(s.SnapCount(), 3);
    S::ShowSnapshotTable(table, s);

    // 11 columns are 4 fixed ones and 7 slots.
    ASSERT_EQ(table.Cols(), 11);
    // Two rows for a snapshot and one heading: snapshot n has its readings in row 2n - 1 and its
    // status in row 2n, so the third takes rows 5 and 6.
    ASSERT_EQ(table.Rows(), 7);
    // The heading follows log 31: the main range of CO, 500 without decimals, and H2S with one
    // decimal.
    EXPECT_EQ(rowTexts(table, 0),
              (QStringList{"No", "User ID", "Station ID", "Date/Time", "CO(500ppm)", "----(---)",
                           "H2S(30.0ppm)", "----(---)", "----(---)", "----(---)", "Temperature"}));
    EXPECT_EQ(rowTexts(table, 1),
              (QStringList{"1", "Ann", "Tank 3", dateText(2024, 4, 1, 9), "12 ppm", "-----", "2.5 ppm",
                           "-----", "-----", "-----", "21.5 " + kDegrees}));
    EXPECT_EQ(rowTexts(table, 2),
              (QStringList{"", "", "", "", "STEL", "-----", "ALARM", "-----", "-----", "-----", "-----"}));
    // Snapshot 2 in its own ranges: CO in the second range and over it, H2S
    // with two decimals and no unit of its own, so the selected log's unit
    // follows after a second blank.
    EXPECT_EQ(rowTexts(table, 3), (QStringList{"2", "Ann", "Tank 3", dateText(2024, 4, 1, 10), "over",
                                               "-----", "1.50  ppm", "-----", "-----", "-----", "OVER"}));
    EXPECT_EQ(rowTexts(table, 4),
              (QStringList{"", "", "", "", "-----", "-----", "WARNING", "-----", "-----", "-----", "-----"}));
    // Third snapshot: column 4 is CO and column 6 is H2S.
    EXPECT_EQ(table.TextMatrix(5, 4), "*****");
    EXPECT_EQ(table.TextMatrix(5, 6), "-OVER");
    EXPECT_EQ(table.TextMatrix(6, 4), "MINUS");
    EXPECT_EQ(table.TextMatrix(6, 6), "OVER");

    // The colour belongs to the status text: STEL, ALARM, WARNING and OVER have one each, and it
    // is set in the status row, not in the row of the readings.
    EXPECT_EQ(back(table, 2, 4), BrowseTableParts::rgb(255, 192, 192));
    EXPECT_EQ(back(table, 2, 6), BrowseTableParts::rgb(255, 0, 0));
    EXPECT_EQ(back(table, 4, 6), BrowseTableParts::rgb(255, 128, 0));
    EXPECT_EQ(back(table, 6, 6), BrowseTableParts::rgb(255, 64, 64));
    EXPECT_FALSE(back(table, 4, 4).isValid()); // 255: no status
    // The temperature has status 0, so its status cell keeps the default background.
    EXPECT_FALSE(back(table, 2, 10).isValid());
    EXPECT_FALSE(back(table, 1, 4).isValid());

    // Slot n stands in column n + 3. The hidden columns 5, 7, 8 and 9 are the slots 2, 4, 5 and 6,
    // which have no name; their cells are still filled with dashes.
    for (int c = 0; c < table.Cols(); ++c)
        EXPECT_EQ(table.ColHidden(c), c == 5 || c == 7 || c == 8 || c == 9) << c;
    // Column and cell carry separate alignments: left for the User ID column as a whole, centred
    // for the filled cell.
    EXPECT_EQ(table.gridModel()->ColAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(table.gridModel()->Style(3, 1).alignment.value_or(Qt::Alignment()), Qt::AlignCenter);
}

TEST_F(SnapTables, EmptySnapshotRecordShowsTheHeaderWithUnnamedGasesHidden)
{
    // The record is never reloaded, so it has neither gas names nor snapshots. The fill must still
    // give the heading row, and the temperature column stays in view without a name.
    clsSnapShot s;
    S::ShowSnapshotTable(table, s);
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_EQ(table.Cols(), 11);
    EXPECT_TRUE(table.ColHidden(4));
    EXPECT_FALSE(table.ColHidden(10));
}

TEST_F(SnapTables, BenzeneShowsTheFirstNamedGas)
{
    trendDay(100, 2);
    // Three snapshots an hour apart, the middle one with 5 in LunchBreak. That value decides the
    // Data column: 4 reads Concentration and 5 reads STEL.
    for (int k = 0; k < 3; ++k) {
        const qint64 seq = 41 + k;
        head(seq, 16,
             {{"Dates", at(2024, 4, 2, 9 + k)},
              {"LunchBreak", k == 1 ? 5 : 4},
              {"Gas3Name", "C6H6"},
              {"Gas3Full", 50},
              {"Gas3Point", 2},
              {"Gas3Unit", "ppm"},
              {"Gas3Full_l", 5},
              {"Gas3Point_l", 3},
              {"Gas3Unit_l", "ppm"}});
        temperature(seq);
    }
    // LoFlag is 0 in all three rows, so the range has to come from the status. With 0x40 the
    // second range applies: 1.234 keeps three decimals, and 6 is above 5 and reads "over". With
    // status 0 the main range applies and 10 reads "10.00 ppm".
    const struct {
        float value;
        int status;
    } readings[] = {{1.234f, 0x40}, {10, 0}, {6, 0x40}};
    for (int k = 0; k < 3; ++k)
        insert("SnapShot", {{"SeqNo", 41 + k},
                            {"RelNo", 41 + k},
                            {"SerialNo", "SN-7"},
                            {"Dates", at(2024, 4, 2, 9 + k)},
                            {"UserID", "Ann"},
                            {"StationID", "Tank 3"},
                            {"LoFlag", 0},
                            {"Gas3val", readings[k].value},
                            {"Gas3sts", readings[k].status},
                            {"Gas7val", 22}});

    clsSnapShot b;
    reload(b, 41);
    ASSERT_EQ(b.SnapCount(), 3);
    // The index counts from 0, so 2 is the slot the header calls Gas3.
    EXPECT_EQ(S::BenzeneGas(b), 2);
    S::ShowBenzeneTable(table, b);
    // Four fixed columns, the Data column and one gas. There is no status row here, so 3 snapshots
    // and the heading make 4 rows.
    ASSERT_EQ(table.Cols(), 6);
    ASSERT_EQ(table.Rows(), 4);
    // The heading gives the main range with its two decimals, whatever range the rows below are
    // in.
    EXPECT_EQ(rowTexts(table, 0),
              (QStringList{"No", "User ID", "Station ID", "Date/Time", "Data", "C6H6(50.00ppm)"}));
    EXPECT_EQ(rowTexts(table, 1),
              (QStringList{"1", "Ann", "Tank 3", dateText(2024, 4, 2, 9), "Concentration", "1.234 ppm"}));
    EXPECT_EQ(rowTexts(table, 2),
              (QStringList{"2", "Ann", "Tank 3", dateText(2024, 4, 2, 10), "STEL", "10.00 ppm"}));
    EXPECT_EQ(table.TextMatrix(3, 5), "over");
    for (int c = 0; c < table.Cols(); ++c)
        EXPECT_FALSE(table.ColHidden(c));

    // Without a named gas the temperature is shown.
    exec(QStringLiteral("UPDATE Log_head SET Gas3Name = NULL WHERE SeqNo = 41"));
    // The name is gone from log 41 alone. The other two headers still have it, so the choice of
    // gas follows the log that was asked for.
    reload(b, 41);
    EXPECT_EQ(S::BenzeneGas(b), 6);
    S::ShowBenzeneTable(table, b);
    // Here the temperature heading has its range and unit, unlike in the snapshot table, where the
    // name stands alone.
    EXPECT_EQ(table.TextMatrix(0, 5), "Temperature(70.0" + kDegrees + ")");
    EXPECT_EQ(table.TextMatrix(1, 5), "22.0 " + kDegrees);
}

TEST_F(SnapTables, LeakColumnsFollowTheEnabledSlotsAndBaseRowsAreYellow)
{
    // The instrument was on from 5 April 08:00 to 6 April 12:00.
    insert("Log_head", {{"SeqNo", 200}, {"Types", 7}, {"Model", kModel}, {"SerialNo", "SN-7"}});
    // The period comes from the power events of this log and not from an interval trend: -1 opens
    // it and 0 closes it. It runs past midnight, so the checks of both days fall into one list.
    insert("Power_Event", {{"SeqNo", 1}, {"RelNo", 200}, {"Dates", at(2024, 4, 5, 8)}, {"Power_Type", -1}});
    insert("Power_Event", {{"SeqNo", 2}, {"RelNo", 200}, {"Dates", at(2024, 4, 6, 12)}, {"Power_Type", 0}});
    // The first check has CO in the second range, where 12.34 reads "12.3 ppm". In the second
    // check, 0 in the main range is a reading, "0 ppm", and not an empty slot. In the third,
    // -10000 is an empty slot and 40 is above the 30 of H2S.
    const struct {
        int day, hour, mode;
        const char *text;
        int loFlag;
        float co, h2s;
    } checks[] = {
        {5, 9, 2, "PEAK", 1, 12.34f, 3}, {5, 10, 3, "BASE", 0, 0, 0.5f}, {6, 0, 2, "PEAK", 0, -10000, 40}};
    for (int k = 0; k < 3; ++k) {
        const qint64 seq = 51 + k;
        // O2 has a name but is not enabled, and so gets no column: here the Enable fields count,
        // while the snapshot table goes by the names.
        head(seq, 13,
             {{"Dates", at(2024, 4, checks[k].day, checks[k].hour)},
              {"LunchBreak", checks[k].mode},
              {"Gas1Name", "CO"},
              {"Gas1Full", 500},
              {"Gas1Point", 0},
              {"Gas1Unit", "ppm"},
              {"Gas1Full_l", 50},
              {"Gas1Point_l", 1},
              {"Gas1Unit_l", "ppm"},
              {"Gas1Enable", -1},
              {"Gas2Name", "O2"},
              {"Gas2Enable", 0},
              {"Gas3Name", "H2S"},
              {"Gas3Full", 30},
              {"Gas3Point", 1},
              {"Gas3Unit", "ppm"},
              {"Gas3Full_l", 30},
              {"Gas3Point_l", 1},
              {"Gas3Unit_l", "ppm"},
              {"Gas3Enable", -1},
              {"Gas4Enable", 0},
              {"Gas5Enable", 0},
              {"Gas6Enable", 0},
              {"Gas7Enable", -1}});
        temperature(seq);
        insert("Leak", {{"SeqNo", seq},
                        {"RelNo", seq},
                        {"SerialNo", "SN-7"},
                        {"Dates", at(2024, 4, checks[k].day, checks[k].hour)},
                        {"UserID", "Ann"},
                        {"StationID", "Tank 3"},
                        {"Mode", checks[k].text},
                        {"LoFlag", checks[k].loFlag},
                        {"Gas1val", checks[k].co},
                        {"Gas3val", checks[k].h2s},
                        {"Gas7val", 19.5}});
    }

    clsLeak l;
    // The middle log is asked for, so the list must reach back as well as forward from it.
    reload(l, 52);
    ASSERT_EQ(l.LeakCount(), 3);
    S::ShowLeakTable(table, l);
    // Five fixed columns and the three enabled slots: CO, H2S and the temperature.
    ASSERT_EQ(table.Cols(), 8);
    ASSERT_EQ(table.Rows(), 4);
    EXPECT_EQ(rowTexts(table, 0), (QStringList{"No", "User ID", "Station ID", "  ", "Date/Time", "CO(500ppm)",
                                               "H2S(30.0ppm)", "Temperature"}));
    EXPECT_EQ(rowTexts(table, 1), (QStringList{"1", "Ann", "Tank 3", "PEAK", dateText(2024, 4, 5, 9),
                                               "12.3 ppm", "3.0 ppm", "19.5 " + kDegrees}));
    EXPECT_EQ(rowTexts(table, 2), (QStringList{"2", "Ann", "Tank 3", "BASE", dateText(2024, 4, 5, 10),
                                               "0 ppm", "0.5 ppm", "19.5 " + kDegrees}));
    // A check at midnight shows its time; an empty slot "-----"; above the range "OVER".
    EXPECT_EQ(rowTexts(table, 3), (QStringList{"3", "Ann", "Tank 3", "PEAK", dateText(2024, 4, 6, 0), "-----",
                                               "OVER", "19.5 " + kDegrees}));
    // At midnight the time part of the date value is 0, the case in which a general date format
    // may drop the time.
    EXPECT_TRUE(table.TextMatrix(3, 4).contains("12:00:00"));

    const QColor yellow = BrowseTableParts::rgb(255, 255, 0);
    // Row 2 is the BASE check. Its colour covers the whole row, fixed columns included, and must
    // not reach the PEAK row above it.
    for (int c = 0; c < table.Cols(); ++c) {
        EXPECT_EQ(back(table, 2, c), yellow) << c;
        EXPECT_FALSE(back(table, 1, c).isValid()) << c;
        EXPECT_FALSE(table.ColHidden(c));
        EXPECT_EQ(table.gridModel()->Style(1, c).alignment.value_or(Qt::Alignment()), Qt::AlignCenter);
    }

    // No enabled slot: the five fixed columns alone.
    exec(QStringLiteral(
        "UPDATE Log_head SET Gas1Enable = 0, Gas3Enable = 0, Gas7Enable = 0 WHERE SeqNo = 52"));
    // The slots are switched off in log 52 alone, which is enough to take the columns away. The
    // three checks stay listed.
    reload(l, 52);
    S::ShowLeakTable(table, l);
    EXPECT_EQ(table.Cols(), 5);
    EXPECT_EQ(table.Rows(), 4);
}

} // namespace
