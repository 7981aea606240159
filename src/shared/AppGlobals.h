#pragma once
// Process-wide state of the program's run: its folders and database, the
// command-line modes and the open database's identity. The program start
// (app/main.cpp) sets the modes from the command line; the main window's load
// sets the folders and the database once, before anything else uses them.
// (Values the settings file carries are in modSettings, the link's run-time
// state in LinkGlobals, the long operation under way in DownloadPanelState,
// and what the viewing panels share in the main window's ViewState.)

#include <QString>

namespace AppGlobals {
// The program folder: the folder that was current when the main window loaded.
// The settings file, the communication log, the memory image and the FRAM
// listing lie here. Always ends without a trailing "/" unless it is "/".
inline QString AppFolder;
// Full path of the log database file.
inline QString DatabasePath;
// The data location the settings file carries (the program folder when the
// file names none). The data root is the "-D:" folder when one is given, else
// this one.
inline QString DataLocation;
// The trend files' folder: "Data" under the data root, set when the database
// is opened beside it. Read through dataFolder().
inline QString DataFolder;
// The data folder given after "-D:" on the command line, or "".
inline QString CommandLineDataPath;
// "-DEBUG" on the command line.
inline bool DebugMode = false;
// "-8KTRUP" on the command line: the hidden service switch.
inline bool HiddenMode = false;
// The open database's calibration-report identity (a GUID text).
inline QString CertificateId;

// A file in the program folder.
QString appFile(const QString &name);
// The trend files' folder: DataFolder once the database is open; before that
// (tools and tests that name only a data location) "Data" under DataLocation;
// "" when neither is known (never "/Data").
QString dataFolder();
} // namespace AppGlobals
