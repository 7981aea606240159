#pragma once
// Test image builder: the 16 KiB alarm trend block (header A, header B at the
// next mark, 720 samples of 16 bytes from offset 2432) and its place in the
// ring of ten blocks from 0x20000. Written from the block layout.

#include "IntervalEncoder.h"
#include "shared/MemoryMap.h"

#include <QByteArray>
#include <QList>

#include <array>

namespace AlarmEncoder {

inline constexpr qint32 kRingBase = MemoryMap::AlarmTrend.base;
inline constexpr int kBlockSize = 0x4000;
inline constexpr int kBlocks = 10;
inline constexpr int kSamplesAt = 2432;
inline constexpr int kSampleCount = 720;

struct Sample {
    quint8 mask = 0; // bit i: channel i has a value; FF none
    std::array<quint16, 6> values{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    quint16 temperature = 0x00C8; // signed tenths of a degree
    quint8 signs = 0;             // bit i: channel i negative
};
QByteArray sample(const Sample &s);

// Header A and header B (the interval trend's layouts) followed by the samples;
// a missing sample repeats the last one given (all no-data when none).
QByteArray block(const QByteArray &headerA, const QByteArray &headerB, const QList<Sample> &samples);

// Puts the block into ring block k (0..9) of a full image.
void putBlock(QByteArray &image, int k, const QByteArray &block);

} // namespace AlarmEncoder
