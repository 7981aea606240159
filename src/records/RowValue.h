#pragma once
// A reloaded column with its Null default: the reloads replace a Null column
// by a fixed value before converting it to the field's type.

#include "shared/LogDatabase.h"

namespace RowValue {

inline float single(const DbRow &row, const QString &column, float fallback)
{
    const QVariant v = row.value(column);
    return v.isNull() ? fallback : float(v.toDouble());
}
inline qint16 int16(const DbRow &row, const QString &column, qint16 fallback)
{
    const QVariant v = row.value(column);
    return v.isNull() ? fallback : qint16(v.toInt());
}
inline QString text(const DbRow &row, const QString &column, const QString &fallback)
{
    const QVariant v = row.value(column);
    return v.isNull() ? fallback : v.toString();
}
inline OaDate date(const DbRow &row, const QString &column, OaDate fallback)
{
    const QVariant v = row.value(column);
    return v.isNull() ? fallback : DbValue::toDate(v);
}

} // namespace RowValue
