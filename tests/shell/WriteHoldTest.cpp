// While the check of the log database after the start has not answered, its
// writes are held: every writer the program has, tried against a held file,
// is refused and leaves the file as it was (what the database holds, row for
// row, and the trend files beside it); each would have written to the same
// file not held, so none passes the test for writing nothing anyway. Reads,
// and the statements that begin and end a transaction, still run.
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "records/CertificateStore.h"
#include "records/LogDeletion.h"
#include "records/LogFilter.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/LogDatabaseCheck.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "shared/modPassword.h"
#include "support/QStringPrinter.h"
#include "support/StoreImageSupport.h"
#include "ui/panels/history/HistoryBoard.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char *kHeldModel = "MORVEX";

// A data root with a database the store sequence filled from the sample
// image (logs of every kind), with a row on each history board.
class HeldRoot {
public:
    HeldRoot()
    {
        m_savedDb = AppGlobals::DatabasePath;
        m_savedLocation = AppGlobals::DataLocation;
        m_savedFolder = AppGlobals::DataFolder;
        AppGlobals::DataLocation = m_dir.path();
        AppGlobals::DatabasePath = dbPath();
        AppGlobals::DataFolder = m_dir.filePath(QStringLiteral("Data"));
        EXPECT_TRUE(QDir().mkpath(AppGlobals::DataFolder));
        EXPECT_TRUE(modMain::CreateLogDatabase(dbPath()));
        EXPECT_TRUE(
            storeimage::storeImage(m_dir.filePath(QStringLiteral("MORVEX.DAT")), storeimage::image({})));
        LogDatabase db;
        EXPECT_TRUE(db.open(dbPath()));
        clsInstrument instrument;
        EXPECT_TRUE(instrument.HistoryUpdate(db));
        EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO cLatestBumpHist (SeqNo, SerialNo) VALUES (?, ?)"),
                            {qint64(99), QStringLiteral("SN-BUMP")}))
            << db.lastError().toStdString();
    }
    ~HeldRoot()
    {
        LogDatabase::ReleaseWrites();
        AppGlobals::DatabasePath = m_savedDb;
        AppGlobals::DataLocation = m_savedLocation;
        AppGlobals::DataFolder = m_savedFolder;
    }
    HeldRoot(const HeldRoot &) = delete;
    HeldRoot &operator=(const HeldRoot &) = delete;

    QString dbPath() const { return m_dir.filePath(QStringLiteral("MORVEX.db")); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // What the database holds (every table of the program's, row for row)
    // and the files of the data folder.
    QStringList contents() const
    {
        QStringList out;
        LogDatabase db;
        EXPECT_TRUE(db.open(dbPath()));
        for (const LogSchema::Table &t : LogSchema::tables()) {
            QList<DbRow> rows;
            EXPECT_TRUE(db.select(QStringLiteral("SELECT * FROM ") + t.name, {}, rows))
                << t.name.toStdString();
            for (const DbRow &r : std::as_const(rows)) {
                QStringList cells{t.name};
                for (int i = 0; i < r.count(); ++i)
                    cells << r.value(i).toString();
                out << cells.join(QLatin1Char('|'));
            }
        }
        // The file's tables and their columns, the program's or not.
        const QStringList tables = db.tables();
        EXPECT_FALSE(tables.isEmpty());
        for (const QString &table : tables)
            out << QStringLiteral("table|") + table + QLatin1Char('|') + db.columns(table).join(QLatin1Char(','));
        QDirIterator files(AppGlobals::DataFolder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            out << QStringLiteral("file|") + path + QLatin1Char('|') +
                       QString::number(QFileInfo(path).size());
        }
        out.sort();
        return out;
    }

    qint64 firstSeqNo(const QString &sql) const
    {
        LogDatabase db;
        QVariant v;
        EXPECT_TRUE(db.open(dbPath()) && db.scalar(sql, {}, v));
        return v.toLongLong();
    }

private:
    QTemporaryDir m_dir;
    QString m_savedDb, m_savedLocation, m_savedFolder;
};

