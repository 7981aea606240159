/*
 * Pins down two text formats: the keys of the log tree's nodes, which are a payload, a blank and
 * one letter telling the sort of node, and the SELECT statements on Log_head. The key tests are
 * plain string checks. The statement tests compare the SQL and its bound values, then run filters
 * on a test database to see that a node's shown text finds the rows behind it.
 */
#include "records/LogHeadQuery.h"
#include "records/LogNodeKey.h"
#include "support/NavigatorFixture.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace navtest;

TEST(LogNodeKey, LetterAndPayloadOfKeysWithInnerBlanks)
{
    // The payload becomes "1.7:ST 01 A": the first argument, the text's length of 7, then the
    // text. As the text has blanks of its own, the letter must be split off at the last blank, not
    // the first.
    const QString key = LogNodeKey::Make(LogNodeKey::FirstLevelPayload(1, QStringLiteral("ST 01 A")), u'T');
    EXPECT_EQ(LogNodeKey::Letter(key), QChar(u'T'));
    EXPECT_EQ(LogNodeKey::Payload(key), QStringLiteral("1.7:ST 01 A"));
    EXPECT_EQ(LogNodeKey::Letter(QStringLiteral("57 H")), QChar(u'H'));
    EXPECT_TRUE(LogNodeKey::Letter(QStringLiteral("57H")).isNull());
    EXPECT_TRUE(LogNodeKey::Payload(QStringLiteral(" H")).isEmpty());
    EXPECT_EQ(LogNodeKey::RootKey(0), QStringLiteral("0 #"));
    EXPECT_EQ(LogNodeKey::ItemKey(125, u'G'), QStringLiteral("125 G"));
}

TEST(LogNodeKey, LettersAreCaseSensitiveAndServeOneMeaning)
{
    using C = LogNodeKey::LetterClass;
    EXPECT_EQ(LogNodeKey::Classify(u'E'), C::KindFolder);
    EXPECT_EQ(LogNodeKey::Classify(u'e'), C::Item);
    EXPECT_EQ(LogNodeKey::Classify(u'f'), C::KindFolder);
    EXPECT_EQ(LogNodeKey::Classify(u'#'), C::Root);
    EXPECT_EQ(LogNodeKey::Classify(u'M'), C::Group);
    EXPECT_EQ(LogNodeKey::Classify(u'q'), C::None);
    // As an item letter 'e' is Benzene, while the folder letter 'E' is AlarmEvents, so a lookup
    // that ignored case would mix up two kinds.
    EXPECT_EQ(LogNodeKey::KindByItemLetter(u'e')->types, LogTypes::Benzene);
    EXPECT_EQ(LogNodeKey::KindByFolderLetter(u'E')->types, LogTypes::AlarmEvents);
    EXPECT_EQ(LogNodeKey::KindByItemLetter(u'Q')->types, LogTypes::SensorChange);
    QSet<QChar> seen;
    // Folder and item letters go into one set, because Classify has to tell a folder from an item
    // by the letter alone: no kind may reuse a letter of an earlier one in either role.
    for (const auto &k : LogNodeKey::Kinds()) {
        EXPECT_FALSE(seen.contains(k.folderLetter));
        EXPECT_FALSE(seen.contains(k.itemLetter));
        seen << k.folderLetter << k.itemLetter;
    }
}

TEST(LogNodeKey, JoinedTextsNeverCollide)
{
    // Joined without lengths, both would read A123. With them the first part is 1.2:A1 in one and
    // 1.3:A12 in the other, so the boundary is kept.
    const QString a = LogNodeKey::ChildPayload(LogNodeKey::FirstLevelPayload(1, QStringLiteral("A1")),
                                               QStringLiteral("23"));
    const QString b = LogNodeKey::ChildPayload(LogNodeKey::FirstLevelPayload(1, QStringLiteral("A12")),
                                               QStringLiteral("3"));
    EXPECT_NE(a, b);
}

