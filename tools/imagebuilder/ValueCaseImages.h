#pragma once
// The trend logs that show how a reading travels from the instrument to the
// views: an interval trend and an alarm trend whose gas slot 0 holds no gas,
// a dual-range methane channel (first range %LEL in whole steps, second range
// vol% in steps of 0.1, 100 %LEL = 50,000 ppm) with first-range readings that
// do not lie on a second-range step, a benzene channel logged in ppm and ppb
// (its 100 %LEL concentration is the "not used" code), and, in the alarm
// trend, gas slots without a gas. A second set of trends (a month later,
// see "Equal numbers in two ranges" below) holds readings whose number stays
// while their range changes: 5 %LEL and 5.0 vol% on the methane channel and
// on an IR channel (vol% first, %LEL second), a CO channel whose second range
// names no unit, and two alarm trends whose reading one interval after the
// alarm lies above the %LEL range's full scale on one channel each. One
// description for the table, export, print and graph tests and the fuzz seeds.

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

// Log numbers of the interval and the alarm trend.
inline constexpr quint16 kIntervalLogNo = 41, kAlarmLogNo = 42;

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
    constexpr quint16 kLogNo = kIntervalLogNo;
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
    constexpr quint16 kLogNo = kAlarmLogNo;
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

// ---- Equal numbers in two ranges ----
//
// An interval trend (log 43, from 2024-07-01 10:00:00, every 10 s) and two
// alarm trends (logs 44 and 45) of the same instrument, with methane as above
// in slot 1, an IR methane channel in slot 2 (first range 0-100.0 vol%,
// second range 0-100 %LEL, 100 %LEL = 50,000 ppm) and CO in slot 3 (first
// range 0-500 ppm in whole steps, second range 0-50.0 in steps of 0.1 with
// unit code 5, which names no unit: a gas of one unit in two ranges).
inline constexpr int kIrSlot = 2;
inline constexpr int kCoSlot = 3;
inline constexpr quint16 kRangeIntervalLogNo = 43;
inline constexpr quint16 kRangeAlarmIrLogNo = 44;      // the IR channel above 100 %LEL at sample 361
inline constexpr quint16 kRangeAlarmMethaneLogNo = 45; // the methane channel above 100 %LEL at sample 361

inline IntervalEncoder::GasEntry irMethane()
{
    IntervalEncoder::GasEntry g;
    g.code = quint8(2 + kIrSlot);
    g.name = "CH4";
    g.pointUnit = 0x01; // 1 decimal, vol%
    g.desit = 1;
    g.full = 1000;       // 100.0 vol%
    g.pointUnitL = 0x10; // 0 decimals, %LEL
    g.desitL = 1;
    g.fullL = 100;
    g.ratio = 50000;
    return g;
}

inline IntervalEncoder::GasEntry carbonMonoxide()
{
    IntervalEncoder::GasEntry g;
    g.code = quint8(2 + kCoSlot);
    g.name = "CO";
    g.pointUnit = 0x20; // 0 decimals, ppm
    g.desit = 1;
    g.full = 500;        // 500 ppm
    g.pointUnitL = 0x51; // 1 decimal, unit code 5: no unit name
    g.desitL = 1;
    g.fullL = 500; // 50.0
    g.ratio = 0xFEFE;
    return g;
}

// One run of equal interval samples of the three channels.
struct RangeRun {
    quint16 methane;
    quint16 ir;
    quint16 co;
    int count;
};

inline constexpr int kRangeRunLength = 10;
// Methane 5 %LEL, 5.0 vol% (second range), 5 %LEL; then the IR channel 5 %LEL
// (second range), 5.0 vol% (first range), 5 %LEL; then CO 25 ppm (first
// range, all along so far), 25.0 (second range: the same reading of a
// one-unit gas) and 30.0 (second range). The IR channel reads 2.0 vol%
// while methane changes range.
inline const RangeRun kRangeRuns[] = {
    {5, 20, 25, kRangeRunLength},
    {kSecondRange | 50, 20, 25, kRangeRunLength},
    {5, 20, 25, kRangeRunLength},
    {5, kSecondRange | 5, 25, kRangeRunLength},
    {5, 50, 25, kRangeRunLength},
    {5, kSecondRange | 5, 25, kRangeRunLength},
    {5, kSecondRange | 5, kSecondRange | 250, kRangeRunLength},
    {5, kSecondRange | 5, kSecondRange | 300, kRangeRunLength},
};
inline constexpr int kRangeSamples = 80;
// Sample index of each run's first sample.
inline constexpr int kMethaneLel = 0, kMethaneVol = 10, kMethaneLelAgain = 20;
inline constexpr int kIrLel = 30, kIrVol = 40, kIrLelAgain = 50;
inline constexpr int kCoSameSecond = 60, kCoSecond = 70;
// The samples a condensed reload keeps: the first and last, and the last and
// first of two runs wherever a reading changes; 59 and 60 differ only in the
// range of the one-unit CO channel, so neither is kept.
inline constexpr int kRangeCondensed[] = {0, 9, 10, 19, 20, 29, 30, 39, 40, 49, 50, 69, 70, 79};

