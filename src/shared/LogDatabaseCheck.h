#pragma once
// The one check of a log database file for damage, run by the start's
// opening and by the check after the start alike. It reads the file on a
// read-only connection of its own and never writes to it.
//
// Two steps: the structure (the file opens as a database at all, and every
// table, column, index, trigger and view in it is the program's own, as the
// program makes it), then, for the whole file, every page (the engine's
// integrity check of the whole file: each table and index, the list of free
// pages, pages used twice or by nothing). The structure takes some
// milliseconds whatever the file's size; the pages take time that grows
// with the file.
//
// What is found is said in the operator's words (a table, an index, the list
// of free pages, the file); the engine's own lines are kept apart, for the
// communication log.
//
// The file is read through a thin layer over the system's file access that
// counts the pages read: the engine checks every page of the file in one
// step that reports nothing until it ends, so the pages read are what tells
// how far the check has come, and a check stopped inside that step ends at
// its next read.

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

struct sqlite3;

class LogDatabaseCheck {
public:
    LogDatabaseCheck();
    ~LogDatabaseCheck();
    LogDatabaseCheck(const LogDatabaseCheck &) = delete;
    LogDatabaseCheck &operator=(const LogDatabaseCheck &) = delete;

    enum class Scope { Structure, WholeFile };
    struct Options {
        Scope scope = Scope::WholeFile;
        // How long a read waits for another program that holds the file.
        int busyWaitMs = 5000;
        // Run between the two steps (tests: another program takes the file
        // there). Runs on the checking thread.
        std::function<void()> betweenSteps;
        // How far the check of the pages has come: done of total (total 0:
        // not known yet), from the pages read. Runs on the checking thread,
        // inside the engine's reads: it must be quick.
        std::function<void(int done, int total)> progress;
    };
    struct Answer {
        // What is damaged, each in the operator's words (the text table in
        // force); empty: nothing found.
        QStringList damage;
        // The engine's own lines on what it found, for the communication log.
        QStringList diagnostic;
        // Not all that was asked was checked: another program held the file
        // (busy), the check was stopped, or the file could not be opened or
        // read for another reason (unreadable: moved away, a disk error).
        // What was found before is in damage; nothing can be said of the
        // rest.
        bool unchecked = false;
        bool busy = false;
        bool stopped = false;
        bool Unreadable() const { return unchecked && !busy && !stopped; }
        // unchecked: the engine's words on why, for the communication log;
        // Unreadable: why in the operator's words (the text table in force).
        QString why;
        QString cause;
    };
    Answer Run(const QString &path, const Options &options);
    // Stops a check under way (from any thread); a later Run stops at once.
    void Interrupt();
    // Page numbers as the findings write them: in order, runs joined
    // ("5, 7-9"; in Japanese "5、7～9").
    static QString PageRuns(QList<qint64> numbers);
    // For tests run as a user the system lets read anything: how the check
    // asks whether the program may read the file (the system's error
    // number, 0 when it may). Empty: the system is asked.
    static void SetAccessForTest(std::function<int(const QString &)> refusal);

private:
    std::mutex m_mutex;
    ::sqlite3 *m_engine = nullptr;
    std::atomic<bool> m_stop{false};
};
