#include "FuzzSupport.h"

#include "shared/AppGlobals.h"
#include "shared/modBinaryDump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace fuzzsupport {
namespace {
QString g_scratch;
QByteArray g_blank;
} // namespace

void init()
{
    if (!g_scratch.isEmpty())
        return;
    static int argc = 1;
    static char name[] = "morvex_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
    const QString root = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    g_scratch = root + QStringLiteral("/morvex-fuzz-%1").arg(::getpid());
    QDir().mkpath(g_scratch);
    AppGlobals::AppFolder = g_scratch;
    AppGlobals::DataLocation = g_scratch;
    AppGlobals::DatabasePath = g_scratch + QStringLiteral("/MORVEX.db");
    g_blank = QByteArray(MemoryMap::ImageSize, char(MemoryMap::ErasedByte));
    std::atexit([] { QDir(g_scratch).removeRecursively(); });
}

QString scratch()
{
    return g_scratch;
}

QString imageWithArea(const uint8_t *data, size_t size, qint32 base, qint32 unitSize, qint32 unitCount)
{
    QByteArray image = g_blank;
    const qint64 areaSize = qint64(unitSize) * unitCount;
    if (size >= 2) {
        const qint64 start = (qint64(data[0]) | qint64(data[1]) << 8) % unitCount * unitSize;
        const qint64 n = qMin<qint64>(qint64(size) - 2, areaSize);
        for (qint64 i = 0; i < n; ++i)
            image[base + (start + i) % areaSize] = char(data[2 + i]);
    }
    const QString path = g_scratch + QStringLiteral("/image.bin");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(image);
    return path;
}

} // namespace fuzzsupport
