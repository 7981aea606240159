// The snapshot-area scan, storing snapshots, benzene-mode snapshots and leak
// checks, and reloading them with their period of use.
#include "records/clsLeak.h"
#include "records/clsSnapShots.h"

#include "SnapshotEncoder.h"
#include "model/clsInstrument.h"
#include "records/LogHead.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/ExistingDatabase.h"
#include "support/LogStoreFixture.h"
#include "support/RecordSamples.h"
#include "support/StoreDatabase.h"
#include "support/StoreScanned.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using recordsample::snapshot;
using SnapBlockDef = SnapshotEncoder::BlockDef;

namespace {

// Model for every store that names no other. A log is matched by its model too, so a reload has to
// set the same one.
const QString kStoreModel = QStringLiteral("MORVEX");

// All sample times lie in April 2024, which is why FolderID is 04/24 throughout.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 4, day), QTime(hour, minute, 0));
}

// Images go through the real scan and into the fixture's database. Tests then read the tables
// directly or reload records by the SeqNo that headOf looks up.
class SnapshotStore : public LogStoreFixture {
protected:
    SnapshotStore() : LogStoreFixture(77) {}
    // DebugMode is global and one test switches it on. Resetting it here also covers a test that
    // an ASSERT ended early, so the setting does not reach the next one.
    void TearDown() override
    {
        LogStoreFixture::TearDown();
        AppGlobals::DebugMode = false;
    }

    // Places each block at the given index and leaves the others blank, so an image can have gaps.
    // The path is the same each time: a new image replaces the last, and a scan must be done
    // before the next call. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value.
    QString writeImage(const QList<QPair<int, QByteArray>> &blocks)
    {
        imagebuilder::ImageBuilder image;
        for (const auto &[k, b] : blocks)
            EXPECT_TRUE(SnapshotEncoder::putBlock(image, k, b));
        const QString path = dir.filePath(QStringLiteral("MORVEX.DAT"));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Numbers the blocks from 0 without gaps, in the order of the list, so the order of the
    // definitions is also the order of the scan.
    QList<QPair<int, QByteArray>> blocks(const QList<SnapBlockDef> &defs)
    {
        QList<QPair<int, QByteArray>> out;
        for (int k = 0; k < defs.size(); ++k)
            out.append({k, SnapshotEncoder::encodeBlock(defs[k])});
        return out;
    }
    void store(const QList<SnapBlockDef> &defs, const QString &model = kStoreModel)
    {
        storescanned::blocks<clsSnapShots>(writeImage(blocks(defs)), model, instrument, defs.size());
    }
    // Finds the header row by serial, date and type. The model is not part of the query, so a test
    // that stores two models must not look up a combination both of them have.
    qint64 headOf(const QString &serial, const QDateTime &when, int types)
    {
        LogDatabase db;
        EXPECT_TRUE(db.open(dbPath));
        QVariant v;
        EXPECT_TRUE(db.scalar(
            QStringLiteral("SELECT SeqNo FROM Log_head WHERE SerialNo = ? AND Dates = ? AND Types = ?"),
            {serial, DbValue::date(OaDate::fromDateTime(when)), types}, v));
        return v.toLongLong();
    }
};

} // namespace

