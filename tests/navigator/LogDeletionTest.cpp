/*
 * Tests which Log_head rows, detail rows and trend files disappear when logs are deleted by model,
 * by tree node, by list of numbers or from the model root. The tests store logs through the
 * fixture, delete some of them and count what is left in the database and on disk. A log's SeqNo
 * is the key throughout: its detail rows refer to it by RelNo, while its trend file is found by
 * folder and name and can be shared. The last test separates choosing from deleting, so that logs
 * stored in between must stay.
 */
#include "records/LogDeletion.h"
#include "records/LogHeadQuery.h"
#include "records/LogNodeKey.h"
#include "records/LogTree.h"
#include "support/NavigatorFixture.h"
#include "support/UncheckableTables.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace navtest;

namespace {

// A trend log with every kind of detail row and its trend file.
struct Stored {
    // The SeqNo of the Log_head row, which the detail rows carry as RelNo.
    qint64 seq;
    QString file;
};

// Puts a row in each detail table whatever the kind of log, so a deletion that skips a table
// leaves a countable rest. The file depends only on folder and name, so two logs that agree in
// both share one file.
Stored storeTrend(LogDb &fx, Log l)
{
    const qint64 seq = fx.add(l);
    for (const QString &t : LogDeletion::DetailTables())
        fx.detail(t, seq, l.serial, l.dates);
    return {seq, fx.trendFile(l.folder, l.names)};
}

class LogDeletionTest : public ::testing::Test {
protected:
    // Gives 0 once a log is completely gone and the number of detail tables for an untouched log
    // from storeTrend. A value in between means a partial deletion.
    qint64 detailRows(qint64 relNo)
    {
        qint64 n = 0;
        for (const QString &t : LogDeletion::DetailTables())
            n += fx.count(t, QStringLiteral("RelNo = ?"), {relNo});
        return n;
    }
    LogDb fx;
};

} // namespace

TEST_F(LogDeletionTest, ModelDeletionTakesThatModelsRowsAndOwnFilesOnly)
{
    Log mine;
    mine.names = QStringLiteral("T1");
    const Stored a = storeTrend(fx, mine);
    Log other = mine;
    other.model = QStringLiteral("OTHER");
    other.names = QStringLiteral("T2");
    const Stored b = storeTrend(fx, other);
    // A head without a model belongs to nobody, so deleting one model must leave it alone.
    fx.db.exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types) VALUES (?, ?)"), {99, 1}); // no model
    const QString foreign = fx.dir.filePath(QStringLiteral("Data/keep.txt"));
    // Opening for writing creates the file, and the temporary closes it at the end of the
    // statement. No log refers to it, so the deletion has to leave it.
    QFile(foreign).open(QIODevice::WriteOnly);

    LogDeletion::Result r;
    QString error;
    ASSERT_TRUE(LogDeletion::DeleteModelLogs(fx.db, QStringLiteral("MORVEX"), r, &error))
        << error.toStdString();
    EXPECT_EQ(r.logs, 1);
    EXPECT_EQ(r.files, 1);
    EXPECT_EQ(detailRows(a.seq), 0);
    EXPECT_FALSE(QFile::exists(a.file));
    EXPECT_EQ(detailRows(b.seq), qint64(LogDeletion::DetailTables().size()));
    EXPECT_TRUE(QFile::exists(b.file));
    EXPECT_TRUE(QFile::exists(foreign));
    // Of the three heads, the one of the other model and the one without a model remain.
    EXPECT_EQ(fx.count(QStringLiteral("Log_head")), 2);
}

