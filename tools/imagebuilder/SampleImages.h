#pragma once
// Memory images with logs of every kind: the one sample description the
// store sequence's tests, the benchmarks and the fuzz seeds are made from.
// Built with the image builder's encoders (from the block layouts), never
// with the program's parsers. The trends that show how readings of two-unit
// gases and slots without a gas reach the views are in ValueCaseImages.h.

#include "AlarmEncoder.h"
#include "EventEncoders.h"
#include "HistoryEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace storeimage {

// How many logs of each kind the image holds. The areas' limits: 10 alarm
// trend blocks, 256 alarm/trouble/power blocks, 128 setting blocks, 256
// history blocks; interval logs as many as the ring takes.
struct Counts {
    int intervals = 3;
    int intervalWords = 12; // data words per interval log
    int alarms = 2;
    int alarmEvents = 3;
    int troubleEvents = 2;
    int powerEvents = 4;
    int settingEvents = 2;
    int historys = 3; // every third one a bump test
};

// Every area used to its end, and the interval ring nearly full.
inline Counts fullCounts()
{
    Counts c;
    c.intervals = 180;
    c.intervalWords = 8000;
    c.alarms = 10;
    c.alarmEvents = 256;
    c.troubleEvents = 256;
    c.powerEvents = 256;
    c.settingEvents = 128;
    c.historys = 256;
    return c;
}

inline IntervalEncoder::GasEntry gasEntry(quint8 code, const char *name, quint16 full, quint8 pointUnit)
{
    IntervalEncoder::GasEntry g;
    g.code = code;
    g.name = name;
    g.full = g.fullL = full;
    g.pointUnit = g.pointUnitL = pointUnit;
    return g;
}

// n: the log's number; spreads the start dates over days and hours so every
// log is a log of its own.
inline IntervalEncoder::HeaderA header(int n, quint8 firstCode = 2)
{
    IntervalEncoder::HeaderA a;
    a.logNo = quint16(n + 1);
    a.userId = "O'Neil";
    a.stationId = "Tank 3";
    a.serialNo = "SN-STORE";
    a.gases = {gasEntry(firstCode, "O2", 0x00FA, 0x01), gasEntry(quint8(firstCode + 1), "CO", 0x01F4, 0x20)};
    a.start = {24, quint8(1 + (n / 28) % 12), quint8(1 + n % 28), quint8(n % 24), quint8((n * 7) % 60), 5};
    a.interval = 60;
    return a;
}

inline IntervalEncoder::Log intervalLog(int n, int words)
{
    using namespace IntervalEncoder;
    HeaderB b;
    b.logNo = quint16(n + 1);
    LevelEntry e;
    e.code = 18;
    e.levels = {0x00C3, 0x00BE, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    b.entries = {e};
    Log log;
    log.headerA = headerA(header(n));
    log.headerB = headerB(b);
    for (int w = 0; w < words; ++w) {
        if (w % 50 == 5)
            log.words << eventWord(1, quint16(w), 2);
        else
            log.words << runWord(quint8(w % 2), quint16(0x00D0 + w % 5), 1);
    }
    Trailer t;
    t.logNo = quint16(n + 1);
    TrailerEntry te;
    te.code = 34;
    te.avr = 0x00D1;
    te.max = 0x00D4;
    te.min = 0x00D0;
    const PackedDate s = header(n).start;
    te.maxDate = s;
    te.minDate = s;
    t.entries = {te};
    t.end = PackedDate{s[0], s[1], s[2], s[3], quint8((s[4] + 30) % 60), s[5]};
    log.trailer = trailer(t);
    return log;
}

inline QByteArray alarmBlock(int n)
{
    IntervalEncoder::HeaderB b;
    b.logNo = quint16(n + 1001); // header B repeats header A's log number
    IntervalEncoder::LevelEntry e;
    e.code = 18;
    e.levels = {0x00C3, 0x00BE, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    IntervalEncoder::LevelEntry hidden;
    hidden.code = 83;
    b.entries = {e, hidden};
    b.pRange = QByteArray("\x05", 1);
    IntervalEncoder::HeaderA a = header(n + 1000);
    a.interval = 5;
    AlarmEncoder::Sample s;
    s.mask = 0x03;
    s.values[0] = 0x00D1;
    s.values[1] = 0x0190;
    return AlarmEncoder::block(IntervalEncoder::headerA(a), IntervalEncoder::headerB(b), {s});
}

inline HistoryEncoder::BlockDef historyBlock(int n)
{
    HistoryEncoder::BlockDef d;
    d.logNo = quint16(n + 1);
    d.userId = "O'Neil";
    d.stationId = "Tank 3";
    d.serialNo = "SN-STORE";
    const bool bump = n % 3 == 2;
    const int base = bump ? 66 : 2;
    HistoryEncoder::GasDef co;
    co.code = base;
    co.name = "CO";
    co.full = 500;
    co.pointUnit = 0x20;
    d.gases = {co};
    d.date = QDateTime(QDate(2024, 1, 1).addDays(n), QTime(9, n % 60, 0));
    d.lunchBreak = 1;
    d.interval = 60;
    HistoryEncoder::LevelDef level;
    level.code = 18;
    level.levels = {0x0019, 0x0032, 0x0064, 0x0019, 0x0019, 0x0005};
    d.levels = {level};
    HistoryEncoder::EntryDef entry;
    entry.code = bump ? 0xB0 : 0xA0;
    entry.before = quint16(40 + n % 20);
    entry.after = 50;
    d.entries = {entry};
    return d;
}

// A calibration of one gas, CO 500 ppm with its alarm-level entry erased,
// by user U1 at station S1 of instrument SER-1 on 2024-02-03 04:05:06.
inline HistoryEncoder::BlockDef plainCalibration(quint16 logNo, QList<HistoryEncoder::EntryDef> entries = {
                                                                    {0xA0, 4, 6, 1, 0, 0}})
{
    HistoryEncoder::BlockDef d;
    d.logNo = logNo;
    d.userId = "U1";
    d.stationId = "S1";
    d.serialNo = "SER-1";
    HistoryEncoder::GasDef g;
    g.code = 2;
    g.name = "CO";
    g.full = 500;
    d.gases = {g};
    d.date = QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6));
    HistoryEncoder::LevelDef l;
    l.code = 18;
    d.levels = {l};
    d.entries = std::move(entries);
    return d;
}

