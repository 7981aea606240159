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

bool isValueCode(float value)
{
    return value == -10000.0f || value == -10253.0f || value == -10254.0f || value == 65021.0f ||
           value == 65287.0f;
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

} // namespace GasValueFormat
