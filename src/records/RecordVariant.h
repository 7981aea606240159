#pragma once
// The tagged value that the per-kind accessors of the log records hand out and
// take in (GasBaseInfo, GasListInfo and their like). It is a QVariant with
// these conventions, so that a caller can always tell the kinds apart:
//   Empty      an invalid QVariant (a gas slot the accessor refuses)
//   Null       a QVariant holding std::nullptr_t (a kind the record does not hold)
//   text       QString
//   16-bit     qint16 (QMetaType::Short)
//   32-bit     qint32 (QMetaType::Int)
//   single     float
//   date-time  OaDate
//   yes/no     bool
// The conversions below follow the rules the setters need: numbers round to
// the nearest integer with halves to the even neighbour, a conversion that does
// not fit fails (the caller keeps its old value), "numeric" means a number or a
// text that reads as one.

#include "shared/OaDate.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace RecordVariant {

QVariant empty();
QVariant null();
bool isEmpty(const QVariant &v);
bool isNull(const QVariant &v);

QVariant fromInt16(qint16 v);
QVariant fromInt32(qint32 v);
QVariant fromSingle(float v);
QVariant fromDate(OaDate v);
QVariant fromYesNo(bool v);
QVariant fromText(const QString &v);

// A number, or a text that reads as one (in the C locale or the user's).
bool isNumeric(const QVariant &v);
// The value as a double when numeric.
std::optional<double> toNumber(const QVariant &v);
// Rounded to the nearest integer (halves to even); nothing when not numeric or
// out of the type's range.
std::optional<qint16> toInt16(const QVariant &v);
std::optional<qint32> toInt32(const QVariant &v);
std::optional<float> toSingle(const QVariant &v);
// A date-time value, or a text that reads as a date (ISO or the user's format).
std::optional<OaDate> toDate(const QVariant &v);
// Yes/no: a bool, a number (non-zero is yes) or the texts True/False.
std::optional<bool> toYesNo(const QVariant &v);
// Any value as text (numbers in plain form, dates in ISO form); Empty and
// Null give an empty text.
QString toText(const QVariant &v);

// Conversions into a record field, as the per-kind setters make them. Each
// returns false, keeping the field, when the value does not convert; with
// whenNumeric a value that is not numeric is passed over (true, field kept).
bool assignSingle(float &field, const QVariant &v, bool whenNumeric);
// Rounded to a whole number that fits 16 bits.
bool assignInt16(int &field, const QVariant &v, bool whenNumeric);
bool assignInt16(qint16 &field, const QVariant &v, bool whenNumeric);
// A number written with "." as its decimal point, whatever the locale.
bool assignDotDecimal(float &field, const QVariant &v, bool whenNumeric);
bool assignYesNo(bool &field, const QVariant &v);
// Only a date, or a text that reads as one; anything else is passed over.
bool assignDate(OaDate &field, const QVariant &v);

// Halves to the even neighbour, as the instrument software's integer
// conversions do.
double roundHalfEven(double v);

} // namespace RecordVariant
