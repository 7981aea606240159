// The trend search window's readout at the edges of the ranges, on an alarm
// trend stored through the store sequence: a reading of a gas whose two
// units do not convert is capped, if at all, at its own range's full scale
// (40 %LEL beside a 0-5.00 vol% range reads 40 %LEL, not 5), and a point
// drawn on a top line reads what the window's own table lists for the
// sample ("OVER", or the logged reading with its unit), under both IR
// options, in English and in Japanese under a Japanese locale. With
// MORVEX_SHOTS set to a folder the window is saved there at such a point.
#include "AlarmEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "ValueCaseImages.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/StoreDatabase.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/TrendPlotValues.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QKeyEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <array>

namespace {

using valuecases::kSecondRange;
constexpr quint16 kEdgeLogNo = 9;
constexpr int kEdgeSlots = 4;
constexpr quint16 kNoValue = 0xFFFF;

// IR: 0-5.00 vol% and 0-100 %LEL without a 100 %LEL concentration (units
// that do not convert); HC: the same with 100 %LEL = 5.00 vol%; O2 0-25.0
// vol%; CH4: 0-100 %LEL and 0-100.0 vol%, 100 %LEL = 5.0 vol%.
IntervalEncoder::GasEntry edgeGas(int slot, const char *name, quint16 full, quint8 pointUnit, quint16 fullL,
                                  quint8 pointUnitL, quint16 ratio)
{
    IntervalEncoder::GasEntry g;
    g.code = quint8(2 + slot);
    g.name = name;
    g.full = full;
    g.pointUnit = pointUnit;
    g.desit = 1;
    g.fullL = fullL;
    g.pointUnitL = pointUnitL;
    g.desitL = 1;
    g.ratio = ratio;
    return g;
}

// The words of samples 0..3, repeated over the trend, and what the readout
// reads at each with the IR option captioned %LEL and vol%.
struct EdgeReading {
    quint16 word;
    const char *lel, *vol;
};
struct EdgeSample {
    std::array<EdgeReading, kEdgeSlots> slot;
};
const EdgeSample kEdgeSamples[] = {
    {{{{kSecondRange | 40, "40", "40 %LEL"},
       {500, "5.00 vol%", "5.00 vol%"},
       {255, "OVER", "OVER"},
       {kSecondRange | 75, "7.5 vol%", "7.5"}}}},
    {{{{500, "5.00 vol%", "5.00 vol%"},
       {kSecondRange | 100, "100 %LEL", "100 %LEL"},
       {250, "25.0 vol%", "25.0 vol%"},
       {100, "100 %LEL", "5.00"}}}},
    {{{{kSecondRange | 100, "100 %LEL", "100 %LEL"},
       {250, "50.0", "2.50"},
       {209, "20.9", "20.9"},
       {kSecondRange | 50, "5.0 vol%", "5.0"}}}},
    {{{{300, "3.00 vol%", "3.00"},
       {kSecondRange | 40, "40", "2.00"},
       {208, "20.8", "20.8"},
       {30, "30", "1.50"}}}},
};
constexpr int kPattern = int(std::size(kEdgeSamples));
const char *const kEdgeNames[kEdgeSlots] = {"IR", "HC", "O2", "CH4"};

QByteArray edgeImage()
{
    using namespace IntervalEncoder;
    HeaderA a;
    a.logNo = kEdgeLogNo;
    a.serialNo = "SN-EDGES";
    a.gases = {edgeGas(0, kEdgeNames[0], 500, 0x02, 100, 0x10, 0xFEFE),
               edgeGas(1, kEdgeNames[1], 500, 0x02, 100, 0x10, 50000),
               edgeGas(2, kEdgeNames[2], 250, 0x01, 250, 0x01, 0xFEFE),
               edgeGas(3, kEdgeNames[3], 100, 0x10, 1000, 0x01, 50000)};
    a.start = {24, 6, 3, 9, 0, 0};
    a.interval = 5;
    HeaderB b;
    b.logNo = kEdgeLogNo;
    for (int slot = 0; slot < kEdgeSlots; ++slot) {
        LevelEntry e;
        e.code = quint8(18 + slot);
        e.levels = {10, 20, kNoValue, kNoValue, kNoValue, kNoValue};
        b.entries << e;
    }
    QList<AlarmEncoder::Sample> samples;
    // Samples 0 to 7 go through the pattern twice; the rest repeat the last.
    for (int k = 0; k < 2 * kPattern; ++k) {
        AlarmEncoder::Sample s;
        s.mask = 0x0F;
        for (int slot = 0; slot < kEdgeSlots; ++slot)
            s.values[size_t(slot)] = kEdgeSamples[k % kPattern].slot[size_t(slot)].word;
        s.temperature = 215;
        samples << s;
    }
    imagebuilder::ImageBuilder image;
    AlarmEncoder::putBlock(image.bytes(), 0, AlarmEncoder::block(headerA(a), headerB(b), samples));
    return image.bytes();
}

// The readout's text of one series: what stands after "name : " on its line.
QString readoutValue(const QString &readout, const QString &name)
{
    for (const QString &line : readout.split(QStringLiteral("\r\n")))
        if (line.startsWith(name + QStringLiteral(" : ")))
            return line.mid(name.size() + 3);
    return QStringLiteral("(no line)");
}

} // namespace

MORVEX_LOCALE_RUNS(EdgeReadoutTrendSearch, Japanese);

