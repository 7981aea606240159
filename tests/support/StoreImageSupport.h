#pragma once
// The sample images live with the image builder, so that the tests, the
// benchmarks and the fuzz seeds are made from one description.
#include "SampleImages.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace storeimage {

// Writes the image to `imagePath` and stores its logs into the database at
// AppGlobals::DatabasePath through the store sequence.
inline bool storeImage(const QString &imagePath, const QByteArray &bytes)
{
    QFile f(imagePath);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0)
        return false;
    f.close();
    clsInstrument instrument;
    LogStore::Options o;
    o.commLog = [](const QString &) {};
    o.databasePath = AppGlobals::DatabasePath;
    return LogStore::Run(imagePath, &instrument, o).ok();
}

} // namespace storeimage
