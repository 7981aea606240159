/*
 * Deletes logs from the database together with their detail rows and the trend files left without
 * a reader. A deletion of selected logs first gathers their header rows as a list and passes it to
 * deleteRows, which works in chunks inside one transaction and touches files only after the
 * commit. DeleteAll empties the tables without such a list and renews the data folder. The Choose
 * functions only record log numbers in a Chosen; DeleteChosen reads the database again before
 * deleting, so time may pass between the two.
 */
#include "records/LogDeletion.h"

#include "shared/AppGlobals.h"

#include "records/LogHead.h"
#include "records/LogHeadQuery.h"
#include "records/TrendFileJournal.h"
#include "records/TrendRecordParts.h"
#include "shared/LogDatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace LogDeletion {

namespace {

// Rows per statement: well below every engine's limit on bound values.
constexpr int kChunk = 500;

// A header row due for deletion, with what is needed to find its trend file. It is filled by
// position, so the queries behind it must select SeqNo, Types, FolderID and Names in this order.
struct Doomed {
    qint64 seqNo = 0;
    int types = 0;
    QString folderId;
    QString names;
};

// Only these kinds contribute a file path in deleteRows; for the others the folder and name
// columns are ignored.
bool isTrendKind(int types)
{
    return types == LogTypes::Interval || types == LogTypes::AlarmTrend || types == LogTypes::BarHole;
}

// Three values give "?,?,?". The callers' loops end before a chunk could be empty, so no statement
// gets an empty IN list.
QString placeholders(qsizetype n)
{
    QString s;
    s.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}

// Reads the database's last error at the moment of the call, so it must follow the failed step
// directly, before another statement runs.
bool deletionFail(LogDatabase &db, QString *error)
{
    if (error)
        *error = db.lastError();
    return false;
}

QString trendFileOf(const QVariant &folderId, const QVariant &names)
{
    return TrendParts::trendFilePath(folderId.toString(), names.toString());
}

// Deletes the rows and then the files that no remaining log reads; with
// anyModel, rows of any model (the whole database chosen).
bool deleteRows(LogDatabase &db, const QString &model, const QList<Doomed> &rows, Result &result,
                QString *error, bool anyModel = false)
{
    result = Result();
    if (rows.isEmpty())
        return true;

    // The program never makes the sensor history table. A check that cannot
    // run stops the deletion before anything goes: rows of it left behind
    // would belong to no log.
    QStringList tables = DetailTables();
    bool sensorHistory = false;
    if (!db.tableExists(QStringLiteral("SensorHistory"), sensorHistory))
        return deletionFail(db, error);
    if (sensorHistory)
        tables << QStringLiteral("SensorHistory");

    DbTransaction tx(db);
    if (!tx.isActive())
        return deletionFail(db, error);
    // 1200 rows go in chunks of 500, 500 and 200. They share one transaction, so a failure in a
    // later chunk returns before anything has been committed.
    for (qsizetype first = 0; first < rows.size(); first += kChunk) {
        const qsizetype n = qMin<qsizetype>(kChunk, rows.size() - first);
        QVariantList seqNos;
        for (qsizetype i = 0; i < n; ++i)
            seqNos << rows.at(first + i).seqNo;
        const QString in = placeholders(n);
        // RelNo holds the SeqNo of the header a detail row belongs to, so one list of numbers
        // serves all the tables.
        for (const QString &table : std::as_const(tables)) {
            if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE RelNo IN (%2)").arg(table, in), seqNos))
                return deletionFail(db, error);
        }
        // Values are bound in the order of the question marks: the model stands before the IN list
        // and must come first.
        QVariantList params;
        if (!anyModel)
            params << model;
        params += seqNos;
        if (!db.exec((anyModel ? QStringLiteral("DELETE FROM Log_head WHERE SeqNo IN (%1)")
                               : QStringLiteral("DELETE FROM Log_head WHERE Model = ? AND SeqNo IN (%1)"))
                         .arg(in),
                     params))
            return deletionFail(db, error);
        // Counts header rows only. It has to be read before the next chunk's statements replace
        // the number.
        result.logs += int(db.rowsAffected());
    }

    // A set, because several of the deleted logs may name the same file, which must be tried and
    // counted once.
    QSet<QString> files;
    for (const Doomed &d : rows) {
        if (isTrendKind(d.types)) {
            const QString path = trendFileOf(d.folderId, d.names);
            if (!path.isEmpty())
                files.insert(path);
        }
    }
    if (!files.isEmpty()) {
        QSet<QString> remaining;
        // Asked after the header rows are deleted but before the commit: the doomed logs no longer
        // count as readers, and a failure here can still stop the deletion.
        if (!TrendParts::trendFilesInUse(db, remaining))
            return deletionFail(db, error);
        files.subtract(remaining);
    }
    // A removed file cannot be brought back by a rollback, so the files wait until the database
    // part is final.
    if (!tx.commit())
        return deletionFail(db, error);

    for (const QString &path : std::as_const(files)) {
        // A file that is already gone is neither counted nor reported as an error.
        if (!QFile::exists(path))
            continue;
        if (QFile::remove(path))
            ++result.files;
        else
            result.fileErrors << path;
    }
    // The result stays true even when files could not be removed; the caller learns of those only
    // from result.fileErrors.
    return true;
}

// Appends to out without clearing it, which lets collectBySeqNo gather its chunks into one list.
bool collect(LogDatabase &db, const QString &sql, const QVariantList &params, QList<Doomed> &out,
             QString *error)
{
    QList<DbRow> rows;
    if (!db.select(sql, params, rows))
        return deletionFail(db, error);
    for (const DbRow &r : std::as_const(rows))
        out.append(
            {r.value(0).toLongLong(), r.value(1).toInt(), r.value(2).toString(), r.value(3).toString()});
    return true;
}

// Log_head's rows among seqNos, of model (of any with anyModel) and of kind
// types (any kind when 0).
bool collectBySeqNo(LogDatabase &db, const QString &model, int types, const QList<qint64> &seqNos,
                    QList<Doomed> &out, QString *error, bool anyModel = false)
{
    for (qsizetype first = 0; first < seqNos.size(); first += kChunk) {
        const qsizetype n = qMin<qsizetype>(kChunk, seqNos.size() - first);
        // The values must be added in the same order as the conditions in the text: model, kind,
        // then the numbers.
        QVariantList params;
        QString where;
        if (!anyModel) {
            params << model;
            where += QStringLiteral("Model = ? AND ");
        }
        if (types != 0) {
            params << types;
            where += QStringLiteral("Types = ? AND ");
        }
        for (qsizetype i = 0; i < n; ++i)
            params << seqNos.at(first + i);
        const QString sql = QStringLiteral("SELECT SeqNo, Types, FolderID, Names FROM Log_head WHERE ") +
                            where + QStringLiteral("SeqNo IN (%1)").arg(placeholders(n));
        if (!collect(db, sql, params, out, error))
            return false;
    }
    return true;
}

// Unlike collect, this replaces the content of out, and only once the query has succeeded.
bool seqNosOf(LogDatabase &db, const QString &sql, const QVariantList &params, QList<qint64> &out,
              QString *error)
{
    QList<DbRow> rows;
    if (!db.select(sql, params, rows))
        return deletionFail(db, error);
    out.clear();
    for (const DbRow &r : std::as_const(rows))
        out << r.value(0).toLongLong();
    return true;
}

} // namespace

