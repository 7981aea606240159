// The value cases' trends of equal numbers in two ranges, stored through the
// store sequence and read back by the reloads (whole and condensed), in the
// browse graph: a change of range is a change of reading for the thinning
// (5 %LEL, 5.0 vol%, 5 %LEL keeps both runs' ends), each reading is drawn in
// the unit the IR option names for either channel order, a gas whose second
// range names no unit (blank or Null) draws its readings of either range,
// and each alarm trend opens in vol% when the reading after its alarm lies
// above the %LEL range, whichever range that is.
#include "browsegraph/GraphViewHost.h"
#include "graph/RangeChangePoints.h"
#include "records/GasValueFormat.h"
#include "records/TrendViewFlags.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseGraph.h"
#include "ui/panels/browse/BrowseGraphPlot.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/shell/ViewState.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace valuecases;
using namespace rangechange;
namespace P = BrowseGraphPlot;

namespace {

class RangeChangeGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(store());
    }
    void TearDown() override { TrendViewFlags::CondensedView = false; }
    std::shared_ptr<clsInterval> reload(bool condensed)
    {
        TrendViewFlags::CondensedView = condensed;
        auto log = reloadRangeInterval();
        TrendViewFlags::CondensedView = false;
        return log;
    }
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
};

// The graph's point of a sample time; -1 when not drawn.
int pointAt(const P::TrendPlot &p, OaDate t)
{
    for (size_t k = 0; k < p.x.size(); ++k)
        if (p.x[k] == t)
            return int(k);
    return -1;
}

// Every kept point with each channel's value in the option's unit.
void expectPoints(const P::TrendPlot &lel, const P::TrendPlot &vol, const clsInterval &whole)
{
    ASSERT_EQ(lel.x.size(), std::size(kPoints));
    ASSERT_EQ(vol.x.size(), std::size(kPoints));
    EXPECT_EQ(lel.series[kMethaneSlot].unit, "%LEL");
    EXPECT_EQ(vol.series[kMethaneSlot].unit, "vol%");
    EXPECT_EQ(lel.series[kIrSlot].unit, "%LEL");
    EXPECT_EQ(vol.series[kIrSlot].unit, "vol%");
    EXPECT_EQ(lel.series[kCoSlot].unit, "ppm");
    for (const Point &pt : kPoints) {
        SCOPED_TRACE(pt.sample);
        const int k = pointAt(lel, whole.DateTimes(pt.sample));
        ASSERT_GE(k, 0);
        EXPECT_EQ(pointAt(vol, whole.DateTimes(pt.sample)), k);
        EXPECT_FLOAT_EQ(lel.y[kMethaneSlot][size_t(k)], pt.methaneLel);
        EXPECT_FLOAT_EQ(vol.y[kMethaneSlot][size_t(k)], pt.methaneVol);
        EXPECT_FLOAT_EQ(lel.y[kIrSlot][size_t(k)], pt.irLel);
        EXPECT_FLOAT_EQ(vol.y[kIrSlot][size_t(k)], pt.irVol);
        EXPECT_FLOAT_EQ(lel.y[kCoSlot][size_t(k)], pt.co);
        EXPECT_FLOAT_EQ(vol.y[kCoSlot][size_t(k)], pt.co);
    }
}

} // namespace

MORVEX_LOCALE_RUNS(RangeChangeGraph, Japanese);

TEST_F(RangeChangeGraph, ThinningKeepsEveryChangeOfRangeAndDrawsItInTheOptionsUnit)
{
    const auto whole = reload(false);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->DataCount(), kRangeSamples);
    const std::vector<qint64> kept(std::begin(kRangeCondensed), std::end(kRangeCondensed));
    EXPECT_EQ(P::DrawnSamples(*whole), kept);
    // The reload that left out the unchanged samples gives the graph the same points.
    for (const bool condensed : {false, true}) {
        SCOPED_TRACE(condensed);
        const auto log = reload(condensed);
        ASSERT_TRUE(log);
        expectPoints(P::PlotInterval(*log, -10132, kLel), P::PlotInterval(*log, -10132, kVol), *whole);
    }
}

