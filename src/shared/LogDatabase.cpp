#include "shared/LogDatabase.h"

#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

// ---------------------------------------------------------------- values

namespace DbValue {

QVariant date(OaDate d)
{
    return d.toIsoText();
}

QVariant yesNo(bool b)
{
    return b ? -1 : 0;
}

QVariant single(float v)
{
    if (!std::isfinite(v))
        return QVariant(double(v));
    if (v == 0.0f)
        return 0.0; // the text of -0 reads back as 0
    const double x = v;
    // The value of its seven-digit decimal text, without making the text a
    // QString (a download stores some 50,000 of them). The standard rounding
    // breaks an exact tie to even where Qt's text rounds it away from zero,
    // so a value that may sit exactly halfway goes Qt's way.
    char buf[48];
    const auto eight = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 7);
    const char *mark = std::find(buf, eight.ptr, 'e');
    double back = 0;
    std::from_chars(buf, eight.ptr, back);
    if (eight.ec != std::errc() || (back == x && mark > buf && mark[-1] == '5'))
        return QString::number(x, 'g', 7).toDouble();
    const auto seven = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 6);
    double rounded = 0;
    std::from_chars(buf, seven.ptr, rounded);
    return rounded;
}

QString text(const QString &t, int blankCount)
{
    if (t.trimmed().isEmpty())
        return QString(qMax(0, blankCount), QLatin1Char(' '));
    return t;
}

