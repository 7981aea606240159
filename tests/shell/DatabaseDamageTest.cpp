// A log database damaged inside, or held by another program, at the start:
// the operator is told which file and what to do, the file is left byte for
// byte as it was, and the program never shows it as a database without logs.
// The database is a real download's, stored through the store sequence from
// the sample image, then damaged the ways an operator's disk or hand damages
// one: pages overwritten with zeros (where the list of tables lies, and in
// the middle of a table), indexes that lost their entries while the rows
// stay, a table dropped, columns dropped.
#include "download/LogStoreSequence.h"
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LogDatabase.h"
#include "shared/LogDatabaseCheck.h"
#include "shared/LogSchema.h"
#include "shared/ShellStartup.h"
#include "shared/modMainTexts.h"
#include "support/CheckWaitShown.h"
#include "support/DatabaseHeldElsewhere.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/RecordedEnd.h"
#include "support/StoreImageSupport.h"
#include "support/TmpfsDisk.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QVariant>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

using ShellStartup::DatabaseLock;
using ShellStartup::OpenOutcome;

namespace {

constexpr const char *kBusyHolderVariable = "MORVEX_BUSY_HOLDER";
constexpr const char *kBusyHolderMark = "BUSY: ";

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<none>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// A data root holding the database of a download of the sample image (its
// logs of every kind), made the first time and copied for each test.
class DownloadedRoot {
public:
    DownloadedRoot()
    {
        const QString source = sourceDatabase();
        EXPECT_FALSE(source.isEmpty());
        EXPECT_TRUE(QFile::copy(source, dbPath()));
        EXPECT_TRUE(QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("Data"))));
    }
    QString root() const { return dir.path(); }
    QString dbPath() const { return dir.filePath(QStringLiteral("MORVEX.db")); }
    QString lockPath() const { return dir.filePath(QStringLiteral("MORVEX.LCK")); }
    // How many logs the download stored.
    static int storedLogs()
    {
        LogDatabase db;
        QVariant n;
        if (!db.open(sourceDatabase()) || !db.scalar(QStringLiteral("SELECT count(*) FROM Log_head"), {}, n))
            return -1;
        return n.toInt();
    }

    QTemporaryDir dir;

private:
    static QString sourceDatabase()
    {
        static QTemporaryDir made;
        static const QString path = [] {
            const QString db = made.filePath(QStringLiteral("MORVEX.db"));
            const QString oldPath = AppGlobals::DatabasePath, oldFolder = AppGlobals::DataFolder;
            AppGlobals::DatabasePath = db;
            AppGlobals::DataFolder = made.filePath(QStringLiteral("Data"));
            const bool stored =
                QDir().mkdir(AppGlobals::DataFolder) && modMain::CreateLogDatabase(db) &&
                storeimage::storeImage(made.filePath(QStringLiteral("MORVEX.DAT")), storeimage::image({}));
            AppGlobals::DatabasePath = oldPath;
            AppGlobals::DataFolder = oldFolder;
            return stored ? db : QString();
        }();
        return path;
    }
};

// The page size written in the file's header (bytes 16-17, big-endian; 1
// stands for 65536).
int pageSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(100);
    if (head.size() < 100)
        return 0;
    const int size = (quint8(head[16]) << 8) | quint8(head[17]);
    return size == 1 ? 65536 : size;
}

// Pages first..last (counted from 1) overwritten with zeros, as a disk that
// lost them leaves them.
bool zeroPages(const QString &path, int first, int last)
{
    const int size = pageSize(path);
    QFile f(path);
    if (size <= 0 || f.size() < qint64(last) * size || !f.open(QIODevice::ReadWrite))
        return false;
    return f.seek(qint64(first - 1) * size) &&
           f.write(QByteArray((last - first + 1) * size, '\0')) == (last - first + 1) * size;
}

bool run(const QString &path, const QStringList &statements)
{
    LogDatabase db;
    if (!db.open(path))
        return false;
    for (const QString &sql : statements) {
        if (!db.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << db.lastError().toStdString();
            return false;
        }
    }
    return true;
}

// Rows of a query run by the engine itself on the file, each row's columns
// joined by "|": how the tests look at a file apart from the program's layer.
QStringList engineRows(const QString &path, const char *sql)
{
    QStringList rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<not opened>")};
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            rows << columns.join(QLatin1Char('|'));
        }
    } else {
        rows << QStringLiteral("<error> ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The pages of a table or index (the engine's page statistics), of one kind
// ("leaf", "internal", "overflow"), in file order.
QList<int> pagesOf(const QString &path, const char *name, const char *kind)
{
    const QByteArray sql = QByteArray("SELECT pageno FROM dbstat WHERE name = '") + name +
                           "' AND pagetype = '" + kind + "' ORDER BY pageno";
    QList<int> pages;
    for (const QString &row : engineRows(path, sql.constData()))
        pages << row.toInt();
    return pages;
}

// An index that lost every entry while its table keeps its rows: its one
// page written as an empty leaf of an index. Only an index on one page is
// emptied so (no page is left over that the engine would find unused).
bool emptyIndex(const QString &path, const char *index)
{
    const QByteArray sql = QByteArray("SELECT rootpage FROM sqlite_master WHERE name = '") + index + "'";
    const QStringList root = engineRows(path, sql.constData());
    const int size = pageSize(path);
    if (root.size() != 1 || size <= 0 || root[0].toInt() < 2) {
        ADD_FAILURE() << index << " has no page of its own";
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(root[0].toInt() - 1) * size))
        return false;
    QByteArray page = f.read(size);
    if (page.size() != size || page[0] != char(0x0A)) {
        ADD_FAILURE() << index << " is not a single leaf page";
        return false;
    }
    page.fill('\0');
    page[0] = char(0x0A);       // a leaf of an index
    page[5] = char(size >> 8);  // its cell content begins at the page's end:
    page[6] = char(size & 255); // no cell
    return f.seek(qint64(root[0].toInt() - 1) * size) && f.write(page) == size;
}

// Overwrites bytes [from, to) of the file with zeros.
bool zeroBytes(const QString &path, qint64 from, qint64 to)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.size() >= to && f.seek(from) &&
           f.write(QByteArray(to - from, '\0')) == to - from;
}

// Free pages made in the file (a table filled and dropped by the engine
// itself), then the first entry of the list of free pages made to name the
// first page of the table given, as a disk that lost a write of that list
// leaves it: the table's page is taken as free by the next store. The page
// named is returned (0 when the file has no list of free pages).
int freeListNamingTable(const QString &path, const char *table)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    const int made =
        sqlite3_exec(db,
                     "CREATE TABLE scratch (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                     "FROM n WHERE i < 400) INSERT INTO scratch SELECT randomblob(500) FROM n; "
                     "DROP TABLE scratch;",
                     nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const QByteArray sql = QByteArray("SELECT rootpage FROM sqlite_master WHERE name = '") + table + "'";
    const QStringList root = engineRows(path, sql.constData());
    const int size = pageSize(path);
    QFile f(path);
    if (made != SQLITE_OK || root.size() != 1 || size <= 0 || !f.open(QIODevice::ReadWrite))
        return 0;
    const QByteArray head = f.read(100);
    auto be32 = [](const QByteArray &b, int at) {
        return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
               (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
    };
    const quint32 trunk = be32(head, 32);
    if (trunk == 0 || !f.seek(qint64(trunk - 1) * size))
        return 0;
    const QByteArray trunkHead = f.read(12);
    if (be32(trunkHead, 4) == 0)
        return 0;
    const quint32 page = root[0].toUInt();
    const char entry[4] = {char(page >> 24), char(page >> 16), char(page >> 8), char(page)};
    return f.seek(qint64(trunk - 1) * size + 8) && f.write(entry, 4) == 4 ? int(page) : 0;
}

struct Damage {
    const char *name;
    // Damages the file at the path; puts what the message must name of the
    // damage (in the texts of the table in force) in named.
    std::function<bool(const QString &, QStringList &named)> make;
    // The message is the named parts alone (nothing else is said of it).
    bool only = false;
};