inline QByteArray image(const Counts &c)
{
    using namespace EventEncoders;
    imagebuilder::ImageBuilder image;
    QByteArray &bytes = image.bytes();

    QList<IntervalEncoder::Log> logs;
    for (int n = 0; n < c.intervals; ++n)
        logs << intervalLog(n, c.intervalWords);
    if (!logs.isEmpty())
        IntervalEncoder::writeLogs(bytes, IntervalEncoder::kRingBase, logs);

    for (int k = 0; k < c.alarms && k < AlarmEncoder::kBlocks; ++k)
        AlarmEncoder::putBlock(bytes, k, alarmBlock(k));

    for (int k = 0; k < c.alarmEvents; ++k) {
        IntervalEncoder::HeaderA h = header(k);
        image.put(kAlarmEventArea + k * kEventBlockSize,
                  alarmEventBlock(h, {{0, 1, quint16(0x0010 + k % 50)}, {1, 2, quint16(0x0020)}}));
    }
    for (int k = 0; k < c.troubleEvents; ++k)
        image.put(kTroubleEventArea + k * kEventBlockSize,
                  troubleEventBlock(header(k), {{1, 0x20}, {15, 0x21}}));
    for (int k = 0; k < c.powerEvents; ++k) {
        const PackedDate d{24, quint8(1 + (k / 28) % 12), quint8(1 + k % 28), quint8(k % 24), 10, 0};
        image.put(kPowerArea + k * kEventBlockSize, powerEventBlock(quint16(k), d, quint8(k % 2)));
    }
    for (int k = 0; k < c.settingEvents; ++k) {
        const PackedDate d{24, quint8(1 + (k / 28) % 12), quint8(1 + k % 28), 12, quint8(k % 60), 0};
        image.put(kSettingArea + k * kSettingBlockSize,
                  settingEventBlock(d, "P1", QByteArray(501, char(0x11 + k % 3))));
    }
    for (int k = 0; k < c.historys; ++k)
        HistoryEncoder::putBlock(image, k, HistoryEncoder::encodeBlock(historyBlock(k)));
    return bytes;
}

// The largest interval trend the ring holds, for the viewing benchmarks.
inline constexpr int kLargestTrendSamples = 54001;
inline constexpr int kLargestTrendEvents = 2049;
inline constexpr int kLargestTrendEventEvery = 26; // 2,049 events fit in 54,001 samples

// One interval log of two channels (O2 and CO) with an alarm event on CO
// after every kLargestTrendEventEvery-th sample.
inline QByteArray largestTrendImage()
{
    using namespace IntervalEncoder;
    imagebuilder::ImageBuilder image;
    HeaderA a;
    a.serialNo = "BENCH";
    GasEntry o2;
    o2.code = 2;
    o2.name = "O2";
    o2.full = 250;
    o2.pointUnit = o2.pointUnitL = 0x01;
    GasEntry co = o2;
    co.code = 3;
    co.name = "CO";
    co.full = 500;
    co.pointUnit = co.pointUnitL = 0x20;
    a.gases = {o2, co};
    a.start = {23, 1, 1, 0, 0, 0};
    a.interval = 10;
    HeaderB b;
    b.entries = {LevelEntry{}};
    Log log{headerA(a), headerB(b), {}, {}};
    for (int i = 0; i < kLargestTrendSamples; ++i) {
        log.words << runWord(0, quint16(200 + i % 7), 1) << runWord(1, quint16(i % 50), 1);
        if (i % kLargestTrendEventEvery == 0 && i / kLargestTrendEventEvery < kLargestTrendEvents)
            log.words << eventWord(1, 5, 2);
    }
    writeLogs(image.bytes(), kRingBase, {log});
    return image.bytes();
}

} // namespace storeimage
