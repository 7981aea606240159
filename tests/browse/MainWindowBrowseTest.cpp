// In the running main window a log picked in the data panel opens in the
// data view panel with the Detail command, under both text tables.
#include "BrowseRecords.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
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

// Each language gets its own fixture object, so scope is built for that language before the test
// body and outlives the frmMain declared inside it.
class MainWindowBrowse : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    mainwindowtest::WindowScope scope{GetParam()};
};

MORVEX_LOCALE_RUNS(MainWindowBrowse, Japanese);

TEST_P(MainWindowBrowse, DetailOpensTheTrendsInTheDataView)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));

    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    // The log image was stored only after Load had returned, so the tree is marked stale and built
    // again before a log is looked for in it.
    m.dataPanel()->navigator().setStale(true);
    m.dataPanel()->navigator().MakeLogTree();
    BrowsePanel &browse = *m.browsePanel();

    mainwindowtest::openFirstLogOf(m, u'I');
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    // The expected title comes from the same text table as the window's, so one check serves both
    // languages.
    EXPECT_EQ(browse.title(), modMain::LoadResText(5151) + "(" + modMain::LoadResText(5624) + ")");
    EXPECT_TRUE(browse.vfgBrowse->isVisible());
    EXPECT_GT(browse.vfgBrowse->Rows(), 5);
    EXPECT_EQ(browse.vfgBrowse->TextMatrix(0, 0), modMain::LoadResText(5620));

    // Opening the first log left the data view in front, so the data panel is brought back before
    // the next pick.
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    mainwindowtest::openFirstLogOf(m, u'A');
    EXPECT_EQ(browse.title(), modMain::LoadResText(5151) + "(" + modMain::LoadResText(5625) + ")");
    // Row 0 holds the headings, leaving 720 samples in rows 1 to 720.
    ASSERT_EQ(browse.vfgBrowse->Rows(), 721);
    EXPECT_TRUE(browse.fraAlarmCAT->isVisible());
    const int top = browse.vfgBrowse->TopRow(), bottom = browse.vfgBrowse->BottomRow();
    // Strict on both sides: alarm row 361 needs a neighbour in view above and below, so standing
    // at either edge fails.
    EXPECT_LT(top, 361);
    EXPECT_GT(bottom, 361);
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowBrowse,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

} // namespace