QString text(const QString &t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

OaDate toDate(const QVariant &v)
{
    if (v.isNull())
        return OaDate::missing();
    return OaDate::fromIsoText(v.toString());
}

bool toYesNo(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

} // namespace DbValue

// ---------------------------------------------------------------- rows

QVariant DbRow::value(const QString &column) const
{
    const int i = m_record.indexOf(column);
    return i < 0 ? QVariant() : m_record.value(i);
}

DbCursor::DbCursor() = default;
DbCursor::DbCursor(DbCursor &&) noexcept = default;
DbCursor &DbCursor::operator=(DbCursor &&) noexcept = default;
DbCursor::~DbCursor() = default;

bool DbCursor::next()
{
    if (!m_ok || !m_query)
        return false;
    if (m_query->next())
        return true;
    // The end of the rows and a row the engine could not read both stop the
    // walk; only the second is an error, and the walk's caller must tell them
    // apart, or a broken table would read as a short one.
    const QSqlError error = m_query->lastError();
    if (error.isValid()) {
        m_ok = false;
        m_error = error.text();
    }
    return false;
}

DbRow DbCursor::row() const
{
    return m_query ? DbRow(m_query->record()) : DbRow();
}

QVariant DbCursor::value(const QString &column) const
{
    return row().value(column);
}

QVariant DbCursor::value(int index) const
{
    return m_query ? m_query->value(index) : QVariant();
}

// ---------------------------------------------------------------- connections

// A prepared statement of a connection; see Connection::statements.
struct LogDatabase::Statement {
    std::unique_ptr<QSqlQuery> query;
    qsizetype paramCount = -1; // values of the last run that went through
    // The engine's own statement under the query, for statements run without
    // reading rows; null when the driver does not hand it out.
    sqlite3_stmt *native = nullptr;
};

struct LogDatabase::Connection {
    QString name;
    QString path;
    // The file the connection opened (what was at its path just after).
    FileIdentity identity;
    int depth = 0; // open transactions: 1 = BEGIN, more = savepoints

    // Prepared statements by SQL text. A download stores thousands of rows
    // through a handful of statements; preparing each anew cost more than
    // running it. Every statement is reset after use, so none holds a lock.
    std::unordered_map<QString, Statement> statements;
    static constexpr qsizetype kMaxStatements = 128;
    // A statement that returns rows keeps the column count it was prepared
    // with; run again after a change of the schema it would write past that
    // (Qt SQL sizes its row buffer at prepare time). Such statements are
    // dropped whenever the file's schema version moved.
    std::unique_ptr<QSqlQuery> schemaQuery;
    qint64 schemaVersion = -1;

    ~Connection()
    {
        // The statements go before the connection they were prepared on.
        statements.clear();
        schemaQuery.reset();
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
};

namespace {

std::atomic<quint64> g_connectionCounter{0};

// Open connections of this thread by file, shared by nested opens.
QHash<QString, std::weak_ptr<LogDatabase::Connection>> &threadConnections()
{
    thread_local QHash<QString, std::weak_ptr<LogDatabase::Connection>> map;
    return map;
}

QString fileKey(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

// Table and column names reach SQL text only from the program's own constants;
// this refuses anything else so that a slip can never become an injection.
bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

LogDatabase::LogDatabase() = default;

LogDatabase::~LogDatabase()
{
    close();
}

bool LogDatabase::fail(const QString &message)
{
    m_error = message;
    m_busy = false;
    m_damaged = false;
    m_diskFull = false;
    m_engineCode = 0;
    m_systemError = 0;
    return false;
}

namespace {
// Whether an engine's result code says another connection holds the file.
bool busyCode(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}
} // namespace

bool LogDatabase::fail(const QSqlError &error)
{
    fail(error.text());
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    m_busy = number && busyCode(code);
    m_diskFull = number && (code & 0xff) == SQLITE_FULL;
    if (number)
        noteEngineAnswer(code);
    return false;
}

namespace {
// The engine under a connection; null when the driver does not hand it out.
sqlite3 *engineOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}
} // namespace

void LogDatabase::noteEngineAnswer(int code)
{
    m_engineCode = code;
    m_systemError = 0;
    sqlite3 *engine = m_conn ? engineOf(m_conn->db()) : nullptr;
    if (!engine)
        return;
    // The driver may hand over the primary code only: the engine still
    // knows the extended one of the same failure.
    const int extended = sqlite3_extended_errcode(engine);
    if ((extended & 0xff) == (code & 0xff))
        m_engineCode = extended;
    // The system's error is kept by the engine only for these answers (and
    // left from an older failure otherwise).
    const int primary = m_engineCode & 0xff;
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
        m_systemError = sqlite3_system_errno(engine);
}

LogDatabase::EngineAnswer LogDatabase::lastEngineAnswer() const
{
    switch (m_engineCode & 0xff) {
    case SQLITE_OK:
        return EngineAnswer::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineAnswer::Busy;
    case SQLITE_FULL:
        return EngineAnswer::Full;
    case SQLITE_READONLY:
        return EngineAnswer::ReadOnly;
    case SQLITE_CANTOPEN:
        return EngineAnswer::CannotOpen;
    case SQLITE_IOERR:
        return EngineAnswer::IoError;
    default:
        return EngineAnswer::Other;
    }
}

bool LogDatabase::engineInTransaction() const
{
    sqlite3 *engine = m_conn ? engineOf(m_conn->db()) : nullptr;
    return engine && sqlite3_get_autocommit(engine) == 0;
}

qint64 LogDatabase::totalChanges() const
{
    sqlite3 *engine = m_conn ? engineOf(m_conn->db()) : nullptr;
    return engine ? qint64(sqlite3_total_changes64(engine)) : 0;
}

QString LogDatabase::path() const
{
    return m_conn ? m_conn->path : QString();
}

bool LogDatabase::open(const QString &path)
{
    return attach(path, true);
}

bool LogDatabase::create(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.exists() && fi.size() > 0)
        return fail(modMain::LoadResText(CauseTexts::kFileExistsAlready, path));
    return attach(path, false);
}

namespace {
// Whether the file begins with the engine's own mark ("SQLite format 3" and
// a zero byte), which every database file it writes begins with.
bool beginsAsDatabase(const QString &path)
{
    constexpr char kMark[] = "SQLite format 3"; // 16 bytes, the zero byte included
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(sizeof kMark) == QByteArray(kMark, sizeof kMark);
}
} // namespace

bool LogDatabase::attach(const QString &path, bool mustExist)
{
    close();
    m_error.clear();
    if (path.isEmpty())
        return fail(modMain::LoadResText(CauseTexts::kNoDatabaseNamed));
    const QFileInfo fi(path);
    if (mustExist && !fi.isFile())
        return fail(modMain::LoadResText(CauseTexts::kDatabaseMissing, path));

    const QString key = fileKey(path);
    auto &map = threadConnections();
    if (auto existing = map.value(key).lock()) {
        m_conn = existing;
        return true;
    }

    auto conn = std::make_shared<Connection>();
    conn->name = QStringLiteral("morvex-db-%1").arg(++g_connectionCounter);
    conn->path = key;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn->name);
        db.setDatabaseName(key);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            const QString err = db.lastError().text();
            return fail(modMain::LoadResText(CauseTexts::kDatabaseNotOpened, path, err));
        }
        // SQLite opens lazily: touch the file so that a file that is not a
        // database is refused here and not in the middle of some store.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError error = probe.lastError();
            probe = QSqlQuery();
            // A database another program holds (a write transaction of its
            // own) is a log database all the same: only busy.
            fail(error);
            if (m_busy)
                return false;
            // A file that begins as an SQLite database is one, damaged where
            // its list of tables lies: told as damage, never as a file of
            // another kind, which the operator might delete.
            if (beginsAsDatabase(path)) {
                fail(modMain::LoadResText(CauseTexts::kDatabaseUnreadable, path, error.text()));
                m_damaged = true;
                return false;
            }
            return fail(modMain::LoadResText(CauseTexts::kNotALogDatabase, path, error.text()));
        }
        probe.finish();
        // A download writes a few megabytes in one transaction: a page cache
        // that holds them all writes each page once, and the statement
        // journals of its savepoints stay in memory. Neither touches the
        // durability of the commit (the rollback journal is a synced file).
        probe.exec(QStringLiteral("PRAGMA cache_size = -32768"));
        probe.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    }
    conn->identity = IdentityAt(key);
    map.insert(key, conn);
    m_conn = conn;
    return true;
}

