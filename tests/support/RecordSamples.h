#pragma once
// Sample records the store and export tests build their images from: the
// gases, blocks and logs several tests share, each described once. A test
// that needs a value of its own changes it on the returned description.

#include "HistoryEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "SnapshotEncoder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace recordsample {

// A history or snapshot gas entry: the first range as given in single steps,
// the second range 1000 in 0.1 vol% steps. ratio 0xFEFE: none.
inline HistoryEncoder::GasDef gas(int code, const char *name, quint16 full, quint8 pointUnit,
                                  quint16 ratio = 0xFEFE)
{
    HistoryEncoder::GasDef g;
    g.code = code;
    g.name = name;
    g.full = full;
    g.desit = 1;
    g.pointUnit = pointUnit;
    g.fullL = 0x03E8;
    g.desitL = 1;
    g.pointUnitL = 0x01;
    g.ratio = ratio;
    return g;
}

// One calibration or bump test of one instrument: CO in slot 0 and H2S in
// slot 1, both with a ratio of 100 and their alarm levels, at station
// "STATION" with the lunch break set.
inline HistoryEncoder::BlockDef historyTest(const QByteArray &user, const QByteArray &serial, bool bump,
                                            const QDateTime &when, quint16 logNo,
                                            QList<HistoryEncoder::EntryDef> entries)
{
    HistoryEncoder::BlockDef d;
    d.logNo = logNo;
    d.userId = user;
    d.stationId = "STATION";
    d.serialNo = serial;
    const int base = bump ? 66 : 2;
    d.gases = {gas(base, "CO", 500, 0x20, 0x0064), gas(base + 1, "H2S", 1000, 0x21, 0x0064)};
    d.date = when;
    d.lunchBreak = 1;
    d.interval = 60;
    HistoryEncoder::LevelDef co;
    co.code = 18;
    co.levels = {0x0019, 0x0032, 0x0064, 0x0019, 0x0019, 0x0005};
    HistoryEncoder::LevelDef h2s;
    h2s.code = 19;
    h2s.levels = {0x0032, 0x0064, 0x00C8, 0x0032, 0x0032, 0x000A};
    d.levels = {co, h2s};
    d.entries = std::move(entries);
    return d;
}

// A snapshot block (mode 0, 1), leak check (2, 3) or benzene-mode snapshot
// (4, 5): CO in slot 0 reading `reading` with status 0x40, and an unnamed gas
// in 0.1 vol% in slot 2 reading in its second range; 21.5 degrees.
inline SnapshotEncoder::BlockDef snapshot(const QByteArray &serial, int mode, const QDateTime &when,
                                          quint16 reading = 0x0010)
{
    SnapshotEncoder::BlockDef d;
    d.logNo = 1;
    d.userId = "USER";
    d.stationId = "ST";
    d.serialNo = serial;
    d.gases = {gas(2, "CO", 500, 0x20), gas(4, "", 500, 0x01)}; // code 4: slot 2
    d.date = when;
    d.mode = quint8(mode);
    d.data = {SnapshotEncoder::DataDef{reading, 0x40}, SnapshotEncoder::DataDef{0x80C8, 3}};
    d.temperature = 215;
    return d;
}

// The header of an alarm or trouble event block, log 77: CO 500 ppm in
// slot 0, slot 1 an entry without a name or full scale.
inline IntervalEncoder::HeaderA eventHeader(const QByteArray &serial, const QByteArray &station,
                                            const QByteArray &user)
{
    IntervalEncoder::HeaderA h;
    h.logNo = 77;
    h.serialNo = serial;
    h.stationId = station;
    h.userId = user;
    IntervalEncoder::GasEntry co;
    co.code = 2;
    co.name = "CO";
    co.full = 500;
    co.pointUnit = 0x20; // ppm, 0 decimals
    IntervalEncoder::GasEntry empty;
    empty.code = 3;
    empty.name = "";
    empty.full = 0xFFFF;
    h.gases = {co, empty};
    h.start = {24, 5, 6, 7, 8, 9};
    h.lunchBreak = 1;
    h.interval = 30;
    return h;
}

