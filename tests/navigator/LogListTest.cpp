/*
 * Checks how the node selected in the log tree becomes the contents of the list beside it. Each
 * test writes logs to a test database, builds a LogTree from them, and hands LogList::Build the
 * key of one node; the resulting LogListing is then compared by kind, columns and items. Group
 * nodes list their child nodes, kind folders list logs, and leak checks and snapshots are gathered
 * into one item per period. The logs must be stored before the tree is built, since the keys come
 * from it.
 */
#include "records/LogList.h"
#include "records/LogNodeKey.h"
#include "records/LogTree.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "support/NavigatorFixture.h"

#include <gtest/gtest.h>

using namespace navtest;

namespace {

class LogListTest : public ::testing::Test {
protected:
    // Headings are compared as English texts, so the language is set before each test instead of
    // relying on what an earlier one left.
    void SetUp() override { modMain::SetTextLanguage(modMain::TextLanguage::English); }

    // Builds its own tree from the database given, so it can be called again after logs are added
    // or with another database. If several nodes have the letter, the last one is listed; if none
    // has it, the key stays empty.
    static LogListing listIn(LogDb &db, QChar folderLetter, bool debug = false)
    {
        LogTree t;
        t.Build(db.db, {}, true, QStringLiteral("MORVEX"));
        QString key;
        for (int i = 0; i < t.count(); ++i)
            if (t.node(i).letter == folderLetter)
                key = t.node(i).key;
        LogListing out;
        QString error;
        EXPECT_TRUE(LogList::Build(db.db, t, key, QStringLiteral("MORVEX"), debug, out, &error))
            << error.toStdString();
        return out;
    }
    LogListing list(QChar folderLetter, bool debug = false) { return listIn(fx, folderLetter, debug); }
    static QStringList texts(const LogListing &l)
    {
        QStringList out;
        for (const auto &i : l.items)
            out << i.text;
        return out;
    }

    LogDb fx;
    LogTree tree;
};

OaDate at(int day, int hour, int minute = 0)
{
    return OaDate::fromParts(2024, 3, day, hour, minute, 0);
}

} // namespace

TEST_F(LogListTest, GroupListingsShowChildrenInTreeOrder)
{
    // B2 is stored before the default A1234 but listed after it, which shows that the order comes
    // from the tree and not from insertion.
    Log a;
    a.serial = QStringLiteral("B2");
    fx.add(a);
    fx.add({});
    tree.Build(fx.db, {true, false, false}, false, QStringLiteral("MORVEX"));
    LogListing out;
    ASSERT_TRUE(LogList::Build(fx.db, tree, QStringLiteral("0 #"), QStringLiteral("MORVEX"), false, out));
    EXPECT_EQ(out.kind, LogListing::Kind::Group);
    ASSERT_EQ(out.columns.size(), 3);
    EXPECT_EQ(out.columns[0].text, QStringLiteral("Serial No."));
    EXPECT_EQ(out.columns[1].text, QStringLiteral("Type"));
    EXPECT_EQ(out.columns[2].text, QStringLiteral("Date/Time"));
    EXPECT_DOUBLE_EQ(out.columns[2].widthFraction, 0.44);
    EXPECT_EQ(texts(out), (QStringList{QStringLiteral("A1234"), QStringLiteral("B2")}));
    EXPECT_FALSE(out.sorted);
    EXPECT_EQ(out.items[0].smallIcon, QStringLiteral("OpenFolder"));
    EXPECT_EQ(out.items[0].largeIcon, QStringLiteral("CloseFolder"));
    EXPECT_TRUE(out.items[0].tag.isEmpty());

    // A month's children are kind folders under the heading "Folder".
    const QString month = tree.node(tree.node(tree.node(0).children[0]).children[0]).key;
    // Node 0 is the root, its first child the serial A1234, and that node's first child the month.
    ASSERT_TRUE(LogList::Build(fx.db, tree, month, QStringLiteral("MORVEX"), false, out));
    EXPECT_EQ(out.columns[0].text, QStringLiteral("Folder"));
    EXPECT_EQ(texts(out), QStringList{QStringLiteral("Interval Trend")});

    // A log entry's key leaves the list as it is.
    ASSERT_TRUE(LogList::Build(fx.db, tree, QStringLiteral("57 H"), QStringLiteral("MORVEX"), false, out));
    // Build returns true for this key too, so a caller has to look at the kind before it replaces
    // what the list shows.
    EXPECT_EQ(out.kind, LogListing::Kind::Unchanged);
}

