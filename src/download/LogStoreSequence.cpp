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
#include "shared/DurableFiles.h"
#include "shared/LogDatabase.h"
#include "shared/MemoryMap.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <sys/statvfs.h>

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

// Less room than this on the disk a store writes to, right after it failed:
// the disk is full (a trend file of an interval log alone takes more).
constexpr qint64 kFullDiskRoom = 1 << 20;

// What a failed store's run noticed on its way to its cause.
struct FailureSeen {
    bool held = false;   // the database answered that another program holds it
    QString firstReason; // the first failure's reason as the system gave it
};

// The disk of folder: whether it is mounted read-only, and the room it has
// left; false when it cannot be asked.
bool diskOf(const QString &folder, bool &readOnly, qint64 &room)
{
    struct statvfs disk {};
    if (folder.isEmpty() || ::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return false;
    readOnly = (disk.f_flag & ST_RDONLY) != 0;
    room = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    return true;
}

// The cause of a failed store, from what the run saw and the disks it wrote
// to as they are right after the failure (before the files it made go).
FailureCause causeOf(const FailureSeen &seen, const QString &databasePath, QString &where)
{
    if (seen.held) {
        where = databasePath;
        return FailureCause::DatabaseHeld;
    }
    const QString folders[] = {AppGlobals::dataFolder(), QFileInfo(databasePath).absolutePath()};
    for (const QString &folder : folders) {
        // The trend folder may not be made yet: its nearest folder that is.
        QFileInfo at(folder);
        while (!at.exists() && !at.isRoot() && !at.filePath().isEmpty())
            at = QFileInfo(at.absolutePath());
        bool readOnly = false;
        qint64 room = 0;
        if (!diskOf(at.absoluteFilePath(), readOnly, room))
            continue;
        if (readOnly) {
            where = folder;
            return FailureCause::NotWritable;
        }
        if (room < kFullDiskRoom) {
            where = folder;
            return FailureCause::DiskFull;
        }
    }
    const QFileInfo database(databasePath);
    if (database.exists() && !database.isWritable()) {
        where = databasePath;
        return FailureCause::NotWritable;
    }
    return FailureCause::None;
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
            continue;
        }
        item->setInstrument(&instrument);
        if (UnreadLogs::Touches(*item, report.kind, options.unreadBytes)) {
            ++report.notStored;
            report.notStoredNames << UnreadLogs::LogName(report.kind, item->Key());
            continue;
        }
        QString why;
        if (seen.held) {
            // Every store waits for the file in vain while another program
            // holds it: the logs after the first that did are not tried.
            ++report.failed;
            if (report.failures.size() < kKeptReasons)
                report.failures << QStringLiteral("%1: %2").arg(item->Key(), seen.firstReason);
            continue;
        }
        std::unique_ptr<DbTransaction> savepoint;
        if (inOuter)
            savepoint = std::make_unique<DbTransaction>(db);
        // An item whose block was refused by the parser carries Error already
        // and stores nothing: it counts as failed as well.
        const bool parsedBad = item->Error();
        bool ok = storeItem(*item, db, why) && !item->Error() && !parsedBad;
        if (savepoint) {
            if (ok && !savepoint->commit()) {
                ok = false;
                why = db.lastError();
            } else if (!ok) {
                savepoint->rollback();
            }
        }
        if (ok) {
            ++report.stored;
        } else {
            if (db.lastErrorBusy())
                seen.held = true;
            if (seen.firstReason.isEmpty())
                seen.firstReason = why.isEmpty() ? db.lastError() : why;
            ++report.failed;
            if (report.failures.size() < kKeptReasons)
                report.failures << QStringLiteral("%1: %2").arg(
                    item->Key(), why.isEmpty() ? modMain::LoadResText(CauseTexts::kNotStored) : why);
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
    if (!outer && db.lastErrorBusy()) {
        seen.held = true;
        seen.firstReason = db.lastError();
    }
    const bool inOuter = outer != nullptr;
    // Trend files written by the scans start their write-back at once and
    // are waited for together just before the commit.
    DurableFiles::Batch trendFiles;
    // The scans write a log's trend file before its rows are stored: the
    // files made for logs that in the end are not stored go again.
    TrendParts::TrendFileJournal journal;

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
        if (report.failed > 0)
            info(kTextKindFailed, Severity::Failure, {KindName(t.kind), QString::number(report.failed)});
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
    // whole store, so nothing that follows clears the instrument.
    QString syncError;
    if (!trendFiles.Sync(&syncError)) {
        if (outer)
            outer->rollback();
        result.committed = false;
        result.databaseError = syncError;
        info(kTextCommitFailed, Severity::Failure);
        log(syncError);
    } else if (outer && !outer->commit()) {
        result.committed = false;
        result.databaseError = db.lastError();
        if (db.lastErrorBusy())
            seen.held = true;
        info(kTextCommitFailed, Severity::Failure);
        log(result.databaseError);
    }

    // Logs that failed to be stored: why, and what to do, while the disks
    // are as the failure left them.
    if (result.failed() > 0 || !result.committed) {
        if (seen.firstReason.isEmpty())
            seen.firstReason = result.databaseError;
        result.cause = causeOf(seen, options.databasePath, result.causeWhere);
        const int number = result.cause == FailureCause::DatabaseHeld  ? kTextCauseHeld
                           : result.cause == FailureCause::DiskFull    ? kTextCauseDiskFull
                           : result.cause == FailureCause::NotWritable ? kTextCauseNotWritable
                                                                       : 0;
        if (number) {
            const QString text = modMain::LoadResText(number, {result.causeWhere, seen.firstReason});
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
