#pragma once
// Process-wide state that every subsystem reads: the program and data folders.
// The main window's load sets them once before anything else uses them.

#include <QString>

namespace AppGlobals {
// The program folder: the folder that was current when the main window loaded.
// The settings file, the communication log, the memory image and the FRAM
// listing lie here. Always ends without a trailing "/" unless it is "/".
inline QString AppFolder;
// Full path of the log database file.
inline QString DatabasePath;
// The data root (from "-D:", the settings file, or the program folder).
inline QString DataLocation;
// "-DEBUG" on the command line.
inline bool DebugMode = false;

// A file in the program folder.
QString appFile(const QString &name);
} // namespace AppGlobals