TEST_F(SnapshotStore, ScanKeysAndKnownInstruments)
{
    AppGlobals::DebugMode = true;
    clsSnapShots c;
    // Blocks 1 and 2 are left blank, so the scan has to go past a gap to find the other two.
    const QString path = writeImage({{0, SnapshotEncoder::encodeBlock(snapshot("A", 0, at(1, 9)))},
                                     {3, SnapshotEncoder::encodeBlock(snapshot("A", 0, at(1, 10)))},
                                     {4, SnapshotEncoder::encodeBlock(snapshot("B", 0, at(1, 11)))}});
    ASSERT_TRUE(c.ReadBinaryLog(path));
    ASSERT_EQ(c.Count(), 3);
    // The key is the block's address in the image in decimal, followed by " L": 0x4F000 is 323584.
    // Item also takes a position counted from 1, which is why 0 and 4 below find nothing.
    EXPECT_EQ(c.Item(1), c.Item(QStringLiteral("323584 L")));
    EXPECT_EQ(c.Item(2)->Key(), QString::number(0x4F000 + 3 * 256) + QStringLiteral(" L"));
    EXPECT_EQ(c.MessageString(), modMain::LoadResText(2001, QStringLiteral("SnapShot")));
    // Three snapshots come from two instruments, A twice and B once, so two keys are filled and
    // the third stays empty.
    EXPECT_FALSE(c.KnownKeys()[0].isEmpty());
    EXPECT_FALSE(c.KnownKeys()[1].isEmpty());
    EXPECT_TRUE(c.KnownKeys()[2].isEmpty());
    // The parts have fixed widths of 12, 10 and 10. A longer serial is cut, here from 14
    // characters to 12, and shorter parts are padded with blanks.
    EXPECT_EQ(
        clsSnapShots::MakeDataKey(QStringLiteral("1234567890123X"), QStringLiteral("S"), QStringLiteral("U")),
        QStringLiteral("123456789012S         U         "));
    EXPECT_EQ(c.Item(QStringLiteral("0 L")), nullptr);
    EXPECT_EQ(c.Item(0), nullptr);
    EXPECT_EQ(c.Item(4), nullptr);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_TRUE(c.KnownKeys()[0].isEmpty());

    clsSnapShots empty;
    // An area without snapshots is a successful scan that finds none; only the missing file below
    // is a failure.
    EXPECT_TRUE(empty.ReadBinaryLog(writeImage({})));
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_FALSE(empty.ReadBinaryLog(dir.filePath(QStringLiteral("none.DAT"))));
}

TEST_F(SnapshotStore, AnOverfullBlockIsMarkedAndTheScanGoesOn)
{
    SnapBlockDef bad = snapshot("A", 0, at(1, 9));
    // Eight gas entries make the header run past its 256 bytes, so parsing this block fails.
    while (bad.gases.size() < 8)
        bad.gases.append(bad.gases.first());
    clsSnapShots c;
    c.setModelName(kStoreModel);
    ASSERT_TRUE(
        c.ReadBinaryLog(writeImage({{0, SnapshotEncoder::encodeBlock(bad)},
                                    {1, SnapshotEncoder::encodeBlock(snapshot("A", 0, at(1, 10)))}})));
    // The bad block stays in the collection as a marked item and is not dropped, so positions
    // still match the blocks in use.
    ASSERT_EQ(c.Count(), 2);
    EXPECT_TRUE(c.Item(1)->Error());
    EXPECT_FALSE(c.Item(2)->Error());
    EXPECT_FALSE(c.Item(1)->Update(StoreDatabase())); // a marked record is never stored
    EXPECT_TRUE(c.Item(2)->Update(StoreDatabase()));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_head")).size(), 1);
}

