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

// Writes the image beside the database and stores its two trends.
inline bool store()
{
    return storeimage::storeImage(
        QFileInfo(AppGlobals::DatabasePath).dir().filePath(QStringLiteral("VALUES.DAT")), image());
}

// The Log_head sequence number and model of the stored trend of a kind.
struct StoredLog {
    qint64 seqNo = 0;
    QString model;
};
inline StoredLog stored(int types)
{
    LogDatabase db;
    StoredLog s;
    if (!db.open(AppGlobals::DatabasePath))
        return s;
    QVariant seq, model;
    const QString sql = QStringLiteral("SELECT MAX(SeqNo) FROM Log_head WHERE Types = ? AND SerialNo = ?");
    if (db.scalar(sql, {types, QStringLiteral("SN-VALUES")}, seq)) {
        s.seqNo = seq.toLongLong();
        db.scalar(QStringLiteral("SELECT Model FROM Log_head WHERE SeqNo = ?"), {s.seqNo}, model);
        s.model = model.toString();
    }
    db.close();
    return s;
}

template <class Log>
std::shared_ptr<Log> reload(int types)
{
    const StoredLog s = stored(types);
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

} // namespace valuecases