TEST_F(RangeChangeGraph, SecondRangeWithoutAUnitNameDrawsAsLogged)
{
    // CO's second range has unit code 5 (no name, stored blank); a Null
    // column (a log stored without it) names none either.
    for (const bool null : {false, true}) {
        SCOPED_TRACE(null);
        if (null) {
            LogDatabase db;
            ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
            ASSERT_TRUE(db.exec(
                QStringLiteral("UPDATE Log_head SET Gas%1Unit_l = NULL WHERE SeqNo = ?").arg(kCoSlot + 1),
                {stored(kIntervalKind, kRangeIntervalLogNo).seqNo}));
            db.close();
        }
        const auto log = reload(false);
        ASSERT_TRUE(log);
        const QString unitLo = log->GasListInfo(kCoSlot, 22).toString();
        EXPECT_EQ(unitLo, null ? QStringLiteral("-10000") : QStringLiteral(" "));
        EXPECT_FALSE(GasValueFormat::NamesUnit(unitLo));
        for (const qint16 ir : {kLel, kVol}) {
            const P::TrendPlot p = P::PlotInterval(*log, -10132, ir);
            EXPECT_EQ(p.classes[kCoSlot], P::SlotClass::Ordinary);
            EXPECT_FALSE(p.irOption[kCoSlot]);
            EXPECT_EQ(p.series[kCoSlot].unit, "ppm");
            // 25 ppm in the first range, 25.0 in the second (the same
            // reading: 59 and 60 are not drawn), then 30.0.
            const int first = pointAt(p, log->DateTimes(0));
            const int same = pointAt(p, log->DateTimes(kCoSameSecond));
            const int second = pointAt(p, log->DateTimes(kCoSecond));
            ASSERT_GE(first, 0);
            ASSERT_GE(second, 0);
            EXPECT_EQ(same, -1);
            EXPECT_FLOAT_EQ(p.y[kCoSlot][size_t(first)], 25);
            EXPECT_FLOAT_EQ(p.y[kCoSlot][size_t(second) - 1], 25); // sample 69, logged 25.0
            EXPECT_FLOAT_EQ(p.y[kCoSlot][size_t(second)], 30);
        }
    }
}

TEST_F(RangeChangeGraph, AlarmTrendsOpenInVolWhenTheReadingAfterTheAlarmLiesAboveTheLelRange)
{
    const auto plain = reloadAlarm();
    ASSERT_TRUE(plain);
    EXPECT_EQ(P::DefaultIrUnit(*plain), kLel); // methane at 1.5 vol%, 30 %LEL
    for (const AlarmCase &c : kAlarmCases) {
        SCOPED_TRACE(c.what);
        const auto log = reloadRangeAlarm(c.logNo);
        ASSERT_TRUE(log);
        EXPECT_EQ(P::DefaultIrUnit(*log), c.opens);
        const P::TrendPlot lel = P::PlotAlarm(*log, -10132, kLel);
        const P::TrendPlot vol = P::PlotAlarm(*log, -10132, kVol);
        EXPECT_TRUE(lel.irOption[kMethaneSlot] && lel.irOption[kIrSlot]);
        EXPECT_FALSE(lel.irOption[kCoSlot]);
        for (const AlarmPoint &pt : c.points) {
            SCOPED_TRACE(pt.sample);
            const size_t i = size_t(pt.sample);
            EXPECT_FLOAT_EQ(lel.y[kMethaneSlot][i], pt.methaneLel);
            EXPECT_FLOAT_EQ(vol.y[kMethaneSlot][i], pt.methaneVol);
            EXPECT_FLOAT_EQ(lel.y[kIrSlot][i], pt.irLel);
            EXPECT_FLOAT_EQ(vol.y[kIrSlot][i], pt.irVol);
            EXPECT_FLOAT_EQ(lel.y[kCoSlot][i], pt.co);
        }
    }
}

