// The value-case trends of the shared sample images in the running main
// window's graph: slot 0 without a gas, every series under its own gas with
// its own readings (the IR options showing the unit they name whichever
// range holds it, benzene's ppb never taken through the "not used"
// concentration), slots without a gas not offered, and the cursor's readout
// as logged. With MORVEX_SHOTS set to a
// folder the window is saved there as a picture per trend and language.
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "support/LocaleRuns.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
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

MORVEX_LOCALE_RUNS(ValueCaseGraph, Japanese);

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

    // The interval trend opens with the IR option captioned %LEL: methane in
    // its %LEL range (its first), benzene in its one fixed unit (ppm, its
    // first range's), since neither of its ranges is %LEL or vol%.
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
    EXPECT_TRUE(browse.optIr[0]->isChecked());
    EXPECT_EQ(browse.fraIr->property("Tag").toString(), "True");
    // The IR mark lit for methane only: the options do not govern benzene.
    const QColor face = QPalette().color(QPalette::Button);
    EXPECT_NE(browse.lblIrCh[size_t(kMethaneSlot)]->palette().color(QPalette::Window), face);
    EXPECT_EQ(browse.lblIrCh[size_t(kBenzeneSlot)]->palette().color(QPalette::Window), face);
    const auto interval = reloadInterval();
    ASSERT_TRUE(interval);
    const int first = pointOf(g, interval->DateTimes(0));
    const int p95 = pointOf(g, interval->DateTimes(kRun95));
    const int p5 = pointOf(g, interval->DateTimes(kRun5));
    const int p12 = pointOf(g, interval->DateTimes(kRun12));
    const int p2 = pointOf(g, interval->DateTimes(kRunSecond));
    ASSERT_GE(first, 0);
    ASSERT_GE(p95, 0);
    ASSERT_GE(p5, 0);
    ASSERT_GE(p12, 0);
    ASSERT_GE(p2, 0);
    const struct {
        int option; // optIr index: 0 %LEL, 1 vol%
        const char *unit;
        float first, at95, at5, at12, second;
        const char *readout12;
    } ranges[] = {
        {0, "%LEL", 3, 95, 5, 12, 30, "CH4 : 12\r\n"},
        // 12 %LEL logged in whole %LEL, steps of 0.05 vol%: 0.60 vol%.
        {1, "vol%", 0.15f, 4.75f, 0.25f, 0.6f, 1.5f, "CH4 : 0.60\r\n"},
    };
    for (const auto &r : ranges) {
        SCOPED_TRACE(r.unit);
        if (!browse.optIr[size_t(r.option)]->isChecked())
            browse.optIr[size_t(r.option)]->click();
        EXPECT_EQ(g.data().series(kMethaneSlot).unit, r.unit);
        EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, first), r.first);
        EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p95), r.at95);
        EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p5), r.at5); // a vol% step boundary
        EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p12), r.at12);
        EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, p2), r.second); // logged in vol%
        EXPECT_TRUE(readout(g, p12).contains(QString::fromLatin1(r.readout12)))
            << readout(g, p12).toStdString();
        EXPECT_EQ(g.data().series(kBenzeneSlot).unit, "ppm");
        EXPECT_FLOAT_EQ(g.data().valueY(kBenzeneSlot, p95), 0.15f); // logged as 150 ppb
        EXPECT_FLOAT_EQ(g.data().valueY(kBenzeneSlot, first), 0.5f);
        EXPECT_FLOAT_EQ(g.data().valueY(kTemperatureSlot, first), 21.5f);
        // 150 ppb logged in whole ppb: 0.150 ppm, not the ppm range's 0.2.
        EXPECT_TRUE(readout(g, p95).contains(QStringLiteral("C6H6 : 0.150\r\n")))
            << readout(g, p95).toStdString();
        EXPECT_TRUE(readout(g, first).contains(QStringLiteral("C6H6 : 0.5\r\n")));
        EXPECT_TRUE(readout(g, first).contains(QStringLiteral("Temp. : 21.5\r\n")));
        shot(m, r.option == 0 ? "interval-graph-lel" : "interval-graph-vol");
    }

    // The alarm trend opens in %LEL: one interval after the alarm methane
    // reads 1.5 vol%, 30 %LEL, well inside its %LEL range (benzene's ppb
    // reading is no reason for vol% either); its slots without a gas are not
    // offered or drawn.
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
    EXPECT_EQ(g.data().series(kMethaneSlot).unit, "%LEL");
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, 0), 3);
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, 361), 30);
    EXPECT_FLOAT_EQ(g.data().valueY(kBenzeneSlot, 361), 0.15f);
    EXPECT_TRUE(readout(g, 361).contains(QStringLiteral("C6H6 : 0.150\r\n")));
    EXPECT_TRUE(readout(g, 362).contains(QStringLiteral("CH4 : 12\r\n")));
    EXPECT_EQ(g.EventFlag(kControlRow, 360), "Alarm"); // the screen marks the alarm moment
    shot(m, "alarm-graph");
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, ValueCaseGraph,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
