// In the running main window a log picked in the data panel opens in the
// data view panel with the Detail command, under both text tables.
#include "BrowseRecords.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/frmMain.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class MainWindowBrowse : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    // Picks the first log of the folder with the letter and presses Detail.
    void openFirstOf(frmMain &m, QChar letter)
    {
        DataPanel &panel = *m.dataPanel();
        LogNavigator &nav = panel.navigator();
        QTreeWidgetItem *node = nullptr;
        for (int i = 0; i < nav.tree().count() && !node; ++i)
            if (LogNodeKey::Letter(nav.tree().node(i).key) == letter)
                node = nav.treeItem(nav.tree().node(i).key);
        ASSERT_NE(node, nullptr) << QString(letter).toStdString();
        panel.tvwLog->scrollToItem(node);
        mainwindowtest::click(panel.tvwLog->viewport(), panel.tvwLog->visualItemRect(node).center());
        ASSERT_GT(panel.lvwLog->topLevelItemCount(), 0);
        QTreeWidgetItem *item = panel.lvwLog->topLevelItem(0);
        mainwindowtest::click(panel.lvwLog->viewport(), panel.lvwLog->visualItemRect(item).center());
        panel.cmdDetail->click();
    }

    mainwindowtest::WindowScope scope{GetParam()};
};

TEST_P(MainWindowBrowse, DetailOpensTheTrendsInTheDataView)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));

    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(frmMain::PanelData);
    m.dataPanel()->navigator().setStale(true);
    m.dataPanel()->navigator().MakeLogTree();
    BrowsePanel &browse = *m.browsePanel();

    openFirstOf(m, u'I');
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    EXPECT_EQ(browse.title(), modMain::LoadResText(5151) + "(" + modMain::LoadResText(5624) + ")");
    EXPECT_TRUE(browse.vfgBrowse->isVisible());
    EXPECT_GT(browse.vfgBrowse->Rows(), 5);
    EXPECT_EQ(browse.vfgBrowse->TextMatrix(0, 0), modMain::LoadResText(5620));

    m.SelectMenuPanel(frmMain::PanelData);
    openFirstOf(m, u'A');
    EXPECT_EQ(browse.title(), modMain::LoadResText(5151) + "(" + modMain::LoadResText(5625) + ")");
    ASSERT_EQ(browse.vfgBrowse->Rows(), 721);
    EXPECT_TRUE(browse.fraAlarmCAT->isVisible());
    const int top = browse.vfgBrowse->TopRow(), bottom = browse.vfgBrowse->BottomRow();
    EXPECT_LT(top, 361);
    EXPECT_GT(bottom, 361);
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowBrowse,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

} // namespace
