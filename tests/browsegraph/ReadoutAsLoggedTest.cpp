// The cursor's readout in the browse graph names each reading as the table
// lists it, stored through the store sequence and read back by the reload:
// a reading of the shown unit's range with that range's decimals, a reading
// converted from the other range with its logged step in the shown unit, in
// English and in Japanese (under a Japanese locale). Benzene (ppm first,
// ppb second) read in ppm; methane with %LEL first and an IR methane channel
// with vol% first, each under both IR options; CO in its first range (whole
// ppm) and its second (steps of 0.1, no unit name of its own). At the edges
// a reading of units that do not convert is capped only at its own range's
// full scale, and a point on a top line reads what the table lists ("OVER",
// or the logged reading with its unit). And a channel
// whose two units do not convert (no 100 %LEL concentration) draws a lone
// reading of the other range by its number, on screen and on paper, and the
// readout names it with its own unit. With MORVEX_SHOTS set to a folder the
// panel is saved there at the cursor on such readings.
#include "browsegraph/GraphViewHost.h"
#include "shared/modSettings.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/LongTrendSupport.h"
#include "support/PrintedGraph.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseGraph.h"
#include "ui/panels/browse/BrowseGraphPlot.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmPrint.h"
#include "ui/shell/ViewState.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

using longtrend::kSecondRange;

