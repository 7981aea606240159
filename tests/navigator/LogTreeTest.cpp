/*
 * Checks how a tree of stored logs is built from a database and how a node key turns back into a
 * query filter. A test fills a temporary database with sample logs, builds a tree under a chosen
 * grouping, and compares it as indented text, so that nesting, order, captions and kind letters
 * are checked together. Keys, images and filters are then checked on single nodes. The expected
 * captions are English, so the text language is set before each test runs.
 */
#include "records/LogTree.h"
#include "records/LogNodeKey.h"
#include "shared/modMainTexts.h"
#include "support/NavigatorFixture.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace navtest;

namespace {

// "text/letter" per node, indented by depth, one line each.
QString shape(const LogTree &t)
{
    QString out;
    // The lambda takes itself as a parameter because an auto variable can't be named inside its
    // own initializer. A node is written before its children, so the lines come out in display
    // order.
    auto walk = [&](auto &&self, int i, int depth) -> void {
        const LogTreeNode &n = t.node(i);
        out += QString(depth * 2, u' ') + n.text + u'/' + n.letter + u'\n';
        for (int c : n.children)
            self(self, c, depth + 1);
    };
    for (int r : t.roots())
        walk(walk, r, 0);
    return out;
}

LogTree build(LogDb &fx, LogTree::Grouping g, bool hidden = false)
{
    LogTree t;
    QString error;
    // A failed build is recorded but doesn't stop the helper, so the caller still gets a tree to
    // compare. The model name passed here is the one shown when no log supplies a root.
    EXPECT_TRUE(t.Build(fx.db, g, hidden, QStringLiteral("MORVEX"), &error)) << error.toStdString();
    return t;
}

class LogTreeTest : public ::testing::Test {
protected:
    void SetUp() override { modMain::SetTextLanguage(modMain::TextLanguage::English); }
};

} // namespace

TEST_F(LogTreeTest, EmptyDatabaseHasTheLinkModelAlone)
{
    LogDb fx;
    // Empty braces leave all three grouping levels off.
    const LogTree t = build(fx, {});
    EXPECT_EQ(shape(t), QStringLiteral("MORVEX/#\n"));
    EXPECT_EQ(t.node(0).key, QStringLiteral("0 #"));
    EXPECT_EQ(t.node(0).image, QStringLiteral("MORVEX"));
    EXPECT_EQ(t.lineStyle(), 0);
    EXPECT_EQ(t.ModelList(), QStringList{QStringLiteral("MORVEX")});
}

