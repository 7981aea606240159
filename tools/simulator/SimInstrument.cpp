#include "SimInstrument.h"

#include <QFile>

namespace {
// A fitted channel: its gas information, alarm points, limits, span gas and
// latest results, every reading a count of its range's last decimal.
struct SimFittedGas {
    const char *shortName, *name, *fullScale, *resolution, *unit;
    int sensorType;
    int alarmType;                // 0 H-HH, 1 L-LL, 2 L-H
    int first, second, stel, twa; // -1: not available on this sensor
    int lower, upper;             // the alarm points' and the span gas's limits
    int span;
    int calBefore, calAfter, bumpResult, bumpConcentration;
};

// Oxygen warns low and alarms high and has no exposure limits; the toxic
// gases warn and alarm high with STEL and TWA; methane in %LEL alarms high.
const SimFittedGas kSimFittedGases[] = {
    {"O2", "OXYGEN", "25.0", "0.1", "vol%", 1, 2, 195, 235, -1, -1, 0, 250, 209, 207, 209, 181, 180},
    {"CO", "CO", "500", "1", "ppm", 2, 0, 25, 50, 200, 25, 1, 500, 50, 47, 50, 48, 50},
    {"H2S", "H2S", "30.0", "0.1", "ppm", 3, 0, 50, 100, 50, 10, 10, 300, 250, 238, 250, 243, 250},
    {"CH4", "METHANE", "100", "1", "%LEL", 4, 0, 10, 50, -1, -1, 1, 100, 50, 46, 50, 49, 50},
};

QByteArray simPoint(int count)
{
    return count < 0 ? QByteArray("H--------") : SimInstrument::Tagged('H', count);
}
} // namespace

SimInstrument::SimInstrument()
{
    for (int s = 0; s < Slots; ++s)
        gasInfo[s] = NoGasRecord();
    int c = 0;
    for (const SimFittedGas &gas : kSimFittedGases) {
        gasInfo[c] =
            GasRecord(gas.shortName, gas.name, gas.fullScale, gas.resolution, gas.unit, 0, gas.sensorType);
        SimGasSlot &g = gasSlots[c];
        g.a7Type = gas.alarmType;
        g.a7First = simPoint(gas.first);
        g.a7Second = simPoint(gas.second);
        g.a7Stel = simPoint(gas.stel);
        g.a7Twa = simPoint(gas.twa);
        g.b9Lower = g.s4HiLower = g.s4LoLower = Tagged('H', gas.lower);
        g.b9Upper = g.s4HiUpper = g.s4LoUpper = Tagged('H', gas.upper);
        g.saHi = Tagged('H', gas.span);
        g.saLo = Tagged('H', 0);
        calResults[c].hiFirst = Tagged('H', gas.calBefore);
        calResults[c].hiSecond = Tagged('H', gas.calAfter);
        bumpResults[c].hiFirst = Tagged('H', gas.bumpResult);
        bumpResults[c].hiSecond = Tagged('H', gas.bumpConcentration);
        ++c;
    }
    // Each sensor's library, its own gas first and chosen; the LEL ratios
    // (ppm at 100 %LEL) by ISO, IEC and STN, 0 for a gas that does not burn.
    libraries[0] = {{"O2", "OXYGEN", 0, 0, 0}};
    libraries[1] = {{"CO", "CO", 109000, 109000, 125000}, {"NO", "NO", 0, 0, 0}};
    libraries[2] = {
        {"H2S", "H2S", 40000, 40000, 43000}, {"SO2", "SO2", 0, 0, 0}, {"HCN", "HCN", 54000, 54000, 56000}};
    libraries[3] = {{"CH4", "METHANE", 44000, 44000, 50000},
                    {"C3H", "PROPANE", 17000, 17000, 21000},
                    {"H2", "HYDROGEN", 40000, 40000, 40000},
                    {"IBU", "ISOBUTANE", 13000, 13000, 18000},
                    {"C5H", "PENTANE", 11000, 11000, 14000}};
    for (int ch = 0; ch < Channels; ++ch)
        for (int n = 0; n < 3; ++n)
            igNames[n][ch] = gasInfo[ch].endsWith("00") ? QByteArray(13, '*') : gasInfo[ch].left(13);
    for (int n = 0; n < ListSize; ++n) {
        stations[n] = "STATION-" + QByteArray::number(n).rightJustified(3, '0');
        users[n] = "USER " + QByteArray::number(n);
    }
    for (int g = 0; g < Channels; ++g)
        bumpResults[g].hiDate = "2502" + QByteArray::number(10 + g) + "080000";
}

QByteArray SimInstrument::GasRecord(const QByteArray &shortName, const QByteArray &name,
                                    const QByteArray &fullScale, const QByteArray &resolution,
                                    const QByteArray &unit, int rangeCode, int sensorType)
{
    const QByteArray full = fullScale.trimmed().rightJustified(8, ' ', true);
    const QByteArray step = resolution.trimmed().rightJustified(8, ' ', true);
    return GasNames(shortName, name) + full + full + step + step + unit.leftJustified(4, ' ', true) +
           unit.leftJustified(4, ' ', true) + QByteArray::number(rangeCode & 15, 16).toUpper() +
           QByteArray::number(sensorType).rightJustified(2, '0');
}

QByteArray SimInstrument::GasNames(const QByteArray &shortName, const QByteArray &name)
{
    return shortName.leftJustified(3, ' ', true) + name.leftJustified(10, ' ', true);
}

QByteArray SimInstrument::Tagged(char range, int count)
{
    return QByteArray(1, range) + QByteArray::number(count).rightJustified(8, ' ');
}

QByteArray SimInstrument::NoGasRecord()
{
    return QByteArray(54, '*') + "00";
}

bool SimInstrument::LoadImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.read(ImageSize);
    image = QByteArray(ImageSize, char(0xFF));
    image.replace(0, data.size(), data);
    return true;
}