TEST_F(LogListTest, FolderEntriesCarryKeysColumnsAndIconsByKind)
{
    struct Case {
        int types;
        int sampling;
        const char *icon; // nullptr: not listed
    };
    const Case cases[] = {
        {LogTypes::Interval, 0, "Interval0"},  {LogTypes::Interval, 1, "Interval1"},
        {LogTypes::Interval, 2, "Interval2"},  {LogTypes::Interval, 3, nullptr},
        {LogTypes::AlarmTrend, 0, "Alarm0"},   {LogTypes::AlarmTrend, 2, nullptr},
        {LogTypes::BarHole, 0, "Barhole"},     {LogTypes::Calibration, 0, "History"},
        {LogTypes::AlarmEvents, 0, "AEvent"},  {LogTypes::TroubleEvents, 0, "TEvent"},
        {LogTypes::PowerEvents, 0, "PEvent"},  {LogTypes::SettingEvents, 0, "SEvent"},
        {LogTypes::SensorChange, 0, "Change"}, {LogTypes::BumpTest, 0, "BumpTest"},
    };
    for (const Case &c : cases) {
        // A new database for each case keeps the folder down to one log, so items[0] is surely the
        // log under test.
        LogDb fresh;
        Log l;
        l.types = c.types;
        l.sampling = c.sampling;
        l.names = QStringLiteral("  NAME  ");
        l.station = QString();
        const qint64 seq = fresh.add(l);
        const auto *kind = LogNodeKey::KindByTypes(c.types);
        const LogListing out = listIn(fresh, kind->folderLetter);
        EXPECT_EQ(out.kind, LogListing::Kind::Folder);
        ASSERT_EQ(out.columns.size(), 5);
        EXPECT_EQ(out.columns[4].text, QStringLiteral("Date/Time"));
        // A sampling value without an icon hides the log, yet its folder is still in the tree: the
        // listing keeps its five columns and reports emptyFolder.
        if (!c.icon) {
            EXPECT_TRUE(out.items.isEmpty()) << c.types << " " << c.sampling;
            EXPECT_TRUE(out.emptyFolder);
            continue;
        }
        ASSERT_EQ(out.items.size(), 1) << c.types;
        const LogListItem &i = out.items[0];
        EXPECT_EQ(i.key, LogNodeKey::ItemKey(seq, kind->itemLetter));
        EXPECT_EQ(i.smallIcon, QString::fromLatin1(c.icon));
        EXPECT_EQ(i.text, QStringLiteral("NAME"));
        EXPECT_EQ(i.tag, QStringLiteral("MORVEX"));
        // The item's text fills column 0, so subItems run one behind the columns: subItems[3] is
        // the "Date/Time" of columns[4].
        EXPECT_EQ(i.subItems[0], QStringLiteral("A1234"));
        EXPECT_EQ(i.subItems[2], QStringLiteral("U7"));
        EXPECT_EQ(i.subItems[3], modMain::FormatDateTimeText(l.dates, QStringLiteral("General Date")));
    }
}

TEST_F(LogListTest, AlarmTrendsOfSamplingTwoOnlyInDebugMode)
{
    Log l;
    l.types = LogTypes::AlarmTrend;
    l.sampling = 2;
    fx.add(l);
    EXPECT_TRUE(list(u'A').emptyFolder);
    // The same stored log appears once the debug flag is set, under an Interval icon and not an
    // Alarm one.
    const LogListing debug = list(u'A', true);
    ASSERT_EQ(debug.items.size(), 1);
    EXPECT_EQ(debug.items[0].smallIcon, QStringLiteral("Interval0"));
}

