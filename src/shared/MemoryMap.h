#pragma once
// The instrument's 4 MiB log memory: where each log area lies, its unit size
// and count, and the marks a scanner finds records by. Everything that walks,
// builds or plays an image (the scanners, the test image builder, the
// simulator, the fuzz seeds) takes its areas from here.

#include <QtGlobal>

namespace MemoryMap {

constexpr qint32 ImageSize = 0x400000; // 4,194,304 bytes
constexpr quint8 ErasedByte = 0xFF;    // flash never written
constexpr quint8 MarkByte = 0xEE;      // a record opens with EE EE
constexpr int MarkTypeOffset = 4;      // type byte at mark + 4
constexpr quint8 HeaderTypeA = 0x00;   // the two header types that start
constexpr quint8 HeaderTypeA2 = 0x40;  //   a record in a ring area
constexpr int ErasedProbeBytes = 4;    // a unit is erased when these are all FF

struct Area {
    qint32 base; // first unit
    qint32 unitSize;
    qint32 unitCount;
    constexpr qint32 unit(int i) const { return base + i * unitSize; }
    constexpr qint32 lastUnit() const { return unit(unitCount - 1); }
    constexpr qint32 end() const { return base + unitCount * unitSize; } // one past
};

constexpr Area PowerEvent{0x00000, 256, 256};   // one power on/off record per unit
constexpr Area SettingEvent{0x10000, 512, 128}; // one setting change per unit
constexpr Area AlarmTrend{0x20000, 0x4000, 10}; // ring of ten 16 KiB blocks
constexpr Area Snapshot{0x4F000, 256, 272};     // 0x4F000..0x5FFFF
constexpr Area AlarmEvent{0x60000, 256, 256};
constexpr Area TroubleEvent{0x70000, 256, 256};
constexpr Area History{0x80000, 512, 256};          // calibration and bump tests
constexpr Area IntervalTrend{0x100000, 256, 12288}; // ring of pages up to 0x3FFFFF

} // namespace MemoryMap
