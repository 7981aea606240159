// A bump test deleted from the running main window's data panel (the
// password, the question naming the log, Yes), after a calibration was viewed
// in the same run: no view shows the deleted test, nor the calibration's rows
// in its place. The preview is emptied, no list entry stands for it, View
// Data waits for a pick, and the browse of the log that is gone lists no
// test. Under both text tables.
#include "records/LogHead.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMain.h"
#include "shared/modPassword.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/dialogs/frmPassword.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

using mainwindowtest::click;

constexpr const char *kDeletionPassword = "PW-DELETE";

class MainWindowDeletion : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    void TearDown() override { MsgBox::SetHandler({}); }

    // A history log with one test row (its readings before and after).
    qint64 addHistory(int types, const QString &user, OaDate head, OaDate test, float before, float after)
    {
        LogDatabase db;
        EXPECT_TRUE(db.open(AppGlobals::DatabasePath));
        LogHeadRecord r;
        r.SeqNo = LogHead::NextSeqNo(db);
        r.Model = QStringLiteral("MORVEX");
        r.Types = types;
        r.Names = types == LogTypes::BumpTest ? QStringLiteral("Bump Test")
                                              : QStringLiteral("Calibration Histories");
        r.SerialNo = QStringLiteral("SN1");
        r.UserID = user;
        r.StationID = QStringLiteral("ST1");
        r.FolderID = QStringLiteral("03/24");
        r.Dates = head;
        LogHeadColumns cols{LogHeadColumns::commonHeader(), 0, {}};
        EXPECT_TRUE(LogHead::Insert(db, r, cols));
        const QString table =
            types == LogTypes::BumpTest ? QStringLiteral("Bump") : QStringLiteral("cHistory");
        EXPECT_TRUE(
            db.exec(QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, Dates, Gas1Name, Gas1Full, Gas1Point, "
                                   "Gas1Unit, Gas1Before, Gas1After) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(table),
                    {db.nextSeqNo(table), r.SeqNo, DbValue::date(test), QStringLiteral("CO"), 500, 0,
                     QStringLiteral("ppm"), before, after}));
        return r.SeqNo;
    }
    QString folderKey(LogNavigator &nav, int types)
    {
        const QChar letter = LogNodeKey::KindByTypes(types)->folderLetter;
        for (int i = 0; i < nav.tree().count(); ++i)
            if (LogNodeKey::Letter(nav.tree().node(i).key) == letter)
                return nav.tree().node(i).key;
        return {};
    }
    static void clickItem(QTreeWidget *view, QTreeWidgetItem *item)
    {
        view->scrollToItem(item);
        click(view->viewport(), view->visualItemRect(item).center());
    }
    // Every cell of a grid, one line.
    static std::string cells(const VsGrid &grid)
    {
        std::string out;
        for (int r = 0; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                out += grid.TextMatrix(r, c).toStdString() + "|";
        return out;
    }

    mainwindowtest::WindowScope scope{GetParam()};
};

MORVEX_LOCALE_RUNS(MainWindowDeletion, Japanese);