namespace {

constexpr qint16 kReadLel = -10131, kReadVol = -10133;

IntervalEncoder::GasEntry coOneUnit()
{
    IntervalEncoder::GasEntry g = valuecases::carbonMonoxide();
    g.code = 2;
    return g;
}

// One trend of one gas: its words in order, one sample each, and what the
// readout reads at each under either IR option (the same text twice where
// the options do not govern the channel).
struct Reading {
    quint16 word;
    const char *lel;  // with the option captioned %LEL
    const char *vol;  // with the option captioned vol%
    float drawn = -1; // where given: drawn there with either option
};
struct ReadoutCase {
    const char *what;
    IntervalEncoder::GasEntry gas;
    std::vector<Reading> readings;
};

// The cursor onto a point by the right arrow key, as the operator moves it.
void cursorTo(uclQtzGraph &g, int point)
{
    QWidget *picture = g.findChild<QWidget *>(QStringLiteral("picGraph"));
    for (int tries = 0; picture && int(g.data().cursorIndex) < point && tries < point; ++tries) {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(picture, &right);
    }
    QApplication::processEvents();
}

std::vector<ReadoutCase> readoutCases()
{
    IntervalEncoder::GasEntry notConverting = valuecases::irMethane();
    notConverting.ratio = 0xFEFE;
    IntervalEncoder::GasEntry catNotConverting = valuecases::methane();
    catNotConverting.ratio = 0;
    IntervalEncoder::GasEntry irEdge = valuecases::irMethane();
    irEdge.name = "IR";
    irEdge.pointUnit = 0x02; // 2 decimals, vol%
    irEdge.full = 500;       // 5.00 vol%
    irEdge.ratio = 0xFEFE;
    IntervalEncoder::GasEntry hcEdge = irEdge;
    hcEdge.name = "HC";
    hcEdge.ratio = 50000;
    IntervalEncoder::GasEntry oxygenEdge = coOneUnit();
    oxygenEdge.name = "O2";
    oxygenEdge.pointUnit = oxygenEdge.pointUnitL = 0x01; // 1 decimal, vol%
    oxygenEdge.full = oxygenEdge.fullL = 250;
    oxygenEdge.ratio = 0xFEFE;
    return {
        // Benzene: 0-50.0 ppm and 0-1000 ppb, always shown in ppm.
        {"benzene",
         valuecases::benzene(),
         {{5, "0.5", "0.5"},
          {kSecondRange | 40, "0.040", "0.040"},
          {kSecondRange | 150, "0.150", "0.150"},
          {kSecondRange | 951, "0.951", "0.951"},
          {255, "25.5", "25.5"}}},
        // Methane 0-100 %LEL (whole steps) and 0-100.0 vol%, 100 %LEL = 5.0 vol%.
        {"methane, %LEL first",
         valuecases::methane(),
         {{5, "5", "0.25"}, {kSecondRange | 15, "30", "1.5"}, {12, "12", "0.60"}, {3, "3", "0.15"}}},
        {"IR methane, vol% first",
         valuecases::irMethane(),
         {{20, "40", "2.0"}, {kSecondRange | 5, "5", "0.25"}, {kSecondRange | 95, "95", "4.75"}}},
        // CO: 0-500 ppm in whole steps, 0-50.0 in its second range.
        {"CO",
         coOneUnit(),
         {{25, "25", "25"},
          {150, "150", "150"},
          {199, "199", "199"},
          {200, "200", "200"},
          {250, "250", "250"},
          {kSecondRange | 255, "25.5", "25.5"}}},
        // Two units that do not convert: each reading by its own number and,
        // when it is of the range not shown, its own unit.
        {"IR methane without a 100 %LEL concentration",
         notConverting,
         {{20, "2.0 vol%", "2.0"}, {kSecondRange | 5, "5", "5 %LEL"}, {500, "50.0 vol%", "50.0"}}},
        {"methane with a 100 %LEL concentration of 0",
         catNotConverting,
         {{5, "5", "5 %LEL"}, {kSecondRange | 15, "1.5 vol%", "1.5"}}},
        // At the edges. 0-5.00 vol% and 0-100 %LEL that do not convert: a
        // reading beside the other range is capped only at its own range's
        // full scale; a point on a top line reads what the table lists.
        {"IR 0-5.00 vol% and 0-100 %LEL without a 100 %LEL concentration",
         irEdge,
         {{kSecondRange | 40, "40", "40 %LEL", 40},
          {kSecondRange | 100, "100 %LEL", "100 %LEL", 100},
          {500, "5.00 vol%", "5.00 vol%", 5},
          {300, "3.00 vol%", "3.00"}}},
        // The same with 100 %LEL = 5.00 vol%.
        {"HC 0-5.00 vol% and 0-100 %LEL",
         hcEdge,
         {{500, "5.00 vol%", "5.00 vol%"},
          {kSecondRange | 100, "100 %LEL", "100 %LEL"},
          {250, "50.0", "2.50"}}},
        // 7.5 vol% is 150 %LEL, drawn on the %LEL range's top line.
        {"methane at 7.5 vol%",
         valuecases::methane(),
         {{kSecondRange | 75, "7.5 vol%", "7.5"},
          {kSecondRange | 50, "5.0 vol%", "5.0"},
          {100, "100 %LEL", "5.00"}}},
        // Oxygen 0-25.0 vol%: 25.5 is listed as OVER.
        {"oxygen",
         oxygenEdge,
         {{255, "OVER", "OVER"}, {250, "25.0 vol%", "25.0 vol%"}, {209, "20.9", "20.9"}}},
    };
}

} // namespace

MORVEX_LOCALE_RUNS(ReadoutAsLogged, Japanese);