const std::vector<Damage> &damages()
{
    using modMain::LoadResText;
    static const std::vector<Damage> list = {
        {"pages 4 to 11 zeroed",
         [](const QString &p, QStringList &named) {
             // Named by the tables they belong to (the engine's page
             // statistics of the file as stored).
             const QStringList owners = engineRows(
                 p, "SELECT DISTINCT m.tbl_name FROM dbstat AS d JOIN sqlite_master AS m ON m.name = d.name "
                    "WHERE d.pageno BETWEEN 4 AND 11");
             for (const QString &table : owners)
                 named << table;
             return !owners.isEmpty() && zeroPages(p, 4, 11);
         }},
        {"the list of tables zeroed after the file's header",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kSchemaUnreadable);
             return zeroBytes(p, 100, pageSize(p));
         }},
        {"the overflow pages of the list of tables zeroed",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kSchemaUnreadable);
             const QList<int> pages = pagesOf(p, "sqlite_schema", "overflow");
             if (pages.isEmpty()) {
                 ADD_FAILURE() << "the list of tables has no overflow pages";
                 return false;
             }
             for (int page : pages)
                 if (!zeroPages(p, page, page))
                     return false;
             return true;
         }},
        {"a page in the middle of Log_head zeroed",
         [](const QString &p, QStringList &named) {
             const QList<int> leaves = pagesOf(p, "Log_head", "leaf");
             if (leaves.size() < 3) {
                 ADD_FAILURE() << "Log_head has " << leaves.size() << " leaf pages";
                 return false;
             }
             const int page = leaves[leaves.size() / 2];
             named << LoadResText(CauseTexts::kTablePagesUnreadable, QStringLiteral("Log_head"),
                                  QString::number(page));
             return zeroPages(p, page, page);
         }},
        {"Power_Event's two indexes emptied, its rows kept",
         [](const QString &p, QStringList &named) {
             const char *rows = "SELECT count(*) FROM Power_Event NOT INDEXED";
             const QStringList rowsBefore = engineRows(p, rows);
             const bool emptied =
                 emptyIndex(p, "Power_Event_RelNo") && emptyIndex(p, "Power_Event_RelNoDates");
             // Damage the engine's quick check does not see: the rows are
             // all there, only the full comparison of the indexes with
             // their table finds the entries missing.
             EXPECT_EQ(engineRows(p, "PRAGMA quick_check"), QStringList{QStringLiteral("ok")});
             EXPECT_NE(engineRows(p, "PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
             EXPECT_EQ(engineRows(p, rows), rowsBefore);
             EXPECT_NE(rowsBefore, QStringList{QStringLiteral("0")});
             for (const char *index : {"Power_Event_RelNo", "Power_Event_RelNoDates"})
                 named << LoadResText(CauseTexts::kIndexMismatch, QStringLiteral("Power_Event"),
                                      QString::fromLatin1(index));
             return emptied;
         }},
        {"Interval_Event dropped",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kTableMissing, QStringLiteral("Interval_Event"));
             return run(p, {QStringLiteral("DROP TABLE Interval_Event")});
         }},
        {"Log_head's Model and Dcount dropped",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kColumnMissing, QStringLiteral("Log_head"),
                                  QStringLiteral("Dcount"))
                   << LoadResText(CauseTexts::kColumnMissing, QStringLiteral("Log_head"),
                                  QStringLiteral("Model"));
             // The identity index names Model: it goes first, as the
             // engine asks.
             return run(p, {QStringLiteral("DROP INDEX Log_head_Identity"),
                            QStringLiteral("ALTER TABLE Log_head DROP COLUMN Model"),
                            QStringLiteral("ALTER TABLE Log_head DROP COLUMN Dcount")});
         }},
        {"a free-page list entry naming the first page of M_RIGHTUSE",
         [](const QString &p, QStringList &named) {
             const int page = freeListNamingTable(p, "M_RIGHTUSE");
             // Damage the check of each table alone does not see; the
             // engine's whole-file check does.
             EXPECT_EQ(engineRows(p, "PRAGMA integrity_check(M_RIGHTUSE)"),
                       QStringList{QStringLiteral("ok")});
             EXPECT_TRUE(engineRows(p, "PRAGMA integrity_check")
                             .join(QLatin1Char('\n'))
                             .contains(QStringLiteral("2nd reference to page %1").arg(page)));
             named << LoadResText(CauseTexts::kFreeListNamesTablePages, QStringLiteral("M_RIGHTUSE"),
                                  QString::number(page));
             return page > 0;
         }},
        {"the first 100 bytes zeroed",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kFirstPageLost);
             return zeroBytes(p, 0, 100);
         },
         true},
        {"the first 4 KiB zeroed",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kFirstPageLost);
             return zeroBytes(p, 0, 4096);
         },
         true},
        {"the file emptied",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kFileEmpty);
             return QFile::resize(p, 0);
         },
         true},
        {"a trigger that is not the program's",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kForeignTrigger, QStringLiteral("Log_head"),
                                  QStringLiteral("x"));
             return run(p, {QStringLiteral(
                               "CREATE TRIGGER x AFTER INSERT ON Log_head BEGIN DELETE FROM Alarm_Event; "
                               "END")});
         },
         true},
        {"a view that is not the program's",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kForeignView, QStringLiteral("Latest"));
             return run(p, {QStringLiteral("CREATE VIEW Latest AS SELECT SeqNo FROM Log_head")});
         },
         true},
        {"an index that is not the program's",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kForeignIndex, QStringLiteral("Alarm_Event"),
                                  QStringLiteral("Alarm_Event_Dates"));
             return run(p,
                        {QStringLiteral(
                            "CREATE UNIQUE INDEX Alarm_Event_Dates ON Alarm_Event (Dates, RelNo, SeqNo)")});
         },
         true},
        {"an index of the program's made on other columns",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kIndexRedefined, QStringLiteral("Log_head"),
                                  QStringLiteral("Log_head_SerialNo"));
             return run(p, {QStringLiteral("DROP INDEX Log_head_SerialNo"),
                            QStringLiteral("CREATE INDEX Log_head_SerialNo ON Log_head (Dates)")});
         },
         true},
        {"a column that is not the program's",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kForeignColumn, QStringLiteral("Bump"), QStringLiteral("Note"));
             return run(p, {QStringLiteral("ALTER TABLE Bump ADD COLUMN Note TEXT")});
         },
         true},
        {"a column of the program's with another type",
         [](const QString &p, QStringList &named) {
             named << LoadResText(CauseTexts::kColumnRedefined, QStringLiteral("Power_Event"),
                                  QStringLiteral("Dates"));
             return run(
                 p, {QStringLiteral("PRAGMA writable_schema = ON"),
                     QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'Dates TEXT', 'Dates REAL') "
                                    "WHERE name = 'Power_Event'")});
         },
         true},
    };
    return list;
}

// Words of the engine's own diagnostics, which the operator is never shown.
const QStringList &engineWords()
{
    static const QStringList words = {QStringLiteral("***"),
                                      QStringLiteral("btree"),
                                      QStringLiteral("error code"),
                                      QStringLiteral("malformed"),
                                      QStringLiteral("Tree "),
                                      QStringLiteral("missing from index"),
                                      QStringLiteral("wrong #"),
                                      QStringLiteral("Unable to"),
                                      QStringLiteral("disk image"),
                                      QStringLiteral("not a log database"),
                                      QStringLiteral("not a database"),
                                      QStringLiteral("2nd reference"),
                                      QStringLiteral("never used"),
                                      QStringLiteral("freelist"),
                                      QStringLiteral("sqlite")};
    return words;
}

// ------------------------------------------------------------ the busy holder

// Another program holding the database: this test program run again, with a
// write transaction of its own on the file until its input ends or says so.
class BusyHolder {
public:
    explicit BusyHolder(const QString &dbPath)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kBusyHolderVariable), dbPath);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=DatabaseBusyHolder.Serve")});
        m_said = reply();
    }
    ~BusyHolder()
    {
        LetGo();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
        m_process.waitForFinished(60000);
    }
    BusyHolder(const BusyHolder &) = delete;
    BusyHolder &operator=(const BusyHolder &) = delete;

    // "held" once the holder's transaction holds the file.
    const std::string &Said() const { return m_said; }
    // Ends the transaction; "let go" once it has.
    std::string LetGo()
    {
        if (m_process.state() == QProcess::NotRunning)
            return "not running";
        m_process.write("let go\n");
        m_process.waitForBytesWritten(60000);
        return reply();
    }

private:
    std::string reply()
    {
        const QDeadlineTimer deadline(std::chrono::minutes(3));
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(kBusyHolderMark))
                    return line.mid(qsizetype(qstrlen(kBusyHolderMark))).toStdString();
                m_output += line + '\n';
            }
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return "no reply; the holder said:\n" + m_output.toStdString() +
                       m_process.readAllStandardError().toStdString();
        }
    }

    QProcess m_process;
    QByteArray m_output;
    std::string m_said;
};

} // namespace

// The holder itself, run by the busy tests in a process of its own.
TEST(DatabaseBusyHolder, Serve)
{
    if (qEnvironmentVariableIsEmpty(kBusyHolderVariable))
        GTEST_SKIP() << "run as another program holding the database by the busy tests";
    const QByteArray path = QFile::encodeName(qEnvironmentVariable(kBusyHolderVariable));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, &error);
    std::cout << kBusyHolderMark << (rc == SQLITE_OK ? "held" : error ? error : "not held") << std::endl;
    sqlite3_free(error);
    std::string line;
    while (std::getline(std::cin, line) && line != "let go") {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::cout << kBusyHolderMark << "let go" << std::endl;
}

