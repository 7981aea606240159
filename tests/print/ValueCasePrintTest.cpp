// The value-case trends of the shared sample images printed: the table as the
// data view shows it (every reading as logged), and the trend graphs with
// slot 0 empty (each series under its own gas, the temperature kept, slots
// without a gas not drawn, no reading taken through a marker), read back
// from the graph control and from the PDF's text.
#include "PrintSupport.h"
#include "browse/BrowseRecords.h"

#include "shared/LogSchema.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseLoad.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmPrint.h"
#include "ui/shell/ViewState.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace valuecases;

namespace {

constexpr qint16 kCaseLel = -10131, kPpm = -10132, kCaseVol = -10133;
constexpr int kControlRow = 1000;

// The data view's grids as the report's source.
class PanelSource : public ReportSource {
public:
    explicit PanelSource(const BrowseControls &c) : m_c(c) {}
    const VsGridModel *ReportGrid(Grid which) const override
    {
        if (which == Grid::Browse)
            return m_c.vfgBrowse->gridModel();
        if (which == Grid::Summary)
            return m_c.vfgSummary->gridModel();
        return nullptr;
    }

private:
    const BrowseControls &m_c;
};

class ValueCasePrint : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(store());
    }
    // Loads the trend of the kind (and log number) into the data view's grids.
    void load(int types, int logNo = 0)
    {
        const StoredLog s = stored(types, logNo);
        view.SelectedLog.Types = types;
        view.SelectedLog.SeqNo = s.seqNo;
        view.SelectedLog.setModelName(s.model);
        BrowseLoader loader(panel.c, view, host);
        loader.DetailCommand();
        ASSERT_TRUE(host.failure.isEmpty()) << host.failure.toStdString();
    }
    ReportRequest request(int types, bool graph, qint16 unitIr)
    {
        ReportRequest r;
        r.DataType = types;
        r.PrintType = graph ? -1 : 0;
        r.UnitCAT = kPpm;
        r.UnitIR = unitIr;
        r.IntervalData = view.SelectedLog.Interval;
        r.AlarmData = view.SelectedLog.Alarm;
        r.frmObj = &source;
        return r;
    }
    // The pages' text; with MORVEX_SHOTS set, a picture of the first page too.
    QStringList printPdf(const ReportRequest &r, const QString &name)
    {
        const QString path = scope.file(name + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        const ReportPrint::Result result = ReportPrint::PrintOn(r, printer);
        EXPECT_EQ(result.outcome, ReportPrint::Outcome::Printed) << result.error.toStdString();
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            QProcess::execute(
                QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), path,
                 QDir(shots).filePath(QStringLiteral("print-%1-%2").arg(name).arg(int(GetParam())))});
        return printtest::pdfPages(path);
    }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    UserScope language{GetParam()}; // the Japanese case under a Japanese locale
    TrendDataScope scope;
    ViewState view;
    browsetest::QuietHost host;
    browsetest::PanelControls panel;
    PanelSource source{panel.c};
};

int count(const QStringList &pages, const QString &pattern)
{
    const QRegularExpression re(pattern);
    int n = 0;
    for (const QString &p : pages)
        for (auto it = re.globalMatch(p); it.hasNext(); it.next())
            ++n;
    return n;
}

std::set<float> valuesOf(const qtzgraph::GraphData &d, int series)
{
    std::set<float> v;
    for (int p = 0; p < d.SampleCount(); ++p)
        v.insert(d.valueY(series, p));
    return v;
}

} // namespace

MORVEX_LOCALE_RUNS(ValueCasePrint, Japanese);

TEST_P(ValueCasePrint, IntervalTableAsLogged)
{
    load(kIntervalKind);
    const QStringList pages =
        printPdf(request(kIntervalKind, false, kCaseLel), QStringLiteral("interval-table"));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])3 %LEL")), 301 + 2); // the samples, Avg and Min
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])95 %LEL")), 1 + 1);  // the sample and Max
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])5 %LEL")), 1);
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])12 %LEL")), 1);
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])1\\.5 vol%")), 1);
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])150 ppb")), 1);
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])(4|94|96) %LEL")), 0);
    // The table's captions and the summary's labels and values read back as
    // the data view's grids hold them, in the language of the texts.
    const VsGridModel &table = *panel.c.vfgBrowse->gridModel();
    const VsGridModel &summary = *panel.c.vfgSummary->gridModel();
    QStringList drawn;
    for (int col = 0; col < table.Cols(); ++col)
        if (!table.ColHidden(col))
            drawn << table.TextMatrix(0, col);
    for (int row = 8; row < summary.Rows(); ++row) // the block the page prints
        for (int col = 0; col < summary.Cols(); ++col)
            if (!summary.ColHidden(col))
                drawn << summary.TextMatrix(row, col);
    const QString text = pages.join(QLatin1Char(' ')).simplified();
    for (const QString &cell : drawn)
        EXPECT_TRUE(text.contains(cell.simplified())) << cell.toStdString();
}

