// The calibration history and bump test tables of the browse panel, from
// hand-made history rows reloaded by the history record: groups of three and
// four rows newest first, shading, the hidden record number, span labels,
// life marks, the range of each reading and the emphasised verdicts.
#include "KindTableSupport.h"
#include "records/clsHistory.h"
#include "support/ExistingDatabase.h"
#include "ui/panels/browse/BrowseHistoryTables.h"

#include <gtest/gtest.h>

using namespace kindtables;
namespace H = BrowseHistoryTables;

namespace {

// Seeds calibration and bump test rows, reloads them into a clsHistory and checks the grid built
// from that record. The two Show functions get the record and no database, so a test has to insert
// its rows before it calls reload(). Row 0 is the header; entry e, counted from 0 for the newest,
// fills rows 3e + 1 to 3e + 3 of the calibration table and 4e + 1 to 4e + 4 of the bump table. The
// first row of a group names the gases and is shaded, the others hold readings and, for bump
// tests, the verdict.
const QColor kShade = BrowseTableParts::rgb(240, 240, 240);

class HistoryTables : public KindTableFixture {
protected:
    // Returns the record of one log with its entries loaded. The log is looked up by SeqNo and
    // model, so both are set before ReLoad.
    clsHistory reload(qint64 seqNo)
    {
        clsHistory h;
        h.ClearDatas();
        h.setSeqNo(seqNo);
        h.setModelName(kModel);
        // A failed reload is noted and the record returned anyway, so the callers check DataCount
        // where the entries matter.
        EXPECT_TRUE(h.ReLoad(ExistingDatabase()));
        return h;
    }
};

// Three entries: SeqNo 12 (5 March), 11 (1 March) and 13 (1 February), in this order in the table
// whatever their insertion order.
TEST_F(HistoryTables, CalibrationGroupsOfThreeNewestFirst)
{
    // Log 1 of kind 3, whose entries are kept in cHistory.
    head(1, 3);
    // Gas 1 CO in ppm with a 50.0 ppm second range, gas 3 H2S.
    insert("cHistory", {{"SeqNo", 11},         {"RelNo", 1},          {"Dates", at(2024, 3, 1, 10)},
                        {"Gas1Name", "CO"},    {"Gas1Full", 500},     {"Gas1Point", 0},
                        {"Gas1Unit", "ppm"},   {"Gas1Full_l", 50},    {"Gas1Point_l", 1},
                        {"Gas1Unit_l", "ppm"}, {"Gas1Before", 40},    {"Gas1After", 50},
                        {"Gas1LoFlag", 0},     {"Gas1Range", 160},    {"Gas1LifeWarning", 0},
                        {"Gas3Name", "H2S"},   {"Gas3Full", 30.0},    {"Gas3Point", 1},
                        {"Gas3Unit", "ppm"},   {"Gas3Full_l", 30.0},  {"Gas3Point_l", 1},
                        {"Gas3Unit_l", "ppm"}, {"Gas3Before", 24.96}, {"Gas3After", 25},
                        {"Gas3LoFlag", 0},     {"Gas3Range", 166},    {"Gas3LifeWarning", 1}});
    // The newest: a code of the second span kind, the after reading in the
    // second range and above it, the before reading below the lower limit.
    insert("cHistory", {{"SeqNo", 12},          {"RelNo", 1},         {"Dates", at(2024, 3, 5, 9, 30)},
                        {"Gas1Name", "CO"},     {"Gas1Full", 500},    {"Gas1Point", 0},
                        {"Gas1Unit", "ppm"},    {"Gas1Full_l", 50},   {"Gas1Point_l", 1},
                        {"Gas1Unit_l", "ppm"},  {"Gas1Before", 12.4}, {"Gas1After", 60},
                        {"Gas1LoFlag", 2},      {"Gas1Range", 192},   {"Gas1LowerLimit", 5},
                        {"Gas2Name", "O2"},     {"Gas2Full", 25},     {"Gas2Point", 1},
                        {"Gas2Unit", "vol%"},   {"Gas2Full_l", 25},   {"Gas2Point_l", 1},
                        {"Gas2Unit_l", "vol%"}, {"Gas2Before", -7},   {"Gas2After", 20.9},
                        {"Gas2LoFlag", 0},      {"Gas2Range", 161},   {"Gas2LowerLimit", 5}});
    // Has no second range and a before reading of 600 above the full scale of 500.
    insert("cHistory", {{"SeqNo", 13},
                        {"RelNo", 1},
                        {"Dates", at(2024, 2, 1, 8)},
                        {"Gas1Name", "CO"},
                        {"Gas1Full", 500},
                        {"Gas1Point", 0},
                        {"Gas1Unit", "ppm"},
                        {"Gas1Before", 600},
                        {"Gas1After", 50},
                        {"Gas1LoFlag", 0},
                        {"Gas1Range", 160}});

    const clsHistory h = reload(1);
    // Fatal, because the group rows below are counted from three entries.
    ASSERT_EQ(h.DataCount(), 3);
    H::ShowCalibrationTable(table, h);

    // Number, date and row caption, seven channels, and the record number.
    ASSERT_EQ(table.Cols(), 11);
    // The header and three rows for each of the three entries.
    ASSERT_EQ(table.Rows(), 10);
    // The last column carries the record's SeqNo for the program and is kept from view.
    EXPECT_TRUE(table.ColHidden(10));
    for (int c = 0; c < 10; ++c)
        EXPECT_FALSE(table.ColHidden(c)) << c;
    EXPECT_EQ(rowTexts(table, 0),
              (QStringList{"No", "Date/Time", "", "Ch1", "Ch2", "Ch3", "Ch4", "Ch5", "Ch6", "Ch7", ""}));
    // Newest first: 5 March, 1 March, 1 February.
    EXPECT_EQ(rowTexts(table, 1),
              (QStringList{"1", dateText(2024, 3, 5, 9, 30), "Gas (Span Lo)", "CO(500ppm)", "O2(25.0vol%)",
                           "---(---)", "---(---)", "---(---)", "---(---)", "---(---)", ""}));
    // 12.4 is shown without decimals, as Gas1Point is 0. O2 at -7 with a lower limit of 5 reads
    // "-OVER". Channels without a gas get dashes.
    EXPECT_EQ(rowTexts(table, 2), (QStringList{"", "", "Before", "12 ppm", "-OVER", "-----", "-----", "-----",
                                               "-----", "-----", "12"}));
    // With a Gas1LoFlag of 2 the after reading is judged by the second range: 60 exceeds 50 and
    // gives "over" in small letters, although it would fit the first range of 500.
    EXPECT_EQ(rowTexts(table, 3), (QStringList{"", "", "After", "over", "20.9 vol%", "-----", "-----",
                                               "-----", "-----", "-----", "12"}));
    // Gas3LifeWarning 1 adds " !" to the gas name. The caption says Span Hi here with the codes
    // 160 and 166; the group above says Span Lo for gas 1's 192 although gas 2 has 161.
    EXPECT_EQ(rowTexts(table, 4),
              (QStringList{"2", dateText(2024, 3, 1, 10), "Gas (Span Hi)", "CO(500ppm)", "---(---)",
                           "H2S(30.0ppm) !", "---(---)", "---(---)", "---(---)", "---(---)", ""}));
    EXPECT_EQ(table.TextMatrix(5, 5), "25.0 ppm"); // 24.96 with one decimal
    // The record number stands on the before and after rows; the gas row leaves it empty.
    EXPECT_EQ(table.TextMatrix(5, 10), "11");
    EXPECT_EQ(table.TextMatrix(6, 10), "11");
    EXPECT_EQ(table.TextMatrix(7, 2), "Gas (Span Hi)");
    // Above the first range the word is in capitals: 600 against 500.
    EXPECT_EQ(table.TextMatrix(8, 3), "OVER");
    EXPECT_EQ(table.TextMatrix(9, 10), "13");

    // The gas row of each group shaded from column 1 on; column 0 never.
    for (int r = 1; r < table.Rows(); ++r) {
        // The number column stays plain even on the gas row.
        EXPECT_FALSE(back(table, r, 0).isValid()) << r;
        for (int c = 1; c < table.Cols(); ++c)
            EXPECT_EQ(back(table, r, c), r % 3 == 1 ? kShade : QColor()) << r << "," << c;
    }
    // Date/Time and the row captions left, the rest centred, the header centred.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    EXPECT_EQ(table.gridModel()->ColAlignment(1), left);
    EXPECT_EQ(table.gridModel()->ColAlignment(2), left);
    EXPECT_EQ(table.gridModel()->ColAlignment(5), Qt::AlignCenter);
    // The header cell's own alignment overrides the left alignment of column 1. An unset one
    // becomes an empty value and fails the comparison.
    EXPECT_EQ(table.gridModel()->Style(0, 1).alignment.value_or(Qt::Alignment()), Qt::AlignCenter);

    // Any row of a group leads to its three rows.
    for (int r : {4, 5, 6}) {
        // Row 5 leads to entry (5 - 1) / 3 = 1, whose gas row is 3 * 1 + 1 = 4.
        const H::CalibrationGroup g = H::CalibrationGroupOf(r);
        EXPECT_EQ(g.entry, 1);
        EXPECT_EQ(g.gasRow, 4);
        EXPECT_EQ(g.beforeRow, 5);
        EXPECT_EQ(g.afterRow, 6);
    }
}

// A head without entries reloads successfully and gives just the header.
TEST_F(HistoryTables, EmptyLogsShowTheHeaderAlone)
{
    head(1, 3);
    head(2, 10);
    H::ShowCalibrationTable(table, reload(1));
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_EQ(table.Cols(), 11);
    EXPECT_FALSE(back(table, 0, 1).isValid());
    // Filled into the grid that held the calibration table, so the column count has to be set
    // anew.
    H::ShowBumpTable(table, reload(2));
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_EQ(table.Cols(), 9);
    // The bump table has no record number column; its last column is Ch6 and stays visible.
    EXPECT_FALSE(table.ColHidden(8));
}

// Two tests, the later one inserted second. Full detail is checked on the older, which has passed,
// failed and undecided gases.
TEST_F(HistoryTables, BumpGroupsOfFourWithEmphasisedVerdicts)
{
    head(2, 10);
    // Gas 1's Gas1LoFlag of 1 puts its before reading in the second range. Gas 7 is stored too,
    // but the table ends at Ch6, so H2 appears nowhere.
    insert("Bump", {{"SeqNo", 21},         {"RelNo", 2},          {"Dates", at(2024, 4, 2, 8)},
                    {"Gas1Name", "CO"},    {"Gas1Full", 500},     {"Gas1Point", 0},
                    {"Gas1Unit", "ppm"},   {"Gas1Full_l", 50},    {"Gas1Point_l", 1},
                    {"Gas1Unit_l", "ppm"}, {"Gas1Before", 48.26}, {"Gas1After", 50},
                    {"Gas1LoFlag", 1},     {"Gas1Judge", 0},      {"Gas2Name", "H2S"},
                    {"Gas2Full", 30},      {"Gas2Point", 1},      {"Gas2Unit", "ppm"},
                    {"Gas2Before", 3},     {"Gas2After", 25},     {"Gas2LoFlag", 0},
                    {"Gas2Judge", 1},      {"Gas3Name", "O2"},    {"Gas3Full", 25},
                    {"Gas3Point", 1},      {"Gas3Unit", "vol%"},  {"Gas3Before", 18},
                    {"Gas3After", 18},     {"Gas3LoFlag", 0},     {"Gas3Judge", 2},
                    {"Gas7Name", "H2"},    {"Gas7Before", 5},     {"Gas7Judge", 0}});
    insert("Bump", {{"SeqNo", 22},
                    {"RelNo", 2},
                    {"Dates", at(2024, 4, 9, 8)},
                    {"Gas1Name", "CO"},
                    {"Gas1Full", 500},
                    {"Gas1Point", 0},
                    {"Gas1Unit", "ppm"},
                    {"Gas1Before", 49},
                    {"Gas1After", 50},
                    {"Gas1LoFlag", 0},
                    {"Gas1Judge", 0}});

    const clsHistory h = reload(2);
    ASSERT_EQ(h.DataCount(), 2);
    H::ShowBumpTable(table, h);
    // Number, date, caption and six channels.
    ASSERT_EQ(table.Cols(), 9);
    // The header and two groups of four rows.
    ASSERT_EQ(table.Rows(), 9);
    EXPECT_EQ(rowTexts(table, 0),
              (QStringList{"No", "Date/Time", "", "Ch1", "Ch2", "Ch3", "Ch4", "Ch5", "Ch6"}));
    EXPECT_EQ(rowTexts(table, 1), (QStringList{"1", dateText(2024, 4, 9, 8), "Gas", "CO(500ppm)", "---(---)",
                                               "---(---)", "---(---)", "---(---)", "---(---)"}));
    EXPECT_EQ(table.TextMatrix(4, 2), "Judge");
    EXPECT_EQ(rowTexts(table, 5),
              (QStringList{"2", dateText(2024, 4, 2, 8), "Gas", "CO(500ppm)", "H2S(30.0ppm)", "O2(25.0vol%)",
                           "---(---)", "---(---)", "---(---)"}));
    // The test result of gas 1 in its second range, its concentration in the first.
    EXPECT_EQ(rowTexts(table, 6), (QStringList{"", "", "Test Result", "48.3 ppm", "3.0 ppm", "18.0 vol%",
                                               "-----", "-----", "-----"}));
    // 50 takes the first range's format without decimals, while the test result above it, 48.26,
    // was rounded to 48.3 with the second range's one decimal.
    EXPECT_EQ(rowTexts(table, 7), (QStringList{"", "", "Concentration", "50 ppm", "25.0 ppm", "18.0 vol%",
                                               "-----", "-----", "-----"}));
    // Judge 0 is PASS and 1 is FAIL; 2, and a channel without a gas, show dashes.
    EXPECT_EQ(rowTexts(table, 8),
              (QStringList{"", "", "Judge", "PASS", "FAIL", "-----", "-----", "-----", "-----"}));

    // Rows 1 and 5 are the gas rows. The shade starts at column 1 as in the calibration table.
    for (int r = 1; r < table.Rows(); ++r)
        for (int c = 1; c < table.Cols(); ++c)
            EXPECT_EQ(back(table, r, c), r % 4 == 1 ? kShade : QColor()) << r << "," << c;
    // Only the verdict words are emphasised.
    EXPECT_TRUE(bold(table, 8, 3));
    EXPECT_TRUE(bold(table, 8, 4));
    // The judge row of O2 holds dashes and no verdict, so it is not bold.
    EXPECT_FALSE(bold(table, 8, 5));
    EXPECT_FALSE(bold(table, 6, 3));
    // The PASS of the newer test, in the first group.
    EXPECT_TRUE(bold(table, 4, 3));
}

// Takes the calibration and bump logs of a stored builder image through reload and display.
TEST_F(HistoryTables, BuilderImageHistoriesFillTheirTables)
{
    ASSERT_TRUE(browsetest::storeBuilderImage(dir.filePath(QStringLiteral("MORVEX.DAT"))));
    for (int types : {3, 10}) {
        const auto heads = rows(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = ?"), {types});
        // One log per kind is needed: its head gives the key, and the count below takes in the
        // whole entry table without a filter on RelNo.
        ASSERT_EQ(heads.size(), 1) << types;
        clsHistory h;
        h.ClearDatas();
        // Number and model come from the stored head, as the image decides both.
        h.setSeqNo(heads[0].value(QStringLiteral("SeqNo")).toLongLong());
        h.setModelName(heads[0].value(QStringLiteral("Model")).toString());
        ASSERT_TRUE(h.ReLoad(ExistingDatabase()));
        const int stored =
            int(rows(QStringLiteral("SELECT SeqNo FROM %1").arg(types == 3 ? "cHistory" : "Bump")).size());
        // Each stored row has to become an entry before the grid rows can be counted from it.
        ASSERT_EQ(h.DataCount(), stored);
        if (types == 3) {
            H::ShowCalibrationTable(table, h);
            ASSERT_EQ(table.Rows(), 3 * stored + 1);
            EXPECT_EQ(table.TextMatrix(1, 3), "CO(500ppm)");
            // Row 2 is the before row of entry 0; its hidden cell has to match the SeqNo that the
            // record gives for that entry.
            EXPECT_EQ(table.TextMatrix(2, 10), QString::number(h.RealSeqNo(0)));
        } else {
            H::ShowBumpTable(table, h);
            // Four rows for each entry and the header.
            ASSERT_EQ(table.Rows(), 4 * stored + 1);
            EXPECT_EQ(table.TextMatrix(1, 3), "CO(500ppm)");
        }
        // Newest first.
        for (int e = 1; e < h.DataCount(); ++e)
            EXPECT_GE(h.Dates(e - 1), h.Dates(e));
    }
}

} // namespace