TEST(DatabaseDamage, TheSampleDownloadStoredLogs)
{
    EXPECT_GE(DownloadedRoot::storedLogs(), 10);
}

// Each damage is found at the opening, before anything is written: the
// outcome says the file is damaged and what of it, and the file keeps every
// byte. No upgrade step runs on it, so a damaged file never passes for an
// older one whose missing columns are added empty.
TEST(DatabaseDamage, FoundAtTheOpeningAndTheFileLeftAsItWas)
{
    for (const Damage &d : damages()) {
        SCOPED_TRACE(d.name);
        DownloadedRoot root;
        QStringList named;
        ASSERT_TRUE(d.make(root.dbPath(), named));
        const QByteArray before = fileHash(root.dbPath());
        DatabaseLock lock;
        const OpenOutcome out = ShellStartup::OpenLogDatabase(root.root(), lock);
        EXPECT_EQ(out.state, OpenOutcome::State::Damaged) << out.message.toStdString();
        EXPECT_EQ(out.databasePath, root.dbPath());
        EXPECT_FALSE(out.message.isEmpty());
        for (const QString &part : std::as_const(named))
            EXPECT_TRUE(out.message.contains(part))
                << out.message.toStdString() << " | " << part.toStdString() << "\n"
                << out.diagnostic.join(QLatin1Char('\n')).toStdString();
        for (const QString &word : engineWords())
            EXPECT_FALSE(out.message.contains(word, Qt::CaseInsensitive)) << out.message.toStdString();
        if (d.only) {
            EXPECT_EQ(out.message, named.join(QString())) << out.message.toStdString();
        }
        EXPECT_TRUE(out.addedColumns.isEmpty());
        EXPECT_TRUE(out.certificateId.isEmpty());
        lock.Release();
        EXPECT_EQ(fileHash(root.dbPath()), before);
    }
}

// An older release's file lacks only what the upgrade adds, and is upgraded;
// the same older file with a column of the base schema gone is damaged, and
// the upgrade does not run on it (its missing later columns stay missing).
TEST(DatabaseDamage, AnOlderFileIsUpgradedAnOlderFileMissingABaseColumnIsNot)
{
    for (const bool baseColumnGone : {false, true}) {
        SCOPED_TRACE(baseColumnGone ? "Log_head without Model" : "sound");
        QTemporaryDir dir;
        QList<LogSchema::Table> old;
        for (LogSchema::Table t : LogSchema::tables()) {
            if (LogSchema::laterTables().contains(t.name))
                continue;
            QList<LogSchema::Column> cols;
            for (const LogSchema::Column &c : t.columns) {
                bool later =
                    baseColumnGone && t.name == QLatin1String("Log_head") && c.name == QLatin1String("Model");
                for (const LogSchema::LaterColumn &lc : LogSchema::laterColumns())
                    later = later || (lc.table == t.name && lc.column.name == c.name);
                if (!later)
                    cols << c;
            }
            t.columns = cols;
            old << t;
        }
        QString error;
        const QString path = dir.filePath(QStringLiteral("MORVEX.db"));
        if (baseColumnGone) {
            // Made by hand: the schema's own index on Model cannot be made.
            LogDatabase db;
            ASSERT_TRUE(db.create(path));
            for (const LogSchema::Table &t : old)
                ASSERT_TRUE(db.exec(LogSchema::createStatement(t))) << db.lastError().toStdString();
        } else {
            ASSERT_TRUE(LogSchema::createDatabaseFile(path, old, &error)) << error.toStdString();
        }
        const QByteArray before = fileHash(path);
        DatabaseLock lock;
        const OpenOutcome out = ShellStartup::OpenLogDatabase(dir.path(), lock);
        LogDatabase db;
        ASSERT_TRUE(db.open(path));
        if (baseColumnGone) {
            EXPECT_EQ(out.state, OpenOutcome::State::Damaged);
            EXPECT_EQ(out.message, modMain::LoadResText(CauseTexts::kColumnMissing,
                                                        QStringLiteral("Log_head"), QStringLiteral("Model")));
            EXPECT_FALSE(db.columnExists(QStringLiteral("Log_head"), QStringLiteral("Gas6LoFlag")));
            db.close();
            EXPECT_EQ(fileHash(path), before);
        } else {
            EXPECT_EQ(out.state, OpenOutcome::State::Ready) << out.message.toStdString();
            EXPECT_TRUE(out.addedColumns.contains(QStringLiteral("Log_head.Gas6LoFlag")));
            EXPECT_TRUE(db.columnExists(QStringLiteral("Log_head"), QStringLiteral("Gas6LoFlag")));
            EXPECT_EQ(out.certificateId.size(), 36);
        }
    }
}

// Another program holds the database in a write transaction: the opening
// says it is busy, not that the file is no log database, and writes nothing.
TEST(DatabaseBusy, TheOpeningSaysBusyAndWritesNothing)
{
    DownloadedRoot root;
    const QByteArray before = fileHash(root.dbPath());
    {
        BusyHolder holder(root.dbPath());
        ASSERT_EQ(holder.Said(), "held");
        DatabaseLock lock;
        const OpenOutcome out = ShellStartup::OpenLogDatabase(root.root(), lock);
        EXPECT_EQ(out.state, OpenOutcome::State::Busy) << out.message.toStdString();
        EXPECT_TRUE(out.certificateId.isEmpty());
        lock.Release();
        EXPECT_EQ(holder.LetGo(), "let go");
    }
    EXPECT_EQ(fileHash(root.dbPath()), before);
    DatabaseLock lock;
    EXPECT_EQ(ShellStartup::OpenLogDatabase(root.root(), lock).state, OpenOutcome::State::Ready);
}

namespace {

struct WindowLoad {
    std::vector<MsgBox::Request> boxes;
    bool ready = false;
    QString databasePath;
    QString info;
    bool lockHeld = false;
    // The data panel's tree: the texts of its top-level items.
    QStringList tree;
    // The communication log as the load left it.
    QString commLog;
};

// The main window's load from a program folder of its own on the data root,
// each box answered by `answer`; the data panel is shown once loaded. With
// boxesAfterLoad, the window runs on until that many boxes have come (at
// most a minute).
WindowLoad loadOn(const QString &dataRoot,
                  const std::function<QMessageBox::StandardButton(const MsgBox::Request &)> &answer,
                  size_t boxesAfterLoad = 0)
{
    WindowLoad w;
    QTemporaryDir program;
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(program.path());
    AppGlobals::CommandLineDataPath = dataRoot;
    modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
    MsgBox::SetHandler([&](const MsgBox::Request &r) {
        w.boxes.push_back(r);
        return answer(r);
    });
    {
        frmMain m;
        w.ready = m.Load() == frmMain::LoadResult::Ready;
        if (w.ready)
            m.SelectMenuPanel(mainwindowtest::kMenuData);
        const QDeadlineTimer deadline(std::chrono::minutes(1));
        while (w.boxes.size() < boxesAfterLoad && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        w.databasePath = AppGlobals::DatabasePath;
        w.lockHeld = QFile::exists(QDir(dataRoot).filePath(QStringLiteral("MORVEX.LCK")));
        if (w.ready) {
            w.info = m.rtbLog->toPlainText();
            QTreeWidget *tree = m.dataPanel()->tvwLog;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                w.tree << tree->topLevelItem(i)->text(0);
            QFile log(QDir(program.path()).filePath(QStringLiteral("SerialLog.log")));
            if (log.open(QIODevice::ReadOnly))
                w.commLog = QString::fromUtf8(log.readAll());
            m.Unload();
        }
    }
    MsgBox::SetHandler({});
    modAddLib::SetDeviceLister({});
    AppGlobals::CommandLineDataPath.clear();
    QDir::setCurrent(oldCurrent);
    return w;
}

} // namespace

MORVEX_NO_LOCALE_RUNS(DatabaseDamageWindow, "checks the boxes' texts in each language and the database file, "
                                            "not how a text is drawn");

// At the start, in both languages: one box names the damaged file, says what
// is damaged in the operator's words and what to do; the engine's own lines
// go to the communication log only; the program goes on without a database,
// so the data panel says it runs without one rather than showing a tree
// without logs; the file keeps every byte.
TEST(DatabaseDamageWindow, ToldAtTheStartNamingTheFileAndNeverShownEmpty)
{
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        for (const Damage &d : damages()) {
            SCOPED_TRACE(std::string(d.name) +
                         (language == modMain::TextLanguage::Japanese ? ", Japanese" : ""));
            DownloadedRoot root;
            QStringList named;
            ASSERT_TRUE(d.make(root.dbPath(), named));
            const QByteArray before = fileHash(root.dbPath());
            // What the engine itself says of the file, for the log.
            const QStringList engineSays = engineRows(root.dbPath(), "PRAGMA integrity_check");
            const WindowLoad w = loadOn(root.root(), [](const MsgBox::Request &) { return QMessageBox::Ok; });
            EXPECT_TRUE(w.ready);
            ASSERT_EQ(w.boxes.size(), 1u);
            const QString &text = w.boxes[0].text;
            EXPECT_TRUE(text.contains(root.dbPath())) << text.toStdString();
            const QString opening = modMain::LoadResText(5796, root.dbPath(), QStringLiteral("\x01"));
            EXPECT_TRUE(text.startsWith(opening.section(QLatin1Char('\x01'), 0, 0))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(opening.section(QLatin1Char('\x01'), 1))) << text.toStdString();
            for (const QString &part : std::as_const(named))
                EXPECT_TRUE(text.contains(part)) << text.toStdString();
            if (d.only) {
                EXPECT_EQ(text, modMain::LoadResText(5796, root.dbPath(), named.join(QString())));
            }
            for (const QString &word : engineWords())
                EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << text.toStdString();
            // Damage the engine words (pages, indexes, a list of tables it
            // cannot read) is in the communication log in its words.
            if (engineSays != QStringList{QStringLiteral("ok")}) {
                EXPECT_TRUE(w.commLog.contains(QStringLiteral("Database damaged: ")))
                    << w.commLog.toStdString();
            }
            EXPECT_EQ(w.boxes[0].icon, QMessageBox::Warning);
            EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789)))
                << w.tree.join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(w.databasePath.isEmpty());
            EXPECT_FALSE(w.lockHeld);
            // The box said why; that no file is named is for the
            // communication log, never the operator's account.
            EXPECT_FALSE(w.info.contains(modMain::LoadResText(CauseTexts::kNoDatabaseNamed)))
                << w.info.toStdString();
            EXPECT_TRUE(w.commLog.contains(modMain::LoadResText(CauseTexts::kNoDatabaseNamed)))
                << w.commLog.toStdString();
            EXPECT_EQ(fileHash(root.dbPath()), before);
        }
    }
}

