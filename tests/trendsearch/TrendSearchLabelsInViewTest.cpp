// The trend search window's summary over its table, the table scrolled
// sideways a step at a time: the summary's labels and the table's row number
// and time are drawn whole where they stood before the scroll, at every step
// of the arrow to the table's end and of the trough back; English and
// Japanese at 12 pt, an alarm trend of six gases on 1366 x 768 (1024 x 768
// where the fonts of the Japanese locale leave its table room at 1366). In the
// graph view (the table hidden) the summary stands at its start, back in the
// table view again where the table stands. With MORVEX_SHOTS set to a folder
// the window scrolled to the table's end is saved there as a picture.
#include "FirstIntervalTrend.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/LabelsInView.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/SidewaysArrow.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "support/SummaryColumnsCheck.h"
#include "support/TrendTestSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <tuple>

namespace {

using Language = modMain::TextLanguage;

// The alarm trend summary's labels, rows 0 to 12, as numbered texts.
const int kLabels[] = {5604, 5606, 5616, 5608, 5609, 5610, 5611, 5612, 5750, 5642, 5643, 5644, 5645};

class TrendSearchLabelsInView : public ::testing::TestWithParam<std::tuple<Language, int>> {
protected:
    Language language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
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
    void open(frmIntermittence &w)
    {
        w.setModelName(request.modelName);
        w.setUnitIR(-10131);
        w.setUnitCAT(-10132);
        w.Form_Load(request, QSize(1366, 768));
        w.show();
        QApplication::processEvents();
        w.resize(1366, 768);
        QApplication::processEvents();
        ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
        if (!w.optBrowse[0]->isChecked())
            w.optBrowse[0]->click();
        if (w.vfgSummary->isHidden())
            w.cmdBrowse[3]->click(); // Summary
        QApplication::processEvents();
        // Under the Japanese locale's fonts the table fits 1366 px:
        // narrower, so that it scrolls.
        if (w.vfgBrowse->horizontalScrollBar()->maximum() == 0) {
            w.resize(1024, 768);
            QApplication::processEvents();
        }
        ASSERT_TRUE(w.vfgSummary->isVisible());
        ASSERT_TRUE(w.vfgBrowse->isVisible());
        what = std::string(language() == Language::Japanese ? "jp " : "en ") + std::to_string(points()) +
               " pt " + std::to_string(w.width()) + "x" + std::to_string(w.height());
    }

    TrendDataScope scope;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::optional<UserScope> user; // the Japanese cases under a Japanese locale
    modSettings::FontSetting savedFont;
    TrendSearchRequest request;
    TrendSearchKeep keep;
    std::string what;
};

MORVEX_LOCALE_RUNS(TrendSearchLabelsInView, Japanese);

TEST_P(TrendSearchLabelsInView, LabelsAndRowNamesStayAtTheLeftInEveryView)
{
    frmIntermittence w(keep);
    ASSERT_NO_FATAL_FAILURE(open(w));
    VsGrid &summary = *w.vfgSummary, &table = *w.vfgBrowse;
    QScrollBar &bar = *table.horizontalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << what << ": the table does not scroll sideways";

    const labelsinview::LeftColumns left(summary, table);
    // Each row the summary shows whole.
    ASSERT_EQ(summary.Rows(), int(std::size(kLabels))) << what;
    int shown = 0;
    for (int r = 0; r < summary.Rows(); ++r) {
        if (summary.isRowHidden(r) ||
            summary.rowViewportPosition(r) + summary.rowHeight(r) > summary.viewport()->height())
            continue;
        ++shown;
        EXPECT_TRUE(labelsinview::holds(left.labels(), modMain::LoadResText(kLabels[r])))
            << what << ": label " << kLabels[r] << " not drawn whole before the scroll";
    }
    EXPECT_GE(shown, 8) << what << ": the summary shows its property rows and the gases' names";
    for (int number : {5620, 5621})
        EXPECT_TRUE(labelsinview::holds(left.rowNames(), modMain::LoadResText(number)))
            << what << ": heading " << number << " not drawn whole before the scroll";

    int steps = 0;
    while (bar.value() < bar.maximum() && steps < 64) {
        sidewaysarrow::clickRight(bar, 1);
        ++steps;
        left.expectInView(what + ", arrow step " + std::to_string(steps));
        const summarycolumns::Judged j = summarycolumns::judge(summary, table, &w);
        EXPECT_TRUE(j.faults.isEmpty()) << what << ", arrow step " << steps << ":\n"
                                        << j.faults.join(u'\n').toStdString();
    }
    ASSERT_EQ(bar.value(), bar.maximum()) << what;
    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        QString name = QString::fromStdString(what);
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        w.grab().save(QDir(folder).filePath(QStringLiteral("trendsearch-labels-%1-end.png").arg(name)));
    }
    while (bar.value() > bar.minimum()) {
        bar.triggerAction(QAbstractSlider::SliderPageStepSub);
        QApplication::processEvents();
        left.expectInView(what + ", trough at " + std::to_string(bar.value()));
    }

    // Scrolled to the end, then the graph view: the summary from its start.
    sidewaysarrow::clickRight(bar, bar.maximum());
    ASSERT_GT(table.horizontalHeader()->offset(), 0) << what;
    w.optBrowse[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(summary.isVisible()) << what;
    ASSERT_FALSE(table.isVisible()) << what;
    EXPECT_EQ(summary.horizontalHeader()->offset(), 0) << what << ", graph view";
    // Back in the table view: over the table where it stands.
    w.optBrowse[0]->click();
    QApplication::processEvents();
    ASSERT_TRUE(table.isVisible()) << what;
    EXPECT_EQ(summary.horizontalHeader()->offset(), table.horizontalHeader()->offset())
        << what << ", back in the table view";
    const summarycolumns::Judged j = summarycolumns::judge(summary, table, &w);
    EXPECT_TRUE(j.faults.isEmpty()) << what << ", back in the table view:\n"
                                    << j.faults.join(u'\n').toStdString();
    left.expectInView(what + ", back in the table view");
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, TrendSearchLabelsInView,
                         ::testing::Values(std::tuple{Language::English, 12},
                                           std::tuple{Language::Japanese, 12}));

} // namespace
