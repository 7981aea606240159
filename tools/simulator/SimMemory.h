#pragma once
// The instrument's memories as the simulator serves them: the 4 MiB log
// flash (an image file written by the test image builder, or erased) answered
// block by block to "EP,R,", and the 32 KiB FRAM answered page by page to
// "EF,R,". Attaching installs the handlers on a simulator.

#include <QByteArray>
#include <QList>
#include <QString>

class InstrumentSimulator;

class SimMemory
{
public:
    static constexpr int ImageSize = 0x400000;
    static constexpr int BlockSize = 512;
    static constexpr int BlockCount = ImageSize / BlockSize;
    static constexpr int FramSize = 0x8000;
    static constexpr int FramPageSize = 128;

    // An erased flash and an FRAM whose byte n is n & 0xFF.
    SimMemory();
    void attach(InstrumentSimulator &sim);

    // Loads an image file; false (and the flash unchanged) when it cannot be
    // read or is not exactly 4 MiB.
    bool loadImage(const QString &path, QString *error = nullptr);
    void setImage(const QByteArray &bytes);
    const QByteArray &image() const { return image_; }
    QByteArray &image() { return image_; }
    QByteArray &fram() { return fram_; }

    // Erases (0xFF) the image bytes of [from, to).
    void erase(int from, int to);
    // Erases every log area, as the instrument's data clear does.
    void eraseLogAreas();
    // Erases the power event area.
    void erasePowerData();

    // Blocks served so far, in order.
    const QList<int> &blocksServed() const { return blocksServed_; }
    void clearServed() { blocksServed_.clear(); }

private:
    QByteArray image_;
    QByteArray fram_;
    QList<int> blocksServed_;
};
