#pragma once
// The instrument's 2-byte value code, the scaled texts of its settings
// replies, sensor type names and the ppm / %LEL / vol% conversions.

#include <QString>
#include <QtGlobal>

namespace modMain {

// Sentinels of the value code (kept as whole numbers, never scaled).
inline constexpr qint32 kValueNoData = -10000;  // FF FF, erased memory
inline constexpr qint32 kValueOver = -10253;    // FD FD, over or invalid
inline constexpr qint32 kValueNotUsed = -10254; // FE FE, not used

// Decodes a big-endian value code. A pair of equal marker bytes FD, FE or FF
// is a sentinel (sentinelFlag -1, rangeFlag 0); otherwise the value is the low
// 15 bits and rangeFlag is 1 when bit 15 selects the gas's second range.
void DecodeWordValue(quint8 high, quint8 low, qint32 &value, qint16 &rangeFlag, qint16 &sentinelFlag);
// The low 15 bits of the word; rangeFlag 1 when bit 15 is set, else 0.
qint32 SplitRangeBit(quint16 word, qint16 &rangeFlag);

// Marks of the scaled texts.
inline constexpr char kScaledOverText[] = "********";    // -10253
inline constexpr char kScaledNotUsedText[] = "--------"; // -10254

// A scaled text (whole number of units of 10^-decimals) as a value; the two
// marks give their sentinels and any other non-number gives 0.
float ScaledTextToValue(const QString &text, int decimals);
// Whether text is digits with an optional minus (at most fifteen digits, not
// "-0"), and its value: such a text reads the same in every locale.
bool PlainIntegerText(QStringView text, qint64 &value);
// The value as an 8-character right-aligned scaled text, or a mark. A value
// whose scaled whole number leaves -32768..32767 cannot be sent to the
// instrument: the result is then an empty text and *ok is false.
QString ValueToScaledText(float value, int decimals, bool *ok = nullptr);

// "OXY", "TOX", ... for the sensor type codes 1 to 13; empty for others.
QString SensorTypeName(int code);

// ppm to the unit ("%LEL" exactly, or "vol%" in any case; other units keep the
// value) and back. With "%LEL" and a 100 %LEL concentration of 0 there is no
// answer: the result is 0 and *ok is false.
float PpmToUnit(float value, const QString &unit, qint32 lel100Ppm, bool *ok = nullptr);
float UnitToPpm(float value, const QString &unit, qint32 lel100Ppm, bool *ok = nullptr);

} // namespace modMain