TEST_F(LogDeletionTest, FolderDeletionTakesExactlyTheNodesLogs)
{
    Log a;
    a.names = QStringLiteral("LOG");
    const Stored inFolder = storeTrend(fx, a);
    Log prefix = a;
    prefix.names = QStringLiteral("LOG2"); // shares the name prefix, other month
    prefix.folder = QStringLiteral("04/24");
    const Stored outside = storeTrend(fx, prefix);
    // A file with no log behind it, placed in the very folder being cleared. Matching files by the
    // prefix LOG would take it too, so its survival shows that the whole name counts.
    QFile(fx.dir.filePath(QStringLiteral("Data/24/03/LOG2.Das"))).open(QIODevice::WriteOnly);
    Log event = a;
    // An event log of the same month falls under the same node. Together with the trend log it
    // makes up the 2 deleted logs expected below.
    event.types = LogTypes::AlarmEvents;
    const qint64 ev = fx.add(event);
    fx.detail(QStringLiteral("Alarm_Event"), ev);

    LogTree tree;
    tree.Build(fx.db, {}, false, QStringLiteral("MORVEX"));
    const QString monthKey = tree.node(tree.node(0).children[0]).key;
    // The key is taken from the root's first child, so this makes sure that child really is March
    // before anything is deleted by it.
    ASSERT_EQ(tree.node(tree.indexOf(monthKey)).text, QStringLiteral("03/24"));
    LogDeletion::Result r;
    ASSERT_TRUE(LogDeletion::DeleteFiltered(fx.db, QStringLiteral("MORVEX"), tree.KeyToWhere(monthKey), r));
    EXPECT_EQ(r.logs, 2);
    EXPECT_FALSE(QFile::exists(inFolder.file));
    EXPECT_TRUE(QFile::exists(fx.dir.filePath(QStringLiteral("Data/24/03/LOG2.Das"))));
    EXPECT_TRUE(QFile::exists(outside.file));
    EXPECT_EQ(detailRows(ev), 0);
    EXPECT_EQ(detailRows(outside.seq), qint64(LogDeletion::DetailTables().size()));
    // An empty condition would mean the whole model: refused.
    EXPECT_FALSE(LogDeletion::DeleteFiltered(fx.db, QStringLiteral("MORVEX"), LogFilter(), r));
    // Only the April log is left, which also shows that the refused call removed nothing.
    EXPECT_EQ(fx.count(QStringLiteral("Log_head")), 1);
}

TEST_F(LogDeletionTest, SingleLogOfEveryKindTakesItsRowsAndTrendFile)
{
    // SensorHistory is not one of the tables detailRows adds up, so its rows are stored and
    // counted separately.
    fx.db.exec(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER)"));
    for (const LogNodeKey::KindInfo &kind : LogNodeKey::Kinds()) {
        Log l;
        l.types = kind.types;
        l.names = QStringLiteral("K%1").arg(kind.types);
        const Stored victim = storeTrend(fx, l);
        fx.detail(QStringLiteral("SensorHistory"), victim.seq);
        // Has the victim's folder and name, and therefore its file. Deleting the victim must leave
        // the file until this last log using it is gone.
        const Stored keeper = storeTrend(fx, l); // same name and month: shares the file
        // For kind 1 the name K1 becomes K1x, so a deletion that matched names by prefix would hit
        // this log's file.
        l.names += QStringLiteral("x");
        const Stored other = storeTrend(fx, l);

        LogDeletion::Result r;
        ASSERT_TRUE(LogDeletion::DeleteLogs(fx.db, QStringLiteral("MORVEX"), kind.types, {victim.seq}, r));
        EXPECT_EQ(r.logs, 1) << kind.types;
        EXPECT_EQ(fx.count(QStringLiteral("Log_head"), QStringLiteral("SeqNo = ?"), {victim.seq}), 0);
        EXPECT_EQ(detailRows(victim.seq), 0);
        EXPECT_EQ(fx.count(QStringLiteral("SensorHistory"), QStringLiteral("RelNo = ?"), {victim.seq}), 0);
        EXPECT_TRUE(QFile::exists(keeper.file)); // still read by the keeper
        // The count covers files actually removed, so it stays 0 while the keeper still needs the
        // file.
        EXPECT_EQ(r.files, 0);
        ASSERT_TRUE(LogDeletion::DeleteLogs(fx.db, QStringLiteral("MORVEX"), kind.types, {keeper.seq}, r));
        // Only these three kinds take a file along. For the others the file made by storeTrend
        // must still be there after both logs are gone, hence the negated expectation below.
        const bool trend = kind.types == 1 || kind.types == 2 || kind.types == 9;
        EXPECT_EQ(QFile::exists(keeper.file), !trend) << kind.types;
        EXPECT_TRUE(QFile::exists(other.file));
        EXPECT_EQ(detailRows(other.seq), qint64(LogDeletion::DetailTables().size()));
    }
}

