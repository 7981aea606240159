// Event captions over random mark timings (fixed seeds): bursts of marks a
// few pixels or seconds apart, lone marks, marks at the plot's edges, on
// every gas row, on the screen graph of a first start and of 1600 x 1000 and
// on a printed page, at the 9 and the 12 pt font, in English and in Japanese
// (the Japanese user's font: Noto Sans CJK JP, or under a Japanese locale the
// one fontconfig gives, Droid Sans Fallback where Noto CJK is missing); and
// rows as crowded as a long trend's at any zoom. Each drawing is judged by the
// ink the font draws on that surface (CaptionInkJudge.h): no caption touches
// what it must not, none stands nearer another mark than its own, and none is
// left out where one of its places is free. With MORVEX_SHOTS set to a
// folder, pictures of the first layout on each surface are saved there
// (screen PNGs and a PDF page).
#include "graph/CaptionGraph.h"
#include "graph/CaptionInkJudge.h"
#include "graph/RecordingCanvas.h"
#include "support/LanguageScope.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphScale.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace qtzgraph;
using namespace captionink;

namespace {

const OaDate kInkDay = OaDate::fromParts(2026, 5, 11, 7, 0, 0);

// A surface the graph is drawn on: the data view's graph at a first start
// and at 1600 x 1000, and a landscape page at 1200 dots per inch with the
// graph below the report's header.
struct InkSurface {
    const char *what;
    int dpi;
    bool printer;
    GraphFrame frame;
};
const InkSurface kInkSurfaces[] = {
    {"first-start screen", 96, false, {0, 0, 649 * 15.0, 363 * 15.0}},
    {"1600 x 1000 screen", 96, false, {0, 0, 1600 * 15.0, 1000 * 15.0}},
    {"page", 1200, true, {320, 1500, 15200, 9400}},
};

// Words of every ink height: capitals, a minus, parentheses.
const char *const kInkWords[] = {"WARNING", "ALARM",   "STEL",     "TWA",
                                 "OVER",    "STATION", "-WARNING", "Fail(Sen.)"};

// Six gases and the temperature, a sample every ten seconds for four hours.
GraphData inkTrend()
{
    GraphData d;
    for (int s = 0; s < 7; ++s)
        d.AddSample(QString::fromLatin1(captiongraph::kRowNames[s]), captiongraph::kRowColors[s],
                    QStringLiteral("ppm"), 0, QStringLiteral("#0.0"), 100);
    captiongraph::fillTrend(d, kInkDay, 4 * 360 + 1, 50, 30);
    return d;
}

using InkMark = captiongraph::RowMark;

// Random marks on the six gas rows: a few bursts per row of one to six marks,
// a second, a few seconds or a few pixels apart, anywhere from the plot's
// first to its last moment; `secondsPerPixel` turns device units into time.
std::vector<InkMark> randomInkMarks(std::mt19937 &rng, double span, double secondsPerPixel, double)
{
    std::uniform_int_distribution<int> bursts(0, 3), size(1, 6), word(0, int(std::size(kInkWords)) - 1);
    std::uniform_int_distribution<int> pixels(1, 40), seconds(0, 4), kind(0, 9);
    std::uniform_real_distribution<double> at(0, span);
    std::vector<InkMark> marks;
    for (int s = 0; s < 6; ++s) {
        const int n = bursts(rng);
        for (int b = 0; b < n; ++b) {
            // Some bursts at the plot's very edges.
            const int where = kind(rng);
            double t = where == 0 ? 0 : where == 1 ? span : at(rng);
            const int m = size(rng);
            // Pixels or seconds apart, the same for the whole burst.
            const bool inPixels = kind(rng) < 6;
            const double step = inPixels ? pixels(rng) * secondsPerPixel : seconds(rng);
            for (int j = 0; j < m; ++j) {
                const double tj = where == 1 ? t - j * step : t + j * step;
                if (tj < 0 || tj > span)
                    break;
                marks.push_back({s, tj, QString::fromLatin1(kInkWords[word(rng)])});
            }
        }
    }
    // Each list in time order, as the owners give it.
    std::stable_sort(marks.begin(), marks.end(), [](const InkMark &a, const InkMark &b) {
        return a.series != b.series ? a.series < b.series : a.seconds < b.seconds;
    });
    return marks;
}

// Rows as crowded as a long trend's at any zoom: on each gas row a run or two
// of marks 5 to 25 screen pixels (75 to 375 twips) apart, each gap drawn
// anew, some runs from the plot's very edges, so that captions left out and
// shown ones stand side by side; `secondsPerTwip` turns twips into time.
std::vector<InkMark> crowdedInkRows(std::mt19937 &rng, double span, double, double secondsPerTwip)
{
    std::uniform_int_distribution<int> runs(1, 2), size(6, 30), word(0, int(std::size(kInkWords)) - 1);
    std::uniform_int_distribution<int> gap(5, 25), kind(0, 5);
    std::uniform_real_distribution<double> at(0, span);
    std::vector<InkMark> marks;
    for (int s = 0; s < 6; ++s) {
        if (kind(rng) == 0)
            continue; // a row without marks now and then
        const int n = runs(rng);
        for (int b = 0; b < n; ++b) {
            const int where = kind(rng);
            const bool fromRight = where == 1;
            double t = where == 0 ? 0 : fromRight ? span : at(rng);
            for (int j = size(rng); j > 0 && t >= 0 && t <= span; --j) {
                marks.push_back({s, t, QString::fromLatin1(kInkWords[word(rng)])});
                const double step = gap(rng) * 15 * secondsPerTwip;
                t += fromRight ? -step : step;
            }
        }
    }
    std::stable_sort(marks.begin(), marks.end(), [](const InkMark &a, const InkMark &b) {
        return a.series != b.series ? a.series < b.series : a.seconds < b.seconds;
    });
    return marks;
}

// A surface with its painter and canvas, the graph laid out once.
struct InkGraph {
    const InkSurface &surface;
    GraphData d = inkTrend();
    QImage image;
    QBuffer pdfBytes;
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
    MarkSpriteCache sprites;
    std::unique_ptr<InkRecordingCanvas> canvas;

