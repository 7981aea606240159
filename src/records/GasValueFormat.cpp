#include "records/GasValueFormat.h"

#include "shared/modGasCommon.h"

namespace GasValueFormat {

namespace {
bool knownUnit(const QString &u)
{
    return u == QLatin1String("vol%") || u == QLatin1String("%") || u == QLatin1String("%LEL") ||
           u == QLatin1String("ppm") || u == QLatin1String("ppb");
}
} // namespace

bool TwoUnits(const QString &unit, const QString &unitLo)
{
    // Equal texts answer at once: the graph asks this for every point. A
    // range that names no unit of its own (blank, or a Null column) leaves
    // the gas one unit, whichever of its ranges that is.
    return unit != unitLo && NamesUnit(unitLo) && NamesUnit(unit);
}

bool Channel::twoUnits() const
{
    return TwoUnits(unit, unitLo);
}

bool isValueCode(float value)
{
    return modGasCommon::IsValueCode(value);
}

std::optional<double> InUnit(float value, const QString &from, float lel100, const QString &to)
{
    if (isValueCode(value))
        return std::nullopt;
    if (from == to)
        return value;
    if (!knownUnit(from) || !knownUnit(to))
        return std::nullopt;
    const bool lel = from == QLatin1String("%LEL") || to == QLatin1String("%LEL");
    if (lel && !(lel100 > 0))
        return std::nullopt;
    return modGasCommon::ConvertDisplayUnit(value, from, lel100, to);
}

namespace {
QString unitName(int unitCode)
{
    switch (unitCode) {
    case modGasCommon::kUnitCodeLel:
        return QStringLiteral("%LEL");
    case modGasCommon::kUnitCodePpm:
        return QStringLiteral("ppm");
    case modGasCommon::kUnitCodeVol:
        return QStringLiteral("vol%");
    default:
        return QString();
    }
}
} // namespace

ValueParts SampleParts(const Channel &c, float value, bool lowRange, int unitCode)
{
    if (unitCode != kOwnUnit && c.combustible() && !isValueCode(value)) {
        // The number exactly as the table shows it, its unit apart.
        QString text =
            modGasCommon::CombustibleDisplayValue(unitCode, double(value), c.lel100, true).toString();
        const QString unit = unitName(unitCode);
        if (!unit.isEmpty() && text.endsWith(QLatin1Char(' ') + unit))
            text.chop(unit.size() + 1);
        return {text, unit};
    }
    QString unitOut = QStringLiteral(" "); // not empty: the unit comes back apart
    const QString number =
        modGasCommon::FormatGasValue(value, c.decimals, c.lowerLimit, c.fullScale, c.decimalsLo,
                                     c.fullScaleLo, lowRange, c.unit, c.unitLo, unitOut, false);
    return {number, unitOut};
}

QString RangeText(const Channel &c, float value, bool lowRange)
{
    QString unitOut;
    return modGasCommon::FormatGasValue(value, c.decimals, c.lowerLimit, c.fullScale, c.decimalsLo,
                                        c.fullScaleLo, lowRange, c.unit, c.unitLo, unitOut, false);
}

QString SampleText(const Channel &c, float value, bool lowRange, int unitCode)
{
    if (unitCode != kOwnUnit && c.combustible())
        return modGasCommon::CombustibleDisplayValue(unitCode, double(value), c.lel100, true).toString();
    return RangeText(c, value, lowRange);
}

namespace {
bool isNoReading(float value)
{
    return modGasCommon::IsNoReading(value);
}
} // namespace

bool SameReading(const Channel &c, Reading a, Reading b)
{
    if (a.value != b.value)
        return false;
    return isNoReading(a.value) || !c.twoUnits() || a.secondRange == b.secondRange;
}

namespace {
// The ppm one unit stands for, in double precision: no factor is rounded to
// a single on the way, so a first-range reading and its equal in the second
// range are one quantity.
std::optional<double> ppmPerUnit(const QString &unit, float lel100)
{
    if (unit == QLatin1String("vol%") || unit == QLatin1String("%"))
        return 10000.0;
    if (unit == QLatin1String("ppm"))
        return 1.0;
    if (unit == QLatin1String("ppb"))
        return 0.001;
    if (unit == QLatin1String("%LEL") && lel100 > 0)
        return double(lel100) / 100.0;
    return std::nullopt;
}
} // namespace

ReadingOrder::ReadingOrder(const Channel &c) : m_twoUnits(c.twoUnits())
{
    if (!m_twoUnits)
        return;
    // Every pair of units that converts does so by a factor: take it once.
    const auto first = ppmPerUnit(c.unit, c.lel100);
    const auto second = ppmPerUnit(c.unitLo, c.lel100);
    m_converts = first && second;
    if (m_converts) {
        m_firstScale = *first;
        m_secondScale = *second;
    }
}

ReadingOrder::Key ReadingOrder::keyOf(Reading r) const
{
    if (isNoReading(r.value))
        return {0, double(r.value)};
    if (!m_twoUnits)
        return {1, double(r.value)};
    if (m_converts)
        return {1, double(r.value) * (r.secondRange ? m_secondScale : m_firstScale)};
    return {1, double(r.value)};
}

bool ReadingOrder::less(Reading a, Reading b) const
{
    const Key ka = keyOf(a), kb = keyOf(b);
    if (ka.band != kb.band)
        return ka.band < kb.band;
    // Two readings of ranges whose units do not convert are two quantities:
    // 1 vol% is neither above nor below 90 %LEL.
    if (ka.band == 1 && RangesApart() && a.secondRange != b.secondRange)
        return false;
    return ka.value < kb.value;
}

bool HigherReading(const Channel &c, Reading a, Reading b)
{
    return ReadingOrder(c).higher(a, b);
}

} // namespace GasValueFormat
