// The stored columns of calibration and bump-test histories: the Log_head
// row and the cHistory and Bump rows, column by column.
#include "StoredColumns.h"

#include "support/LogStoreFixture.h"
#include "support/RecordSamples.h"
#include "support/StoreScanned.h"

#include <gtest/gtest.h>

using HistoryEncoder::BlockDef;
using HistoryEncoder::EntryDef;
using namespace StoredColumns;

namespace {

// CO in slot 0 and H2S in slot 1, with their alarm levels; slots 2 to 6 as
// clearing leaves them.
BlockDef columnsBlock(bool bump, const EntryDef &entry)
{
    // The arguments fixed here return as expected cells: the date as Dates, 12 as LogNo, ALICE as
    // UserID and SN-A as SerialNo. A change here has to be made in the tables below too.
    return recordsample::historyTest("ALICE", "SN-A", bump, QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)), 12,
                                     {entry});
}

class HistoryColumns : public LogStoreFixture {
protected:
    // 4321 is the ROM number that the head rows must show as RomNum.
    HistoryColumns() : LogStoreFixture(4321) {}

    // Writes the blocks to an image, then scans and stores it under the current model. The ASSERT
    // leaves only this helper when saving fails, so the calling test goes on and fails at its row
    // counts.
    void scanAndStore(const QList<BlockDef> &blocks)
    {
        const QString path = dir.filePath(QStringLiteral("MORVEX.DAT"));
        ASSERT_TRUE(recordsample::saveBlockImage(path, blocks));
        storescanned::blocks<clsHistorys>(path, model, instrument, blocks.size());
    }

    // Read at each scanAndStore call, so a test that wants another model must set it before
    // scanning.
    QString model = QStringLiteral("MORVEX");
};

// Column names without their gas prefix; gasColumns puts Gas1 to Gas7 in front. The lists have to
// be complete, because the tests compare them with the exact set of filled columns.
const QStringList kHeadGas = headGas() << QStringLiteral("LowerLimit");

// Both history tables share these leading columns. LunchBreak is added here because the shared
// list doesn't include it.
const QStringList kDetailHead = detailHead() << QStringLiteral("LunchBreak");

QStringList detailGas(bool withLifeWarning)
{
    QStringList s = QStringList{QStringLiteral("Name"),   QStringLiteral("Full"),  QStringLiteral("Desit"),
                                QStringLiteral("Point"),  QStringLiteral("Unit"),  QStringLiteral("Enable"),
                                QStringLiteral("Before"), QStringLiteral("After"), QStringLiteral("Judge")}
                    << secondRange() << QStringLiteral("LoFlag") << QStringLiteral("Range")
                    << QStringLiteral("LowerLimit");
    // Only cHistory has this column filled, so the Bump check must ask for the list without it.
    if (withLifeWarning)
        s << QStringLiteral("LifeWarning");
    return s;
}

} // namespace

TEST_F(HistoryColumns, HeaderRowsOfBothKinds)
{
    // The calibration block comes first and so gets head 1, with the bump test as head 2. The
    // kinds array below relies on that order.
    scanAndStore(
        {columnsBlock(false, {0xA0, 0x0004, 0x0019, 1, 1, 0}), columnsBlock(true, {0xB0, 0x0014, 0xFFFF, 1, 0, 0})});
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head ORDER BY SeqNo"));
    ASSERT_EQ(heads.size(), 2);
    // Just the cells in which the two kinds differ; the long list in the loop holds for both
    // heads.
    const struct {
        const char *names, *types, *sampling;
    } kinds[] = {{"Calibration Histories", "3", "0"}, {"Bump Test", "10", "1"}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(kinds[k].names);
        // LogNo is listed apart because it isn't among the common head columns. Seven gases are
        // expected, so a filled Gas8 column would fail the check.
        expectFilledExactly(heads[k], commonHead() << QStringLiteral("LogNo") << gasColumns(7, kHeadGas));
        expectCells(heads[k], {
                                  {"Names", kinds[k].names},
                                  {"Types", kinds[k].types},
                                  {"Sampling", kinds[k].sampling},
                                  {"LogNo", "12"},
                                  {"UserID", "ALICE"},
                                  {"StationID", "STATION"},
                                  {"SerialNo", "SN-A"},
                                  {"RomNum", "4321"},
                                  {"Interval", "60"},
                                  {"FolderID", "-----"},
                                  {"Dcount", "0"},
                                  {"LunchBreak", "1"},
                                  {"Model", "MORVEX"},
                                  {"Gas1Name", "CO"},
                                  {"Gas1Name10", "CO"},
                                  {"Gas1Full", "500"},
                                  {"Gas1Unit", "ppm"},
                                  {"Gas1Enable", "-1"},
                                  {"Gas1Ratio", "100"},
                                  {"Gas1Warning", "25"},
                                  {"Gas1AlarmH", "100"},
                                  {"Gas1LowerLimit", "5"},
                                  // A slot as clearing leaves it.
                                  {"Gas3Name", " "},
                                  {"Gas3Name10", " "},
                                  {"Gas3Unit", " "},
                                  {"Gas3Full", "-10000"},
                                  {"Gas3Point", "-10000"},
                                  {"Gas3Ratio", "-10000"},
                                  {"Gas3LowerLimit", "-10000"},
                                  {"Gas3MaxDate", "1900-01-01 00:00:00"},
                                  {"Gas3Enable", "0"},
                                  {"Gas3LoFlag", "0"},
                              });
    }
}

