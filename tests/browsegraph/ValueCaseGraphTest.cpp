// The value-case trends of the shared sample images in the running main
// window's graph: slot 0 without a gas, every series under its own gas with
// its own readings (a first-range 3 %LEL drawn as 0.15 vol%, benzene's ppb
// never taken through the "not used" concentration), slots without a gas not
// offered, and the cursor's readout as logged. With MORVEX_SHOTS set to a
// folder the window is saved there as a picture per trend and language.
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/frmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace valuecases;

namespace {

constexpr int kControlRow = 1000;

class ValueCaseGraph : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    void shot(frmMain &m, const char *name)
    {
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        const QString lang =
            GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en");
        m.grab().save(QDir(shots).filePath(lang + QStringLiteral("-values-") + QLatin1String(name) +
                                           QStringLiteral(".png")));
    }
    mainwindowtest::WindowScope scope{GetParam()};
};

// The readout line of a series at a point, as the cursor shows it.
QString readout(const uclQtzGraph &g, int point)
{
    qtzgraph::GraphData d = g.data();
    return qtzgraph::CursorReadout(d, point);
}

int pointOf(const uclQtzGraph &g, OaDate t)
{
    for (int p = 0; p < g.SampleCount(); ++p)
        if (g.data().valueX(p) == t)
            return p;
    return -1;
}

} // namespace

TEST_P(ValueCaseGraph, EverySeriesUnderItsOwnGasWithItsReadingsAsLogged)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(store());
    m.show();
    m.resize(m.px(13000), m.px(9500));
    m.SelectMenuPanel(frmMain::PanelData);
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    BrowsePanel &browse = *m.browsePanel();
    uclQtzGraph &g = *browse.qtzGraph;

    // The interval trend, in the ranges it opens with: methane's second range
    // (vol%), benzene's (ppb).
    mainwindowtest::openFirstLogOf(m, u'I');
    browse.optBrowse[1]->click();
    ASSERT_TRUE(g.isVisible());
    ASSERT_EQ(g.SampleDataCount(), 7);
    EXPECT_TRUE(g.ValueName(0).trimmed().isEmpty());
    EXPECT_EQ(g.ValueName(kMethaneSlot), "CH4");
    EXPECT_EQ(g.ValueName(kBenzeneSlot), "C6H6");
    EXPECT_EQ(g.ValueName(kTemperatureSlot), "Temp.");
    EXPECT_FALSE(browse.chkBrowse[0]->isVisible()); // no gas in slot 0
    EXPECT_TRUE(browse.chkBrowse[size_t(kMethaneSlot)]->isVisible());
    EXPECT_TRUE(browse.chkBrowse[size_t(kTemperatureSlot)]->isVisible());
    const auto interval = reloadInterval();
    ASSERT_TRUE(interval);
    const int first = pointOf(g, interval->DateTimes(0));
    const int p95 = pointOf(g, interval->DateTimes(kRun95));
    const int p5 = pointOf(g, interval->DateTimes(kRun5));
    const int p2 = pointOf(g, interval->DateTimes(kRunSecond));
    ASSERT_GE(first, 0);
    ASSERT_GE(p95, 0);
    ASSERT_GE(p5, 0);
    ASSERT_GE(p2, 0);
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, first), 0.15f); // 3 %LEL
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p95), 4.75f);
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p5), 0.25f); // a step boundary
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p2), 1.5f);  // logged in vol%
    EXPECT_FLOAT_EQ(g.data().valueY(kBenzeneSlot, p95), 150);  // logged in ppb
    EXPECT_FLOAT_EQ(g.data().valueY(kBenzeneSlot, first), 500);
    EXPECT_FLOAT_EQ(g.data().valueY(kTemperatureSlot, first), 21.5f);
    EXPECT_TRUE(readout(g, first).contains(QStringLiteral("CH4 : 0.15\r\n")));
    EXPECT_TRUE(readout(g, p95).contains(QStringLiteral("CH4 : 4.75\r\n")));
    EXPECT_TRUE(readout(g, p95).contains(QStringLiteral("C6H6 : 150\r\n")));
    EXPECT_TRUE(readout(g, first).contains(QStringLiteral("Temp. : 21.5\r\n")));
    shot(m, "interval-graph");

    // The first ranges: methane in %LEL as logged, benzene in ppm.
    browse.optIr[1]->click();
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, first), 3);
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p95), 95);
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p2), 30);
    EXPECT_FLOAT_EQ(g.data().valueY(kBenzeneSlot, p95), 0.15f);
    EXPECT_TRUE(readout(g, p95).contains(QStringLiteral("CH4 : 95\r\n")));
    EXPECT_TRUE(readout(g, p95).contains(QStringLiteral("C6H6 : 0.150\r\n")));

    // The alarm trend opens in %LEL (benzene's ppb reading after the alarm is
    // no reason for vol%); its slots without a gas are not offered or drawn.
    mainwindowtest::openFirstLogOf(m, u'A');
    ASSERT_TRUE(browse.optBrowse[1]->isChecked()); // the load keeps the Graph view
    ASSERT_TRUE(g.isVisible());
    ASSERT_EQ(g.SampleDataCount(), 7);
    EXPECT_TRUE(browse.optIr[0]->isChecked());
    EXPECT_EQ(g.ValueName(kMethaneSlot), "CH4");
    EXPECT_EQ(g.ValueName(kTemperatureSlot), "Temp.");
    for (int slot : kUnusedSlots) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(browse.chkBrowse[size_t(slot)]->isVisible());
        EXPECT_FALSE(g.SampleVisible(slot));
        EXPECT_FLOAT_EQ(g.data().valueY(slot, 0), qtzgraph::kNoData);
    }
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, 0), 0.15f);
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, 361), 1.5f);
    EXPECT_FLOAT_EQ(g.data().valueY(kBenzeneSlot, 361), 150);
    EXPECT_TRUE(readout(g, 361).contains(QStringLiteral("C6H6 : 150\r\n")));
    EXPECT_EQ(g.EventFlag(kControlRow, 360), "Alarm"); // the screen marks the alarm moment
    shot(m, "alarm-graph");
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, ValueCaseGraph,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
