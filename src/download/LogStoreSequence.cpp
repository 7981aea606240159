#include "download/LogStoreSequence.h"

#include "download/UnreadLogs.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "records/TrendFileJournal.h"
#include "records/clsAlarmEvents.h"
#include "records/clsAlarms.h"
#include "records/clsHistorys.h"
#include "records/clsIntervals.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsSnapShots.h"
#include "records/clsTroubleEvents.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/CommLog.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/DurableFiles.h"
#include "shared/LogDatabase.h"
#include "shared/MemoryMap.h"
#include "shared/SystemWords.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace LogStore {

namespace {

// Texts of one kind; 0 where the kind has no such line.
struct KindTexts {
    Kind kind;
    int start;           // information box, before the scan
    int update;          // information box, before the items are stored
    int complete;        // information box, after the items
    int noData;          // information box, when the area holds no log
    int logStart;        // communication log, before the scan
    int logFinished;     // communication log, after the kind
    int name;            // the kind's name in the failure line
    bool infoOnlyHidden; // information-box lines only in the hidden mode
};

// Failure line of a kind: "~1: ~2 Log(s) Could Not Be Stored."
constexpr int kTextKindFailed = 5493;
// The scan stopped early: "~1: The Log Memory Could Not Be Read To Its End."
constexpr int kTextScanStopped = 5472;
// A log left out: "~1: Not Stored, Part Of It Was Not Read From The Instrument."
constexpr int kTextNotStoredUnread = 5482;
// The outer commit failed: "Database Update Failed. ..."
constexpr int kTextCommitFailed = 5476;
// In place of the kind's no-data or complete line when a failed download
// left part of its area unread: "~1: Not Read In Full From The Instrument,
// Logs In The Part Not Read Were Not Downloaded."
constexpr int kTextKindNotReadInFull = 20071;

// Failure reasons kept per kind: enough to tell what went wrong, bounded so a
// badly broken image cannot fill memory with copies of one message.
constexpr int kKeptReasons = 5;

// Why the logs could not be stored, with what to do: "The logs could not be
// stored: the disk of the data folder ~1 is full (~2). Make room on that
// disk, then download again.", "...: another program is using the log
// database ~1. Close that program, or wait until it has finished, then
// download again.", "...: the log database or the data folder ~1 cannot be
// written to (~2). Make them writable for your user, then download again."
constexpr int kTextCauseDiskFull = 20182;
constexpr int kTextCauseHeld = 20183;
constexpr int kTextCauseNotWritable = 20184;
// The program runs without its log database (the start told why).
constexpr int kTextCauseNoDatabase = 20190;
// The system's words in those lines: " (~1)", in Japanese "（~1）".
constexpr int kTextCauseBracket = 20189;
// The log database named cannot be opened, or is not the file its check
// read: "The logs could not be stored: the log database ~1 cannot be
// used~2. ..." (~2 why, in the bracket above).
constexpr int kTextCauseNotUsable = 20191;
// The program let go of the database when its check answered: "The Logs
// Were Not Stored: The Check Found A Problem In The Log Database ~1, ..." or
// its twin naming why the file could not be read.
constexpr int kTextCauseLetGo = 20243;

// What a failed store's run noticed on its way to its cause: the first
// failure whose cause is known gives it.
struct FailureSeen {
    bool held = false;      // the database answered that another program holds it
    bool outerLost = false; // the engine rolled the run's transaction back itself
    FailureCause cause = FailureCause::None;
    QString where; // the folder or file the cause lies in
    int error = 0; // the system's error number behind it (0: none known)
    QString words; // why, in the operator's words, where no error number tells it
};

// Why path cannot be written, as the system answers for the user the program
// runs as: its error number, or 0 when it can.
int writeRefusal(const QString &path)
{
    if (path.isEmpty() || ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return 0;
    return errno;
}

// The cause a system error of a write under folder tells.
FailureSeen causeOfWriteError(int error, const QString &folder)
{
    FailureSeen c;
    c.error = error;
    c.where = folder;
    c.cause = error == ENOSPC || error == EDQUOT ? FailureCause::DiskFull : FailureCause::NotWritable;
    return c;
}

// The cause of the database's last failure, from the engine's own answer.
FailureSeen causeOfDatabaseFailure(const LogDatabase &db, const QString &databasePath)
{
    FailureSeen c;
    const QString folder = QFileInfo(databasePath).absolutePath();
    switch (db.lastEngineAnswer()) {
    case LogDatabase::EngineAnswer::Busy:
        c.cause = FailureCause::DatabaseHeld;
        c.where = databasePath;
        return c;
    case LogDatabase::EngineAnswer::Full:
        return causeOfWriteError(ENOSPC, folder);
    case LogDatabase::EngineAnswer::ReadOnly: {
        // The engine opened the file for reading only: the system says why
        // the file, or its folder (the journal goes beside it), is not
        // written to.
        int error = writeRefusal(databasePath);
        if (error == 0)
            error = writeRefusal(folder);
        c = causeOfWriteError(error, databasePath);
        c.cause = FailureCause::NotWritable;
        return c;
    }
    case LogDatabase::EngineAnswer::CannotOpen:
    case LogDatabase::EngineAnswer::IoError: {
        const int error = db.lastSystemError();
        return causeOfWriteError(error, error == ENOSPC || error == EDQUOT ? folder : databasePath);
    }
    case LogDatabase::EngineAnswer::None:
    case LogDatabase::EngineAnswer::Other:
        break;
    }
    return c;
}

// Why the database named at path takes no logs although a path is set: the
// program let go of it, or it does not open, or what is at the path is not
// the file its check read. None when it is open on that file (the engine's
// own answer then tells).
FailureSeen causeOfUnusableDatabase(const LogDatabase &db, const QString &path)
{
    FailureSeen c;
    if (path.isEmpty())
        return c;
    c.where = path;
    if (LogDatabase::LetGoOf(path)) {
        c.cause = FailureCause::LetGo;
        return c;
    }
    c.words = LogDatabase::CheckedFileCause(path);
    // Open on that file, or held by another program (told as such by the
    // engine's answer), the database itself is not the cause.
    if (c.words.isEmpty() && (db.isOpen() || db.lastErrorBusy()))
        return FailureSeen();
    if (c.words.isEmpty()) {
        const QFileInfo file(path);
        if (!file.exists())
            c.words = modMain::LoadResText(CauseTexts::kFileGone);
        else if (file.isDir())
            c.words = modMain::LoadResText(CauseTexts::kFolderInItsPlace);
        else if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK | W_OK, AT_EACCESS) != 0)
            c.words = SystemWords::Of(errno);
        if (c.words.isEmpty())
            c.words = db.lastError();
    }
    c.cause = FailureCause::NotUsable;
    return c;
}

