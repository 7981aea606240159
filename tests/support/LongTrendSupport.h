#pragma once
// Interval trends longer than a graph holds, of one channel with two ranges:
// written into an instrument image, stored through the store sequence and
// read back by the reload, as the graphs and the printed graph get them.

#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "ValueCaseImages.h"
#include "records/clsInterval.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modTrendFile.h"
#include "support/ExistingDatabase.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QFile>
#include <QtEndian>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace longtrend {

// 54,000 samples: more runs than the graph's 16,361 points however they are condensed.
inline constexpr int kSamples = 54000;
using valuecases::kSecondRange;

// The channel of a gas entry (its code is 2 + the slot).
inline int slotOf(const IntervalEncoder::GasEntry &gas)
{
    return gas.code - 2;
}

// A trend of `gas` alone, sample i logged as the value code code(i) (with
// kSecondRange for the second range; 0xFFFF no data, 0xFDFD over, 0xFEFE not
// used), `samples` of them, starting at 8:00 of day `day` of July 2024 at
// 10-second steps: the day tells the logs apart after the reload.
inline IntervalEncoder::Log trend(quint16 logNo, quint8 day, const IntervalEncoder::GasEntry &gas,
                                  const std::function<quint16(int)> &code, int samples = kSamples)
{
    using namespace IntervalEncoder;
    HeaderA a = valuecases::headerA(logNo, PackedDate{24, 7, day, 8, 0, 0}, 10);
    a.gases = {gas};
    HeaderB b = valuecases::headerB(logNo);
    LevelEntry levels = b.entries.front();
    levels.code = quint8(18 + slotOf(gas));
    b.entries = {levels};
    Log log;
    log.headerA = headerA(a);
    log.headerB = headerB(b);
    log.words.reserve(samples);
    for (int i = 0; i < samples; ++i)
        log.words << runWord(quint8(slotOf(gas)), code(i), 1);
    return log;
}

// Reloads every interval trend of the database at AppGlobals::DatabasePath
// whole, by the day of its first sample. Empty when a step failed.
inline std::map<int, std::shared_ptr<clsInterval>> reloadStored()
{
    std::map<int, std::shared_ptr<clsInterval>> byDay;
    QList<DbRow> rows;
    {
        LogDatabase db;
        if (!db.open(AppGlobals::DatabasePath) ||
            !db.select(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 1 ORDER BY SeqNo"), {},
                       rows))
            return byDay;
    }
    for (const DbRow &r : rows) {
        auto log = std::make_shared<clsInterval>();
        log->setSeqNo(r.value(0).toLongLong());
        log->setModelName(r.value(1).toString());
        if (!log->ReLoad(ExistingDatabase()))
            return {};
        byDay[log->DateTimes(0).toDateTime().date().day()] = log;
    }
    return byDay;
}

// Stores the logs of one image (about fourteen of these fill its ring) into
// a new database at AppGlobals::DatabasePath and reloads every interval
// trend whole, by the day of its first sample. Empty when a step failed.
inline std::map<int, std::shared_ptr<clsInterval>> storeAndReload(const TrendDataScope &scope,
                                                                  const QList<IntervalEncoder::Log> &logs)
{
    if (!modMain::CreateLogDatabase(AppGlobals::DatabasePath))
        return {};
    imagebuilder::ImageBuilder image;
    IntervalEncoder::writeLogs(image.bytes(), IntervalEncoder::kRingBase, logs);
    if (!storeimage::storeImage(scope.file(QStringLiteral("LONG.DAT")), image.bytes()))
        return {};
    return reloadStored();
}

// Writes `value` over channel `ch` of the given samples in the trend file a
// reloaded log was read from: how older logs hold the instrument's raw words
// 65021 and 65287 where a value code stands.
inline bool overwriteStored(const clsInterval &log, int ch, const std::vector<int> &samples, float value)
{
    QFile f(log.TrendFilePath());
    if (!f.open(QIODevice::ReadWrite))
        return false;
    char bytes[4];
    qToLittleEndian(value, bytes);
    for (int i : samples)
        if (!f.seek(qint64(i) * modTrendFile::RecordSize + modTrendFile::ValuesOffset + 4 * ch) ||
            f.write(bytes, 4) != 4)
            return false;
    return true;
}

} // namespace longtrend
