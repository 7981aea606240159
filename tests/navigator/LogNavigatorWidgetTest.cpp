#include "records/BrowseDatasType.h"
#include "records/LogDeletion.h"
#include "records/LogHead.h"
#include "records/LogNodeKey.h"
#include "records/TrendViewFlags.h"
#include "records/clsAlarm.h"
#include "shared/LogDatabase.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "support/NavigatorFixture.h"
#include "support/RecordedEnd.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/detail/LogDetail.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigatorHost.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/LinkHold.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace navtest;

namespace {

// Mouse input straight to a widget, as the window system would deliver it.
void mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint pos)
{
    const QPointF local(pos);
    QMouseEvent e(type, local, w->mapToGlobal(local), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void mousePress(QWidget *w, Qt::MouseButton b, QPoint p)
{
    mouse(w, QEvent::MouseButtonPress, b, p);
}
void mouseClick(QWidget *w, Qt::MouseButton b, QPoint p)
{
    mouse(w, QEvent::MouseButtonPress, b, p);
    mouse(w, QEvent::MouseButtonRelease, b, p);
}
void mouseDClick(QWidget *w, Qt::MouseButton b, QPoint p)
{
    mouseClick(w, b, p);
    mouse(w, QEvent::MouseButtonDblClick, b, p);
    mouse(w, QEvent::MouseButtonRelease, b, p);
}
void mouseClick(QWidget *w)
{
    mouseClick(w, Qt::LeftButton, w->rect().center());
}
// An arrow key to a view, as the window system would deliver it.
void key(QWidget *w, Qt::Key k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Calls then once with the window of the wait for the check of the database,
// as soon as it shows (look polls while the wait runs the events).
void whenCheckWaitShows(QTimer &look, const std::function<void(QWidget *)> &then)
{
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &look, [&look, then] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String(CheckWaitWindow::kObjectName) || !w->isVisible())
                continue;
            look.stop();
            then(w);
            return;
        }
    });
    look.start();
}

// Answers the panel's questions and records what it asked of the window.
class FakeHost : public LogNavigatorHost {
public:
    bool AskPassword() override
    {
        ++passwordAsks;
        return password;
    }
    QMessageBox::StandardButton Ask(const QString &text, const QString &title, QMessageBox::StandardButtons,
                                    QMessageBox::Icon) override
    {
        asked << title + u'|' + text;
        return answer;
    }
    // As the window does: the detail dispatch fills the panel's grid.
    void ShowDetailPreview(const QString &key, const QString &model) override
    {
        previews << key + u'@' + model;
        if (!panel)
            return;
        LogDetail::Options o;
        o.databasePath = databasePath;
        o.dataFolder = AppGlobals::dataFolder();
        o.report = [this](const QString &text) { failures << text; };
        LogDetail::ShowLogDetail(*panel->vfgLog, key, model, o);
    }
    void ShowFolderPlaceholder() override
    {
        ++placeholders;
        if (panel)
            panel->ShowFolderPlaceholder();
    }
    void ClearDetailPreview() override { ++clears; }
    void OpenSelectedLog() override { ++opened; }
    void SetMenuEnabled(bool enabled) override { menuStates << enabled; }
    void ReportFailure(const QString &text) override { failures << text; }
    LinkHold &OperationHold() override { return hold; }
    CheckWaitHost &WaitHost() override { return end; }

    LinkHold hold;
    RecordedEnd end;
    bool password = true;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    int passwordAsks = 0, placeholders = 0, opened = 0, clears = 0;
    QStringList asked, previews, failures;
    QList<bool> menuStates;
    DataPanel *panel = nullptr;
    QString databasePath;
};

class NavigatorWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        Log a;
        a.names = QStringLiteral("TREND-B");
        trendB = fx.add(a);
        fx.trendFile(a.folder, a.names);
        a.names = QStringLiteral("TREND-A");
        trendA = fx.add(a);
        fx.trendFile(a.folder, a.names);
        Log c = a;
        c.types = LogTypes::Calibration;
        c.names = QStringLiteral("CAL");
        cal = fx.add(c);
        fx.detail(QStringLiteral("cHistory"), cal);
        Log other = a;
        other.serial = QStringLiteral("Z9");
        other.names = QStringLiteral("OTHER");
        fx.add(other);

        panel = std::make_unique<DataPanel>(host, selected);
        host.panel = panel.get();
        host.databasePath = fx.path;
        panel->resize(900, 600);
        panel->show();
        nav().setDatabasePath(fx.path);
        panel->chkLog[0]->setChecked(true);
        nav().MakeLogTree();
    }
    LogNavigator &nav() { return panel->navigator(); }
    QTreeWidget *tree() { return panel->tvwLog; }
    QTreeWidget *list() { return panel->lvwLog; }
    QString keyOf(const QString &text)
    {
        for (int i = 0; i < nav().tree().count(); ++i)
            if (nav().tree().node(i).text == text)
                return nav().tree().node(i).key;
        return {};
    }
    QStringList listTexts()
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(0);
        return out;
    }
    void clickTree(const QString &key)
    {
        QTreeWidgetItem *item = nav().treeItem(key);
        tree()->scrollToItem(item);
        const QPoint p = tree()->visualItemRect(item).center();
        mouseClick(tree()->viewport(), Qt::LeftButton, p);
    }
    void rightPressTree(const QString &key)
    {
        QTreeWidgetItem *item = nav().treeItem(key);
        tree()->scrollToItem(item);
        mousePress(tree()->viewport(), Qt::RightButton, tree()->visualItemRect(item).center());
        nav().deleteMenu()->hide();
    }
    void clickList(const QString &key, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint p = list()->visualItemRect(nav().listItem(key)).center();
        mouseClick(list()->viewport(), button, p);
    }

    LogDb fx;
    FakeHost host;
    BrowseDatasType selected;
    std::unique_ptr<DataPanel> panel;
    qint64 trendA = 0, trendB = 0, cal = 0;
};

} // namespace

TEST_F(NavigatorWidget, TreeMirrorsTheCoreTreeWithIcons)
{
    EXPECT_FALSE(nav().isStale());
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("MORVEX"));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(root->data(0, LogNavigator::IconRole).toString(), QStringLiteral("MORVEX"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("A1234"));
    EXPECT_FALSE(root->child(0)->isExpanded());
    EXPECT_FALSE(root->icon(0).isNull());
    // A clean tree is kept as it is at the next build request.
    root->child(0)->setExpanded(true);
    nav().MakeLogTree();
    EXPECT_TRUE(nav().treeItem(keyOf(QStringLiteral("A1234")))->isExpanded());
}

TEST_F(NavigatorWidget, TreeClickListsAndSelectsTheFirstLog)
{
    clickTree(keyOf(QStringLiteral("Interval Trend")));
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("TREND-A"), QStringLiteral("TREND-B")}));
    EXPECT_EQ(list()->headerItem()->text(4), QStringLiteral("Date/Time"));
    EXPECT_EQ(selected.Types, LogTypes::Interval);
    EXPECT_EQ(selected.SeqNo, trendA);
    EXPECT_EQ(nav().selectedModel(), QStringLiteral("MORVEX"));
    EXPECT_TRUE(panel->cmdDetail->isEnabled());
    ASSERT_FALSE(host.previews.isEmpty());
    EXPECT_EQ(host.previews.last(), LogNodeKey::ItemKey(trendA, u'G') + QStringLiteral("@MORVEX"));
    EXPECT_EQ(nav().listDropHighlight(), LogNodeKey::ItemKey(trendA, u'G'));

    // A list click selects the other log and clears the drop highlight.
    clickList(LogNodeKey::ItemKey(trendB, u'G'));
    EXPECT_EQ(selected.SeqNo, trendB);
    EXPECT_TRUE(nav().listDropHighlight().isEmpty());

    // A group node lists its children as folders and selects no log.
    clickTree(QStringLiteral("0 #"));
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("A1234"), QStringLiteral("Z9")}));
    EXPECT_EQ(list()->headerItem()->text(0), QStringLiteral("Serial No."));
    EXPECT_EQ(selected.Types, 0);
    EXPECT_EQ(selected.SeqNo, 0);
    EXPECT_FALSE(panel->cmdDetail->isEnabled());
    EXPECT_EQ(panel->vfgLog->TextMatrix(1, 1), QStringLiteral("Folder"));
}

