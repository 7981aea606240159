#include "records/DueDate.h"

#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <cmath>

namespace DueDate {

namespace {
OaDate dueMoment(OaDate date, int limitDays) { return date.addDays(limitDays); }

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
    return date.days() > 0.0 && date.date().year() >= 2000;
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

QString GetDateText(OaDate date)
{
    return IsPresent(date) ? modMain::FormatDateTimeText(date, QStringLiteral("General Date")) : QString();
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