// Held by another program at the start: the box says so in both languages
// and offers Retry; Retry while it is still held asks again, Retry once it
// has let go opens the database; Cancel goes on without a database. (Each
// box comes after the engine's wait for the holder, some seconds: the two
// roads run once each, in one language each.)
TEST(DatabaseDamageWindow, BusyAtTheStartRetryOrGoOnWithout)
{
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        SCOPED_TRACE(language == modMain::TextLanguage::Japanese ? "Japanese" : "English");
        DownloadedRoot root;
        const QString busyText = modMain::LoadResText(5797, root.dbPath());
        if (language == modMain::TextLanguage::English) {
            BusyHolder holder(root.dbPath());
            ASSERT_EQ(holder.Said(), "held");
            int asked = 0;
            const WindowLoad w = loadOn(root.root(), [&](const MsgBox::Request &) {
                // Asked again while held; let go before the second Retry.
                if (++asked == 2) {
                    EXPECT_EQ(holder.LetGo(), "let go");
                }
                return asked <= 2 ? QMessageBox::Retry : QMessageBox::Cancel;
            });
            EXPECT_TRUE(w.ready);
            ASSERT_EQ(w.boxes.size(), 2u);
            for (const MsgBox::Request &r : w.boxes) {
                EXPECT_EQ(r.text, busyText);
                EXPECT_EQ(r.buttons, QMessageBox::Retry | QMessageBox::Cancel);
            }
            EXPECT_EQ(w.databasePath, root.dbPath());
            EXPECT_FALSE(w.tree.contains(modMain::LoadResText(5789)));
        } else {
            BusyHolder holder(root.dbPath());
            ASSERT_EQ(holder.Said(), "held");
            const QByteArray before = fileHash(root.dbPath());
            const WindowLoad w =
                loadOn(root.root(), [](const MsgBox::Request &) { return QMessageBox::Cancel; });
            EXPECT_TRUE(w.ready);
            ASSERT_EQ(w.boxes.size(), 1u);
            EXPECT_EQ(w.boxes[0].text, busyText);
            EXPECT_TRUE(w.databasePath.isEmpty());
            EXPECT_FALSE(w.lockHeld);
            // The box said why: no "no database file is named" in the account.
            EXPECT_FALSE(w.info.contains(modMain::LoadResText(CauseTexts::kNoDatabaseNamed)))
                << w.info.toStdString();
            EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789)))
                << w.tree.join(QLatin1Char('/')).toStdString();
            EXPECT_EQ(holder.LetGo(), "let go");
            EXPECT_EQ(fileHash(root.dbPath()), before);
        }
    }
}

// A first start on a disk without room for the new database: one box names
// the file, says the disk is full and what to do, in each language, never
// the engine's "database or disk is full" with the table it was making; no
// file is left behind, and the data panel says the program runs without its
// database.
MORVEX_NO_LOCALE_RUNS(DatabaseCreationWindow, "checks the box's text in each language and the files left, "
                                              "not how a text is drawn");

TEST(DatabaseCreationWindow, AFullDiskIsToldWithTheFileAndWhatToDo)
{
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        SCOPED_TRACE(language == modMain::TextLanguage::Japanese ? "Japanese" : "English");
        TmpfsDisk disk(1024 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.SkipReason();
        const QString root = disk.Root() + QStringLiteral("/logs");
        const QString dbPath = root + QStringLiteral("/MORVEX.db");
        // Room for the folders and the lock, not for the tables.
        ASSERT_TRUE(disk.LeaveRoom(6 * TmpfsDisk::kBlock));
        {
            DatabaseLock lock;
            const OpenOutcome out = ShellStartup::OpenLogDatabase(root, lock);
            EXPECT_EQ(out.state, OpenOutcome::State::CreateFailed) << out.message.toStdString();
            EXPECT_TRUE(out.diskFull) << out.message.toStdString();
            lock.Release();
        }
        const WindowLoad w = loadOn(root, [](const MsgBox::Request &) { return QMessageBox::Ok; });
        EXPECT_TRUE(w.ready);
        ASSERT_EQ(w.boxes.size(), 1u);
        EXPECT_EQ(w.boxes[0].text, modMain::LoadResText(5798, dbPath));
        EXPECT_EQ(w.boxes[0].icon, QMessageBox::Warning);
        for (const QString &word : engineWords())
            EXPECT_FALSE(w.boxes[0].text.contains(word, Qt::CaseInsensitive));
        EXPECT_TRUE(w.commLog.contains(QStringLiteral("Database not created: "))) << w.commLog.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dbPath));
        EXPECT_EQ(QDir(root).entryList({QStringLiteral("MORVEX.db*")}, QDir::Files), QStringList());
        EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789)))
            << w.tree.join(QLatin1Char('/')).toStdString();
    }
}

namespace {

// The damages the check of the tables finds (pages of the tables, indexes),
// as against those of the list of tables and its columns, which the opening
// reads whatever the file's size.
bool foundByTheTableCheck(const Damage &d)
{
    const std::string name = d.name;
    return name.find("pages 4 to 11") == 0 || name.find("middle of Log_head") != std::string::npos ||
           name.find("indexes emptied") != std::string::npos ||
           name.find("free-page list") != std::string::npos;
}

} // namespace

namespace {

// The downloaded database as the program leaves it after its first start
// (its certificate identity made), which later starts only read.
bool openedOnce(const DownloadedRoot &root)
{
    DatabaseLock lock;
    const bool ready = ShellStartup::OpenLogDatabase(root.root(), lock).state == OpenOutcome::State::Ready;
    lock.Release();
    return ready;
}

// The same, then the database left by the opening to the check after the
// start, whatever its size.
bool openedOnceLeftToTheLaterCheck(const DownloadedRoot &root)
{
    ShellStartup::SetInlineCheckLimitForTest(-1);
    const bool opened = openedOnce(root);
    ShellStartup::SetInlineCheckLimitForTest(0);
    return opened;
}

} // namespace

