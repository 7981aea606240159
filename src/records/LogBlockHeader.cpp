#include "records/LogBlockHeader.h"

#include "shared/modBinaryDump.h"
#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"
#include "shared/modMainValues.h"

#include <cmath>

namespace LogBlockHeader {

namespace {
struct CodeGroup {
    int first;
    int flag; // new flag value, or -1 to leave it
};
constexpr int kSlotsPerGroup = 6;
constexpr CodeGroup kGroups[] = {{2, 0}, {34, -1}, {50, -1}, {66, 1}};


// A full scale: the sentinel itself, or the step count times the resolution
// (the range bit of this code means nothing here).
float fullScale(const QByteArray &b, int pos, float resolution)
{
    qint32 steps = 0;
    qint16 range = 0;
    qint16 sentinel = 0;
    modMain::DecodeWordValue(quint8(b[pos]), quint8(b[pos + 1]), steps, range, sentinel);
    return sentinel ? float(steps) : float(steps) * resolution;
}
} // namespace

bool readIdentity(const QByteArray &b, int base, qint32 &logNo, QString &userId, QString &stationId,
                  QString &serialNo)
{
    if (!has(b, base + HeaderA::LogNo, 2))
        return false;
    logNo = u16(b, base + HeaderA::LogNo);
    if (!has(b, base + HeaderA::SerialNo, HeaderA::SerialLength))
        return false;
    userId = modMain::BlankToDashes(modBinaryDump::BytesToText(b, base + HeaderA::UserId, HeaderA::IdLength), 0);
    stationId = modMain::BlankToDashes(modBinaryDump::BytesToText(b, base + HeaderA::StationId, HeaderA::IdLength), 1);
    serialNo = modMain::BlankToDashes(modBinaryDump::BytesToText(b, base + HeaderA::SerialNo, HeaderA::SerialLength), 2);
    return true;
}

int gasEntrySlot(int code, int &flag)
{
    flag = -1;
    for (const CodeGroup &g : kGroups) {
        if (code >= g.first && code < g.first + kSlotsPerGroup) {
            flag = g.flag;
            return code - g.first;
        }
    }
    return -1;
}

bool readGasEntry(const QByteArray &b, int pos, LogGasSlot &g)
{
    if (pos < 0 || qint64(pos) + kGasEntrySize > b.size())
        return false;
    int flag = -1;
    g.Port = gasEntrySlot(quint8(b[pos]), flag);
    g.Name = modBinaryDump::BytesToText(b, pos + GasEntryField::Name, GasEntryField::NameLength).trimmed();
    qint16 decimals = 0;
    pointUnit(quint8(b[pos + GasEntryField::PointUnit]), decimals, g.Unit);
    g.Point = decimals;
    g.Desit = float(u16(b, pos + GasEntryField::Desit) / std::pow(10.0, g.Point));
    g.Full = fullScale(b, pos + GasEntryField::Full, g.Desit);
    pointUnit(quint8(b[pos + GasEntryField::PointUnitL]), decimals, g.Unit_l);
    g.Point_l = decimals;
    g.Desit_l = float(u16(b, pos + GasEntryField::DesitL) / std::pow(10.0, g.Point_l));
    g.Full_l = fullScale(b, pos + GasEntryField::FullL, g.Desit_l);
    if (quint8(b[pos + GasEntryField::Ratio]) == 0xFE && quint8(b[pos + GasEntryField::Ratio + 1]) == 0xFE)
        g.Ratio = kNotUsedRatio;
    else
        g.Ratio = modGasCommon::DecodeExtendedValue(u16(b, pos + GasEntryField::Ratio));
    g.Pos = quint8(b[pos + GasEntryField::Pos]);
    g.Enable = true;
    return true;
}

QString unitText(int unitNibble)
{
    switch (unitNibble) {
    case 0: return QStringLiteral("vol%");
    case 1: return QStringLiteral("%LEL");
    case 2: return QStringLiteral("ppm");
    case 3: return QStringLiteral("ppb");
    case 4: return QStringLiteral("%");
    default: return QStringLiteral(" ");
    }
}

void pointUnit(int code, qint16 &decimals, QString &unit)
{
    decimals = qint16(code & 0x0F);
    unit = unitText((code >> 4) & 0x0F);
}

} // namespace LogBlockHeader
