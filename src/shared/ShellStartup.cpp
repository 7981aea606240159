#include "shared/ShellStartup.h"

#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/LogDatabaseCheck.h"
#include "shared/LogSchema.h"
#include "shared/SystemWords.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ShellStartup {

QString CommandLineText(const QStringList &args)
{
    QStringList parts;
    for (const QString &arg : args) {
        const bool blank = arg.contains(QLatin1Char(' ')) || arg.contains(QLatin1Char('\t'));
        if (!blank || arg.contains(QLatin1Char('"'))) {
            parts << arg;
        } else if (arg.startsWith(QLatin1String("-D:"), Qt::CaseInsensitive)) {
            // A path with blanks that the shell handed over as one argument:
            // written as the operator would quote it after the switch.
            parts << arg.left(3) + QLatin1Char('"') + arg.mid(3).trimmed() + QLatin1Char('"');
        } else {
            parts << QLatin1Char('"') + arg + QLatin1Char('"');
        }
    }
    return parts.join(QLatin1Char(' '));
}

Switches ParseCommandLine(const QStringList &args)
{
    Switches s;
    const QString line = CommandLineText(args);
    const QString upper = line.toUpper();
    s.DebugMode = upper.contains(QLatin1String("-DEBUG"));
    s.HiddenMode = upper.contains(QLatin1String("-8KTRUP"));
    const qsizetype at = upper.indexOf(QLatin1String("-D:"));
    if (at >= 0) {
        // The path keeps its case: it is cut from the line as given.
        QString path = line.mid(at + 3).trimmed();
        if (path.startsWith(QLatin1Char('"'))) {
            const qsizetype close = path.indexOf(QLatin1Char('"'), 1);
            path = close < 0 ? QString() : path.mid(1, close - 1);
        } else {
            const qsizetype blank = path.indexOf(QLatin1Char(' '));
            if (blank >= 0)
                path = path.left(blank);
        }
        s.CommandLineDataPath = path;
    }
    return s;
}

static QString withoutTrailingSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString DataRoot(const QString &commandLinePath, const QString &dataLocation, const QString &programFolder)
{
    if (!commandLinePath.isEmpty())
        return withoutTrailingSlash(commandLinePath);
    if (!dataLocation.isEmpty())
        return withoutTrailingSlash(dataLocation);
    return withoutTrailingSlash(programFolder);
}

QString JoinPath(const QString &root, const QString &name)
{
    return root.endsWith(QLatin1Char('/')) ? root + name : root + QLatin1Char('/') + name;
}

QString LockFilePath(const QString &databasePath)
{
    // The database's name with its extension replaced.
    const qsizetype dot = databasePath.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = databasePath.lastIndexOf(QLatin1Char('/'));
    const QString stem = dot > slash ? databasePath.left(dot) : databasePath;
    return stem + QStringLiteral(".LCK");
}