TEST(ReadoutAsLogged, BrowseGraphReadsEachReadingAsTheTableListsIt)
{
    const auto cases = readoutCases();
    TrendDataScope scope;
    QList<IntervalEncoder::Log> logs;
    for (size_t k = 0; k < cases.size(); ++k) {
        const auto &c = cases[k];
        logs << longtrend::trend(
            quint16(700 + k), quint8(1 + k), c.gas, [&c](int i) { return c.readings[size_t(i)].word; },
            int(c.readings.size()));
    }
    const auto stored = longtrend::storeAndReload(scope, logs);
    ASSERT_EQ(stored.size(), cases.size());

    const auto colours = modSettings::GraphColors;
    modSettings::GraphColors = {0xFF0000, 0x0080FF, 0x0000FF, 0x00FF00, 0xFF00FF, 0x00F7F7, 0x808080, 0};
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const bool japanese = language == modMain::TextLanguage::Japanese;
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        LanguageScope texts(language);
        LocaleScope locale{japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                    : QLocale(QLocale::English, QLocale::UnitedStates)};
        GraphViewHost host;
        BrowsePanel panel(host, nullptr);
        host.panel = &panel;
        panel.ApplyLanguageTexts();
        panel.resize(1000, 620);
        panel.show();
        for (const auto &[day, log] : stored) {
            const ReadoutCase &c = cases[size_t(day - 1)];
            SCOPED_TRACE(c.what);
            const int slot = longtrend::slotOf(c.gas);
            host.state.SelectedLog.Types = 1;
            host.state.SelectedLog.Interval = log;
            panel.optBrowse[1]->setChecked(true);
            panel.Graph->DrawTrendGraph(false, false);
            host.LayoutBrowse();
            uclQtzGraph &g = *panel.qtzGraph;
            ASSERT_EQ(g.SampleCount(), int(c.readings.size()));
            for (const int option : {0, 1}) {
                SCOPED_TRACE(option == 0 ? "%LEL option" : "vol% option");
                panel.optIr[size_t(option)]->click();
                qtzgraph::GraphData d = g.data();
                for (size_t i = 0; i < c.readings.size(); ++i) {
                    const QString line = g.ValueName(slot) + QStringLiteral(" : ") +
                                         QLatin1String(option == 0 ? c.readings[i].lel : c.readings[i].vol) +
                                         QStringLiteral("\r\n");
                    const QString readout = qtzgraph::CursorReadout(d, int(i));
                    EXPECT_TRUE(readout.contains(line))
                        << line.toStdString() << " in " << readout.toStdString();
                    EXPECT_FALSE(readout.contains(g.ValueName(slot) + QStringLiteral(" : -----")))
                        << readout.toStdString();
                    if (c.readings[i].drawn >= 0) {
                        EXPECT_FLOAT_EQ(d.valueY(slot, int(i)), c.readings[i].drawn) << i;
                    }
                }
            }
        }
        // A picture at the cursor on the lone vol% reading of the channel
        // whose units do not convert, with %LEL chosen.
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            host.state.SelectedLog.Interval = stored.at(5);
            panel.Graph->DrawTrendGraph(false, false);
            host.LayoutBrowse();
            panel.optIr[0]->click();
            if (!panel.chkBrowse[8]->isChecked())
                panel.chkBrowse[8]->click();
            cursorTo(*panel.qtzGraph, 2);
            panel.grab().save(
                QDir(shots).filePath(QStringLiteral("readout-not-converting-%1.png")
                                         .arg(japanese ? QStringLiteral("jp") : QStringLiteral("en"))));
            host.state.SelectedLog.Interval = stored.at(1);
            panel.Graph->DrawTrendGraph(false, false);
            host.LayoutBrowse();
            cursorTo(*panel.qtzGraph, 2);
            panel.grab().save(
                QDir(shots).filePath(QStringLiteral("readout-benzene-%1.png")
                                         .arg(japanese ? QStringLiteral("jp") : QStringLiteral("en"))));
            // At the edges: 40 %LEL beside 0-5.00 vol% with vol% chosen, and
            // 5.00 vol% on the %LEL top line.
            const struct {
                int day, option, point;
                const char *name;
            } edges[] = {{7, 1, 0, "readout-edge-ir"}, {8, 0, 0, "readout-edge-hc"}};
            for (const auto &e : edges) {
                host.state.SelectedLog.Interval = stored.at(e.day);
                panel.Graph->DrawTrendGraph(false, false);
                host.LayoutBrowse();
                panel.optIr[size_t(e.option)]->click();
                cursorTo(*panel.qtzGraph, e.point);
                panel.grab().save(QDir(shots).filePath(
                    QStringLiteral("%1-%2.png")
                        .arg(QLatin1String(e.name), japanese ? QStringLiteral("jp") : QStringLiteral("en"))));
            }
        }
    }
    modSettings::GraphColors = colours;
}

