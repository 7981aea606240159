// The clean-up after a store: of the trend files the store's writers opened,
// only those it made and no log of the database reads go, with the month and
// year folders they leave empty; a file that was there before stays, and so
// does every file a log reads (two logs of one name and month share a file).
#include "records/TrendFileJournal.h"
#include "records/TrendRecordParts.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/FileSizeLimit.h"
#include "support/TrendTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class JournalCleanUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        // One file there before the store, read by a stored log.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(earlier).absolutePath()));
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(42, '\x11'));
    }

    // A trend file under the data folder by the file layout: yy/mm/name.Das
    // for the folder key "mm/yy".
    QString layoutPath(const char *yy, const char *mm, const char *name) const
    {
        return QDir(AppGlobals::dataFolder()).filePath(QStringLiteral("%1/%2/%3.Das").arg(yy, mm, name));
    }

    // Writes a log's samples through a writer that notes the file.
    void writeThrough(const QString &path, TrendParts::TrendFileJournal &journal, char fill)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        TrendParts::TrendFileWriter w;
        ASSERT_TRUE(w.open(path, &journal));
        ASSERT_TRUE(w.device().seek(w.device().size()));
        ASSERT_EQ(w.device().write(QByteArray(42, fill)), 42);
        ASSERT_TRUE(w.commit());
    }

    void storeRow(qint64 seqNo, int types, const char *folderId, const char *names)
    {
        ASSERT_TRUE(db.exec(
            QStringLiteral("INSERT INTO Log_head (SeqNo, Types, FolderID, Names) VALUES (?, ?, ?, ?)"),
            {seqNo, types, QString::fromLatin1(folderId), QString::fromLatin1(names)}));
    }

    TrendDataScope scope;
    LogDatabase db;
    const QString earlier = layoutPath("24", "03", "iv01000000_SN");
};

} // namespace

TEST_F(JournalCleanUp, MadeFilesNoLogReadsGoAndTheRestStay)
{
    storeRow(1, 1, "03/24", "iv01000000_SN");
    TrendParts::TrendFileJournal journal;
    const QString stored = layoutPath("24", "03", "iv02000000_SN");    // a log of this store, stored
    const QString notStored = layoutPath("24", "04", "iv03000000_SN"); // rolled back: alone in its month
    const QString alarmKept = layoutPath("24", "03", "al04000000_SN"); // an alarm trend, stored
    const QString barHole = layoutPath("25", "01", "iv05000000_SN");   // a bar hole log, stored
    const QString eventLike = layoutPath("25", "02", "ev06000000_SN"); // a row of another kind
    writeThrough(earlier, journal, '\x22'); // the earlier log's file, written again
    writeThrough(stored, journal, '\x33');
    writeThrough(stored, journal, '\x34'); // a second data block of the same log
    writeThrough(notStored, journal, '\x44');
    writeThrough(alarmKept, journal, '\x55');
    writeThrough(barHole, journal, '\x66');
    writeThrough(eventLike, journal, '\x77');
    storeRow(2, 1, "03/24", "iv02000000_SN");
    storeRow(3, 2, "03/24", "al04000000_SN");
    storeRow(4, 9, "01/25", "iv05000000_SN");
    storeRow(5, 5, "02/25", "ev06000000_SN"); // an event log reads no trend file

    QStringList made = journal.madeFiles();
    made.sort();
    QStringList expectedMade{stored, notStored, alarmKept, barHole, eventLike};
    expectedMade.sort();
    EXPECT_EQ(made, expectedMade);

    EXPECT_TRUE(journal.removeUnread(db, true).isEmpty());
    for (const QString &kept : {earlier, stored, alarmKept, barHole})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    for (const QString &gone : {notStored, eventLike})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    // The month folder left empty goes, and the year folder with it when
    // that is empty too; a month that still holds a file stays.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(notStored).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(earlier).absolutePath()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(eventLike).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(barHole).absolutePath()));
    QFile e(earlier);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    EXPECT_EQ(e.size(), 84); // its own record and the one written again
}

TEST_F(JournalCleanUp, StoreThatKeptNothingTakesEveryMadeFileAndNoOther)
{
    // The outer commit failed: the rows the database holds now are the rows
    // it held before, whatever the store's logs had written.
    storeRow(1, 1, "03/24", "iv01000000_SN");
    TrendParts::TrendFileJournal journal;
    const QString made = layoutPath("24", "03", "iv02000000_SN");
    writeThrough(made, journal, '\x33');
    writeThrough(earlier, journal, '\x22');
    EXPECT_TRUE(journal.removeUnread(db, false).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_TRUE(QFileInfo::exists(earlier));
}

TEST_F(JournalCleanUp, DatabaseThatCannotBeAskedKeepsEveryFileAfterAStoreThatMayHaveKeptRows)
{
    TrendParts::TrendFileJournal journal;
    const QString made = layoutPath("24", "03", "iv02000000_SN");
    writeThrough(made, journal, '\x33');
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Log_head")));
    EXPECT_TRUE(journal.removeUnread(db, true).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(made));

    // A database never opened stored nothing.
    LogDatabase closed;
    EXPECT_TRUE(journal.removeUnread(closed, true).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST_F(JournalCleanUp, FileTheScanLeftAsItWasIsNotWrittenAgain)
{
    // The same log downloaded again onto a full disk: its samples are the
    // bytes already there, and a rewrite must not cut the file short.
    TrendParts::TrendFileJournal journal;
    TrendParts::TrendFileWriter w;
    ASSERT_TRUE(w.open(earlier, &journal));
    ASSERT_TRUE(w.device().seek(0));
    ASSERT_EQ(w.device().write(QByteArray(42, '\x11')), 42);
    {
        FileSizeLimit full{0};
        ASSERT_TRUE(full.active());
        EXPECT_TRUE(w.commit());
    }
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(42, '\x11'));
    EXPECT_TRUE(journal.madeFiles().isEmpty());
}