// Notes a failure's cause when no earlier failure gave one.
void noteCause(FailureSeen &seen, const FailureSeen &cause)
{
    if (cause.cause == FailureCause::DatabaseHeld)
        seen.held = true;
    if (seen.cause != FailureCause::None || cause.cause == FailureCause::None)
        return;
    seen.cause = cause.cause;
    seen.where = cause.where;
    seen.error = cause.error;
    seen.words = cause.words;
}

constexpr KindTexts kTexts[KindCount] = {
    {Kind::Intervals, 5418, 5419, 5420, 5443, 5523, 5525, 5494, false},
    {Kind::SnapShots, 5467, 5468, 5469, 5471, 0, 0, 5495, false},
    {Kind::Alarms, 5423, 5424, 5425, 5444, 5530, 5531, 5496, false},
    {Kind::AlarmEvents, 5447, 5448, 5449, 5451, 5571, 5573, 5497, false},
    {Kind::TroubleEvents, 5452, 5453, 5454, 5456, 5577, 5579, 5498, false},
    {Kind::Historys, 0, 0, 0, 0, 0, 0, 5499, false},
    {Kind::PowerEvents, 5457, 5458, 5459, 5461, 5583, 5585, 5473, true},
    {Kind::SettingEvents, 5487, 5488, 5489, 5491, 5593, 5595, 5474, true},
};