const QStringList &DetailTables()
{
    // A table added here needs a RelNo column, because deleteRows filters by it; DeleteAll empties
    // the same tables.
    static const QStringList tables = {
        QStringLiteral("Interval_Data"),  QStringLiteral("Alarm_Data"),    QStringLiteral("cHistory"),
        QStringLiteral("Interval_Event"), QStringLiteral("Alarm_Event"),   QStringLiteral("Trouble_Event"),
        QStringLiteral("Power_Event"),    QStringLiteral("Setting_Event"), QStringLiteral("Bump"),
        QStringLiteral("SnapShot"),       QStringLiteral("Leak"),
    };
    return tables;
}

bool DeleteModelLogs(LogDatabase &db, const QString &model, Result &result, QString *error)
{
    result = Result();
    QList<Doomed> rows;
    if (!collect(db, QStringLiteral("SELECT SeqNo, Types, FolderID, Names FROM Log_head WHERE Model = ?"),
                 {model}, rows, error))
        return false;
    return deleteRows(db, model, rows, result, error);
}

bool DeleteAll(LogDatabase &db, Result &result, QString *error)
{
    result = Result();
    DbTransaction tx(db);
    if (!tx.isActive())
        return deletionFail(db, error);
    if (!db.exec(QStringLiteral("DELETE FROM Log_head"), {}))
        return deletionFail(db, error);
    // Taken at once, since the deletes on the detail tables that follow would replace the number.
    result.logs = int(db.rowsAffected());
    for (const QString &table : DetailTables()) {
        if (!db.exec(QStringLiteral("DELETE FROM %1").arg(table), {}))
            return deletionFail(db, error);
    }
    if (!tx.commit())
        return deletionFail(db, error);
    // The folder is touched only after the commit. The test for an empty path is essential: QDir
    // takes an empty path as the current directory, which would then be removed with all its
    // content.
    if (const QString data = AppGlobals::dataFolder(); !data.isEmpty()) {
        // The whole data folder goes and comes back empty; what cannot be
        // removed or made again is passed over.
        QDir folder(data);
        folder.removeRecursively();
        QDir().mkpath(folder.path());
    }
    return true;
}

