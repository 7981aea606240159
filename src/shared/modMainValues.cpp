/*
 * Converts the instrument's numbers to what the program works with and back: a raw byte pair to a
 * value or sentinel, a settings text to a float and back, and concentrations between units. The
 * functions share no state and can be called in any order. Sentinels travel in the same float type
 * as real readings, so the text conversions handle them apart from the scaling.
 */
#include "shared/modMainValues.h"

#include <QLocale>

#include <cmath>

namespace modMain {

void DecodeWordValue(quint8 high, quint8 low, qint32 &value, qint16 &rangeFlag, qint16 &sentinelFlag)
{
    rangeFlag = 0;
    // Both bytes must carry the same marker: FD 00 is an ordinary code, decoded below as 0x7D00 =
    // 32000 with rangeFlag 1.
    if (high == 0xFD && low == 0xFD) {
        value = kValueOver;
        sentinelFlag = -1;
    } else if (high == 0xFE && low == 0xFE) {
        value = kValueNotUsed;
        sentinelFlag = -1;
    } else if (high == 0xFF && low == 0xFF) {
        value = kValueNoData;
        sentinelFlag = -1;
    } else {
        value = SplitRangeBit(quint16(high << 8 | low), rangeFlag);
        sentinelFlag = 0;
    }
}

qint32 SplitRangeBit(quint16 word, qint16 &rangeFlag)
{
    rangeFlag = (word & 0x8000) ? 1 : 0;
    return word & 0x7FFF;
}

bool PlainIntegerText(QStringView text, qint64 &value)
{
    // Digits with an optional sign read the same in every locale; fifteen
    // of them fit a double exactly.
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        i = 1;
    // Refuses an empty text and a lone minus; the length limit also keeps n below 10^15, so the
    // sum below cannot overflow.
    if (i == text.size() || text.size() - i > 15)
        return false;
    qint64 n = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c - u'0');
    }
    if (negative && n == 0)
        return false; // "-0" keeps its sign the locale's way
    value = negative ? -n : n;
    return true;
}

float ScaledTextToValue(const QString &text, int decimals)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Stored counts are plain digits: read without asking the locale, which
    // costs more than the rest of a history board's cell.
    if (qint64 whole = 0; PlainIntegerText(t, whole))
        return float(double(whole) * std::pow(0.1, decimals));
    double number = QLocale().toDouble(t, &ok);
    // A text the user's locale refuses gets a second try with the C locale, whose decimal sign is
    // the point.
    if (!ok)
        number = QLocale::c().toDouble(t, &ok);
    if (ok)
        return float(number * std::pow(0.1, decimals));
    // Reached only when no number was read. The marks are compared with the untrimmed text, so a
    // mark with blanks around it gives 0.
    if (text == QLatin1String(kScaledOverText))
        return float(kValueOver);
    if (text == QLatin1String(kScaledNotUsedText))
        return float(kValueNotUsed);
    return 0.0f;
}

QString ValueToScaledText(float value, int decimals, bool *ok)
{
    if (ok)
        *ok = true;
    // The sentinels are tested before scaling: with no decimals -10253 lies within the allowed
    // range and would be written out as a plain number.
    if (value == float(kValueOver))
        return QString::fromLatin1(kScaledOverText);
    if (value == float(kValueNotUsed))
        return QString::fromLatin1(kScaledNotUsedText);
    // Halves go to the even number, as the instrument's own rounding does.
    const double scaled = std::nearbyint(double(value) / std::pow(0.1, decimals));
    // Negating the range test also refuses NaN, which fails both comparisons, before the cast to
    // qint32. With one decimal 12.5 becomes 125 and passes, while 4000 becomes 40000 and does not.
    if (!(scaled >= -32768.0 && scaled <= 32767.0)) {
        if (ok)
            *ok = false;
        return QString();
    }
    return QString::number(qint32(scaled)).rightJustified(8, QLatin1Char(' '));
}

QString SensorTypeName(int code)
{
    static const char *const names[] = {"OXY", "TOX", "CP",  "NCF", "TEF", "IRF", "SGF",
                                        "SHF", "ESF", "OSF", "PIF", "SSF", "CAT"};
    if (code < 1 || code > 13)
        return QString();
    return QString::fromLatin1(names[code - 1]);
}

namespace {
enum class UnitKind { Lel, Vol, Other };
UnitKind unitKind(const QString &unit)
{
    if (unit == QLatin1String("%LEL"))
        return UnitKind::Lel;
    if (unit.toLower() == QLatin1String("vol%"))
        return UnitKind::Vol;
    return UnitKind::Other;
}
} // namespace

float PpmToUnit(float value, const QString &unit, qint32 lel100Ppm, bool *ok)
{
    if (ok)
        *ok = true;
    switch (unitKind(unit)) {
    case UnitKind::Lel:
        // Guards the division below. With 50000 ppm as 100 %LEL, 5000 ppm gives 10 %LEL.
        if (lel100Ppm == 0) {
            if (ok)
                *ok = false;
            return 0.0f;
        }
        return float((long double)value / lel100Ppm * 100);
    case UnitKind::Vol:
        return float((long double)value / 10000);
    case UnitKind::Other:
        break;
    }
    return value;
}

float UnitToPpm(float value, const QString &unit, qint32 lel100Ppm, bool *ok)
{
    if (ok)
        *ok = true;
    switch (unitKind(unit)) {
    case UnitKind::Lel:
        return float((long double)value * lel100Ppm / 100);
    case UnitKind::Vol:
        return float((long double)value * 10000);
    case UnitKind::Other:
        break;
    }
    return value;
}

} // namespace modMain
