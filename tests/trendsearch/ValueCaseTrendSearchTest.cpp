// The trend search graph's filling of the value-case alarm trend of the shared
// sample images: slot 0 and the other slots without a gas keep their series
// but draw nothing, every gas stays under its own series, the IR range the
// trend opens in is not chosen by a gas without a 100 %LEL concentration, and
// the readout gives each reading as logged.
#include "graph/RangeChangePoints.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/TrendPlotValues.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace TPV = TrendPlotValues;
using namespace valuecases;

MORVEX_LOCALE_RUNS(ValueCaseTrendSearch, Japanese);

TEST(ValueCaseTrendSearch, AlarmTrendSeriesUnderTheirGasesAndReadAsLogged)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const auto log = reloadAlarm();
    ASSERT_TRUE(log);

    // Benzene reads 150 ppb one interval after the alarm, above its 50 ppm
    // first full scale as a number: no reason to open in vol%.
    EXPECT_EQ(TPV::AlarmIrRange(*log, TPV::kRangeLel), TPV::kRangeLel);

    for (const qint16 ir : {TPV::kRangeLel, TPV::kRangeVol}) {
        SCOPED_TRACE(ir);
        uclQtzGraph g;
        TPV::FillAlarmTrend(g, *log, TPV::kRangePpm, ir);
        ASSERT_EQ(g.SampleDataCount(), 7);
        ASSERT_EQ(g.SampleCount(), kAlarmSamples);
        EXPECT_EQ(g.ValueName(kMethaneSlot), "CH4");
        EXPECT_EQ(g.ValueName(kBenzeneSlot), "C6H6");
        EXPECT_EQ(g.ValueName(kTemperatureSlot), "Temp.");
        for (int slot : kUnusedSlots) {
            EXPECT_FALSE(g.SampleVisible(slot)) << slot;
            EXPECT_FLOAT_EQ(g.data().valueY(slot, 361), qtzgraph::kNoData) << slot;
        }
        qtzgraph::GraphData d = g.data();
        const QString at361 = qtzgraph::CursorReadout(d, 361);
        const QString at0 = qtzgraph::CursorReadout(d, 0);
        // Methane in the unit the option names (its %LEL range is its first,
        // its vol% range its second); benzene in its first range's ppm.
        EXPECT_EQ(g.data().series(kMethaneSlot).unit, ir == TPV::kRangeLel ? "%LEL" : "vol%");
        EXPECT_EQ(g.data().series(kBenzeneSlot).unit, "ppm");
        if (ir == TPV::kRangeLel) {
            EXPECT_TRUE(at361.contains(QStringLiteral("CH4 : 30\r\n"))) << at361.toStdString();
            EXPECT_TRUE(at0.contains(QStringLiteral("CH4 : 3\r\n"))) << at0.toStdString();
        } else {
            EXPECT_TRUE(at361.contains(QStringLiteral("CH4 : 1.5\r\n"))) << at361.toStdString();
            // 3 %LEL, logged in whole %LEL: 0.15 vol%, not the vol% range's 0.2.
            EXPECT_TRUE(at0.contains(QStringLiteral("CH4 : 0.15\r\n"))) << at0.toStdString();
        }
        // 150 ppb, logged in whole ppb: 0.150 ppm.
        EXPECT_TRUE(at361.contains(QStringLiteral("C6H6 : 0.150\r\n"))) << at361.toStdString();
        EXPECT_TRUE(at0.contains(QStringLiteral("C6H6 : 0.5\r\n"))) << at0.toStdString();
        EXPECT_TRUE(at0.contains(QStringLiteral("Temp. : 21.5\r\n"))) << at0.toStdString();
    }
}

TEST(ValueCaseTrendSearch, WindowOffersOnlyTheSlotsWithAGasAndOpensInLel)
{
    modMain::SetTextLanguage(modMain::TextLanguage::English);
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const StoredLog s = stored(kAlarmKind);
    TrendSearchRequest request;
    request.seqNo = s.seqNo;
    request.modelName = s.model;
    request.seriesChecked = {true, true, true, true, true, true, true, true};
    request.tableChosen = false;
    request.graphChosen = true;
    TrendSearchKeep keep;
    frmIntermittence w(keep);
    w.setModelName(s.model);
    w.setUnitIR(TPV::kRangeVol); // whatever the browse graph shows, the trend chooses
    w.Form_Load(request, QSize(1000, 700));
    uclQtzGraph &g = *w.qtzGraph;
    ASSERT_EQ(g.SampleDataCount(), 7);
    EXPECT_EQ(w.UnitIR(), TPV::kRangeLel);
    EXPECT_TRUE(w.optIr[0]->isChecked());
    for (int slot : kUnusedSlots) {
        EXPECT_FALSE(w.chkBrowse[size_t(slot)]->isChecked()) << slot;
        EXPECT_FALSE(g.SampleVisible(slot)) << slot;
    }
    EXPECT_TRUE(g.SampleVisible(kMethaneSlot));
    EXPECT_TRUE(g.SampleVisible(kTemperatureSlot));
    EXPECT_EQ(g.ValueName(kBenzeneSlot), "C6H6");
    EXPECT_FLOAT_EQ(g.data().valueY(kBenzeneSlot, 361), 0.15f); // 150 ppb in its first range's ppm
    // The IR frame for methane alone: benzene's mark stays unlit.
    EXPECT_EQ(w.fraIr->property("Tag").toString(), "True");
    const QColor face = w.palette().color(QPalette::Button);
    EXPECT_EQ(w.lblIrCh[size_t(kBenzeneSlot)]->palette().color(QPalette::Window), face);
    EXPECT_NE(w.lblIrCh[size_t(kMethaneSlot)]->palette().color(QPalette::Window), face);
    modMain::SetTextLanguage(modMain::TextLanguage::System);
}