// The header of an interval trend started on 2021-04-<day> 13:05:07. Slot 0:
// O2 in 0.1 vol%; slot 1: CH4 in %LEL in its first range, ppm in its second
// (50000 ppm at 100 %LEL). A bar-hole log has the bar-hole gas codes and a
// 45-second interval.
inline IntervalEncoder::HeaderA trendHeader(quint16 logNo, quint8 day, bool barHole)
{
    IntervalEncoder::HeaderA a;
    a.logNo = logNo;
    a.userId = "O'Neil";
    a.stationId = "Tank 3";
    a.serialNo = "SN'7";
    IntervalEncoder::GasEntry o2;
    o2.code = barHole ? 66 : 2;
    o2.name = "O2";
    o2.full = o2.fullL = 0x00FA;
    o2.pointUnit = o2.pointUnitL = 0x01;
    IntervalEncoder::GasEntry ch4;
    ch4.code = barHole ? 67 : 3;
    ch4.name = "CH4";
    ch4.full = 0x0064;
    ch4.pointUnit = 0x10; // %LEL, 0 decimals
    ch4.fullL = 0x2710;
    ch4.desitL = 1;
    ch4.pointUnitL = 0x20; // ppm
    ch4.ratio = 0xC350;    // 50000 ppm at 100 %LEL
    a.gases = {o2, ch4};
    a.start = {21, 4, day, 13, 5, 7};
    a.interval = barHole ? 45 : 60;
    return a;
}

// An interval trend of the given header and data words: header B with O2's
// alarm levels, a trailer with O2's average, maximum (13:06:07) and minimum
// (13:07:07), ended at 14:00:00 of the header's day.
inline IntervalEncoder::Log trendLog(const IntervalEncoder::HeaderA &a, QList<QByteArray> words)
{
    using namespace IntervalEncoder;
    const quint8 day = a.start[2];
    HeaderB b;
    b.logNo = a.logNo;
    LevelEntry e;
    e.code = 18;
    e.levels = {0x00C3, 0x00BE, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    b.entries = {e};
    Log log;
    log.headerA = headerA(a);
    log.headerB = headerB(b);
    log.words = std::move(words);
    Trailer t;
    t.logNo = a.logNo;
    TrailerEntry te;
    te.code = 34;
    te.avr = 0x00D1;
    te.max = 0x00D2;
    te.maxDate = {21, 4, day, 13, 6, 7};
    te.min = 0x00D0;
    te.minDate = {21, 4, day, 13, 7, 7};
    t.entries = {te};
    t.end = PackedDate{21, 4, day, 14, 0, 0};
    log.trailer = trailer(t);
    return log;
}

// A history or snapshot block placed at unit k of its area.
inline bool putBlock(imagebuilder::ImageBuilder &image, int k, const HistoryEncoder::BlockDef &block)
{
    return HistoryEncoder::putBlock(image, k, HistoryEncoder::encodeBlock(block));
}
inline bool putBlock(imagebuilder::ImageBuilder &image, int k, const SnapshotEncoder::BlockDef &block)
{
    return SnapshotEncoder::putBlock(image, k, SnapshotEncoder::encodeBlock(block));
}

// An image with each block at unit 0, 1, ... of its area, saved at path.
template <class BlockDef>
bool saveBlockImage(const QString &path, const QList<BlockDef> &blocks)
{
    imagebuilder::ImageBuilder image;
    for (int k = 0; k < blocks.size(); ++k)
        if (!putBlock(image, k, blocks[k]))
            return false;
    return image.save(path);
}

// An image with the interval trends in its ring, saved at path.
inline bool saveTrendImage(const QString &path, const QList<IntervalEncoder::Log> &logs)
{
    imagebuilder::ImageBuilder image;
    IntervalEncoder::writeLogs(image.bytes(), IntervalEncoder::kRingBase, logs);
    return image.save(path);
}

} // namespace recordsample
