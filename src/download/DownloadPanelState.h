#pragma once
// Process-wide state of the Download panel that its commands, the progress
// window and the log navigator share. (The colours of the panel's lines are
// the windows' choice: ui/shell/InfoColours.h.)

#include <QtGlobal>

namespace DownloadPanel {

// Which long operation runs (a plain value, not a lock: every writer runs on
// the user-interface thread and disables the commands that would start another).
enum RunStates : qint32 {
    RunIdle = 0,
    RunTransfer = 1, // log-data transfer or FRAM dump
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
