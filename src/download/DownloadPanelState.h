#pragma once
// Process-wide state of the long operations the Download panel starts: the
// download road, the automatic run, the FRAM dump and the panel's commands set
// it, the progress window shows its texts by it, and the data view's file
// writing marks itself in it. (The colours of the panel's lines are the
// windows' choice: ui/shell/InfoColours.h.)

#include <QtGlobal>

namespace DownloadPanelState {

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
    RunPrinting = 9, // a print of the browsed log
};
inline qint32 RunState = RunIdle;

// The automatic-mode flags and CompletelyRead live with the settings file
// (shared/modSettings.h).

} // namespace DownloadPanelState