    InkGraph(const InkSurface &k, const QFont &font, QIODevice *pdfOut = nullptr) : surface(k)
    {
        if (k.printer) {
            if (!pdfOut)
                pdfBytes.open(QIODevice::WriteOnly);
            pdf = std::make_unique<QPdfWriter>(pdfOut ? pdfOut : &pdfBytes);
            pdf->setResolution(k.dpi);
            pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
            painter.begin(pdf.get());
        } else {
            image = QImage(int(k.frame.width / 15), int(k.frame.height / 15),
                           QImage::Format_ARGB32_Premultiplied);
            image.setDotsPerMeterX(qRound(k.dpi / 0.0254));
            image.setDotsPerMeterY(qRound(k.dpi / 0.0254));
            image.fill(Qt::white);
            painter.begin(&image);
        }
        painter.setFont(font);
        canvas =
            std::make_unique<InkRecordingCanvas>(painter, k.printer, kWhite, k.printer ? nullptr : &sprites);
        EXPECT_TRUE(DrawGraph(d, *canvas, k.frame, ScreenPixel{}, GraphStyle{}));
    }
    double unit() const { return canvas->UnitX(); }
    void drawMarks(const std::vector<InkMark> &marks)
    {
        captiongraph::putMarks(d, kInkDay, marks);
        canvas->marks.clear();
        DrawEventMarks(d, *canvas, GraphStyle{});
    }
};

void saveInkShot(const InkSurface &k, const QFont &font, const std::vector<InkMark> &marks,
                 const QString &name)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty() || !QDir().mkpath(shots))
        return;
    const QString path = QDir(shots).filePath(name);
    if (k.printer) {
        QFile out(path + QStringLiteral(".pdf"));
        if (!out.open(QIODevice::WriteOnly))
            return;
        InkGraph g(k, font, &out);
        g.drawMarks(marks);
        g.painter.end();
        return;
    }
    InkGraph g(k, font);
    g.drawMarks(marks);
    g.painter.end();
    g.image.save(path + QStringLiteral(".png"));
}

