#pragma once
// An image holding one alarm trend of six gases whose series boxes have long
// captions, a combustible and a dual-range gas among them, so that every
// series box and both range frames of a graph show: for the tests of the
// rows under a graph at a narrow window.

#include "AlarmEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <functional>

namespace sixgas {

// The gas entry of a slot: its name, each range's full-scale code and
// decimals with unit, and its 100 %LEL concentration (0xFEFE: not used).
inline IntervalEncoder::GasEntry gas(int slot, const char *name, quint16 full, quint8 pointUnit,
                                     quint16 fullL, quint8 pointUnitL, quint16 ratio)
{
    IntervalEncoder::GasEntry g;
    g.code = quint8(2 + slot);
    g.name = name;
    g.full = full;
    g.pointUnit = pointUnit;
    g.fullL = fullL;
    g.pointUnitL = pointUnitL;
    g.ratio = ratio;
    return g;
}

// Header B of a log of six gases: the first two alarm levels of each, 10 and
// 20.
inline IntervalEncoder::HeaderB levels(quint16 logNo)
{
    IntervalEncoder::HeaderB b;
    b.logNo = logNo;
    for (int slot = 0; slot < 6; ++slot) {
        IntervalEncoder::LevelEntry e;
        e.code = quint8(18 + slot);
        e.levels = {10, 20, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        b.entries << e;
    }
    return b;
}

// The alarm trend: CH4 (combustible, 100 %LEL), O2 (25.0 vol%), CO (500
// ppm), H2S (100.0 ppm), HC (dual-range, 100 %LEL and 100.0 vol%) and SO2
// (20.00 ppm), 720 samples every 5 seconds. Without the combustible gas, NH3
// (100 ppm) takes the first slot: an instrument with an IR gas and no CAT
// gas, whose graph shows the IR range frame alone. Where `values` is given,
// it gives the six value codes of sample k.
inline QByteArray image(bool combustible = true,
                        const std::function<std::array<quint16, 6>(int k)> &values = {})
{
    using namespace IntervalEncoder;
    constexpr quint16 kLogNo = 7;
    HeaderA a;
    a.logNo = kLogNo;
    a.userId = "O'Neil";
    a.stationId = "Tank 3";
    a.serialNo = "SN-SIXGAS";
    a.gases = {combustible ? gas(0, "CH4", 100, 0x10, 100, 0x10, 50000)
                           : gas(0, "NH3", 100, 0x20, 100, 0x20, 0xFEFE),
               gas(1, "O2", 250, 0x01, 250, 0x01, 0xFEFE),
               gas(2, "CO", 500, 0x20, 500, 0x20, 0xFEFE),
               gas(3, "H2S", 1000, 0x21, 1000, 0x21, 0xFEFE),
               gas(4, "HC", 100, 0x10, 1000, 0x01, 50000),
               gas(5, "SO2", 2000, 0x22, 2000, 0x22, 0xFEFE)};
    a.start = {24, 6, 2, 9, 0, 0};
    a.interval = 5;
    HeaderB b = levels(kLogNo);
    b.pRange = QByteArray(6, '\x05');
    QList<AlarmEncoder::Sample> samples;
    for (int k = 0; k < AlarmEncoder::kSampleCount; ++k) {
        AlarmEncoder::Sample s;
        s.mask = 0x3F;
        s.values = values ? values(k)
                          : std::array<quint16, 6>{quint16(3 + k % 7), 209, quint16(5 + k % 11), 20, 3, 40};
        s.temperature = 215;
        samples << s;
    }
    imagebuilder::ImageBuilder image;
    AlarmEncoder::putBlock(image.bytes(), 0, AlarmEncoder::block(headerA(a), headerB(b), samples));
    return image.bytes();
}

} // namespace sixgas