TEST_F(SnapshotStore, StoresEachKindByItsMode)
{
    // The first three share serial and time, so only their kind keeps them apart. The quote in O'B
    // would break an SQL text put together without binding or escaping. Mode 6 is not kept at all.
    const QList<SnapBlockDef> defs = {snapshot("A", 0, at(1, 9)),    snapshot("A", 4, at(1, 9)),
                                  snapshot("A", 2, at(1, 9)),    snapshot("A", 3, at(1, 10)),
                                  snapshot("O'B", 1, at(1, 11)), snapshot("A", 6, at(1, 12))};
    store(defs);

    const auto heads = rows(QStringLiteral("SELECT * FROM Log_head ORDER BY SeqNo"));
    // Five of six: mode 6 leaves no header row and uses up no SeqNo, as the numbering 1 to 5 below
    // shows.
    ASSERT_EQ(heads.size(), 5);
    // Modes 0 and 1 are type 11, mode 4 is type 16, and modes 2 and 3 are type 13. LunchBreak
    // keeps the exact mode, which the type alone would lose.
    const int types[] = {11, 16, 13, 13, 11};
    const int modes[] = {0, 4, 2, 3, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const DbRow &h = heads[i];
        EXPECT_EQ(h.value("SeqNo").toLongLong(), i + 1);
        EXPECT_EQ(h.value("Types").toInt(), types[i]);
        EXPECT_EQ(h.value("LunchBreak").toInt(), modes[i]);
        EXPECT_EQ(h.value("Dcount").toInt(), 1);
        EXPECT_EQ(h.value("RomNum").toInt(), 77);
        EXPECT_EQ(h.value("Model").toString(), kStoreModel);
        EXPECT_FALSE(h.isNull("Last"));
        EXPECT_EQ(h.value("FolderID").toString(), "04/24");
        EXPECT_EQ(h.value("Gas1Name").toString(), "CO");
        EXPECT_EQ(h.value("Gas3Name").toString(), " ");
        EXPECT_EQ(h.value("Gas3Name10").toString(), " ");
        EXPECT_EQ(h.value("Gas7Name").toString(), "Temperature");
        EXPECT_DOUBLE_EQ(h.value("Gas1LowerLimit").toDouble(), 15.0);
        // The header keeps 0 although this gas was read in its second range; that is told by the
        // LoFlag of the detail row.
        EXPECT_EQ(h.value("Gas3LoFlag").toInt(), 0);
        EXPECT_TRUE(h.isNull("Gas1Pos"));
        EXPECT_TRUE(h.isNull("Gas8Name"));
    }
    EXPECT_EQ(heads[0].value("Names").toString(), "ss01090000_A");
    EXPECT_EQ(heads[4].value("SerialNo").toString(), "O'B");

    const auto snaps = rows(QStringLiteral("SELECT * FROM SnapShot ORDER BY SeqNo"));
    ASSERT_EQ(snaps.size(), 3);
    // RelNo points to the header row, so it skips 3 and 4, which belong to the leak checks. Each
    // detail table counts its own SeqNo from 1.
    EXPECT_EQ(snaps[0].value("RelNo").toLongLong(), 1);
    EXPECT_EQ(snaps[1].value("RelNo").toLongLong(), 2);
    EXPECT_EQ(snaps[2].value("RelNo").toLongLong(), 5);
    // Status 0x40 puts the second value one step below the reading: 16 - 1 = 15.
    EXPECT_DOUBLE_EQ(snaps[0].value("Gas1val").toDouble(), 16.0);
    EXPECT_DOUBLE_EQ(snaps[0].value("Gas1Mval").toDouble(), 15.0);
    EXPECT_EQ(snaps[0].value("Gas1sts").toInt(), 0x40);
    EXPECT_DOUBLE_EQ(snaps[0].value("Gas3val").toDouble(), 20.0); // second range, 0.1 steps
    EXPECT_EQ(snaps[0].value("LoFlag").toInt(), 4);
    EXPECT_DOUBLE_EQ(snaps[0].value("Gas7val").toDouble(), 21.5);
    EXPECT_EQ(snaps[0].value("Gas3Name").toString(), " ");
    EXPECT_EQ(snaps[0].value("Gas7Name10").toString(), "Temperature");
    EXPECT_DOUBLE_EQ(snaps[0].value("Gas4val").toDouble(), -10000.0);
    EXPECT_TRUE(snaps[0].isNull("Gas8Name"));

    const auto leaks = rows(QStringLiteral("SELECT * FROM Leak ORDER BY SeqNo"));
    ASSERT_EQ(leaks.size(), 2);
    EXPECT_EQ(leaks[0].value("SeqNo").toLongLong(), 1);
    EXPECT_EQ(leaks[0].value("RelNo").toLongLong(), 3);
    // Mode 2 is stored as the text PEAK and mode 3 as BASE.
    EXPECT_EQ(leaks[0].value("Mode").toString(), "PEAK");
    EXPECT_EQ(leaks[1].value("Mode").toString(), "BASE");

    // A second download of the same area adds nothing.
    store(defs);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_head")).size(), 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM SnapShot")).size(), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Leak")).size(), 2);
    // Under another model it is another instrument's log.
    store({snapshot("A", 0, at(1, 9))}, QStringLiteral("OTHER"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_head")).size(), 6);
}

TEST_F(SnapshotStore, ModesNotKeptOpenNoDatabaseAndFailuresAreReported)
{
    // No database exists at this path. A mode that is not kept must report success without needing
    // one and must not create the file, whereas a snapshot that is kept must fail.
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("absent.db"));
    for (int mode : {6, 255}) {
        clsSnapShots c;
        ASSERT_TRUE(c.ReadBinaryLog(writeImage(blocks({snapshot("A", mode, at(2, 9))}))));
        EXPECT_TRUE(c.Item(1)->Update(StoreDatabase()));
        EXPECT_FALSE(c.Item(1)->Error());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.db"))));

    // A snapshot that cannot be stored says so.
    clsSnapShots c;
    ASSERT_TRUE(c.ReadBinaryLog(writeImage(blocks({snapshot("A", 0, at(2, 9))}))));
    EXPECT_FALSE(c.Item(1)->Update(StoreDatabase()));
    EXPECT_TRUE(c.Item(1)->Error());

    // A detail insert that fails leaves no header row behind.
    AppGlobals::DatabasePath = dbPath;
    exec(QStringLiteral("DROP TABLE Leak"));
    clsSnapShots d;
    ASSERT_TRUE(d.ReadBinaryLog(writeImage(blocks({snapshot("A", 2, at(2, 9))}))));
    EXPECT_FALSE(d.Item(1)->Update(StoreDatabase()));
    EXPECT_TRUE(d.Item(1)->Error());
    // The header row is inserted before the detail row that needs its SeqNo. With Leak gone the
    // detail insert fails, and the header must be undone with it.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Log_head")).size(), 0);
}

TEST_F(SnapshotStore, SnapshotReloadListsItsKindInTheTrendPeriod)
{
    // The last argument is the reading of the first gas, and here it numbers the snapshots: the
    // values found after a reload tell which rows were taken.
    store({snapshot("A", 0, at(1, 9), 1), snapshot("A", 1, at(1, 11), 2), snapshot("A", 0, at(3, 9), 3),
           snapshot("A", 4, at(1, 10), 4), snapshot("B", 0, at(1, 10), 5), snapshot("A", 0, at(1, 7), 7)});
    store({snapshot("A", 0, at(1, 10), 6)}, QStringLiteral("OTHER"));
    // An interval trend of A ran from day 1 08:00 to 12:00.
    exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, Model, Dates, Last) VALUES (100, 1, "
                        "'A', ?, ?, ?)"),
         {kStoreModel, DbValue::date(OaDate::fromDateTime(at(1, 8))),
          DbValue::date(OaDate::fromDateTime(at(1, 12)))});

    clsSnapShot s;
    s.ClearDatas();
    // Reloads number 2, whose period is that of the trend, 08:00 to 12:00. Numbers 1 and 2 are
    // listed. Number 3 is too late, 4 has another kind, 5 another serial, 6 another model, and 7
    // lies before the trend.
    s.setSeqNo(headOf("A", at(1, 11), 11));
    s.setModelName(kStoreModel);
    ASSERT_TRUE(s.ReLoad(ExistingDatabase()));
    EXPECT_EQ(s.GasBaseInfo(4).value<OaDate>().toIsoText(), "2024-04-01 08:00:00");
    EXPECT_EQ(s.GasBaseInfo(5).value<OaDate>().toIsoText(), "2024-04-01 12:00:00");
    ASSERT_EQ(s.SnapCount(), 2);
    EXPECT_EQ(s.GasDate(0).toIsoText(), "2024-04-01 09:00:00");
    EXPECT_EQ(s.GasDate(1).toIsoText(), "2024-04-01 11:00:00");
    EXPECT_EQ(s.GasValue(0, 0), 1.0f);
    EXPECT_EQ(s.GasValue(0, 1), 2.0f);
    // Modes 0 and 1 are both type 11 and are listed together; the second row keeps its own mode.
    EXPECT_EQ(s.LunchBreak(1), 1);
    EXPECT_EQ(s.LoFlag(0), 4);
    EXPECT_EQ(s.UserID(0), "USER");
    EXPECT_EQ(s.GasEvent(0, 0).value<float>(), 64.0f);
    EXPECT_EQ(s.GasListEvent(0, 0, 4).toString(), "ppm");
    EXPECT_EQ(s.GasListEvent(6, 0, 1).value<float>(), 70.0f);
    EXPECT_EQ(s.GasBaseInfo(13).toInt(), 1);
    EXPECT_EQ(s.GasBaseInfo(0).toString(), "ss01110000_A");
    EXPECT_EQ(s.GasListInfo(0, 0).toString(), "CO");
    EXPECT_EQ(s.MGasValue(0, 0), -10000.0f); // not read back

    clsSnapShot b;
    // Type 16 at 10:00 is number 4. It lies in the same period as numbers 1 and 2, yet it is
    // listed alone because benzene-mode snapshots are a kind of their own.
    b.setSeqNo(headOf("A", at(1, 10), 16));
    b.setModelName(kStoreModel);
    ASSERT_TRUE(b.ReLoad(ExistingDatabase()));
    ASSERT_EQ(b.SnapCount(), 1);
    EXPECT_EQ(b.GasValue(0, 0), 4.0f);

    // No trend before it: the period is the snapshot's own second.
    clsSnapShot early;
    // Number 7 was taken at 07:00, an hour before the trend began, so it can list nothing but
    // itself.
    early.setSeqNo(headOf("A", at(1, 7), 11));
    early.setModelName(kStoreModel);
    ASSERT_TRUE(early.ReLoad(ExistingDatabase()));
    ASSERT_EQ(early.SnapCount(), 1);
    EXPECT_EQ(early.GasValue(0, 0), 7.0f);
    EXPECT_EQ(early.GasBaseInfo(4).value<OaDate>(), early.GasBaseInfo(2).value<OaDate>());
    EXPECT_EQ(early.GasBaseInfo(5).value<OaDate>(), early.GasBaseInfo(2).value<OaDate>());

    // A trend began before it but none ended after it: the period runs from
    // that trend's start to the snapshot.
    clsSnapShot late;
    late.setSeqNo(headOf("A", at(3, 9), 11));
    late.setModelName(kStoreModel);
    ASSERT_TRUE(late.ReLoad(ExistingDatabase()));
    // From day 1 08:00 to day 3 09:00 there are three snapshots of this kind, numbers 1, 2 and 3.
    EXPECT_EQ(late.SnapCount(), 3);

    // Clearing resets the loaded rows and keeps the period.
    s.ClearDatas();
    EXPECT_EQ(s.SnapCount(), 0);
    EXPECT_EQ(s.GasValue(0, 1), -10000.0f);
    EXPECT_EQ(s.GasBaseInfo(4).value<OaDate>().toIsoText(), "2024-04-01 08:00:00");
    EXPECT_EQ(s.GasListInfo(6, 0).toString(), "Temperature");
}

