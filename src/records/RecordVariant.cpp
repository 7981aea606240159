/*
 * Converts record values to and from QVariant cells that know two kinds of missing value: Empty is
 * an invalid variant, Null a valid one holding nullptr. The conversions that return an optional
 * give nullopt for both and for what they cannot convert, and the numeric ones go through
 * toNumber. The assign functions write the field only after a conversion succeeded, so a failure
 * leaves its old value.
 */
#include "records/RecordVariant.h"

#include "shared/modMainLocale.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace RecordVariant {

QVariant empty()
{
    return QVariant();
}
QVariant null()
{
    return QVariant::fromValue(nullptr);
}
bool isEmpty(const QVariant &v)
{
    return !v.isValid();
}
bool isNull(const QVariant &v)
{
    return v.isValid() && v.metaType().id() == QMetaType::Nullptr;
}

QVariant fromInt16(qint16 v)
{
    return QVariant::fromValue<qint16>(v);
}
QVariant fromInt32(qint32 v)
{
    return QVariant::fromValue<qint32>(v);
}
QVariant fromSingle(float v)
{
    return QVariant::fromValue<float>(v);
}
QVariant fromDate(OaDate v)
{
    return QVariant::fromValue(v);
}
QVariant fromYesNo(bool v)
{
    return QVariant(v);
}
QVariant fromText(const QString &v)
{
    return QVariant(v);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double v)
{
    // nearbyint honours the default rounding mode, which is to-nearest-even.
    return std::nearbyint(v);
}

namespace {
std::optional<double> textToNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale goes first, so "1.234" is 1.234 even where the default locale groups thousands
    // with a dot; the default locale gets just what this refuses.
    double d = QLocale::c().toDouble(t, &ok);
    if (ok)
        return d;
    d = QLocale().toDouble(t, &ok);
    if (ok)
        return d;
    return std::nullopt;
}

template <typename T>
std::optional<T> toInteger(const QVariant &v)
{
    const auto d = toNumber(v);
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    const double r = roundHalfEven(*d);
    // The range is tested after rounding and before the cast, which is undefined for a value out
    // of range. For qint16, 32767.4 rounds to 32767 and fits, while 32767.5 rounds to 32768 and is
    // refused.
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(r);
}
} // namespace

std::optional<double> toNumber(const QVariant &v)
{
    if (!v.isValid() || isNull(v))
        return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return textToNumber(v.toString());
    case QMetaType::Bool:
        // True counts as -1, so toInt16 gives -1 for it.
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toDouble();
    default:
        break;
    }
    // OaDate's type id is assigned at run time and so cannot be a case label above.
    if (v.metaType() == QMetaType::fromType<OaDate>())
        return v.value<OaDate>().days();
    return std::nullopt;
}

bool isNumeric(const QVariant &v)
{
    return toNumber(v).has_value();
}

std::optional<qint16> toInt16(const QVariant &v)
{
    return toInteger<qint16>(v);
}
std::optional<qint32> toInt32(const QVariant &v)
{
    return toInteger<qint32>(v);
}

std::optional<float> toSingle(const QVariant &v)
{
    const auto d = toNumber(v);
    if (!d)
        return std::nullopt;
    // A finite value beyond float's range, such as 1e39, is refused before the cast; infinities
    // and NaN pass through.
    if (std::isfinite(*d) && std::fabs(*d) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*d);
}

// A plain number is not read as a day count here, although toNumber turns an OaDate into one.
std::optional<OaDate> toDate(const QVariant &v)
{
    if (!v.isValid() || isNull(v))
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<OaDate>())
        return v.value<OaDate>();
    if (v.metaType().id() == QMetaType::QDateTime)
        return OaDate::fromDateTime(v.toDateTime());
    if (v.metaType().id() == QMetaType::QDate)
        return OaDate::fromDate(v.toDate());
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        bool ok = false;
        const OaDate d = OaDate::fromIsoText(t, &ok);
        if (ok)
            return d;
        const QLocale loc;
        for (const QString &fmt :
             {loc.dateTimeFormat(QLocale::ShortFormat), loc.dateFormat(QLocale::ShortFormat),
              QStringLiteral("yyyy/M/d H:m:s"), QStringLiteral("yyyy/M/d")}) {
            QDateTime dt = loc.toDateTime(t, fmt);
            // Text that does not read as date and time is retried as a date alone and gets
            // midnight.
            if (!dt.isValid())
                dt = QDateTime(loc.toDate(t, fmt), QTime(0, 0));
            if (dt.isValid())
                return OaDate::fromDateTime(dt);
        }
    }
    return std::nullopt;
}

std::optional<bool> toYesNo(const QVariant &v)
{
    if (!v.isValid() || isNull(v))
        return std::nullopt;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Text other than the two words has to be a number: "0" is false, "-1" is true and "yes" gives
    // nullopt.
    const auto d = toNumber(v);
    if (!d)
        return std::nullopt;
    return *d != 0.0;
}

QString toText(const QVariant &v)
{
    if (!v.isValid() || isNull(v))
        return QString();
    if (v.metaType() == QMetaType::fromType<OaDate>())
        return v.value<OaDate>().toIsoText();
    // Seven significant digits keep the digits that widening to double brings in out of the text:
    // 0.1f is written as 0.1.
    if (v.metaType().id() == QMetaType::Float)
        return QString::number(double(v.value<float>()), 'g', 7);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// With whenNumeric, a cell that is not a number is skipped and counts as success; without it the
// same cell returns false. A number that does not fit the field returns false either way.
bool assignSingle(float &field, const QVariant &v, bool whenNumeric)
{
    if (whenNumeric && !isNumeric(v))
        return true;
    const auto f = toSingle(v);
    if (!f)
        return false;
    field = *f;
    return true;
}

bool assignInt16(qint16 &field, const QVariant &v, bool whenNumeric)
{
    if (whenNumeric && !isNumeric(v))
        return true;
    const auto i = toInt16(v);
    if (!i)
        return false;
    field = *i;
    return true;
}

// The int field still takes the 16-bit range, so 40000 is refused although an int could hold it.
bool assignInt16(int &field, const QVariant &v, bool whenNumeric)
{
    qint16 i = 0;
    if (whenNumeric && !isNumeric(v))
        return true;
    if (!assignInt16(i, v, false))
        return false;
    field = i;
    return true;
}

bool assignDotDecimal(float &field, const QVariant &v, bool whenNumeric)
{
    if (whenNumeric && !isNumeric(v))
        return true;
    bool ok = false;
    const float f = modMain::ParseDotDecimal(v, &ok);
    if (!ok)
        return false;
    field = f;
    return true;
}

bool assignYesNo(bool &field, const QVariant &v)
{
    const auto b = toYesNo(v);
    if (!b)
        return false;
    field = *b;
    return true;
}

// A value that gives no date leaves the field as it was and still returns true.
bool assignDate(OaDate &field, const QVariant &v)
{
    if (const auto d = toDate(v))
        field = *d;
    return true;
}

} // namespace RecordVariant