TEST_F(LogListTest, FolderEntriesSortByTextAndBlankMonthsCanBeOpened)
{
    for (const char *n : {"c", "a", "b"}) {
        Log l;
        l.names = QString::fromLatin1(n);
        l.folder = QString();
        fx.add(l);
    }
    // The logs went in as c, a, b with a blank folder, so this needs both the sorting and a blank
    // month whose kind folder can be reached.
    const LogListing out = list(u'I');
    EXPECT_TRUE(out.sorted);
    EXPECT_EQ(texts(out), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(LogListTest, LeakChecksGroupByPowerOnPeriodAndNameTheirRows)
{
    Log power;
    power.types = LogTypes::PowerEvents;
    const qint64 p = fx.add(power);
    // The last argument marks power on (1) or off (0), giving two periods: 8:00 to 17:00 on 1
    // March and the same hours on 2 March. L1 to L3 fall into the first, L4 into the second.
    fx.detail(QStringLiteral("Power_Event"), p, {}, at(1, 8), 1);
    fx.detail(QStringLiteral("Power_Event"), p, {}, at(1, 17), 0);
    fx.detail(QStringLiteral("Power_Event"), p, {}, at(2, 8), 1);
    fx.detail(QStringLiteral("Power_Event"), p, {}, at(2, 17), 0);
    QList<qint64> seqs;
    for (auto [day, hour, name] : {std::tuple{1, 9, "L1"}, {1, 10, "L2"}, {1, 11, "L3"}, {2, 9, "L4"}}) {
        Log l;
        l.types = LogTypes::LeakCheck;
        l.dates = at(day, hour);
        l.names = QString::fromLatin1(name);
        seqs << fx.add(l);
    }
    const LogListing out = list(u'Y');
    ASSERT_EQ(out.columns.size(), 4);
    EXPECT_EQ(out.columns[2].text, QStringLiteral("Start Date/Time"));
    ASSERT_EQ(out.items.size(), 2);
    EXPECT_EQ(out.items[0].text, QStringLiteral("L1"));
    // The first leak check of a period gives the item its text and its key, while seqNos holds all
    // of the period's logs in order.
    EXPECT_EQ(out.items[0].key, LogNodeKey::ItemKey(seqs[0], u'd'));
    EXPECT_EQ(out.items[0].seqNos, (QList<qint64>{seqs[0], seqs[1], seqs[2]}));
    EXPECT_EQ(out.items[0].subItems[1], modMain::GeneralDateText(at(1, 8)));
    EXPECT_EQ(out.items[0].subItems[2], modMain::GeneralDateText(at(1, 17)));
    EXPECT_EQ(out.items[1].key, LogNodeKey::ItemKey(seqs[3], u'd'));
    EXPECT_EQ(out.items[0].smallIcon, QStringLiteral("Leak"));
}

TEST_F(LogListTest, SnapshotWithoutAnEarlierTrendIsAPeriodOfItsOwn)
{
    Log trend;
    // The trend runs from 8:00 to 18:00 on 5 March. The snapshots of 9:00 and 10:00 lie within it
    // and share an item; the one at midnight on 4 March has no trend before it and stands alone.
    // The Benzene log at 11:00 is also inside the trend but belongs to another kind, so it must
    // not turn up in seqNos.
    trend.dates = at(5, 8);
    trend.last = at(5, 18);
    fx.add(trend);
    QList<qint64> seqs;
    for (auto [day, hour] : {std::pair{4, 0}, {5, 9}, {5, 10}}) {
        Log s;
        s.types = LogTypes::Snapshot;
        s.dates = at(day, hour);
        s.names = QStringLiteral("S%1").arg(day * 100 + hour);
        seqs << fx.add(s);
    }
    Log benzene;
    benzene.types = LogTypes::Benzene;
    benzene.dates = at(5, 11);
    fx.add(benzene);
    const LogListing out = list(u'O');
    ASSERT_EQ(out.items.size(), 2);
    EXPECT_EQ(out.items[0].seqNos, QList<qint64>{seqs[0]});
    // A period starting at midnight shows the date alone.
    EXPECT_EQ(out.items[0].subItems[1], modMain::GeneralDateText(at(4, 0)));
    EXPECT_FALSE(out.items[0].subItems[1].contains(u':'));
    EXPECT_EQ(out.items[1].seqNos, (QList<qint64>{seqs[1], seqs[2]}));
}