// The part of the instrument's memory the kind's scan reads.
MemoryMap::Area AreaOf(Kind kind)
{
    switch (kind) {
    case Kind::Intervals:
        return MemoryMap::IntervalTrend;
    case Kind::SnapShots:
        return MemoryMap::Snapshot;
    case Kind::Alarms:
        return MemoryMap::AlarmTrend;
    case Kind::AlarmEvents:
        return MemoryMap::AlarmEvent;
    case Kind::TroubleEvents:
        return MemoryMap::TroubleEvent;
    case Kind::Historys:
        return MemoryMap::History;
    case Kind::PowerEvents:
        return MemoryMap::PowerEvent;
    case Kind::SettingEvents:
        return MemoryMap::SettingEvent;
    }
    return MemoryMap::IntervalTrend;
}

// Stores one item into db the way its kind does it; false with a reason on failure.
template <class T>
bool storeItem(T &item, LogDatabase &db, QString &why)
{
    if constexpr (requires { item.HistoryUpdate(db); })
        return item.HistoryUpdate(db);
    else if constexpr (requires { item.Update(db, &why); })
        return item.Update(db, &why);
    else
        return item.Update(db);
}

// The log (as the log list shows it) the item at position of its collection
// is stored into: the row its kind files it under where it shares one with
// other items, else one of its own.
template <class T>
QString logOf(const T &item, qsizetype position)
{
    if constexpr (requires { item.HeadKey(); })
        return item.HeadKey();
    else
        return QStringLiteral("#%1").arg(position);
}

template <class C>
QString scanErrorOf(const C &collection)
{
    if constexpr (requires { collection.ScanError(); })
        return collection.ScanError();
    else
        return QString();
}

// Scans the kind's area and stores every item, each in a savepoint.
template <class Collection>
void scanAndStore(KindReport &report, const QString &imagePath, clsInstrument &instrument,
                  const Options &options, LogDatabase &db, bool inOuter,
                  TrendParts::TrendFileJournal &journal, const std::function<void()> &beforeStore,
                  FailureSeen &seen)
{
    auto collection = std::make_unique<Collection>();
    collection->setModelName(options.modelName);
    if constexpr (requires { collection->setUnreadSpans(options.unreadBytes); })
        collection->setUnreadSpans(options.unreadBytes);
    if constexpr (requires { collection->setTrendJournal(&journal); })
        collection->setTrendJournal(&journal);
    uclZnif::ReadBinDump(imagePath, *collection, [&options](const QString &text) { options.CommLog(text); });
    report.scanError = scanErrorOf(*collection);
    report.found = collection->Count();
    if (report.found > 0)
        beforeStore();
    for (qsizetype i = 1; i <= report.found; ++i) {
        auto *item = collection->Item(i);
        if (!item) {
            ++report.failed;
            report.failedLogs.insert(QStringLiteral("#%1").arg(i));
            continue;
        }
        item->setInstrument(&instrument);
        if (UnreadLogs::Touches(*item, report.kind, options.unreadBytes)) {
            ++report.notStored;
            report.notStoredNames << UnreadLogs::LogName(report.kind, item->Key());
            continue;
        }
        // A log of a mode the program does not keep (a snapshot-area block
        // of another mode) could never be stored: it is neither stored nor
        // failed, whatever happens to the others.
        if constexpr (requires { item->Kept(); }) {
            if (!item->Error() && !item->Kept())
                continue;
        }
        QString why;
        if (seen.held || seen.outerLost) {
            // Every store waits for the file in vain while another program
            // holds it, and a transaction the engine rolled back takes every
            // log with it: the logs after are not tried (nothing may run
            // outside the run's transaction).
            ++report.failed;
            report.failedLogs.insert(logOf(*item, i));
            if (report.failures.size() < kKeptReasons)
                report.failures << QStringLiteral("%1: %2").arg(item->Key(),
                                                                modMain::LoadResText(CauseTexts::kNotStored));
            continue;
        }
        std::unique_ptr<DbTransaction> savepoint;
        if (inOuter)
            savepoint = std::make_unique<DbTransaction>(db);
        // An item whose block was refused by the parser carries Error already
        // and stores nothing: it counts as failed as well.
        const bool parsedBad = item->Error();
        const qint64 changesBefore = db.totalChanges();
        bool ok = storeItem(*item, db, why) && !item->Error() && !parsedBad;
        // The failure's own cause, taken before anything else runs: its
        // trend file's write, or the engine's answer.
        FailureSeen cause;
        if (!ok) {
            int fileError = 0;
            if constexpr (requires { item->TrendFilePath(); })
                fileError = journal.failureOf(item->TrendFilePath());
            if (fileError != 0)
                cause = causeOfWriteError(fileError, AppGlobals::dataFolder());
            else if (!parsedBad)
                cause = causeOfDatabaseFailure(db, options.databasePath);
        }
        if (savepoint) {
            if (ok && !savepoint->commit()) {
                ok = false;
                why = db.lastError();
                cause = causeOfDatabaseFailure(db, options.databasePath);
            } else if (!ok) {
                savepoint->rollback();
            }
        }
        if (ok) {
            ++report.stored;
            if (db.totalChanges() != changesBefore) {
                ++report.storedNow;
                report.storedNowLogs.insert(logOf(*item, i));
            }
        } else {
            noteCause(seen, cause);
            ++report.failed;
            report.failedLogs.insert(logOf(*item, i));
            if (report.failures.size() < kKeptReasons)
                report.failures << QStringLiteral("%1: %2").arg(
                    item->Key(), why.isEmpty() ? modMain::LoadResText(CauseTexts::kNotStored) : why);
            if (inOuter && !db.engineInTransaction()) {
                // The engine rolled the whole transaction back: the logs of
                // this kind stored until now went with it.
                seen.outerLost = true;
                report.rollBackStoredNow();
            }
        }
    }
}

} // namespace

