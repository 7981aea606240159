// The label columns of the data view panel's graph in the running main
// window, at the first-start size and at 1600 x 1000, under both text tables
// at 9 and 12 pt, on an alarm trend of six gases and the temperature: the
// graph is drawn in its own font made bold, and drawn again from its data in
// that font onto a recording surface, where every text of a column is judged
// in the font it was drawn in: texts of neighbouring columns stand apart,
// the left value labels end left of the grid's ticks.
// With MORVEX_SHOTS set to a folder the window is saved there as a picture.
#include "graph/LabelColumnCheck.h"
#include "graph/RecordingCanvas.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace {

class GraphColumnsInWindow : public mainwindowtest::LanguageSizeWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true)); }
};

MORVEX_LOCALE_RUNS(GraphColumnsInWindow, Japanese);

TEST_P(GraphColumnsInWindow, BoldColumnsStandApartAndClearOfTheTicks)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), points());
    ASSERT_TRUE(
        storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), sixgas::image(true)));
    m.show();
    QApplication::processEvents();
    if (large()) {
        m.resize(1600, 1000);
        QApplication::processEvents();
    }
    mainwindowtest::openFirstStoredLogOf(m, u'A');
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    BrowsePanel &browse = *m.browsePanel();
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    uclQtzGraph &g = *browse.qtzGraph;
    ASSERT_TRUE(g.isVisible());
    const std::string what = std::string(language() == modMain::TextLanguage::Japanese ? "jp " : "en ") +
                             std::to_string(points()) + " pt " + std::to_string(m.width()) + "x" +
                             std::to_string(m.height());
    ASSERT_TRUE(g.font().bold()) << what;
    ASSERT_EQ(g.font().pointSize(), points()) << what;

    const QImage shown = g.Picture();
    const double tx = 1440.0 / shown.logicalDpiX(), ty = 1440.0 / shown.logicalDpiY();
    ASSERT_EQ(tx, 15) << "the recording surface measures at 96 dots per inch";
    qtzgraph::GraphData d = g.data();
    RecordingCanvas c(shown.width() * tx, shown.height() * ty, tx, false, g.BackColor());
    c.SetFont(g.font());
    const qtzgraph::GraphFrame frame{0, 0, shown.width() * tx, shown.height() * ty};
    const qtzgraph::GraphStyle style{g.ScaleColor(), int(std::lround(g.ScaleLineWidth())),
                                     int(std::lround(g.DrawLineWidth()))};
    ASSERT_TRUE(qtzgraph::DrawGraph(d, c, frame, qtzgraph::ScreenPixel{tx, ty}, style)) << what;
    // The same layout as the window's.
    EXPECT_NEAR(d.plot.left, g.data().plot.left, 0.5) << what;
    EXPECT_NEAR(d.plot.width, g.data().plot.width, 0.5) << what;
    EXPECT_NEAR(d.plot.top, g.data().plot.top, 0.5) << what;

    const labelcolumns::Judged judged = labelcolumns::judge(d, c);
    EXPECT_TRUE(judged.faults.isEmpty()) << what << ": " << judged.faults.join(u'\n').toStdString();
    EXPECT_GT(judged.leftLabels, 30) << what;

    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        m.grab().save(QDir(folder).filePath(QStringLiteral("columns-%1-%2pt-%3x%4.png")
                                                .arg(language() == modMain::TextLanguage::Japanese
                                                         ? QStringLiteral("jp")
                                                         : QStringLiteral("en"))
                                                .arg(points())
                                                .arg(m.width())
                                                .arg(m.height())));
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, GraphColumnsInWindow,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(9, 12), ::testing::Bool()));

} // namespace
