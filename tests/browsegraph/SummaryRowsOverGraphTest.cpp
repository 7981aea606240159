// The summary over the graph in the running main window, at the first-start
// size and at 1600 x 1000, under both text tables at 9 and 12 pt, for an
// alarm trend (13 summary rows) and an interval trend (18): judged from the
// rows the summary's viewport actually shows.
// - No row is cut: a row the viewport shows is shown whole.
// - The summary shows at least the whole rows that 0.3 of the panel's height
//   holds with the summary's frame and scroll bar as drawn.
// - At 1600 x 1000 it shows every row.
// - The graph under it keeps the height its titles and scales need; where
//   the window grew for the summary, it grew by no more than that asks: a
//   row less of growth would leave the graph short or the rows fewer.
// - Hiding the summary gives the window's height back.
// With MORVEX_SHOTS set to a folder the window is saved there as a picture.
#include "support/GridRowsSeen.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <tuple>

namespace {

class SummaryRowsOverGraph : public mainwindowtest::LanguageSizeWindowTest {};

MORVEX_LOCALE_RUNS(SummaryRowsOverGraph, JapaneseAndSecondFont);

TEST_P(SummaryRowsOverGraph, WholeRowsTheDesignShareAtLeastEveryRowAt1600x1000)
{
    // The log kinds, the letter of their key in the tree.
    for (const QChar kind : {QChar(u'A'), QChar(u'I')}) {
        // Each window opens at the first-start size: the last one's unload
        // wrote its size to the settings file.
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true));
        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        ASSERT_EQ(m.cmdInst[0]->font().pointSize(), points());
        ASSERT_TRUE(
            storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")),
                                   kind == u'A' ? sixgas::image() : storeimage::image(storeimage::Counts{})));
        m.show();
        QApplication::processEvents();
        if (large()) {
            m.resize(1600, 1000);
            QApplication::processEvents();
        }
        mainwindowtest::openFirstStoredLogOf(m, kind);
        ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
        BrowsePanel &browse = *m.browsePanel();
        browse.optBrowse[1]->click();
        QApplication::processEvents();
        uclQtzGraph &graph = *browse.qtzGraph;
        VsGrid &summary = *browse.vfgSummary;
        ASSERT_TRUE(graph.isVisible());
        ASSERT_TRUE(summary.isHidden());
        const int before = m.height();
        browse.cmdBrowse[3]->click();
        QApplication::processEvents();
        ASSERT_TRUE(summary.isVisible());
        const std::string what = std::string(language() == modMain::TextLanguage::Japanese ? "jp " : "en ") +
                                 std::to_string(points()) + " pt " +
                                 (large() ? "1600x1000 " : "first start ") +
                                 (kind == u'A' ? "alarm trend" : "interval trend") + ", window " +
                                 std::to_string(m.width()) + "x" + std::to_string(m.height());

        const gridtest::RowsSeen seen = gridtest::rowsSeen(summary);
        ASSERT_GT(seen.rowHeight, 0) << what;
        // The frame and the sideways scroll bar as drawn: the grid less its viewport.
        const int chrome = summary.height() - summary.viewport()->height();
        const int share = int(std::floor((0.3 * browse.height() - chrome) / seen.rowHeight));
        std::cout << what << ": panel " << browse.height() << " px, summary " << summary.height()
                  << " px showing " << seen.whole << " of " << seen.rows << " rows of " << seen.rowHeight
                  << " px, graph " << graph.height() << " px (needs " << graph.ReadableHeight()
                  << "), window grew by " << m.height() - before << " px\n";

        EXPECT_EQ(seen.cut, 0) << what << ": a row shown in part";
        EXPECT_GE(seen.whole, std::min(std::max(share, 1), seen.rows))
            << what << ": fewer rows than 0.3 of the panel holds (" << share << ")";
        if (large()) {
            EXPECT_EQ(seen.whole, seen.rows) << what << ": not every row shows";
            EXPECT_EQ(summary.verticalScrollBar()->maximum(), 0) << what;
        }
        EXPECT_GE(graph.height(), graph.ReadableHeight()) << what;
        if (m.height() > before) {
            // Grown for the rows and the graph: the graph keeps its need and
            // no whole row of the growth is left over below it.
            EXPECT_LT(graph.height() - graph.ReadableHeight(), seen.rowHeight)
                << what << ": the window grew by more than the summary and the graph ask";
        }

        const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            m.grab().save(QDir(folder).filePath(
                QStringLiteral("summary-%1-%2pt-%3-%4.png")
                    .arg(language() == modMain::TextLanguage::Japanese ? QStringLiteral("jp")
                                                                       : QStringLiteral("en"))
                    .arg(points())
                    .arg(large() ? QStringLiteral("1600x1000") : QStringLiteral("first"))
                    .arg(kind == u'A' ? QStringLiteral("alarm") : QStringLiteral("interval"))));

        // Hidden, the summary gives the height it grew for back.
        browse.cmdBrowse[3]->click();
        QApplication::processEvents();
        EXPECT_TRUE(summary.isHidden()) << what;
        EXPECT_EQ(m.height(), before) << what;
        m.Unload();
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, SummaryRowsOverGraph,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(9, 12), ::testing::Bool()));

} // namespace
