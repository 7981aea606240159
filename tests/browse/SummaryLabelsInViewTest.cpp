// The data view's summary over its table in the running main window, the
// table scrolled sideways a step at a time: the summary's labels (Name,
// Serial No., Interval Time, Gas(FullScale), Avg, Max, the set points) and
// the table's row number and time are drawn whole where they stood before
// the scroll, at every step of the arrow to the table's end and of the
// trough back; an interval trend of six gases and the temperature on a
// 1900 x 1150 window in English and Japanese at 9 and 12 pt, an alarm trend
// of six gases on 1366 x 768 at 12 pt (1024 x 768 where the fonts of the
// Japanese locale leave its table room at 1366). The summary's sideways
// place follows the table's in every view: in the graph view (the table hidden) it stands at
// its start, back in the table view and after Return and View Data of the
// same log again where the table stands. With MORVEX_SHOTS set to a folder
// the window scrolled to the table's end is saved there as a picture.
#include "IntervalEncoder.h"
#include "shared/modMainTexts.h"
#include "support/AlarmEpisodeTrend.h"
#include "support/LabelsInView.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SidewaysArrow.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "support/SummaryColumnsCheck.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/frmMain.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Language = modMain::TextLanguage;
enum class LabelsTrend { IntervalEightChannels, SixGasAlarm };
using LabelsCase = std::tuple<Language, int, LabelsTrend>;

// The labels of the summary's column 0, as numbered texts: the interval
// trend's and the alarm trend's rows 0 to 17 and 0 to 12.
const std::vector<int> kIntervalLabels = {5604, 5606, 5607, 5608, 5609, 5610, 5611, 5612, 5750,
                                          5613, 5614, 5663, 5615, 5664, 5642, 5643, 5644, 5645};
const std::vector<int> kAlarmLabels = {5604, 5606, 5616, 5608, 5609, 5610, 5611,
                                       5612, 5750, 5642, 5643, 5644, 5645};

class SummaryLabelsInView : public ::testing::TestWithParam<LabelsCase> {
protected:
    Language language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    LabelsTrend trend() const { return std::get<2>(GetParam()); }
    bool interval() const { return trend() == LabelsTrend::IntervalEightChannels; }
    void SetUp() override { ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true)); }

    // The window at the case's size with the case's trend opened in the
    // table view, the summary shown over it.
    void open(frmMain &m)
    {
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        ASSERT_EQ(m.cmdInst[0]->font().pointSize(), points());
        QByteArray image;
        if (interval()) {
            storeimage::Counts counts;
            counts.intervals = 0;
            image = storeimage::image(counts);
            IntervalEncoder::writeLogs(image, IntervalEncoder::kRingBase, {alarmepisode::log(5, 3)});
        } else {
            image = sixgas::image(true);
        }
        ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), image));
        m.show();
        QApplication::processEvents();
        m.resize(interval() ? QSize(1900, 1150) : QSize(1366, 768));
        QApplication::processEvents();
        mainwindowtest::openFirstStoredLogOf(m, interval() ? u'I' : u'A');
        ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
        BrowsePanel &browse = *m.browsePanel();
        browse.optBrowse[0]->click();
        if (browse.vfgSummary->isHidden())
            browse.cmdBrowse[3]->click(); // Summary
        QApplication::processEvents();
        // Under the Japanese locale's fonts the alarm trend's table fits
        // 1366 px: narrower, so that it scrolls.
        if (!interval() && browse.vfgBrowse->horizontalScrollBar()->maximum() == 0) {
            m.resize(1024, 768);
            QApplication::processEvents();
        }
        ASSERT_TRUE(browse.vfgSummary->isVisible());
        ASSERT_TRUE(browse.vfgBrowse->isVisible());
        what = std::string(language() == Language::Japanese ? "jp " : "en ") + std::to_string(points()) +
               " pt " + std::to_string(m.width()) + "x" + std::to_string(m.height()) +
               (interval() ? " interval trend" : " alarm trend");
    }

    void shoot(frmMain &m, const char *moment)
    {
        const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        QString name = QString::fromStdString(what);
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        m.grab().save(QDir(folder).filePath(QStringLiteral("summary-labels-%1-%2.png").arg(name, moment)));
    }

    mainwindowtest::WindowScope scope{language()};
    mainwindowtest::AnsweredBoxes boxes;
    std::string what;
};