// One writer of the program: what it runs against the database at
// AppGlobals::DatabasePath; true when it says it wrote.
struct Writer {
    const char *name;
    std::function<bool(HeldRoot &root)> write;
};

QByteArray heldFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

bool withDb(HeldRoot &root, const std::function<bool(LogDatabase &)> &work)
{
    LogDatabase db;
    return db.open(root.dbPath()) && work(db);
}

const std::vector<Writer> &writers()
{
    static const std::vector<Writer> list = {
        {"store of a download's logs",
         [](HeldRoot &root) {
             storeimage::Counts more;
             more.intervals = 5;
             more.alarmEvents = 6;
             const QString image = root.file(QStringLiteral("more.DAT"));
             QFile f(image);
             if (!f.open(QIODevice::WriteOnly) || f.write(storeimage::image(more)) < 0)
                 return false;
             f.close();
             clsInstrument instrument;
             LogStore::Options o;
             o.commLog = [](const QString &) {};
             o.databasePath = root.dbPath();
             return LogStore::Run(image, &instrument, o).ok();
         }},
        {"instrument's latest results",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 clsInstrument instrument;
                 return instrument.HistoryUpdate(db);
             });
         }},
        {"single deletion",
         [](HeldRoot &root) {
             const qint64 seqNo =
                 root.firstSeqNo(QStringLiteral("SELECT Min(SeqNo) FROM Log_head WHERE Types = 1"));
             return withDb(root, [seqNo](LogDatabase &db) {
                 LogDeletion::Result r;
                 return LogDeletion::DeleteLogs(db, QString::fromLatin1(kHeldModel), 1, {seqNo}, r) &&
                        r.logs == 1;
             });
         }},
        {"folder deletion",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 LogFilter filter;
                 filter.addTypes(1);
                 LogDeletion::Result r;
                 return LogDeletion::DeleteFiltered(db, QString::fromLatin1(kHeldModel), filter, r) &&
                        r.logs > 0;
             });
         }},
        {"root deletion, one model shown",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 LogDeletion::Result r;
                 return LogDeletion::DeleteModelRoot(db, QString::fromLatin1(kHeldModel), 1, r) && r.logs > 0;
             });
         }},
        {"root deletion, several models shown",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 LogDeletion::Result r;
                 return LogDeletion::DeleteModelRoot(db, QString::fromLatin1(kHeldModel), 2, r) && r.logs > 0;
             });
         }},
        {"last calibration board's deletion",
         [](HeldRoot &root) {
             const qint64 seqNo = root.firstSeqNo(QStringLiteral("SELECT Min(SeqNo) FROM cLatestHist"));
             QString error;
             return HistoryBoard::DeleteInstrument(root.dbPath(), HistoryBoard::Kind::Calibration, seqNo,
                                                   &error);
         }},
        {"last bump test board's deletion",
         [](HeldRoot &root) {
             const qint64 seqNo = root.firstSeqNo(QStringLiteral("SELECT Min(SeqNo) FROM cLatestBumpHist"));
             QString error;
             return HistoryBoard::DeleteInstrument(root.dbPath(), HistoryBoard::Kind::Bump, seqNo, &error);
         }},
        {"calibration report and the certificate counter",
         [](HeldRoot &root) {
             const qint64 seqNo = root.firstSeqNo(QStringLiteral("SELECT Min(SeqNo) FROM cHistory"));
             const qint64 relNo = root.firstSeqNo(QStringLiteral("SELECT Min(RelNo) FROM cHistory"));
             return withDb(root, [seqNo, relNo](LogDatabase &db) {
                 CertificateStore::Texts texts;
                 texts.laboName = QStringLiteral("Lab");
                 CertificateStore::Stored out;
                 return CertificateStore::Store(db, relNo, seqNo, QStringLiteral("id-1"), texts, out);
             });
         }},
        // Statements outside any transaction, through each way a statement runs.
        {"plain insert",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 return db.exec(QStringLiteral("INSERT INTO M_RIGHTUSE (OBJECT, ADMIN) VALUES (?, ?)"),
                                {QStringLiteral("X"), QStringLiteral("Y")});
             });
         }},
        {"plain update",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 return db.exec(QStringLiteral("UPDATE Log_head SET Names = ? WHERE Types = ?"),
                                {QStringLiteral("renamed"), 1}) &&
                        db.rowsAffected() > 0;
             });
         }},
        {"deletion that returns its rows, as a query",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 QList<DbRow> rows;
                 return db.select(QStringLiteral("DELETE FROM Alarm_Event RETURNING SeqNo"), {}, rows) &&
                        !rows.isEmpty();
             });
         }},
        {"deletion that returns its rows, through a cursor",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 DbCursor c = db.cursor(QStringLiteral("DELETE FROM Trouble_Event RETURNING SeqNo"));
                 bool any = false;
                 while (c.next())
                     any = true;
                 return c.ok() && any;
             });
         }},
        {"deletion that returns its rows, through a reader",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 DbReader r = db.reader(QStringLiteral("DELETE FROM Power_Event RETURNING SeqNo"));
                 bool any = false;
                 while (r.next())
                     any = true;
                 return r.ok() && any;
             });
         }},
        {"change of the schema",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 return db.addColumn(QStringLiteral("Log_head"), QStringLiteral("Extra"),
                                     QStringLiteral("INTEGER"));
             });
         }},
        {"new table",
         [](HeldRoot &root) {
             return withDb(root, [](LogDatabase &db) {
                 return db.exec(QStringLiteral("CREATE TABLE Other (A INTEGER)"));
             });
         }},
    };
    return list;
}

} // namespace

