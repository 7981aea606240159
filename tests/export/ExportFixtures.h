#pragma once
// Stored logs of every kind for the Data Sample tests, each reloaded through
// its record class as the browse panel does: trends as Log_head rows with
// their trend files and event rows, histories and snapshots through the
// download road from encoded memory-image blocks, event logs as rows. And
// the comparison with the golden files under tests/export/golden.

#include "HistoryEncoder.h"
#include "ImageBuilder.h"
#include "SnapshotEncoder.h"

#include "model/clsInstrument.h"
#include "records/BrowseDatasType.h"
#include "records/LogHead.h"
#include "records/TrendRecordParts.h"
#include "records/clsAlarm.h"
#include "records/clsHistory.h"
#include "records/clsHistorys.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsSnapShot.h"
#include "records/clsSnapShots.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/OaDate.h"
#include "shared/modMainTexts.h"
#include "support/ExistingDatabase.h"
#include "support/TrendTestSupport.h"
#include "ui/export/DataSampleExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace exporttest {

// An apostrophe in the model name, and record numbers past 16 bits.
inline const QString kModel = QStringLiteral("MORVEX O'2");
inline constexpr qint64 kIntervalSeqNo = 40000;
inline constexpr qint64 kBarHoleSeqNo = 40001;

inline const OaDate kStart = OaDate::fromParts(2024, 3, 4, 9, 0, 0);
inline OaDate at(int seconds)
{
    return kStart.addSeconds(seconds);
}

