#pragma once
// The value-case trends of the shared sample images (ValueCaseImages.h),
// stored through the store sequence into the database at
// AppGlobals::DatabasePath and read back by the records' own reloads, as the
// views read them.

#include "ValueCaseImages.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "support/ExistingDatabase.h"
#include "support/StoreImageSupport.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace valuecases {

inline constexpr int kIntervalKind = 1, kAlarmKind = 2;

// Writes the image beside the database and stores its trends.
inline bool store()
{
    return storeimage::storeImage(
        QFileInfo(AppGlobals::DatabasePath).dir().filePath(QStringLiteral("VALUES.DAT")), image());
}

// The Log_head sequence number and model of a stored trend: of a kind and
// log number, by default the first interval or alarm trend of the image.
struct StoredLog {
    qint64 seqNo = 0;
    QString model;
};
inline StoredLog stored(int types, int logNo = 0)
{
    if (logNo == 0)
        logNo = types == kAlarmKind ? kAlarmLogNo : kIntervalLogNo;
    LogDatabase db;
    StoredLog s;
    if (!db.open(AppGlobals::DatabasePath))
        return s;
    QVariant seq, model;
    const QString sql =
        QStringLiteral("SELECT MAX(SeqNo) FROM Log_head WHERE Types = ? AND SerialNo = ? AND LogNo = ?");
    if (db.scalar(sql, {types, QStringLiteral("SN-VALUES"), logNo}, seq)) {
        s.seqNo = seq.toLongLong();
        db.scalar(QStringLiteral("SELECT Model FROM Log_head WHERE SeqNo = ?"), {s.seqNo}, model);
        s.model = model.toString();
    }
    db.close();
    return s;
}

template <class Log>
std::shared_ptr<Log> reload(int types, int logNo = 0)
{
    const StoredLog s = stored(types, logNo);
    auto log = std::make_shared<Log>();
    log->setSeqNo(s.seqNo);
    log->setModelName(s.model);
    if (!log->ReLoad(ExistingDatabase()))
        return nullptr;
    return log;
}
inline std::shared_ptr<clsInterval> reloadInterval()
{
    return reload<clsInterval>(kIntervalKind);
}
inline std::shared_ptr<clsAlarm> reloadAlarm()
{
    return reload<clsAlarm>(kAlarmKind);
}
// The trends of equal numbers in two ranges.
inline std::shared_ptr<clsInterval> reloadRangeInterval()
{
    return reload<clsInterval>(kIntervalKind, kRangeIntervalLogNo);
}
inline std::shared_ptr<clsAlarm> reloadRangeAlarm(int logNo)
{
    return reload<clsAlarm>(kAlarmKind, logNo);
}

} // namespace valuecases