TEST_F(SnapshotStore, LeakReloadListsBothModesInThePowerOnPeriod)
{
    // The readings number the leak checks from 1 to 6. Modes 2 and 3 share type 13, so a reload
    // lists both in one period.
    store({snapshot("A", 2, at(5, 9), 1), snapshot("A", 3, at(5, 10), 2), snapshot("A", 2, at(5, 13), 3),
           snapshot("A", 2, at(6, 9), 4), snapshot("A", 2, at(6, 11), 5), snapshot("A", 2, at(6, 15), 6)});
    // Power events of A: on 5th 08:00, off 5th 12:00; on 6th 08:00 without an
    // off; on again 6th 14:00.
    exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, Model) VALUES (200, 7, 'A', ?)"),
         {kStoreModel});
    // Type -1 is switching on and 0 is switching off. The four events make one closed period on
    // the 5th and, on the 6th, one ended by the next power-on and one still open.
    const struct {
        QDateTime when;
        int type;
    } events[] = {{at(5, 8), -1}, {at(5, 12), 0}, {at(6, 8), -1}, {at(6, 14), -1}};
    int seq = 1;
    for (const auto &e : events)
        exec(
            QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, 200, ?, ?)"),
            {seq++, DbValue::date(OaDate::fromDateTime(e.when)), e.type});

    clsLeak l;
    l.ClearDatas();
    // Check 2 at 10:00 falls between on at 08:00 and off at 12:00. Check 1 shares that period,
    // while check 3 at 13:00 comes after the off.
    l.setSeqNo(headOf("A", at(5, 10), 13));
    l.setModelName(kStoreModel);
    ASSERT_TRUE(l.ReLoad(ExistingDatabase()));
    EXPECT_EQ(l.GasBaseInfo(4).value<OaDate>().toIsoText(), "2024-04-05 08:00:00");
    EXPECT_EQ(l.GasBaseInfo(5).value<OaDate>().toIsoText(), "2024-04-05 12:00:00");
    ASSERT_EQ(l.LeakCount(), 2);
    EXPECT_EQ(l.GasMode(0), "PEAK");
    EXPECT_EQ(l.GasMode(1), "BASE");
    EXPECT_EQ(l.GasValue(0, 1), 2.0f);
    EXPECT_EQ(l.GasLoFlag(0), "4");
    EXPECT_EQ(l.GasUnit(0, 0), "ppm");
    EXPECT_EQ(l.GasPoint(2, 0), 1);
    EXPECT_EQ(l.GasFullScale(0, 0), 500.0f);
    EXPECT_EQ(l.GasDesit(0, 0), 0.0f); // resolution not read back
    EXPECT_EQ(l.GasBaseInfo(13).toInt(), 3);

    // On without a later off: the period runs to the next power-on.
    clsLeak m;
    // Check 4 belongs to the power-on at 08:00 on the 6th. The next event is the power-on at
    // 14:00, so checks 4 and 5 are listed and check 6 at 15:00 is not.
    m.setSeqNo(headOf("A", at(6, 9), 13));
    m.setModelName(kStoreModel);
    ASSERT_TRUE(m.ReLoad(ExistingDatabase()));
    EXPECT_EQ(m.GasBaseInfo(5).value<OaDate>().toIsoText(), "2024-04-06 14:00:00");
    ASSERT_EQ(m.LeakCount(), 2);
    EXPECT_EQ(m.GasValue(0, 1), 5.0f);

    // After the last power-on with no off: up to now.
    clsLeak n;
    n.setSeqNo(headOf("A", at(6, 15), 13));
    n.setModelName(kStoreModel);
    ASSERT_TRUE(n.ReLoad(ExistingDatabase()));
    ASSERT_EQ(n.LeakCount(), 1);
    // The end is the time of the reload, which cannot be known exactly. OaDate counts in days, so
    // a whole day is allowed.
    EXPECT_GE(n.GasBaseInfo(5).value<OaDate>().days(), OaDate::now().days() - 1.0);

    l.ClearDatas();
    EXPECT_EQ(l.LeakCount(), 0);
    EXPECT_EQ(l.GasMode(0), "");
    EXPECT_EQ(l.GasBaseInfo(4).value<OaDate>().toIsoText(), "2024-04-05 08:00:00");
}

