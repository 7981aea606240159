// The printed graph of interval trends longer than the graph holds, stored
// through the store sequence and read back by the reload: the page plots
// the samples the screen graph draws, so it runs from the first to the last
// sample and holds each trend's peak, also for a channel whose two units do
// not convert, in either channel order.
#include "PrintSupport.h"
#include "support/LocaleScope.h"
#include "support/LongTrendSupport.h"
#include "support/PrintedGraph.h"
#include "ui/graph/DrawnSamples.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmPrint.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

using longtrend::kSamples;
using longtrend::kSecondRange;

namespace {

constexpr qint16 kTrendLel = -10131, kTrendVol = -10133;

} // namespace

TEST(LongTrendPrint, PrintedWalkKeepsTheLastSampleAndThePeak)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    IntervalEncoder::GasEntry ir = valuecases::irMethane();
    ir.ratio = 0xFEFE;
    IntervalEncoder::GasEntry cat = valuecases::methane();
    cat.ratio = 0;
    const struct {
        const char *what;
        IntervalEncoder::GasEntry gas;
        int peak;
        std::function<quint16(int)> code;
        qint16 irUnit;
        float drawn; // the peak as the page draws it
    } cases[] = {
        // 20 and 90 %LEL with one 50 vol%: at the top line of the %LEL scale.
        {"methane", valuecases::methane(), 40001,
         [](int i) { return i == 40001 ? quint16(kSecondRange | 500) : quint16(i % 2 ? 90 : 20); }, kTrendLel,
         100},
        {"vol% first, units that do not convert", ir, 30002,
         [](int i) { return i == 30002 ? quint16(500) : quint16(i % 2 ? kSecondRange | 90 : 60); }, kTrendVol,
         50},
        {"%LEL first, units that do not convert", cat, 20003,
         [](int i) { return i == 20003 ? quint16(95) : quint16(i % 2 ? kSecondRange | 50 : 20); }, kTrendLel,
         95},
    };
    TrendDataScope scope;
    QList<IntervalEncoder::Log> logs;
    for (size_t k = 0; k < std::size(cases); ++k)
        logs << longtrend::trend(quint16(500 + k), quint8(1 + k), cases[k].gas, cases[k].code);
    const auto stored = longtrend::storeAndReload(scope, logs);
    ASSERT_EQ(stored.size(), std::size(cases));

    for (const auto &[day, log] : stored) {
        const auto &c = cases[size_t(day - 1)];
        SCOPED_TRACE(c.what);
        ASSERT_EQ(log->DataCount(), kSamples);
        const int channel = longtrend::slotOf(c.gas);
        const ReportRequest r = printedgraph::IntervalGraph(log, -10132, c.irUnit);
        frmPrint report(r);
        report.LoadPrintGraph(true, true);
        const qtzgraph::GraphData &d = report.qtzPrint().data();

        // The page plots exactly the samples the screen draws: the first and
        // the last among them.
        const std::vector<qint64> drawn = DrawnTrend::DrawnSamples(*log);
        ASSERT_EQ(d.SampleCount(), int(drawn.size()));
        ASSERT_LE(d.SampleCount(), DrawnTrend::kPointCapacity);
        for (int p = 0; p < d.SampleCount(); ++p)
            ASSERT_EQ(d.valueX(p), log->DateTimes(drawn[size_t(p)])) << p;
        EXPECT_EQ(d.valueX(0), log->DateTimes(0));
        EXPECT_EQ(d.valueX(d.SampleCount() - 1), log->DateTimes(kSamples - 1));

        // The peak at its time; of a channel whose units convert, the
        // highest point (where they do not, the other range's readings
        // stand at their own numbers beside it).
        int top = 0, at = -1;
        for (int p = 0; p < d.SampleCount(); ++p) {
            if (d.valueY(channel, p) > d.valueY(channel, top))
                top = p;
            if (d.valueX(p) == log->DateTimes(c.peak))
                at = p;
        }
        ASSERT_GE(at, 0);
        EXPECT_FLOAT_EQ(d.valueY(channel, at), c.drawn);
        if (c.gas.ratio != 0 && c.gas.ratio != 0xFEFE) {
            EXPECT_EQ(top, at);
        }
    }
}

// A channel whose two units do not convert (the IR channel, vol% first, with
// the "not used" 100 %LEL concentration): 23,000 readings of 20 and 21 %LEL
// and one of 50.0 vol%. The printed page plots every reading by its number
// under either option, the lone one at its time, and prints whole. With
// MORVEX_SHOTS set to a folder, a picture of each page is saved there.
TEST(LongTrendPrint, LoneReadingOfUnitsThatDoNotConvertPrinted)
{
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    constexpr int kCount = 23000, kLone = 17777;
    IntervalEncoder::GasEntry ir = valuecases::irMethane();
    ir.ratio = 0xFEFE;
    TrendDataScope scope;
    const auto stored = longtrend::storeAndReload(
        scope,
        {longtrend::trend(
            900, 1, ir,
            [](int i) { return i == kLone ? quint16(500) : quint16(kSecondRange | (i % 2 ? 21 : 20)); },
            kCount)});
    ASSERT_EQ(stored.size(), 1u);
    const auto log = stored.begin()->second;
    const int channel = longtrend::slotOf(ir);
    for (const qint16 unitIr : {kTrendLel, kTrendVol}) {
        SCOPED_TRACE(unitIr);
        ReportRequest r = printedgraph::IntervalGraph(log, -10132, unitIr);
        {
            frmPrint report(r);
            report.LoadPrintGraph(true, true);
            const qtzgraph::GraphData &d = report.qtzPrint().data();
            bool lone = false;
            for (int p = 0; p < d.SampleCount(); ++p) {
                const float y = d.valueY(channel, p);
                if (d.valueX(p) == log->DateTimes(kLone)) {
                    lone = true;
                    EXPECT_FLOAT_EQ(y, 50);
                } else {
                    ASSERT_TRUE(y == 20 || y == 21) << p << ": " << y;
                }
            }
            EXPECT_TRUE(lone);
        }
        printtest::GridSource window;
        printtest::fill(window.grid(ReportSource::Grid::Summary), {QStringLiteral("CH4")});
        r.frmObj = &window;
        const QString path = scope.file(QStringLiteral("lone-%1.pdf").arg(-unitIr));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        const ReportPrint::Result result = ReportPrint::PrintOn(r, printer);
        EXPECT_EQ(result.outcome, ReportPrint::Outcome::Printed) << result.error.toStdString();
        EXPECT_EQ(printtest::pdfPages(path).size(), 1);
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), path,
                               QDir(shots).filePath(QStringLiteral("print-not-converting-%1").arg(-unitIr))});
    }
}