// ---------------------------------------------------------------- the lock
namespace {

std::function<void(DatabaseLock::TestStep)> g_testStep;
// The errors a test has a failure point of Acquire fail with; 0: none.
std::array<int, 4> g_failErrors{};

// The error a test set for the point, put in errno; 0 when none is set.
int failedForTest(DatabaseLock::FailPoint point)
{
    const int error = g_failErrors[size_t(point)];
    if (error != 0)
        errno = error;
    return error;
}

// Each new try follows another copy's end between our open and our lock; a
// path replaced this often means copies are coming and going: one of them
// holds the database.
constexpr int kLockAttempts = 100;

// Whether the path names the file the descriptor has open: false once the
// file is deleted, or when the path names another file.
bool pathNamesOpenFile(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

DatabaseLock::DatabaseLock() = default;

DatabaseLock::~DatabaseLock()
{
    Release();
}

QString DatabaseLock::ComputerName()
{
    const QString env = qEnvironmentVariable("COMPUTERNAME");
    return env.isEmpty() ? QSysInfo::machineHostName() : env;
}

QString DatabaseLock::UserName()
{
    for (const char *variable : {"USERNAME", "USER"}) {
        const QString env = qEnvironmentVariable(variable);
        if (!env.isEmpty())
            return env;
    }
    // A copy started without either (a service, a scheduled task) is named
    // by the system's account of the user it runs as.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : size_t(16384));
    struct passwd entry {};
    struct passwd *found = nullptr;
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    // No account for the user: its number, which the system names it by.
    return QString::number(::geteuid());
}

void DatabaseLock::SetStepForTest(std::function<void(TestStep)> step)
{
    g_testStep = std::move(step);
}

void DatabaseLock::SetFailureForTest(FailPoint point, int error)
{
    g_failErrors[size_t(point)] = error;
}

static void putHolder(const QByteArray &text, QString *computer, QString *user)
{
    const QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    if (computer)
        *computer = lines.value(0);
    if (user)
        *user = lines.value(1);
}

static void readHolder(const QString &path, QString *computer, QString *user)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        putHolder(f.readAll(), computer, user);
}

// The first bytes of the file open at fd (the names are two short lines).
static QByteArray readOpenFile(int fd)
{
    QByteArray text(4096, '\0');
    const ssize_t got = ::pread(fd, text.data(), size_t(text.size()), 0);
    text.truncate(got > 0 ? qsizetype(got) : 0);
    return text;
}

// Whether the open for writing failed because this user may not write the
// file (or nobody may, on a disk mounted read-only), so that reading it can
// still tell whether a copy holds it. Any other failure (no room to make the
// file, a folder in its place) says nothing about a holder.
static bool writeRefused(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

bool DatabaseLock::WriteNames()
{
    if (m_fd < 0)
        return false;
    if (m_namesWritten)
        return true;
    // The names are written over the old ones before the rest is cut, so a
    // copy reading them meanwhile never finds the file empty.
    const QByteArray text =
        (ComputerName() + QStringLiteral("\r\n") + UserName() + QStringLiteral("\r\n")).toUtf8();
    m_namesWritten = !failedForTest(FailPoint::WriteNames) &&
                     ::pwrite(m_fd, text.constData(), size_t(text.size()), 0) == text.size();
    // Cutting a file short takes no room; were it to fail after the names
    // were written, they would still be its first two lines, all that is
    // read of it.
    [[maybe_unused]] const int cut = ::ftruncate(m_fd, m_namesWritten ? text.size() : 0);
    return m_namesWritten;
}

DatabaseLock::Result DatabaseLock::Acquire(const QString &lockPath, QString *holderComputer,
                                           QString *holderUser)
{
    Release();
    m_failureReason.clear();
    const QByteArray native = QFile::encodeName(lockPath);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Opened without truncating: the holder's names must survive our
        // attempt. Only a descriptor open for writing holds the lock: a copy
        // that locked one it could only read could not name itself to the
        // copies it keeps out, and on a folder nobody can write to would hold
        // the lock only when a file happened to be left there. Made with the
        // modes the umask gives, as the database is: the users sharing the
        // data folder (a group-writable umask) share the lock file too.
        int fd = failedForTest(FailPoint::Open)
                     ? -1
                     : ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        const bool writable = fd >= 0;
        const int writeError = writable ? 0 : errno;
        if (!writable) {
            // A file this user may not write: whether a copy holds it is
            // told by its lock all the same.
            fd = writeRefused(writeError) ? ::open(native.constData(), O_RDONLY | O_CLOEXEC) : -1;
            if (fd < 0) {
                m_failureReason = SystemWords::Of(writeError);
                return Result::OpenFailed;
            }
        }
        if (g_testStep)
            g_testStep(TestStep::OpenedNotLocked);
        if (failedForTest(FailPoint::Lock) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK) {
                m_failureReason = SystemWords::Of(error);
                return Result::LockFailed;
            }
            readHolder(lockPath, holderComputer, holderUser);
            return Result::HeldElsewhere;
        }
        // The copy that held the file when we opened it may have ended since,
        // deleting it: our lock is then on a file nobody else will open, while
        // the next copy to start makes a new one at the path and locks that.
        // Only the file the path names counts.
        if (!pathNamesOpenFile(fd, native)) {
            ::close(fd);
            continue;
        }
        if (!writable) {
            // Nobody holds it: the copy that made it ended without its
            // unload. It is replaced, as any file left behind is written
            // anew, where the folder lets this user delete it; deleted while
            // locked, as a release deletes it, so that a copy that opened it
            // meanwhile takes the new one. On a disk mounted read-only no
            // file can go.
            const QByteArray left = readOpenFile(fd);
            const bool replaced = writeError != EROFS && !failedForTest(FailPoint::Replace) &&
                                  ::unlink(native.constData()) == 0;
            ::close(fd);
            if (replaced)
                continue;
            putHolder(left, holderComputer, holderUser);
            m_failureReason = SystemWords::Of(writeError);
            return Result::LeftBehind;
        }
        // Names that cannot be written (a full disk) leave the lock held all
        // the same: giving it up would let every copy run. The file is
        // emptied then, so that it never names an earlier holder, or half of
        // us, until the names are written once there is room.
        m_fd = fd;
        m_path = lockPath;
        m_namesWritten = false;
        WriteNames();
        return Result::Acquired;
    }
    readHolder(lockPath, holderComputer, holderUser);
    return Result::HeldElsewhere;
}