TEST_F(NavigatorWidget, ArrowKeysMoveThePreviewAndTheSelectionWithTheCurrentItem)
{
    const VsGrid &detail = *panel->vfgLog;
    auto detailShows = [&detail](const QString &text) {
        for (int r = 0; r < detail.Rows(); ++r)
            for (int c = 0; c < detail.Cols(); ++c)
                if (detail.TextMatrix(r, c) == text)
                    return true;
        return false;
    };
    const QString keyA = LogNodeKey::ItemKey(trendA, u'G'), keyB = LogNodeKey::ItemKey(trendB, u'G');
    clickTree(keyOf(QStringLiteral("Interval Trend")));
    ASSERT_EQ(selected.SeqNo, trendA);
    ASSERT_TRUE(detailShows(QStringLiteral("TREND-A")));
    // One press on a node: one pick, however the node became current.
    EXPECT_EQ(host.previews.size(), 1);
    ASSERT_TRUE(selected.Alarm);
    EXPECT_EQ(selected.Alarm->ModelName(), QStringLiteral("MORVEX"));

    // In the list: Down from the first log, which the tree click made current.
    key(list(), Qt::Key_Down);
    EXPECT_EQ(list()->currentItem(), nav().listItem(keyB));
    EXPECT_EQ(selected.Types, LogTypes::Interval);
    EXPECT_EQ(selected.SeqNo, trendB);
    ASSERT_FALSE(host.previews.isEmpty());
    EXPECT_EQ(host.previews.last(), keyB + QStringLiteral("@MORVEX"));
    EXPECT_TRUE(detailShows(QStringLiteral("TREND-B")));
    EXPECT_FALSE(detailShows(QStringLiteral("TREND-A")));
    // View Data opens the highlighted log.
    mouseClick(panel->cmdDetail);
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(selected.SeqNo, trendB);

    // A click on the current entry picks it again; a click that moves the
    // current entry picks once.
    const qsizetype shown = host.previews.size();
    clickList(keyB);
    EXPECT_EQ(host.previews.size(), shown + 1);
    clickList(keyA);
    EXPECT_EQ(host.previews.size(), shown + 2);
    EXPECT_EQ(selected.SeqNo, trendA);

    // In the tree: Down from the interval-trend folder to the calibration
    // folder lists it and previews and selects its log; Up goes back.
    clickTree(keyOf(QStringLiteral("Interval Trend")));
    key(tree(), Qt::Key_Down);
    EXPECT_EQ(tree()->currentItem(), nav().treeItem(keyOf(QStringLiteral("Calibration History"))));
    EXPECT_EQ(listTexts(), QStringList{QStringLiteral("CAL")});
    EXPECT_EQ(selected.Types, LogTypes::Calibration);
    EXPECT_EQ(selected.SeqNo, cal);
    ASSERT_FALSE(host.previews.isEmpty());
    EXPECT_EQ(host.previews.last(), LogNodeKey::ItemKey(cal, u'H') + QStringLiteral("@MORVEX"));
    key(tree(), Qt::Key_Up);
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("TREND-A"), QStringLiteral("TREND-B")}));
    EXPECT_EQ(selected.SeqNo, trendA);
    EXPECT_TRUE(detailShows(QStringLiteral("TREND-A")));
    EXPECT_TRUE(host.failures.isEmpty()) << host.failures.join('|').toStdString();
}

TEST_F(NavigatorWidget, EveryKeyGoesThroughTheDetailDispatch)
{
    clickTree(keyOf(QStringLiteral("Interval Trend")));
    const VsGrid &detail = *panel->vfgLog;
    ASSERT_GT(detail.Rows(), 2);

    // A letter outside the table: the reset grid, nothing of the trend left;
    // the commands stay usable for the log still selected.
    nav().ShowLogDetail(QStringLiteral("12 x"), QString());
    ASSERT_FALSE(host.previews.isEmpty());
    EXPECT_EQ(host.previews.last(), QStringLiteral("12 x@"));
    ASSERT_EQ(detail.Rows(), 2);
    ASSERT_EQ(detail.Cols(), 2);
    EXPECT_EQ(detail.TextMatrix(0, 0), QStringLiteral("Property"));
    EXPECT_EQ(detail.TextMatrix(0, 1), QStringLiteral("Value"));
    EXPECT_EQ(detail.TextMatrix(1, 0) + detail.TextMatrix(1, 1), QString());
    EXPECT_TRUE(panel->cmdDetail->isEnabled());
    EXPECT_EQ(selected.SeqNo, trendA);

    // A folder key opens the database as every key does: one that cannot be
    // opened is reported, and the commands are off.
    const QString folder = keyOf(QStringLiteral("Interval Trend"));
    host.databasePath = fx.dir.filePath(QStringLiteral("gone/MORVEX.db"));
    nav().ShowLogDetail(folder, QString());
    ASSERT_FALSE(host.previews.isEmpty());
    EXPECT_EQ(host.previews.last(), folder + u'@');
    EXPECT_EQ(host.failures.size(), 1);
    EXPECT_FALSE(panel->cmdDetail->isEnabled());
    host.databasePath = fx.path;
    nav().ShowLogDetail(folder, QString());
    EXPECT_EQ(detail.TextMatrix(1, 1), QStringLiteral("Folder"));
    EXPECT_EQ(host.failures.size(), 1);
}