// The golden file's bytes, or a note in the failure when it is missing. With
// MORVEX_UPDATE_GOLDEN set the file is written from the actual bytes instead.
inline void expectGolden(const QString &name, const QByteArray &actual)
{
    const QString path = QStringLiteral(MORVEX_SOURCE_DIR "/tests/export/golden/") + name;
    if (qEnvironmentVariableIsSet("MORVEX_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(actual);
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no golden file " << path.toStdString();
    const QByteArray expected = in.readAll();
    if (expected == actual)
        return;
    // The first line that differs, for the failure message.
    const QList<QByteArray> e = expected.split('\n'), a = actual.split('\n');
    for (qsizetype i = 0; i < qMax(e.size(), a.size()); ++i) {
        const QByteArray el = i < e.size() ? e[i] : QByteArray("<none>");
        const QByteArray al = i < a.size() ? a[i] : QByteArray("<none>");
        if (el != al) {
            ADD_FAILURE() << name.toStdString() << " line " << i + 1 << "\n expected: " << el.toStdString()
                          << "\n   actual: " << al.toStdString();
            return;
        }
    }
    ADD_FAILURE() << name.toStdString() << " differs";
}

inline LogGasRecord gasRecord(const char *name, float full, int point, const QString &unit)
{
    LogGasRecord g;
    g.Name = QString::fromUtf8(name);
    g.Full = g.Full_l = full;
    g.Desit = g.Desit_l = 1;
    g.Point = g.Point_l = point;
    g.Unit = g.Unit_l = unit;
    g.Enable = true;
    g.LowerLimit = 0;
    return g;
}

// A database and data folder of their own, the English texts.
class StoredLogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        instrument.setRomNumber(1234);
    }
    void TearDown() override
    {
        db.close();
        modMain::SetTextLanguage(modMain::TextLanguage::System);
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(db.exec(sql, params)) << db.lastError().toStdString();
    }

    // ---- trends ----

    // CO, CH4 with a %LEL first range and a vol% second range, four empty
    // slots, the temperature.
    LogHeadRecord trendHead(qint64 seqNo, int types, const QString &names)
    {
        LogHeadRecord r;
        r.SeqNo = seqNo;
        r.Names = names;
        r.UserID = QStringLiteral("O'NEIL");
        r.StationID = QStringLiteral("TANK 3, NORTH"); // the list separator in a cell
        r.SerialNo = QStringLiteral("SN-1");
        r.Types = types;
        r.FolderID = QStringLiteral("03/24");
        r.Dates = kStart;
        r.Interval = 60;
        r.Sampling = types == 9 ? 1 : 0;
        r.Model = kModel;

        LogGasRecord co = gasRecord("CO", 500, 0, QStringLiteral("ppm"));
        co.Avr = 12;
        co.Max = 40;
        co.MaxDate = at(60);
        co.Min = 3;
        co.MinDate = at(180);
        co.Warning = 25;
        co.Alarm = 50;
        co.STEL = 100;
        co.TWA = 25;
        co.LowerLimit = 5;
        r.Gas[0] = co;

        LogGasRecord ch4 = gasRecord("CH4", 100, 0, QStringLiteral("%LEL"));
        ch4.Full_l = 5;
        ch4.Desit_l = 0.01f;
        ch4.Point_l = 2;
        ch4.Unit_l = QStringLiteral("vol%");
        ch4.Ratio = 50000;
        ch4.Avr = 5;
        ch4.Max = 0.8f; // in the second range
        ch4.MaxDate = at(60);
        ch4.Min = 5;
        ch4.MinDate = at(0);
        ch4.Warning = 10;
        ch4.Alarm = 20;
        ch4.LoFlag = 64;
        ch4.LowerLimit = 5;
        r.Gas[1] = ch4;

        for (int g = 2; g < 6; ++g) {
            r.Gas[size_t(g)] = LogGasRecord();
            r.Gas[size_t(g)].Name = QString();
        }
        LogGasRecord t = gasRecord("Temperature", 70, 1, QStringLiteral("\u00B0C"));
        r.Gas[6] = t;
        r.Gas[7] = LogGasRecord();
        r.Gas[7].Name = QString();
        return r;
    }

    void insertHead(const LogHeadRecord &r)
    {
        LogHeadColumns cols;
        cols.header = LogHeadColumns::commonHeader();
        cols.header << LogHeadColumn::Last;
        cols.gasGroups = 8;
        cols.gas = LogHeadColumns::allGas();
        QString why;
        ASSERT_TRUE(LogHead::Insert(db, r, cols, &why)) << why.toStdString();
    }

    // The trend file of the samples: CO, CH4 (value, second range), temperature.
    struct Sample {
        int seconds;
        float co, ch4;
        bool ch4Second;
        float temperature;
    };
    void writeTrendFile(const LogHeadRecord &r, const QList<Sample> &samples)
    {
        ASSERT_TRUE(TrendParts::makeTrendFolders(r.FolderID));
        QFile f(TrendParts::trendFilePath(r.FolderID, r.Names));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
        for (const Sample &s : samples) {
            const std::array<float, 8> v{s.co, s.ch4, -10254, -10254, -10254, -10254, s.temperature, -10254};
            f.write(trendRecord(at(s.seconds), v, s.ch4Second ? 0x02 : 0x00));
        }
    }

    // One event entry: the codes of CO and CH4 (0: none).
    void insertEvent(qint64 seqNo, qint64 relNo, int seconds, int co, int ch4)
    {
        exec(QStringLiteral(
                 "INSERT INTO Interval_Event (SeqNo, RelNo, Datetimes, BaseDate, Gas1Event, Gas2Event) "
                 "VALUES (?, ?, ?, ?, ?, ?)"),
             {seqNo, relNo, DbValue::date(at(seconds)), DbValue::date(kStart), co ? QVariant(co) : QVariant(),
              ch4 ? QVariant(ch4) : QVariant()});
    }

    // The interval trend: lunch break, no end date; a second-range sample, an
    // over mark and a missing value; an event at a sample's time, a range
    // change alone, a range change with an alarm.
    void storeIntervalTrend(bool serviceChannel = false)
    {
        LogHeadRecord r = trendHead(kIntervalSeqNo, 1, QStringLiteral("iv03040900_SN-1"));
        if (serviceChannel)
            r.Gas[7] = gasRecord("H2", 2000, 0, QStringLiteral("ppm"));
        r.LunchBreak = 1;
        r.Dcount = 4;
        insertHead(r);
        writeTrendFile(r, {{0, 12, 5, false, 21.5f},
                           {60, 40, 0.8f, true, 21.5f},
                           {120, -10253, 0.0f, false, 21.6f},
                           {180, 3, 6, false, 21.6f}});
        insertEvent(1, kIntervalSeqNo, 60, -10001, 0);
        insertEvent(2, kIntervalSeqNo, 90, 0, -10133);
        insertEvent(3, kIntervalSeqNo, 150, -10002, -10131);
    }

    void storeBarHole()
    {
        LogHeadRecord r = trendHead(kBarHoleSeqNo, 9, QStringLiteral("bh03040900_SN-1"));
        r.Last = at(180);
        r.Dcount = 2;
        insertHead(r);
        writeTrendFile(r, {{0, 12, 5, false, 21.5f}, {60, 40, 0.8f, true, 21.5f}});
    }

    BrowseDatasType selected(int types, qint64 seqNo)
    {
        BrowseDatasType log;
        log.Types = types;
        log.SeqNo = seqNo;
        log.setModelName(kModel);
        return log;
    }

    BrowseDatasType reloadInterval(int types, qint64 seqNo)
    {
        BrowseDatasType log = selected(types, seqNo);
        log.Interval = std::make_shared<clsInterval>();
        log.Interval->setSeqNo(seqNo);
        log.Interval->setModelName(kModel);
        QString why;
        EXPECT_TRUE(log.Interval->ReLoad(ExistingDatabase(), &why)) << why.toStdString();
        return log;
    }

    // ---- histories and snapshots through the download road ----

    QString imagePath() const
    {
        return QFileInfo(AppGlobals::DatabasePath).dir().filePath(QStringLiteral("MORVEX.DAT"));
    }

    void storeHistories(const QList<HistoryEncoder::BlockDef> &blocks)
    {
        imagebuilder::ImageBuilder image;
        for (int k = 0; k < blocks.size(); ++k)
            ASSERT_TRUE(HistoryEncoder::putBlock(image, k, HistoryEncoder::encodeBlock(blocks[k])));
        ASSERT_TRUE(image.save(imagePath()));
        clsHistorys c;
        c.setModelName(kModel);
        ASSERT_TRUE(c.ReadBinaryLog(imagePath()));
        for (clsHistory *item : c) {
            item->setInstrument(&instrument);
            ASSERT_TRUE(item->HistoryUpdate(db)) << item->Key().toStdString();
        }
        // The store dates the header by the clock; the files need a fixed one.
        exec(QStringLiteral("UPDATE Log_head SET Dates = ? WHERE Types IN (3, 10)"),
             {DbValue::date(at(7200))});
    }

    void storeSnapshots(const QList<SnapshotEncoder::BlockDef> &blocks)
    {
        imagebuilder::ImageBuilder image;
        for (int k = 0; k < blocks.size(); ++k)
            ASSERT_TRUE(SnapshotEncoder::putBlock(image, k, SnapshotEncoder::encodeBlock(blocks[k])));
        ASSERT_TRUE(image.save(imagePath()));
        clsSnapShots c;
        c.setModelName(kModel);
        ASSERT_TRUE(c.ReadBinaryLog(imagePath()));
        for (clsSnapShot *item : c) {
            item->setInstrument(&instrument);
            ASSERT_TRUE(item->Update(db)) << item->Key().toStdString();
        }
    }

    qint64 headOf(int types)
    {
        QVariant v;
        EXPECT_TRUE(db.scalar(QStringLiteral("SELECT MAX(SeqNo) FROM Log_head WHERE Types = ? AND Model = ?"),
                              {types, kModel}, v));
        return v.toLongLong();
    }

    TrendDataScope scope;
    LogDatabase db;
    clsInstrument instrument;
};

} // namespace exporttest