void DatabaseLock::Release()
{
    if (m_fd < 0)
        return;
    // Deleted while still locked: a copy that opened the file earlier and
    // locks it after us finds the path gone or naming a new file, and takes
    // that instead (Acquire). Unlocked first, the file could be locked by
    // such a copy while the path still named it, and be deleted under it.
    // A path that no longer names our file is left alone: the file there is
    // another copy's.
    if (pathNamesOpenFile(m_fd, QFile::encodeName(m_path)))
        QFile::remove(m_path);
    if (g_testStep)
        g_testStep(TestStep::DeletedNotClosed);
    Close();
}

void DatabaseLock::Close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_namesWritten = false;
}

// ---------------------------------------------------------------- database
static std::optional<QVariant> newColumnValue(const QString &column, LogSchema::ColumnType type)
{
    // The columns that an older release's rows lack start at "none"; the
    // life-warning counters have no value to start from and stay empty.
    if (column.contains(QLatin1String("LifeWarning")))
        return std::nullopt;
    switch (type) {
    case LogSchema::ColumnType::Integer:
    case LogSchema::ColumnType::Long:
        return 0;
    case LogSchema::ColumnType::YesNo:
        return DbValue::yesNo(false);
    case LogSchema::ColumnType::Varchar:
        return QVariant(QStringLiteral(""));
    default:
        return std::nullopt;
    }
}

// Whether the table is there; nothing when the check cannot run, which
// leaves the upgrade step that asked out.
static std::optional<bool> tablePresent(LogDatabase &db, const QString &table)
{
    bool exists = false;
    if (!db.tableExists(table, exists))
        return std::nullopt;
    return exists;
}

// Brings an older file up to the current schema; false when another program
// holding the file kept a step from running (the caller rolls back).
static bool upgrade(LogDatabase &db, OpenOutcome &out)
{
    for (const QString &name : LogSchema::laterTables()) {
        const LogSchema::Table *t = LogSchema::table(name);
        if (t && tablePresent(db, t->name) == false && !db.exec(LogSchema::createStatement(*t)) &&
            db.lastErrorBusy())
            return false;
    }
    for (const LogSchema::LaterColumn &lc : LogSchema::laterColumns()) {
        if (tablePresent(db, lc.table) != true || db.columnExists(lc.table, lc.column.name))
            continue;
        if (!db.addColumn(lc.table, lc.column.name, LogSchema::sqlType(lc.column.type))) {
            if (db.lastErrorBusy())
                return false;
            continue;
        }
        out.addedColumns << lc.table + QLatin1Char('.') + lc.column.name;
        // Only the new column is filled; every existing value stays as it was.
        if (const auto v = newColumnValue(lc.column.name, lc.column.type))
            db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL").arg(lc.table, lc.column.name),
                    {*v});
    }
    // Files made before the lookup indexes get them once (a no-op afterwards).
    for (const LogSchema::Table &t : LogSchema::tables()) {
        if (tablePresent(db, t.name) == true) {
            for (const QString &index : LogSchema::indexStatements(t))
                if (!db.exec(index) && db.lastErrorBusy())
                    return false;
        }
    }
    return true;
}

// At most this many of the check's findings are named in the message.
constexpr int kDamageLinesShown = 6;
// Text between two findings in the damage message.
constexpr int kDamageSeparatorText = 5788;

QString DamageText(const QStringList &damage)
{
    QStringList lines = damage;
    if (lines.size() > kDamageLinesShown) {
        lines = lines.mid(0, kDamageLinesShown);
        lines << modMain::LoadResText(CauseTexts::kMoreDamage);
    }
    return lines.join(modMain::LoadResText(kDamageSeparatorText));
}

// Whether the upgrade or the certificate identity would write to the file:
// a table, a column or an index it lacks, or no identity. Unknown counts as
// a write.
static bool opensWithWrites(LogDatabase &db)
{
    for (const QString &name : LogSchema::laterTables())
        if (tablePresent(db, name) != true)
            return true;
    for (const LogSchema::LaterColumn &lc : LogSchema::laterColumns())
        if (tablePresent(db, lc.table) == true && !db.columnExists(lc.table, lc.column.name))
            return true;
    const QRegularExpression indexName(QStringLiteral("IF NOT EXISTS (\\w+) ON"));
    for (const LogSchema::Table &t : LogSchema::tables()) {
        if (tablePresent(db, t.name) != true)
            continue;
        for (const QString &statement : LogSchema::indexStatements(t)) {
            QVariant n;
            if (!db.scalar(
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                    {indexName.match(statement).captured(1)}, n) ||
                n.toLongLong() == 0)
                return true;
        }
    }
    QVariant n;
    return !db.scalar(QStringLiteral("SELECT count(*) FROM M_RIGHTUSE WHERE ADMIN = ?"),
                      {QStringLiteral("CERTIFICATE")}, n) ||
           n.toLongLong() == 0;
}