void LogDatabase::close()
{
    while (m_conn && m_ownTransactions > 0)
        rollback();
    m_ownTransactions = 0;
    if (!m_conn)
        return;
    const QString key = m_conn->path;
    m_conn.reset();
    auto &map = threadConnections();
    if (map.value(key).expired())
        map.remove(key);
}

namespace {
// The engine's own statement under a prepared query; null when the driver
// does not hand it out.
sqlite3_stmt *nativeOf(const QSqlQuery &q)
{
    if (const QSqlResult *r = q.result()) {
        const QVariant handle = r->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
            return *static_cast<sqlite3_stmt *const *>(handle.constData());
    }
    return nullptr;
}
} // namespace

LogDatabase::Statement *LogDatabase::statement(const QString &sql, bool returnsRows)
{
    if (!m_conn) {
        fail(modMain::LoadResText(CauseTexts::kNotOpen));
        return nullptr;
    }
    if (m_conn->depth > 0 && !engineInTransaction()) {
        // The engine rolled the transaction back itself after a failure: a
        // statement now would run, and be kept, outside it. The answer that
        // ended it stays the last one.
        m_error = modMain::LoadResText(CauseTexts::kTransactionEnded);
        return nullptr;
    }
    auto &cache = m_conn->statements;
    if (returnsRows) {
        auto &probe = m_conn->schemaQuery;
        if (!probe) {
            probe = std::make_unique<QSqlQuery>(m_conn->db());
            probe->setForwardOnly(true);
            if (!probe->prepare(QStringLiteral("PRAGMA schema_version"))) {
                fail(probe->lastError());
                probe.reset();
                return nullptr;
            }
        }
        if (!probe->exec() || !probe->next()) {
            fail(probe->lastError());
            probe->finish();
            return nullptr;
        }
        const qint64 version = probe->value(0).toLongLong();
        probe->finish();
        if (version != m_conn->schemaVersion) {
            cache.clear();
            // A statement prepared now would still be compiled against the
            // schema this connection read before (another connection may
            // have changed it): have SQLite read it anew first.
            QSqlQuery refresh(m_conn->db());
            if (!refresh.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                fail(refresh.lastError());
                return nullptr;
            }
            refresh.finish();
            m_conn->schemaVersion = version;
        }
    }
    auto it = cache.find(sql);
    if (it != cache.end())
        return &it->second;
    auto q = std::make_unique<QSqlQuery>(m_conn->db());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        fail(q->lastError());
        return nullptr;
    }
    // SQL texts are the program's own constants, so the set stays small;
    // the bound only keeps a slip from growing it without end.
    if (cache.size() >= Connection::kMaxStatements)
        cache.clear();
    Statement &st = cache[sql];
    st.query = std::move(q);
    st.native = nativeOf(*st.query);
    return &st;
}