TEST_P(MainWindowDeletion, ADeletedBumpTestIsShownNowhere)
{
    const bool japanese = GetParam() == modMain::TextLanguage::Japanese;
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    modPassword::SetProgramPassword(QString::fromLatin1(kDeletionPassword));
    addHistory(LogTypes::Calibration, QStringLiteral("CAL-USER"), OaDate::fromParts(2024, 3, 4, 7, 30, 15),
               OaDate::fromParts(2024, 3, 4, 7, 30, 15), 11.5f, 98.5f);
    const qint64 kept =
        addHistory(LogTypes::BumpTest, QStringLiteral("OP-A"), OaDate::fromParts(2024, 3, 5, 8, 0, 0),
                   OaDate::fromParts(2024, 3, 5, 8, 0, 0), 21.5f, 51.5f);
    const qint64 gone =
        addHistory(LogTypes::BumpTest, QStringLiteral("OP-B"), OaDate::fromParts(2024, 3, 6, 9, 5, 7),
                   OaDate::fromParts(2024, 3, 6, 9, 5, 7), 33.5f, 63.5f);

    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    DataPanel &panel = *m.dataPanel();
    LogNavigator &nav = panel.navigator();
    nav.setStale(true);
    nav.MakeLogTree();

    // The calibration, viewed first: the browse holds its test.
    clickItem(panel.tvwLog, nav.treeItem(folderKey(nav, LogTypes::Calibration)));
    ASSERT_EQ(panel.lvwLog->topLevelItemCount(), 1);
    ASSERT_TRUE(panel.cmdDetail->isEnabled());
    click(panel.cmdDetail, panel.cmdDetail->rect().center());
    EXPECT_NE(cells(*m.browsePanel()->vfgBrowse).find("7:30:15"), std::string::npos)
        << cells(*m.browsePanel()->vfgBrowse);
    m.SelectMenuPanel(mainwindowtest::kMenuData);

    // The bump tests; the one to go is picked, and the preview shows it.
    clickItem(panel.tvwLog, nav.treeItem(folderKey(nav, LogTypes::BumpTest)));
    ASSERT_EQ(panel.lvwLog->topLevelItemCount(), 2);
    const QString goneKey = LogNodeKey::ItemKey(gone, u'b');
    clickItem(panel.lvwLog, nav.listItem(goneKey));
    // Its date as the list shows it.
    const std::string goneDate = nav.listItem(goneKey)->text(4).toStdString();
    ASSERT_NE(goneDate.find("9:05:07"), std::string::npos) << goneDate;
    ASSERT_NE(cells(*panel.vfgLog).find("9:05:07"), std::string::npos) << cells(*panel.vfgLog);

    // Right click, Delete, the password, Yes.
    QTreeWidgetItem *goneItem = nav.listItem(goneKey);
    panel.lvwLog->scrollToItem(goneItem);
    const QPoint at = panel.lvwLog->visualItemRect(goneItem).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(at), panel.lvwLog->viewport()->mapToGlobal(QPointF(at)), Qt::RightButton,
                      t == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel.lvwLog->viewport(), &e);
    }
    nav.deleteMenu()->hide();
    ASSERT_EQ(nav.deleteTag(), goneKey);
    QStringList asked;
    MsgBox::SetHandler([&](const MsgBox::Request &r) {
        asked << r.title + QLatin1Char('|') + r.text;
        return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    // The password window, typed into once it shows.
    int typed = 0;
    QTimer typer;
    typer.setInterval(10);
    QObject::connect(&typer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<frmPassword *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        typer.stop();
        ++typed;
        dialog->txtPass->setText(QString::fromLatin1(kDeletionPassword));
        dialog->cmdPass[0]->click();
    });
    typer.start();
    nav.deleteMenu()->actions().first()->trigger();
    typer.stop();
    EXPECT_EQ(typed, 1);

    // The question names the log: its kind, date and user.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].toStdString(),
              japanese ? "データ削除|次のデータを削除します：バンプテスト（" + goneDate +
                             "、ユーザーID OP-B）\r\n"
                             "削除したデータは元に戻せません。よろしいですか？"
                       : "Delete Sample|Delete sample BumpTest of " + goneDate + ", User ID OP-B.\r\nReady?");
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        QVariant count;
        ASSERT_TRUE(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE SeqNo = ?"), {gone}, count));
        EXPECT_EQ(count.toInt(), 0);
    }

    // The preview shows no log; no entry stands for the deleted one (nor for
    // the other: nothing was picked); View Data waits for a pick.
    EXPECT_EQ(panel.vfgLog->Rows(), 1) << cells(*panel.vfgLog);
    EXPECT_EQ(cells(*panel.vfgLog).find("9:05:07"), std::string::npos) << cells(*panel.vfgLog);
    ASSERT_EQ(panel.lvwLog->topLevelItemCount(), 1);
    EXPECT_EQ(nav.listItem(LogNodeKey::ItemKey(kept, u'b')), panel.lvwLog->topLevelItem(0));
    EXPECT_EQ(panel.lvwLog->currentItem(), nullptr);
    EXPECT_TRUE(panel.lvwLog->selectedItems().isEmpty());
    EXPECT_TRUE(nav.listDropHighlight().isEmpty());
    EXPECT_FALSE(panel.cmdDetail->isEnabled());
    EXPECT_EQ(m.State().SelectedLog.Types, 0);
    asked.clear();
    nav.DetailCommand(); // as a double-click on the list would
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(modMain::LoadResText(5302) + QLatin1Char('|'))) << asked[0].toStdString();
    EXPECT_TRUE(panel.isVisible());

    // The browse of the log that is gone, were it asked for: no test, and
    // nothing of the calibration the shared record held.
    m.State().SelectedLog.Types = LogTypes::BumpTest;
    m.State().SelectedLog.SeqNo = gone;
    m.browsePanel()->OpenSelectedLog();
    const std::string listed = cells(*m.browsePanel()->vfgBrowse);
    for (const char *trace :
         {"7:30:15", "9:05:07", "1899", "12/30/99", "12 ppm", "99 ppm", "34 ppm", "64 ppm"})
        EXPECT_EQ(listed.find(trace), std::string::npos) << trace << " in " << listed;
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowDeletion,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

} // namespace
