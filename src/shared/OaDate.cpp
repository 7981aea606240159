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

namespace {
// The calendar day and the time of day, to the nearest whole second.
void splitDays(double days, QDate &date, QTime &time)
{
    const double whole = std::trunc(days);
    const double frac = std::fabs(days - whole);
    qint64 secs = std::llround(frac * kSecondsPerDay);
    qint64 dayCount = qint64(whole);
    if (secs >= kSecondsPerDay) {
        secs -= kSecondsPerDay;
        dayCount += (days < 0 ? -1 : 1);
    }
    date = kEpoch.addDays(dayCount);
    time = QTime(0, 0).addSecs(int(secs));
}
} // namespace

QDateTime OaDate::toDateTime() const
{
    QDate d;
    QTime t;
    splitDays(m_days, d, t);
    return QDateTime(d, t);
}

QDate OaDate::date() const
{
    return toDateTime().date();
}

QString OaDate::toIsoText() const
{
    // From the calendar parts alone: a date-time in local time would ask the
    // time zone for every value stored (slow), and would move a time that
    // falls in a daylight-saving gap, which a log's clock reading never does.
    QDate d;
    QTime t;
    splitDays(m_days, d, t);
    if (!d.isValid())
        return QString();
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss"));
}