bool DeleteModelRoot(LogDatabase &db, const QString &model, qsizetype modelsShown, Result &result,
                     QString *error)
{
    // With a single model shown, choosing its root means the whole database, including the data
    // folder; otherwise only that model's logs go.
    return modelsShown == 1 ? DeleteAll(db, result, error) : DeleteModelLogs(db, model, result, error);
}

bool DeleteFiltered(LogDatabase &db, const QString &model, const LogFilter &filter, Result &result,
                    QString *error)
{
    result = Result();
    // An empty filter is refused before any query, so a missing condition cannot widen into a
    // deletion of all the model's logs.
    if (filter.isEmpty()) {
        if (error)
            *error = QStringLiteral("No condition for the deletion");
        return false;
    }
    QList<DbRow> found;
    if (!LogHeadQuery::OpenLogHead(db, QStringLiteral("SeqNo,Types,FolderID,Names"), model, filter, QString(),
                                   found, error))
        return false;
    QList<Doomed> rows;
    for (const DbRow &r : std::as_const(found))
        rows.append(
            {r.value(0).toLongLong(), r.value(1).toInt(), r.value(2).toString(), r.value(3).toString()});
    return deleteRows(db, model, rows, result, error);
}

// Numbers that belong to another model or kind are dropped by the query, and types 0 accepts any
// kind. An empty list, or one with no match, deletes nothing and still gives true.
bool DeleteLogs(LogDatabase &db, const QString &model, int types, const QList<qint64> &seqNos, Result &result,
                QString *error)
{
    result = Result();
    QList<Doomed> rows;
    if (!collectBySeqNo(db, model, types, seqNos, rows, error))
        return false;
    return deleteRows(db, model, rows, result, error);
}

// Records which logs the filter matches now without deleting them. DeleteChosen later works from
// these numbers and does not apply the filter again.
bool ChooseFiltered(LogDatabase &db, const QString &model, const LogFilter &filter, Chosen &chosen,
                    QString *error)
{
    chosen = Chosen();
    chosen.model = model;
    if (filter.isEmpty()) {
        if (error)
            *error = QStringLiteral("No condition for the deletion");
        return false;
    }
    QList<DbRow> found;
    if (!LogHeadQuery::OpenLogHead(db, QStringLiteral("SeqNo"), model, filter, QString(), found, error))
        return false;
    for (const DbRow &r : std::as_const(found))
        chosen.seqNos << r.value(0).toLongLong();
    return true;
}

bool ChooseModelRoot(LogDatabase &db, const QString &model, qsizetype modelsShown, Chosen &chosen,
                     QString *error)
{
    chosen = Chosen();
    // With everything set, the model is not filled in, and DeleteChosen then selects by number
    // alone.
    chosen.everything = modelsShown == 1;
    if (chosen.everything)
        return seqNosOf(db, QStringLiteral("SELECT SeqNo FROM Log_head"), {}, chosen.seqNos, error);
    chosen.model = model;
    return seqNosOf(db, QStringLiteral("SELECT SeqNo FROM Log_head WHERE Model = ?"), {model}, chosen.seqNos,
                    error);
}

bool DeleteChosen(LogDatabase &db, const Chosen &chosen, Result &result, QString *error)
{
    result = Result();
    if (chosen.everything) {
        // Nothing came since the answer: the whole database goes, as asked.
        QList<qint64> now;
        if (!seqNosOf(db, QStringLiteral("SELECT SeqNo FROM Log_head"), {}, now, error))
            return false;
        // Compared as sets, so the order of the rows does not matter. If 1, 2 and 3 were chosen
        // and 4 has been added since, the sets differ and only 1, 2 and 3 are deleted below, with
        // the data folder left in place.
        const QSet<qint64> chosenSet(chosen.seqNos.cbegin(), chosen.seqNos.cend());
        if (QSet<qint64>(now.cbegin(), now.cend()) == chosenSet)
            return DeleteAll(db, result, error);
    }
    // The headers are read afresh, so a chosen log that has since disappeared simply drops out of
    // the list.
    QList<Doomed> rows;
    if (!collectBySeqNo(db, chosen.model, 0, chosen.seqNos, rows, error, chosen.everything))
        return false;
    return deleteRows(db, chosen.model, rows, result, error, chosen.everything);
}

} // namespace LogDeletion