TEST(LogHeadQuery, StatementsBindEveryValue)
{
    LogFilter none;
    EXPECT_EQ(LogHeadQuery::BuildStatement(QStringLiteral("SerialNo"), none, {}),
              QStringLiteral("SELECT DISTINCT SerialNo FROM Log_head WHERE Model = ?"));
    EXPECT_EQ(LogHeadQuery::BuildStatement(QStringLiteral("*"), none, QStringLiteral("Dates")),
              QStringLiteral("SELECT DISTINCT * FROM Log_head WHERE Model = ? ORDER BY Dates"));
    LogFilter f;
    f.addTypes(1);
    f.addText(LogFilter::Column::FolderID, QStringLiteral("03/24"));
    EXPECT_EQ(LogHeadQuery::BuildStatement(QStringLiteral("*"), f, QStringLiteral("Dates")),
              QStringLiteral("SELECT DISTINCT * FROM Log_head WHERE Model = ? AND ( Types = ? AND "
                             "COALESCE(NULLIF(TRIM(FolderID), ''), ?) = ? ) ORDER BY Dates"));
    // Three values for four placeholders: the model fills the first and is not part of the filter.
    // The "*" goes into the COALESCE, which gives a blank FolderID the text it is shown with.
    EXPECT_EQ(f.params(), (QVariantList{1, QStringLiteral("*"), QStringLiteral("03/24")}));
    // Names from outside never reach the statement.
    EXPECT_TRUE(
        LogHeadQuery::BuildStatement(QStringLiteral("SeqNo; DROP TABLE Log_head"), none, {}).isEmpty());
    EXPECT_TRUE(
        LogHeadQuery::BuildStatement(QStringLiteral("*"), none, QStringLiteral("Dates desc")).isEmpty());
    EXPECT_FALSE(
        LogHeadQuery::BuildStatement(QStringLiteral("SeqNo, names"), none, QStringLiteral("serialno,Dates"))
            .isEmpty());
}

TEST(LogHeadQuery, ConditionsMatchTheNodeTextsIncludingPlaceholdersAndApostrophes)
{
    LogDb fx;
    Log a;
    a.station = QStringLiteral("O'Neil");
    const qint64 oneil = fx.add(a);
    Log b;
    b.serial = QString(); // stored as blanks, shown as 20 dashes
    b.folder = QString(); // stored as one blank, shown as "*"
    const qint64 blank = fx.add(b);
    Log c;
    c.serial = QStringLiteral("A1234 "); // trailing blank: the same node as A1234
    c.model = QStringLiteral("OTHER");
    fx.add(c);

    auto seqs = [&](const LogFilter &f, const QString &model = QStringLiteral("MORVEX")) {
        QList<DbRow> rows;
        EXPECT_TRUE(LogHeadQuery::OpenLogHead(fx.db, QStringLiteral("SeqNo"), model, f,
                                              QStringLiteral("SeqNo"), rows));
        QList<qint64> out;
        for (const DbRow &r : rows)
            out << r.value(0).toLongLong();
        return out;
    };
    LogFilter station;
    station.addText(LogFilter::Column::StationID, QStringLiteral("O'Neil"));
    EXPECT_EQ(seqs(station), QList<qint64>{oneil});
    LogFilter dashes;
    dashes.addText(LogFilter::Column::SerialNo, QString(20, u'-'));
    EXPECT_EQ(seqs(dashes), QList<qint64>{blank});
    LogFilter star;
    star.addText(LogFilter::Column::FolderID, QStringLiteral("*"));
    EXPECT_EQ(seqs(star), QList<qint64>{blank});
    LogFilter serial;
    serial.addText(LogFilter::Column::SerialNo, QStringLiteral("A1234"));
    // Log a has the default serial A1234, and c's counts as the same text. The model condition
    // keeps c out here; the next check finds it under OTHER.
    EXPECT_EQ(seqs(serial), QList<qint64>{oneil});
    EXPECT_EQ(seqs(serial, QStringLiteral("OTHER")).size(), 1);
    EXPECT_EQ(seqs(LogFilter()).size(), 2); // the whole model
}
