#pragma once
// The variant accessors that the trend records share: header fields and gas
// slot fields by kind number, Empty and Null as the views expect them, and the
// whole-second date arithmetic of the sample and event times.

#include "records/TrendRecordParts.h"

#include <QVariant>

#include <cmath>

namespace TrendVariant {

// Empty: an index out of range. Null: a kind that names no field.
inline QVariant empty() { return QVariant(); }
inline QVariant null() { return QVariant::fromValue(nullptr); }
inline bool isNullKind(const QVariant &v) { return v.isValid() && v.isNull(); }

// A number from a variant: numeric types as they are, texts read with "." or
// the locale's separator. False when the value is no number.
bool toNumber(const QVariant &v, double &out);
// A number written with "." as the decimal point, under any locale.
bool toDotNumber(const QVariant &v, double &out);
bool toDate(const QVariant &v, OaDate &out);

inline qint64 wholeSeconds(OaDate d) { return std::llround(d.days() * 86400.0); }
// d moved by whole seconds, encoded as a date built from its parts would be, so
// equal times compare equal however they were reached.
OaDate addWholeSeconds(OaDate d, qint64 seconds);

// GasBaseInfo kinds 0..2 and 6..17 (kind 3, the end date, is the interval record's own).
QVariant headerInfo(const TrendHeader &h, int kind);
void setHeaderInfo(TrendHeader &h, int kind, const QVariant &v);

// How the two records' GasListInfo setters convert kinds 3 and 18..20.
enum class GasInfoDialect { Interval, Alarm };
QVariant gasInfo(const LogGasSlot &g, int kind);
void setGasInfo(LogGasSlot &g, int kind, const QVariant &v, GasInfoDialect dialect);

} // namespace TrendVariant
