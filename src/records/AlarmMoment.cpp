/*
 * Finds an alarm trend's folder and file names in the database, builds the trend file's path from
 * them and reads one value per gas from a fixed record. Each failing step returns through
 * momentFail with out already cleared. The caller thus gets a complete set of readings or the
 * no-data ones, never a mixture.
 */
#include "records/AlarmMoment.h"

#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"
#include "shared/modTrendFile.h"

#include <QFile>

namespace AlarmMoment {

namespace {
bool momentFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

bool ReadAlarmMoment(const QString &databasePath, const QString &dataFolder, qint64 seqNo,
                     const QString &model, Readings &out, QString *error)
{
    out.clear();
    QString folderId, names;
    {
        // The connection lives only in this block, so it is gone before the trend file is opened;
        // lastError is fetched while it still exists.
        LogDatabase db;
        DbRow row;
        bool found = false;
        if (!db.open(databasePath) ||
            !db.selectFirst(
                QStringLiteral("SELECT FolderID, Names FROM Log_head WHERE Model = ? AND SeqNo = ?"),
                {DbValue::text(model), seqNo}, row, found))
            return momentFail(error, db.lastError());
        if (!found)
            return momentFail(error,
                              modMain::LoadResText(CauseTexts::kNoAlarmTrend, QString::number(seqNo), model));
        folderId = row.value(QStringLiteral("FolderID")).toString();
        names = row.value(QStringLiteral("Names")).toString();
    }
    const QString path = modTrendFile::TrendFilePath(dataFolder, folderId, names);
    if (path.isEmpty())
        return momentFail(error, QStringLiteral("No trend file folder for FolderID \"%1\"").arg(folderId));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return momentFail(error, QStringLiteral("%1: %2").arg(path, SystemWords::OfFile(file)));
    // 360 records end here with the cleared readings and true; 361 are enough to go on.
    if (modTrendFile::TrendRecordCount(file) < MomentRecord)
        return true;
    // Gathered locally, so a failure at gas 4 does not hand out gases 1 to 3.
    Readings read;
    for (int g = 1; g <= GasCount; ++g) {
        bool second = false;
        QString why;
        if (!modTrendFile::ReadTrendValue(file, MomentRecord, g, read.value[size_t(g - 1)], second, &why))
            return momentFail(error, QStringLiteral("%1: %2").arg(path, why));
        read.loFlag[size_t(g - 1)] = second ? 1 : 0;
    }
    out = read;
    return true;
}

} // namespace AlarmMoment