namespace {

// Whether every value is of a kind bound here exactly as Qt's SQLite driver
// binds it; anything else goes the driver's way.
bool nativelyBindable(const QVariantList &params)
{
    for (const QVariant &v : params) {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::QString:
        case QMetaType::QByteArray:
            break;
        default:
            return false;
        }
    }
    return true;
}

// how: SQLITE_STATIC when the values outlive the run (they are the
// caller's), SQLITE_TRANSIENT when the statement keeps running after the
// call that bound them has returned.
int bindNative(sqlite3_stmt *st, int index, const QVariant &v, sqlite3_destructor_type how = SQLITE_STATIC)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(st, index);
    case QMetaType::Int:
    case QMetaType::Bool:
        return v.isNull() ? sqlite3_bind_null(st, index) : sqlite3_bind_int(st, index, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return v.isNull() ? sqlite3_bind_null(st, index) : sqlite3_bind_int64(st, index, v.toLongLong());
    case QMetaType::Double:
        return v.isNull() ? sqlite3_bind_null(st, index) : sqlite3_bind_double(st, index, v.toDouble());
    case QMetaType::QString: {
        // A null text is Null; an empty one is the empty text, never Null.
        const QString *text = static_cast<const QString *>(v.constData());
        if (text->isNull())
            return sqlite3_bind_null(st, index);
        if (text->isEmpty())
            return sqlite3_bind_text(st, index, "", 0, SQLITE_STATIC);
        return sqlite3_bind_text16(st, index, text->utf16(), int(text->size() * sizeof(QChar)), how);
    }
    case QMetaType::QByteArray: {
        const QByteArray *bytes = static_cast<const QByteArray *>(v.constData());
        if (bytes->isNull())
            return sqlite3_bind_null(st, index);
        return sqlite3_bind_blob(st, index, bytes->constData(), int(bytes->size()), how);
    }
    default:
        return SQLITE_MISUSE;
    }
}

// Whether the statement would change the file while its writes are held
// (LogDatabase::HoldWrites); defined with the hold below.
QString writeRefusal(const LogDatabase::Connection &c, sqlite3_stmt *st);

// The error text the driver would give for a failed run.
QString engineError(sqlite3_stmt *st, const char *what)
{
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))),
                                       QLatin1String(what));
}

} // namespace

bool LogDatabase::runNative(Statement &st, const QString &sql, const QVariantList &params)
{
    // Binding through the driver names every value and copies it twice;
    // a download binds some 300,000 values, so the rows that are only
    // written are bound and run on the engine's statement directly.
    sqlite3_stmt *h = st.native;
    const bool neverRan = st.paramCount < 0;
    auto refuse = [&](const QString &why) {
        sqlite3_reset(h);
        sqlite3_clear_bindings(h);
        if (neverRan)
            m_conn->statements.erase(sql); // prepare it anew next time
        return fail(why);
    };
    if (const QString why = writeRefusal(*m_conn, h); !why.isEmpty())
        return refuse(why);
    if (sqlite3_bind_parameter_count(h) != params.size())
        return refuse(QStringLiteral("Parameter count mismatch"));
    sqlite3_reset(h);
    sqlite3_clear_bindings(h);
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (bindNative(h, int(i) + 1, params[i]) != SQLITE_OK)
            return refuse(engineError(h, "Unable to bind parameters"));
    }
    int rc;
    do {
        rc = sqlite3_step(h);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        refuse(engineError(h, "Unable to fetch row"));
        m_busy = busyCode(rc);
        m_diskFull = (rc & 0xff) == SQLITE_FULL;
        noteEngineAnswer(rc);
        return false;
    }
    m_rowsAffected = sqlite3_changes(sqlite3_db_handle(h));
    // Let go of the values (they are the caller's) and of any lock.
    sqlite3_reset(h);
    sqlite3_clear_bindings(h);
    st.paramCount = params.size();
    return true;
}