TEST_P(ValueCasePrint, IntervalGraphKeepsEverySeriesUnderItsGas)
{
    load(kIntervalKind);
    for (const qint16 ir : {kCaseLel, kCaseVol}) {
        SCOPED_TRACE(ir);
        frmPrint report(request(kIntervalKind, true, ir));
        report.LoadPrintGraph(true, true);
        const qtzgraph::GraphData &d = report.qtzPrint().data();
        ASSERT_EQ(d.SeriesBound(), 7);
        EXPECT_TRUE(d.ValueName(0).trimmed().isEmpty());
        EXPECT_EQ(d.ValueName(kMethaneSlot), "CH4");
        EXPECT_EQ(d.ValueName(kBenzeneSlot), "C6H6");
        EXPECT_EQ(d.ValueName(kTemperatureSlot), "Temp.");
        EXPECT_FALSE(d.SampleVisible(0)); // no gas: not drawn
        EXPECT_TRUE(d.SampleVisible(kTemperatureSlot));
        EXPECT_EQ(valuesOf(d, kTemperatureSlot), (std::set<float>{21.5f}));
        // The option captioned %LEL shows methane's %LEL range (its first),
        // the one captioned vol% its vol% range; benzene, whose ranges are
        // neither, keeps its first range's ppm (150 ppb is 0.15 ppm).
        if (ir == kCaseLel) {
            EXPECT_EQ(d.series(kMethaneSlot).unit, "%LEL");
            EXPECT_EQ(valuesOf(d, kMethaneSlot), (std::set<float>{3, 95, 5, 12, 30}));
        } else {
            EXPECT_EQ(d.series(kMethaneSlot).unit, "vol%");
            EXPECT_EQ(d.series(kMethaneSlot).valueFormat, "#0.0"); // its vol% range's decimals
            EXPECT_EQ(valuesOf(d, kMethaneSlot), (std::set<float>{0.15f, 4.75f, 0.25f, 0.6f, 1.5f}));
        }
        EXPECT_EQ(d.series(kBenzeneSlot).unit, "ppm");
        EXPECT_EQ(valuesOf(d, kBenzeneSlot), (std::set<float>{0.5f, 0.15f, 2.5f}));
        // The alarm of the methane channel is marked on the page.
        ASSERT_EQ(d.EventCount(kMethaneSlot), 1);
        EXPECT_EQ(d.EventFlag(kMethaneSlot, 0), "ALARM");
        EXPECT_TRUE(d.EventVisible(kMethaneSlot));
    }
    const QStringList pages =
        printPdf(request(kIntervalKind, true, kCaseLel), QStringLiteral("interval-graph"));
    ASSERT_EQ(pages.size(), 1);
    for (const char *text : {"CH4", "C6H6", "Temp.", "%LEL", "ppm", "ALARM"})
        EXPECT_TRUE(pages[0].contains(QString::fromLatin1(text))) << text;
}

TEST_P(ValueCasePrint, AlarmGraphDrawsNoSlotWithoutAGasAndNoMarker)
{
    load(kAlarmKind);
    frmPrint report(request(kAlarmKind, true, kCaseLel));
    report.LoadPrintGraph(true, true);
    const qtzgraph::GraphData &d = report.qtzPrint().data();
    ASSERT_EQ(d.SeriesBound(), 7);
    ASSERT_EQ(d.SampleCount(), kAlarmSamples);
    EXPECT_EQ(d.ValueName(kMethaneSlot), "CH4");
    EXPECT_EQ(d.ValueName(kBenzeneSlot), "C6H6");
    EXPECT_EQ(d.ValueName(kTemperatureSlot), "Temp.");
    for (int slot : kUnusedSlots) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(d.SampleVisible(slot));
        EXPECT_EQ(valuesOf(d, slot), (std::set<float>{qtzgraph::kNoData}));
    }
    // Methane in %LEL as the option names it; benzene in its first range's ppm.
    EXPECT_FLOAT_EQ(d.valueY(kMethaneSlot, 0), 3);
    EXPECT_FLOAT_EQ(d.valueY(kMethaneSlot, 360), 95);
    EXPECT_FLOAT_EQ(d.valueY(kMethaneSlot, 361), 30); // logged as 1.5 vol%
    EXPECT_FLOAT_EQ(d.valueY(kBenzeneSlot, 0), 0.5f);
    EXPECT_FLOAT_EQ(d.valueY(kBenzeneSlot, 361), 0.15f); // never through the "not used" concentration
    EXPECT_FLOAT_EQ(d.valueY(kTemperatureSlot, 0), 21.5f);
    // The page carries no "Alarm" mark.
    EXPECT_TRUE(d.EventFlag(kControlRow, 360).isEmpty());

    const QStringList pages = printPdf(request(kAlarmKind, true, kCaseLel), QStringLiteral("alarm-graph"));
    ASSERT_EQ(pages.size(), 1);
    for (const char *text : {"CH4", "C6H6", "Temp.", "%LEL", "ppm"})
        EXPECT_TRUE(pages[0].contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(pages[0].contains(QStringLiteral("-10000")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Alarm\n")));
}

TEST_P(ValueCasePrint, SecondRangeWithoutAUnitNamePrintedAsLogged)
{
    // CO's second-range unit stored as Null; its readings there print with
    // the second range's decimals and the first range's unit.
    const StoredLog s = stored(kIntervalKind, kRangeIntervalLogNo);
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        ASSERT_TRUE(
            db.exec(QStringLiteral("UPDATE Log_head SET Gas%1Unit_l = NULL WHERE SeqNo = ?").arg(kCoSlot + 1),
                    {s.seqNo}));
    }
    load(kIntervalKind, kRangeIntervalLogNo);
    const QStringList pages =
        printPdf(request(kIntervalKind, false, kCaseLel), QStringLiteral("range-table"));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])30\\.0 ppm")), 10);
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])25\\.0 ppm")), 10);
    EXPECT_EQ(count(pages, QStringLiteral("-10000")), 0);
    // Methane and the IR channel at 5.0 vol%, ten samples each, between
    // their 5 %LEL runs, and the IR channel's Max.
    EXPECT_EQ(count(pages, QStringLiteral("(?<![0-9.])5\\.0 vol%")), 20 + 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, ValueCasePrint,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
