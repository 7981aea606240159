// The data view panel's table and summary laid out by the main window with
// no log loaded, only their column counts set: the table's columns take the
// layout's shares of its width, and the summary's column 0 stands over the
// table's columns 0 and 1, its further columns over the table's from 2 on,
// as drawn. Under the Japanese locale too, whose taller font gives the grids
// other rows and scroll bars.
#include "support/LocaleRuns.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

MORVEX_LOCALE_RUNS(BrowsePanelColumns, Japanese);

TEST(BrowsePanelColumns, WidthsFollowTheTable)
{
    frmMain m;
    m.show();
    for (auto *f : m.fraMenu)
        f->hide();
    m.fraMenu[frmMain::PanelBrowse]->show();
    BrowsePanel &browse = *m.browsePanel();
    browse.optBrowse[0]->setChecked(true);
    browse.vfgBrowse->setCols(10);
    browse.vfgSummary->setCols(4);
    browse.vfgSummary->show();
    m.LayoutWindow();
    EXPECT_FALSE(browse.vfgBrowse->isHidden());
    EXPECT_TRUE(browse.qtzGraph->isHidden());
    const VsGrid &table = *browse.vfgBrowse, &summary = *browse.vfgSummary;
    const double g = m.twips(table.width());
    const double tol = 1440.0 / m.logicalDpiX();
    EXPECT_NEAR(table.ColWidth(2), 0.79 * g / 6, 2 * tol);
    // As drawn, to the pixel; the summary's last column ends at its edge.
    EXPECT_EQ(summary.columnWidth(0), table.columnWidth(0) + table.columnWidth(1));
    for (int k = 1; k < summary.Cols() - 1; ++k)
        EXPECT_EQ(summary.columnWidth(k), table.columnWidth(k + 1)) << k;
}