MORVEX_LOCALE_RUNS(SummaryLabelsInView, Japanese);

TEST_P(SummaryLabelsInView, LabelsAndRowNamesStayAtTheLeftAtEveryStep)
{
    frmMain m;
    ASSERT_NO_FATAL_FAILURE(open(m));
    BrowsePanel &browse = *m.browsePanel();
    VsGrid &summary = *browse.vfgSummary, &table = *browse.vfgBrowse;
    QScrollBar &bar = *table.horizontalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << what << ": the table does not scroll sideways";

    const labelsinview::LeftColumns left(summary, table);
    // Before the scroll: every label the summary has, and the table's
    // headings of number and time, drawn whole at the left.
    // Each row the summary shows whole (over the table it may show fewer
    // than it has).
    const std::vector<int> &labels = interval() ? kIntervalLabels : kAlarmLabels;
    ASSERT_EQ(summary.Rows(), int(labels.size())) << what;
    int shown = 0;
    for (int r = 0; r < int(labels.size()); ++r) {
        if (summary.isRowHidden(r) ||
            summary.rowViewportPosition(r) + summary.rowHeight(r) > summary.viewport()->height())
            continue;
        ++shown;
        EXPECT_TRUE(labelsinview::holds(left.labels(), modMain::LoadResText(labels[size_t(r)])))
            << what << ": label " << labels[size_t(r)] << " not drawn whole before the scroll";
    }
    EXPECT_GE(shown, 8) << what << ": the summary shows its property rows and the gases' names";
    for (int number : {5620, 5621})
        EXPECT_TRUE(labelsinview::holds(left.rowNames(), modMain::LoadResText(number)))
            << what << ": heading " << number << " not drawn whole before the scroll";
    EXPECT_GE(left.rowNames().size(), 6) << what << ": a few rows' numbers and times";

    int steps = 0;
    while (bar.value() < bar.maximum() && steps < 64) {
        sidewaysarrow::clickRight(bar, 1);
        ++steps;
        left.expectInView(what + ", arrow step " + std::to_string(steps));
        const summarycolumns::Judged j = summarycolumns::judge(summary, table, &m);
        EXPECT_TRUE(j.faults.isEmpty()) << what << ", arrow step " << steps << ":\n"
                                        << j.faults.join(u'\n').toStdString();
    }
    ASSERT_EQ(bar.value(), bar.maximum()) << what;
    shoot(m, "end");
    // Back by the trough, a page at a time.
    while (bar.value() > bar.minimum()) {
        bar.triggerAction(QAbstractSlider::SliderPageStepSub);
        QApplication::processEvents();
        left.expectInView(what + ", trough at " + std::to_string(bar.value()));
    }
    m.Unload();
}

