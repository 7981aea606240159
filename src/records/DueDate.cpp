#include "records/DueDate.h"

#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <optional>

namespace DueDate {

namespace {
OaDate dueMoment(OaDate date, int limitDays)
{
    return date.addDays(limitDays);
}

// Halves to the even neighbour, whatever the floating-point rounding mode.
int roundHalfEven(double v)
{
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5)
        return int(f) + 1;
    if (diff < 0.5)
        return int(f);
    return std::fmod(f, 2.0) == 0.0 ? int(f) : int(f) + 1;
}
} // namespace

bool IsPresent(OaDate date)
{
    // The calendar year from the day count alone (boards test thousands of
    // dates): 2000-01-01 is day 36526, and the last second of 1999 rounds to
    // it as the calendar date of a time to the nearest second does.
    constexpr double kFirstDay = 36526;
    const double days = date.days();
    if (!(days > 0.0) || !std::isfinite(days))
        return false;
    const double whole = std::trunc(days);
    if (whole >= kFirstDay)
        return true;
    if (whole < kFirstDay - 1)
        return false;
    return std::llround((days - whole) * 86400) >= 86400;
}

int DaysLeft(OaDate date, int limitDays, OaDate now)
{
    return roundHalfEven(dueMoment(date, limitDays).days() - now.days());
}

State GetDueState(OaDate date, int limitDays, OaDate now, int warnDays)
{
    if (dueMoment(date, limitDays) < now)
        return Overdue;
    return DaysLeft(date, limitDays, now) < warnDays ? DueSoon : NotYetDue;
}

std::uint32_t GetDueColor(OaDate date, int limitDays, bool enabled, OaDate now, int warnDays)
{
    if (!enabled || !IsPresent(date))
        return kNoColour;
    if (dueMoment(date, limitDays) < now || date > now)
        return kRed;
    return DaysLeft(date, limitDays, now) < warnDays ? kOrange : kNoColour;
}

// The general date text with its time always written: the locale's short
// date, a blank, its time with seconds. The date part is kept per day and the
// time part per second of the day, since formatting asks the system for the
// locale's texts and a board writes thousands of them.
QString GetDateText(OaDate date)
{
    if (!IsPresent(date))
        return {};
    struct Cache {
        std::optional<QLocale> locale;
        QString timeFormat;
        QHash<qint64, QString> days;
        QHash<int, QString> times; // at most one per second of a day
    };
    static Cache cache;
    const QLocale locale;
    if (!cache.locale || !(*cache.locale == locale) || cache.days.size() > 4096) {
        cache.days.clear();
        cache.times.clear();
        cache.locale = locale;
        cache.timeFormat = modMain::GetLocaleText(modMain::kLocaleTimeFormat);
    }
    QDate day;
    QTime time;
    date.split(day, time);
    auto d = cache.days.constFind(day.toJulianDay());
    if (d == cache.days.cend())
        d = cache.days.insert(day.toJulianDay(), locale.toString(day, QLocale::ShortFormat));
    const int second = time.msecsSinceStartOfDay() / 1000;
    auto t = cache.times.constFind(second);
    if (t == cache.times.cend())
        t = cache.times.insert(second, locale.toString(time, cache.timeFormat));
    QString text;
    text.reserve(d->size() + 1 + t->size());
    return text.append(*d).append(QLatin1Char(' ')).append(*t);
}

QString GetDueText(OaDate date, int limitDays, OaDate now)
{
    return DueTexts().text(date, limitDays, now);
}

QString DueTexts::text(OaDate date, int limitDays, OaDate now)
{
    if (!IsPresent(date))
        return {};
    if (dueMoment(date, limitDays) < now || date > now) {
        if (m_now.isNull())
            m_now = modMain::LoadResText(5637);
        return m_now;
    }
    const int days = DaysLeft(date, limitDays, now);
    auto it = m_days.constFind(days);
    if (it == m_days.cend())
        it = m_days.insert(days, modMain::LoadResText(5638, QVariantList{QString::number(days)}));
    return *it;
}

QString DashToEmpty(const QString &text)
{
    return text == QLatin1String("----------") ? QString() : text;
}

} // namespace DueDate
