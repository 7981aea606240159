// Storing interval trends from a builder image into a fresh database, and
// reading them back.
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "model/clsInstrument.h"
#include "records/TrendStoreParts.h"
#include "records/TrendViewFlags.h"
#include "records/clsIntervals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modTrendFile.h"
#include "support/ExistingDatabase.h"
#include "support/LocaleScope.h"
#include "support/RecordSamples.h"
#include "support/StoreDatabase.h"
#include "support/StoreScanned.h"
#include "support/TrendTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace IntervalEncoder;

namespace {

// Slot 0: O2, 0.1 vol%; slot 1: CH4 %LEL in its first range, ppm in its second.
Log intervalLog(quint16 logNo, quint8 day, bool barHole)
{
    // 0x00D1 is 209, which reads back as 20.9 at 0.1 vol%. 0x000A is 10 %LEL, and 0x8064 is 100
    // with the top bit set for the second range, so 100 ppm. The runs of 3 and of 2 + 1 give both
    // slots three samples.
    return recordsample::trendLog(recordsample::trendHeader(logNo, day, barHole),
                                  {runWord(0, 0x00D1, 3), runWord(1, 0x000A, 2), runWord(1, 0x8064, 1),
                                   eventWord(1, 10, 2), commonDataEvent(15, 20, "ST-1")});
}

// scope is declared first, so it is built before the constructor body uses the database path and
// is destroyed after logs and instrument. Keep it at the top.
struct StoreFixture {
    TrendDataScope scope;
    clsInstrument instrument;
    std::unique_ptr<clsIntervals> logs;

    StoreFixture()
    {
        // A fatal gtest assertion returns from its function and cannot be used in a constructor,
        // so a failed creation is reported here and the test runs on.
        QString error;
        EXPECT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath, &error)) << error.toStdString();
        instrument.setRomNumber(1234);
    }
    // The ASSERT below leaves only this helper, not the calling test. If the image cannot be
    // saved, logs stays as it was, which is null on a first call.
    void scanAndStore(const QList<Log> &list, bool expectStored = true)
    {
        const QString path = scope.file(QStringLiteral("MORVEX.DAT"));
        ASSERT_TRUE(recordsample::saveTrendImage(path, list));
        // Each call starts with a new collection, so a second scan of one image can recognise its
        // logs only by what the database holds. Item pointers taken from the previous collection
        // are invalid after this.
        logs = std::make_unique<clsIntervals>();
        storescanned::trends(*logs, path, QStringLiteral("MX-6"), instrument, expectStored);
    }
    QList<DbRow> rows(const QString &sql) { return queryRows(AppGlobals::DatabasePath, sql); }
};

} // namespace