bool LogDatabase::runStatement(Statement &st, const QString &sql, const QVariantList &params)
{
    // A cached statement keeps the values of its last run: a call with
    // another number of values must fail as a fresh statement would, never
    // run with some of the old values.
    if (st.paramCount >= 0 && params.size() != st.paramCount)
        return fail(QStringLiteral("Parameter count mismatch"));
    if (const QString why = writeRefusal(*m_conn, st.native); !why.isEmpty())
        return fail(why);
    QSqlQuery &q = *st.query;
    for (qsizetype i = 0; i < params.size(); ++i)
        q.bindValue(int(i), params[i]);
    if (!q.exec()) {
        const QSqlError why = q.lastError();
        q.finish();
        if (st.paramCount < 0)
            m_conn->statements.erase(sql); // never ran: prepare it anew next time
        return fail(why);
    }
    st.paramCount = params.size();
    return true;
}

bool LogDatabase::prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    if (!m_conn)
        return fail(modMain::LoadResText(CauseTexts::kNotOpen));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fail(q.lastError());
    if (const QString why = writeRefusal(*m_conn, nativeOf(q)); !why.isEmpty()) {
        q.finish();
        return fail(why);
    }
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        return fail(q.lastError());
    return true;
}

bool LogDatabase::exec(const QString &sql, const QVariantList &params)
{
    m_rowsAffected = 0;
    Statement *st = statement(sql, false);
    if (!st)
        return false;
    if (st->native && nativelyBindable(params)) {
        if (st->paramCount >= 0 && params.size() != st->paramCount)
            return fail(QStringLiteral("Parameter count mismatch"));
        return runNative(*st, sql, params);
    }
    if (!runStatement(*st, sql, params))
        return false;
    m_rowsAffected = st->query->numRowsAffected();
    st->query->finish();
    return true;
}

bool LogDatabase::select(const QString &sql, const QVariantList &params, QList<DbRow> &rows)
{
    rows.clear();
    Statement *st = statement(sql, true);
    if (!st || !runStatement(*st, sql, params))
        return false;
    QSqlQuery &q = *st->query;
    while (q.next())
        rows.append(DbRow(q.record()));
    const QSqlError error = q.lastError();
    q.finish();
    if (error.isValid())
        return fail(error);
    return true;
}

bool LogDatabase::selectFirst(const QString &sql, const QVariantList &params, DbRow &row, bool &found)
{
    found = false;
    row = DbRow();
    Statement *st = statement(sql, true);
    if (!st || !runStatement(*st, sql, params))
        return false;
    QSqlQuery &q = *st->query;
    if (q.next()) {
        row = DbRow(q.record());
        found = true;
    }
    const QSqlError error = q.lastError();
    q.finish();
    if (!found && error.isValid())
        return fail(error);
    return true;
}

bool LogDatabase::scalar(const QString &sql, const QVariantList &params, QVariant &value)
{
    value = QVariant();
    DbRow row;
    bool found = false;
    if (!selectFirst(sql, params, row, found))
        return false;
    if (found && row.count() > 0)
        value = row.value(0);
    return true;
}

DbCursor LogDatabase::cursor(const QString &sql, const QVariantList &params)
{
    DbCursor c;
    if (!m_conn) {
        c.m_error = modMain::LoadResText(CauseTexts::kNotOpen);
        return c;
    }
    c.m_keepAlive = m_conn;
    c.m_query = std::make_unique<QSqlQuery>(m_conn->db());
    c.m_ok = prepareAndRun(*c.m_query, sql, params);
    if (!c.m_ok)
        c.m_error = m_error;
    return c;
}

DbReader LogDatabase::reader(const QString &sql, const QVariantList &params)
{
    DbReader r;
    auto refuse = [&r](const QString &why) {
        r.m_error = why;
        r.m_ok = false;
        return std::move(r);
    };
    if (!m_conn)
        return refuse(modMain::LoadResText(CauseTexts::kNotOpen));
    const QVariant handle = m_conn->db().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return refuse(QStringLiteral("The database engine cannot be reached."));
    sqlite3 *engine = *static_cast<sqlite3 *const *>(handle.constData());
    r.m_keepAlive = m_conn;
    if (sqlite3_prepare16_v2(engine, sql.utf16(), int(sql.size() * sizeof(QChar)), &r.m_stmt, nullptr) !=
        SQLITE_OK)
        return refuse(
            QStringLiteral("%1 Unable to execute statement").arg(QString::fromUtf8(sqlite3_errmsg(engine))));
    if (!r.m_stmt)
        return refuse(QStringLiteral("No statement to run."));
    if (const QString why = writeRefusal(*m_conn, r.m_stmt); !why.isEmpty())
        return refuse(why);
    if (!nativelyBindable(params))
        return refuse(QStringLiteral("A value of this kind cannot be bound."));
    if (sqlite3_bind_parameter_count(r.m_stmt) != params.size())
        return refuse(QStringLiteral("Parameter count mismatch"));
    for (qsizetype i = 0; i < params.size(); ++i)
        if (bindNative(r.m_stmt, int(i) + 1, params[i], SQLITE_TRANSIENT) != SQLITE_OK)
            return refuse(engineError(r.m_stmt, "Unable to bind parameters"));
    r.m_columns = sqlite3_column_count(r.m_stmt);
    r.m_last.resize(size_t(r.m_columns));
    r.m_ok = true;
    return r;
}