TEST(ValueCaseTrendSearch, AlarmTrendsOfBothChannelOrdersOpenAndReadInTheOptionsUnit)
{
    // The trends of equal numbers in two ranges: methane with %LEL first and
    // an IR methane channel with vol% first. Each opens in vol%, since one
    // of them reads above its %LEL range one interval after the alarm; each
    // option then shows its own unit on both channels, and the readout says
    // what the table says (12 %LEL reads 12 with %LEL chosen, 0.60 with
    // vol%), in English and in Japanese under a Japanese locale.
    using namespace rangechange;
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese})
        for (const AlarmCase &c : kAlarmCases) {
            const bool japanese = language == modMain::TextLanguage::Japanese;
            SCOPED_TRACE(japanese ? "Japanese" : "English");
            modMain::SetTextLanguage(language);
            LocaleScope locale{japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                        : QLocale(QLocale::English, QLocale::UnitedStates)};
            SCOPED_TRACE(c.what);
            const StoredLog s = stored(kAlarmKind, c.logNo);
            TrendSearchRequest request;
            request.seqNo = s.seqNo;
            request.modelName = s.model;
            request.seriesChecked = {true, true, true, true, true, true, true, true};
            request.tableChosen = false;
            request.graphChosen = true;
            TrendSearchKeep keep;
            frmIntermittence w(keep);
            w.setModelName(s.model);
            w.setUnitIR(TPV::kRangeLel);
            w.Form_Load(request, QSize(1000, 700));
            uclQtzGraph &g = *w.qtzGraph;
            ASSERT_EQ(g.SampleCount(), kAlarmSamples);
            EXPECT_EQ(w.UnitIR(), c.opens);
            EXPECT_TRUE(w.optIr[1]->isChecked());
            EXPECT_EQ(w.fraIr->property("Tag").toString(), "True");
            for (const qint16 ir : {kLel, kVol}) {
                SCOPED_TRACE(ir);
                w.optIr_Click(ir == kLel ? 0 : 1);
                const char *unit = ir == kLel ? "%LEL" : "vol%";
                EXPECT_EQ(g.data().series(kMethaneSlot).unit, unit);
                EXPECT_EQ(g.data().series(kIrSlot).unit, unit);
                EXPECT_EQ(g.data().series(kCoSlot).unit, "ppm");
                for (const AlarmPoint &pt : c.points) {
                    SCOPED_TRACE(pt.sample);
                    EXPECT_FLOAT_EQ(g.data().valueY(kMethaneSlot, pt.sample),
                                    ir == kLel ? pt.methaneLel : pt.methaneVol);
                    EXPECT_FLOAT_EQ(g.data().valueY(kIrSlot, pt.sample), ir == kLel ? pt.irLel : pt.irVol);
                    EXPECT_FLOAT_EQ(g.data().valueY(kCoSlot, pt.sample), pt.co);
                }
                // After the alarm: methane 12 %LEL, the IR channel 20 %LEL (both
                // logged in whole %LEL, steps of 0.05 vol%), CO 30 ppm of its
                // first range (whole ppm); each as the table lists it. One
                // interval after the alarm CO reads 30.0 of its second range.
                qtzgraph::GraphData d = g.data();
                const QString at361 = qtzgraph::CursorReadout(d, 361);
                EXPECT_TRUE(at361.contains(QStringLiteral("CO : 30.0\r\n"))) << at361.toStdString();
                const QString at362 = qtzgraph::CursorReadout(d, 362);
                const QStringList lines =
                    ir == kLel ? QStringList{"CH4 : 12\r\n", "CH4 : 20\r\n", "CO : 30\r\n"}
                               : QStringList{"CH4 : 0.60\r\n", "CH4 : 1.00\r\n", "CO : 30\r\n"};
                for (const QString &line : lines)
                    EXPECT_TRUE(at362.contains(line)) << line.toStdString() << " in " << at362.toStdString();
            }
            // With MORVEX_SHOTS set to a folder, the window in vol% with the
            // cursor's readout one interval after the alarm's next.
            const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
            if (!shots.isEmpty() && QDir().mkpath(shots)) {
                w.resize(1000, 700);
                w.show();
                if (!w.chkBrowse[8]->isChecked())
                    w.chkBrowse[8]->click();
                QWidget *picture = g.findChild<QWidget *>(QStringLiteral("picGraph"));
                ASSERT_TRUE(picture);
                while (int(g.data().cursorIndex) < 362) {
                    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                    QApplication::sendEvent(picture, &right);
                }
                QApplication::processEvents();
                w.grab().save(
                    QDir(shots).filePath(QStringLiteral("trendsearch-readout-%1-%2.png")
                                             .arg(japanese ? QStringLiteral("jp") : QStringLiteral("en"))
                                             .arg(c.logNo)));
            }
        }
    modMain::SetTextLanguage(modMain::TextLanguage::System);
}