TEST_F(NavigatorWidget, RightClicksOfferTheDeleteMenuWithoutSelecting)
{
    const QString root = QStringLiteral("0 #");
    QTreeWidgetItem *item = nav().treeItem(root);
    mousePress(tree()->viewport(), Qt::RightButton, tree()->visualItemRect(item).center());
    EXPECT_EQ(nav().deleteTag(), root);
    EXPECT_TRUE(nav().deleteMenu()->isVisible());
    nav().deleteMenu()->hide();
    EXPECT_EQ(listTexts().size(), 2);
    EXPECT_TRUE(host.previews.isEmpty());

    clickTree(keyOf(QStringLiteral("Calibration History")));
    const QString calKey = LogNodeKey::ItemKey(cal, u'H');
    selected.Types = 0;
    selected.SeqNo = 0;
    clickList(calKey, Qt::RightButton);
    nav().deleteMenu()->hide();
    EXPECT_EQ(nav().deleteTag(), calKey);
    // The preview records the log; the right-click itself does not select it.
    EXPECT_EQ(selected.Types, LogTypes::Calibration);
    EXPECT_EQ(list()->currentItem(), nav().listItem(calKey));
}

TEST_F(NavigatorWidget, DoubleClicksOpenFoldersAndLogs)
{
    clickTree(keyOf(QStringLiteral("A1234")));
    ASSERT_EQ(listTexts(), QStringList{QStringLiteral("03/24")});
    const QString month = list()->topLevelItem(0)->data(0, LogNavigator::KeyRole).toString();
    mouseDClick(list()->viewport(), Qt::LeftButton, list()->visualItemRect(list()->topLevelItem(0)).center());
    EXPECT_EQ(nav().pressedKey(), month);
    EXPECT_EQ(listTexts(),
              (QStringList{QStringLiteral("Interval Trend"), QStringLiteral("Calibration History")}));
    EXPECT_TRUE(nav().treeItem(month)->parent()->isExpanded());

    mouseDClick(list()->viewport(), Qt::LeftButton, list()->visualItemRect(list()->topLevelItem(0)).center());
    ASSERT_EQ(listTexts().size(), 2);
    EXPECT_EQ(listTexts()[0], QStringLiteral("TREND-A"));
    clickList(LogNodeKey::ItemKey(trendA, u'G'));
    mouseDClick(list()->viewport(), Qt::LeftButton, list()->visualItemRect(list()->topLevelItem(0)).center());
    EXPECT_EQ(host.opened, 1);
}

TEST_F(NavigatorWidget, ColumnClicksReverseTheOrder)
{
    clickTree(QStringLiteral("0 #")); // group children: unsorted
    const QStringList tree = listTexts();
    list()->header()->sectionClicked(2);
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("A1234"), QStringLiteral("Z9")}));
    list()->header()->sectionClicked(0);
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("Z9"), QStringLiteral("A1234")}));
    list()->header()->sectionClicked(1);
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("A1234"), QStringLiteral("Z9")}));
    (void)tree;
}