TEST_F(LogDeletionTest, ASensorHistoryTableThatCannotBeCheckedStopsTheDeletion)
{
    fx.db.exec(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER)"));
    Log l;
    l.types = 8;
    l.names = QStringLiteral("Q");
    const Stored victim = storeTrend(fx, l);
    fx.detail(QStringLiteral("SensorHistory"), victim.seq);
    QString why;
    // The rows are stored before the damage, so the checks at the end have something to find. From
    // here on the deletion cannot tell whether SensorHistory exists.
    ASSERT_TRUE(uncheckable::DamageTableList(fx.db, &why)) << why.toStdString();
    // Going on without the check would leave the history's rows to no log:
    // nothing goes, and the cause is told.
    LogDeletion::Result r;
    EXPECT_FALSE(LogDeletion::DeleteLogs(fx.db, QStringLiteral("MORVEX"), 8, {victim.seq}, r, &why));
    // The underlying cause has to reach the caller, not just the fact of a refusal.
    EXPECT_TRUE(why.contains(QLatin1String("malformed"))) << why.toStdString();
    EXPECT_EQ(fx.count(QStringLiteral("Log_head"), QStringLiteral("SeqNo = ?"), {victim.seq}), 1);
    EXPECT_EQ(fx.count(QStringLiteral("SensorHistory"), QStringLiteral("RelNo = ?"), {victim.seq}), 1);
}

TEST_F(LogDeletionTest, AnEntryDeletesOnlyItsOwnKindAndModel)
{
    Log snap;
    snap.types = LogTypes::Snapshot;
    const qint64 s1 = fx.add(snap);
    fx.detail(QStringLiteral("SnapShot"), s1);
    const qint64 s2 = fx.add(snap);
    fx.detail(QStringLiteral("SnapShot"), s2);
    Log benzene = snap;
    benzene.types = LogTypes::Benzene;
    const qint64 b = fx.add(benzene);
    fx.detail(QStringLiteral("SnapShot"), b);
    Log foreign = snap;
    foreign.model = QStringLiteral("OTHER");
    const qint64 f = fx.add(foreign);

    LogDeletion::Result r;
    // The list is narrowed by model and kind. Of the four numbers passed, b is of another kind and
    // f of another model, so only s1 and s2 go.
    ASSERT_TRUE(
        LogDeletion::DeleteLogs(fx.db, QStringLiteral("MORVEX"), LogTypes::Snapshot, {s1, s2, b, f}, r));
    EXPECT_EQ(r.logs, 2);
    // Three rows were stored, for s1, s2 and b, and the one of b remains.
    EXPECT_EQ(fx.count(QStringLiteral("SnapShot")), 1);
    EXPECT_EQ(fx.count(QStringLiteral("Log_head"), QStringLiteral("SeqNo IN (?, ?)"), {b, f}), 2);
    // Rows already gone: nothing to do, and no failure.
    ASSERT_TRUE(LogDeletion::DeleteLogs(fx.db, QStringLiteral("MORVEX"), LogTypes::Snapshot, {s1}, r));
    // The same result object held 2 before, so this also shows that a call starts its counts
    // afresh instead of adding to them.
    EXPECT_EQ(r.logs, 0);
}

TEST_F(LogDeletionTest, AFailingStatementDeletesNothing)
{
    Log l;
    const Stored a = storeTrend(fx, l);
    // Removing a detail table makes a statement of the deletion fail, as its rows can no longer be
    // addressed.
    fx.db.exec(QStringLiteral("DROP TABLE Leak"));
    LogDeletion::Result r;
    QString error;
    EXPECT_FALSE(LogDeletion::DeleteModelLogs(fx.db, QStringLiteral("MORVEX"), r, &error));
    EXPECT_FALSE(error.isEmpty());
    // All or nothing: the head, the rows of tables that could have been emptied, and the file must
    // all be there. Files may therefore go only once the database part has succeeded, since a
    // removed file cannot be rolled back.
    EXPECT_EQ(fx.count(QStringLiteral("Log_head")), 1);
    EXPECT_EQ(fx.count(QStringLiteral("Interval_Data")), 1);
    EXPECT_TRUE(QFile::exists(a.file));
}

