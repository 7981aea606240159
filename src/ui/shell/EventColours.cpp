#include "ui/shell/EventColours.h"

#include "ui/shell/InfoBox.h"

namespace EventColours {

namespace {
constexpr qint32 kNoColour = 0;
constexpr qint32 kGrey = VbRgb(192, 192, 192);
constexpr qint32 kWarning = VbRgb(255, 128, 0);
constexpr qint32 kAlarm = VbRgb(255, 0, 0);
constexpr qint32 kSevere = VbRgb(255, 64, 64);
constexpr qint32 kStel = VbRgb(255, 192, 192);
constexpr qint32 kAverage = VbRgb(192, 128, 192);
constexpr qint32 kNormal = VbRgb(64, 192, 128);
constexpr qint32 kStateEnd = VbRgb(160, 160, 0);
constexpr qint32 kFailure = VbRgb(128, 128, 128);

// Codes with a colour, as ranges of codes (first is the higher number).
struct Run {
    qint32 first, last;
    qint32 colour;
};
constexpr Run kRuns[] = {
    {-10001, -10001, kWarning},                              // WARNING
    {-10002, -10002, kAlarm},                                // ALARM
    {-10003, -10003, kSevere},                               // ALARM H
    {-10004, -10004, kStel},                                 // STEL
    {-10005, -10005, kAverage},                              // TWA
    {-10006, -10008, kSevere},                               // MINUS, OVER, RICH
    {-10009, -10009, kAverage},                              // A-1H
    {-10016, -10016, kNormal},                               // NORMAL
    {-10017, -10025, kStateEnd},                             // the end of each alarm state
    {-10032, -10041, kFailure},                              // sensor and unit failures (not -10042, N2C)
    {-10043, -10043, kFailure},  {-10064, -10071, kFailure}, // power, memory and clock failures (not -10072)
    {-10073, -10079, kFailure},  {-10096, -10099, kSevere},  // DOWN, PANIC, TempWarn, TempNG
    {-10112, -10115, kStateEnd},                             // their ends
};
} // namespace

qint32 EventColor(qint32 code, qint32 colourIn)
{
    if (code == 0 || code == -10000)
        return colourIn != kNoColour ? kGrey : kNoColour;
    for (const Run &r : kRuns)
        if (code <= r.first && code >= r.last)
            return r.colour;
    return kNoColour;
}

QColor toQColor(qint32 colour)
{
    return colour == kNoColour ? QColor() : VbColorToQColor(colour);
}

qint32 fromQColor(const QColor &colour)
{
    return colour.isValid() ? QColorToVbColor(colour) : kNoColour;
}

} // namespace EventColours
