/*
 * Loads, replaces and erases the log memory held in the simulator's own instrument. No copy is
 * kept here, so a change is at once what the instrument holds, and the simulator must outlive this
 * object.
 */
#include "SimMemory.h"

#include "InstrumentSimulator.h"
#include "shared/MemoryMap.h"

#include <QFile>

namespace {
// The log areas (first byte, one past the last) of the flash.
struct Span {
    int from;
    int to;
};
constexpr Span span(MemoryMap::Area a)
{
    return {a.base, a.end()};
}
// erasePowerData() picks its area by index 0, so the power event area must stay first.
constexpr Span LogAreas[] = {
    span(MemoryMap::PowerEvent), span(MemoryMap::SettingEvent),  span(MemoryMap::AlarmTrend),
    span(MemoryMap::Snapshot),   span(MemoryMap::AlarmEvent),    span(MemoryMap::TroubleEvent),
    span(MemoryMap::History),    span(MemoryMap::IntervalTrend),
};

} // namespace

SimMemory::SimMemory(InstrumentSimulator &sim) : in_(sim.instrument()) {}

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
    // The size is checked before the image is assigned, so a refused file leaves the old image as
    // it was.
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
    // Bounding the end by the clamped start makes a reversed range empty: erase(100, 50) runs from
    // 100 to 100. The upper limit is ImageSize, not the array's size, so the image must keep its
    // full length.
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