TEST(EdgeReadoutTrendSearch, TopLinePointsAndOtherRangeReadingsReadWhatTheTableLists)
{
    TrendDataScope scope;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(storeimage::storeImage(scope.file(QStringLiteral("EDGES.DAT")), edgeImage()));
    const QList<DbRow> rows =
        queryRows(AppGlobals::DatabasePath,
                  QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 2 ORDER BY SeqNo"));
    ASSERT_EQ(rows.size(), 1);
    TrendSearchRequest request;
    request.seqNo = rows[0].value(QStringLiteral("SeqNo")).toLongLong();
    request.modelName = rows[0].value(QStringLiteral("Model")).toString();
    request.seriesChecked = {true, true, true, true, true, true, true, true};
    request.tableChosen = false;
    request.graphChosen = true;

    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const bool japanese = language == modMain::TextLanguage::Japanese;
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        UserScope user(language);
        TrendSearchKeep keep;
        frmIntermittence w(keep);
        w.setModelName(request.modelName);
        w.setUnitIR(TrendPlotValues::kRangeLel);
        w.Form_Load(request, QSize(1000, 700));
        ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
        uclQtzGraph &g = *w.qtzGraph;
        ASSERT_EQ(g.SampleCount(), AlarmEncoder::kSampleCount);
        const VsGrid &table = *w.vfgBrowse;
        for (const int option : {0, 1}) {
            SCOPED_TRACE(option == 0 ? "%LEL option" : "vol% option");
            w.optIr_Click(option);
            qtzgraph::GraphData d = g.data();
            // A reading that does not convert is drawn where it was logged,
            // capped only at its own range's full scale.
            EXPECT_FLOAT_EQ(d.valueY(0, 0), 40);
            EXPECT_FLOAT_EQ(d.valueY(0, 2), 100);
            for (int k = 0; k < 2 * kPattern; ++k) {
                const QString readout = qtzgraph::CursorReadout(d, k);
                for (int slot = 0; slot < kEdgeSlots; ++slot) {
                    SCOPED_TRACE(::testing::Message() << "sample " << k << ", " << kEdgeNames[slot]);
                    const EdgeReading &r = kEdgeSamples[k % kPattern].slot[size_t(slot)];
                    const QString value = readoutValue(readout, QLatin1String(kEdgeNames[slot]));
                    EXPECT_EQ(value, QLatin1String(option == 0 ? r.lel : r.vol)) << readout.toStdString();
                    // A reading named with a unit or as OVER is the table's cell.
                    if (value.contains(QLatin1Char(' ')) || value == QLatin1String("OVER")) {
                        EXPECT_EQ(value, table.TextMatrix(k + 1, slot + 2));
                    }
                }
            }
        }
        // Pictures at the cursor on sample 0 (vol%) and sample 1 (%LEL).
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            // The main window's default series colours (red in the low
            // byte), and the largest zoom: the first samples fill the graph.
            const auto colours = modSettings::GraphColors;
            modSettings::GraphColors = {0xFF0000, 0x0080FF, 0x0000FF, 0x00FF00,
                                        0xFF00FF, 0x00F7F7, 0x808080, 0};
            w.resize(1000, 700);
            w.show();
            if (!w.chkBrowse[8]->isChecked())
                w.chkBrowse[8]->click();
            QWidget *picture = g.findChild<QWidget *>(QStringLiteral("picGraph"));
            ASSERT_TRUE(picture);
            for (const int option : {1, 0}) {
                w.optIr_Click(option);
                w.cmbBrowse->setCurrentIndex(w.cmbBrowse->count() - 1);
                w.cmbBrowse_Click();
                for (int target = option == 1 ? 0 : 1; int(g.data().cursorIndex) != target;) {
                    QKeyEvent key(QEvent::KeyPress,
                                  int(g.data().cursorIndex) < target ? Qt::Key_Right : Qt::Key_Left,
                                  Qt::NoModifier);
                    QApplication::sendEvent(picture, &key);
                }
                QApplication::processEvents();
                w.grab().save(QDir(shots).filePath(
                    QStringLiteral("trendsearch-edge-%1-%2.png")
                        .arg(japanese ? QStringLiteral("jp") : QStringLiteral("en"))
                        .arg(option == 0 ? QStringLiteral("lel") : QStringLiteral("vol"))));
            }
            // And a window opened under a 12 pt application font, with vol%
            // chosen and the cursor on sample 0.
            const QFont font = QApplication::font();
            QFont large = font;
            large.setPointSize(12);
            QApplication::setFont(large);
            {
                TrendSearchKeep keep12;
                frmIntermittence w12(keep12);
                w12.setModelName(request.modelName);
                w12.setUnitIR(TrendPlotValues::kRangeVol);
                w12.Form_Load(request, QSize(1000, 700));
                w12.show();
                if (!w12.chkBrowse[8]->isChecked())
                    w12.chkBrowse[8]->click();
                w12.optIr_Click(1);
                w12.cmbBrowse->setCurrentIndex(w12.cmbBrowse->count() - 1);
                w12.cmbBrowse_Click();
                QApplication::processEvents();
                w12.grab().save(
                    QDir(shots).filePath(QStringLiteral("trendsearch-edge-%1-12pt-vol.png")
                                             .arg(japanese ? QStringLiteral("jp") : QStringLiteral("en"))));
            }
            QApplication::setFont(font);
            modSettings::GraphColors = colours;
        }
    }
}
