// The stored columns of snapshots, benzene-mode snapshots and leak checks:
// the Log_head row and the SnapShot and Leak rows, column by column.
#include "StoredColumns.h"

#include "support/LogStoreFixture.h"
#include "support/RecordSamples.h"
#include "support/StoreScanned.h"

#include <gtest/gtest.h>

using SnapBlockDef = SnapshotEncoder::BlockDef;
using namespace StoredColumns;

namespace {

// CO in slot 0 and an unnamed gas in slot 2; slots 1 and 3 to 5 unused.
SnapBlockDef snap(int mode)
{
    // Serial, date and log number are the same for every mode, so two records made here differ in
    // their mode alone. The tests rely on that: when several are stored together, the kind is what
    // tells their header rows apart.
    SnapBlockDef d = recordsample::snapshot("SN-S", mode, QDateTime(QDate(2024, 4, 1), QTime(9, 0, 0)));
    d.logNo = 3;
    return d;
}

// Each test stores through the real scan and then reads the rows back as text. The 77 handed to
// the base class is the number expected back in the RomNum column.
class SnapshotColumns : public LogStoreFixture {
protected:
    SnapshotColumns() : LogStoreFixture(77) {}

    // Every call writes the same file path, so a second call stands for another download of the
    // instrument. ASSERT_TRUE leaves this helper only: after a failed save the test itself runs on
    // and fails at its row counts.
    void store(const QList<SnapBlockDef> &defs, const QString &model)
    {
        const QString path = dir.filePath(QStringLiteral("MORVEX.DAT"));
        ASSERT_TRUE(recordsample::saveBlockImage(path, defs));
        storescanned::blocks<clsSnapShots>(path, model, instrument, defs.size());
    }
};

// Suffixes of one gas group in the header row. gasColumns puts the group number in front, so
// LowerLimit becomes Gas1LowerLimit up to Gas7LowerLimit.
const QStringList kColumnsHeadGas = headGas() << QStringLiteral("LowerLimit") << secondRange();

// Suffixes of one gas group in a detail row. The second-range fields of the header row are absent
// here; which range a reading used is told by the row's LoFlag.
const QStringList kDetailGas{QStringLiteral("Name"),  QStringLiteral("Full"), QStringLiteral("Desit"),
                             QStringLiteral("Point"), QStringLiteral("Unit"), QStringLiteral("Enable"),
                             QStringLiteral("val"),   QStringLiteral("Mval"), QStringLiteral("sts"),
                             QStringLiteral("Name10")};

// LoFlag stands once per row and not once per gas, so it belongs to the head columns. It holds one
// bit for each slot.
const QStringList kColumnsDetailHead = detailHead() << QStringLiteral("LoFlag");

} // namespace