// ---------------------------------------------------------------- reader

DbReader::DbReader() = default;

DbReader::DbReader(DbReader &&other) noexcept
{
    *this = std::move(other);
}

DbReader &DbReader::operator=(DbReader &&other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_keepAlive = std::move(other.m_keepAlive);
        m_columns = std::exchange(other.m_columns, 0);
        m_ok = std::exchange(other.m_ok, false);
        m_row = std::exchange(other.m_row, false);
        m_error = std::move(other.m_error);
        m_last = std::move(other.m_last);
    }
    return *this;
}

DbReader::~DbReader()
{
    // The statement goes before the connection it was prepared on.
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool DbReader::next()
{
    m_row = false;
    if (!m_ok || !m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_row = true;
        return true;
    }
    if (rc != SQLITE_DONE) {
        m_ok = false;
        m_error = engineError(m_stmt, "Unable to fetch row");
    }
    // Done: let go of the read lock now, not when the reader goes.
    sqlite3_reset(m_stmt);
    return false;
}

QString DbReader::columnName(int index) const
{
    if (!m_stmt || index < 0 || index >= m_columns)
        return {};
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

bool DbReader::isNull(int index) const
{
    return !valid(index) || sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

QVariant DbReader::value(int index) const
{
    if (!valid(index))
        return {};
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(m_stmt, index);
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, index));
    }
    case SQLITE_TEXT: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, index));
    }
    default:
        return {};
    }
}

QString DbReader::text(int index)
{
    if (!valid(index))
        return {};
    if (sqlite3_column_type(m_stmt, index) != SQLITE_TEXT)
        return value(index).toString();
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    const size_t size = size_t(sqlite3_column_bytes(m_stmt, index));
    LastText &last = m_last[size_t(index)];
    if (last.text.isNull() || last.bytes.size() != size || std::memcmp(last.bytes.data(), data, size) != 0) {
        last.bytes.assign(data, size);
        last.text = QString::fromUtf8(data, qsizetype(size));
        if (last.text.isNull())
            last.text = QLatin1String(""); // an empty text is not Null
    }
    return last.text;
}

qint64 DbReader::toInt64(int index) const
{
    if (!valid(index))
        return 0;
    if (sqlite3_column_type(m_stmt, index) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_stmt, index);
    return value(index).toLongLong();
}

OaDate DbReader::toDate(int index)
{
    if (isNull(index))
        return OaDate::missing();
    // The stored form "yyyy-MM-dd hh:mm:ss" straight from the engine's bytes;
    // anything else goes the general way.
    if (sqlite3_column_type(m_stmt, index) == SQLITE_TEXT && sqlite3_column_bytes(m_stmt, index) == 19) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        auto digits = [t](int at, int n) {
            int v = 0;
            for (int i = at; i < at + n; ++i) {
                if (t[i] < '0' || t[i] > '9')
                    return -1;
                v = v * 10 + (t[i] - '0');
            }
            return v;
        };
        if (t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':') {
            const int y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2);
            const int h = digits(11, 2), mi = digits(14, 2), sec = digits(17, 2);
            if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && sec >= 0 && QDate::isValid(y, mo, d) &&
                QTime::isValid(h, mi, sec))
                return OaDate::fromParts(y, mo, d, h, mi, sec);
        }
    }
    return OaDate::fromIsoText(text(index));
}

bool DbReader::toYesNo(int index) const
{
    return !isNull(index) && toInt64(index) != 0;
}

