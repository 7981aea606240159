#pragma once
// The colours of the information box's lines, by the severity the core gives
// them. Colours are the information box's Long form: red in the low byte,
// then green, then blue.

#include "shared/LineSink.h"

#include <QtGlobal>

namespace InfoColours {

constexpr qint32 Rgb(int r, int g, int b)
{
    return qint32((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

inline constexpr qint32 ColourProgress = Rgb(0, 192, 0);    // progress and success
inline constexpr qint32 ColourFailure = Rgb(255, 0, 0);     // failure
inline constexpr qint32 ColourNoData = Rgb(192, 64, 64);    // a log kind without data
inline constexpr qint32 ColourConnection = Rgb(0, 0, 255);  // connection state
inline constexpr qint32 ColourLinkMessage = Rgb(0, 0, 192); // messages passed on from the link
inline constexpr qint32 ColourAutoStart = Rgb(128, 32, 0);  // automatic run start, FRAM dump
inline constexpr qint32 ColourAutoResult = Rgb(32, 128, 0); // automatic run result
inline constexpr qint32 ColourCancelled = Rgb(220, 0, 0);   // operator's cancel

constexpr qint32 InfoColour(Severity severity)
{
    switch (severity) {
    case Severity::Progress:
        return ColourProgress;
    case Severity::Failure:
        return ColourFailure;
    case Severity::NoData:
        return ColourNoData;
    case Severity::Connection:
        return ColourConnection;
    case Severity::LinkMessage:
        return ColourLinkMessage;
    case Severity::AutoStart:
        return ColourAutoStart;
    case Severity::AutoResult:
        return ColourAutoResult;
    case Severity::Cancelled:
        return ColourCancelled;
    }
    return ColourFailure;
}

} // namespace InfoColours