TEST(IntervalStore, ImageStoredOnceWithItsRows)
{
    StoreFixture f;
    // The third argument is the only other difference between the logs: the second one, with
    // barHole set, comes back below with Types 9, Sampling 1 and Interval 45 instead of 1, 0 and
    // 60.
    f.scanAndStore({intervalLog(1, 3, false), intervalLog(2, 4, true)});
    const QList<DbRow> heads = f.rows(QStringLiteral("SELECT * FROM Log_head ORDER BY SeqNo"));
    // Fatal, because the rows are indexed right after.
    ASSERT_EQ(heads.size(), 2);
    const DbRow &a = heads[0];
    EXPECT_EQ(a.value("SeqNo").toInt(), 1);
    // The name is built from day 03 and time 13:05:07 of the start, then the serial number. The
    // apostrophes here and in O'Neil would end an SQL text literal early, so their coming back
    // whole shows that the values were passed properly.
    EXPECT_EQ(a.value("Names").toString(), "iv03130507_SN'7");
    EXPECT_EQ(a.value("UserID").toString(), "O'Neil");
    EXPECT_EQ(a.value("StationID").toString(), "Tank 3");
    EXPECT_EQ(a.value("SerialNo").toString(), "SN'7");
    EXPECT_EQ(a.value("Types").toInt(), 1);
    EXPECT_EQ(a.value("Sampling").toInt(), 0);
    EXPECT_EQ(a.value("RomNum").toInt(), 1234);
    EXPECT_EQ(a.value("LogNo").toInt(), 1);
    EXPECT_EQ(a.value("Interval").toInt(), 60);
    // Month and two-digit year of the start date.
    EXPECT_EQ(a.value("FolderID").toString(), "04/21");
    EXPECT_EQ(a.value("Dates").toString(), "2021-04-03 13:05:07");
    // Not worked out from the samples: the third and last of those falls at 13:08:07.
    EXPECT_EQ(a.value("Last").toString(), "2021-04-03 14:00:00");
    EXPECT_EQ(a.value("Dcount").toInt(), 3 + 2); // three trend records, two event entries
    EXPECT_EQ(a.value("Model").toString(), "MX-6");
    // Columns count gases from 1 and slots count from 0, so Gas1 is slot 0 and Gas2 is slot 1.
    EXPECT_EQ(a.value("Gas1Name").toString(), "O2");
    EXPECT_EQ(a.value("Gas1Name10").toString(), "O2");
    EXPECT_DOUBLE_EQ(a.value("Gas1Desit").toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(a.value("Gas1Avr").toDouble(), 20.9);
    EXPECT_DOUBLE_EQ(a.value("Gas1Warning").toDouble(), 19.5);
    // One 60 s interval after the 13:05:07 start, which is the time of the first sample.
    EXPECT_EQ(a.value("Gas1MaxDate").toString(), "2021-04-03 13:06:07");
    EXPECT_EQ(a.value("Gas1Enable").toInt(), -1);
    EXPECT_EQ(a.value("Gas2Unit").toString(), "%LEL");
    EXPECT_EQ(a.value("Gas2Unit_l").toString(), "ppm");
    EXPECT_DOUBLE_EQ(a.value("Gas2Ratio").toDouble(), 50000);
    EXPECT_EQ(a.value("Gas7Name").toString(), "Temperature");
    // A slot the header did not fill: blank name, -10000 values, the missing date.
    EXPECT_EQ(a.value("Gas3Name").toString(), " ");
    EXPECT_DOUBLE_EQ(a.value("Gas3Full").toDouble(), -10000);
    EXPECT_EQ(a.value("Gas3MinDate").toString(), "1900-01-01 00:00:00");
    EXPECT_EQ(a.value("Gas3Enable").toInt(), 0);
    EXPECT_EQ(heads[1].value("Types").toInt(), 9);
    EXPECT_EQ(heads[1].value("Sampling").toInt(), 1);
    EXPECT_EQ(heads[1].value("Interval").toInt(), 45);

    // RelNo ties an event to the SeqNo of its Log_head row. Two events for each of two logs make
    // four, with the second log's events last.
    const QList<DbRow> events = f.rows(QStringLiteral("SELECT * FROM Interval_Event ORDER BY SeqNo"));
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].value("SeqNo").toInt(), 1);
    EXPECT_EQ(events[0].value("RelNo").toInt(), 1);
    // Channel 1's newest sample is its third (13:08:07); the event is 10 s later.
    EXPECT_EQ(events[0].value("Datetimes").toString(), "2021-04-03 13:08:17");
    EXPECT_EQ(events[0].value("BaseDate").toString(), "2021-04-03 13:05:07");
    // The event code 2 is stored as -10000 - 2. A gas the event does not concern keeps plain
    // -10000.
    EXPECT_EQ(events[0].value("Gas2Event").toInt(), -10002);
    EXPECT_EQ(events[0].value("Gas1Event").toInt(), -10000);
    // The text is padded with blanks to 16 characters: 16 here, and 4 + 12 for ST-1 in the next
    // event.
    EXPECT_EQ(events[0].value("CommonData").toString(), QString(16, QLatin1Char(' ')));
    EXPECT_EQ(events[1].value("Gas8Event").toInt(), -10140);
    EXPECT_EQ(events[1].value("CommonData").toString(), "ST-1" + QString(12, QLatin1Char(' ')));
    EXPECT_EQ(events[3].value("RelNo").toInt(), 2);

    // The same image again adds nothing.
    f.scanAndStore({intervalLog(1, 3, false), intervalLog(2, 4, true)});
    // Both tables are counted, since events added again under an existing head would not show in
    // Log_head.
    EXPECT_EQ(f.rows(QStringLiteral("SELECT SeqNo FROM Log_head")).size(), 2);
    EXPECT_EQ(f.rows(QStringLiteral("SELECT SeqNo FROM Interval_Event")).size(), 4);
}

