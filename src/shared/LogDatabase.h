#pragma once
// The database layer: the one place that knows the log database is an SQLite
// file reached through Qt SQL. Everything else writes plain standard SQL with
// "?" placeholders and hands the values over as a list, so no value from data
// or from the user ever becomes part of an SQL text. Anything engine-specific
// (PRAGMA, table introspection, savepoints) stays in here, so the database can
// later move to a server without touching the callers.
//
// Connections: opening the same file again on the same thread shares the one
// connection that is already open (each open is a handle of its own and may be
// closed in any order). That keeps nested opens cheap and, more importantly,
// lets a store routine open the database inside a download that already holds
// a transaction: its own transaction then becomes a savepoint of the outer one
// instead of waiting on a lock that its own caller holds.

#include "shared/OaDate.h"

#include <QList>
#include <QPair>
#include <QtGlobal>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <string>
#include <vector>

class QSqlError;
class QSqlQuery;
struct sqlite3_stmt;

// How program values are stored, in one place.
namespace DbValue {
// Dates as "yyyy-MM-dd hh:mm:ss" text, so text order is date order.
QVariant date(OaDate d);
// YesNo columns hold -1 for True and 0 for False.
QVariant yesNo(bool b);
// A single-precision value as the double of its seven-significant-digit
// decimal form: 0.1f is stored as 0.1, not as 0.100000001490116.
QVariant single(float v);
// An identifier as the writers store and search it: a text that is blank
// after trimming stands as exactly blankCount blanks; any other text is kept
// unchanged (its own blanks too).
QString text(const QString &t, int blankCount);
// A text as the writers store and search it: an unset text is the empty
// text, never Null (a null QString would bind as Null and match nothing).
QString text(const QString &t);
// Reading back: Null or unreadable text gives the missing date.
OaDate toDate(const QVariant &v);
// Non-zero is True.
bool toYesNo(const QVariant &v);
} // namespace DbValue

// One row of a result. Column names are matched without regard to case.
class DbRow {
public:
    DbRow() = default;
    explicit DbRow(const QSqlRecord &record) : m_record(record) {}

    int count() const { return m_record.count(); }
    bool contains(const QString &column) const { return m_record.indexOf(column) >= 0; }
    // Null for a Null value and for a column the row does not have.
    QVariant value(const QString &column) const;
    QVariant value(int index) const { return m_record.value(index); }
    bool isNull(const QString &column) const { return value(column).isNull(); }
    QString columnName(int index) const { return m_record.fieldName(index); }

private:
    QSqlRecord m_record;
};

// A forward-only walk over a query's rows, for results too big to hold whole.
class DbCursor {
public:
    DbCursor();
    DbCursor(DbCursor &&) noexcept;
    DbCursor &operator=(DbCursor &&) noexcept;
    ~DbCursor();

    // False when the query could not run; lastError() says why.
    bool ok() const { return m_ok; }
    QString lastError() const { return m_error; }
    // Moves to the next row; false after the last one.
    bool next();
    DbRow row() const;
    QVariant value(const QString &column) const;
    // By position in the select list: no copy of the row, for large walks.
    QVariant value(int index) const;

private:
    friend class LogDatabase;
    // Keeps the connection alive for as long as the query needs it; declared
    // first so that the query goes before the connection does.
    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_ok = false;
    QString m_error;
};

// A forward-only walk that reads the engine's values by position, without a
// variant per value: for reads of tens of thousands of values (a board of
// every instrument) where the generic cursor's conversions cost most of the
// time. Reading a value as another kind converts it the way a variant of the
// stored value would be converted.
class DbReader {
public:
    DbReader();
    DbReader(DbReader &&) noexcept;
    DbReader &operator=(DbReader &&) noexcept;
    ~DbReader();

    // False when the query could not run or a row could not be read.
    bool ok() const { return m_ok; }
    QString lastError() const { return m_error; }
    // Moves to the next row; false after the last one or on an error.
    bool next();
    int columnCount() const { return m_columns; }
    QString columnName(int index) const;
    // A position outside the row reads as Null.
    bool isNull(int index) const;
    QVariant value(int index) const;
    // A text like the one before it in the same column is shared, not made
    // anew: names and units repeat down a whole table.
    QString text(int index);
    qint64 toInt64(int index) const;
    int toInt(int index) const { return int(toInt64(index)); }
    // As DbValue::toDate and DbValue::toYesNo read the same value.
    OaDate toDate(int index);
    bool toYesNo(int index) const;

private:
    friend class LogDatabase;
    bool valid(int index) const { return m_stmt && m_row && index >= 0 && index < m_columns; }

