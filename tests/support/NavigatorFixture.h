#pragma once
// Log databases for the navigator's tests and benchmark: Log_head rows stored
// through the shared Log_head writer, detail rows pointing to them, trend
// files in a data folder of their own.

#include "records/LogHead.h"
#include "records/TrendRecordParts.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace navtest {

struct Log {
    QString model = QStringLiteral("MORVEX");
    QString serial = QStringLiteral("A1234");
    QString station = QStringLiteral("ST01");
    QString user = QStringLiteral("U7");
    QString folder = QStringLiteral("03/24");
    int types = LogTypes::Interval;
    QString names = QStringLiteral("LOG");
    OaDate dates = OaDate::fromParts(2024, 3, 1, 10, 0, 0);
    OaDate last = OaDate::fromParts(2024, 3, 1, 12, 0, 0);
    int sampling = 0;
};

// A fresh database in a temporary folder, with the data root there too.
class LogDb {
public:
    LogDb()
    {
        path = dir.filePath(QStringLiteral("MORVEX.db"));
        modMain::CreateLogDatabase(path);
        db.open(path);
        AppGlobals::DataLocation = dir.path();
        AppGlobals::DatabasePath = path;
    }
    ~LogDb() { db.close(); }

    qint64 add(const Log &log)
    {
        LogHeadRecord r;
        r.SeqNo = LogHead::NextSeqNo(db);
        r.Model = log.model;
        r.SerialNo = log.serial;
        r.StationID = log.station;
        r.UserID = log.user;
        r.FolderID = log.folder;
        r.Types = log.types;
        r.Names = log.names;
        r.Dates = log.dates;
        r.Last = log.last;
        r.Sampling = log.sampling;
        LogHeadColumns cols{LogHeadColumns::commonHeader(), 0, {}};
        cols.header << LogHeadColumn::Last;
        LogHead::Insert(db, r, cols);
        return r.SeqNo;
    }

    // One detail row of a table pointing to the log; own SeqNo from the table.
    qint64 detail(const QString &table, qint64 relNo, const QString &serial = {},
                  OaDate dates = OaDate::missing(), int powerType = 0)
    {
        const qint64 seq = db.nextSeqNo(table);
        if (table == QLatin1String("SnapShot") || table == QLatin1String("Leak"))
            db.exec(QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, SerialNo, Dates) VALUES (?, ?, ?, ?)")
                        .arg(table),
                    {seq, relNo, serial, DbValue::date(dates)});
        else if (table == QLatin1String("Power_Event"))
            db.exec(QStringLiteral(
                        "INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, ?, ?, ?)"),
                    {seq, relNo, DbValue::date(dates), powerType ? -1 : 0});
        else
            db.exec(QStringLiteral("INSERT INTO %1 (SeqNo, RelNo) VALUES (?, ?)").arg(table), {seq, relNo});
        return seq;
    }

    // The trend file of a trend log, made with a little content.
    QString trendFile(const QString &folder, const QString &names)
    {
        TrendParts::makeTrendFolders(folder);
        const QString file = TrendParts::trendFilePath(folder, names);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return file;
    }

    qint64 count(const QString &table, const QString &where = {}, const QVariantList &params = {})
    {
        QVariant v;
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                      .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                  params, v);
        return v.toLongLong();
    }

    QTemporaryDir dir;
    QString path;
    LogDatabase db;
};

} // namespace navtest
