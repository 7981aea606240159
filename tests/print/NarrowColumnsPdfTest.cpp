// Dates, IDs and gas headers printed in the narrow columns of real pages, in
// English and Japanese, on A4 and Letter paper: the summary block's gas
// columns, the tables with dates and IDs in narrow columns, an interval
// trend's event row, the event lists and the captions of a trend graph's
// events each keep every text whole, readable and apart from its neighbours.

#include "PrintSupport.h"

#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"
#include "report/PdfWords.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainLocale.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/LongTrendSupport.h"
#include "support/PdfOverlap.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/frmPrint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using modMain::LoadResText;
using printtest::GridSource;
using Grid = ReportSource::Grid;

struct Language {
    modMain::TextLanguage texts;
    QLocale locale;
    const char *name;
};
const Language kLanguages[] = {
    {modMain::TextLanguage::English, QLocale(QLocale::English, QLocale::UnitedStates), "en"},
    {modMain::TextLanguage::Japanese, QLocale(QLocale::Japanese, QLocale::Japan), "jp"},
};
struct Paper {
    QPageSize::PageSizeId size;
    const char *name;
};
const Paper kPapers[] = {{QPageSize::A4, "a4"}, {QPageSize::Letter, "letter"}};

// Dates with two-digit months, days and hours: the widest a log holds.
const OaDate kMaxAt = OaDate::fromParts(2024, 12, 28, 23, 58, 59);
const OaDate kMinAt = OaDate::fromParts(2024, 11, 30, 10, 8, 38);

QString generalDate(OaDate d)
{
    return modMain::FormatDateTimeText(d, QStringLiteral("General Date"));
}

// Seven gases and the temperature, as the browse panel heads them.
const QStringList kPdfGasHeaders{"CH4(100%LEL)",  "O2(25.0vol%)", "CO(500ppm)",  "H2S(100.0ppm)",
                                 "CO2(5.00vol%)", "SO2(20.0ppm)", "NH3(100ppm)", "Temperature"};
const QStringList kValues{"100", "25.0", "500", "100.0", "5.00", "20.0", "100", "25"};