TEST(WriteHold, EveryWriterIsRefusedOnAHeldFileAndWritesOnAFreeOne)
{
    const QString why = modMain::LoadResText(CauseTexts::kDatabaseBeingChecked);
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        {
            HeldRoot root;
            const QStringList before = root.contents();
            ASSERT_FALSE(before.isEmpty());
            EXPECT_TRUE(w.write(root)) << "the writer writes to a file not held";
            EXPECT_NE(root.contents(), before) << "the writer changed nothing on a file not held";
        }
        {
            HeldRoot root;
            const QStringList before = root.contents();
            LogDatabase::HoldWrites(root.dbPath(), why);
            EXPECT_FALSE(w.write(root));
            LogDatabase::ReleaseWrites();
            EXPECT_EQ(root.contents(), before);
        }
    }
}

// A file the program let go of takes no write from any writer, whoever kept
// its path; nor does a file put at the path in place of the one the check
// read (the checked file, renamed away, keeps every row too). The same
// writers write to the checked file while it is still at its path.
TEST(WriteHold, EveryWriterWritesOnlyToTheFileTheCheckReadAndNeverToOneLetGo)
{
    enum class Case { Checked, LetGo, OtherFileInItsPlace };
    for (const Case c : {Case::Checked, Case::LetGo, Case::OtherFileInItsPlace}) {
        for (const Writer &w : writers()) {
            SCOPED_TRACE(std::string(w.name) + ", case " + std::to_string(int(c)));
            HeldRoot root;
            LogDatabaseCheck::Options structure;
            structure.scope = LogDatabaseCheck::Scope::Structure;
            const LogDatabaseCheck::Answer answer = LogDatabaseCheck().Run(root.dbPath(), structure);
            ASSERT_TRUE(answer.damage.isEmpty() && !answer.unchecked);
            const QString away = root.file(QStringLiteral("checked.db"));
            if (c == Case::LetGo)
                LogDatabase::LetGo(root.dbPath(), QStringLiteral("let go"));
            if (c == Case::OtherFileInItsPlace) {
                // Another database, as like the checked one as can be: a copy.
                ASSERT_TRUE(QFile::copy(root.dbPath(), away + QStringLiteral(".copy")));
                ASSERT_TRUE(QFile::rename(root.dbPath(), away));
                ASSERT_TRUE(QFile::rename(away + QStringLiteral(".copy"), root.dbPath()));
            }
            const QStringList before = root.contents();
            const QByteArray checkedBefore =
                c == Case::OtherFileInItsPlace ? heldFileBytes(away) : QByteArray();
            ASSERT_FALSE(before.isEmpty());
            if (c == Case::Checked) {
                EXPECT_TRUE(w.write(root));
                EXPECT_NE(root.contents(), before);
                continue;
            }
            EXPECT_FALSE(w.write(root));
            EXPECT_EQ(root.contents(), before);
            if (c == Case::OtherFileInItsPlace) {
                EXPECT_EQ(heldFileBytes(away), checkedBefore);
            }
        }
    }
}

