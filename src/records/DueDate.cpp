#include "records/DueDate.h"

#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QHash>
#include <QLocale>

#include <cmath>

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
    if (date.days() <= 0.0)
        return false;
    // The calendar date without the time zone: boards test thousands of dates.
    QDate day;
    QTime time;
    date.split(day, time);
    return day.year() >= 2000;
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
// date, a blank, its time with seconds. The date part is kept per day, since
// formatting a date asks the system for the time zone and a board writes
// thousands of them.
QString GetDateText(OaDate date)
{
    if (!IsPresent(date))
        return {};
    struct Cache {
        QString localeName, timeFormat;
        QHash<qint64, QString> days;
    };
    static Cache cache;
    const QLocale locale;
    if (cache.localeName != locale.name() || cache.days.size() > 4096) {
        cache.days.clear();
        cache.localeName = locale.name();
        cache.timeFormat = modMain::GetLocaleText(modMain::kLocaleTimeFormat);
    }
    QDate day;
    QTime time;
    date.split(day, time);
    auto it = cache.days.constFind(day.toJulianDay());
    if (it == cache.days.cend())
        it = cache.days.insert(day.toJulianDay(), locale.toString(day, QLocale::ShortFormat));
    return *it + QLatin1Char(' ') + locale.toString(time, cache.timeFormat);
}

QString GetDueText(OaDate date, int limitDays, OaDate now)
{
    if (!IsPresent(date))
        return {};
    if (dueMoment(date, limitDays) < now || date > now)
        return modMain::LoadResText(5637);
    return modMain::LoadResText(5638, QVariantList{QString::number(DaysLeft(date, limitDays, now))});
}

QString DashToEmpty(const QString &text)
{
    return text == QLatin1String("----------") ? QString() : text;
}

} // namespace DueDate
