// The calibration report printed to a PDF file through the report printer:
// every field on the page at its place, the text boxes' line splitting, "1/1".
#include "PdfWords.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/PdfOverlap.h"
#include "ui/print/ReportPrint.h"
#include "ui/report/frmCertificate.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// n characters that pdftotext reads back one for one: the tag, then digits.
QString run(int n, char tag)
{
    QString s(1, QLatin1Char(tag));
    for (int i = 1; i < n; ++i)
        s += QLatin1Char(char('0' + i % 10));
    return s;
}

// The detector's identity of the tests' reports.
void setIdentity(CertificateFields &f, const char *date, const char *number)
{
    f.lblDate_val = QString::fromUtf8(date);
    f.lblNumber_val = QString::fromUtf8(number);
    f.lblSerial_val = "SN-0042";
    f.lblManu_val = "SOVAR MELTO";
    f.lblModel_val = "MORVEX";
    f.lblStation_val = "STATION-A";
    f.lblUser_val = "USER-B";
}

// Prints the report with these fields into an A4 PDF at path, as its Print
// command does; the printer gives the page's printable area afterwards.
void printPdf(const CertificateFields &f, QPrinter &printer, const QString &path)
{
    frmCertificate w;
    w.SetFields(f);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ReportRequest request;
    request.DataType = ReportKind::Certificate;
    request.frmObj = &w;
    const ReportPrint::Result result = ReportPrint::PrintOn(request, printer);
    ASSERT_EQ(result.outcome, ReportPrint::Outcome::Printed) << result.error.toStdString();
}

MORVEX_LOCALE_RUNS(CertificatePdf, Japanese);

TEST(CertificatePdf, EveryFieldAtItsPlaceWithItsLinesSplit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("certificate.pdf");
    CertificateFields f;
    setIdentity(f, "2024/03/01", "0A1B-17");
    f.lblGas = {"CO(ppm)", "H2S(ppm)", "", "CH4(%LEL)", "", ""};
    f.lblGasRange = {"0-500ppm", "0-100.0ppm", "", "0-100%LEL", "", ""};
    f.lblGasCons = {"100ppm", "25.0ppm", "", "50%LEL", "", ""};
    f.lblGasBefore = {"98ppm", "24.1ppm", "", "48%LEL", "", ""};
    f.lblGasAfter = f.lblGasCons;
    f.lblResult = {"PASS", "FAIL", "", "PASS", "", ""};
    f.txtLABO_NAME = "Lab-Name";                                   // one line
    f.txtLABO_ADR = run(62, 'E') + "\r\nF-line";                   // a long line whole in a two-line box
    f.txtSTD = "Std-1\r\nStd-2\r\nStd-3";                          // the third line is not printed
    f.txtTRACE = run(59, 'A') + "B";                               // 60 characters: 59 and 1
    f.txtENV = run(59, 'C') + "XY\r\ntail";                        // 61 characters before the break: 59, 2
    f.txtOBSERV = run(60, 'D') + "\r\nO2\r\nO3\r\nO4\r\nO5\r\nO6"; // 60 whole; five lines
    f.txtEXEC = "Exec-Name";
    QPrinter printer(QPrinter::HighResolution);
    printPdf(f, printer, path);

    const QList<PdfPage> pages = ReadPdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    const PdfPage &page = pages[0];
    EXPECT_LT(page.width, page.height); // portrait

    // The printable area in points; the page's geometry in twips from it.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    const double W = area.width() * 20 - 2400;
    auto xOf = [&area](double twips) { return area.left() + twips / 20; };

    for (const char *word :
         {"CALIBRATION",  "REPORT",  "2024/03/01",   "0A1B-17",      "SN-0042",   "SOVAR",
          "MELTO",        "MORVEX",  "STATION-A",    "USER-B",       "CO(ppm)",   "0-500ppm",
          "98ppm",        "100ppm",  "FAIL",         "CH4(%LEL)",    "0-100%LEL", "Lab-Name",
          "F-line",       "Std-1",   "Std-2",        "Exec-Name",    "1/1",       "ISSUE",
          "LABORATORY",   "NUMBER",  "TRACEABILITY", "OBSERVATIONS", "EXECUTOR",  "USED",
          "Manufacturer", "Reading", "Result"})
        EXPECT_TRUE(page.find(QString::fromUtf8(word))) << word;
    EXPECT_FALSE(page.find("Std-3"));
    EXPECT_FALSE(page.find("O6"));
    for (const char *line : {"O2", "O3", "O4", "O5"})
        EXPECT_TRUE(page.find(line)) << line;

    // Splits: 59 + 1, 59 + 2 + the next line, 60 whole, 62 whole in a two-line box.
    const PdfWord *a = page.find(run(59, 'A'));
    const PdfWord *b = page.find("B");
    const PdfWord *c59 = page.find(run(59, 'C'));
    const PdfWord *c2 = page.find("XY");
    const PdfWord *tail = page.find("tail");
    const PdfWord *d = page.find(run(60, 'D'));
    const PdfWord *e = page.find(run(62, 'E'));
    ASSERT_TRUE(a && b && c59 && c2 && tail && d && e);
    EXPECT_GT(b->yMin, a->yMax - 1);
    EXPECT_GT(c2->yMin, c59->yMax - 1);
    EXPECT_GT(tail->yMin, c2->yMax - 1);
    // The lines of a three-line box step by the same distance.
    EXPECT_NEAR(tail->yMin - c2->yMin, c2->yMin - c59->yMin, 0.5);

    // Left-aligned box lines start at the value area's edge + 40 twips.
    for (const PdfWord *word : {a, b, c2, d, e})
        EXPECT_NEAR(word->xMin, xOf(1200 + 0.3 * W + 40), 1.5) << word->text.toStdString();
    // Centred fields: the date and the number on the value area's middle, the
    // page number on the table's.
    EXPECT_NEAR(page.find("2024/03/01")->centreX(), xOf(1200 + 0.65 * W), 1.5);
    EXPECT_NEAR(page.find("0A1B-17")->centreX(), xOf(1200 + 0.65 * W), 1.5);
    EXPECT_NEAR(page.find("1/1")->centreX(), xOf(1200 + W / 2), 1.5);
    EXPECT_NEAR(page.find("CALIBRATION")->yMin, area.top() + 1200.0 / 20, 3);
    // The detector values and the gas cells at their columns.
    EXPECT_NEAR(page.find("SN-0042")->xMin, xOf(1200 + 0.45 * W + 40), 1.5);
    const double G = 0.475 * W / 6;
    EXPECT_NEAR(page.find("FAIL")->xMin, xOf(1200 + 0.525 * W + G + 40), 1.5);
    EXPECT_NEAR(page.find("CH4(%LEL)")->centreX(), xOf(1200 + 0.525 * W + 3.5 * G), 1.5);
    EXPECT_NEAR(page.find("Exec-Name")->xMin, xOf(1200 + 0.525 * W + G + 40), 1.5);
    // Everything inside the table, and the page number below everything else.
    const PdfWord *one = page.find("1/1");
    for (const PdfWord &word : page.words) {
        if (&word != one) {
            EXPECT_LT(word.yMin, one->yMin) << word.text.toStdString();
        }
    }
}