TEST_F(LogTreeTest, UnreadableDatabaseStillShowsOneRoot)
{
    // Never opened, so the build must return false with an error text and still leave the fallback
    // root in the tree.
    LogDatabase closed;
    LogTree t;
    QString error;
    EXPECT_FALSE(t.Build(closed, {}, false, QStringLiteral("MORVEX"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(shape(t), QStringLiteral("MORVEX/#\n"));
}

TEST_F(LogTreeTest, EveryGroupingCombinationGivesItsLevels)
{
    LogDb fx;
    fx.add({});
    struct Case {
        bool s, t, u;
        const char *expected;
    };
    // The switched-on levels nest in the fixed order S, T, U, above the month and the kind folder.
    // All eight on/off combinations are listed.
    const Case cases[] = {
        {false, false, false, "MORVEX/#\n  03/24/M\n    Interval Trend/I\n"},
        {true, false, false, "MORVEX/#\n  A1234/S\n    03/24/M\n      Interval Trend/I\n"},
        {false, true, false, "MORVEX/#\n  ST01/T\n    03/24/M\n      Interval Trend/I\n"},
        {false, false, true, "MORVEX/#\n  U7/U\n    03/24/M\n      Interval Trend/I\n"},
        {true, true, false, "MORVEX/#\n  A1234/S\n    ST01/T\n      03/24/M\n        Interval Trend/I\n"},
        {true, false, true, "MORVEX/#\n  A1234/S\n    U7/U\n      03/24/M\n        Interval Trend/I\n"},
        {false, true, true, "MORVEX/#\n  ST01/T\n    U7/U\n      03/24/M\n        Interval Trend/I\n"},
        {true, true, true,
         "MORVEX/#\n  A1234/S\n    ST01/T\n      U7/U\n        03/24/M\n          Interval Trend/I\n"},
    };
    for (const Case &c : cases) {
        const LogTree t = build(fx, {c.s, c.t, c.u});
        EXPECT_EQ(shape(t), QString::fromUtf8(c.expected)) << c.s << c.t << c.u;
        // Every kind folder's condition selects the one log.
        const LogTreeNode &folder = t.node(t.count() - 1);
        // Two clauses are there under any grouping, the log type and the month folder, and each
        // level switched on adds one: 2 with none, 5 with all three.
        EXPECT_EQ(t.KeyToWhere(folder.key).clauseCount(), int(c.s) + int(c.t) + int(c.u) + 2);
    }
}

TEST_F(LogTreeTest, KindFoldersOnlyWhereLogsAreAndInTheFixedOrder)
{
    LogDb fx;
    // Stored in an order unlike the folders'.
    for (int types : {8, 14, 7, 6, 5, 3, 2, 13, 16, 11, 10, 9, 1}) {
        Log l;
        l.types = types;
        fx.add(l);
    }
    // This month holds nothing but a power event log, a kind shown only in hidden mode. In the
    // normal tree the month therefore still appears, but with no folder under it.
    Log other;
    other.folder = QStringLiteral("04/24");
    other.types = LogTypes::PowerEvents;
    fx.add(other);

    const LogTree t = build(fx, {});
    EXPECT_EQ(shape(t),
              QStringLiteral("MORVEX/#\n  03/24/M\n    Interval Trend/I\n    BarHole/J\n    BumpTest/N\n"
                             "    Normal Op Snap Log/O\n    Benzene Select/f\n    Leak Check Snap Log/Y\n"
                             "    Alarm Trend/A\n    Calibration History/D\n    Alarm Events/E\n"
                             "    Trouble Events/B\n    Sensor Change History/X\n  04/24/M\n"));
    // Hidden mode adds Power Events and Change Settings between Trouble Events and Sensor Change
    // History, so 11 kind folders become 13 in the first month.
    const LogTree hidden = build(fx, {}, true);
    EXPECT_TRUE(shape(hidden).contains(
        QStringLiteral("    Trouble Events/B\n    Power Events/R\n    Change Settings/Z\n"
                       "    Sensor Change History/X\n  04/24/M\n    Power Events/R\n")));
    for (int i = 0; i < t.count(); ++i) {
        // Roots are left out because they carry the model name as their image.
        if (t.node(i).parent >= 0) {
            EXPECT_EQ(t.node(i).image, QStringLiteral("CloseFolder"));
            EXPECT_EQ(t.node(i).selectedImage, QStringLiteral("OpenFolder"));
        }
    }
}

TEST_F(LogTreeTest, TwoModelsInAscendingOrderWithRootLines)
{
    LogDb fx;
    // ZETA is stored first, so the expected order can't come from insertion order.
    Log b;
    b.model = QStringLiteral("ZETA");
    fx.add(b);
    fx.add({});
    const LogTree t = build(fx, {true, false, false});
    ASSERT_EQ(t.roots().size(), 2);
    EXPECT_EQ(t.node(t.roots()[0]).text, QStringLiteral("MORVEX"));
    EXPECT_EQ(t.node(t.roots()[0]).key, QStringLiteral("0 #"));
    EXPECT_EQ(t.node(t.roots()[1]).key, QStringLiteral("1 #"));
    // Root keys count from 0 but the keys below them count from 1: the children of "0 #" start
    // with "1.", those of "1 #" with "2.".
    EXPECT_TRUE(t.node(t.node(t.roots()[0]).children[0]).key.startsWith(QStringLiteral("1.")));
    EXPECT_TRUE(t.node(t.node(t.roots()[1]).children[0]).key.startsWith(QStringLiteral("2.")));
    EXPECT_EQ(t.lineStyle(), 1);
    EXPECT_EQ(t.NodeModelName(t.node(t.node(t.roots()[1]).children[0]).key), QStringLiteral("ZETA"));
}

TEST_F(LogTreeTest, JoinedIdsMakeDistinctNodesAndBlanksShowPlaceholders)
{
    LogDb fx;
    // Serial and station joined give "A123" for both logs, A1 with 23 and A12 with 3. Keys built
    // from the bare joined text would collide.
    Log a;
    a.serial = QStringLiteral("A1");
    a.station = QStringLiteral("23");
    fx.add(a);
    Log b;
    b.serial = QStringLiteral("A12");
    b.station = QStringLiteral("3");
    fx.add(b);
    Log blank;
    // A null serial, a station of spaces and a null folder must each count as blank and get a
    // placeholder: 20 dashes, 16 dashes and an asterisk.
    blank.serial = QString();
    blank.station = QStringLiteral("   ");
    blank.folder = QString();
    blank.types = LogTypes::Calibration;
    fx.add(blank);

    const LogTree t = build(fx, {true, true, false});
    QSet<QString> keys;
    for (int i = 0; i < t.count(); ++i) {
        EXPECT_FALSE(keys.contains(t.node(i).key)) << t.node(i).key.toStdString();
        keys << t.node(i).key;
    }
    const QString dashes20(20, u'-'), dashes16(16, u'-');
    EXPECT_TRUE(shape(t).contains(dashes20 + QStringLiteral("/S\n    ") + dashes16 +
                                  QStringLiteral("/T\n      */M\n        Calibration History/D\n")))
        << shape(t).toStdString();
    // One root, and for each of the three logs its own serial, station, month and kind node: 13 in
    // total.
    EXPECT_EQ(t.count(), 1 + 3 * 4);
}

TEST_F(LogTreeTest, KeyToWhereWalksFromTheNodeUp)
{
    LogDb fx;
    fx.add({});
    const LogTree t = build(fx, {true, false, false});
    const LogTreeNode &folder = t.node(t.count() - 1);
    const LogFilter f = t.KeyToWhere(folder.key);
    EXPECT_TRUE(f.sql().startsWith(QStringLiteral("Types = ? AND COALESCE(NULLIF(TRIM(FolderID)")));
    // The values follow the walk upwards: type, month, serial. For month and serial the blank
    // placeholder is bound ahead of the wanted value, since COALESCE puts it in place of an empty
    // column before the comparison.
    EXPECT_EQ(f.params(), (QVariantList{1, QStringLiteral("*"), QStringLiteral("03/24"), QString(20, u'-'),
                                        QStringLiteral("A1234")}));
    bool found = true;
    EXPECT_TRUE(t.KeyToWhere(QStringLiteral("0 #"), &found).isEmpty());
    EXPECT_TRUE(found);
    // A root key and an unknown key both give an empty filter, so only the found flag tells "no
    // restriction" from "no such node".
    EXPECT_TRUE(t.KeyToWhere(QStringLiteral("9.9:nothing S"), &found).isEmpty());
    EXPECT_FALSE(found);
}