TEST_F(NavigatorWidget, DetailCommandNeedsASelectedLog)
{
    nav().DetailCommand();
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_EQ(host.asked[0], QStringLiteral("No view Data|No data selected. Select data to view."));
    EXPECT_EQ(host.opened, 0);
    clickTree(keyOf(QStringLiteral("Interval Trend")));
    mouseClick(panel->cmdDetail);
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(LogNavigator::AlarmMomentTopRow(20), 352);
    EXPECT_EQ(LogNavigator::AlarmMomentTopRow(21), 352);
    EXPECT_EQ(LogNavigator::AlarmMomentTopRow(23), 350);
}

TEST_F(NavigatorWidget, GroupingBoxesRebuildAndShowTheFirstRoot)
{
    clickTree(keyOf(QStringLiteral("Interval Trend")));
    panel->chkLog[0]->click(); // serial grouping off
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    ASSERT_GT(tree()->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("03/24"));
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0));
    EXPECT_EQ(listTexts(), QStringList{QStringLiteral("03/24")});
    EXPECT_EQ(host.menuStates, (QList<bool>{false, true}));
    EXPECT_TRUE(panel->chkLog[0]->isEnabled());

    nav().setDatabasePath(QString());
    const QString before = AppGlobals::DatabasePath;
    AppGlobals::DatabasePath.clear();
    panel->chkLog[1]->click();
    EXPECT_EQ(host.menuStates.size(), 2); // no rebuild without a database
    AppGlobals::DatabasePath = before;

    panel->chkRawData->setChecked(true);
    nav().RawDataClicked();
    EXPECT_TRUE(TrendViewFlags::ExportRawData);
    panel->chkRawData->setChecked(false);
    nav().RawDataClicked();
    EXPECT_FALSE(TrendViewFlags::ExportRawData);
}

TEST_F(NavigatorWidget, DeletionNeedsThePasswordAndAYes)
{
    clickTree(keyOf(QStringLiteral("Interval Trend")));
    const QString key = LogNodeKey::ItemKey(trendA, u'G');
    clickList(key, Qt::RightButton);
    nav().deleteMenu()->hide();

    host.password = false;
    ASSERT_FALSE(nav().deleteMenu()->actions().isEmpty());
    nav().deleteMenu()->actions().first()->trigger();
    EXPECT_EQ(fx.count(QStringLiteral("Log_head")), 4);
    EXPECT_TRUE(host.asked.isEmpty());

    host.password = true;
    host.answer = QMessageBox::No;
    nav().DeleteLogs();
    ASSERT_FALSE(host.asked.isEmpty());
    // The question names the log: its kind and name, its date as the list
    // shows it and its user.
    const QString date = nav().listItem(key)->text(4);
    ASSERT_TRUE(date.contains(QStringLiteral("10:00:00"))) << date.toStdString();
    EXPECT_EQ(host.asked.last().toStdString(), "Delete Sample|Delete sample Interval Trend TREND-A of " +
                                                   date.toStdString() + ", User ID U7.\r\nReady?");
    EXPECT_EQ(fx.count(QStringLiteral("Log_head")), 4);

    host.answer = QMessageBox::Yes;
    nav().DeleteLogs();
    EXPECT_EQ(fx.count(QStringLiteral("Log_head"), QStringLiteral("SeqNo = ?"), {trendA}), 0);
    EXPECT_EQ(listTexts(), QStringList{QStringLiteral("TREND-B")});
    EXPECT_FALSE(
        QFile::exists(TrendParts::trendFilePath(QStringLiteral("03/24"), QStringLiteral("TREND-A"))));
    EXPECT_TRUE(QFile::exists(TrendParts::trendFilePath(QStringLiteral("03/24"), QStringLiteral("TREND-B"))));
    EXPECT_TRUE(panel->isEnabled());
    // The log the preview showed is gone: the preview is emptied, nothing
    // stands chosen in its place and View Data waits for a pick.
    EXPECT_EQ(host.clears, 1);
    EXPECT_EQ(list()->currentItem(), nullptr);
    EXPECT_EQ(selected.Types, 0);
    EXPECT_FALSE(panel->cmdDetail->isEnabled());
}