// The three records are stored in one pass. Modes 0 and 4 both go to the SnapShot table and mode 2
// goes to Leak, while each of them gets its own Log_head row.
TEST_F(SnapshotColumns, HeaderAndDetailRowsOfEachKind)
{
    // A snapshot, a benzene-mode snapshot and a leak check (peak).
    store({snap(0), snap(4), snap(2)}, QStringLiteral("MORVEX"));
    // Ordering by SeqNo brings the rows back in the order they were stored, which is what lets
    // heads[k] be compared with kinds[k].
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head ORDER BY SeqNo"));
    // This must stop the test on a wrong count, because the loop below indexes three rows.
    ASSERT_EQ(heads.size(), 3);
    const struct {
        const char *types, *mode, *table;
    } kinds[] = {{"11", "0", "SnapShot"}, {"16", "4", "SnapShot"}, {"13", "2", "Leak"}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kinds[k].types);
        expectFilledExactly(heads[k], commonHead() << QStringLiteral("Last") << QStringLiteral("LogNo")
                                                   << gasColumns(7, kColumnsHeadGas));
        // Slot n fills column group n + 1: CO in slot 0 is Gas1, unused slot 1 is Gas2, the
        // unnamed gas in slot 2 is Gas3 and the temperature is Gas7. Names is built from day, time
        // and serial, so the 1st at 09:00:00 with SN-S gives ss01090000_SN-S. FolderID is month
        // and year, and an enabled gas is stored as -1.
        expectCells(heads[k], {
                                  {"Names", "ss01090000_SN-S"},
                                  {"Types", kinds[k].types},
                                  {"LunchBreak", kinds[k].mode},
                                  {"Dcount", "1"},
                                  {"LogNo", "3"},
                                  {"UserID", "USER"},
                                  {"StationID", "ST"},
                                  {"SerialNo", "SN-S"},
                                  {"RomNum", "77"},
                                  {"Interval", "0"},
                                  {"FolderID", "04/24"},
                                  {"Dates", "2024-04-01 09:00:00"},
                                  {"Model", "MORVEX"},
                                  {"Gas1Name", "CO"},
                                  {"Gas1Name10", "CO"},
                                  {"Gas1Unit", "ppm"},
                                  {"Gas1Full", "500"},
                                  {"Gas1Enable", "-1"},
                                  {"Gas1LowerLimit", "15"},
                                  // Empty texts stand as one blank in the header row.
                                  {"Gas3Name", " "},
                                  {"Gas3Name10", " "},
                                  {"Gas2Name", " "},
                                  {"Gas2Unit", " "},
                                  {"Gas2Unit_l", " "},
                                  {"Gas7Name", "Temperature"},
                              });
    }

    // The detail rows: seven gas groups, the Leak row with its mode.
    const struct {
        const char *table;
        // Two snapshots and one leak check make up the three header rows counted above.
        int rowCount;
    } tables[] = {{"SnapShot", 2}, {"Leak", 1}};
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        // A table name cannot be bound as an SQL parameter, so it is put into the text; the names
        // come from the fixed list above.
        const QList<DbRow> r =
            rows(QStringLiteral("SELECT * FROM %1 ORDER BY SeqNo").arg(QLatin1String(t.table)));
        ASSERT_EQ(r.size(), t.rowCount);
        // The list is built anew for each table, so the Mode column added for Leak does not carry
        // over to another one.
        QStringList named = kColumnsDetailHead + gasColumns(7, kDetailGas);
        const bool leak = QLatin1String(t.table) == QLatin1String("Leak");
        if (leak)
            named << QStringLiteral("Mode");
        for (const DbRow &row : r) {
            expectFilledExactly(row, named);
            // Gas1 has status 64 (0x40), which makes the second value one step below the reading:
            // 16 - 1 = 15. LoFlag 4 is 1 << 2, the gas in slot 2 read in its second range. The
            // unused slot 1 keeps the marker -10000 as Gas2val.
            expectCells(row, {
                                 {"UserID", "USER"},
                                 {"StationID", "ST"},
                                 {"SerialNo", "SN-S"},
                                 {"Dates", "2024-04-01 09:00:00"},
                                 {"LoFlag", "4"},
                                 {"Gas1Name", "CO"},
                                 {"Gas1Name10", "CO"},
                                 {"Gas1val", "16"},
                                 {"Gas1Mval", "15"},
                                 {"Gas1sts", "64"},
                                 {"Gas1Enable", "-1"},
                                 // An empty name or unit is one blank in the detail row too.
                                 {"Gas3Name", " "},
                                 {"Gas3Name10", " "},
                                 {"Gas2Name", " "},
                                 {"Gas2Unit", " "},
                                 {"Gas2val", "-10000"},
                                 {"Gas7Name", "Temperature"},
                                 {"Gas7val", "21.5"},
                             });
        }
        // RelNo holds the SeqNo of the header row. The leak check was stored third, hence 3; that
        // its log number is also 3 is a coincidence of the sample.
        if (leak)
            expectCells(r[0], {{"Mode", "PEAK"}, {"RelNo", "3"}});
    }
}

// A record given no model name stores the empty text, and the same snapshot
// stored again is found by it.
TEST_F(SnapshotColumns, AnUnsetModelIsTheEmptyText)
{
    // The second pass has to find the rows of the first. In SQL a comparison with Null does not
    // hold, so a model stored as Null would not be matched by equality and the pass would add both
    // records again.
    store({snap(0), snap(2)}, QString());
    store({snap(0), snap(2)}, QString());
    const QList<DbRow> heads = rows(QStringLiteral("SELECT * FROM Log_head"));
    ASSERT_EQ(heads.size(), 2);
    // The model stays truly empty, unlike the gas names and units, which are stored as one blank.
    for (const DbRow &h : heads)
        expectCells(h, {{"Model", ""}});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM SnapShot")).size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Leak")).size(), 1);
}
