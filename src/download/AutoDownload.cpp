#include "download/AutoDownload.h"

#include "download/DownloadPanelState.h"
#include "link/LinkTexts.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/CauseTexts.h"
#include "shared/ImageUnreadFile.h"
#include "shared/SystemWords.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AutoDownload {

namespace {

constexpr int kStartInfo = 5401;      // "MORVEX Start Automatic Download.~c"
constexpr int kStartLog = 5501;       // "---Start Automatic Download---. Date = ~1"
constexpr int kRemovalDone = 5434;    // "MORVEX Data Removal Complete.~c"
constexpr int kRemovalFailed = 5435;  // "MORVEX Data Removal Failed.~c"
constexpr int kRemovalDoneLog = 5557; // "--- Data Remove Finished---.~c"
constexpr int kRemovalFailedLog = 5558;
constexpr int kRunDone = 5410;   // "MORVEX Automatic Download Complete.~c"
constexpr int kRunFailed = 5411; // "MORVEX Automatic Download Failed.~c"
constexpr int kRunDoneLog = 5510;
constexpr int kRunFailedLog = 5511;
// A run that failed after its logs were all stored says what failed, never
// only "MORVEX Automatic Download Failed.", which reads as logs lost: "...:
// The Logs Were Stored; Only The Switch-Off Failed.", "...: Every Log Was
// Stored Whole, Each Block Read Good In One Attempt Or The Other; As A Block
// Failed On The Way, MORVEX Was Neither Cleared Nor Switched Off.", "...: The
// Logs Were Stored; The Removal Of The Logs On MORVEX Failed, So It Was Not
// Switched Off."
constexpr int kRunSwitchOffFailed = 20186;
constexpr int kRunWholeAfterFailedBlocks = 20187;
constexpr int kRunRemovalFailed = 20188;

const QString kDat = QStringLiteral(".DAT");

// The operator's Cancel, or the end of the program (chosen during a wait
// for the check of the log database): the run asks nothing more of the
// instrument, neither clears nor switches it off.
bool cancelled(const Hooks &hooks)
{
    return (hooks.cancelled && hooks.cancelled()) || (hooks.road.ending && hooks.road.ending()) ||
           (hooks.road.endedInWait && *hooks.road.endedInWait);
}

void pause(const Hooks &hooks)
{
    if (hooks.pause)
        hooks.pause();
}

// The file in folder whose name equals name without regard to case (the
// listing is written as "DumpEF.dat" and asked for as "DumpEF.DAT"); the
// exact name first.
QString findFile(const QDir &folder, const QString &name)
{
    if (folder.exists(name))
        return name;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

// Keeps the image and the listing of this run under time-stamped names. A
// copy that cannot be kept is reported; the logs are in the database already,
// so the run goes on.
void keepStampedCopies(const Options &options, const QString &stamp, const Hooks &hooks, Result &result)
{
    for (const QString &path : {options.imagePath, options.framDumpPath}) {
        QString why;
        if (RenameWithStamp(path, stamp, nullptr, &why))
            continue;
        const QString line =
            modMain::LoadResText(CauseTexts::kRenameFailed, QDir::toNativeSeparators(path), why);
        result.renameFailures << line;
        hooks.road.Info(line + QStringLiteral("\r\n"), Severity::Failure);
        hooks.road.CommLog(QStringLiteral("--- ") + line + QStringLiteral(" ---"));
    }
}

} // namespace

QString TimeStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString StampedName(const QString &fileName, const QString &stamp)
{
    QString out = fileName;
    return out.replace(kDat, stamp + kDat, Qt::CaseSensitive);
}

bool RenameWithStamp(const QString &path, const QString &stamp, QString *newPath, QString *why)
{
    auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QFileInfo asked(path);
    const QDir folder = asked.absoluteDir();
    const QString target = StampedName(asked.fileName(), stamp);
    if (target == asked.fileName())
        return fail(modMain::LoadResText(CauseTexts::kNameWithoutDat));
    const QString source = findFile(folder, asked.fileName());
    if (source.isEmpty())
        return fail(modMain::LoadResText(CauseTexts::kFileNotFound));
    const QString targetPath = folder.filePath(target);
    if (QFileInfo::exists(targetPath))
        return fail(modMain::LoadResText(CauseTexts::kFileExists, target));
    // An image a cut download left keeps its list of the blocks not read
    // under the new name: put there first, so the image is never without it.
    const QString sourcePath = folder.filePath(source);
    QString sideWhy;
    if (!ImageUnreadFile::CopyBeforeRename(sourcePath, targetPath, &sideWhy))
        return fail(sideWhy);
    QFile file(sourcePath);
    if (!file.rename(targetPath)) {
        ImageUnreadFile::DropAfterRename(targetPath);
        return fail(SystemWords::OfFile(file));
    }
    ImageUnreadFile::DropAfterRename(sourcePath);
    if (newPath)
        *newPath = targetPath;
    return true;
}

Result Run(uclZnif &link, clsInstrument &instrument, const Options &options, const Hooks &hooks)
{
    Result result;
    result.stamp = TimeStamp(options.started.isValid() ? options.started : QDateTime::currentDateTime());

    DownloadPanelState::RunState = DownloadPanelState::RunAutomatic;
    if (hooks.openProgress)
        hooks.openProgress();
    hooks.road.Info(modMain::LoadResText(kStartInfo), Severity::AutoStart);
    hooks.road.CommLog(modMain::LoadResText(kStartLog, {modMain::NowText()}));

    DownloadRoad::Hooks road = hooks.road;
    road.hiddenMode = options.hiddenMode;
    road.cancelled = hooks.cancelled;

    // Every step goes to the instrument that connected: one taken off on the
    // way (another one put on meanwhile) ends the run, with nothing more sent,
    // and the one on the cradle now gets a run of its own.
    uclZnif::OperationScope operation(link);
    // Whether the run may still send: the link is the one it began on, and
    // the instrument read at its start still counts as read on it.
    const auto stillTheSame = [&] {
        if (!link.InstrumentGone() && (!result.infoRead || link.ReadOnThisLink(instrument)))
            return true;
        result.instrumentChanged = true;
        return false;
    };

    result.infoRead = DownloadRoad::DownloadInstrumentInfo(link, instrument, road);
    bool ok = result.infoRead && !cancelled(hooks) && stillTheSame();

    if (ok) {
        result.logsRun = true;
        result.logs =
            DownloadRoad::DownloadLogs(link, instrument, options.imagePath, options.completelyRead, road);
        // Only an image downloaded whole and stored to the last log lets the
        // run go on to the removal: whatever was not stored stays on the
        // instrument.
        ok = result.logs.ok() && !cancelled(hooks) && stillTheSame();
    }

    if (ok && options.hiddenMode) {
        if (hooks.dumpFram)
            hooks.dumpFram(options.framDumpPath);
        keepStampedCopies(options, result.stamp, hooks, result);
    }

    if (options.removeData)
        result.removal = Result::Removal::NotReached;
    if (ok && options.removeData) {
        pause(hooks);
        if (!stillTheSame()) {
            ok = false;
        } else if (link.BodyDataClear()) {
            result.removal = Result::Removal::Done;
            hooks.road.Info(modMain::LoadResText(kRemovalDone), Severity::Progress);
            hooks.road.CommLog(modMain::LoadResText(kRemovalDoneLog));
        } else {
            // Taken off while the removal ran: said before its failure.
            stillTheSame();
            result.removal = Result::Removal::Failed;
            hooks.road.Info(modMain::LoadResText(kRemovalFailed), Severity::Failure);
            hooks.road.CommLog(modMain::LoadResText(kRemovalFailedLog));
            ok = false;
        }
    }

    result.cancelled = cancelled(hooks);
    if (result.cancelled || link.Status() == uclZnif::StatusFailed)
        ok = false;

    if (ok) {
        pause(hooks);
        ok = stillTheSame();
    }
    bool switchOffTried = false;
    if (ok) {
        switchOffTried = true;
        result.poweredOff = link.BodyPowerOff();
        if (result.poweredOff) {
            if (hooks.resetAfterPowerOff)
                hooks.resetAfterPowerOff();
        } else {
            // The instrument did not take the switch-off: why (taken off,
            // refused, not answered) is said before the run's failure.
            ok = false;
            if (DownloadRoad::SwitchOffFailed(link, hooks.road))
                result.instrumentChanged = true;
        }
    }

    result.instrumentChanged = result.instrumentChanged || (!ok && link.InstrumentChanged());
    if (ok) {
        hooks.road.Info(modMain::LoadResText(kRunDone), Severity::AutoResult);
        hooks.road.CommLog(modMain::LoadResText(kRunDoneLog, {modMain::NowText()}));
    } else {
        // Every log of a whole image stored: the logs are safe in the
        // database whatever failed after (or around) their download. An
        // instrument taken off on the way has had its own lines said.
        const bool logsStored = result.logsRun && result.logs.wholeImage && result.logs.storeRan &&
                                result.logs.store.ok() && !result.cancelled && !result.instrumentChanged;
        int line = kRunFailed;
        if (logsStored && result.logs.outcome != DownloadRoad::LogsResult::Downloaded)
            line = kRunWholeAfterFailedBlocks;
        else if (logsStored && result.removal == Result::Removal::Failed)
            line = kRunRemovalFailed;
        else if (logsStored && switchOffTried && !result.poweredOff)
            line = kRunSwitchOffFailed;
        hooks.road.Info(modMain::LoadResText(line), Severity::Failure);
        hooks.road.CommLog(modMain::LoadResText(kRunFailedLog, {modMain::NowText()}));
        if (line != kRunFailed)
            hooks.road.CommLog(QStringLiteral("--- ") + modMain::LoadResText(line) + QStringLiteral(" ---"));
    }

    result.ok = ok;
    if (hooks.finished)
        hooks.finished(ok);
    if (hooks.road.closeProgress)
        hooks.road.closeProgress();
    DownloadPanelState::RunState = DownloadPanelState::RunIdle;

    result.endProgram = ok && options.terminate;
    if (result.endProgram && hooks.endProgram)
        hooks.endProgram();
    return result;
}

} // namespace AutoDownload