// 23,000 readings of one range and a lone reading of the other, on a channel
// whose units do not convert, in either channel order: the lone reading is
// drawn by its number at its time on screen and on paper, under the option
// of either unit, and every reading is drawn.
TEST(ReadoutAsLogged, LoneReadingOfTheOtherRangeDrawnWhereUnitsDoNotConvert)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    constexpr int kCount = 23000, kLone = 17777;
    IntervalEncoder::GasEntry ir = valuecases::irMethane();
    ir.ratio = 0xFEFE;
    IntervalEncoder::GasEntry cat = valuecases::methane();
    cat.ratio = 0;
    const struct {
        const char *what;
        IntervalEncoder::GasEntry gas;
        std::function<quint16(int)> code;
        float lone, usual[2]; // as drawn: the lone reading, the others
        const char *loneLel, *loneVol;
    } cases[] = {
        // vol% first: 20 and 21 %LEL with one 50.0 vol%.
        {"vol% first",
         ir,
         [](int i) { return i == kLone ? quint16(500) : quint16(kSecondRange | (i % 2 ? 21 : 20)); },
         50,
         {20, 21},
         "CH4 : 50.0 vol%\r\n",
         "CH4 : 50.0\r\n"},
        // %LEL first: 2.0 and 2.1 vol% with one 50 %LEL.
        {"%LEL first",
         cat,
         [](int i) { return i == kLone ? quint16(50) : quint16(kSecondRange | (i % 2 ? 21 : 20)); },
         50,
         {2, 2.1f},
         "CH4 : 50\r\n",
         "CH4 : 50 %LEL\r\n"},
    };
    TrendDataScope scope;
    QList<IntervalEncoder::Log> logs;
    for (size_t k = 0; k < std::size(cases); ++k)
        logs << longtrend::trend(quint16(800 + k), quint8(1 + k), cases[k].gas, cases[k].code, kCount);
    const auto stored = longtrend::storeAndReload(scope, logs);
    ASSERT_EQ(stored.size(), std::size(cases));
    for (const auto &[day, log] : stored) {
        const auto &c = cases[size_t(day - 1)];
        SCOPED_TRACE(c.what);
        const int slot = longtrend::slotOf(c.gas);
        ASSERT_EQ(log->DataCount(), kCount);
        ASSERT_LE(log->GasListInfo(slot, 18).toFloat(), 0);
        for (const qint16 ir : {kReadLel, kReadVol}) {
            SCOPED_TRACE(ir == kReadLel ? "%LEL option" : "vol% option");
            // On screen.
            uclQtzGraph screen;
            const BrowseGraphPlot::TrendPlot plot = BrowseGraphPlot::PlotInterval(*log, -10132, ir);
            TrendPlotValues::AddSeries(screen, plot.series[size_t(slot)]);
            for (size_t p = 0; p < plot.x.size(); ++p) {
                screen.setValueX(int(p), plot.x[p]);
                screen.setValueY(0, int(p), plot.y[size_t(slot)][p]);
                screen.setReadout(0, int(p), plot.readouts[size_t(slot)][p]);
            }
            screen.setSampleCount(qint16(plot.x.size()));
            // On paper.
            const ReportRequest r = printedgraph::IntervalGraph(log, -10132, ir);
            frmPrint report(r);
            report.LoadPrintGraph(true, true);
            const int series[] = {0, slot};
            const uclQtzGraph *graphs[] = {&screen, &report.qtzPrint()};
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(k == 0 ? "screen" : "paper");
                qtzgraph::GraphData d = graphs[k]->data();
                int lone = -1;
                for (int p = 0; p < d.SampleCount(); ++p) {
                    const float y = d.valueY(series[k], p);
                    if (d.valueX(p) == log->DateTimes(kLone)) {
                        lone = p;
                        EXPECT_FLOAT_EQ(y, c.lone);
                    } else {
                        ASSERT_TRUE(y == c.usual[0] || y == c.usual[1]) << p << ": " << y;
                    }
                }
                ASSERT_GE(lone, 0);
                if (k == 0) {
                    const QString readout = qtzgraph::CursorReadout(d, lone);
                    EXPECT_TRUE(readout.contains(QLatin1String(ir == kReadLel ? c.loneLel : c.loneVol)))
                        << readout.toStdString();
                }
            }
        }
    }
}