inline IntervalEncoder::HeaderA rangeHeaderA(quint16 logNo, const IntervalEncoder::PackedDate &start,
                                             quint16 interval)
{
    IntervalEncoder::HeaderA a = headerA(logNo, start, interval);
    a.gases = {methane(), irMethane(), carbonMonoxide()};
    return a;
}

inline IntervalEncoder::HeaderB rangeHeaderB(quint16 logNo)
{
    IntervalEncoder::HeaderB b = headerB(logNo);
    IntervalEncoder::LevelEntry ir, co;
    ir.code = quint8(18 + kIrSlot);
    co.code = quint8(18 + kCoSlot);
    b.entries << ir << co;
    return b;
}

inline IntervalEncoder::Log rangeIntervalLog()
{
    using namespace IntervalEncoder;
    constexpr quint16 kLogNo = kRangeIntervalLogNo;
    const PackedDate start{24, 7, 1, 10, 0, 0};
    Log log;
    log.headerA = IntervalEncoder::headerA(rangeHeaderA(kLogNo, start, 10));
    log.headerB = IntervalEncoder::headerB(rangeHeaderB(kLogNo));
    for (const RangeRun &r : kRangeRuns) {
        const quint8 n = quint8(r.count);
        log.words << runWord(kMethaneSlot, r.methane, n) << runWord(kIrSlot, r.ir, n)
                  << runWord(kCoSlot, r.co, n) << runWord(kTemperatureSlot, 215, n);
    }
    Trailer t;
    t.logNo = kLogNo;
    TrailerEntry m;
    m.code = quint8(34 + kMethaneSlot);
    m.avr = m.max = m.min = 5;
    m.maxDate = m.minDate = start;
    TrailerEntry ir = m;
    ir.code = quint8(34 + kIrSlot);
    ir.avr = ir.min = 20;
    ir.max = 50;
    TrailerEntry co = m;
    co.code = quint8(34 + kCoSlot);
    co.avr = co.min = 25;
    co.max = 25;
    t.entries = {m, ir, co};
    t.end = PackedDate{24, 7, 1, 10, 13, 20};
    log.trailer = trailer(t);
    return log;
}

// The alarm trends: methane 3 %LEL, IR 1.0 vol% and CO 25 ppm up to the
// alarm moment (sample 360), methane 95 %LEL and IR 4.0 vol% at it; then one
// interval after it (sample 361, the one the IR range is judged by) either
// the IR channel at 10.0 vol% (first range, 200 %LEL) and methane at 1.5 vol%
// (second range, 30 %LEL), or methane at 6.0 vol% (second range, 120 %LEL)
// and the IR channel at 50 %LEL (second range), CO at 30.0 (second range) in
// both; then to the end (sample 719) methane 12 %LEL, IR 20 %LEL (second
// range) and CO 30 ppm (first range).
inline constexpr int kRangeAlarmJudged = 361;

inline QByteArray rangeAlarmBlock(quint16 logNo)
{
    IntervalEncoder::HeaderB b = rangeHeaderB(logNo);
    b.pRange = QByteArray("\x05\x05\x05", 3);
    auto sample = [](quint16 m, quint16 ir, quint16 co) {
        AlarmEncoder::Sample s;
        s.mask = 0x3F;
        s.values[kMethaneSlot] = m;
        s.values[kIrSlot] = ir;
        s.values[kCoSlot] = co;
        s.temperature = 215;
        return s;
    };
    QList<AlarmEncoder::Sample> samples;
    for (int k = 0; k < 360; ++k)
        samples << sample(3, 10, 25);
    samples << sample(95, 40, 25);
    if (logNo == kRangeAlarmIrLogNo)
        samples << sample(kSecondRange | 15, 100, kSecondRange | 300);
    else
        samples << sample(kSecondRange | 60, kSecondRange | 50, kSecondRange | 300);
    samples << sample(12, kSecondRange | 20, 30);
    const quint8 day = logNo == kRangeAlarmIrLogNo ? 2 : 3;
    return AlarmEncoder::block(IntervalEncoder::headerA(rangeHeaderA(logNo, {24, 7, day, 9, 0, 0}, 5)),
                               IntervalEncoder::headerB(b), samples);
}

// The ring blocks of the alarm trends.
inline constexpr int kAlarmBlock = 0, kRangeAlarmIrBlock = 1, kRangeAlarmMethaneBlock = 2;
// The trends the image holds: two interval trends and three alarm trends.
inline constexpr int kIntervalLogs = 2, kAlarmLogs = 3;

// An image holding the interval trends and the alarm trends, nothing else.
inline QByteArray image()
{
    imagebuilder::ImageBuilder image;
    IntervalEncoder::writeLogs(image.bytes(), IntervalEncoder::kRingBase,
                               {intervalLog(), rangeIntervalLog()});
    AlarmEncoder::putBlock(image.bytes(), kAlarmBlock, alarmBlock());
    AlarmEncoder::putBlock(image.bytes(), kRangeAlarmIrBlock, rangeAlarmBlock(kRangeAlarmIrLogNo));
    AlarmEncoder::putBlock(image.bytes(), kRangeAlarmMethaneBlock, rangeAlarmBlock(kRangeAlarmMethaneLogNo));
    return image.bytes();
}

} // namespace valuecases