TEST_F(SnapshotStore, ReloadNullDefaults)
{
    // Serial, names, date and gas columns are left Null, so the values expected below are what the
    // reload puts in their place.
    exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, Model, LunchBreak) VALUES (9, 13, ?, 2)"),
         {kStoreModel});
    // A Null serial is read as 20 dashes. This row and the power rows carry the same dashes, or
    // the reload would not match them to the header.
    exec(QStringLiteral(
             "INSERT INTO Leak (SeqNo, RelNo, SerialNo, Dates, Mode, LoFlag) VALUES (1, 9, ?, ?, 'PEAK', 0)"),
         {QString(20, '-'), DbValue::date(OaDate::fromDateTime(at(7, 9)))});
    // A Null Dates reads as the moment of the reload; the instrument was
    // switched on before the check and not off since, so the period runs from
    // that power-on up to now, whatever second the reload runs in.
    exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, SerialNo, Model) VALUES (300, 7, ?, ?)"),
         {QString(20, '-'), kStoreModel});
    exec(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (1, 300, ?, -1)"),
         {DbValue::date(OaDate::fromDateTime(at(7, 8)))});
    clsLeak l;
    l.setSeqNo(9);
    l.setModelName(kStoreModel);
    ASSERT_TRUE(l.ReLoad(ExistingDatabase()));
    // Each field has its own substitute for Null: a fixed text for the name, 00/00 for the folder,
    // a missing date, and the marker -10000 as text in field 22. A Null enable flag counts as
    // enabled.
    EXPECT_EQ(l.GasBaseInfo(0).toString(), "Name None");
    EXPECT_EQ(l.GasBaseInfo(9).toString(), "00/00");
    EXPECT_EQ(l.GasBaseInfo(3).value<OaDate>(), OaDate::missing());
    EXPECT_EQ(l.GasBaseInfo(8).toString(), QString(20, '-'));
    EXPECT_EQ(l.GasListInfo(0, 22).toString(), "-10000");
    EXPECT_EQ(l.GasListInfo(0, 4).toString(), "");
    EXPECT_TRUE(l.GasListInfo(0, 10).toBool());
    EXPECT_EQ(l.GasListInfo(0, 8).value<OaDate>(), OaDate(-10000.0));
    ASSERT_EQ(l.LeakCount(), 1);
    EXPECT_EQ(l.GasValue(0, 0), -10000.0f);
    EXPECT_EQ(l.GasEvent(0, 0).value<float>(), -10000.0f);
    EXPECT_EQ(l.GasListEvent(0, 0, 22).toString(), "-10000");

    // Another model: nothing is loaded.
    clsLeak other;
    other.setSeqNo(9);
    other.setModelName(QStringLiteral("OTHER"));
    // A header that does not match the model is no failure: the reload returns true and leaves the
    // record without rows, so callers have to look at the count.
    ASSERT_TRUE(other.ReLoad(ExistingDatabase()));
    EXPECT_EQ(other.LeakCount(), 0);

    // No database file: nothing changes, no failure.
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("none.db"));
    clsSnapShot none;
    none.setSeqNo(9);
    EXPECT_TRUE(none.ReLoad(ExistingDatabase()));
    EXPECT_EQ(none.SnapCount(), 0);
}

