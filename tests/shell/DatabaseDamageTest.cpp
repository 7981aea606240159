// A log database damaged inside, or held by another program, at the start:
// the operator is told which file and what to do, the file is left byte for
// byte as it was, and the program never shows it as a database without logs.
// The database is a real download's, stored through the store sequence from
// the sample image, then damaged the ways an operator's disk or hand damages
// one: pages overwritten with zeros (where the list of tables lies, and in
// the middle of a table), indexes that lost their entries while the rows
// stay, a table dropped, columns dropped.
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/ShellStartup.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TmpfsDisk.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/frmMain.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVariant>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <iostream>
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
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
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

struct Damage {
    const char *name;
    // Damages the file at the path; puts what the message must name of the
    // damage (in the texts of the table in force) in named.
    std::function<bool(const QString &, QStringList &named)> make;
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
    };
    return list;
}

// Words of the engine's own diagnostics, which the operator is never shown.
const QStringList &engineWords()
{
    static const QStringList words = {
        QStringLiteral("***"),        QStringLiteral("btree"),       QStringLiteral("error code"),
        QStringLiteral("malformed"),  QStringLiteral("Tree "),       QStringLiteral("missing from index"),
        QStringLiteral("wrong #"),    QStringLiteral("Unable to"),   QStringLiteral("disk image"),
        QStringLiteral("not a log database")};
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
            for (const QString &word : engineWords())
                EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << text.toStdString();
            // Damage the engine words (pages, indexes, a list of tables it
            // cannot read) is in the communication log in its words.
            if (engineSays != QStringList{QStringLiteral("ok")}) {
                EXPECT_TRUE(w.commLog.contains(QStringLiteral("Database damaged: "))) << w.commLog.toStdString();
            }
            EXPECT_EQ(w.boxes[0].icon, QMessageBox::Critical);
            EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789))) << w.tree.join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(w.databasePath.isEmpty());
            EXPECT_FALSE(w.lockHeld);
            EXPECT_TRUE(w.info.contains(modMain::LoadResText(CauseTexts::kNoDatabaseNamed)))
                << w.info.toStdString();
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
            EXPECT_TRUE(w.info.contains(modMain::LoadResText(CauseTexts::kNoDatabaseNamed)))
                << w.info.toStdString();
            EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789))) << w.tree.join(QLatin1Char('/')).toStdString();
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
        EXPECT_EQ(w.boxes[0].icon, QMessageBox::Critical);
        for (const QString &word : engineWords())
            EXPECT_FALSE(w.boxes[0].text.contains(word, Qt::CaseInsensitive));
        EXPECT_TRUE(w.commLog.contains(QStringLiteral("Database not created: "))) << w.commLog.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dbPath));
        EXPECT_EQ(QDir(root).entryList({QStringLiteral("MORVEX.db*")}, QDir::Files), QStringList());
        EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789))) << w.tree.join(QLatin1Char('/')).toStdString();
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
           name.find("indexes emptied") != std::string::npos;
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
        EXPECT_FALSE(out.tablesLeftToCheck);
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
        EXPECT_TRUE(out.tablesLeftToCheck);
        lock.Release();
        ShellStartup::TableCheckRun run;
        const ShellStartup::TableCheckRun::Answer answer = run.Run(root.dbPath());
        EXPECT_TRUE(answer.message.isEmpty()) << answer.message.toStdString();
        EXPECT_FALSE(answer.unchecked);
    }
    for (const Damage &d : damages()) {
        if (!foundByTheTableCheck(d))
            continue;
        SCOPED_TRACE(d.name);
        ShellStartup::SetInlineCheckLimitForTest(-1);
        DownloadedRoot root;
        ASSERT_TRUE(openedOnce(root));
        ShellStartup::SetInlineCheckLimitForTest(0);
        QStringList named;
        ASSERT_TRUE(d.make(root.dbPath(), named));
        const QByteArray before = fileHash(root.dbPath());
        DatabaseLock lock;
        const OpenOutcome out = ShellStartup::OpenLogDatabase(root.root(), lock);
        lock.Release();
        EXPECT_EQ(out.state, OpenOutcome::State::Ready) << out.message.toStdString();
        EXPECT_TRUE(out.tablesLeftToCheck);
        ShellStartup::TableCheckRun run;
        const ShellStartup::TableCheckRun::Answer answer = run.Run(root.dbPath());
        EXPECT_FALSE(answer.unchecked);
        for (const QString &part : std::as_const(named))
            EXPECT_TRUE(answer.message.contains(part))
                << answer.message.toStdString() << " | " << part.toStdString();
        for (const QString &word : engineWords())
            EXPECT_FALSE(answer.message.contains(word, Qt::CaseInsensitive)) << answer.message.toStdString();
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
    const QString held = dir.filePath(QStringLiteral("held.db")), other = dir.filePath(QStringLiteral("other.db"));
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
    const Damage *indexes = nullptr;
    for (const Damage &d : damages())
        if (std::string(d.name).find("indexes emptied") != std::string::npos)
            indexes = &d;
    ASSERT_NE(indexes, nullptr);
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        SCOPED_TRACE(language == modMain::TextLanguage::Japanese ? "Japanese" : "English");
        DownloadedRoot root;
        ASSERT_TRUE(openedOnce(root));
        ShellStartup::SetInlineCheckLimitForTest(0);
        QStringList named;
        ASSERT_TRUE(indexes->make(root.dbPath(), named));
        const QByteArray before = fileHash(root.dbPath());
        const WindowLoad w =
            loadOn(root.root(), [](const MsgBox::Request &) { return QMessageBox::Ok; }, 1);
        EXPECT_TRUE(w.ready);
        ASSERT_EQ(w.boxes.size(), 1u);
        const QString &text = w.boxes[0].text;
        const QString opening = modMain::LoadResText(5796, root.dbPath(), QStringLiteral("\x01"));
        EXPECT_TRUE(text.startsWith(opening.section(QLatin1Char('\x01'), 0, 0))) << text.toStdString();
        for (const QString &part : std::as_const(named))
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_TRUE(w.databasePath.isEmpty());
        EXPECT_FALSE(w.lockHeld);
        EXPECT_TRUE(w.commLog.contains(QStringLiteral("Database check: "))) << w.commLog.toStdString();
        EXPECT_TRUE(w.tree.contains(modMain::LoadResText(5789))) << w.tree.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(fileHash(root.dbPath()), before);
    }
}