qint64 LogDatabase::nextSeqNo(const QString &table)
{
    if (!isIdentifier(table)) {
        fail(QStringLiteral("Invalid table name."));
        return 0;
    }
    QVariant v;
    if (!scalar(QStringLiteral("SELECT Max(SeqNo) AS MaxSeq FROM %1").arg(table), {}, v))
        return 0;
    return v.isNull() ? 1 : v.toLongLong() + 1;
}

namespace {
// The file whose writes are held, and why (LogDatabase::HoldWrites).
QString g_heldFile;
QString g_heldWhy;
// The holding check's progress (LogDatabase::ReportHoldProgress), written
// from the check's thread.
std::atomic<int> g_holdDone{0};
std::atomic<int> g_holdTotal{0};

// The files the program let go of, and why (LogDatabase::LetGo); the file
// each check that found nothing wrong read, by its path
// (LogDatabase::NoteChecked). Noted from a check's own thread.
std::mutex g_gateMutex;
QHash<QString, QString> g_letGo;
QHash<QString, LogDatabase::FileIdentity> g_checked;

// Every statement passes here before it runs, so no writer can forget the
// gate: whatever would change the file (an insert, an update, a deletion, a
// change of the schema) is refused while the file's writes are held, once
// the program has let go of the file, and when the file is not the one its
// check read; a read, and the beginning and end of a transaction, which
// change nothing by themselves, run. A statement the engine does not show
// is taken for a write. The gate is asked only of a statement that is not a
// read, so a check reading the file on a thread of its own never touches
// it. Empty: the statement may run.
QString writeRefusal(const LogDatabase::Connection &c, sqlite3_stmt *st)
{
    if (st && sqlite3_stmt_readonly(st))
        return QString();
    if (!g_heldFile.isEmpty() && c.path == g_heldFile)
        return g_heldWhy;
    LogDatabase::FileIdentity checked;
    {
        const std::lock_guard<std::mutex> guard(g_gateMutex);
        if (const auto it = g_letGo.constFind(c.path); it != g_letGo.cend())
            return *it;
        checked = g_checked.value(c.path);
    }
    if (!checked.known())
        return QString();
    // The connection went to another file than the one checked, or, outside
    // a transaction (whose lock keeps the file it began on), the file left
    // its path since the connection was opened: a write would go where no
    // check looked.
    QString cause = LogDatabase::IdentityCause(c.identity, checked);
    if (cause.isEmpty() && c.depth == 0)
        cause = LogDatabase::IdentityCause(LogDatabase::IdentityAt(c.path), checked);
    return cause.isEmpty() ? QString()
                           : modMain::LoadResText(CauseTexts::kNotTheFileChecked, c.path, cause);
}
} // namespace

LogDatabase::FileIdentity LogDatabase::IdentityAt(const QString &path)
{
    FileIdentity id;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.folder = S_ISDIR(st.st_mode);
    return id;
}

QString LogDatabase::IdentityCause(const FileIdentity &now, const FileIdentity &expected)
{
    if (now == expected)
        return QString();
    if (!now.known())
        return modMain::LoadResText(CauseTexts::kFileGone);
    return modMain::LoadResText(now.folder ? CauseTexts::kFolderInItsPlace
                                           : CauseTexts::kOtherFileInItsPlace);
}

void LogDatabase::NoteChecked(const QString &path, const FileIdentity &file)
{
    const QString key = fileKey(path);
    const std::lock_guard<std::mutex> guard(g_gateMutex);
    g_checked.insert(key, file);
    // Checked again and found sound: the program may take the file again.
    g_letGo.remove(key);
}

void LogDatabase::LetGo(const QString &path, const QString &why)
{
    const QString key = fileKey(path);
    const std::lock_guard<std::mutex> guard(g_gateMutex);
    g_letGo.insert(key, why);
}

bool LogDatabase::LetGoOf(const QString &path)
{
    const QString key = fileKey(path);
    const std::lock_guard<std::mutex> guard(g_gateMutex);
    return g_letGo.contains(key);
}

void LogDatabase::ForgetGateForTest()
{
    const std::lock_guard<std::mutex> guard(g_gateMutex);
    g_letGo.clear();
    g_checked.clear();
}

QString LogDatabase::CheckedFileCause(const QString &path)
{
    FileIdentity checked;
    {
        const std::lock_guard<std::mutex> guard(g_gateMutex);
        checked = g_checked.value(fileKey(path));
    }
    return checked.known() ? IdentityCause(IdentityAt(path), checked) : QString();
}

