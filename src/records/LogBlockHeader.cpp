#include "records/LogBlockHeader.h"

#include "records/HistoryShim.h"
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

int u16(const QByteArray &b, int pos) { return quint8(b[pos]) * 256 + quint8(b[pos + 1]); }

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

bool readGasEntry(const QByteArray &b, int pos, GasEntry &e)
{
    if (pos < 0 || qint64(pos) + kGasEntrySize > b.size())
        return false;
    int flag = -1;
    e.slot = gasEntrySlot(quint8(b[pos]), flag);
    e.name = historyshim::BytesToText(b, pos + GasEntryField::Name, GasEntryField::NameLength).trimmed();
    pointUnit(quint8(b[pos + GasEntryField::PointUnit]), e.point, e.unit);
    e.desit = float(u16(b, pos + GasEntryField::Desit) / std::pow(10.0, e.point));
    e.full = fullScale(b, pos + GasEntryField::Full, e.desit);
    pointUnit(quint8(b[pos + GasEntryField::PointUnitL]), e.pointL, e.unitL);
    e.desitL = float(u16(b, pos + GasEntryField::DesitL) / std::pow(10.0, e.pointL));
    e.fullL = fullScale(b, pos + GasEntryField::FullL, e.desitL);
    if (quint8(b[pos + GasEntryField::Ratio]) == 0xFE && quint8(b[pos + GasEntryField::Ratio + 1]) == 0xFE)
        e.ratio = kNotUsedRatio;
    else
        e.ratio = historyshim::DecodeExtendedValue(u16(b, pos + GasEntryField::Ratio));
    e.pos = qint16(quint8(b[pos + GasEntryField::Pos]));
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
