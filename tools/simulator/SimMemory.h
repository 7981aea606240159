#pragma once
// The instrument's log memory as tests and the simulator program handle it:
// loading an image file written by the test image builder into the
// simulator's flash (which the simulator serves block by block), and the
// erasures the instrument's data clears make.

#include "shared/MemoryMap.h"

#include <QByteArray>
#include <QString>

class InstrumentSimulator;
struct SimInstrument;

class SimMemory {
public:
    static constexpr int ImageSize = MemoryMap::ImageSize;

    explicit SimMemory(InstrumentSimulator &sim);

    // Loads an image file; false (and the flash unchanged) when it cannot be
    // read or is not exactly 4 MiB.
    bool loadImage(const QString &path, QString *error = nullptr);
    // Bytes beyond 4 MiB are dropped, missing ones erased.
    void setImage(const QByteArray &bytes);
    QByteArray &image();
    QByteArray &fram();

    // Erases (0xFF) the image bytes of [from, to).
    void erase(int from, int to);
    // Erases every log area, as the instrument's data clear does.
    void eraseLogAreas();
    // Erases the power event area.
    void erasePowerData();

private:
    SimInstrument &in_;
};
