#include "SimMemory.h"

#include "InstrumentSimulator.h"

#include <QFile>

namespace {
// The log areas (first byte, one past the last) of the flash.
struct Span {
    int from;
    int to;
};
constexpr Span LogAreas[] = {
    {0x00000, 0x10000},   // power events
    {0x10000, 0x20000},   // setting changes
    {0x20000, 0x48000},   // alarm trend ring
    {0x4F000, 0x60000},   // snapshots
    {0x60000, 0x70000},   // alarm events
    {0x70000, 0x80000},   // trouble events
    {0x80000, 0xA0000},   // calibration and bump-test history
    {0x100000, 0x400000}, // interval trend ring
};

} // namespace

SimMemory::SimMemory(InstrumentSimulator &sim) : in_(sim.instrument())
{
}

QByteArray &SimMemory::image()
{
    return in_.image;
}

QByteArray &SimMemory::fram()
{
    return in_.fram;
}

bool SimMemory::loadImage(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != ImageSize) {
        if (error)
            *error = QStringLiteral("the image is %1 bytes, not %2").arg(bytes.size()).arg(ImageSize);
        return false;
    }
    in_.image = bytes;
    return true;
}

void SimMemory::setImage(const QByteArray &bytes)
{
    in_.image = bytes.left(ImageSize);
    if (in_.image.size() < ImageSize)
        in_.image.append(QByteArray(ImageSize - in_.image.size(), char(0xFF)));
}

void SimMemory::erase(int from, int to)
{
    from = qBound(0, from, ImageSize);
    to = qBound(from, to, ImageSize);
    std::fill(in_.image.begin() + from, in_.image.begin() + to, char(0xFF));
}

void SimMemory::eraseLogAreas()
{
    for (const Span &s : LogAreas)
        erase(s.from, s.to);
}

void SimMemory::erasePowerData()
{
    erase(LogAreas[0].from, LogAreas[0].to);
}