// A file larger than the opening checks whole opens without its tables read
// through and without a byte written, and is checked after the start by a
// check of its own: that check finds each damage of the tables the opening
// would have found, in the same words, and nothing in a sound file. (A file
// the opening writes to, here one without its certificate identity, is
// checked whole at the opening whatever its size.)
TEST(DatabaseLaterCheck, FindsWhatTheOpeningLeftToIt)
{
    {
        DownloadedRoot root;
        ShellStartup::SetInlineCheckLimitForTest(0);
        DatabaseLock lock;
        const OpenOutcome out = ShellStartup::OpenLogDatabase(root.root(), lock);
        EXPECT_EQ(out.state, OpenOutcome::State::Ready) << out.message.toStdString();
        EXPECT_FALSE(out.fileLeftToCheck);
        lock.Release();
        ShellStartup::SetInlineCheckLimitForTest(-1);
    }
    {
        DownloadedRoot root;
        ASSERT_TRUE(openedOnce(root));
        ShellStartup::SetInlineCheckLimitForTest(0);
        DatabaseLock lock;
        const OpenOutcome out = ShellStartup::OpenLogDatabase(root.root(), lock);
        EXPECT_EQ(out.state, OpenOutcome::State::Ready) << out.message.toStdString();
        EXPECT_TRUE(out.fileLeftToCheck);
        lock.Release();
        ShellStartup::WholeFileCheck run;
        const LogDatabaseCheck::Answer answer = run.Run(root.dbPath());
        EXPECT_TRUE(ShellStartup::DamageText(answer.damage).isEmpty())
            << ShellStartup::DamageText(answer.damage).toStdString();
        EXPECT_FALSE(answer.unchecked);
    }
    for (const Damage &d : damages()) {
        if (!foundByTheTableCheck(d))
            continue;
        SCOPED_TRACE(d.name);
        DownloadedRoot root;
        ASSERT_TRUE(openedOnceLeftToTheLaterCheck(root));
        QStringList named;
        ASSERT_TRUE(d.make(root.dbPath(), named));
        const QByteArray before = fileHash(root.dbPath());
        DatabaseLock lock;
        const OpenOutcome out = ShellStartup::OpenLogDatabase(root.root(), lock);
        lock.Release();
        EXPECT_EQ(out.state, OpenOutcome::State::Ready) << out.message.toStdString();
        EXPECT_TRUE(out.fileLeftToCheck);
        ShellStartup::WholeFileCheck run;
        const LogDatabaseCheck::Answer answer = run.Run(root.dbPath());
        EXPECT_FALSE(answer.unchecked);
        for (const QString &part : std::as_const(named))
            EXPECT_TRUE(ShellStartup::DamageText(answer.damage).contains(part))
                << ShellStartup::DamageText(answer.damage).toStdString() << " | " << part.toStdString();
        for (const QString &word : engineWords())
            EXPECT_FALSE(ShellStartup::DamageText(answer.damage).contains(word, Qt::CaseInsensitive))
                << ShellStartup::DamageText(answer.damage).toStdString();
        EXPECT_FALSE(answer.diagnostic.isEmpty());
        EXPECT_EQ(fileHash(root.dbPath()), before);
    }
}

// While the check after the start has not answered, nothing is stored into
// the file or deleted from it: each outermost transaction on it is refused
// with the reason; another file, and the file once released, take writes.
TEST(DatabaseLaterCheck, WritesHeldUntilTheCheckHasAnswered)
{
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("held.db")),
                  other = dir.filePath(QStringLiteral("other.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(held));
    ASSERT_TRUE(modMain::CreateLogDatabase(other));
    const QString why = modMain::LoadResText(CauseTexts::kDatabaseBeingChecked);
    LogDatabase::HoldWrites(held, why);
    LogDatabase a, b;
    ASSERT_TRUE(a.open(held));
    ASSERT_TRUE(b.open(other));
    EXPECT_FALSE(a.transaction());
    EXPECT_EQ(a.lastError(), why);
    EXPECT_TRUE(b.transaction());
    EXPECT_TRUE(b.commit());
    LogDatabase::ReleaseWrites();
    EXPECT_TRUE(a.transaction());
    EXPECT_TRUE(a.commit());
}

// At the start, in both languages: a large file whose indexes lost their
// entries opens, and the check after the start tells the damage with the
// box of the opening; the program then goes on without its database, the
// data panel says so, and the file keeps every byte.
TEST(DatabaseDamageWindow, ToldAfterTheStartForALargeFile)
{
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        for (const Damage &d : damages()) {
            if (!foundByTheTableCheck(d))
                continue;
            SCOPED_TRACE(std::string(d.name) +
                         (language == modMain::TextLanguage::Japanese ? ", Japanese" : ", English"));
            DownloadedRoot root;
            ASSERT_TRUE(openedOnceLeftToTheLaterCheck(root));
            QStringList named;
            ASSERT_TRUE(d.make(root.dbPath(), named));
            const QByteArray before = fileHash(root.dbPath());
            // While the box stands, the program has let go of the file
            // already: a store that waited for the check, or starts behind
            // the box, finds no database to write to.
            QString pathAtTheBox = QStringLiteral("not asked");
            bool heldAtTheBox = true;
            const WindowLoad w = loadOn(
                root.root(),
                [&](const MsgBox::Request &) {
                    pathAtTheBox = AppGlobals::DatabasePath;
                    heldAtTheBox = LogDatabase::WritesHeld(root.dbPath());
                    return QMessageBox::Ok;
                },
                1);
            EXPECT_TRUE(w.ready);
            EXPECT_TRUE(pathAtTheBox.isEmpty()) << pathAtTheBox.toStdString();
            EXPECT_FALSE(heldAtTheBox);
            ASSERT_EQ(w.boxes.size(), 1u);
            const QString &text = w.boxes[0].text;
            const QString opening = modMain::LoadResText(5796, root.dbPath(), QStringLiteral("\x01"));
            EXPECT_TRUE(text.startsWith(opening.section(QLatin1Char('\x01'), 0, 0))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(opening.section(QLatin1Char('\x01'), 1))) << text.toStdString();
            for (const QString &part : std::as_const(named))
                EXPECT_TRUE(text.contains(part)) << text.toStdString();
            for (const QString &word : engineWords())
                EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_TRUE(w.databasePath.isEmpty());
            EXPECT_FALSE(w.lockHeld);
            EXPECT_TRUE(w.commLog.contains(QStringLiteral("Database check: "))) << w.commLog.toStdString();
            EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789)))
                << w.tree.join(QLatin1Char('/')).toStdString();
            EXPECT_EQ(fileHash(root.dbPath()), before);
        }
    }
}

// Every damage of the table is told by the check after the start as well,
// the same function as the opening's: in the operator's words, without the
// engine's, the file left as it was.
TEST(DatabaseLaterCheck, TellsEveryDamageTheOpeningTells)
{
    for (const Damage &d : damages()) {
        SCOPED_TRACE(d.name);
        DownloadedRoot root;
        ASSERT_TRUE(openedOnce(root));
        QStringList named;
        ASSERT_TRUE(d.make(root.dbPath(), named));
        const QByteArray before = fileHash(root.dbPath());
        ShellStartup::WholeFileCheck run;
        const LogDatabaseCheck::Answer answer = run.Run(root.dbPath());
        EXPECT_FALSE(answer.unchecked) << answer.why.toStdString();
        for (const QString &part : std::as_const(named))
            EXPECT_TRUE(ShellStartup::DamageText(answer.damage).contains(part))
                << ShellStartup::DamageText(answer.damage).toStdString() << " | " << part.toStdString();
        if (d.only) {
            EXPECT_EQ(ShellStartup::DamageText(answer.damage), named.join(QString()));
        }
        for (const QString &word : engineWords())
            EXPECT_FALSE(ShellStartup::DamageText(answer.damage).contains(word, Qt::CaseInsensitive))
                << ShellStartup::DamageText(answer.damage).toStdString();
        EXPECT_EQ(fileHash(root.dbPath()), before);
    }
}

