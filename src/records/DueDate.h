#pragma once
// When a calibration or bump test falls due: the state, colour and texts the
// history boards and the instrument panel show for a date and a time limit.
// Pure: the present moment and the warning days (LIMITDAYS) come in as
// arguments, so the rules can be checked at any fixed "now".

#include "shared/OaDate.h"

#include <QHash>
#include <QString>

#include <cstdint>

namespace DueDate {

// Colours as 0xRRGGBB; 0 means "leave the cell's colour alone".
constexpr std::uint32_t kNoColour = 0;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kOrange = 0xFF8000;
// The last-download cell of an instrument not read for a quarter.
constexpr std::uint32_t kPink = 0xFF40E0;
constexpr int kDownloadLimitDays = 91;

enum State { NotYetDue = 0, DueSoon = 1, Overdue = 2 };

// After the zero date and in the year 2000 or later; 1900-01-01 (an
// unreadable instrument date) and anything earlier counts as no date.
bool IsPresent(OaDate date);
// Due moment (date + limit whole days, same time) minus now, rounded to the
// nearest day with halves to the even day.
int DaysLeft(OaDate date, int limitDays, OaDate now);
// Overdue when the due moment lies before now; due soon when fewer than
// warnDays are left. Presence is not checked (an absent date is overdue).
State GetDueState(OaDate date, int limitDays, OaDate now, int warnDays);
// Red when overdue or dated after now, orange when fewer than warnDays are
// left, otherwise none; always none for an absent date or a gas not enabled.
std::uint32_t GetDueColor(OaDate date, int limitDays, bool enabled, OaDate now, int warnDays);
// The general date text, always with a time; empty for an absent date.
QString GetDateText(OaDate date);
// "Now" when overdue or dated after now, else the days left; empty for an
// absent date. Warning days play no part.
QString GetDueText(OaDate date, int limitDays, OaDate now);
// GetDueText for the many cells of one fill: each distinct text ("Now",
// "Remaining n Day") is made from the text tables once, in the language of
// the moment the cache was made.
class DueTexts {
public:
    QString text(OaDate date, int limitDays, OaDate now);

private:
    QString m_now;
    QHash<int, QString> m_days;
};
// The ten-hyphen name of an empty gas slot shows as nothing.
QString DashToEmpty(const QString &text);

} // namespace DueDate
