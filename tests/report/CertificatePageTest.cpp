// The printed calibration report page: line splitting of the text boxes,
// the page's geometry on a recording surface, and the page in a PDF file.
#include "ui/report/CertificatePage.h"

#include "PageSurface.h"
#include "ui/report/CertificateFields.h"

#include <gtest/gtest.h>

// Positions are sums of fractions of the page: equal to a hundredth of a twip.
#define EXPECT_AT(a, b) EXPECT_NEAR(a, b, 0.01)

namespace {

using CertificatePage::Segments;
using CertificatePage::Split;

QString chars(int n, char c = 'x')
{
    return QString(n, QLatin1Char(c));
}

struct SplitCase {
    const char *what;
    QString text;
    int boxLines;
    bool single;
    QStringList lines;
    QString rest;
};

TEST(CertificateSplit, BoxesPrintTheirLines)
{
    const QString crlf = "\r\n";
    const SplitCase cases[] = {
        {"empty", "", 2, true, {""}, ""},
        {"59 characters: one line", chars(59), 3, true, {chars(59)}, ""},
        {"60 characters: cut after 59", chars(60), 2, false, {chars(59), "x"}, ""},
        {"60 characters in a three-line box", chars(60), 3, false, {chars(59), "x"}, ""},
        {"two-line box holding three lines", "a" + crlf + "b" + crlf + "c", 2, false, {"a", "b"}, "c"},
        {"long first line whole in a two-line box", chars(100) + crlf + "y", 2, false, {chars(100), "y"}, ""},
        {"long first line cut in a three-line box",
         chars(100) + crlf + "y",
         3,
         false,
         {chars(59), chars(41), "y"},
         ""},
        {"60-character line whole", chars(60) + crlf + "y", 3, false, {chars(60), "y"}, ""},
        {"61-character line cut after 59", chars(61) + crlf + "y", 3, false, {chars(59), "xx", "y"}, ""},
        {"text beginning with a line break", crlf + "abc", 3, false, {"", "abc"}, ""},
        {"a line and its break", "abc" + crlf, 3, false, {"abc", ""}, ""},
        {"a line and its break in a two-line box", "abc" + crlf, 2, false, {"abc", ""}, ""},
        {"six lines in the five-line box",
         "1" + crlf + "2" + crlf + "3" + crlf + "4" + crlf + "5" + crlf + "6",
         5,
         false,
         {"1", "2", "3", "4", "5"},
         "6"},
        {"174 characters fill a three-line box", chars(174), 3, false, {chars(59), chars(59), chars(56)}, ""},
        {"291 characters in the five-line box",
         chars(291),
         5,
         false,
         {chars(59), chars(59), chars(59), chars(59), chars(55)},
         ""},
        {"a cut line ends the three-line box",
         chars(59) + chars(59) + chars(59) + "zz",
         3,
         false,
         {chars(59), chars(59), chars(59)},
         "zz"},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Segments s = Split(c.text, c.boxLines);
        EXPECT_EQ(s.single, c.single);
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_EQ(s.rest, c.rest);
    }
}

TEST(CertificateSplit, TextsThatDoNotPrintWholeAreNamed)
{
    const QString crlf = "\r\n";
    EXPECT_TRUE(CertificatePage::PrintsWhole(chars(116), 2));
    EXPECT_TRUE(CertificatePage::PrintsWhole(chars(60) + crlf + chars(56), 2));
    EXPECT_TRUE(CertificatePage::PrintsWhole("a" + crlf + "b" + crlf, 2)); // a trailing break loses nothing
    EXPECT_FALSE(CertificatePage::PrintsWhole("a" + crlf + "b" + crlf + "c", 2));
    EXPECT_FALSE(CertificatePage::PrintsWhole(chars(61) + crlf + "b", 2)); // would run past the table
    EXPECT_TRUE(CertificatePage::PrintsWhole(chars(61) + crlf + "b", 3));  // cut, nothing lost
    EXPECT_FALSE(CertificatePage::PrintsWhole("1\r\n2\r\n3\r\n4\r\n5\r\n6", 5));

    CertificateFields f;
    EXPECT_TRUE(CertificatePage::Overflowing(f).isEmpty());
    f.txtSTD = "a" + crlf + "b" + crlf + "c";
    f.txtOBSERV = "1\r\n2\r\n3\r\n4\r\n5\r\n6";
    f.txtEXEC = chars(26);
    EXPECT_EQ(CertificatePage::Overflowing(f), (QStringList{"STANDARD OR REGULATION USED", "OBSERVATIONS"}));
}

// ---------------------------------------------------------------- page geometry

// Page 11000 twips wide: L 1200, W 8600; 8 pt text 80 twips high, so R 230
// and T 1660.
constexpr double L = 1200, W = 8600, R = 230, T = 1660;
constexpr double G = 0.475 * W / 6;

CertificateFields sample()
{
    CertificateFields f;
    f.lblDate_val = "2024/03/01";
    f.lblNumber_val = "ID-7";
    f.lblSerial_val = "SN123";
    f.lblManu_val = "SOVAR MELTO";
    f.lblModel_val = "MORVEX";
    f.lblStation_val = "ST";
    f.lblUser_val = "US";
    f.lblGas = {"CO(ppm)", "H2S(ppm)", "", "", "", ""};
    f.lblGasRange = {"0-500ppm", "0-100.0ppm", "", "", "", ""};
    f.lblGasCons = {"100", "25.0", "", "", "", ""};
    f.lblGasBefore = {"98", "24.1", "", "", "", ""};
    f.lblGasAfter = {"100", "25.0", "", "", "", ""};
    f.lblResult = {"PASS", "FAIL", "", "", "", ""};
    f.txtLABO_NAME = "abc";
    f.txtEXEC = "J. Doe";
    return f;
}

TEST(CertificatePageGeometry, FrameRulesAndFixedPlaces)
{
    PageSurface s;
    CertificateFields f = sample();
    f.Label2[5] = "NOT PRINTED";
    CertificatePage::Print(s, f, "Report Face");

    // The frame and the label column divider, heavy.
    ASSERT_FALSE(s.lines.isEmpty());
    const PageLine &frame = s.lines.first();
    EXPECT_TRUE(frame.box);
    EXPECT_AT(frame.x1, L);
    EXPECT_AT(frame.y1, T);
    EXPECT_AT(frame.x2, L + W);
    EXPECT_AT(frame.y2, T + 33.5 * R);
    EXPECT_EQ(frame.width, 10);
    EXPECT_TRUE(s.hasLine(L + 0.3 * W, T, L + 0.3 * W, T + 33.5 * R, 10));
    // Exactly four heavy lines: frame, divider, the rule under the
    // observations and the signature divider.
    int heavy = 0;
    for (const PageLine &l : s.lines)
        heavy += l.width == 10;
    EXPECT_EQ(heavy, 4);
    EXPECT_TRUE(s.hasLine(L, T + 30.4 * R, L + W, T + 30.4 * R, 10));
    EXPECT_TRUE(s.hasLine(L + 0.525 * W + G, T + 30.4 * R, L + 0.525 * W + G, T + 33.4 * R, 10));
    EXPECT_TRUE(s.hasLine(L + 0.525 * W + G, T + 32.4 * R, L + W, T + 32.4 * R, 1));
    // Rules under rows 1 to 4 and the detector's sub-rows.
    for (double units : {1.0, 3.0, 5.0, 7.0, 12.0, 14.0, 17.0, 23.0, 26.0})
        EXPECT_TRUE(s.hasLine(L, T + units * R, L + W, T + units * R, 1)) << units;
    for (double units : {8.0, 9.0, 10.0, 11.0, 18.0, 19.0, 20.0, 21.0, 22.0})
        EXPECT_TRUE(s.hasLine(L + 0.3 * W, T + units * R, L + W, T + units * R, 1)) << units;
    EXPECT_TRUE(s.hasLine(L + 0.45 * W, T + 7 * R, L + 0.45 * W, T + 12 * R, 1));
    // Six gas columns drawn, whether the gas is there or not.
    for (int j = 0; j < 6; ++j)
        EXPECT_TRUE(s.hasLine(L + 0.525 * W + j * G, T + 17 * R, L + 0.525 * W + j * G, T + 23 * R, 1)) << j;

    // Captions and values.
    const PageText *date = s.find("2024/03/01");
    ASSERT_TRUE(date);
    EXPECT_AT(date->x, L + 0.65 * W - 500);
    EXPECT_AT(date->y, T + 50);
    EXPECT_EQ(date->size, 9);
    const PageText *issue = s.find("ISSUE DATE");
    ASSERT_TRUE(issue);
    EXPECT_AT(issue->x, L + 0.15 * W - 500);
    EXPECT_TRUE(issue->bold);
    EXPECT_EQ(issue->size, 8);
    EXPECT_EQ(issue->family, "Report Face");
    const PageText *number = s.find("ID-7");
    ASSERT_TRUE(number);
    EXPECT_AT(number->x, L + 0.65 * W - 200);
    EXPECT_AT(number->y, T + 5 * R + 50 + R / 2);
    // Row labels centred on their rows (8 pt: 80 twips high).
    EXPECT_AT(s.find("LABORATORY NAME")->y, T + R + R - 40);
    EXPECT_AT(s.find("GAS DETECTOR DATA")->y, T + 7 * R + 2.5 * R - 40);
    EXPECT_AT(s.find("CALIBRATION RESULT")->y, T + 17 * R + 2.5 * R - 40);
    EXPECT_AT(s.find("EXECUTOR")->y, T + 30.4 * R + R + 50);

    // Row 6 always reads its two fixed lines.
    EXPECT_EQ(s.count("NOT PRINTED"), 0);
    EXPECT_AT(s.find("STANDARD OR REGULATION")->y, T + 12 * R + 100);
    EXPECT_AT(s.find("USED")->y, T + 12 * R + R + 50);

    // Detector sub-rows: caption and value on each.
    const PageText *manuCaption = s.find("Manufacturer");
    const PageText *manu = s.find("SOVAR MELTO");
    ASSERT_TRUE(manuCaption && manu);
    EXPECT_AT(manuCaption->x, L + 0.3 * W + 40);
    EXPECT_AT(manu->x, L + 0.45 * W + 40);
    EXPECT_AT(manu->y, T + 8 * R + 50);
    EXPECT_FALSE(manuCaption->bold);

    // The result table: the GAS cell centred, the others at the column's edge, 7 pt.
    const PageText *gas = s.find("H2S(ppm)");
    ASSERT_TRUE(gas);
    EXPECT_AT(gas->x, L + 0.525 * W + 1.5 * G - 400);
    EXPECT_AT(gas->y, T + 17 * R + 50);
    EXPECT_EQ(gas->size, 7);
    const PageText *fail = s.find("FAIL");
    ASSERT_TRUE(fail);
    EXPECT_AT(fail->x, L + 0.525 * W + G + 40);
    EXPECT_AT(fail->y, T + 22 * R + 50);
    EXPECT_AT(s.find("GAS")->x, L + 0.3 * W + 0.225 * W / 2 - 150);
    EXPECT_AT(s.find("Result")->x, L + 0.3 * W + 40);

    // A single-line box text, left: centred on the row's middle line.
    const PageText *name = s.find("abc");
    ASSERT_TRUE(name);
    EXPECT_AT(name->x, L + 0.3 * W + 40);
    EXPECT_AT(name->y, T + R + R - 45);
    // The executor below the signature area, and the page number.
    const PageText *exec = s.find("J. Doe");
    ASSERT_TRUE(exec);
    EXPECT_AT(exec->x, L + 0.525 * W + G + 40);
    EXPECT_AT(exec->y, T + 32.4 * R + 50);
    const PageText *page = s.find("1/1");
    ASSERT_TRUE(page);
    EXPECT_AT(page->x, L + W / 2 - 150);
    EXPECT_AT(page->y, T + 33.4 * R + 50);
    EXPECT_EQ(page->size, 9);

    // The surface is left at 9 points, not bold, thin lines.
    EXPECT_EQ(s.Font().pointSizeF(), 9);
    EXPECT_FALSE(s.Font().bold());
    EXPECT_EQ(s.DrawWidth, 1);
}

TEST(CertificatePageGeometry, BoxLinesAtTheirPlacesLeftOrCentred)
{
    const QString crlf = "\r\n";
    CertificateFields f = sample();
    f.txtLABO_ADR = "one" + crlf + "two";
    f.txtTRACE = chars(60, 't'); // 59 + 1
    f.txtOBSERV = "o1" + crlf + "o2" + crlf + "o3" + crlf + "o4" + crlf + "o5" + crlf + "o6";
    f.txtENV = "single";
    {
        PageSurface s;
        CertificatePage::Print(s, f, "Face");
        // Two-line box: top + 100 and top + R.
        EXPECT_AT(s.find("one")->y, T + 3 * R + 100);
        EXPECT_AT(s.find("two")->y, T + 3 * R + R);
        // Three-line box: top + 150, then a row less 100 twips further down.
        EXPECT_AT(s.find(chars(59, 't'))->y, T + 14 * R + 150);
        EXPECT_AT(s.find("t")->y, T + 14 * R + 150 + (R - 100));
        // Five-line box prints the first five lines.
        for (int k = 0; k < 5; ++k)
            EXPECT_AT(s.find(QString("o%1").arg(k + 1))->y, T + 26 * R + 150 + k * (R - 100)) << k;
        EXPECT_EQ(s.count("o6"), 0);
        // A single line of a three-line box centred on the row (9 pt: 90 high).
        EXPECT_AT(s.find("single")->y, T + 23 * R + 1.5 * R - 45);
        for (const char *t : {"one", "two", "o3", "single"})
            EXPECT_AT(s.find(t)->x, L + 0.3 * W + 40) << t;
    }
    f.optLeft = false;
    {
        PageSurface s;
        CertificatePage::Print(s, f, "Face");
        EXPECT_AT(s.find("one")->x, L + 0.65 * W - 150);
        EXPECT_AT(s.find("o3")->x, L + 0.65 * W - 100);
        EXPECT_AT(s.find("t")->x, L + 0.65 * W - 50);
        EXPECT_AT(s.find("abc")->x, L + 0.65 * W - 150);
        // The date and number stay centred; the executor centres on its own area.
        EXPECT_AT(s.find("2024/03/01")->x, L + 0.65 * W - 500);
        EXPECT_AT(s.find("J. Doe")->x, L + 0.525 * W + G + 2.5 * G - 300);
    }
}

TEST(CertificatePageGeometry, EmptyReportStillDrawsTheTable)
{
    PageSurface s;
    CertificateFields f;
    for (QString &c : f.Label2)
        c.clear();
    CertificatePage::Print(s, f, "Face");
    // Every line of a filled page, and the page number.
    PageSurface full;
    CertificatePage::Print(full, sample(), "Face");
    EXPECT_EQ(s.lines.size(), full.lines.size());
    EXPECT_EQ(s.count("1/1"), 1);
    EXPECT_EQ(s.count("STANDARD OR REGULATION"), 1);
}

} // namespace