// Damage nobody picked: bytes and pages of a stored database overwritten at
// random (seeded). Either the check tells damage, at the opening and after
// the start alike, or the file is sound: the engine's own check of the whole
// file, on a connection of its own, finds nothing. The check never changes
// the file, and a damaged file is left as it was.
TEST(DatabaseDamage, RandomDamageIsToldOrTheFileIsSound)
{
    std::mt19937 random(20261217);
    int told = 0, sound = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        DownloadedRoot root;
        ASSERT_TRUE(openedOnce(root));
        const QString path = root.dbPath();
        const int size = pageSize(path);
        ASSERT_GT(size, 0);
        const qint64 bytes = QFileInfo(path).size();
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            auto randomBytes = [&random](qsizetype n) {
                QByteArray b(n, '\0');
                for (char &c : b)
                    c = char(random() & 0xff);
                return b;
            };
            const qint64 page = std::uniform_int_distribution<qint64>(0, bytes / size - 1)(random);
            switch (round % 3) {
            case 0: // a whole page
                ASSERT_TRUE(f.seek(page * size));
                ASSERT_EQ(f.write(randomBytes(size)), size);
                break;
            case 1: // a few bytes anywhere
                for (int i = 0; i < 8; ++i) {
                    ASSERT_TRUE(f.seek(std::uniform_int_distribution<qint64>(0, bytes - 1)(random)));
                    ASSERT_EQ(f.write(randomBytes(1)), 1);
                }
                break;
            default: // a run of bytes inside a page
                ASSERT_TRUE(
                    f.seek(page * size + std::uniform_int_distribution<qint64>(0, size - 64)(random)));
                ASSERT_EQ(f.write(randomBytes(64)), 64);
                break;
            }
        }
        const bool engineSound =
            engineRows(path, "PRAGMA integrity_check") == QStringList{QStringLiteral("ok")};
        const QByteArray before = fileHash(path);
        ShellStartup::WholeFileCheck run;
        const LogDatabaseCheck::Answer answer = run.Run(path);
        EXPECT_FALSE(answer.unchecked) << answer.why.toStdString();
        if (!engineSound) {
            EXPECT_FALSE(ShellStartup::DamageText(answer.damage).isEmpty());
        }
        for (const QString &word : engineWords())
            EXPECT_FALSE(ShellStartup::DamageText(answer.damage).contains(word, Qt::CaseInsensitive))
                << ShellStartup::DamageText(answer.damage).toStdString();
        EXPECT_EQ(fileHash(path), before);
        DatabaseLock lock;
        const OpenOutcome out = ShellStartup::OpenLogDatabase(root.root(), lock);
        lock.Release();
        EXPECT_EQ(out.state == OpenOutcome::State::Damaged,
                  !ShellStartup::DamageText(answer.damage).isEmpty())
            << out.message.toStdString() << " | " << ShellStartup::DamageText(answer.damage).toStdString();
        // A sound file may be written by the opening (bytes of the
        // certificate's row changed take it for a file without one); a
        // damaged one never is.
        if (out.state == OpenOutcome::State::Damaged) {
            EXPECT_EQ(out.message, ShellStartup::DamageText(answer.damage));
            EXPECT_EQ(fileHash(path), before);
        }
        (ShellStartup::DamageText(answer.damage).isEmpty() ? sound : told)++;
    }
    // The seed gives both answers.
    EXPECT_GT(told, 0);
    EXPECT_GT(sound, 0);
}

namespace {

QString programFile(const QString &folder, const char *name)
{
    QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Another program holding the file from before the check: the check has not
// checked, and says so (busy, not "no damage"); once the holder has let go
// it checks and answers. A holder taking the file between the check's two
// steps likewise.
TEST(DatabaseLaterCheck, HeldByAnotherProgramItHasNotChecked)
{
    {
        SCOPED_TRACE("held from before the check, by another program");
        DownloadedRoot root;
        ASSERT_TRUE(openedOnce(root));
        ASSERT_TRUE(freeListNamingTable(root.dbPath(), "M_RIGHTUSE") > 0);
        BusyHolder holder(root.dbPath());
        ASSERT_EQ(holder.Said(), "held");
        const LogDatabaseCheck::Answer held = ShellStartup::WholeFileCheck().Run(root.dbPath());
        EXPECT_TRUE(held.unchecked);
        EXPECT_TRUE(held.busy);
        EXPECT_TRUE(ShellStartup::DamageText(held.damage).isEmpty());
        EXPECT_EQ(holder.LetGo(), "let go");
        const LogDatabaseCheck::Answer answered = ShellStartup::WholeFileCheck().Run(root.dbPath());
        EXPECT_FALSE(answered.unchecked);
        EXPECT_TRUE(ShellStartup::DamageText(answered.damage).contains(QStringLiteral("M_RIGHTUSE")))
            << ShellStartup::DamageText(answered.damage).toStdString();
    }
    using Step = ShellStartup::WholeFileCheck::TestStep;
    for (const Step step : {Step::BeforeCheck, Step::BetweenSteps}) {
        SCOPED_TRACE(step == Step::BeforeCheck ? "taken before the check" : "taken between the two steps");
        DownloadedRoot root;
        ASSERT_TRUE(openedOnce(root));
        DatabaseHeldElsewhere holder;
        bool taken = false;
        ShellStartup::WholeFileCheck::SetStepForTest([&](Step at) {
            if (at == step && !taken)
                taken = holder.Take(root.dbPath());
        });
        const LogDatabaseCheck::Answer held = ShellStartup::WholeFileCheck().Run(root.dbPath());
        EXPECT_TRUE(taken);
        EXPECT_TRUE(held.unchecked);
        EXPECT_TRUE(held.busy);
        EXPECT_TRUE(ShellStartup::DamageText(held.damage).isEmpty());
        holder.LetGo();
        const LogDatabaseCheck::Answer answered = ShellStartup::WholeFileCheck().Run(root.dbPath());
        EXPECT_FALSE(answered.unchecked);
        EXPECT_TRUE(ShellStartup::DamageText(answered.damage).isEmpty())
            << ShellStartup::DamageText(answered.damage).toStdString();
        ShellStartup::WholeFileCheck::SetStepForTest({});
    }
}

// The check reports how far it has come to whatever waits for it, from the
// pages it reads, while it reads them: many steps, each further than the one
// before, the first of them a small share of the whole (so the engine's pass
// over every page, which itself reports nothing until it ends, is followed
// page by page), and all done only at its end.
TEST(DatabaseLaterCheck, ReportsItsProgressAsItReadsThePages)
{
    DownloadedRoot root;
    ASSERT_TRUE(openedOnce(root));
    // The downloaded logs copied into their own tables until the file has
    // pages enough for a share of them to be a step.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(root.dbPath()).constData(), &db, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        const QStringList tables =
            engineRows(root.dbPath(), "SELECT name FROM sqlite_master WHERE type = 'table'");
        for (int round = 0;
             round < 12 && engineRows(root.dbPath(), "PRAGMA page_count").value(0).toInt() < 1500; ++round) {
            for (const QString &table : tables) {
                // Each row again under a key past the table's last (a table
                // keyed by text keeps its own rows).
                QStringList columns =
                    engineRows(root.dbPath(),
                               ("SELECT name FROM pragma_table_info('" + table.toUtf8() + "')").constData());
                if (columns.isEmpty())
                    continue;
                const QString names = columns.join(QLatin1Char(','));
                columns[0] = QStringLiteral("%1 + (SELECT max(%1) FROM %2)").arg(columns[0], table);
                const QByteArray copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1")
                                            .arg(table, names, columns.join(QLatin1Char(',')))
                                            .toUtf8();
                sqlite3_exec(db, copy.constData(), nullptr, nullptr, nullptr);
            }
        }
        sqlite3_close(db);
    }
    ASSERT_EQ(engineRows(root.dbPath(), "PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
    const int pages = engineRows(root.dbPath(), "PRAGMA page_count").value(0).toInt();
    ASSERT_GE(pages, 1500);
    std::vector<std::pair<int, int>> seen;
    LogDatabaseCheck check;
    LogDatabaseCheck::Options options;
    options.progress = [&seen](int done, int total) { seen.emplace_back(done, total); };
    const LogDatabaseCheck::Answer answer = check.Run(root.dbPath(), options);
    EXPECT_FALSE(answer.unchecked) << answer.why.toStdString();
    ASSERT_GE(seen.size(), 3u);
    const int total = seen.front().second;
    EXPECT_GE(total, pages);
    EXPECT_EQ(seen.front().first, 0);
    EXPECT_EQ(seen.back(), std::make_pair(total, total));
    int steps = 0;
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, total);
        EXPECT_GT(seen[i].first, seen[i - 1].first);
        EXPECT_LT(seen[i].first, total);
        ++steps;
    }
    EXPECT_GE(steps, 20);
    EXPECT_LT(seen[1].first, total / 20)
        << "the first step came only after " << seen[1].first << " of " << total;

    // Through the check after the start, to whatever waits for it.
    LogDatabase::HoldWrites(root.dbPath(), QStringLiteral("checked"));
    EXPECT_FALSE(ShellStartup::WholeFileCheck().Run(root.dbPath()).unchecked);
    int done = -1, held = -1;
    LogDatabase::HoldProgress(done, held);
    EXPECT_GE(held, pages);
    EXPECT_EQ(done, held);
    LogDatabase::ReleaseWrites();
}

// A check stopped while it reads the pages (the window that runs it goes):
// it ends there, and answers that it was stopped, never that the pages it no
// longer read are damaged.
TEST(DatabaseLaterCheck, StoppedWhileItReadsThePagesItSaysSoNotDamage)
{
    DownloadedRoot root;
    ASSERT_TRUE(openedOnce(root));
    LogDatabaseCheck check;
    LogDatabaseCheck::Options options;
    int reports = 0;
    options.progress = [&](int done, int) {
        if (done > 0 && ++reports == 1)
            check.Interrupt();
    };
    const LogDatabaseCheck::Answer answer = check.Run(root.dbPath(), options);
    EXPECT_EQ(reports, 1) << "the check went on reading after it was stopped";
    EXPECT_TRUE(answer.unchecked);
    EXPECT_TRUE(answer.stopped);
    EXPECT_FALSE(answer.busy);
    EXPECT_FALSE(answer.Unreadable());
    EXPECT_TRUE(answer.damage.isEmpty()) << answer.damage.join(QLatin1Char('|')).toStdString();
}

// A file the check after the start cannot open or read, for another reason
// than another program's hold: the check has not checked it, is not held
// off, and says why in the operator's words of each language, never the
// engine's: the file moved away before the check or while it ran, a folder
// put in its place.
TEST(DatabaseLaterCheck, AFileItCannotReadIsToldInTheOperatorsWords)
{
    using Step = ShellStartup::WholeFileCheck::TestStep;
    enum class Gone { MovedBefore, MovedBetweenSteps, FolderInItsPlace };
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        for (const Gone gone : {Gone::MovedBefore, Gone::MovedBetweenSteps, Gone::FolderInItsPlace}) {
            SCOPED_TRACE(std::to_string(int(gone)) +
                         (language == modMain::TextLanguage::Japanese ? ", Japanese" : ", English"));
            DownloadedRoot root;
            ASSERT_TRUE(openedOnce(root));
            const QString path = root.dbPath();
            const QString away = path + QStringLiteral(".moved");
            const QByteArray before = fileHash(path);
            bool done = false;
            ShellStartup::WholeFileCheck::SetStepForTest([&](Step at) {
                if (done || (at == Step::BetweenSteps) != (gone == Gone::MovedBetweenSteps))
                    return;
                done = QFile::rename(path, away) && (gone != Gone::FolderInItsPlace || QDir().mkdir(path));
            });
            const LogDatabaseCheck::Answer answer = ShellStartup::WholeFileCheck().Run(path);
            ShellStartup::WholeFileCheck::SetStepForTest({});
            ASSERT_TRUE(done);
            EXPECT_TRUE(answer.unchecked);
            EXPECT_TRUE(answer.Unreadable());
            EXPECT_FALSE(answer.busy);
            EXPECT_TRUE(answer.damage.isEmpty());
            EXPECT_FALSE(answer.why.isEmpty());
            if (gone == Gone::FolderInItsPlace) {
                EXPECT_FALSE(answer.cause.isEmpty());
                EXPECT_NE(answer.cause, answer.why);
            } else {
                EXPECT_EQ(answer.cause, modMain::LoadResText(CauseTexts::kFileGone));
            }
            for (const QString &word : engineWords())
                EXPECT_FALSE(answer.cause.contains(word, Qt::CaseInsensitive)) << answer.cause.toStdString();
            EXPECT_FALSE(answer.cause.contains(QStringLiteral("database"), Qt::CaseInsensitive))
                << answer.cause.toStdString();
            EXPECT_EQ(fileHash(away), before);
        }
    }
}

