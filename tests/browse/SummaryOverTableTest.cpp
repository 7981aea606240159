// The data view panel's summary over its table in the running main window,
// under both text tables at 9 and 12 pt, at the first-start size (the least
// width) and at 1024 x 600, on an interval trend and on an
// alarm trend of six gases with long captions: the summary's columns end
// where the table's columns under them end as the window draws them (the
// Japanese captions widen the table's columns past the layout's shares), in
// the table view and in the graph view, where the table is hidden; no
// column of either cuts its texts. With MORVEX_SHOTS set to a folder the
// table view is saved there as a picture.
#include "BrowseRecords.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "support/SummaryColumnsCheck.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using Language = modMain::TextLanguage;
enum class Trend { Interval, SixGasAlarm };
// Language, points, window width (0: the first-start size; else 600 px
// high) and the trend.
using SummaryCase = std::tuple<Language, int, int, Trend>;

class SummaryOverTable : public ::testing::TestWithParam<SummaryCase> {
protected:
    Language language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    int width() const { return std::get<2>(GetParam()); }
    Trend trend() const { return std::get<3>(GetParam()); }
    void SetUp() override { ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true)); }

    // The window loaded at the case's size with the case's trend stored and
    // opened in the table view, the summary shown over it; `what` names the
    // case for the messages.
    void openTableAndSummary(frmMain &m, std::string &what)
    {
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        ASSERT_EQ(m.cmdInst[0]->font().pointSize(), points());
        const QString image = scope.dir.filePath(QStringLiteral("MORVEX.DAT"));
        if (trend() == Trend::Interval)
            ASSERT_TRUE(browsetest::storeBuilderImage(image));
        else
            ASSERT_TRUE(storeimage::storeImage(image, sixgas::image(true)));
        m.show();
        QApplication::processEvents();
        if (width() > 0) {
            m.resize(width(), 600);
            QApplication::processEvents();
        }
        mainwindowtest::openFirstStoredLogOf(m, trend() == Trend::Interval ? u'I' : u'A');
        ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
        BrowsePanel &browse = *m.browsePanel();
        browse.optBrowse[0]->click();
        if (browse.vfgSummary->isHidden())
            browse.cmdBrowse[3]->click(); // Summary
        QApplication::processEvents();
        ASSERT_TRUE(browse.vfgSummary->isVisible());
        ASSERT_TRUE(browse.vfgBrowse->isVisible());
        what = std::string(language() == Language::Japanese ? "jp " : "en ") + std::to_string(points()) +
               " pt " + std::to_string(m.width()) + "x" + std::to_string(m.height()) +
               (trend() == Trend::Interval ? " interval trend" : " alarm trend");
    }
    // Saves the window's picture in the folder MORVEX_SHOTS names, if any.
    void shoot(frmMain &m, const QString &prefix)
    {
        const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            m.grab().save(QDir(folder).filePath(
                QStringLiteral("%1-%2-%3pt-%4x%5-%6.png")
                    .arg(prefix)
                    .arg(language() == Language::Japanese ? QStringLiteral("jp") : QStringLiteral("en"))
                    .arg(points())
                    .arg(m.width())
                    .arg(m.height())
                    .arg(trend() == Trend::Interval ? QStringLiteral("interval") : QStringLiteral("alarm"))));
    }

    mainwindowtest::WindowScope scope{language()};
    mainwindowtest::AnsweredBoxes boxes;
};

MORVEX_LOCALE_RUNS(SummaryOverTable, Japanese);

TEST_P(SummaryOverTable, ColumnsEndWhereTheTablesColumnsEnd)
{
    frmMain m;
    std::string what;
    ASSERT_NO_FATAL_FAILURE(openTableAndSummary(m, what));
    BrowsePanel &browse = *m.browsePanel();

    const summarycolumns::Judged table = summarycolumns::judge(*browse.vfgSummary, *browse.vfgBrowse, &m);
    EXPECT_TRUE(table.faults.isEmpty()) << what << ", table view:\n"
                                        << table.faults.join(u'\n').toStdString();
    // Column 0 and every gas shown but the last.
    EXPECT_GE(table.compared, trend() == Trend::Interval ? 3 : 6) << what;

    shoot(m, QStringLiteral("summary-over-table"));

    // The graph view: the table hidden keeps the columns the summary follows.
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(browse.vfgSummary->isVisible());
    ASSERT_FALSE(browse.vfgBrowse->isVisible());
    const summarycolumns::Judged graph = summarycolumns::judge(*browse.vfgSummary, *browse.vfgBrowse, &m);
    EXPECT_TRUE(graph.faults.isEmpty()) << what << ", graph view:\n"
                                        << graph.faults.join(u'\n').toStdString();
    EXPECT_EQ(graph.compared, table.compared) << what;
    m.Unload();
}

// The table scrolled sideways by clicks on its scroll bar's right arrow,
// three and then to its end: the summary's columns still end where the
// table's columns under them end as drawn (their places in the views, the
// scroll included). A sideways turn of the wheel over the summary then
// scrolls the table with it.
TEST_P(SummaryOverTable, ColumnsStayOverTheTablesWhenItScrollsSideways)
{
    frmMain m;
    std::string what;
    ASSERT_NO_FATAL_FAILURE(openTableAndSummary(m, what));
    BrowsePanel &browse = *m.browsePanel();
    summarycolumns::expectFollowsSidewaysScroll(*browse.vfgSummary, *browse.vfgBrowse, &m, what,
                                                trend() == Trend::SixGasAlarm &&
                                                    language() == Language::Japanese && points() == 12);
    shoot(m, QStringLiteral("summary-scrolled"));
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsSizesAndTrends, SummaryOverTable,
                         ::testing::Combine(::testing::Values(Language::English, Language::Japanese),
                                            ::testing::Values(9, 12), ::testing::Values(0, 1024),
                                            ::testing::Values(Trend::Interval, Trend::SixGasAlarm)));

} // namespace