TEST_F(LogDeletionTest, DeleteAllSamplesEmptiesEverythingOnlyWhileOneModelIsShown)
{
    struct Case {
        const char *what;
        qsizetype modelsShown;
        qint64 headsLeft;     // of the three: MORVEX, OTHER, no model
        bool dataFolderEmpty; // every file of the data folder gone
    };
    // Three heads are stored in each case. With one model shown all of them go, even those of
    // OTHER and of no model. With two shown only the MORVEX head goes, which leaves 2.
    const Case cases[] = {
        {"one model: every table and the data folder", 1, 0, true},
        {"several models: the chosen model only", 2, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A database of its own for each case, because the first case empties everything the
        // second would need.
        LogDb db;
        Log mine;
        mine.names = QStringLiteral("T1");
        const Stored a = storeTrend(db, mine);
        Log other = mine;
        other.model = QStringLiteral("OTHER");
        other.names = QStringLiteral("T2");
        const Stored b = storeTrend(db, other);
        db.db.exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types) VALUES (?, ?)"), {99, 1}); // no model
        db.db.exec(QStringLiteral("INSERT INTO SensorHistory (RelNo) VALUES (?)"), {a.seq});
        const QString foreign = db.dir.filePath(QStringLiteral("Data/keep.txt"));
        QFile(foreign).open(QIODevice::WriteOnly);

        LogDeletion::Result r;
        QString error;
        ASSERT_TRUE(LogDeletion::DeleteModelRoot(db.db, QStringLiteral("MORVEX"), c.modelsShown, r, &error))
            << error.toStdString();
        EXPECT_EQ(db.count(QStringLiteral("Log_head")), c.headsLeft);
        qint64 details = 0;
        for (const QString &t : LogDeletion::DetailTables())
            details += db.count(t);
        // Counts over all logs, not one: after the narrow deletion the log of OTHER still has its
        // one row in each detail table.
        EXPECT_EQ(details, c.dataFolderEmpty ? 0 : qint64(LogDeletion::DetailTables().size()));
        EXPECT_FALSE(QFile::exists(a.file));
        EXPECT_EQ(QFile::exists(b.file), !c.dataFolderEmpty);
        EXPECT_EQ(QFile::exists(foreign), !c.dataFolderEmpty);
        EXPECT_TRUE(QDir(db.dir.filePath(QStringLiteral("Data"))).exists()) << "the data folder stays";
        bool sensorHistory = false;
        ASSERT_TRUE(db.db.tableExists(QStringLiteral("SensorHistory"), sensorHistory));
        if (sensorHistory) {
            EXPECT_EQ(db.count(QStringLiteral("SensorHistory")), 1) << "sensor history is kept";
        }
    }
}

namespace {

// A trend log of the given month (1 to 3 of 2024) and kind.
Log monthLog(int month, int types, int n)
{
    Log l;
    l.types = types;
    // Pads the month to two digits, so month 3 gives 03/24, the form the tree shows for a month.
    l.folder = QStringLiteral("%1/24").arg(month, 2, 10, QLatin1Char('0'));
    l.names = QStringLiteral("R%1").arg(n);
    l.dates = OaDate::fromParts(2024, month, 2, 10, 0, 0);
    l.last = OaDate::fromParts(2024, month, 2, 11, 0, 0);
    return l;
}

// Returns a set, so the comparisons below depend on which logs exist and not on the order the rows
// are read in.
QSet<qint64> seqNosIn(LogDb &fx)
{
    QList<DbRow> rows;
    fx.db.select(QStringLiteral("SELECT SeqNo FROM Log_head"), {}, rows);
    QSet<qint64> out;
    for (const DbRow &r : std::as_const(rows))
        out.insert(r.value(0).toLongLong());
    return out;
}

} // namespace