    // Keeps the connection alive for as long as the statement needs it.
    std::shared_ptr<void> m_keepAlive;
    sqlite3_stmt *m_stmt = nullptr;
    int m_columns = 0;
    bool m_ok = false, m_row = false;
    QString m_error;
    struct LastText {
        std::string bytes;
        QString text;
    };
    std::vector<LastText> m_last;
};

class LogDatabase {
public:
    LogDatabase();
    ~LogDatabase();
    LogDatabase(const LogDatabase &) = delete;
    LogDatabase &operator=(const LogDatabase &) = delete;

    // Opens an existing database file. A missing file, or one that is not a
    // database, is an error (nothing is created).
    bool open(const QString &path);
    // Makes a new database file at path; fails when a non-empty file is there.
    // Used by the schema creation only.
    bool create(const QString &path);
    // Rolls back what this handle began and did not finish, then lets go of
    // the connection (the last handle closes it).
    void close();
    bool isOpen() const { return m_conn != nullptr; }
    QString path() const;
    QString lastError() const { return m_error; }
    // Whether the last failure was the engine's waiting in vain for another
    // program that holds the file (a transaction of its own): the file may
    // well be sound.
    bool lastErrorBusy() const { return m_busy; }
    // Whether the last failure was the opening of a file that begins as an
    // SQLite database does but whose list of tables cannot be read: a
    // damaged log database, not a file of another kind.
    bool lastErrorDamaged() const { return m_damaged; }
    // Whether the last failure was the engine finding no room on the disk.
    bool lastErrorDiskFull() const { return m_diskFull; }
    // What the engine answered to the last failed statement, in kinds a
    // failure's cause is told by (None when the last failure was not the
    // engine's answer to a statement).
    enum class EngineAnswer {
        None,
        Busy,       // another connection holds the file
        Full,       // no room left for the file
        ReadOnly,   // the file was opened for reading only, or may not be changed
        CannotOpen, // a file the engine needs (its journal) could not be opened
        IoError,    // the system refused a read or a write of the file
        Other,
    };
    EngineAnswer lastEngineAnswer() const;
    // The system's error number behind the last failed statement, as the
    // engine saw it (0 when it saw none: a full disk, for one, is the
    // engine's own answer).
    int lastSystemError() const { return m_systemError; }
    // Whether the engine still holds a transaction open on the connection:
    // after a failed statement it may have rolled the whole transaction back
    // itself (a full disk, an I/O error), whatever transactionDepth() says.
    bool engineInTransaction() const;
    // Rows changed by every statement of the connection so far.
    qint64 totalChanges() const;

    // Runs one statement with its values bound to the "?" placeholders in order.
    bool exec(const QString &sql, const QVariantList &params = {});
    // Rows changed by the last successful exec().
    qint64 rowsAffected() const { return m_rowsAffected; }
    // Runs a query and reads all its rows.
    bool select(const QString &sql, const QVariantList &params, QList<DbRow> &rows);
    // Runs a query and reads its first row; found says whether there was one.
    bool selectFirst(const QString &sql, const QVariantList &params, DbRow &row, bool &found);
    // The first column of the first row (Null when there is no row).
    bool scalar(const QString &sql, const QVariantList &params, QVariant &value);
    // A forward-only cursor; check ok().
    DbCursor cursor(const QString &sql, const QVariantList &params = {});
    // A forward-only reader of the engine's values; check ok().
    DbReader reader(const QString &sql, const QVariantList &params = {});

    // The next free sequence number of a table of the program's own: the
    // largest SeqNo plus one, or 1 in an empty table. 0 on error.
    qint64 nextSeqNo(const QString &table);

    // Transactions nest: the outermost is a real transaction, the inner ones
    // are savepoints, so an inner rollback undoes only its own work. While
    // writes to the file are held (HoldWrites), the outermost is refused
    // with the reason given.
    bool transaction();
    // Holds the writes to the database at path (its stores, its deletions):
    // every statement on it that is not a read (whatever runs it: exec,
    // select, cursor or reader, inside a transaction or not) is refused with
    // `why` until ReleaseWrites, and so is each outermost transaction; reads
    // run. For a check of the file that has not answered yet: a store
    // through an index that lost its entries would store again what is
    // already there. One file at a time; the user-interface thread only.
    static void HoldWrites(const QString &path, const QString &why);
    static void ReleaseWrites();
    // Whether the writes to the database at path are held now (HoldWrites).
    static bool WritesHeld(const QString &path);
    // How far the check that holds the writes has come: `done` of `total`
    // steps (total 0: not known yet). Reported from the check's own thread,
    // read by whatever waits for the check to answer.
    static void ReportHoldProgress(int done, int total);
    static void HoldProgress(int &done, int &total);

