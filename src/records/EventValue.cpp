/*
 * Converts loosely typed variants into the fixed types of the event items. Numeric conversions
 * pass through one reader that yields a double; the integer ones then round and check the range
 * before they narrow. The number and text conversions assign their output only on success, so a
 * failed call leaves the caller's field unchanged. An invalid variant counts as zero or empty
 * text, while one holding a null pointer fails.
 */
#include "records/EventValue.h"

#include "shared/AppGlobals.h"

#include <QLocale>

#include <cfloat>
#include <cmath>

namespace EventValue {

namespace {

// May write out even when it returns false, as with infinity or unreadable text, so callers pass a
// local and copy it after success. A null pointer lands in the default case and fails.
bool numberFrom(const QVariant &v, double &out)
{
    if (!v.isValid()) {
        out = 0; // Empty converts to 0
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is -1, so a Boolean sent to an integer field stores -1, not 1.
        out = v.toBool() ? -1 : 0;
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        out = v.toDouble();
        return std::isfinite(out);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = v.toString().trimmed();
        bool ok = false;
        out = QLocale().toDouble(text, &ok);
        return ok && std::isfinite(out);
    }
    default:
        return false;
    }
}

// Whole number with halves to even, as the integer conversions of the
// original program round.
bool roundedWithin(const QVariant &v, double lo, double hi, qint64 &out)
{
    double d;
    if (!numberFrom(v, d))
        return false;
    // Rounding comes before the range test and follows the current rounding mode, by default
    // halves to even: 2.5 gives 2, 3.5 gives 4. For a 16-bit target 32767.4 passes as 32767, while
    // 32767.5 becomes 32768 and is refused.
    const double r = std::nearbyint(d);
    if (r < lo || r > hi)
        return false;
    out = qint64(r);
    return true;
}

} // namespace

QVariant nullVariant()
{
    return QVariant::fromValue(nullptr);
}

bool isNullValue(const QVariant &v)
{
    return v.isValid() && v.typeId() == QMetaType::Nullptr;
}

QVariant dateVariant(OaDate d)
{
    return d.toDateTime();
}

bool isNumeric(const QVariant &v)
{
    double d;
    return numberFrom(v, d);
}

bool isDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid();
    return false;
}

OaDate toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return OaDate::fromDate(v.toDate());
    return OaDate::fromDateTime(v.toDateTime());
}

bool toSingle(const QVariant &v, float &out)
{
    double d;
    if (!numberFrom(v, d) || std::fabs(d) > double(FLT_MAX))
        return false;
    out = float(d);
    return true;
}

bool toInt32(const QVariant &v, qint32 &out)
{
    qint64 r;
    if (!roundedWithin(v, -2147483648.0, 2147483647.0, r))
        return false;
    out = qint32(r);
    return true;
}

bool toInt16(const QVariant &v, qint16 &out)
{
    qint64 r;
    if (!roundedWithin(v, -32768.0, 32767.0, r))
        return false;
    out = qint16(r);
    return true;
}

bool toBool(const QVariant &v, bool &out)
{
    // The words are tried first because the numeric reader would refuse them; other text such as
    // "0" or "2" falls through and is true when nonzero.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            out = true;
            return true;
        }
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            out = false;
            return true;
        }
    }
    double d;
    if (!numberFrom(v, d))
        return false;
    out = d != 0;
    return true;
}

bool toText(const QVariant &v, QString &out)
{
    if (!v.isValid()) {
        out.clear();
        return true;
    }
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    }
    if (v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Double) {
        // Seven digits hide the tail a float gains when widened: 0.1f prints as 0.1, not
        // 0.100000001490116.
        out = QString::number(v.toDouble(), 'g', v.typeId() == QMetaType::Float ? 7 : 15);
        return true;
    }
    if (!v.canConvert<QString>())
        return false;
    out = v.toString();
    return true;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString currentDatabasePath()
{
    return AppGlobals::DatabasePath;
}

} // namespace EventValue