// The entry of a power-on period stands for every snapshot taken in it: the
// question before its deletion spans their dates and names each user once,
// in both text tables.
TEST_F(NavigatorWidget, APeriodEntrysQuestionSpansItsSnapshotsAndNamesTheirUsers)
{
    // Inside the interval trends' run, 10:00 to 12:00.
    const OaDate first = OaDate::fromParts(2024, 3, 1, 10, 15, 0);
    const OaDate last = OaDate::fromParts(2024, 3, 1, 11, 40, 30);
    Log snap;
    snap.types = LogTypes::Snapshot;
    snap.names = QStringLiteral("SNAP");
    for (const auto &[date, user] :
         {std::pair{last, QStringLiteral("U2")}, std::pair{first, QStringLiteral("U1")},
          std::pair{last, QStringLiteral("U1")}}) {
        snap.dates = date;
        snap.user = user;
        fx.add(snap);
    }
    nav().setStale(true);
    nav().MakeLogTree();
    clickTree(keyOf(QStringLiteral("Normal Op Snap Log")));
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    clickList(list()->topLevelItem(0)->data(0, LogNavigator::KeyRole).toString(), Qt::RightButton);
    nav().deleteMenu()->hide();
    host.answer = QMessageBox::No;
    const QString general = QStringLiteral("General Date");
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        modMain::SetTextLanguage(language);
        const QString from = modMain::FormatDateTimeText(first, general);
        const QString to = modMain::FormatDateTimeText(last, general);
        nav().DeleteLogs();
        ASSERT_FALSE(host.asked.isEmpty());
        EXPECT_EQ(host.asked.last(),
                  language == modMain::TextLanguage::English
                      ? "Delete Sample|Delete sample Normal Op Snap Log of " + from + " to " + to +
                            ", User ID U1, U2.\r\nReady?"
                      : QStringLiteral("データ削除|次のデータを削除します：通常測定スナップログ（") + from +
                            QStringLiteral(" ～ ") + to +
                            QStringLiteral(
                                "、ユーザーID U1、U2）\r\n削除したデータは元に戻せません。よろしいですか？"));
    }
    EXPECT_EQ(fx.count(QStringLiteral("Log_head"), QStringLiteral("Types = 11")), 3);
}

TEST_F(NavigatorWidget, FolderDeletionRebuildsAndShowsTheParent)
{
    const QString folder = keyOf(QStringLiteral("Calibration History"));
    const QString month = nav().tree().node(nav().tree().node(nav().tree().indexOf(folder)).parent).key;
    rightPressTree(folder);
    nav().DeleteLogs();
    ASSERT_FALSE(host.asked.isEmpty());
    EXPECT_EQ(host.asked.last(), QStringLiteral("Delete Data in Folder|Delete Samples in Folder.\r\nReady?"));
    EXPECT_EQ(fx.count(QStringLiteral("Log_head"), QStringLiteral("Types = 3")), 0);
    EXPECT_EQ(fx.count(QStringLiteral("cHistory")), 0);
    EXPECT_EQ(fx.count(QStringLiteral("Log_head")), 3);
    EXPECT_TRUE(keyOf(QStringLiteral("Calibration History")).isEmpty());
    EXPECT_EQ(tree()->currentItem(), nav().treeItem(month));
    EXPECT_EQ(listTexts(), QStringList{QStringLiteral("Interval Trend")});

    // The model root: every log of the model, and the tree's one empty root.
    rightPressTree(QStringLiteral("0 #"));
    nav().DeleteLogs();
    ASSERT_FALSE(host.asked.isEmpty());
    EXPECT_EQ(host.asked.last(), QStringLiteral("Delete Samples|Delete all samples.\r\nReady?"));
    EXPECT_EQ(fx.count(QStringLiteral("Log_head")), 0);
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->childCount(), 0);
    EXPECT_TRUE(listTexts().isEmpty());
}

TEST_F(NavigatorWidget, ViewTeardownPassesThroughTheMouseFilter)
{
    // Only mouse presses and double-clicks on the views are the filter's; the
    // rest passes on untouched, so the events a view's viewport sends while the
    // view is being destroyed never make the filter ask the view for anything
    // (the sanitizer pass checks the member calls of the teardown below).
    QObject &filter = nav();
    QEvent hide(QEvent::Hide);
    EXPECT_FALSE(filter.eventFilter(tree()->viewport(), &hide));
    QChildEvent removed(QEvent::ChildRemoved, tree());
    EXPECT_FALSE(filter.eventFilter(list()->viewport(), &removed));
    panel.reset();
    host.panel = nullptr;
}