    // A file by what stays the same while it is renamed and differs for
    // another file put at its path: its device and inode number.
    struct FileIdentity {
        quint64 device = 0, inode = 0;
        bool folder = false;
        // False for nothing at all (nothing at the path).
        bool known() const { return inode != 0; }
        bool operator==(const FileIdentity &) const = default;
    };
    // What is at path now (not known: nothing is).
    static FileIdentity IdentityAt(const QString &path);
    // Why `now` is not the file `expected`, in the operator's words: gone
    // from its path, a folder in its place, another file in its place; empty
    // when it is that file.
    static QString IdentityCause(const FileIdentity &now, const FileIdentity &expected);
    // A check of the database at path that found nothing wrong read `file`:
    // from now on a write to that path goes to that file only; anything else
    // at the path is refused, with why. (From any thread.)
    static void NoteChecked(const QString &path, const FileIdentity &file);
    // Why the file at path is not the one its last check read (gone, a
    // folder or another file in its place); empty when it is, or when no
    // check noted one.
    static QString CheckedFileCause(const QString &path);
    // The program let go of the database at path (its check found it
    // damaged or could not read it): every write to it is refused with
    // `why`, whoever kept its path, until a check finds the file sound
    // again.
    static void LetGo(const QString &path, const QString &why);
    static bool LetGoOf(const QString &path);
    // For tests: no file let go of, no check's file noted, as at the start.
    static void ForgetGateForTest();
    bool commit();
    bool rollback();
    // Depth of the connection's open transactions (shared by nested handles).
    int transactionDepth() const;

    // Introspection, case-insensitive like the rest of the SQL.
    // Whether the table exists: false when the check could not run
    // (lastError() says why), else true with exists set. A reader must tell
    // the two apart, or a damaged file would read as one without the table.
    bool tableExists(const QString &table, bool &exists);
    bool columnExists(const QString &table, const QString &column);
    QStringList tables();
    QStringList columns(const QString &table);
    // Adds a column to an existing table (upgrade of an older file).
    bool addColumn(const QString &table, const QString &column, const QString &sqlType);

    struct Connection;

private:
    bool attach(const QString &path, bool mustExist);
    bool prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &params);
    // The connection's prepared statement for sql (prepared on first use);
    // null with lastError() when it cannot be prepared. returnsRows: the
    // statement is a query, checked against schema changes.
    struct Statement;
    Statement *statement(const QString &sql, bool returnsRows);
    bool runStatement(Statement &st, const QString &sql, const QVariantList &params);
    bool runNative(Statement &st, const QString &sql, const QVariantList &params);
    bool fail(const QString &message);
    // Also notes whether the engine's error says the file is held elsewhere.
    bool fail(const QSqlError &error);
    // Notes the engine's answer to the statement that failed last: code is
    // its result code as the statement gave it.
    void noteEngineAnswer(int code);

    std::shared_ptr<Connection> m_conn;
    int m_ownTransactions = 0; // transactions this handle began and has not ended
    QString m_error;
    bool m_busy = false;
    bool m_damaged = false;
    bool m_diskFull = false;
    int m_engineCode = 0;  // the engine's extended result code of the last failure
    int m_systemError = 0; // the system's errno behind it
    qint64 m_rowsAffected = 0;
};

// Scope guard: rolls back unless commit() was called.
class DbTransaction {
public:
    explicit DbTransaction(LogDatabase &db) : m_db(db), m_active(db.transaction()) {}
    ~DbTransaction()
    {
        if (m_active)
            m_db.rollback();
    }
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    // False when the transaction could not be begun.
    bool isActive() const { return m_active; }
    bool commit()
    {
        if (!m_active)
            return false;
        m_active = false;
        return m_db.commit();
    }
    bool rollback()
    {
        if (!m_active)
            return false;
        m_active = false;
        return m_db.rollback();
    }

private:
    LogDatabase &m_db;
    bool m_active;
};
