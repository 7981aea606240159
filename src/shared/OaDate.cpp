#include "shared/OaDate.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kSecondsPerDay = 86400;
}

OaDate OaDate::fromDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return missing();
    const qint64 dayCount = kEpoch.daysTo(dt.date());
    const int secs = dt.time().msecsSinceStartOfDay() / 1000;
    // Dates before the epoch keep the time as a positive fraction of a negative
    // day count, as the original date type encodes them.
    if (dayCount < 0)
        return OaDate(double(dayCount) - double(secs) / kSecondsPerDay);
    return OaDate(double(dayCount) + double(secs) / kSecondsPerDay);
}

OaDate OaDate::fromDate(const QDate &d)
{
    return fromDateTime(QDateTime(d, QTime(0, 0, 0)));
}

OaDate OaDate::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    if (!d.isValid() || !t.isValid())
        return missing();
    return fromDateTime(QDateTime(d, t));
}

OaDate OaDate::fromIsoText(const QString &text, bool *ok)
{
    QDateTime dt = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (ok)
        *ok = dt.isValid();
    return dt.isValid() ? fromDateTime(dt) : missing();
}

OaDate OaDate::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

QDateTime OaDate::toDateTime() const
{
    const double whole = std::trunc(m_days);
    const double frac = std::fabs(m_days - whole);
    qint64 secs = std::llround(frac * kSecondsPerDay);
    qint64 dayCount = qint64(whole);
    if (secs >= kSecondsPerDay) {
        secs -= kSecondsPerDay;
        dayCount += (m_days < 0 ? -1 : 1);
    }
    return QDateTime(kEpoch.addDays(dayCount), QTime(0, 0).addSecs(int(secs)));
}

QDate OaDate::date() const
{
    return toDateTime().date();
}

QString OaDate::toIsoText() const
{
    return toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