// A single log's deletion asked for during the check after the start waits
// for it, its window saying so with the check's progress; the log and its
// trend file stay until the check has answered, then go. A check that lets
// go of the database deletes nothing and says so.
TEST_F(NavigatorWidget, DeletionDuringTheCheckWaitsForItThenDeletes)
{
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go" : "answered");
        AppGlobals::DatabasePath = fx.path;
        clickTree(keyOf(QStringLiteral("Interval Trend")));
        const QString key = LogNodeKey::ItemKey(trendA, u'G');
        clickList(key, Qt::RightButton);
        nav().deleteMenu()->hide();
        const QString trendFile =
            TrendParts::trendFilePath(QStringLiteral("03/24"), QStringLiteral("TREND-A"));
        LogDatabase::HoldWrites(fx.path, QStringLiteral("held"));
        LogDatabase::ReportHoldProgress(0, 0);
        QString shownText;
        qint64 rowsWhileShown = -1;
        bool fileWhileShown = false;
        LinkHold::Use heldBy = LinkHold::Use::None;
        QTimer look;
        whenCheckWaitShows(look, [&](QWidget *w) {
            shownText = w->findChild<QLabel *>(QStringLiteral("lblCheckWait"))->text();
            rowsWhileShown = fx.count(QStringLiteral("Log_head"), QStringLiteral("SeqNo = ?"), {trendA});
            fileWhileShown = QFile::exists(trendFile);
            heldBy = host.hold.Holder();
            if (letGo)
                AppGlobals::DatabasePath.clear();
            LogDatabase::ReleaseWrites();
        });
        host.failures.clear();
        nav().DeleteLogs();
        LogDatabase::ReleaseWrites();

        EXPECT_EQ(shownText, modMain::LoadResText(20241, {QStringLiteral("0")}));
        EXPECT_EQ(rowsWhileShown, 1) << "deleted while the check ran";
        EXPECT_TRUE(fileWhileShown);
        // The deletion holds the program through its wait, and lets go after.
        EXPECT_EQ(heldBy, LinkHold::Use::Deletion);
        EXPECT_FALSE(host.hold.Held());
        EXPECT_EQ(fx.count(QStringLiteral("Log_head"), QStringLiteral("SeqNo = ?"), {trendA}), letGo ? 1 : 0);
        EXPECT_EQ(QFile::exists(trendFile), letGo);
        if (letGo) {
            EXPECT_EQ(host.failures, QStringList{modMain::LoadResText(20249, {fx.path})});
        }
    }
}

// While another operation holds the program (an automatic run, a store,
// another deletion) a deletion starts nothing: no password, no question,
// nothing deleted, and it says so.
TEST_F(NavigatorWidget, ADeletionWhileAnotherOperationHoldsTheProgramDeletesNothing)
{
    clickTree(keyOf(QStringLiteral("Interval Trend")));
    clickList(LogNodeKey::ItemKey(trendA, u'G'), Qt::RightButton);
    nav().deleteMenu()->hide();
    for (const LinkHold::Use other : {LinkHold::Use::AutomaticRun, LinkHold::Use::Deletion}) {
        ASSERT_TRUE(host.hold.Take(other));
        host.asked.clear();
        const int passwords = host.passwordAsks;
        nav().DeleteLogs();
        host.hold.Give(other);
        EXPECT_EQ(host.passwordAsks, passwords);
        ASSERT_EQ(host.asked.size(), 1);
        EXPECT_TRUE(host.asked[0].endsWith(modMain::LoadResText(20260))) << host.asked[0].toStdString();
        EXPECT_EQ(fx.count(QStringLiteral("Log_head"), QStringLiteral("SeqNo = ?"), {trendA}), 1);
    }
}

namespace {

// Every Log_head row with its model ("" for a row without one).
QMap<qint64, QString> modelsOfRows(LogDb &fx)
{
    QList<DbRow> rows;
    EXPECT_TRUE(fx.db.select(QStringLiteral("SELECT SeqNo, Model FROM Log_head"), {}, rows));
    QMap<qint64, QString> out;
    for (const DbRow &r : std::as_const(rows))
        out.insert(r.value(0).toLongLong(), r.value(1).isNull() ? QString() : r.value(1).toString());
    return out;
}

} // namespace

