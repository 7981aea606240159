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
QString g_image;
// The ranges (offset, length) the last input wrote into the image.
std::vector<std::pair<qint64, qint64>> g_dirty;

void writeAt(QFile &f, qint64 offset, const char *bytes, qint64 length)
{
    if (f.seek(offset))
        f.write(bytes, length);
}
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

QString imageWithArea(const uint8_t *data, size_t size, qint32 base, qint32 unitSize, qint32 unitCount)
{
    if (g_image.isEmpty()) {
        g_image = g_scratch + QStringLiteral("/image.bin");
        modBinaryDump::CreateBlankImage(g_image);
    }
    QFile f(g_image);
    if (!f.open(QIODevice::ReadWrite))
        return g_image;
    const QByteArray erased(1 << 16, char(MemoryMap::ErasedByte));
    for (const auto &[offset, length] : g_dirty)
        for (qint64 done = 0; done < length; done += erased.size())
            writeAt(f, offset + done, erased.constData(), qMin<qint64>(erased.size(), length - done));
    g_dirty.clear();
    if (size < 2)
        return g_image;
    const qint64 areaSize = qint64(unitSize) * unitCount;
    const qint64 start = (qint64(data[0]) | qint64(data[1]) << 8) % unitCount * unitSize;
    const qint64 n = qMin<qint64>(qint64(size) - 2, areaSize);
    // At most two pieces: up to the area's end, then from its base on.
    const qint64 first = qMin(n, areaSize - start);
    const char *in = reinterpret_cast<const char *>(data + 2);
    writeAt(f, base + start, in, first);
    g_dirty.emplace_back(base + start, first);
    if (n > first) {
        writeAt(f, base, in + first, n - first);
        g_dirty.emplace_back(base, n - first);
    }
    return g_image;
}

} // namespace fuzzsupport