TEST_F(SnapshotStore, NewRecordStoresZeroValuesWhereItsResetLeavesTheFields)
{
    // The reset clears the main fields of gas slots 0 to 5 only: the
    // second-range fields of every slot and the whole temperature slot keep
    // what a new record holds, zero values, never the "no value" marker.
    store({snapshot("Z", 0, at(2, 9))});
    const auto heads = rows(QStringLiteral("SELECT * FROM Log_head"));
    ASSERT_EQ(heads.size(), 1);
    const DbRow &h = heads[0];
    struct Column {
        const char *name;
        QVariant value;
    };
    // The text of day 0, the start of the OLE date count. A zero date is stored as this moment,
    // not as Null or as the missing date.
    const QString dayZero = QStringLiteral("1899-12-30 00:00:00");
    // Gas2 is slot 1 and Gas6 is slot 5, both unused by the block. AlarmH counts among the cleared
    // main fields and is -10000 for Gas2, but 0 for Gas7, which the reset passes over.
    const Column cases[] = {
        // A slot the block leaves unused: its main fields are cleared ...
        {"Gas2Full", -10000.0},
        {"Gas2Point", -10000},
        {"Gas2Max", -10000.0},
        {"Gas2Warning", -10000.0},
        // ... its second-range fields are not.
        {"Gas2Full_l", 0.0},
        {"Gas2Desit_l", 0.0},
        {"Gas2Point_l", 0},
        {"Gas2Unit_l", QStringLiteral(" ")},
        {"Gas2LoFlag", 0},
        {"Gas2LowerLimit", 0.0},
        {"Gas2AlarmH", -10000.0},
        {"Gas6Full_l", 0.0},
        {"Gas6LowerLimit", 0.0},
        // The temperature slot: what the block does not fill stays zero.
        {"Gas7Max", 0.0},
        {"Gas7Avr", 0.0},
        {"Gas7Min", 0.0},
        {"Gas7Warning", 0.0},
        {"Gas7Alarm", 0.0},
        {"Gas7STEL", 0.0},
        {"Gas7TWA", 0.0},
        {"Gas7Ratio", 0.0},
        {"Gas7AlarmH", 0.0},
        {"Gas7MaxDate", dayZero},
        {"Gas7MinDate", dayZero},
        {"Gas7LowerLimit", 0.0},
    };
    for (const Column &c : cases) {
        SCOPED_TRACE(c.name);
        const QString column = QString::fromLatin1(c.name);
        // Needed before the comparison: a Null converts to the number 0 and would pass for each
        // zero expected here.
        ASSERT_FALSE(h.isNull(column));
        // The type of the expected value decides how the column is compared: blanks and dates as
        // text, all numbers as double, so that -10000 and -10000.0 are treated alike.
        if (c.value.typeId() == QMetaType::QString) {
            EXPECT_EQ(h.value(column).toString(), c.value.toString());
        } else {
            EXPECT_DOUBLE_EQ(h.value(column).toDouble(), c.value.toDouble());
        }
    }
}