TEST(IntervalStore, MissingTrendFileAndFailedStoreLeaveNothing)
{
    StoreFixture f;
    f.scanAndStore({intervalLog(1, 3, false)}, true);
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        // The rows go first, because a log that is already stored is not added again and Update
        // would have nothing to write. It also lets the count after the failed store start from
        // zero.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Log_head")));
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Interval_Event")));
        // The event rows cannot be written: the header row must go with them.
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Interval_Event")));
    }
    // Positions count from 1. The pointer belongs to f.logs and is good only until the next
    // scanAndStore.
    clsInterval *item = f.logs->Item(1);
    QString why;
    EXPECT_FALSE(item->Update(StoreDatabase(), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(f.rows(QStringLiteral("SELECT SeqNo FROM Log_head")).isEmpty());

    // A log whose trend file is gone is left unstored with Error set.
    ASSERT_TRUE(QFile::remove(item->TrendFilePath()));
    EXPECT_FALSE(item->Update(StoreDatabase()));
    EXPECT_TRUE(item->Error());
}

TEST(IntervalReload, ReturnsWhatWasStored)
{
    StoreFixture f;
    f.scanAndStore({intervalLog(1, 3, false)});
    clsInterval r;
    // ReLoad looks the row up by what is set beforehand. A model name that differs finds nothing,
    // as shown at the end, while the condensing test sets only SeqNo and still finds its row.
    r.setModelName(QStringLiteral("MX-6"));
    r.setSeqNo(1);
    QString why;
    ASSERT_TRUE(r.ReLoad(ExistingDatabase(), &why)) << why.toStdString();
    EXPECT_EQ(r.header().Names, "iv03130507_SN'7");
    EXPECT_EQ(r.GasBaseInfo(6).toString(), "O'Neil");
    EXPECT_EQ(r.header().Dcount, 5);
    EXPECT_EQ(r.header().Last, OaDate::fromParts(2021, 4, 3, 14, 0, 0));
    EXPECT_FLOAT_EQ(r.gas(0).Avr, 20.9f);
    EXPECT_EQ(r.gas(1).Unit_l, "ppm");
    ASSERT_EQ(r.DataCount(), 3);
    EXPECT_EQ(r.ValueCount(), 3);
    EXPECT_EQ(r.DateTimes(0), OaDate::fromParts(2021, 4, 3, 13, 6, 7));
    // The gas slot comes first and the sample second, both counted from 0. GasEvent takes its
    // arguments in the same order.
    EXPECT_FLOAT_EQ(r.GasValue(0, 2).toFloat(), 20.9f);
    // CH4: each sample as logged, in its range's unit: 10 %LEL in the first
    // range, 100 ppm in the second (the flag word tells them apart).
    EXPECT_FLOAT_EQ(r.GasValue(1, 0).toFloat(), 10.0f);
    EXPECT_EQ(r.LoFlag(0), 0);
    EXPECT_FLOAT_EQ(r.GasValue(1, 2).toFloat(), 100.0f);
    // Bit 1 is set, for slot 1 in its second range.
    EXPECT_EQ(r.LoFlag(2), 2);
    EXPECT_FLOAT_EQ(r.GasValue(2, 0).toFloat(), -10000.0f); // never written
    ASSERT_EQ(r.EventCount(), 2);
    EXPECT_FLOAT_EQ(r.GasEvent(1, 0).toFloat(), -10002.0f);
    EXPECT_EQ(r.ComEvent(1).toString(), "ST-1" + QString(12, QLatin1Char(' ')));
    EXPECT_EQ(r.event(0).RowNo, 1);

    // A model that does not match finds no row; a cleared record then stays empty.
    clsInterval other;
    other.setModelName(QStringLiteral("OTHER"));
    other.setSeqNo(1);
    // Finding no row is not a failure: the result is true, and only the empty contents tell the
    // caller.
    EXPECT_TRUE(other.ReLoad(ExistingDatabase()));
    EXPECT_EQ(other.DataCount(), 0);
    EXPECT_TRUE(other.header().Names.isEmpty());
}

TEST(IntervalReload, CondensingAndTheRawDataFile)
{
    StoreFixture f;
    Log log = intervalLog(1, 3, false);
    // Gives six records of slot 0: 1.1 three times, 2.0 twice, then 0. Replacing the words also
    // drops the two events.
    log.words = {runWord(0, 11, 3), runWord(0, 20, 2), runWord(0, 0, 1)}; // a real 0 last
    f.scanAndStore({log});
    auto reload = [&](qint64 dcount) {
        LogDatabase db;
        EXPECT_TRUE(db.open(AppGlobals::DatabasePath));
        // The choice to condense goes by the stored Dcount, not by the records in the file, so
        // changing it tests the limit without 54001 samples. No WHERE is needed with one log
        // stored.
        EXPECT_TRUE(db.exec(QStringLiteral("UPDATE Log_head SET Dcount = ?"), {dcount}));
        db.close();
        auto r = std::make_unique<clsInterval>();
        r->setSeqNo(1);
        EXPECT_TRUE(r->ReLoad(ExistingDatabase()));
        return r;
    };
    TrendViewFlags::CondensedView = false;
    EXPECT_EQ(reload(6)->DataCount(), 6);
    // The limit itself is still read in full.
    EXPECT_EQ(reload(54000)->DataCount(), 6);
    // Above 54000 records the log is read condensed: records 0, 2, 3 and 5.
    auto r = reload(54001);
    // Records 0 and 2 are 1.1, record 3 is 2.0 and record 5 is the 0. The dropped records 1 and 4
    // repeat the value before them.
    ASSERT_EQ(r->DataCount(), 4);
    EXPECT_FLOAT_EQ(r->GasValue(0, 1).toFloat(), 1.1f);
    EXPECT_FLOAT_EQ(r->GasValue(0, 2).toFloat(), 2.0f);
    EXPECT_FLOAT_EQ(r->GasValue(0, 3).toFloat(), 0.0f); // stored as -20000
    // The number within the condensed list, not the record's place in the log, which is 5.
    EXPECT_EQ(r->sample(3).RowNo, 3);
    // Record 5 keeps its own time: 13:05:07 plus six intervals of 60 s.
    EXPECT_EQ(r->DateTimes(3), OaDate::fromParts(2021, 4, 3, 13, 11, 7));
    EXPECT_FALSE(TrendViewFlags::CondensedView); // forced for that reload only
    // The flag condenses a short log too. It is global, so it must be put back or later reloads
    // would be condensed as well.
    TrendViewFlags::CondensedView = true;
    EXPECT_EQ(reload(6)->DataCount(), 4);
    TrendViewFlags::CondensedView = false;

    TrendViewFlags::ExportRawData = true;
    {
        // German writes 1.1 as 1,1, which would split one value into two fields. The file must
        // come out the same under any locale.
        LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        // The record is dropped at once; only the file that ReLoad writes while the flag is set
        // matters.
        reload(6);
    }
    TrendViewFlags::ExportRawData = false;
    QFile csv(f.scope.file(modTrendFile::SafeFileName(QStringLiteral("iv03130507_SN'7")) + ".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6 + 0 + 1); // six samples, no events, the tail after the last CR LF
    // Time, eight gas slots and a last field of 0. The CR remains because the split is at LF only.
    EXPECT_EQ(lines[0],
              QByteArray("2021/04/03 13:06:07,1.1,-10000,-10000,-10000,-10000,-10000,-10000,-10000,0\r"));
    EXPECT_EQ(lines[3].split(',')[1], QByteArray("2"));
}
