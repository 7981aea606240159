#pragma once
// Variant conversions of the event items' accessors. They follow the loose
// rules the views rely on: numbers, numeric texts in the user's locale and
// Booleans (-1 / 0) count as numeric; Null converts to nothing. A conversion
// that fails returns false and leaves the field as it was.

#include "shared/OaDate.h"

#include <QString>
#include <QVariant>

namespace EventValue {

constexpr float kNoData = -10000.0f;
constexpr float kNotUsed = -10254.0f;

// Empty is an invalid QVariant; Null holds a null pointer.
QVariant nullVariant();
bool isNullValue(const QVariant &v);
QVariant dateVariant(OaDate d);

bool isNumeric(const QVariant &v);
bool isDate(const QVariant &v);
OaDate toDate(const QVariant &v);

bool toSingle(const QVariant &v, float &out);
bool toInt32(const QVariant &v, qint32 &out);
bool toInt16(const QVariant &v, qint16 &out);
bool toBool(const QVariant &v, bool &out);
bool toText(const QVariant &v, QString &out);

// Leading and trailing blanks (spaces only) removed.
QString trimBlanks(const QString &text);

// The process-wide database path, as an item copies it when cleared.
QString currentDatabasePath();

} // namespace EventValue