namespace {
// Files up to this size have every page checked at the opening (some
// tenths of a second at most); a larger one after the start, its writes held
// until the check has answered, so that the start does not grow with the
// database. -1: the default.
constexpr qint64 kInlineCheckBytes = 32 * 1024 * 1024;
qint64 g_inlineCheckBytes = -1;
} // namespace

void SetInlineCheckLimitForTest(qint64 bytes)
{
    g_inlineCheckBytes = bytes;
}

// The certificate identity, made and stored when the file has none; held:
// another program holding the file kept it from being read or stored.
static QString certificateId(LogDatabase &db, bool &held)
{
    DbRow row;
    bool found = false;
    const bool read =
        db.selectFirst(QStringLiteral("SELECT MR.OBJECT FROM M_RIGHTUSE AS MR WHERE MR.ADMIN = ?"),
                       {QStringLiteral("CERTIFICATE")}, row, found);
    if (read && found)
        return row.value(QStringLiteral("OBJECT")).toString();
    held = !read && db.lastErrorBusy();
    if (held)
        return {};
    const QString id = modMain::MakeGuidText();
    if (!db.exec(QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES (?, ?)"),
                 {id, QStringLiteral("CERTIFICATE")}) &&
        db.lastErrorBusy()) {
        held = true;
        return {};
    }
    QVariant count;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM M_RIGHTUSE WHERE [OBJECT] = ?"),
                  {QStringLiteral("CERTIFICATE_COUNT")}, count) &&
        count.toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO M_RIGHTUSE ([OBJECT], ADMIN) VALUES (?, ?)"),
                {QStringLiteral("CERTIFICATE_COUNT"), QStringLiteral("0")});
    return id;
}

