// The leak check table printed on a real page, in English and Japanese: the
// caption row (numbered texts and gas headers with their full scales) and a
// full row of values each stay inside their own columns, nothing runs into
// its neighbour.

#include "PrintSupport.h"

#include "report/PdfWords.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/PdfOverlap.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/frmPrint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using modMain::LoadResText;

// Seven gases and the temperature, as the browse table names them.
const QStringList kGasHeaders{"CH4(100%LEL)",  "O2(25.0vol%)", "CO(500ppm)",  "H2S(100.0ppm)",
                              "CO2(5.00vol%)", "SO2(20.0ppm)", "NH3(100ppm)", "Temperature"};

void printLeakCheck(const QString &path)
{
    printtest::GridSource window;
    QStringList caption{LoadResText(5620), LoadResText(5610), LoadResText(5609), QStringLiteral("  "),
                        LoadResText(5621)};
    caption += kGasHeaders;
    QStringList rows{caption.join('|')};
    for (int i = 1; i <= 3; ++i)
        rows << QStringLiteral("%1|USER-%1-ABCDEFGH|STATION-%1-ABCDE|PEAK|3/11/24 7:41:50 PM|"
                               "100|25.0|500|100.0|5.00|20.0|100|25")
                    .arg(i);
    printtest::fill(window.grid(ReportSource::Grid::Browse), rows);
    ReportRequest request;
    request.DataType = 13;
    request.frmObj = &window;
    frmPrint report(request);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    PainterSurface surface(printer);
    ASSERT_TRUE(surface.Active());
    report.PrintTitle(surface);
    report.PrintGridTable(surface);
    ASSERT_TRUE(surface.EndDoc()) << surface.Failure.toStdString();
}

MORVEX_LOCALE_RUNS(LeakCheckPdf, Japanese);

TEST(LeakCheckPdf, CaptionsAndValuesStayInTheirColumnsInBothLanguages)
{
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope texts(language);
        const QString name = language == modMain::TextLanguage::English ? "leak-en" : "leak-jp";
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(name + ".pdf");
        printLeakCheck(path);
        pdfoverlap::KeepForALook(path, name + ".pdf");
        const QList<PdfPage> pages = ReadPdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        std::vector<pdfoverlap::Box> boxes;
        for (const PdfWord &w : pages[0].words)
            boxes.push_back({w.text, w.xMin, w.yMin, w.xMax, w.yMax});
        EXPECT_EQ(pdfoverlap::Overlaps(boxes), QStringList());
        // Each text a word of its own: nothing printed against its neighbour.
        QStringList expected = kGasHeaders;
        expected << LoadResText(5609).split(' ') << LoadResText(5610).split(' ') << "USER-1-ABCDEFGH"
                 << "STATION-1-ABCDE";
        for (const QString &word : expected)
            EXPECT_NE(pages[0].find(word), nullptr) << word.toStdString();
    }
}

} // namespace
