#include "shared/OaDate.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kSecondsPerDay = 86400;
} // namespace

namespace {
// A calendar day and time of day as days since the epoch, from the parts
// alone (no time zone is asked: an OA date is a wall-clock reading).
OaDate fromCalendar(const QDate &date, const QTime &time)
{
    const qint64 dayCount = kEpoch.daysTo(date);
    const int secs = time.msecsSinceStartOfDay() / 1000;
    // Dates before the epoch keep the time as a positive fraction of a negative
    // day count, as the original date type encodes them.
    if (dayCount < 0)
        return OaDate(double(dayCount) - double(secs) / kSecondsPerDay);
    return OaDate(double(dayCount) + double(secs) / kSecondsPerDay);
}
} // namespace

OaDate OaDate::fromDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return missing();
    return fromCalendar(dt.date(), dt.time());
}

OaDate OaDate::fromDate(const QDate &d)
{
    if (!d.isValid())
        return missing();
    return fromCalendar(d, QTime(0, 0, 0));
}

OaDate OaDate::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    if (!d.isValid() || !t.isValid())
        return missing();
    return fromCalendar(d, t);
}

namespace {
// The digits of text[at, at + n) as a number; -1 when any is not a digit.
int digitsAt(QStringView text, int at, int n)
{
    int v = 0;
    for (int i = at; i < at + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The database's own form "yyyy-MM-dd hh:mm:ss" read straight from its
// digits: a reload reads thousands of them, and a local date-time would ask
// the time zone for each (and move a time in a daylight-saving gap).
bool parseStoredForm(QStringView t, QDate &date, QTime &time)
{
    if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':')
        return false;
    const int y = digitsAt(t, 0, 4), mo = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
    const int h = digitsAt(t, 11, 2), mi = digitsAt(t, 14, 2), s = digitsAt(t, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0)
        return false;
    date = QDate(y, mo, d);
    time = QTime(h, mi, s);
    return date.isValid() && time.isValid();
}
} // namespace

OaDate OaDate::fromIsoText(const QString &text, bool *ok)
{
    QDate date;
    QTime time;
    if (parseStoredForm(QStringView(text).trimmed(), date, time)) {
        if (ok)
            *ok = true;
        return fromCalendar(date, time);
    }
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

void OaDate::split(QDate &date, QTime &time) const
{
    splitDays(m_days, date, time);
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
    const int year = d.year();
    if (year < 1 || year > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
               t.toString(QStringLiteral("hh:mm:ss"));
    // Written out digit by digit: every stored date goes through here, and
    // the calendar's general formatter costs more than the rest of a row.
    char16_t text[19];
    auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, d.month(), 2);
    text[7] = u'-';
    put(8, d.day(), 2);
    text[10] = u' ';
    put(11, t.hour(), 2);
    text[13] = u':';
    put(14, t.minute(), 2);
    text[16] = u':';
    put(17, t.second(), 2);
    return QString(reinterpret_cast<const QChar *>(text), 19);
}