OpenOutcome OpenLogDatabase(const QString &dataRoot, DatabaseLock &lock)
{
    OpenOutcome out;
    // Only the last level is made: a root whose parent is missing is a typing
    // error more often than a wish for a new tree.
    // Made through the system's own call, so that a failure keeps its cause.
    const auto made = [&out](const QString &folder) {
        if (QFileInfo(folder).isDir())
            return true;
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
            return true;
        out.state = OpenOutcome::State::FolderFailed;
        out.message = folder;
        out.error = errno;
        return false;
    };
    if (!made(dataRoot))
        return out;
    out.dataFolder = JoinPath(dataRoot, QStringLiteral("Data"));
    if (!made(out.dataFolder)) {
        out.dataFolder.clear();
        return out;
    }
    out.databasePath = JoinPath(dataRoot, QStringLiteral("MORVEX.db"));

    out.lockPath = LockFilePath(out.databasePath);
    switch (lock.Acquire(out.lockPath, &out.holderComputer, &out.holderUser)) {
    case DatabaseLock::Result::HeldElsewhere:
        out.state = OpenOutcome::State::LockedElsewhere;
        return out;
    case DatabaseLock::Result::OpenFailed:
        out.state = OpenOutcome::State::LockOpenFailed;
        out.message = lock.FailureReason();
        return out;
    case DatabaseLock::Result::LockFailed:
        out.state = OpenOutcome::State::LockFailed;
        out.message = lock.FailureReason();
        return out;
    case DatabaseLock::Result::LeftBehind:
        out.state = OpenOutcome::State::LockLeftBehind;
        out.message = lock.FailureReason();
        return out;
    case DatabaseLock::Result::Acquired:
        break;
    }

    if (!QFileInfo::exists(out.databasePath)) {
        QString error;
        bool diskFull = false;
        if (!modMain::CreateLogDatabase(out.databasePath, &error, &diskFull)) {
            out.state = OpenOutcome::State::CreateFailed;
            out.message = error;
            out.diskFull = diskFull;
            return out;
        }
    }
    // Nothing is written to a damaged file: an upgrade would add back, empty,
    // a column the damage took, and the file would pass for a sound one; a
    // store through an index that lost its entries would store again what
    // is already there; a trigger not of the program's would run with every
    // store. The structure is checked whatever the file's size; every page
    // of a file the opening writes to, or of a small one; a large one that
    // the opening only reads is checked whole after the start
    // (WholeFileCheck), its writes held meanwhile.
    auto told = [&out](const LogDatabaseCheck::Answer &answer) {
        if (answer.busy) {
            out.state = OpenOutcome::State::Busy;
            out.message = answer.why;
        } else if (answer.unchecked) {
            out.state = OpenOutcome::State::OpenFailed;
            out.message = answer.cause;
            out.diagnostic << answer.why;
        } else if (!answer.damage.isEmpty()) {
            out.state = OpenOutcome::State::Damaged;
            out.message = DamageText(answer.damage);
            out.diagnostic = answer.diagnostic;
        } else {
            return false;
        }
        return true;
    };
    LogDatabaseCheck check;
    LogDatabaseCheck::Options structure;
    structure.scope = LogDatabaseCheck::Scope::Structure;
    if (told(check.Run(out.databasePath, structure)))
        return out;
    LogDatabase db;
    if (!db.open(out.databasePath)) {
        if (db.lastErrorDamaged()) {
            // A database whose list of tables cannot be read.
            out.state = OpenOutcome::State::Damaged;
            out.message = modMain::LoadResText(CauseTexts::kSchemaUnreadable);
            out.diagnostic << db.lastError();
            return out;
        }
        if (db.lastErrorBusy()) {
            out.state = OpenOutcome::State::Busy;
            out.message = db.lastError();
            return out;
        }
        // The engine's words are for the communication log; the operator is
        // told what is known of the cause.
        out.state = OpenOutcome::State::OpenFailed;
        out.message = modMain::LoadResText(CauseTexts::kNoReasonGiven);
        out.diagnostic << db.lastError();
        return out;
    }
    const qint64 inlineLimit = g_inlineCheckBytes < 0 ? kInlineCheckBytes : g_inlineCheckBytes;
    const bool checkNow = QFileInfo(out.databasePath).size() <= inlineLimit || opensWithWrites(db);
    if (checkNow && told(check.Run(out.databasePath, LogDatabaseCheck::Options())))
        return out;
    {
        // The upgrade's statements fail one by one without stopping it (a
        // column already there); only a file another program holds stops it,
        // and then nothing of it stays.
        DbTransaction tx(db);
        bool held = !tx.isActive() && db.lastErrorBusy();
        if (!held && upgrade(db, out))
            out.certificateId = certificateId(db, held);
        else
            held = true;
        if (held || (tx.isActive() && !tx.commit() && db.lastErrorBusy())) {
            out.state = OpenOutcome::State::Busy;
            out.message = db.lastError();
            out.addedColumns.clear();
            out.certificateId.clear();
            return out;
        }
    }
    db.close();
    out.fileLeftToCheck = !checkNow;
    return out;
}

// ---------------------------------------------------------------- later check
namespace {
// The step a test runs between the two steps of the check after the start.
std::function<void(WholeFileCheck::TestStep)> g_checkStep;
// How long the check after the start waits for another program holding the
// file before it answers that it could not check: it is tried again.
constexpr int kLaterCheckBusyWaitMs = 1000;
} // namespace

WholeFileCheck::WholeFileCheck() = default;
WholeFileCheck::~WholeFileCheck() = default;

void WholeFileCheck::SetStepForTest(std::function<void(TestStep)> step)
{
    g_checkStep = std::move(step);
}

void WholeFileCheck::Interrupt()
{
    m_check.Interrupt();
}

LogDatabaseCheck::Answer WholeFileCheck::Run(const QString &databasePath)
{
    LogDatabaseCheck::Options options;
    options.busyWaitMs = kLaterCheckBusyWaitMs;
    if (const auto step = g_checkStep) {
        step(TestStep::BeforeCheck);
        options.betweenSteps = [step] { step(TestStep::BetweenSteps); };
    }
    options.progress = [](int done, int total) { LogDatabase::ReportHoldProgress(done, total); };
    return m_check.Run(databasePath, options);
}

// ---------------------------------------------------------------- serial logs
static QString generation(const QString &folder, int n)
{
    return JoinPath(folder,
                    n == 0 ? QStringLiteral("SerialLog.log") : QStringLiteral("SerialLog%1.log").arg(n));
}

void RotateSerialLog(const QString &folder)
{
    for (int n = 8; n >= 0; --n) {
        const QString from = generation(folder, n), to = generation(folder, n + 1);
        if (!QFileInfo::exists(from))
            continue;
        if (QFileInfo::exists(to))
            QFile::remove(to);
        QFile::rename(from, to);
    }
}

bool DeleteSerialLog(const QString &folder)
{
    const QString path = generation(folder, 0);
    if (QFileInfo::exists(path))
        QFile::remove(path);
    return !QFileInfo::exists(path);
}

} // namespace ShellStartup