QString KindName(Kind kind)
{
    return modMain::LoadResText(kTexts[int(kind)].name);
}

bool ArchiveSerialLog()
{
    const QString source = CommLog::Path();
    if (!QFileInfo::exists(source))
        return false;
    const QString folder = QDir(AppGlobals::AppFolder).filePath(QStringLiteral("ErrorLogs"));
    if (!QDir().mkpath(folder))
        return false;
    const QString target = QDir(folder).filePath(
        QStringLiteral("SerialLog_") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".log"));
    // Two archives in one second target the same name: the second stays put.
    return QFile::rename(source, target);
}

qsizetype KindReport::logsNotStored() const
{
    if (failedLogs.isEmpty() && rolledBackLogs.isEmpty())
        return failed + rolledBack;
    return (failedLogs | rolledBackLogs).size();
}

void KindReport::rollBackStoredNow()
{
    rolledBack += storedNow;
    stored -= storedNow;
    storedNow = 0;
    rolledBackLogs.unite(storedNowLogs);
    storedNowLogs.clear();
}

qsizetype Result::found() const
{
    qsizetype n = 0;
    for (const KindReport &k : kinds)
        n += k.found;
    return n;
}

qsizetype Result::failed() const
{
    qsizetype n = 0;
    for (const KindReport &k : kinds)
        n += k.failed;
    return n;
}

bool Result::ok() const
{
    if (!committed)
        return false;
    for (const KindReport &k : kinds) {
        if (!k.ok())
            return false;
    }
    return true;
}

