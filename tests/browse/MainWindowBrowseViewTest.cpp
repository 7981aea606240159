// In the running main window at the size of a first start, under both text
// tables: an interval trend opened from the data panel keeps its table when
// the Table option already chosen is clicked again, switches to its graph
// and back, and shows every series box again on the second switch to Graph.
// With MORVEX_SHOTS set to a folder, the table and the graph are saved as
// pictures for looking at.
#include "BrowseRecords.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class MainWindowBrowseView : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    void shot(QWidget &w, const QString &name)
    {
        const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        const QString lang =
            GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en");
        w.grab().save(QDir(folder).filePath(lang + QStringLiteral("-") + name + QStringLiteral(".png")));
    }

    mainwindowtest::WindowScope scope{GetParam()};
};

MORVEX_LOCALE_RUNS(MainWindowBrowseView, Japanese);

TEST_P(MainWindowBrowseView, TableAndGraphAtTheFirstStartSize)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    m.show();                      // no settings file: the window's own first size
    QApplication::processEvents(); // what the start-up leaves queued runs first
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    mainwindowtest::openFirstLogOf(m, u'I');
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    ASSERT_EQ(m.State().SelectedLog.Types, 1);

    BrowsePanel &browse = *m.browsePanel();
    VsGrid &table = *browse.vfgBrowse;
    const int rows = table.Rows();
    ASSERT_GT(rows, 2);
    browse.optBrowse[0]->click();
    EXPECT_TRUE(browse.optBrowse[0]->isChecked());
    EXPECT_TRUE(table.isVisible());
    EXPECT_EQ(table.Rows(), rows);
    shot(m, QStringLiteral("browse-table"));

    ASSERT_TRUE(browse.optBrowse[1]->isEnabled());
    browse.optBrowse[1]->click();
    browse.chkBrowse[7]->click();
    uclQtzGraph &g = *browse.qtzGraph;
    ASSERT_TRUE(g.isVisible());
    g.Refresh();
    shot(m, QStringLiteral("browse-graph"));

    // The operator clears the first series; Table, then Graph again: it is
    // back with its box, and the table is whole.
    browse.chkBrowse[0]->click();
    EXPECT_FALSE(g.SampleVisible(0));
    browse.optBrowse[0]->click();
    EXPECT_EQ(table.Rows(), rows);
    EXPECT_EQ(table.TextMatrix(1, 0), "1");
    browse.optBrowse[1]->click();
    EXPECT_TRUE(browse.chkBrowse[0]->isChecked());
    EXPECT_TRUE(g.SampleVisible(0));
    EXPECT_EQ(g.EventVisible(0), browse.chkBrowse[7]->isChecked());
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowBrowseView,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

} // namespace