TEST(CertificatePdf, SixGasColumnsAndLongCaptionsFitTheirCellsInBothLanguages)
{
    struct Case {
        modMain::TextLanguage language;
        const char *name, *date, *lab;
    };
    const Case cases[] = {
        {modMain::TextLanguage::English, "certificate-en", "3/11/24", "Gas Lab North"},
        {modMain::TextLanguage::Japanese, "certificate-jp", "2024/03/11", "東京校正センター"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope language(c.language);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".pdf");
        CertificateFields f;
        setIdentity(f, c.date, "0a1b2c3d-4e5f-6789-abcd-ef0123456789-12");
        f.lblGas = {"CH4(%LEL)", "O2(vol%)", "CO(ppm)", "H2S(ppm)", "CO2(vol%)", "SO2(ppm)"};
        f.lblGasRange = {"0-100%LEL", "0-25.0vol%", "0-500ppm", "0-100.0ppm", "0-5.00vol%", "0-20.0ppm"};
        f.lblGasCons = {"50%LEL", "20.9vol%", "100ppm", "25.0ppm", "2.50vol%", "10.0ppm"};
        f.lblGasBefore = {"48%LEL", "20.1vol%", "98ppm", "24.1ppm", "2.41vol%", "9.8ppm"};
        f.lblGasAfter = f.lblGasCons;
        f.lblResult = {"PASS", "PASS", "PASS", "FAIL", "PASS", "PASS"};
        f.txtLABO_NAME = QString::fromUtf8(c.lab);
        f.txtEXEC = "Exec-Name";
        QPrinter printer(QPrinter::HighResolution);
        printPdf(f, printer, path);
        pdfoverlap::KeepForALook(path, QString::fromLatin1(c.name) + ".pdf");

        const QList<PdfPage> pages = ReadPdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        const PdfPage &page = pages[0];
        std::vector<pdfoverlap::Box> boxes;
        for (const PdfWord &word : page.words)
            boxes.push_back({word.text, word.xMin, word.yMin, word.xMax, word.yMax});
        EXPECT_EQ(pdfoverlap::Overlaps(boxes), QStringList());

        // Every gas cell a word of its own inside its column; the item
        // captions end before the first gas column.
        const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
        const double W = area.width() * 20 - 2400;
        const double G = 0.475 * W / 6;
        auto xOf = [&area](double twips) { return area.left() + twips / 20; };
        for (int j = 0; j < 6; ++j) {
            const double left = xOf(1200 + 0.525 * W + j * G), right = xOf(1200 + 0.525 * W + (j + 1) * G);
            for (const auto *row :
                 {&f.lblGas, &f.lblGasRange, &f.lblGasCons, &f.lblGasBefore, &f.lblResult}) {
                const QString text = (*row)[size_t(j)];
                const PdfWord *word = nullptr;
                for (const PdfWord &w : page.words)
                    if (w.text == text && w.centreX() > left && w.centreX() < right)
                        word = &w;
                ASSERT_NE(word, nullptr) << text.toStdString() << " in column " << j;
                EXPECT_GT(word->xMin, left) << text.toStdString();
                EXPECT_LT(word->xMax, right) << text.toStdString();
            }
        }
        const PdfWord *calibration = nullptr;
        for (const PdfWord &word : page.words)
            if (word.text == "calibration" && (!calibration || word.xMax > calibration->xMax))
                calibration = &word;
        ASSERT_NE(calibration, nullptr);
        EXPECT_LT(calibration->xMax, xOf(1200 + 0.525 * W));
        for (const char *caption : {"ENVIRONMENTAL", "CONDITIONS", "TRACEABILITY", "Manufacturer"}) {
            const PdfWord *word = page.find(QString::fromLatin1(caption));
            ASSERT_NE(word, nullptr) << caption;
        }
        // The row captions stay left of the heavy label column divider.
        EXPECT_LT(page.find("CONDITIONS")->xMax, xOf(1200 + 0.3 * W));
        EXPECT_GT(page.find("ENVIRONMENTAL")->xMin, xOf(1200));
    }
}

} // namespace