// "Delete all samples" on one model's root while the tree shows two models
// takes that model's logs as they stood at the answer, and only those: the
// other model's logs, the rows without a model and a log of the same model
// stored between the answer and the deletion (while the deletion waits for
// the check of the database) stay, with their detail rows and trend files.
TEST_F(NavigatorWidget, AModelsRootAmongTwoTakesOnlyThatModelsLogsOfTheAnswer)
{
    AppGlobals::DatabasePath = fx.path;
    Log other;
    other.model = QStringLiteral("OTHER");
    other.names = QStringLiteral("OTHER-T");
    const qint64 otherTrend = fx.add(other);
    fx.detail(QStringLiteral("Interval_Data"), otherTrend);
    const QString otherFile = fx.trendFile(other.folder, other.names);
    other.types = LogTypes::AlarmEvents;
    fx.detail(QStringLiteral("Alarm_Event"), fx.add(other));
    for (const int types : {LogTypes::Interval, LogTypes::PowerEvents}) {
        const qint64 seq = LogHead::NextSeqNo(fx.db);
        ASSERT_TRUE(
            fx.db.exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types) VALUES (?, ?)"), {seq, types}));
        fx.detail(QStringLiteral("Power_Event"), seq);
    }
    nav().setStale(true);
    nav().MakeLogTree();
    ASSERT_EQ(nav().tree().ModelList(), (QStringList{QStringLiteral("MORVEX"), QStringLiteral("OTHER")}));
    const QString root = keyOf(QStringLiteral("MORVEX"));
    ASSERT_EQ(LogNodeKey::Classify(LogNodeKey::Letter(root)), LogNodeKey::LetterClass::Root);

    // What stays, from the rows as they are at the answer: every row but
    // MORVEX's, and the log stored after it.
    const QMap<qint64, QString> atAnswer = modelsOfRows(fx);
    QSet<qint64> staying;
    qint64 details = 0;
    for (auto it = atAnswer.cbegin(); it != atAnswer.cend(); ++it) {
        if (it.value() != QLatin1String("MORVEX")) {
            staying.insert(it.key());
            for (const QString &t : LogDeletion::DetailTables())
                details += fx.count(t, QStringLiteral("RelNo = ?"), {it.key()});
        }
    }
    ASSERT_EQ(staying.size(), 4);
    ASSERT_GT(details, 0);

    rightPressTree(root);
    LogDatabase::HoldWrites(fx.path, QStringLiteral("held"));
    LogDatabase::ReportHoldProgress(0, 0);
    qint64 later = 0;
    Log laterLog;
    laterLog.names = QStringLiteral("LATER");
    QTimer look;
    whenCheckWaitShows(look, [&](QWidget *) {
        // The check answers, and a store runs before the deletion does.
        LogDatabase::ReleaseWrites();
        later = fx.add(laterLog);
        fx.detail(QStringLiteral("Interval_Data"), later);
        fx.trendFile(laterLog.folder, laterLog.names);
    });
    host.failures.clear();
    nav().DeleteLogs();
    LogDatabase::ReleaseWrites();

    ASSERT_GT(later, 0) << "no wait for the check came between the answer and the deletion";
    EXPECT_TRUE(host.failures.isEmpty()) << host.failures.join(u'\n').toStdString();
    ASSERT_FALSE(host.asked.isEmpty());
    EXPECT_EQ(host.asked.last(), QStringLiteral("Delete Samples|Delete all samples.\r\nReady?"));
    staying.insert(later);
    const QMap<qint64, QString> left = modelsOfRows(fx);
    EXPECT_EQ(QSet<qint64>(left.keyBegin(), left.keyEnd()), staying);
    qint64 detailsLeft = 0;
    for (const QString &t : LogDeletion::DetailTables())
        detailsLeft += fx.count(t);
    EXPECT_EQ(detailsLeft, details + 1);
    EXPECT_TRUE(QFile::exists(otherFile));
    EXPECT_TRUE(QFile::exists(TrendParts::trendFilePath(laterLog.folder, laterLog.names)));
    EXPECT_FALSE(
        QFile::exists(TrendParts::trendFilePath(QStringLiteral("03/24"), QStringLiteral("TREND-A"))));
    EXPECT_FALSE(
        QFile::exists(TrendParts::trendFilePath(QStringLiteral("03/24"), QStringLiteral("TREND-B"))));
}