TEST_F(RangeChangeGraph, AlarmTrendOpeningRangeJudgesEachChannelInTheRangeItsReadingWasLoggedIn)
{
    // Each alarm trend with one of its two channels switched off, then the
    // other: the reading after the alarm of the channel left on decides
    // alone, taken into %LEL from the range its flag names.
    const struct {
        const char *what;
        quint16 logNo;
        int off;
        qint16 opens;
    } cases[] = {
        {"IR at 10.0 vol% (first range), 200 %LEL", kRangeAlarmIrLogNo, kMethaneSlot, kVol},
        {"methane at 1.5 vol% (second range), 30 %LEL", kRangeAlarmIrLogNo, kIrSlot, kLel},
        {"IR at 50 %LEL (second range)", kRangeAlarmMethaneLogNo, kMethaneSlot, kLel},
        {"methane at 6.0 vol% (second range), 120 %LEL", kRangeAlarmMethaneLogNo, kIrSlot, kVol},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto log = reloadRangeAlarm(c.logNo);
        ASSERT_TRUE(log);
        log->setGasListInfo(c.off, 10, false);
        EXPECT_EQ(P::DefaultIrUnit(*log), c.opens);
    }
}

TEST_F(RangeChangeGraph, PanelOptionsShowTheirUnitOnBothChannelOrders)
{
    // The browse panel on the interval trend: both channels under the IR
    // frame, CO not; each option's unit on the axes of both and in the
    // cursor's readout at the 5.0 vol% methane reading (sample 10, the IR
    // channel at 2.0 vol% there); on the %LEL range's top line the methane
    // reading reads as the table lists it, "5.0 vol%". With MORVEX_SHOTS set
    // the panel is saved.
    modMain::SetTextLanguage(modMain::TextLanguage::English);
    const auto colours = modSettings::GraphColors;
    // The main window's default series colours (red in the low byte).
    modSettings::GraphColors = {0xFF0000, 0x0080FF, 0x0000FF, 0x00FF00, 0xFF00FF, 0x00F7F7, 0x808080, 0};
    GraphViewHost host;
    BrowsePanel panel(host, nullptr);
    host.panel = &panel;
    panel.ApplyLanguageTexts();
    panel.resize(1000, 620);
    panel.show();
    host.state.SelectedLog.Types = kIntervalKind;
    host.state.SelectedLog.Interval = reload(false);
    ASSERT_TRUE(host.state.SelectedLog.Interval);
    panel.optBrowse[1]->setChecked(true);
    panel.Graph->DrawTrendGraph(false, false);
    host.LayoutBrowse();
    uclQtzGraph &g = *panel.qtzGraph;
    EXPECT_TRUE(panel.optIr[0]->isChecked());
    EXPECT_EQ(panel.fraIr->property("Tag").toString(), "True");
    const QColor face = QPalette().color(QPalette::Button);
    EXPECT_NE(panel.lblIrCh[kMethaneSlot]->palette().color(QPalette::Window), face);
    EXPECT_NE(panel.lblIrCh[kIrSlot]->palette().color(QPalette::Window), face);
    EXPECT_EQ(panel.lblIrCh[kCoSlot]->palette().color(QPalette::Window), face);
    const int at10 = 2; // kept samples 0, 9, 10, ...
    ASSERT_EQ(g.data().valueX(at10), host.state.SelectedLog.Interval->DateTimes(kMethaneVol));
    const struct {
        int option;
        const char *unit;
        const char *methane, *ir;
    } cases[] = {{0, "%LEL", "CH4 : 5.0 vol%\r\n", "CH4 : 40\r\n"},
                 {1, "vol%", "CH4 : 5.0\r\n", "CH4 : 2.0\r\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        if (!panel.optIr[size_t(c.option)]->isChecked())
            panel.optIr[size_t(c.option)]->click();
        EXPECT_EQ(g.data().series(kMethaneSlot).unit, c.unit);
        EXPECT_EQ(g.data().series(kIrSlot).unit, c.unit);
        EXPECT_EQ(g.data().series(kCoSlot).unit, "ppm");
        qtzgraph::GraphData d = g.data();
        const QString readout = qtzgraph::CursorReadout(d, at10);
        EXPECT_TRUE(readout.contains(QLatin1String(c.methane))) << readout.toStdString();
        EXPECT_TRUE(readout.contains(QLatin1String(c.ir))) << readout.toStdString();
        // CO logged as 25 in its first range, whole ppm: read as the table
        // lists it, though it lies below the second range's full scale.
        EXPECT_TRUE(readout.contains(QStringLiteral("CO : 25\r\n"))) << readout.toStdString();
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            panel.grab().save(QDir(shots).filePath(QStringLiteral("range-change-%1.png").arg(c.option)));
    }

    // The cursor on CO's 30.0 of its second range (sample 70, both methane
    // channels at 5 %LEL there) in the %LEL view, in both languages: each
    // reading with the decimals of the range that holds its shown unit, and
    // the scale labels likewise.
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        SCOPED_TRACE(int(language));
        UserScope user(language); // the Japanese case under a Japanese locale
        panel.ApplyLanguageTexts();
        panel.optIr[0]->click();
        if (!panel.chkBrowse[8]->isChecked())
            panel.chkBrowse[8]->click();
        QWidget *picture = g.findChild<QWidget *>(QStringLiteral("picGraph"));
        ASSERT_TRUE(picture);
        const int at70 = 12; // kept samples 0, 9, 10, 19, 20, 29, 30, 39, 40, 49, 50, 69, 70
        ASSERT_EQ(g.data().valueX(at70), host.state.SelectedLog.Interval->DateTimes(kCoSecond));
        const double twips = 1440.0 / g.logicalDpiX();
        // Just left of the point: a click takes the first point at or after it.
        const QPointF x(
            g.xPos(float(g.data().valueX(at70).days() - g.data().valueX(0).days()) * 86400.0f) / twips - 1,
            100);
        QMouseEvent press(QEvent::MouseButtonPress, x, picture->mapToGlobal(x), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
        ASSERT_EQ(int(g.data().cursorIndex), at70);
        qtzgraph::GraphData d = g.data();
        const QString readout = qtzgraph::CursorReadout(d, at70);
        EXPECT_TRUE(readout.contains(QStringLiteral("CO : 30.0\r\n"))) << readout.toStdString();
        EXPECT_EQ(readout.count(QStringLiteral("CH4 : 5\r\n")), 2) << readout.toStdString();
        EXPECT_EQ(d.series(kIrSlot).valueFormat, "#0");
        EXPECT_EQ(d.series(kMethaneSlot).valueFormat, "#0");
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            panel.grab().save(QDir(shots).filePath(QStringLiteral("range-change-readout-%1.png")
                                                       .arg(language == modMain::TextLanguage::Japanese
                                                                ? QStringLiteral("jp")
                                                                : QStringLiteral("en"))));
    }
    modMain::SetTextLanguage(modMain::TextLanguage::English);
    panel.ApplyLanguageTexts();

    // The alarm trend whose methane reads 120 %LEL after the alarm opens in vol%.
    host.state.SelectedLog.Types = kAlarmKind;
    host.state.SelectedLog.Alarm = reloadRangeAlarm(kRangeAlarmMethaneLogNo);
    ASSERT_TRUE(host.state.SelectedLog.Alarm);
    panel.Graph->DrawTrendGraph(false, false);
    EXPECT_EQ(host.state.GraphIrUnit, kVol);
    EXPECT_TRUE(panel.optIr[1]->isChecked());
    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, 361), 6);
    modSettings::GraphColors = colours;
    modMain::SetTextLanguage(modMain::TextLanguage::System);
}
