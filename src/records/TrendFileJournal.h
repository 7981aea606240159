#pragma once
// The trend files one store writes, and which of them it made: a trend file
// is written by the scan, before its log's rows are stored, so a store that
// in the end keeps no row for a log must take away the file it made for it.
// Only a file that was not there when the store first opened it counts as
// made: a file already there (the same log stored before, or another log of
// the same name and month) is never removed.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class LogDatabase;

namespace TrendParts {

class TrendFileJournal {
public:
    // A writer is about to write path; existed tells whether the file was
    // there. The first note of a path holds: a file the store made and wrote
    // again is still its own.
    void noteOpened(const QString &path, bool existed);

    // A writer could not write path: error is the system's error number.
    // The first failure of a path holds.
    void noteFailed(const QString &path, int error);
    // The system's error number of the failed write of path; 0 when none failed.
    int failureOf(const QString &path) const { return m_failed.value(path, 0); }

    // A store that can keep no log (it has no database to store into): the
    // scans still read every log, so that the store can tell how many it
    // could not keep, but no trend file, and no folder for one, reaches the
    // disk.
    void keepOffDisk() { m_offDisk = true; }
    bool offDisk() const { return m_offDisk; }

    // Files noted as not there before, in path order.
    QStringList madeFiles() const;

    // Removes every made file that keep does not hold, and its month and year
    // folders when that leaves them empty. Returns the files that could not
    // be removed.
    QStringList removeMadeExcept(const QSet<QString> &keep) const;

    // Ends a store: a made file stays only when a trend log of the database
    // reads it. runMayHaveStored false (the database was never opened, or its
    // outer commit failed) keeps none; when the database cannot be asked after
    // a store that may have kept rows, every made file stays (a log may read
    // it). Returns the files that could not be removed.
    QStringList removeUnread(LogDatabase &db, bool runMayHaveStored) const;

private:
    QMap<QString, bool> m_existed;
    QMap<QString, int> m_failed;
    bool m_offDisk = false;
};

// The trend files the trend logs (interval, bar hole, alarm trend) of the
// database read; false with the reason when the query fails.
bool trendFilesInUse(LogDatabase &db, QSet<QString> &files, QString *error = nullptr);

} // namespace TrendParts
