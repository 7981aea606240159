// The graph's range frames and boxes on a trend with a combustible and an
// infrared channel: the CAT range the log opens with, another range chosen by
// the operator keeping the IR range and the boxes, the events and cursor
// boxes, the zoom list; pictures of it in English and Japanese.
#include "browse/BrowseRecords.h"
#include "browsegraph/GraphViewHost.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/shell/ViewState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <optional>

#include <memory>

using namespace browsetest;

namespace {

// A picture of the widget for looking at, when MORVEX_SHOT_DIR names a folder.
void saveShot(QWidget &w, const QString &name)
{
    const QString folder = qEnvironmentVariable("MORVEX_SHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        w.grab().save(QDir(folder).filePath(name));
}

const OaDate kRangeStart = OaDate::fromParts(2024, 3, 4, 10, 0, 0);

// CH4 combustible in channel 0, CO2 infrared in channel 1, O2 in channel 2;
// 40 samples with a CH4 switch to vol% and a warning.
std::shared_ptr<clsInterval> trend()
{
    auto log = std::make_shared<clsInterval>();
    setHeader(*log, QStringLiteral("iv_RANGES"), kRangeStart, 60);
    setGas(*log, 0, gas("CH4", 50000, 0, "ppm", 50000));
    Gas ir = gas("CO2", 5, 2, "vol%", 50000);
    ir.unitLo = QStringLiteral("%LEL");
    ir.fullLo = 100;
    setGas(*log, 1, ir);
    log->setGasListInfo(1, 2, 0.01f);
    setGas(*log, 2, gas("O2", 25, 1, "vol%"));
    for (int ch : {3, 4, 5}) {
        Gas off;
        off.enabled = false;
        setGas(*log, ch, off);
    }
    setGas(*log, 6, gas("Temperature", 70, 1, "C"));
    for (int s = 0; s < 40; ++s) {
        const OaDate t = kRangeStart.addSeconds(60 * s);
        log->AddValue(0, t, 500.0f * float(s % 7));
        log->AddValue(1, t, 4.0f * float(s % 5));
        log->AddValue(2, t, 20.9f - 0.1f * float(s % 3));
        for (int ch : {3, 4, 5})
            log->AddValue(ch, t, -10254);
        log->AddValue(6, t, 21.5f);
        log->AddValue(7, t, 0);
    }
    log->AddEvents(0, kRangeStart.addSeconds(90), -10133, kRangeStart, QString());
    log->AddEvents(2, kRangeStart.addSeconds(600), -10001, kRangeStart, QString());
    return log;
}

class GraphRanges : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    void SetUp() override
    {
        user.emplace(GetParam());
        m_colours = modSettings::GraphColors;
        // The main window's default series colours (red in the low byte).
        modSettings::GraphColors = {0xFF0000, 0x0080FF, 0x0000FF, 0x00FF00, 0xFF00FF, 0x00F7F7, 0x808080, 0};
        panel = std::make_unique<BrowsePanel>(host, nullptr);
        host.panel = panel.get();
        panel->ApplyLanguageTexts();
        panel->resize(1000, 620);
        panel->show();
        host.state.SelectedLog.Types = 1;
        host.state.SelectedLog.Interval = trend();
        panel->optBrowse[1]->setChecked(true);
        panel->optBrowse[1]->setEnabled(true);
        panel->Graph->DrawTrendGraph(false, false);
        host.LayoutBrowse();
    }
    void TearDown() override
    {
        panel.reset();
        modSettings::GraphColors = m_colours;
        user.reset();
    }
    std::array<qint32, 8> m_colours{};

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::optional<UserScope> user; // the Japanese cases under a Japanese locale
    GraphViewHost host;
    std::unique_ptr<BrowsePanel> panel;
};

} // namespace

MORVEX_LOCALE_RUNS(GraphRanges, Japanese);

