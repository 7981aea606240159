#pragma once
// The variant accessors that the two trend records share: header fields and
// gas slot fields by kind number (values tagged as RecordVariant describes),
// and the whole-second date arithmetic of sample and event times.

#include "records/RecordVariant.h"
#include "records/TrendRecordParts.h"

#include <cmath>

namespace TrendVariant {

inline qint64 wholeSeconds(OaDate d)
{
    return std::llround(d.days() * 86400.0);
}
// d moved by whole seconds, encoded as a date built from its parts would be, so
// equal times compare equal however they were reached.
OaDate addWholeSeconds(OaDate d, qint64 seconds);

// GasBaseInfo kinds 0..2 and 6..17 (kind 3, the end date, is the interval record's own).
QVariant headerInfo(const TrendHeader &h, int kind);
void setHeaderInfo(TrendHeader &h, int kind, const QVariant &v);

// How the two records' GasListInfo setters convert kinds 3 and 18..20.
enum class GasInfoDialect { Interval, Alarm };
// One gas record field by its kind number, as every log kind reads it.
QVariant gasInfo(const LogGasRecord &g, int kind);
void setGasInfo(LogGasSlot &g, int kind, const QVariant &v, GasInfoDialect dialect);

} // namespace TrendVariant
