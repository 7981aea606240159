#pragma once
// Process-wide state of the Download panel that its commands, the progress
// window and the log navigator share, and the colours of the panel's lines in
// the information box. Colours are the information box's Long form: red in
// the low byte, then green, then blue.

#include <QtGlobal>

namespace DownloadPanel {

constexpr qint32 Rgb(int r, int g, int b)
{
    return qint32((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Colours of the information-box lines.
inline constexpr qint32 ColourProgress = Rgb(0, 192, 0);     // progress and success
inline constexpr qint32 ColourFailure = Rgb(255, 0, 0);      // failure
inline constexpr qint32 ColourNoData = Rgb(192, 64, 64);     // a log kind without data
inline constexpr qint32 ColourConnection = Rgb(0, 0, 255);   // connection state
inline constexpr qint32 ColourLinkMessage = Rgb(0, 0, 192);  // messages passed on from the link
inline constexpr qint32 ColourAutoStart = Rgb(128, 32, 0);   // automatic run start, FRAM dump
inline constexpr qint32 ColourAutoResult = Rgb(32, 128, 0);  // automatic run result
inline constexpr qint32 ColourCancelled = Rgb(220, 0, 0);    // operator's cancel

// Which long operation runs (a plain value, not a lock: every writer runs on
// the user-interface thread and disables the commands that would start another).
enum RunStates : qint32 {
    RunIdle = 0,
    RunTransfer = 1,         // log-data transfer or FRAM dump
    RunZeroCalibration = 3,
    RunSpanCalibration = 4,
    RunCompleteDownload = 5,
    RunAutomatic = 6,
    RunWritingFile = 8,
};
inline qint32 RunState = RunIdle;

// The automatic-mode flags and CompletelyRead live with the settings file
// (shared/modSettings.h).

} // namespace DownloadPanel
