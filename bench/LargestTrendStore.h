#pragma once
// The sample images' largest interval trend stored into a database: a new
// one in a folder of its own, which becomes the program's data folder (what
// the viewing benchmarks read back), or the one the main window opened.

#include "SampleImages.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Stores the trend into the database at databasePath, its image written in
// folder. False when the image was not stored.
inline bool storeLargestTrendInto(const QString &databasePath, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("MORVEX.DAT"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(storeimage::largestTrendImage()) < 0)
        return false;
    f.close();
    clsInstrument instrument;
    LogStore::Options options;
    options.commLog = [](const QString &) {};
    options.databasePath = databasePath;
    return LogStore::Run(path, &instrument, options).ok();
}

// False when the image was not stored.
inline bool storeLargestTrend(const QTemporaryDir &dir)
{
    AppGlobals::DataLocation = dir.path();
    AppGlobals::AppFolder = dir.path();
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("MORVEX.db"));
    modMain::CreateLogDatabase(AppGlobals::DatabasePath);
    return storeLargestTrendInto(AppGlobals::DatabasePath, dir.path());
}
