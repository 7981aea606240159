#include "FuzzSupport.h"

#include "shared/AppGlobals.h"
#include "shared/modBinaryDump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fuzzsupport {
namespace {
QString g_scratch;
QByteArray g_image;
// The ranges (offset, length) the last input wrote into the image.
std::vector<std::pair<qint64, qint64>> g_dirty;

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
    std::atexit([] { QDir(g_scratch).removeRecursively(); });
}

QString scratch()
{
    return g_scratch;
}

void clearTrendFiles()
{
    // Only the folders an input made: most inputs make none.
    QDir data(g_scratch + QStringLiteral("/Data"));
    if (data.exists())
        data.removeRecursively();
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

qint64 NullTrendDevice::readData(char *data, qint64 maxSize)
{
    std::memset(data, 0, size_t(maxSize));
    return maxSize;
}

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

ImageFile imageWithArea(const uint8_t *data, size_t size, qint32 base, qint32 unitSize, qint32 unitCount)
{
    if (g_image.isEmpty())
        g_image = QByteArray(MemoryMap::ImageSize, char(MemoryMap::ErasedByte));
    // The last input's image has been dropped by now, so these writes change
    // the one buffer in place.
    char *bytes = g_image.data();
    for (const auto &[offset, length] : g_dirty)
        std::memset(bytes + offset, MemoryMap::ErasedByte, size_t(length));
    g_dirty.clear();
    if (size >= 2) {
        const qint64 areaSize = qint64(unitSize) * unitCount;
        const qint64 start = (qint64(data[0]) | qint64(data[1]) << 8) % unitCount * unitSize;
        const qint64 n = qMin<qint64>(qint64(size) - 2, areaSize);
        // At most two pieces: up to the area's end, then from its base on.
        const qint64 first = qMin(n, areaSize - start);
        const char *in = reinterpret_cast<const char *>(data + 2);
        std::memcpy(bytes + base + start, in, size_t(first));
        g_dirty.emplace_back(base + start, first);
        if (n > first) {
            std::memcpy(bytes + base, in + first, size_t(n - first));
            g_dirty.emplace_back(base, n - first);
        }
    }
    ImageFile image;
    image.setBytes(g_image);
    return image;
}

} // namespace fuzzsupport
