// The trend search window's summary over its table, under both text tables
// at 9 and 12 pt, at the window's least size and at 1024 x 600, on an alarm
// trend of six gases with long captions: the summary's columns end where
// the table's columns under them end as the window draws them, in the table
// view and in the graph view (the table hidden); no column of either cuts
// its texts. With MORVEX_SHOTS set to a folder the table view is saved there
// as a picture.
#include "FirstIntervalTrend.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "support/SummaryColumnsCheck.h"
#include "support/TrendTestSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace {

using Language = modMain::TextLanguage;

// Language, points and the window's width (0: its least size; else 600 px
// high).
class TrendSearchSummaryColumns : public ::testing::TestWithParam<std::tuple<Language, int, int>> {
protected:
    Language language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    int width() const { return std::get<2>(GetParam()); }
    void SetUp() override
    {
        user.emplace(language());
        savedFont = modSettings::AppFont;
        modSettings::AppFont = {QApplication::font().family(), float(points()), false, false, false};
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(storeimage::storeImage(scope.file(QStringLiteral("MORVEX.DAT")), sixgas::image()));
        ASSERT_NO_FATAL_FAILURE(trendsearchtest::requestFirstIntervalTrend(request));
        request.summaryShown = true;
        request.tableChosen = true;
        request.graphChosen = false;
    }
    void TearDown() override
    {
        modSettings::AppFont = savedFont;
        user.reset();
    }
    // The window loaded at the case's size, in the table view with the
    // summary shown over it; `what` names the case for the messages.
    void openTableAndSummary(frmIntermittence &w, std::string &what)
    {
        w.setModelName(request.modelName);
        w.setUnitIR(-10131);
        w.setUnitCAT(-10132);
        w.Form_Load(request, QSize(1, 1)); // from a main window smaller still: the least size
        w.show();
        QApplication::processEvents();
        if (width() > 0) {
            w.resize(width(), 600);
            QApplication::processEvents();
        }
        ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
        if (!w.optBrowse[0]->isChecked())
            w.optBrowse[0]->click();
        if (w.vfgSummary->isHidden())
            w.cmdBrowse[3]->click(); // Summary
        QApplication::processEvents();
        ASSERT_TRUE(w.vfgSummary->isVisible());
        ASSERT_TRUE(w.vfgBrowse->isVisible());
        what = std::string(language() == Language::Japanese ? "jp " : "en ") + std::to_string(points()) +
               " pt " + std::to_string(w.width()) + "x" + std::to_string(w.height());
    }
    // Saves the window's picture in the folder MORVEX_SHOTS names, if any.
    void shoot(frmIntermittence &w, const QString &prefix)
    {
        const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            w.grab().save(QDir(folder).filePath(
                QStringLiteral("%1-%2-%3pt-%4x%5.png")
                    .arg(prefix)
                    .arg(language() == Language::Japanese ? QStringLiteral("jp") : QStringLiteral("en"))
                    .arg(points())
                    .arg(w.width())
                    .arg(w.height())));
    }

    TrendDataScope scope;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::optional<UserScope> user; // the Japanese cases under a Japanese locale
    modSettings::FontSetting savedFont;
    TrendSearchRequest request;
    TrendSearchKeep keep;
};

MORVEX_LOCALE_RUNS(TrendSearchSummaryColumns, Japanese);

TEST_P(TrendSearchSummaryColumns, ColumnsEndWhereTheTablesColumnsEnd)
{
    frmIntermittence w(keep);
    std::string what;
    ASSERT_NO_FATAL_FAILURE(openTableAndSummary(w, what));

    const summarycolumns::Judged table = summarycolumns::judge(*w.vfgSummary, *w.vfgBrowse, &w);
    EXPECT_TRUE(table.faults.isEmpty()) << what << ", table view:\n"
                                        << table.faults.join(u'\n').toStdString();
    EXPECT_GE(table.compared, 6) << what; // column 0 and every gas but the last
    shoot(w, QStringLiteral("trendsearch-summary"));

    w.optBrowse[1]->click(); // Graph
    QApplication::processEvents();
    ASSERT_TRUE(w.vfgSummary->isVisible());
    ASSERT_FALSE(w.vfgBrowse->isVisible());
    const summarycolumns::Judged graph = summarycolumns::judge(*w.vfgSummary, *w.vfgBrowse, &w);
    EXPECT_TRUE(graph.faults.isEmpty()) << what << ", graph view:\n"
                                        << graph.faults.join(u'\n').toStdString();
    EXPECT_EQ(graph.compared, table.compared) << what;
}

// The table scrolled sideways by clicks on its scroll bar's right arrow,
// three and then to its end: the summary's columns still end where the
// table's columns under them end as drawn. A sideways turn of the wheel over
// the summary then scrolls the table with it.
TEST_P(TrendSearchSummaryColumns, ColumnsStayOverTheTablesWhenItScrollsSideways)
{
    frmIntermittence w(keep);
    std::string what;
    ASSERT_NO_FATAL_FAILURE(openTableAndSummary(w, what));
    summarycolumns::expectFollowsSidewaysScroll(*w.vfgSummary, *w.vfgBrowse, &w, what,
                                                language() == Language::Japanese && points() == 12);
    shoot(w, QStringLiteral("trendsearch-summary-scrolled"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, TrendSearchSummaryColumns,
                         ::testing::Combine(::testing::Values(Language::English, Language::Japanese),
                                            ::testing::Values(9, 12), ::testing::Values(0, 1024)));

} // namespace