// In the window: the check after the start finds the file held by another
// program (from before it, or from between its two steps): the writes stay
// held, the communication log says the file was not checked, and once the
// holder has let go the check runs again and answers (a sound file: the
// writes are let go, the database stays the program's).
TEST(DatabaseDamageWindow, TheLaterCheckHeldKeepsTheWritesHeldUntilItHasChecked)
{
    using Step = ShellStartup::WholeFileCheck::TestStep;
    for (const Step step : {Step::BeforeCheck, Step::BetweenSteps}) {
        SCOPED_TRACE(step == Step::BeforeCheck ? "taken before the check" : "taken between the two steps");
        DownloadedRoot root;
        ASSERT_TRUE(openedOnce(root));
        ShellStartup::SetInlineCheckLimitForTest(0);
        DatabaseHeldElsewhere holder;
        // Each try of the check begins with the step before it.
        std::atomic<int> tries{0};
        ShellStartup::WholeFileCheck::SetStepForTest([&](Step at) {
            if (at == Step::BeforeCheck)
                ++tries;
            if (at == step && tries == 1)
                holder.Take(root.dbPath());
        });
        std::vector<MsgBox::Request> boxes;
        MsgBox::SetHandler([&](const MsgBox::Request &r) {
            boxes.push_back(r);
            return QMessageBox::Ok;
        });
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
        QTemporaryDir program;
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(program.path());
        AppGlobals::CommandLineDataPath = root.root();
        {
            frmMain m;
            ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
            auto waitFor = [](const std::function<bool()> &condition) {
                const QDeadlineTimer deadline(std::chrono::minutes(1));
                while (!condition() && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                return condition();
            };
            EXPECT_TRUE(waitFor([&] {
                return programFile(program.path(), "SerialLog.log")
                    .contains(QStringLiteral("Database check: not checked"));
            })) << programFile(program.path(), "SerialLog.log").toStdString();
            EXPECT_TRUE(holder.Held());
            EXPECT_TRUE(LogDatabase::WritesHeld(root.dbPath()));
            // Tried again while held: still held, nothing said twice.
            EXPECT_TRUE(waitFor([&] { return tries >= 3; }));
            EXPECT_TRUE(LogDatabase::WritesHeld(root.dbPath()));
            // A deletion asked for meanwhile waits, and its window says that
            // another program holds the file, and which, not how far a check
            // has come; once the holder lets go, the check answers and the
            // deletion goes on.
            QString waitSaid;
            int barMaximum = -1;
            QTimer look;
            look.setInterval(5);
            QObject::connect(&look, &QTimer::timeout, &look, [&] {
                QWidget *top = CheckWaitShown();
                if (!top)
                    return;
                look.stop();
                waitSaid = top->findChild<QLabel *>(QStringLiteral("lblCheckWait"))->text();
                barMaximum = top->findChild<QProgressBar *>(QStringLiteral("barCheckWait"))->maximum();
                holder.LetGo();
            });
            look.start();
            RecordedEnd end;
            EXPECT_EQ(CheckWaitWindow::Wait(&m, end, root.dbPath(), 20241), DatabaseCheckWait::Outcome::Free);
            EXPECT_EQ(end.asked, 0);
            EXPECT_EQ(waitSaid, modMain::LoadResText(20262, {root.dbPath()}));
            EXPECT_EQ(barMaximum, 0) << "a bar of progress while nothing is checked";
            holder.LetGo();
            EXPECT_TRUE(waitFor([&] { return !LogDatabase::WritesHeld(root.dbPath()); }));
            EXPECT_FALSE(DatabaseCheckWait::Now().heldElsewhere);
            const QString log = programFile(program.path(), "SerialLog.log");
            EXPECT_EQ(log.count(QStringLiteral("Database check: not checked")), 1) << log.toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("Database check: checked after"))) << log.toStdString();
            EXPECT_EQ(AppGlobals::DatabasePath, root.dbPath());
            EXPECT_TRUE(boxes.empty());
            m.Unload();
        }
        MsgBox::SetHandler({});
        modAddLib::SetDeviceLister({});
        AppGlobals::CommandLineDataPath.clear();
        QDir::setCurrent(oldCurrent);
        ShellStartup::WholeFileCheck::SetStepForTest({});
    }
}