// The words of every page of the request printed on a page of the paper (a
// graph filled from the log first, as the print command does).
QList<PdfPage> printed(const ReportRequest &request, const Paper &paper, bool portrait, const QString &name)
{
    frmPrint report(request);
    if (request.PrintType != 0)
        report.LoadPrintGraph(true, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(name + QStringLiteral(".pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(paper.size));
        printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        PainterSurface surface(printer);
        if (!surface.Active())
            return {};
        report.PrintBody(surface);
        if (!surface.EndDoc())
            return {};
    }
    pdfoverlap::KeepForALook(path, name + QStringLiteral(".pdf"));
    return ReadPdfPages(path);
}

// The words of one page that run into each other, "" when none do.
std::string overlaps(const PdfPage &page)
{
    std::vector<pdfoverlap::Box> boxes;
    for (const PdfWord &w : page.words)
        boxes.push_back({w.text, w.xMin, w.yMin, w.xMax, w.yMax});
    return pdfoverlap::Overlaps(boxes).join(QStringLiteral(", ")).toStdString();
}

// The texts of a page as a reader sees them: the words of a line joined with
// a blank wherever the gap between them is no wider than a blank of their
// font (a blank is about 0.27 of a word box's height). Two cells whose texts
// stand no further apart than the words of one text read as one text.
QStringList readTexts(const PdfPage &page)
{
    QList<PdfWord> words = page.words;
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return std::abs(a.yMin - b.yMin) > 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QStringList texts;
    const PdfWord *last = nullptr;
    for (const PdfWord &w : words) {
        const double height = w.yMax - w.yMin;
        if (last && std::abs(w.yMin - last->yMin) <= 1 && w.xMin - last->xMax < 0.3 * height)
            texts.last() += QLatin1Char(' ') + w.text;
        else
            texts << w.text;
        last = &w;
    }
    return texts;
}

// Each text stands on the page on its own as often as it was printed.
void expectApart(const PdfPage &page, const QStringList &texts, int times)
{
    const QStringList read = readTexts(page);
    for (const QString &text : texts)
        EXPECT_EQ(read.count(text), times)
            << text.toStdString() << " in " << read.join(QStringLiteral(" / ")).toStdString();
}

// Runs the check for each language and paper with the language's texts and
// locale in force.
void forEachPage(const std::function<void(const QString &name, const Paper &paper)> &check)
{
    for (const Language &language : kLanguages) {
        LanguageScope texts(language.texts);
        LocaleScope locale(language.locale);
        for (const Paper &paper : kPapers) {
            const QString name =
                QStringLiteral("%1-%2").arg(QLatin1String(language.name), QLatin1String(paper.name));
            SCOPED_TRACE(name.toStdString());
            check(name, paper);
        }
    }
}

// ---- the summary block

// The summary grid of an interval trend or bar hole log with eight gases,
// every one with its maximum and minimum dated.
void fillIntervalSummary(VsGridModel &g)
{
    g.setRows(18);
    g.setCols(9);
    g.setFixedRows(1);
    g.setRowTexts(8, 0, QStringList{QStringLiteral("Gas(FullScale)")} + kPdfGasHeaders);
    const int labels[] = {5613, 5614, 5663, 5615, 5664, 5642, 5643, 5644, 5645};
    for (int r = 9; r <= 17; ++r) {
        QStringList texts{LoadResText(labels[r - 9])};
        for (int c = 0; c < kPdfGasHeaders.size(); ++c)
            texts << (r == 11   ? modMain::FormatDateNoYear(1, kMaxAt)
                      : r == 13 ? modMain::FormatDateNoYear(1, kMinAt)
                                : kValues[c]);
        g.setRowTexts(r, 0, texts);
    }
}

// The alarm trend's summary: seven gases with their set points.
void fillAlarmSummary(VsGridModel &g)
{
    g.setRows(13);
    g.setCols(8);
    g.setFixedRows(1);
    g.setRowTexts(8, 0, QStringList{QStringLiteral("Gas(FullScale)")} + kPdfGasHeaders.mid(0, 7));
    const int labels[] = {5642, 5643, 5644, 5645};
    for (int r = 9; r <= 12; ++r)
        g.setRowTexts(r, 0, QStringList{LoadResText(labels[r - 9])} + kValues.mid(0, 7));
}

std::shared_ptr<clsInterval> pdfIntervalLog()
{
    auto log = std::make_shared<clsInterval>();
    log->setGasBaseInfo(0, QStringLiteral("Tank walk"));
    log->setGasBaseInfo(2, RecordVariant::fromDate(OaDate::fromParts(2023, 1, 5, 7, 0, 0)));
    log->setGasBaseInfo(3, RecordVariant::fromDate(OaDate::fromParts(2023, 2, 6, 7, 0, 0)));
    log->setGasBaseInfo(6, QStringLiteral("MAINTENANCE-TEAM"));
    log->setGasBaseInfo(7, QStringLiteral("NORTH-PLANT-W12"));
    log->setGasBaseInfo(8, QStringLiteral("SN-2024-000123"));
    log->setGasBaseInfo(10, 60);
    return log;
}

MORVEX_LOCALE_RUNS(NarrowColumnsPdf, Japanese);

TEST(NarrowColumnsPdf, SummaryBlockGasColumnsStayApart)
{
    struct Case {
        int kind;
        int gases;
        bool dated;
    };
    const Case cases[] = {{1, 8, true}, {9, 8, true}, {2, 7, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        forEachPage([&](const QString &pageName, const Paper &paper) {
            GridSource window;
            if (c.kind == 2)
                fillAlarmSummary(window.grid(Grid::Summary));
            else
                fillIntervalSummary(window.grid(Grid::Summary));
            // The table below the block: a caption row without gases.
            printtest::fill(window.grid(Grid::Browse), {LoadResText(5620) + '|' + LoadResText(5621)});
            ReportRequest request;
            request.DataType = c.kind;
            request.frmObj = &window;
            request.IntervalData = pdfIntervalLog();
            request.AlarmData = std::make_shared<clsAlarm>();
            const QList<PdfPage> pages =
                printed(request, paper, false, QStringLiteral("summary-%1-%2").arg(c.kind).arg(pageName));
            ASSERT_EQ(pages.size(), 1);
            EXPECT_EQ(overlaps(pages[0]), "");
            if (c.dated)
                expectApart(pages[0],
                            {modMain::FormatDateNoYear(1, kMaxAt), modMain::FormatDateNoYear(1, kMinAt)},
                            c.gases);
            expectApart(pages[0], kPdfGasHeaders.mid(0, c.gases), 1);
        });
    }
}

// ---- tables with dates and IDs in narrow columns

const QString kUser = QStringLiteral("MAINTENANCE-TEAM");
const QString kStation = QStringLiteral("NORTH-PLANT-W12");

TEST(NarrowColumnsPdf, TableDatesAndIdsStayInTheirColumns)
{
    struct Case {
        int kind;
        bool portrait;
        // The browse table's rows, given the two dates as the table shows them.
        std::function<QStringList(const QString &, const QString &)> rows;
    };
    const QString v = kValues.mid(0, 7).join('|');
    const Case cases[] = {
        {3, false,
         [&](const QString &a, const QString &) {
             return QStringList{
                 "h|h|h|h|h|h|h|h|h|h|h",
                 QStringLiteral("1|%1|%2 (Span Hi)|CH4|O2|CO|H2S|CO2|SO2|NH3|7").arg(a, LoadResText(5631)),
                 QStringLiteral("||%1|%2|7").arg(LoadResText(5633), v),
                 QStringLiteral("||%1|%2|7").arg(LoadResText(5634), v)};
         }},
        {10, false,
         [&](const QString &a, const QString &) {
             return QStringList{"h|h|h|h|h|h|h|h|h",
                                QStringLiteral("1|%1|%2|CH4|O2|CO|H2S|CO2|SO2").arg(a, LoadResText(5631)),
                                QStringLiteral("||%1|100|25.0|500|100.0|5.00|20.0").arg(LoadResText(5682)),
                                QStringLiteral("||%1|100|25.0|500|100.0|5.00|20.0").arg(LoadResText(5681)),
                                QStringLiteral("||%1|PASS|FAIL|PASS|-----|PASS|PASS").arg(LoadResText(5683))};
         }},
        {11, false,
         [&](const QString &a, const QString &b) {
             return QStringList{
                 (QStringList{LoadResText(5620), LoadResText(5610), LoadResText(5609), LoadResText(5621)} +
                  kPdfGasHeaders.mid(0, 7))
                     .join('|'),
                 QStringLiteral("12|%1|%2|%3|%4").arg(kUser, kStation, a, v),
                 QStringLiteral("13|%1|%2|%3|%4").arg(kUser, kStation, b, v)};
         }},
        {14, true,
         [&](const QString &a, const QString &b) {
             return QStringList{
                 (QStringList{LoadResText(5620), LoadResText(5621), "Setting", "Value"}).join('|'),
                 QStringLiteral("1|%1|Alarm point 1 (CH4)|10%LEL").arg(a),
                 QStringLiteral("12|%1|Calibration due date|12/31/2025").arg(b)};
         }},
        // The leak check's row number, fitted into its narrow first column,
        // keeps its gap to the user ID.
        {13, false,
         [&](const QString &a, const QString &b) {
             return QStringList{(QStringList{LoadResText(5620), LoadResText(5610), LoadResText(5609), "  ",
                                             LoadResText(5621)} +
                                 kPdfGasHeaders.mid(0, 7))
                                    .join('|'),
                                QStringLiteral("1|%1|%2|PEAK|%3|%4").arg(kUser, kStation, a, v),
                                QStringLiteral("12|%1|%2|BASE|%3|%4").arg(kUser, kStation, b, v)};
         }},
        {16, false,
         [&](const QString &a, const QString &b) {
             return QStringList{
                 "h|h|h|h|h|h",
                 QStringLiteral("12|%1|%2|%3|%4|1.25").arg(kUser, kStation, a, LoadResText(5691)),
                 QStringLiteral("13|%1|%2|%3|%4|1.25").arg(kUser, kStation, b, LoadResText(5692))};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        forEachPage([&](const QString &pageName, const Paper &paper) {
            GridSource window;
            const QString a = generalDate(kMaxAt), b = generalDate(kMinAt);
            printtest::fill(window.grid(Grid::Browse), c.rows(a, b));
            if (c.kind == 3)
                window.grid(Grid::Browse).setColHidden(10, true);
            ReportRequest request;
            request.DataType = c.kind;
            request.frmObj = &window;
            request.HistData = std::make_shared<clsHistory>();
            request.SnapData = std::make_shared<clsSnapShot>();
            request.SettingData = std::make_shared<clsSettingEvent>();
            request.LeakData = std::make_shared<clsLeak>();
            const QList<PdfPage> pages =
                printed(request, paper, c.portrait, QStringLiteral("table-%1-%2").arg(c.kind).arg(pageName));
            ASSERT_EQ(pages.size(), 1);
            EXPECT_EQ(overlaps(pages[0]), "");
            expectApart(pages[0], c.kind == 3 || c.kind == 10 ? QStringList{a} : QStringList{a, b}, 1);
            if (c.kind == 11 || c.kind == 13 || c.kind == 16)
                expectApart(pages[0], {kUser, kStation}, 2);
            if (c.kind == 14) {
                // The value column reaches to the page's edge: printed at the row's size.
                const PdfWord *name = pages[0].find(QStringLiteral("Calibration"));
                const PdfWord *value = pages[0].find(QStringLiteral("12/31/2025"));
                ASSERT_TRUE(name && value);
                EXPECT_NEAR(value->yMax - value->yMin, name->yMax - name->yMin, 0.1);
            }
        });
    }
}

// ---- the interval trend's table

TEST(NarrowColumnsPdf, IntervalEventTextPrintsOnceAcrossTheGasColumns)
{
    forEachPage([&](const QString &pageName, const Paper &paper) {
        // A station ID change stands in every gas column of its row, as the
        // browse table shows it: the cells it coloured left-aligned, the
        // others centred. The longest station ID has sixteen bytes. On paper
        // it prints once, at the row's size, across the gas columns it
        // stands in; the temperature's own text keeps its column.
        const bool japanese = pageName.startsWith(QLatin1String("jp"));
        const QString change =
            QStringLiteral("S ID Change:") +
            (japanese ? QStringLiteral("北タンク第七区画") : QStringLiteral("TANKSFARM-NORTH7"));
        // The summary above holds kMaxAt and kMinAt: the table's own dates.
        const QString a = generalDate(OaDate::fromParts(2025, 10, 17, 18, 45, 12)),
                      b = generalDate(OaDate::fromParts(2025, 10, 17, 18, 46, 12));
        GridSource window;
        fillIntervalSummary(window.grid(Grid::Summary));
        VsGridModel &table = window.grid(Grid::Browse);
        QStringList changeRow{QStringLiteral("2"), b};
        for (int c = 0; c < 6; ++c)
            changeRow << change;
        changeRow << QStringLiteral("-----") << QStringLiteral("x");
        printtest::fill(table,
                        {(QStringList{LoadResText(5620), LoadResText(5621)} + kPdfGasHeaders.mid(0, 6) +
                          QStringList{QStringLiteral("Temperature"), QStringLiteral("zz")})
                             .join('|'),
                         QStringLiteral("1|%1|100|25.0|500|100.0|5.00|20.0|25|x").arg(a), changeRow.join('|'),
                         QStringLiteral("3|%1|100|25.0|500|100.0|5.00|20.0|25|x").arg(b)});
        table.setColHidden(9, true);
        VsGridModel::CellStyle event;
        event.back = QColor(0, 255, 255);
        for (int c = 2; c <= 4; ++c)
            table.setStyle(2, c, event);
        ReportRequest request;
        request.DataType = 1;
        request.frmObj = &window;
        request.IntervalData = pdfIntervalLog();
        const QList<PdfPage> pages =
            printed(request, paper, false, QStringLiteral("interval-%1").arg(pageName));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(overlaps(pages[0]), "");
        expectApart(pages[0], {change}, 1);
        expectApart(pages[0], {a}, 1);
        expectApart(pages[0], {b}, 2);
        // As tall as the values of the rows around it, and within the six
        // gas columns: left of the temperature's "-----" on its row.
        const PdfWord *value = pages[0].find(QStringLiteral("25.0"));
        const PdfWord *id = nullptr;
        for (const PdfWord &w : pages[0].words)
            if (w.text.startsWith(QLatin1String("Change:")))
                id = &w;
        ASSERT_TRUE(value && id);
        const PdfWord *dashes = nullptr;
        for (const PdfWord &w : pages[0].words)
            if (w.text == QLatin1String("-----") && std::abs(w.yMin - id->yMin) < 1)
                dashes = &w;
        ASSERT_TRUE(dashes);
        const PdfWord *word = nullptr; // "ID" of "S ID Change:", in the values' font in either language
        for (const PdfWord &w : pages[0].words)
            if (w.text == QLatin1String("ID") && std::abs(w.yMin - id->yMin) < 1 && w.xMax < id->xMin)
                word = &w;
        ASSERT_TRUE(word);
        EXPECT_NEAR(word->yMax - word->yMin, value->yMax - value->yMin, 0.1);
        EXPECT_LT(id->xMax, dashes->xMin);
    });
}

// ---- event lists

TEST(NarrowColumnsPdf, EventListDatesStayApartFromTheSensorNumbers)
{
    forEachPage([&](const QString &pageName, const Paper &paper) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MORVEX.db"));
        LogDatabase db;
        ASSERT_TRUE(modMain::CreateLogDatabase(path) && db.open(path));
        ASSERT_TRUE(db.exec(
            QStringLiteral("INSERT INTO Log_head (SeqNo, Names, UserID, StationID, SerialNo, Types, Dates, "
                           "FolderID, Model) VALUES (12, 'Sensors', ?, ?, 'SN-7', 8, ?, '-----', 'MORVEX')"),
            {kUser, kStation, DbValue::date(OaDate::fromParts(2023, 1, 5, 7, 0, 0))}));
        ASSERT_TRUE(
            db.exec(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, Dates TEXT, "
                                   "SensorNo TEXT, gasName TEXT, FullScale REAL)")));
        ASSERT_TRUE(
            db.exec(QStringLiteral("INSERT INTO SensorHistory VALUES (1, 12, ?, 'S-0042', 'CO', 500), "
                                   "(2, 12, ?, 'S-0051', 'H2S', 100)"),
                    {DbValue::date(kMinAt), DbValue::date(kMaxAt)}));
        db.close();
        ReportRequest request;
        request.DataType = 8;
        request.SeqNo = 12;
        request.ModelName = QStringLiteral("MORVEX");
        request.DatabasePath = path;
        const QList<PdfPage> pages =
            printed(request, paper, true, QStringLiteral("sensors-%1").arg(pageName));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(overlaps(pages[0]), "");
        expectApart(
            pages[0],
            {generalDate(kMinAt), generalDate(kMaxAt), QStringLiteral("S-0042"), QStringLiteral("S-0051")},
            1);
    });
}

// ---- the trend graph's event captions

// An interval trend of the value cases' methane and benzene, 120 samples ten
// seconds apart, with the warning, the alarm and the STEL alarm of methane
// two seconds apart after sample 60 and an alarm of benzene among them.
IntervalEncoder::Log closeEventsLog()
{
    using namespace IntervalEncoder;
    using namespace valuecases;
    Log log;
    log.headerA = headerA(valuecases::headerA(50, PackedDate{24, 7, 1, 8, 0, 0}, 10));
    log.headerB = headerB(valuecases::headerB(50));
    for (int i = 0; i < 120; ++i) {
        log.words << runWord(kMethaneSlot, quint16(10 + i % 40), 1)
                  << runWord(kBenzeneSlot, quint16(100 + i), 1);
        if (i == 60)
            log.words << eventWord(kMethaneSlot, 1, 1) << eventWord(kMethaneSlot, 3, 2)
                      << eventWord(kBenzeneSlot, 4, 2) << eventWord(kMethaneSlot, 5, 4);
    }
    return log;
}

TEST(NarrowColumnsPdf, GraphCaptionsOfEventsAtNearlyOneMomentStayApart)
{
    TrendDataScope scope;
    const auto stored = longtrend::storeAndReload(scope, {closeEventsLog()});
    ASSERT_EQ(stored.size(), 1u);
    const std::shared_ptr<clsInterval> log = stored.begin()->second;
    ASSERT_EQ(log->EventCount(), 4);
    forEachPage([&](const QString &pageName, const Paper &paper) {
        GridSource window;
        fillIntervalSummary(window.grid(Grid::Summary));
        ReportRequest request;
        request.DataType = 1;
        request.PrintType = -1;
        request.UnitCAT = -10132;
        request.UnitIR = -10131;
        request.frmObj = &window;
        request.IntervalData = log;
        const QList<PdfPage> pages =
            printed(request, paper, false, QStringLiteral("graph-events-%1").arg(pageName));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(overlaps(pages[0]), "");
        // The captions, below the summary (which names the set points, its
        // last row the TWA's).
        const PdfWord *summaryEnd = pages[0].find(LoadResText(5645));
        ASSERT_TRUE(summaryEnd);
        QStringList captions;
        for (const PdfWord &w : pages[0].words)
            if (w.yMin > summaryEnd->yMax)
                captions << w.text;
        EXPECT_EQ(captions.count(QStringLiteral("WARNING")), 1);
        EXPECT_EQ(captions.count(QStringLiteral("ALARM")), 2);
        EXPECT_EQ(captions.count(QStringLiteral("STEL")), 1);
    });
}

// An interval trend of the value cases' methane and benzene, 120 samples ten
// seconds apart, whose benzene row (a row hanging from the plot's top) has
// its alarm and its STEL alarm logged at one second after sample 60, alone
// or some seconds after its warning.
IntervalEncoder::Log oneSecondAlarmsLog(int warningSecondsBefore)
{
    using namespace IntervalEncoder;
    using namespace valuecases;
    Log log;
    log.headerA = headerA(valuecases::headerA(50, PackedDate{24, 7, 1, 8, 0, 0}, 10));
    log.headerB = headerB(valuecases::headerB(50));
    for (int i = 0; i < 120; ++i) {
        log.words << runWord(kMethaneSlot, quint16(10 + i % 40), 1)
                  << runWord(kBenzeneSlot, quint16(100 + i), 1);
        if (i == 60) {
            if (warningSecondsBefore > 0)
                log.words << eventWord(kBenzeneSlot, quint16(9 - warningSecondsBefore), 1);
            log.words << eventWord(kBenzeneSlot, 9, 2) << eventWord(kBenzeneSlot, 9, 4);
        }
    }
    return log;
}

TEST(NarrowColumnsPdf, GraphCaptionsOfAnAlarmAndItsStelAtOneSecondAreAllPrinted)
{
    for (const int warningBefore : {0, 4, 8}) {
        SCOPED_TRACE(warningBefore);
        TrendDataScope scope;
        const auto stored = longtrend::storeAndReload(scope, {oneSecondAlarmsLog(warningBefore)});
        ASSERT_EQ(stored.size(), 1u);
        const std::shared_ptr<clsInterval> log = stored.begin()->second;
        ASSERT_EQ(log->EventCount(), warningBefore > 0 ? 3 : 2);
        forEachPage([&](const QString &pageName, const Paper &paper) {
            GridSource window;
            fillIntervalSummary(window.grid(Grid::Summary));
            ReportRequest request;
            request.DataType = 1;
            request.PrintType = -1;
            request.UnitCAT = -10132;
            request.UnitIR = -10131;
            request.frmObj = &window;
            request.IntervalData = log;
            const QList<PdfPage> pages =
                printed(request, paper, false,
                        QStringLiteral("graph-one-second-%1-%2").arg(pageName).arg(warningBefore));
            ASSERT_EQ(pages.size(), 1);
            EXPECT_EQ(overlaps(pages[0]), "");
            const PdfWord *summaryEnd = pages[0].find(LoadResText(5645));
            ASSERT_TRUE(summaryEnd);
            QStringList captions;
            for (const PdfWord &w : pages[0].words)
                if (w.yMin > summaryEnd->yMax)
                    captions << w.text;
            EXPECT_EQ(captions.count(QStringLiteral("WARNING")), warningBefore > 0 ? 1 : 0);
            EXPECT_EQ(captions.count(QStringLiteral("ALARM")), 1);
            EXPECT_EQ(captions.count(QStringLiteral("STEL")), 1);
        });
    }
}

} // namespace