TEST_P(SummaryLabelsInView, PlaceFollowsTheTableInEveryView)
{
    frmMain m;
    ASSERT_NO_FATAL_FAILURE(open(m));
    BrowsePanel &browse = *m.browsePanel();
    VsGrid &summary = *browse.vfgSummary, &table = *browse.vfgBrowse;
    QScrollBar &bar = *table.horizontalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << what << ": the table does not scroll sideways";
    const labelsinview::LeftColumns left(summary, table);
    const auto expectOverTable = [&](const char *when) {
        EXPECT_EQ(summary.horizontalHeader()->offset(), table.horizontalHeader()->offset())
            << what << ", " << when;
        const summarycolumns::Judged j = summarycolumns::judge(summary, table, &m);
        EXPECT_TRUE(j.faults.isEmpty()) << what << ", " << when << ":\n"
                                        << j.faults.join(u'\n').toStdString();
        EXPECT_GE(j.compared, 1) << what << ", " << when;
        left.expectInView(what + ", " + when);
    };
    sidewaysarrow::clickRight(bar, bar.maximum());
    ASSERT_GT(table.horizontalHeader()->offset(), 0) << what;
    expectOverTable("the table at its end");

    // The graph view: the summary alone, from its start.
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(summary.isVisible()) << what;
    ASSERT_FALSE(table.isVisible()) << what;
    EXPECT_EQ(summary.horizontalHeader()->offset(), 0) << what << ", graph view";
    EXPECT_TRUE(
        labelsinview::missing(left.labels(), labelsinview::drawnAtLeft(summary, summary.columnWidth(0)))
            .isEmpty())
        << what << ", graph view: the labels not whole at the left";

    browse.optBrowse[0]->click();
    QApplication::processEvents();
    ASSERT_TRUE(table.isVisible()) << what;
    expectOverTable("back in the table view");

    // Return from the table view, and from the graph view, each time the
    // table scrolled to its end before, and View Data of the same log: in
    // the view the log opens in, over the table or alone from its start.
    for (const bool fromGraph : {false, true}) {
        sidewaysarrow::clickRight(bar, bar.maximum() - bar.value());
        if (fromGraph) {
            browse.optBrowse[1]->click();
            QApplication::processEvents();
        }
        browse.cmdBrowse[4]->click(); // Return
        QApplication::processEvents();
        ASSERT_EQ(m.VisiblePanel(), frmMain::PanelData) << what;
        m.dataPanel()->cmdDetail->click(); // View Data, the log still chosen
        QApplication::processEvents();
        ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse) << what;
        if (summary.isVisible()) {
            EXPECT_EQ(summary.horizontalHeader()->offset(),
                      table.isVisible() ? table.horizontalHeader()->offset() : 0)
                << what << ", View Data in the " << (table.isVisible() ? "table" : "graph")
                << " view, returned from the " << (fromGraph ? "graph" : "table") << " view";
        }
        if (!browse.optBrowse[0]->isChecked()) {
            browse.optBrowse[0]->click();
            QApplication::processEvents();
        }
    }
    if (!browse.optBrowse[0]->isChecked()) {
        browse.optBrowse[0]->click();
        QApplication::processEvents();
    }
    if (summary.isHidden()) {
        browse.cmdBrowse[3]->click();
        QApplication::processEvents();
    }
    ASSERT_TRUE(summary.isVisible() && table.isVisible()) << what;
    const auto expectFollowing = [&](const char *when) {
        EXPECT_EQ(summary.horizontalHeader()->offset(), table.horizontalHeader()->offset())
            << what << ", " << when;
        const summarycolumns::Judged j = summarycolumns::judge(summary, table, &m);
        EXPECT_TRUE(j.faults.isEmpty()) << what << ", " << when << ":\n"
                                        << j.faults.join(u'\n').toStdString();
    };
    expectFollowing("after Return and View Data");
    // The rows in view may be others now (an alarm moment is brought to the
    // middle): the left columns taken afresh at the table's start.
    sidewaysarrow::clickRight(bar, 1);
    expectFollowing("after Return and View Data, an arrow step");
    bar.setValue(bar.minimum());
    QApplication::processEvents();
    expectFollowing("after Return and View Data, back at the start");
    const labelsinview::LeftColumns again(summary, table);
    EXPECT_TRUE(labelsinview::holds(again.labels(), modMain::LoadResText(5606))) << what;
    sidewaysarrow::clickRight(bar, bar.maximum());
    expectFollowing("after Return and View Data, at the end");
    again.expectInView(what + ", after Return and View Data, at the end");
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndTrends, SummaryLabelsInView,
                         ::testing::Values(LabelsCase{Language::English, 12, LabelsTrend::IntervalEightChannels},
                                           LabelsCase{Language::Japanese, 9, LabelsTrend::IntervalEightChannels},
                                           LabelsCase{Language::English, 9, LabelsTrend::IntervalEightChannels},
                                           LabelsCase{Language::Japanese, 12, LabelsTrend::IntervalEightChannels},
                                           LabelsCase{Language::English, 12, LabelsTrend::SixGasAlarm},
                                           LabelsCase{Language::Japanese, 12, LabelsTrend::SixGasAlarm}));

} // namespace