// A write inside a transaction that began before the hold is refused all the
// same, with the reason; the reads of the held file run, and the transaction
// ends as it began.
TEST(WriteHold, WriteInsideAnOpenTransactionIsRefusedReadsRun)
{
    HeldRoot root;
    const QStringList before = root.contents();
    const QString why = modMain::LoadResText(CauseTexts::kDatabaseBeingChecked);
    LogDatabase db;
    ASSERT_TRUE(db.open(root.dbPath()));
    ASSERT_TRUE(db.transaction());
    LogDatabase::HoldWrites(root.dbPath(), why);
    EXPECT_FALSE(db.exec(QStringLiteral("DELETE FROM Log_head")));
    EXPECT_EQ(db.lastError(), why);
    QVariant n;
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT count(*) FROM Log_head"), {}, n));
    EXPECT_GT(n.toLongLong(), 0);
    DbReader r = db.reader(QStringLiteral("SELECT SeqNo FROM Log_head"));
    EXPECT_TRUE(r.ok() && r.next());
    r = DbReader();
    EXPECT_TRUE(db.commit());
    db.close();
    LogDatabase::ReleaseWrites();
    EXPECT_EQ(root.contents(), before);
}

// Another file than the one held takes writes; the held one again once
// released.
TEST(WriteHold, OnlyTheHeldFileIsHeldAndOnlyUntilReleased)
{
    HeldRoot root;
    QTemporaryDir other;
    const QString otherDb = other.filePath(QStringLiteral("other.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(otherDb));
    LogDatabase::HoldWrites(root.dbPath(), QStringLiteral("held"));
    LogDatabase a, b;
    ASSERT_TRUE(a.open(root.dbPath()));
    ASSERT_TRUE(b.open(otherDb));
    const QString insert = QStringLiteral("INSERT INTO M_RIGHTUSE (OBJECT, ADMIN) VALUES (?, ?)");
    EXPECT_FALSE(a.exec(insert, {QStringLiteral("A"), QStringLiteral("1")}));
    EXPECT_EQ(a.lastError(), QStringLiteral("held"));
    EXPECT_TRUE(b.exec(insert, {QStringLiteral("B"), QStringLiteral("1")}));
    LogDatabase::ReleaseWrites();
    EXPECT_TRUE(a.exec(insert, {QStringLiteral("A"), QStringLiteral("1")}));
}

// The program password lives in the settings, not in the database: setting
// it during the check is not held, and leaves the database as it was.
TEST(WriteHold, PasswordIsNotWrittenToTheDatabase)
{
    HeldRoot root;
    const QStringList before = root.contents();
    LogDatabase::HoldWrites(root.dbPath(), QStringLiteral("held"));
    modPassword::SetProgramPassword(QStringLiteral("s3cret"));
    EXPECT_TRUE(modPassword::IsProgramPassword(QStringLiteral("s3cret")));
    LogDatabase::ReleaseWrites();
    EXPECT_EQ(root.contents(), before);
}