// The font a Japanese user's graph is drawn in: under a Japanese locale the
// one fontconfig gives the program for it (Noto Sans CJK JP, or Droid Sans
// Fallback where Noto CJK is not installed), else Noto Sans CJK JP by name.
QString japaneseInkFamily()
{
    return QLocale::system().language() == QLocale::Japanese ? QString() : QStringLiteral("Noto Sans CJK JP");
}

// Marks for one layout: the rows' marks given the plot's span in seconds and
// the seconds of one device unit and of one twip along it.
using InkLayout = std::vector<InkMark> (*)(std::mt19937 &, double span, double secondsPerUnit,
                                           double secondsPerTwip);

// Draws `layouts` layouts on every surface at 9 and 12 pt in both languages
// and judges each; pictures of the first layout of each go to MORVEX_SHOTS
// named after `shot`. Returns the faults found.
int judgeInkLayouts(InkLayout makeMarks, int layouts, int leastShownPerLayout, const QString &shot)
{
    int faults = 0;
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        const QString family = japanese ? japaneseInkFamily() : QString();
        for (const InkSurface &k : kInkSurfaces) {
            InkOfTexts inks(k.dpi);
            for (double points : {9.0, 12.0}) {
                const unsigned seed = unsigned(1000 * points) + unsigned(k.dpi) + (japanese ? 7u : 0u) +
                                      unsigned(k.frame.width);
                InkGraph g(k, captiongraph::graphFont(points, family));
                int shown = 0, leftOut = 0;
                const double span = g.d.maxX - g.d.minX;
                const double secondsPerUnit = g.unit() / g.d.scaleX, secondsPerTwip = 1 / g.d.scaleX;
                std::mt19937 rng(seed);
                for (int layout = 0; layout < layouts; ++layout) {
                    const std::vector<InkMark> marks = makeMarks(rng, span, secondsPerUnit, secondsPerTwip);
                    g.drawMarks(marks);
                    std::vector<QString> given;
                    for (const InkMark &m : marks)
                        given.push_back(m.text);
                    const InkTally t = judgeCaptions(g.canvas->marks, g.unit(), g.d.plot, given, inks,
                                                     std::string(japanese ? "Japanese, " : "English, ") +
                                                         k.what + ", " + std::to_string(int(points)) +
                                                         " pt, layout " + std::to_string(layout));
                    faults += t.faults;
                    shown += t.shown;
                    leftOut += t.leftOut;
                }
                // The layouts name most lone marks; bursts leave captions out.
                EXPECT_GT(shown, layouts * leastShownPerLayout) << k.what << ", " << points << " pt";
                EXPECT_GT(leftOut, 0) << k.what << ", " << points << " pt";
                // A picture of the first layout.
                std::mt19937 first(seed);
                saveInkShot(k, captiongraph::graphFont(points, family),
                            makeMarks(first, span, secondsPerUnit, secondsPerTwip),
                            QStringLiteral("%1-%2-%3-%4pt")
                                .arg(shot, QString::fromLatin1(k.what).replace(u' ', u'-'),
                                     japanese ? QStringLiteral("ja") : QStringLiteral("en"))
                                .arg(int(points)));
            }
        }
    }
    return faults;
}

} // namespace

TEST(CaptionInk, RandomMarkTimingsOnEverySurface)
{
    EXPECT_EQ(judgeInkLayouts(randomInkMarks, 16, 4, QStringLiteral("caption-ink")), 0);
}

TEST(CaptionInk, CrowdedRowsOnEverySurface)
{
    EXPECT_EQ(judgeInkLayouts(crowdedInkRows, 16, 0, QStringLiteral("caption-crowded")), 0);
}
