#pragma once
// The sample images' largest interval trend stored into a new database in a
// folder of its own, which becomes the program's data folder: what the
// viewing benchmarks read back.

#include "SampleImages.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"

#include <QFile>
#include <QTemporaryDir>

// False when the image was not stored.
inline bool storeLargestTrend(const QTemporaryDir &dir)
{
    AppGlobals::DataLocation = dir.path();
    AppGlobals::AppFolder = dir.path();
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("MORVEX.db"));
    modMain::CreateLogDatabase(AppGlobals::DatabasePath);
    const QString path = dir.filePath(QStringLiteral("MORVEX.DAT"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(storeimage::largestTrendImage());
    f.close();
    clsInstrument instrument;
    LogStore::Options options;
    options.commLog = [](const QString &) {};
    options.databasePath = AppGlobals::DatabasePath;
    return LogStore::Run(path, &instrument, options).ok();
}