void LogDatabase::HoldWrites(const QString &path, const QString &why)
{
    g_heldFile = fileKey(path);
    g_heldWhy = why;
    g_holdDone = 0;
    g_holdTotal = 0;
}

void LogDatabase::ReleaseWrites()
{
    g_heldFile.clear();
    g_heldWhy.clear();
    g_holdDone = 0;
    g_holdTotal = 0;
}

bool LogDatabase::WritesHeld(const QString &path)
{
    return !g_heldFile.isEmpty() && fileKey(path) == g_heldFile;
}

void LogDatabase::ReportHoldProgress(int done, int total)
{
    g_holdTotal = total;
    g_holdDone = done;
}

void LogDatabase::HoldProgress(int &done, int &total)
{
    total = g_holdTotal;
    done = g_holdDone;
}

bool LogDatabase::transaction()
{
    if (!m_conn)
        return fail(modMain::LoadResText(CauseTexts::kNotOpen));
    const int depth = m_conn->depth;
    if (depth == 0) {
        // Asked as a write: a transaction is begun to write.
        if (const QString why = writeRefusal(*m_conn, nullptr); !why.isEmpty())
            return fail(why);
    }
    const QString sql = depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT sp%1").arg(depth);
    if (!exec(sql))
        return false;
    ++m_conn->depth;
    ++m_ownTransactions;
    return true;
}

bool LogDatabase::commit()
{
    if (!m_conn || m_conn->depth == 0)
        return fail(QStringLiteral("No transaction is open."));
    const int depth = m_conn->depth - 1;
    const QString sql = depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(depth);
    if (!exec(sql))
        return false;
    --m_conn->depth;
    if (m_ownTransactions > 0)
        --m_ownTransactions;
    return true;
}

bool LogDatabase::rollback()
{
    if (!m_conn || m_conn->depth == 0)
        return fail(QStringLiteral("No transaction is open."));
    const int depth = m_conn->depth - 1;
    bool ok;
    sqlite3 *engine = engineOf(m_conn->db());
    if (engine && sqlite3_get_autocommit(engine) != 0) {
        // The engine rolled the whole transaction back itself (a full disk,
        // an I/O error): nothing is left to undo, and a statement now would
        // run outside any transaction.
        ok = true;
    } else if (depth == 0) {
        ok = exec(QStringLiteral("ROLLBACK"));
    } else {
        ok = exec(QStringLiteral("ROLLBACK TO sp%1").arg(depth));
        ok = exec(QStringLiteral("RELEASE sp%1").arg(depth)) && ok;
    }
    // The level is gone either way: a failed ROLLBACK leaves SQLite outside
    // the transaction too.
    --m_conn->depth;
    if (m_ownTransactions > 0)
        --m_ownTransactions;
    return ok;
}

int LogDatabase::transactionDepth() const
{
    return m_conn ? m_conn->depth : 0;
}

QStringList LogDatabase::tables()
{
    QStringList names;
    QList<DbRow> rows;
    if (select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
               {}, rows)) {
        for (const DbRow &r : rows)
            names << r.value(0).toString();
    }
    return names;
}

bool LogDatabase::tableExists(const QString &table, bool &exists)
{
    exists = false;
    QVariant v;
    if (!scalar(QStringLiteral(
                    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                {table}, v))
        return false;
    exists = v.toLongLong() > 0;
    return true;
}

QStringList LogDatabase::columns(const QString &table)
{
    QStringList names;
    QList<DbRow> rows;
    if (select(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}, rows)) {
        for (const DbRow &r : rows)
            names << r.value(0).toString();
    }
    return names;
}

bool LogDatabase::columnExists(const QString &table, const QString &column)
{
    QVariant v;
    if (!scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                {table, column}, v))
        return false;
    return v.toLongLong() > 0;
}

bool LogDatabase::addColumn(const QString &table, const QString &column, const QString &sqlType)
{
    static const QRegularExpression typeRe(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*(\\([0-9]+\\))?$"));
    if (!isIdentifier(table) || !isIdentifier(column) || !typeRe.match(sqlType).hasMatch())
        return fail(QStringLiteral("Invalid column definition."));
    return exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, sqlType));
}