const KindReport *Result::report(Kind kind) const
{
    for (const KindReport &k : kinds) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

Result Run(const QString &imagePath, clsInstrument *instrument, const Options &options)
{
    Result result;
    std::unique_ptr<clsInstrument> defaults;
    if (!instrument) {
        defaults = std::make_unique<clsInstrument>();
        instrument = defaults.get();
    }
    const auto info = [&](int number, Severity severity, const QVariantList &args = {}) {
        if (number)
            options.Info(modMain::LoadResText(number, args), severity);
    };
    const auto log = [&](const QString &text) { options.CommLog(text); };

    // The outer transaction: every item is handed the database and its own
    // transaction becomes a savepoint of this one. A database that cannot be
    // opened is handed over closed: each item then fails with its reason.
    LogDatabase db;
    FailureSeen seen;
    std::unique_ptr<DbTransaction> outer;
    if (db.open(options.databasePath)) {
        outer = std::make_unique<DbTransaction>(db);
        if (!outer->isActive())
            outer.reset();
    }
    if (!outer)
        noteCause(seen, causeOfUnusableDatabase(db, options.databasePath));
    if (!outer && db.isOpen())
        noteCause(seen, causeOfDatabaseFailure(db, options.databasePath));
    const bool inOuter = outer != nullptr;
    // Trend files written by the scans start their write-back at once and
    // are waited for together just before the commit.
    DurableFiles::Batch trendFiles;
    // The scans write a log's trend file before its rows are stored: the
    // files made for logs that in the end are not stored go again.
    TrendParts::TrendFileJournal journal;
    // Without a database no log can be kept: nothing of the run goes to the
    // disk, not even the data folder.
    if (!db.isOpen())
        journal.keepOffDisk();

    for (const KindTexts &t : kTexts) {
        KindReport report;
        report.kind = t.kind;
        const bool showInfo = !t.infoOnlyHidden || options.hiddenMode;
        const bool snapshot = t.kind == Kind::SnapShots;
        if (showInfo)
            info(options.afterCutTransfer ? t.update : t.start, Severity::Progress);
        if (snapshot)
            log(QStringLiteral("Snap Shot start ") + modMain::NowText());
        else if (t.logStart)
            log(modMain::LoadResText(t.logStart, {modMain::NowText()}));

        QElapsedTimer clock;
        clock.start();
        const auto beforeStore = [&] {
            if (showInfo && !options.afterCutTransfer)
                info(t.update, Severity::Progress);
        };
        if (options.kindOverride) {
            // A stand-in for the scan and store of a kind: the hand-over's
            // lines stand around it as around a real scan.
            log(modMain::LoadResText(uclZnif::TextDumpListStarted, {modMain::NowText()}));
            const KindReport given = options.kindOverride(t.kind, imagePath, *instrument);
            log(modMain::LoadResText(uclZnif::TextDumpListFinished, {modMain::NowText()}));
            report = given;
            report.kind = t.kind;
            if (report.found > 0)
                beforeStore();
        } else {
            switch (t.kind) {
            case Kind::Intervals:
                scanAndStore<clsIntervals>(report, imagePath, *instrument, options, db, inOuter, journal,
                                           beforeStore, seen);
                break;
            case Kind::SnapShots:
                scanAndStore<clsSnapShots>(report, imagePath, *instrument, options, db, inOuter, journal,
                                           beforeStore, seen);
                break;
            case Kind::Alarms:
                scanAndStore<clsAlarms>(report, imagePath, *instrument, options, db, inOuter, journal,
                                        beforeStore, seen);
                break;
            case Kind::AlarmEvents:
                scanAndStore<clsAlarmEvents>(report, imagePath, *instrument, options, db, inOuter, journal,
                                             beforeStore, seen);
                break;
            case Kind::TroubleEvents:
                scanAndStore<clsTroubleEvents>(report, imagePath, *instrument, options, db, inOuter, journal,
                                               beforeStore, seen);
                break;
            case Kind::Historys:
                scanAndStore<clsHistorys>(report, imagePath, *instrument, options, db, inOuter, journal,
                                          beforeStore, seen);
                break;
            case Kind::PowerEvents:
                scanAndStore<clsPowerEvents>(report, imagePath, *instrument, options, db, inOuter, journal,
                                             beforeStore, seen);
                break;
            case Kind::SettingEvents:
                scanAndStore<clsSettingEvents>(report, imagePath, *instrument, options, db, inOuter, journal,
                                               beforeStore, seen);
                break;
            }
        }

        // A kind whose area the download could not read in full is neither
        // empty nor downloaded whole, whatever its scan found.
        const MemoryMap::Area area = AreaOf(t.kind);
        const bool notReadInFull = OverlapsAny(options.unreadBytes, area.base, area.end());
        if (showInfo && notReadInFull && (t.noData || t.complete))
            info(kTextKindNotReadInFull, Severity::Failure, {KindName(t.kind)});
        else if (showInfo)
            info(report.found == 0 ? t.noData : t.complete,
                 report.found == 0 ? Severity::NoData : Severity::Progress);
        // Failures are shown whatever the kind's other lines do.
        if (!report.scanError.isEmpty())
            info(kTextScanStopped, Severity::Failure, {KindName(t.kind)});
        if (report.logsNotStored() > 0)
            info(kTextKindFailed, Severity::Failure,
                 {KindName(t.kind), QString::number(report.logsNotStored())});
        for (const QString &name : report.notStoredNames) {
            info(kTextNotStoredUnread, Severity::Failure, {name});
            log(QStringLiteral("<<< Not stored, part of it was not read >>> ") + name);
        }
        if (!report.scanError.isEmpty())
            log(report.scanError);
        for (const QString &why : report.failures)
            log(why);

        report.elapsedMs = clock.elapsed();
        if (snapshot)
            log(QStringLiteral("Snap Shot finished[Time =") + modMain::ElapsedText(report.elapsedMs) +
                QStringLiteral("]"));
        else if (t.logFinished)
            log(modMain::LoadResText(t.logFinished,
                                     {modMain::NowText(), modMain::ElapsedText(report.elapsedMs)}));

        if (!report.ok() && options.archiveOnFailure && ArchiveSerialLog())
            result.archived = true;
        result.kinds << report;
    }

    // Files first, then the rows: a log must never count as stored while its
    // samples are still only in memory. A file that cannot be synced fails the
    // whole store, so nothing that follows clears the instrument. A
    // transaction the engine has rolled back is not committed: nothing of
    // the run is left in it.
    QString syncError;
    const bool synced = trendFiles.Sync(&syncError);
    if (seen.outerLost) {
        result.committed = false;
        result.databaseError = modMain::LoadResText(CauseTexts::kTransactionEnded);
        if (outer)
            outer->rollback();
        log(result.databaseError);
    } else if (!synced) {
        if (outer)
            outer->rollback();
        result.committed = false;
        result.databaseError = syncError;
        log(syncError);
    } else if (outer && !outer->commit()) {
        result.committed = false;
        result.databaseError = db.lastError();
        noteCause(seen, causeOfDatabaseFailure(db, options.databasePath));
        // A commit the engine refused may leave the transaction open.
        if (db.transactionDepth() > 0)
            db.rollback();
        log(result.databaseError);
    }

    // What the database holds once the store is over: without the commit,
    // no log this run stored is in it, whatever each kind said on its way.
    if (!result.committed) {
        info(kTextCommitFailed, Severity::Failure);
        for (KindReport &report : result.kinds) {
            if (report.storedNow == 0)
                continue;
            report.rollBackStoredNow();
            info(kTextKindFailed, Severity::Failure,
                 {KindName(report.kind), QString::number(report.logsNotStored())});
        }
    }

    // Logs that failed to be stored: why, and what to do, from the first
    // failure whose cause is known.
    if (result.failed() > 0 || !result.committed) {
        result.cause = seen.cause;
        result.causeWhere = seen.where;
        // Without a database every log fails for it alone, whatever else
        // its items say.
        if (options.databasePath.isEmpty())
            result.cause = FailureCause::NoDatabase;
        const int number = result.cause == FailureCause::DatabaseHeld  ? kTextCauseHeld
                           : result.cause == FailureCause::DiskFull    ? kTextCauseDiskFull
                           : result.cause == FailureCause::NotWritable ? kTextCauseNotWritable
                           : result.cause == FailureCause::NoDatabase  ? kTextCauseNoDatabase
                           : result.cause == FailureCause::NotUsable   ? kTextCauseNotUsable
                                                                       : 0;
        if (result.cause == FailureCause::LetGo) {
            const QString text = DatabaseCheckWait::LetGoWords(kTextCauseLetGo, result.causeWhere);
            options.Info(text, Severity::Failure);
            log(QStringLiteral("--- ") + text.trimmed() + QStringLiteral(" ---"));
        } else if (number) {
            // A full disk is named by the sentence itself: the system's
            // "no space" would only say it again (a quota it does not name).
            const QString words = !seen.words.isEmpty() ? seen.words
                                  : number == kTextCauseDiskFull && seen.error == ENOSPC
                                      ? QString()
                                      : SystemWords::Of(seen.error);
            const QString bracket =
                words.isEmpty() ? QString() : modMain::LoadResText(kTextCauseBracket, {words});
            const QString text = modMain::LoadResText(number, {result.causeWhere, bracket});
            options.Info(text, Severity::Failure);
            log(QStringLiteral("--- ") + text + QStringLiteral(" ---"));
        }
    }

    // A file made for a log whose rows were rolled back (alone, or with the
    // whole store) would keep a full disk full and belong to no log.
    result.trendFilesLeft = journal.removeUnread(db, result.committed);
    for (const QString &path : std::as_const(result.trendFilesLeft))
        log(QStringLiteral("Trend file of a log not stored could not be removed: ") + path);
    return result;
}

} // namespace LogStore