// At the start, in both languages: the check after the start finds the
// file gone from its place (moved away before it read it): it is not tried
// again and again with the writes held, but told once in the operator's
// words, naming the file, and the program lets go of it as it does of a
// damaged one: no path, no lock, no Data folder, the writes released only
// once the program holds no file to write to, the data panel saying it runs
// without its database.
TEST(DatabaseDamageWindow, TheLaterCheckThatCannotReadTheFileLetsGoOfIt)
{
    using Step = ShellStartup::WholeFileCheck::TestStep;
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        SCOPED_TRACE(language == modMain::TextLanguage::Japanese ? "Japanese" : "English");
        DownloadedRoot root;
        ASSERT_TRUE(openedOnceLeftToTheLaterCheck(root));
        const QString path = root.dbPath();
        const QString away = path + QStringLiteral(".moved");
        const QByteArray before = fileHash(path);
        std::atomic<int> tries{0};
        ShellStartup::WholeFileCheck::SetStepForTest([&](Step at) {
            if (at == Step::BeforeCheck && ++tries == 1)
                QFile::rename(path, away);
        });
        QString pathAtTheBox = QStringLiteral("not asked");
        QString dataFolderAtTheBox = QStringLiteral("not asked");
        bool heldAtTheBox = true;
        const WindowLoad w = loadOn(
            root.root(),
            [&](const MsgBox::Request &) {
                pathAtTheBox = AppGlobals::DatabasePath;
                dataFolderAtTheBox = AppGlobals::DataFolder;
                heldAtTheBox = LogDatabase::WritesHeld(path);
                return QMessageBox::Ok;
            },
            1);
        ShellStartup::WholeFileCheck::SetStepForTest({});
        EXPECT_TRUE(w.ready);
        ASSERT_EQ(w.boxes.size(), 1u);
        EXPECT_EQ(w.boxes[0].text,
                  modMain::LoadResText(20267, path, modMain::LoadResText(CauseTexts::kFileGone)));
        EXPECT_EQ(w.boxes[0].icon, QMessageBox::Warning);
        for (const QString &word : engineWords())
            EXPECT_FALSE(w.boxes[0].text.contains(word, Qt::CaseInsensitive))
                << w.boxes[0].text.toStdString();
        EXPECT_TRUE(pathAtTheBox.isEmpty()) << pathAtTheBox.toStdString();
        EXPECT_TRUE(dataFolderAtTheBox.isEmpty()) << dataFolderAtTheBox.toStdString();
        EXPECT_FALSE(heldAtTheBox);
        EXPECT_EQ(tries, 1);
        EXPECT_TRUE(w.databasePath.isEmpty());
        EXPECT_FALSE(w.lockHeld);
        EXPECT_TRUE(w.commLog.contains(QStringLiteral("Database check: the file could not be read")))
            << w.commLog.toStdString();
        EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789)))
            << w.tree.join(QLatin1Char('/')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(fileHash(away), before);
    }
}

// During the check after the start, something else takes the database's
// place while the check reads the file through its own descriptor: a folder
// (the file renamed away), another database, or the file itself no longer
// readable for the program (as another user would find it).
// The check's answer is for the file it read only: each is told with the
// file and its cause in the operator's words, the program lets go (no path,
// no lock file), the account holds no "no database file is named" line (the
// communication log keeps it), and a store with the path kept from before
// writes nothing anywhere and says why. What the disk holds is counted with
// the engine's own reads.
TEST(DatabaseDamageWindow, SomethingElseAtThePathAfterTheCheckIsToldAndLetGo)
{
    using Step = ShellStartup::WholeFileCheck::TestStep;
    enum class Put { Folder, OtherDatabase, Unreadable };
    const int storedLogs = DownloadedRoot::storedLogs();
    ASSERT_GT(storedLogs, 0);
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        for (const Put put : {Put::Folder, Put::OtherDatabase, Put::Unreadable}) {
            SCOPED_TRACE(std::to_string(int(put)) +
                         (language == modMain::TextLanguage::Japanese ? ", Japanese" : ", English"));
            DownloadedRoot root;
            ASSERT_TRUE(openedOnceLeftToTheLaterCheck(root));
            const QString path = root.dbPath();
            const QString away = path + QStringLiteral(".moved");
            const QByteArray before = fileHash(path);
            std::atomic<bool> done{false};
            ShellStartup::WholeFileCheck::SetStepForTest([&](Step at) {
                if (at != Step::BetweenSteps || done)
                    return;
                switch (put) {
                case Put::Folder:
                    done = QFile::rename(path, away) && QDir().mkdir(path);
                    break;
                case Put::OtherDatabase:
                    done = QFile::rename(path, away) && modMain::CreateLogDatabase(path);
                    break;
                case Put::Unreadable:
                    LogDatabaseCheck::SetAccessForTest(
                        [path](const QString &asked) { return asked == path ? EACCES : 0; });
                    done = true;
                    break;
                }
            });
            const WindowLoad w = loadOn(
                root.root(), [](const MsgBox::Request &) { return QMessageBox::Ok; }, 1);
            ShellStartup::WholeFileCheck::SetStepForTest({});
            LogDatabaseCheck::SetAccessForTest({});
            ASSERT_TRUE(done);
            const QString cause = put == Put::Folder ? modMain::LoadResText(CauseTexts::kFolderInItsPlace)
                                  : put == Put::OtherDatabase
                                      ? modMain::LoadResText(CauseTexts::kOtherFileInItsPlace)
                                      : modMain::LoadResText(CauseTexts::kPermissionDenied);
            ASSERT_EQ(w.boxes.size(), 1u);
            EXPECT_EQ(w.boxes[0].text, modMain::LoadResText(20267, path, cause));
            EXPECT_TRUE(w.databasePath.isEmpty()) << w.databasePath.toStdString();
            EXPECT_FALSE(w.lockHeld);
            EXPECT_FALSE(w.info.contains(modMain::LoadResText(CauseTexts::kNoDatabaseNamed)))
                << w.info.toStdString();
            EXPECT_TRUE(w.commLog.contains(modMain::LoadResText(CauseTexts::kNoDatabaseNamed)))
                << w.commLog.toStdString();
            EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789)))
                << w.tree.join(QLatin1Char('/')).toStdString();

            // A store that kept the path from before the letting go.
            const QString image = root.dir.filePath(QStringLiteral("MORVEX.DAT"));
            QFile f(image);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(storeimage::image({})) > 0);
            f.close();
            QStringList lines;
            LogStore::Options o;
            o.databasePath = path;
            o.info = [&lines](const QString &text, Severity) { lines << text; };
            o.commLog = [](const QString &) {};
            o.archiveOnFailure = false;
            const LogStore::Result stored = LogStore::Run(image, nullptr, o);
            // (The file not readable holds these logs already: they are
            // found there, and nothing is written.)
            if (put != Put::Unreadable) {
                EXPECT_EQ(stored.found(), stored.failed());
            }
            EXPECT_EQ(stored.cause, LogStore::FailureCause::LetGo);
            EXPECT_TRUE(lines.contains(modMain::LoadResText(20264, path, cause)))
                << lines.join(QLatin1Char('\n')).toStdString();

            // The disk: the file the check read kept every byte; another
            // database put in its place took no row.
            EXPECT_EQ(fileHash(put == Put::Unreadable ? path : away), before);
            if (put == Put::OtherDatabase) {
                EXPECT_EQ(engineRows(path, "SELECT count(*) FROM Log_head"), QStringList{"0"});
                EXPECT_EQ(engineRows(path, "SELECT count(*) FROM T_CERTIFICATE"), QStringList{"0"});
            }
            if (put == Put::Folder) {
                EXPECT_TRUE(QFileInfo(path).isDir());
            }
        }
    }
}

// With MORVEX_SHOTS set to a folder: pictures of the damage box as the
// program shows it, with the new kinds of damage, in each language at 9 and
// 12 points, for a person to look at.
TEST(DatabaseDamageWindow, ShotsOfTheBox)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "set MORVEX_SHOTS to a folder for pictures of the box";
    const QFont oldFont = QApplication::font();
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        for (const int points : {9, 12}) {
            QFont f = oldFont;
            f.setPointSize(points);
            QApplication::setFont(f);
            const QString path = QStringLiteral("/home/operator/MORVEX/MORVEX.db");
            const QStringList causes = {
                modMain::LoadResText(CauseTexts::kFreeListNamesTablePages, QStringLiteral("M_RIGHTUSE"),
                                     QStringLiteral("45")),
                modMain::LoadResText(CauseTexts::kPagesNeverUsed, QStringLiteral("129")),
                modMain::LoadResText(CauseTexts::kForeignTrigger, QStringLiteral("Log_head"),
                                     QStringLiteral("x"))};
            for (const auto &[name, cause] :
                 {std::pair<QString, QString>{QStringLiteral("freelist"),
                                              causes.join(modMain::LoadResText(5788))},
                  {QStringLiteral("firstpage"), modMain::LoadResText(CauseTexts::kFirstPageLost)},
                  {QStringLiteral("empty"), modMain::LoadResText(CauseTexts::kFileEmpty)},
                  {QStringLiteral("unreadable"), modMain::LoadResText(CauseTexts::kFileGone)}}) {
                // The file the check after the start could not read is told
                // by its own box.
                const int textNo = name == QLatin1String("unreadable") ? 20267 : 5796;
                QMessageBox box(QMessageBox::Warning, modMain::LoadResText(5001),
                                modMain::LoadResText(textNo, path, cause), QMessageBox::Ok);
                box.show();
                QCoreApplication::processEvents();
                const QString file = QDir(shots).filePath(
                    QStringLiteral("damage-%1-%2-%3pt.png")
                        .arg(name, language == modMain::TextLanguage::Japanese ? QStringLiteral("JP")
                                                                               : QStringLiteral("EN"))
                        .arg(points));
                EXPECT_TRUE(box.grab().save(file)) << file.toStdString();
                box.hide();
            }
        }
    }
    QApplication::setFont(oldFont);
}
