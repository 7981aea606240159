// The graph under the summary after one change of the window's width and
// height (a restore from 1300 x 1000 or 1600 x 1000 to 900 x 640, and the
// way back), under both text tables at 9 and 12 pt, for an alarm and an
// interval trend: the layout hands the summary its rows by what the graph
// needs at its new width, so after that one resize
// - the graph keeps the height its texts need, and every series' value
//   labels, one at every tenth of the plot as drawn, stand apart by their
//   ink in the graph's font;
// - the summary shows whole rows;
// - one more layout pass at the same size changes nothing.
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
#include <QFontMetricsF>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <gtest/gtest.h>

#include <string>

namespace {

class SummaryAfterResize : public mainwindowtest::LanguageSizeWindowTest {};

MORVEX_LOCALE_RUNS(SummaryAfterResize, JapaneseAndSecondFont);

TEST_P(SummaryAfterResize, TheGraphKeepsItsNeedAtTheNewWidth)
{
    for (const QChar kind : {QChar(u'A'), QChar(u'I')}) {
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points()));
        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        ASSERT_TRUE(
            storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")),
                                   kind == u'A' ? sixgas::image() : storeimage::image(storeimage::Counts{})));
        m.show();
        const QSize from = large() ? QSize(1600, 1000) : QSize(1300, 1000);
        m.resize(from);
        QApplication::processEvents();
        mainwindowtest::openFirstStoredLogOf(m, kind);
        BrowsePanel &browse = *m.browsePanel();
        browse.optBrowse[1]->click();
        QApplication::processEvents();
        if (browse.vfgSummary->isHidden())
            browse.cmdBrowse[3]->click();
        QApplication::processEvents();
        ASSERT_TRUE(browse.vfgSummary->isVisible());
        for (const QSize to : {QSize(900, 640), from}) {
            m.resize(to);
            QApplication::processEvents();
            const std::string what =
                std::string(language() == modMain::TextLanguage::Japanese ? "jp " : "en ") +
                std::to_string(points()) + " pt " + (kind == u'A' ? "alarm trend" : "interval trend") +
                ", from " + std::to_string(from.width()) + "x" + std::to_string(from.height()) + " to window " +
                std::to_string(m.width()) + "x" + std::to_string(m.height());
            const uclQtzGraph &graph = *browse.qtzGraph;
            const QRect graphPlace = graph.geometry(), summaryPlace = browse.vfgSummary->geometry();
            EXPECT_GE(graph.height(), graph.ReadableHeight()) << what;
            const double tenth = graph.data().plot.height / 10 / (1440.0 / graph.logicalDpiY());
            const QFontMetricsF metrics(graph.font());
            for (int s = 0; s < graph.SampleDataCount(); ++s) {
                if (!graph.data().series(s).visible)
                    continue;
                for (const QString &label : graph.data().series(s).labels)
                    EXPECT_LE(metrics.tightBoundingRect(label).height(), tenth)
                        << what << ": the labels of " << graph.ValueName(s).toStdString() << " overlap, "
                        << tenth << " px apart";
            }
            const VsGrid &summary = *browse.vfgSummary;
            const QRect viewport = summary.viewport()->rect();
            for (int r = 0; r < summary.model()->rowCount(); ++r) {
                const QRect row = summary.visualRect(summary.model()->index(r, 0));
                if (!summary.isRowHidden(r) && viewport.intersects(row)) {
                    EXPECT_TRUE(viewport.contains(row))
                        << what << ": summary row " << r << " cut (" << row.top() << " to " << row.bottom()
                        << " in a view of " << viewport.height() << " px, the grid " << summary.height()
                        << " px, sideways bar " << (summary.horizontalScrollBar()->isVisible() ? "shown" : "hidden")
                        << ", columns " << [&] { int t = 0; for (int c = 0; c < summary.model()->columnCount(); ++c) t += summary.isColumnHidden(c) ? 0 : summary.columnWidth(c); return t; }()
                        << " in " << summary.viewport()->width() << ", rows bar " << summary.verticalScrollBar()->isVisible() << " " << summary.verticalScrollBar()->width() << " vh " << summary.verticalHeader()->isVisible() << ")";
                }
            }
            // Laid out again at the same size: nothing moves.
            m.LayoutWindow();
            QApplication::processEvents();
            EXPECT_EQ(graph.geometry(), graphPlace) << what;
            EXPECT_EQ(browse.vfgSummary->geometry(), summaryPlace) << what;
        }
        m.Unload();
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, SummaryAfterResize,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(9, 12), ::testing::Bool()));

} // namespace