TEST_F(HistoryColumns, TestRowsOfBothKinds)
{
    // For CO the calibration reads 0x0004 with its sign set, giving -4, and the bump test reads
    // 0x0014 unsigned, giving 20. The entry codes 0xA0 and 0xB0 come back in the Range column as
    // 160 and 176.
    scanAndStore(
        {columnsBlock(false, {0xA0, 0x0004, 0x0019, 1, 1, 0}), columnsBlock(true, {0xB0, 0x0014, 0xFFFF, 1, 0, 0})});
    const struct {
        const char *table;
        bool lifeWarning;
        const char *before, *range;
    } kinds[] = {{"cHistory", true, "-4", "160"}, {"Bump", false, "20", "176"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.table);
        const QList<DbRow> r = rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(k.table)));
        // One row in each table shows that a block goes to the table of its own kind and not to
        // both.
        ASSERT_EQ(r.size(), 1);
        // No ratio, no Name10, no SDMSerialNo and no eighth gas.
        expectFilledExactly(r[0], kDetailHead + gasColumns(7, detailGas(k.lifeWarning)));
        // RelNo follows the order of storing: 1 for the calibration, 2 for the bump test. H2S is
        // defined in the block but has no entry, so its name is filled while its readings stay at
        // -10000.
        expectCells(r[0], {
                              {"RelNo", k.lifeWarning ? "1" : "2"},
                              {"UserID", "ALICE"},
                              {"StationID", "STATION"},
                              {"SerialNo", "SN-A"},
                              {"Dates", "2024-03-01 09:00:00"},
                              {"LunchBreak", "1"},
                              {"Gas1Name", "CO"},
                              {"Gas1Full", "500"},
                              {"Gas1Unit", "ppm"},
                              {"Gas1Enable", "-1"},
                              {"Gas1Before", k.before},
                              {"Gas1Judge", "1"},
                              {"Gas1Range", k.range},
                              {"Gas1Full_l", "100"},
                              {"Gas1LowerLimit", "5"},
                              {"Gas1LoFlag", "0"},
                              // A gas without a test in this entry: the cleared cell.
                              {"Gas2Name", "H2S"},
                              {"Gas2Before", "-10000"},
                              {"Gas2After", "-10000"},
                              {"Gas2Judge", "-10000"},
                              {"Gas2Range", "-10000"},
                              {"Gas2LoFlag", "0"},
                              {"Gas2LowerLimit", "0"},
                              // A cleared slot: empty texts, not blanks.
                              {"Gas3Name", ""},
                              {"Gas3Unit", ""},
                              {"Gas3Unit_l", "-10000"},
                              {"Gas3Full", "-10000"},
                              {"Gas3Point", "-10000"},
                              {"Gas3Enable", "0"},
                          });
        // Gas 1 takes the 0 from its entry. Gas 2 has no entry and keeps the cleared -10000, so a
        // reader can tell "no warning" from "not tested".
        if (k.lifeWarning)
            expectCells(r[0], {{"Gas1LifeWarning", "0"}, {"Gas2LifeWarning", "-10000"}});
    }
}

// A history given no model name is filed under the empty text: a second
// store finds its row again instead of adding one.
TEST_F(HistoryColumns, AnUnsetModelIsTheEmptyText)
{
    // A null QString is what an unset model looks like. Stored as SQL NULL it would never equal
    // itself in a lookup, and each store would add another head.
    model = QString();
    scanAndStore({columnsBlock(false, {0xA0, 0x0004, 0x0019, 1, 1, 0})});
    // The same block again: head 1 must be found by its empty model, and its one history must not
    // be added twice.
    scanAndStore({columnsBlock(false, {0xA0, 0x0004, 0x0019, 1, 1, 0})});
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head"));
    ASSERT_EQ(heads.size(), 1);
    expectCells(heads[0], {{"Model", ""}, {"SeqNo", "1"}});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM cHistory")).size(), 1);
}
