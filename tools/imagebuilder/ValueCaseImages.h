#pragma once
// The trend logs that show how a reading travels from the instrument to the
// views: an interval trend and an alarm trend whose gas slot 0 holds no gas,
// a dual-range methane channel (first range %LEL in whole steps, second range
// vol% in steps of 0.1, 100 %LEL = 50,000 ppm) with first-range readings that
// do not lie on a second-range step, a benzene channel logged in ppm and ppb
// (its 100 %LEL concentration is the "not used" code), and, in the alarm
// trend, gas slots without a gas. One description for the table, export,
// print and graph tests and the fuzz seeds.

#include "AlarmEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"

#include <QByteArray>
#include <QList>

namespace valuecases {

inline constexpr int kMethaneSlot = 1;
inline constexpr int kBenzeneSlot = 2;
inline constexpr int kTemperatureSlot = 6;
// The alarm trend's gas slots without a gas.
inline constexpr int kUnusedSlots[] = {0, 3, 4, 5};

inline constexpr quint16 kSecondRange = 0x8000;

// One run of equal interval samples: each channel's value code (range bit
// included) and the number of samples.
struct Run {
    quint16 methane;
    quint16 benzene;
    int count;
};

// 3 %LEL and 0.5 ppm in 300 samples; then 95 %LEL with 150 ppb; 5 %LEL (2.5
// second-range steps, a step boundary); 12 %LEL; 1.5 vol% (second range)
// with 2.5 ppm; and 3 %LEL again.
inline const Run kIntervalRuns[] = {
    {3, 5, 300}, {95, kSecondRange | 150, 1}, {5, 5, 1}, {12, 5, 1}, {kSecondRange | 15, 25, 1}, {3, 5, 1},
};
inline constexpr int kIntervalSamples = 305;
// Sample index of each run's first sample.
inline constexpr int kRun95 = 300, kRun5 = 301, kRun12 = 302, kRunSecond = 303, kRunLast = 304;
// An alarm of the methane channel right after the 95 %LEL sample.
inline constexpr quint8 kAlarmEventByte = 2; // "ALARM"

// The alarm trend: 3 %LEL and 0.5 ppm up to the alarm moment (sample 360),
// 95 %LEL at it, 1.5 vol% and 150 ppb (both second range) one interval after
// it (sample 361), then 12 %LEL and 2.5 ppm to the end (sample 719).
inline constexpr int kAlarmSamples = 720;

inline IntervalEncoder::GasEntry methane()
{
    IntervalEncoder::GasEntry g;
    g.code = quint8(2 + kMethaneSlot);
    g.name = "CH4";
    g.pointUnit = 0x10; // 0 decimals, %LEL
    g.desit = 1;
    g.full = 100;
    g.pointUnitL = 0x01; // 1 decimal, vol%
    g.desitL = 1;
    g.fullL = 1000; // 100.0 vol%
    g.ratio = 50000;
    return g;
}

inline IntervalEncoder::GasEntry benzene()
{
    IntervalEncoder::GasEntry g;
    g.code = quint8(2 + kBenzeneSlot);
    g.name = "C6H6";
    g.pointUnit = 0x21; // 1 decimal, ppm
    g.desit = 1;
    g.full = 500;        // 50.0 ppm
    g.pointUnitL = 0x30; // 0 decimals, ppb
    g.desitL = 1;
    g.fullL = 1000;   // 1000 ppb
    g.ratio = 0xFEFE; // not used
    return g;
}

inline IntervalEncoder::HeaderA headerA(quint16 logNo, const IntervalEncoder::PackedDate &start,
                                        quint16 interval)
{
    IntervalEncoder::HeaderA a;
    a.logNo = logNo;
    a.userId = "Values";
    a.stationId = "Tank 9";
    a.serialNo = "SN-VALUES";
    a.gases = {methane(), benzene()};
    a.start = start;
    a.interval = interval;
    return a;
}

inline IntervalEncoder::HeaderB headerB(quint16 logNo)
{
    IntervalEncoder::HeaderB b;
    b.logNo = logNo;
    IntervalEncoder::LevelEntry m, z;
    m.code = quint8(18 + kMethaneSlot);
    m.levels = {10, 20, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    z.code = quint8(18 + kBenzeneSlot);
    b.entries = {m, z};
    return b;
}

inline IntervalEncoder::Log intervalLog()
{
    using namespace IntervalEncoder;
    constexpr quint16 kLogNo = 41;
    const PackedDate start{24, 6, 1, 10, 0, 0};
    Log log;
    log.headerA = IntervalEncoder::headerA(headerA(kLogNo, start, 10));
    log.headerB = IntervalEncoder::headerB(headerB(kLogNo));
    for (const Run &r : kIntervalRuns) {
        for (int left = r.count; left > 0; left -= 255) {
            const quint8 n = quint8(left > 255 ? 255 : left);
            log.words << runWord(kMethaneSlot, r.methane, n) << runWord(kBenzeneSlot, r.benzene, n)
                      << runWord(kTemperatureSlot, 215, n); // 21.5 degrees
        }
        if (r.methane == 95)
            log.words << eventWord(kMethaneSlot, 0, kAlarmEventByte);
    }
    Trailer t;
    t.logNo = kLogNo;
    TrailerEntry m;
    m.code = quint8(34 + kMethaneSlot);
    m.avr = 3;
    m.max = 95;
    m.min = 3;
    m.maxDate = m.minDate = start;
    TrailerEntry b = m;
    b.code = quint8(34 + kBenzeneSlot);
    b.avr = b.min = 5;
    b.max = 25;
    t.entries = {m, b};
    t.end = PackedDate{24, 6, 1, 10, 50, 50};
    log.trailer = trailer(t);
    return log;
}

inline QByteArray alarmBlock()
{
    constexpr quint16 kLogNo = 42;
    IntervalEncoder::HeaderB b = headerB(kLogNo);
    b.pRange = QByteArray("\x05\x05", 2);
    auto sample = [](quint16 m, quint16 z) {
        AlarmEncoder::Sample s;
        // Every slot's bit set: a slot without a gas still has no value.
        s.mask = 0x3F;
        s.values[kMethaneSlot] = m;
        s.values[kBenzeneSlot] = z;
        s.temperature = 215;
        return s;
    };
    QList<AlarmEncoder::Sample> samples;
    for (int k = 0; k < 360; ++k)
        samples << sample(3, 5);
    samples << sample(95, 5) << sample(kSecondRange | 15, kSecondRange | 150) << sample(12, 25);
    return AlarmEncoder::block(IntervalEncoder::headerA(headerA(kLogNo, {24, 6, 2, 9, 0, 0}, 5)),
                               IntervalEncoder::headerB(b), samples);
}

// An image holding the interval trend and the alarm trend, nothing else.
inline QByteArray image()
{
    imagebuilder::ImageBuilder image;
    IntervalEncoder::writeLogs(image.bytes(), IntervalEncoder::kRingBase, {intervalLog()});
    AlarmEncoder::putBlock(image.bytes(), 0, alarmBlock());
    return image.bytes();
}

} // namespace valuecases