TEST_P(GraphRanges, FramesOptionsAndBoxes)
{
    uclQtzGraph &g = *panel->qtzGraph;
    // The first range event is CH4's switch to vol%.
    EXPECT_EQ(host.state.GraphCatUnit, -10133);
    EXPECT_TRUE(panel->optHC[2]->isChecked());
    EXPECT_EQ(host.state.GraphIrUnit, -10131);
    EXPECT_TRUE(panel->optIr[0]->isChecked());
    EXPECT_EQ(panel->fraUnit->property("Tag").toString(), "True");
    EXPECT_EQ(panel->fraIr->property("Tag").toString(), "True");
    EXPECT_TRUE(panel->fraUnit->isVisible());
    EXPECT_TRUE(panel->fraIr->isVisible());
    EXPECT_EQ(panel->chkBrowse[0]->text(), "CH4(50000ppm)");
    EXPECT_TRUE(panel->chkBrowse[2]->isVisible());
    EXPECT_FALSE(panel->chkBrowse[4]->isVisible());
    EXPECT_TRUE(panel->chkBrowse[7]->isVisible());
    EXPECT_TRUE(panel->chkBrowse[8]->isVisible());
    EXPECT_EQ(g.SampleCount(), 40);
    EXPECT_EQ(panel->cmbBrowse->count(), 2); // "1" and "3"
    EXPECT_EQ(g.ValueName(6), "Temp.");
    EXPECT_EQ(g.EventCount(2), 1);
    EXPECT_EQ(g.EventCount(0), 0);

    panel->chkBrowse[7]->click();
    panel->chkBrowse[8]->click();
    QApplication::processEvents();
    const QString lang =
        GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("JP") : QStringLiteral("EN");
    saveShot(*panel, QStringLiteral("ranges-%1.png").arg(lang));
    EXPECT_TRUE(g.CursorVisible());

    // The operator hides O2 and zooms, then picks ppm: the IR range, the
    // boxes and their visibility stay, the zoom goes back to 1.
    panel->chkBrowse[2]->click();
    EXPECT_FALSE(g.SampleVisible(2));
    panel->cmbBrowse->setCurrentIndex(1);
    panel->Graph->cmbBrowse_Click();
    EXPECT_EQ(g.Zoom(), 3);
    panel->optIr[1]->click();
    EXPECT_EQ(host.state.GraphIrUnit, -10133);
    panel->optHC[1]->click();
    EXPECT_EQ(host.state.GraphCatUnit, -10132);
    EXPECT_EQ(host.state.GraphIrUnit, -10133);
    EXPECT_TRUE(panel->optIr[1]->isChecked());
    EXPECT_FALSE(panel->chkBrowse[2]->isChecked());
    EXPECT_FALSE(g.SampleVisible(2));
    EXPECT_TRUE(g.SampleVisible(0));
    EXPECT_EQ(g.Zoom(), 1);
    EXPECT_EQ(panel->cmbBrowse->currentIndex(), 0);
    EXPECT_EQ(g.data().series(1).unit, "vol%");
    EXPECT_EQ(g.data().series(0).unit, "ppm");

    // A fresh draw of the log chooses both ranges afresh and resets the boxes.
    panel->Graph->DrawTrendGraph(false, false);
    EXPECT_EQ(host.state.GraphCatUnit, -10133);
    EXPECT_EQ(host.state.GraphIrUnit, -10131);
    EXPECT_TRUE(panel->chkBrowse[2]->isChecked());
}

TEST_P(GraphRanges, AlarmTrendOpensInPpmWithItsAlarmMarkOnTheEventsBox)
{
    auto alarm = std::make_shared<clsAlarm>();
    const std::shared_ptr<clsInterval> iv = trend();
    for (int ch = 0; ch < 7; ++ch)
        for (int kind : {0, 1, 2, 3, 4, 10, 18, 19, 20, 21, 22})
            alarm->setGasListInfo(ch, kind, iv->GasListInfo(ch, kind));
    setHeader(*alarm, QStringLiteral("al_RANGES"), kRangeStart, 5);
    alarm->setDataCount(720);
    for (int i = 0; i < 720; ++i) {
        alarm->setDateTimes(i, kRangeStart.addSeconds(5 * i));
        alarm->setValue(0, i, 100.0f * float(i % 9));
        alarm->setValue(1, i, i > 360 ? 150 : 10);
    }
    host.state.SelectedLog.Types = 2;
    host.state.SelectedLog.Alarm = alarm;
    panel->chkBrowse[7]->setChecked(false);
    panel->Graph->DrawTrendGraph(false, false);
    uclQtzGraph &g = *panel->qtzGraph;
    EXPECT_EQ(host.state.GraphCatUnit, -10132);
    EXPECT_EQ(host.state.GraphIrUnit, -10133); // the IR gas above its range after the alarm
    EXPECT_TRUE(panel->optIr[1]->isChecked());
    EXPECT_EQ(g.SampleCount(), 720);
    EXPECT_EQ(g.EventFlag(1000, 360), "Alarm");
    EXPECT_FALSE(g.EventVisible(1000));
    panel->chkBrowse[7]->click();
    EXPECT_TRUE(g.EventVisible(1000));
    EXPECT_EQ(panel->cmbBrowse->count(), 7);
    QApplication::processEvents();
    const QString lang =
        GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("JP") : QStringLiteral("EN");
    saveShot(*panel, QStringLiteral("alarm-%1.png").arg(lang));
}

TEST_P(GraphRanges, IrFrameOnlyForAChannelTheOptionsGovern)
{
    // Channel 1 becomes benzene in ppm and ppb: two units, neither of them
    // %LEL or vol%, so no IR option can name one; it draws in its first
    // range's ppm and the IR frame is not offered.
    auto log = trend();
    Gas benzene = gas("C6H6", 50, 1, "ppm");
    benzene.unitLo = QStringLiteral("ppb");
    benzene.fullLo = 1000;
    setGas(*log, 1, benzene);
    host.state.SelectedLog.Interval = log;
    panel->Graph->DrawTrendGraph(false, false);
    EXPECT_EQ(panel->fraIr->property("Tag").toString(), "False");
    EXPECT_FALSE(panel->fraIr->isVisible());
    EXPECT_EQ(panel->lblIrCh[1]->palette().color(QPalette::Window), QPalette().color(QPalette::Button));
    EXPECT_EQ(panel->qtzGraph->data().series(1).unit, "ppm");
    EXPECT_EQ(panel->fraUnit->property("Tag").toString(), "True"); // CH4 is still combustible
}

INSTANTIATE_TEST_SUITE_P(Languages, GraphRanges,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