// What a node's deletion takes is fixed when the operator answers: logs
// stored between the answer and the deletion (a wait for the check of the
// database lies there) stay, whichever node they fall under. Random logs of
// random months and kinds, before and after the answer, for a month node and
// the root.
TEST_F(LogDeletionTest, WhatTheNodeHeldAtTheAnswerIsWhatGoes)
{
    // The seed changes with each run and is shown when a check fails. Putting the shown number in
    // its place replays the same logs.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(seed);
    QRandomGenerator random(seed);
    const int kinds[] = {LogTypes::Interval, LogTypes::AlarmEvents, LogTypes::TroubleEvents};
    int n = 0;
    // Counts n on across calls, so no two logs share a name and a file. It returns the new SeqNos
    // for the set arithmetic below.
    const auto addSome = [&](int count) {
        QSet<qint64> added;
        for (int i = 0; i < count; ++i)
            added.insert(
                storeTrend(fx, monthLog(1 + int(random.bounded(3)), kinds[random.bounded(3)], ++n)).seq);
        return added;
    };
    // Gives 4 to 11 logs, as bounded(8) yields 0 to 7. At least one log is needed, or the tree
    // would have no month to pick.
    const QSet<qint64> before = addSome(4 + int(random.bounded(8)));
    LogTree tree;
    tree.Build(fx.db, {}, false, QStringLiteral("MORVEX"));
    const QString monthKey = tree.node(tree.node(0).children[0]).key;
    QList<DbRow> inMonth;
    // Reads the node's logs with the same condition the choice below uses, but before it, which
    // gives an expectation independent of the deletion code.
    ASSERT_TRUE(LogHeadQuery::OpenLogHead(fx.db, QStringLiteral("SeqNo"), QStringLiteral("MORVEX"),
                                          tree.KeyToWhere(monthKey), QString(), inMonth));
    QSet<qint64> expectedGone;
    for (const DbRow &r : std::as_const(inMonth))
        expectedGone.insert(r.value(0).toLongLong());
    ASSERT_FALSE(expectedGone.isEmpty());

    LogDeletion::Chosen month;
    // The set of logs is settled here. The deletion afterwards works from this choice and must not
    // apply the node's condition again.
    ASSERT_TRUE(
        LogDeletion::ChooseFiltered(fx.db, QStringLiteral("MORVEX"), tree.KeyToWhere(monthKey), month));
    // Their months are random, so some may well fall under the chosen month, and those would be
    // lost if the condition were evaluated again.
    const QSet<qint64> after = addSome(3 + int(random.bounded(6)));
    LogDeletion::Result r;
    ASSERT_TRUE(LogDeletion::DeleteChosen(fx.db, month, r));
    EXPECT_EQ(r.logs, expectedGone.size());
    // With 1, 2 and 3 stored before, 2 in the month and 4 stored after, the remainder must be 1, 3
    // and 4.
    EXPECT_EQ(seqNosIn(fx), (before - expectedGone) + after);

    // The root while one model is shown: what was there at the answer goes,
    // the data folder stays for the log stored since.
    LogDeletion::Chosen root;
    // The 1 is the number of models shown, the case in which deleting the root otherwise empties
    // every table and the data folder.
    ASSERT_TRUE(LogDeletion::ChooseModelRoot(fx.db, QStringLiteral("MORVEX"), 1, root));
    // At least one log is always added here, so emptying everything would be wrong for this
    // deletion.
    const QSet<qint64> late = addSome(1 + int(random.bounded(3)));
    ASSERT_TRUE(LogDeletion::DeleteChosen(fx.db, root, r));
    EXPECT_EQ(seqNosIn(fx), late);
    // The head alone is not enough: emptying the detail tables wholesale would strip these logs
    // and still leave their heads.
    for (const qint64 seq : late)
        EXPECT_EQ(detailRows(seq), qint64(LogDeletion::DetailTables().size()));
    // Nothing stored since: everything goes, as Delete All Samples.
    ASSERT_TRUE(LogDeletion::ChooseModelRoot(fx.db, QStringLiteral("MORVEX"), 1, root));
    // Choice and deletion follow each other directly, so nothing newer holds the full clearing
    // back.
    ASSERT_TRUE(LogDeletion::DeleteChosen(fx.db, root, r));
    EXPECT_TRUE(seqNosIn(fx).isEmpty());
    EXPECT_EQ(fx.count(QStringLiteral("Interval_Data")), 0);
}
