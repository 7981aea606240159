#pragma once
// The automatic download without its window: as soon as an instrument
// connects, its information, then its logs into the database, then (hidden
// service mode) the FRAM listing and the time-stamped copies of the image and
// the listing, then (when asked) the removal of the instrument's logs, then
// the switch-off and, when asked, the end of the program. Every step runs only
// while all earlier steps succeeded.
//
// The main window drives it with its information box, progress window and
// power-off reset as hooks; tests drive it against the simulator without a
// window.
//
// Every step goes to the instrument that connected: taken off on the way (the
// link lost or made again, another instrument put on), the run stops with
// nothing more sent, says so and fails; the instrument on the line then is a
// new connection of its own.
//
// The instrument's logs are removed only when the whole image was downloaded
// and every log of every kind was stored: a log that could not be stored is
// still on the instrument afterwards. A failed step is always reported as a
// failure (red line, failure text), whatever the instrument had answered.

#include "download/DownloadRoad.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class clsInstrument;
class uclZnif;

namespace AutoDownload {

struct Options {
    bool hiddenMode = false;     // FRAM listing and time-stamped copies
    bool removeData = false;     // clear the instrument's logs after a good download
    bool terminate = false;      // end the program after a good run
    bool completelyRead = false; // the whole memory instead of the used regions
    // The memory image file (MORVEX.DAT) and the FRAM listing ("DumpEF.DAT").
    QString imagePath;
    QString framDumpPath;
    // When the run started (the time stamp of its copies); invalid: now.
    QDateTime started;
};

struct Hooks {
    // Information box, communication log, progress window (label, close,
    // Cancel flag) as the download steps use them.
    DownloadRoad::Hooks road;
    // Opens the progress window with its automatic-run texts.
    std::function<void()> openProgress;
    // The progress window's Cancel flag (it outlives the window).
    std::function<bool()> cancelled;
    // The 2 s pause before the removal and before the switch-off (the main
    // window counts its watchdog ticks meanwhile); no pause when empty.
    std::function<void()> pause;
    // The FRAM listing into the given path (hidden mode); its outcome does not
    // change the run's.
    std::function<void(const QString &path)> dumpFram;
    // The window's reset after the instrument was switched off.
    std::function<void()> resetAfterPowerOff;
    // The window's end of the run (boxes, menu buttons, progress window),
    // before a possible end of the program.
    std::function<void(bool ok)> finished;
    // Ends the program after a good run with termination asked.
    std::function<void()> endProgram;
};

struct Result {
    enum class Removal { NotAsked, NotReached, Done, Failed };

    bool ok = false;
    QString stamp; // "yyyymmddhhnnss" of the run's start
    bool infoRead = false;
    bool logsRun = false;
    DownloadRoad::LogsResult logs;
    bool cancelled = false;
    Removal removal = Removal::NotAsked;
    bool poweredOff = false;
    // The instrument was taken off (the link made or lost) during the run:
    // it stopped there with nothing more sent.
    bool instrumentChanged = false;
    bool endProgram = false; // the end of the program was asked for
    QStringList renameFailures;
};

// The run, in order: information, logs, [hidden mode: FRAM listing, copies],
// [removal], switch-off and reset, result lines, [end of the program].
Result Run(uclZnif &link, clsInstrument &instrument, const Options &options, const Hooks &hooks);

// "yyyymmddhhnnss" (hours 00 to 23).
QString TimeStamp(const QDateTime &when);

// The file name with every ".DAT" (that exact case) replaced by the time
// stamp and ".DAT": "MORVEX.DAT" -> "MORVEX20190531235958.DAT".
QString StampedName(const QString &fileName, const QString &stamp);

// Renames the file at path (found in its folder whatever the case of its name)
// to its stamped name in the same folder; only the file name changes. False
// with the reason when the file is missing, its name holds no ".DAT", the
// target exists already (it is never replaced) or the rename fails.
bool RenameWithStamp(const QString &path, const QString &stamp, QString *newPath = nullptr,
                     QString *why = nullptr);

} // namespace AutoDownload
