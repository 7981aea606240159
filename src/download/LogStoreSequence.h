#pragma once
// The store sequence of a download or of an image import: kind by kind, a new
// collection scans its area of the memory image, every log found is handed the
// instrument and stores itself, and the kind's progress goes to the
// information box and the communication log.
//
// The whole sequence runs in one outer transaction and every log in a
// savepoint of its own, so a log that fails is rolled back alone and the
// others are written in one go (a per-log commit costs a disk sync each).
//
// A log's trend file is written by the scan, before its rows: a file the run
// made for a log it does not store in the end (its savepoint rolled back, or
// the outer commit failed) is removed again. A file that was there before the
// run is never removed.
//
// Unlike the first version of this program, a log that fails to parse or to
// store is never passed over in silence: the kind reports how many failed, in
// red, and the sequence's result is a failure.

#include "shared/ImageSpans.h"
#include "shared/LineSink.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class clsInstrument;

namespace LogStore {

// In the order of the store sequence.
enum class Kind {
    Intervals,
    SnapShots, // with benzene-mode snapshots and leak checks
    Alarms,
    AlarmEvents,
    TroubleEvents,
    Historys, // calibration and bump-test histories
    PowerEvents,
    SettingEvents,
};
inline constexpr int KindCount = 8;

struct KindReport {
    Kind kind = Kind::Intervals;
    // False when this build has no record classes for the kind (it is then
    // neither scanned nor reported).
    bool available = true;
    qsizetype found = 0;  // logs the scan made
    qsizetype stored = 0; // logs stored now or found stored already
    qsizetype failed = 0; // logs that failed to parse or to store
    // Logs this run stored that the run's transaction still holds (counted
    // in stored), and logs it stored that went when the engine or a failed
    // commit rolled that transaction back (no longer counted in stored).
    qsizetype storedNow = 0;
    qsizetype rolledBack = 0;
    // Why the scan stopped before the end of its area (empty after a full scan).
    QString scanError;
    // The reasons the failed logs gave, in order (a few at most).
    QStringList failures;
    // Logs left out because they touch a part of the image that the download
    // could not read (they would be stored cut short), named by where they
    // begin in the instrument's memory.
    qsizetype notStored = 0;
    QStringList notStoredNames;
    qint64 elapsedMs = 0;
    // The logs, as the log list shows them (one Log_head row each), that the
    // failed items belong to, the items stored now, and the items rolled
    // back. A trend or snapshot is a log of its own; the blocks of an event
    // or history kind are gathered into one log per instrument, model and
    // kind, so several failed blocks may be one log.
    QSet<QString> failedLogs;
    QSet<QString> storedNowLogs;
    QSet<QString> rolledBackLogs;

    bool ok() const { return failed == 0 && rolledBack == 0 && notStored == 0 && scanError.isEmpty(); }
    // The logs that could not be stored (whole), as the failure line counts
    // them. A report that names no log (one given whole in place of a scan)
    // counts each failed or rolled-back item as a log.
    qsizetype logsNotStored() const;
    // What this run stored of the kind went when its transaction was
    // rolled back.
    void rollBackStoredNow();
};

// Why logs could not be stored, when the store can tell it: the operator
// is told the cause and what to do.
enum class FailureCause {
    None,         // nothing failed, or no cause is known
    DatabaseHeld, // another program holds the log database
    DiskFull,     // the disk of the data folder or the database is full
    NotWritable,  // the database or the data folder cannot be written to
    NoDatabase,   // the program runs without its log database
    LetGo,        // the program let go of the log database when its check answered
    NotUsable,    // a log database is named, but it cannot be opened or is not the file checked
};

struct Result {
    QList<KindReport> kinds; // one per kind, in sequence order
    // Why logs failed to be stored (None when none failed or the cause is
    // not known), and where: the folder or database the cause lies in.
    FailureCause cause = FailureCause::None;
    QString causeWhere;
    // False when the outer transaction could not be committed: nothing of
    // the run is then in the database.
    bool committed = true;
    QString databaseError;
    // Whether the communication log was moved into ErrorLogs.
    bool archived = false;
    // Trend files this run made for logs it did not store and could not
    // remove again (each also named in the communication log).
    QStringList trendFilesLeft;

    qsizetype found() const;
    qsizetype failed() const;
    bool ok() const;
    const KindReport *report(Kind kind) const;
};

// Image bytes begin..end - 1.
using ByteSpan = ImageSpan;

struct Options : LineSink {
    // The log database the logs are stored into. One that cannot be opened
    // fails every log with its reason.
    QString databasePath;
    // The Log_head model of every stored log (the link's model name).
    QString modelName = QStringLiteral("MORVEX");
    // Power-event and setting-change lines go to the information box only in
    // the hidden service mode (their failures are shown always).
    bool hiddenMode = false;
    // Move SerialLog.log into ErrorLogs after a kind whose logs failed.
    bool archiveOnFailure = true;
    // Parts of the image that a failed download could not read (erased in
    // the image): a log touching one is not stored.
    QList<ByteSpan> unreadBytes;
    // The store follows a transfer cut short, whose end was said ("The
    // Transfer From MORVEX Has Ended. ..."): each kind is headed by its store
    // line ("Interval Trend Update Database."), never by its download line.
    bool afterCutTransfer = false;
    // Replaces the scan and store of one kind in tests (a kind that fails);
    // null for the real collections.
    std::function<KindReport(Kind kind, const QString &imagePath, clsInstrument &instrument)> kindOverride;
};

// Runs the eight kinds in order on the image file. A null instrument stands
// for an instrument with its defaults (no instrument read since start-up).
Result Run(const QString &imagePath, clsInstrument *instrument, const Options &options);

// The kind's name as the reports show it.
QString KindName(Kind kind);

// Moves the communication log into "ErrorLogs" of the program folder as
// "SerialLog_yyyymmdd_hhnnss.log". A missing log leaves everything as it was;
// a failure is ignored (false). The next line written starts a new log.
bool ArchiveSerialLog();

} // namespace LogStore
