/*
 * Keeps, for each trend file path, whether the file existed before the store first opened it, and
 * the first write error. At the end of a store, the files it made are compared with the paths the
 * database's trend logs refer to, and those not referred to are deleted along with folders left
 * empty.
 */
#include "records/TrendFileJournal.h"

#include "records/LogHead.h"
#include "records/TrendRecordParts.h"
#include "shared/LogDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TrendParts {

void TrendFileJournal::noteOpened(const QString &path, bool existed)
{
    if (!path.isEmpty() && !m_existed.contains(path))
        m_existed.insert(path, existed);
}

void TrendFileJournal::noteFailed(const QString &path, int error)
{
    if (!path.isEmpty() && !m_failed.contains(path))
        m_failed.insert(path, error);
}

QStringList TrendFileJournal::madeFiles() const
{
    QStringList out;
    for (auto it = m_existed.cbegin(); it != m_existed.cend(); ++it) {
        if (!it.value())
            out << it.key();
    }
    return out;
}

QStringList TrendFileJournal::removeMadeExcept(const QSet<QString> &keep) const
{
    QStringList left;
    QStringList folders;
    for (const QString &path : madeFiles()) {
        // A made file that is already gone is not reported as left over.
        if (keep.contains(path) || !QFileInfo::exists(path))
            continue;
        if (!QFile::remove(path)) {
            left << path;
            continue;
        }
        const QString month = QFileInfo(path).absolutePath();
        if (!folders.contains(month))
            folders << month;
    }
    // The month folder, then its year folder: rmdir takes only an empty one,
    // so a folder that holds anything else stays.
    for (const QString &month : std::as_const(folders)) {
        // The year folder is tried only once its month folder has gone, as it cannot be empty
        // before that.
        if (QDir().rmdir(month))
            QDir().rmdir(QFileInfo(month).absolutePath());
    }
    return left;
}

QStringList TrendFileJournal::removeUnread(LogDatabase &db, bool runMayHaveStored) const
{
    if (m_existed.isEmpty())
        return {};
    QSet<QString> keep;
    if (runMayHaveStored && db.isOpen() && !trendFilesInUse(db, keep)) {
        const QStringList made = madeFiles();
        // When the query fails, keep becomes the whole made list, so the call below deletes
        // nothing.
        keep = QSet<QString>(made.cbegin(), made.cend());
    }
    return removeMadeExcept(keep);
}

bool trendFilesInUse(LogDatabase &db, QSet<QString> &files, QString *error)
{
    QList<DbRow> rows;
    if (!db.select(QStringLiteral("SELECT DISTINCT FolderID, Names FROM Log_head WHERE Types IN (?, ?, ?)"),
                   {LogTypes::Interval, LogTypes::AlarmTrend, LogTypes::BarHole}, rows)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    for (const DbRow &r : std::as_const(rows)) {
        // Paths are matched as exact strings, so writers must note them spelled as trendFilePath
        // builds them.
        const QString path = trendFilePath(r.value(0).toString(), r.value(1).toString());
        if (!path.isEmpty())
            files.insert(path);
    }
    return true;
}

} // namespace TrendParts
