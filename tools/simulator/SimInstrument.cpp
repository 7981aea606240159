#include "SimInstrument.h"

#include <QFile>

SimInstrument::SimInstrument()
{
    gasInfo[0] = GasRecord("O2", "OXYGEN", "25.0", "0.1", "vol%", 0, 1);
    gasInfo[1] = GasRecord("CO", "CO", "500", "1", "ppm", 0, 2);
    gasInfo[2] = GasRecord("H2S", "H2S", "30.0", "0.1", "ppm", 0, 3);
    gasInfo[3] = GasRecord("CH4", "METHANE", "100", "1", "%LEL", 0, 4);
    for (int s = 4; s < Slots; ++s)
        gasInfo[s] = NoGasRecord();
    static const char *names[][2] = {
        {"CH4", "METHANE"}, {"C3H", "PROPANE"}, {"H2", "HYDROGEN"}, {"IBU", "ISOBUTANE"}, {"C5H", "PENTANE"}};
    for (int c = 0; c < Channels; ++c) {
        // Channels 0..3 get libraries of 1..5 gases; the rest none.
        const int count = c < 4 ? (c == 3 ? 5 : c + 1) : 0;
        for (int e = 0; e < count; ++e)
            libraries[c].append({names[e][0], names[e][1], 100 + e, 200 + e, 300 + e});
        lk[c] = count > 0 ? count - 1 : 0;
        for (int n = 0; n < 3; ++n)
            igNames[n][c] = "IG" + QByteArray::number(n) + "-" + QByteArray::number(c);
    }
    for (int s = 0; s < Slots; ++s) {
        gasSlots[s].saHi = "H" + QByteArray::number(10 + s) + ".0";
        gasSlots[s].a7Type = s % 3;
        gasSlots[s].a7First = "H" + QByteArray::number(s + 1) + ".5";
    }
    for (int n = 0; n < ListSize; ++n) {
        stations[n] = "STATION-" + QByteArray::number(n).rightJustified(3, '0');
        users[n] = "USER " + QByteArray::number(n);
    }
    for (int g = 0; g < Channels; ++g) {
        calResults[g].hiSecond = QByteArray::number(50 + g) + ".0";
        bumpResults[g].hiFirst = g % 2 ? "PASS" : "FAIL";
        bumpResults[g].hiDate = "2502" + QByteArray::number(10 + g) + "080000";
    }
}

QByteArray SimInstrument::GasRecord(const QByteArray &shortName, const QByteArray &name,
                                    const QByteArray &fullScale, const QByteArray &resolution,
                                    const QByteArray &unit, int rangeCode, int sensorType)
{
    QByteArray r = shortName.leftJustified(3, ' ', true) + name.leftJustified(10, ' ', true) +
                   fullScale.leftJustified(8, ' ', true) + fullScale.leftJustified(8, ' ', true) +
                   resolution.leftJustified(8, ' ', true) + resolution.leftJustified(8, ' ', true) +
                   unit.leftJustified(4, ' ', true) + unit.leftJustified(4, ' ', true) +
                   QByteArray::number(rangeCode & 15, 16).toUpper() +
                   QByteArray::number(sensorType).rightJustified(2, '0');
    return r;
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
