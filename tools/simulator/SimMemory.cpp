#include "SimMemory.h"

#include "InstrumentSimulator.h"
#include "SimFrame.h"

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

bool hexNumber(const QByteArray &text, int digits, int *value)
{
    if (text.size() != digits)
        return false;
    bool ok = false;
    *value = text.toInt(&ok, 16);
    return ok;
}
} // namespace

SimMemory::SimMemory() : image_(ImageSize, char(0xFF)), fram_(FramSize, '\0')
{
    for (int i = 0; i < FramSize; ++i)
        fram_[i] = char(i & 0xFF);
}

void SimMemory::attach(InstrumentSimulator &sim)
{
    using Answer = InstrumentSimulator::Answer;
    sim.setHandler("EP,R,", [this](const QByteArray &params) {
        int block = 0;
        if (!hexNumber(params, 4, &block) || block >= BlockCount)
            return Answer::WithStatus(SimFrame::NAK);
        blocksServed_.append(block);
        Answer a;
        a.raw = SimFrame::BlockReply(block, image_.mid(block * BlockSize, BlockSize));
        return a;
    });
    sim.setHandler("EF,R,", [this](const QByteArray &params) {
        int page = 0;
        if (!hexNumber(params, 4, &page) || page >= FramSize / FramPageSize)
            return Answer::WithStatus(SimFrame::NAK);
        return Answer::Ack(params + ',' + fram_.mid(page * FramPageSize, FramPageSize).toHex().toUpper());
    });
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
    image_ = bytes;
    return true;
}

void SimMemory::setImage(const QByteArray &bytes)
{
    image_ = bytes.left(ImageSize);
    if (image_.size() < ImageSize)
        image_.append(QByteArray(ImageSize - image_.size(), char(0xFF)));
}

void SimMemory::erase(int from, int to)
{
    from = qBound(0, from, ImageSize);
    to = qBound(from, to, ImageSize);
    std::fill(image_.begin() + from, image_.begin() + to, char(0xFF));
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
