// Event captions over random mark timings (fixed seeds): bursts of marks a
// few pixels or seconds apart, lone marks, marks at the plot's edges, on
// every gas row, on the screen graph of a first start and of 1600 x 1000 and
// on a printed page, at the 9 and the 12 pt font, in English and in Japanese
// (the Japanese user's font: Noto Sans CJK JP, or under a Japanese locale the
// one fontconfig gives, Droid Sans Fallback where Noto CJK is missing); rows
// as crowded as a long trend's at any zoom, and denser; and triples of marks
// at one second on adjacent rows, alone and in clusters. Each drawing is
// judged by the ink the font draws on that surface (CaptionInkJudge.h): no
// caption touches what it must not, none stands nearer another mark than its
// own, and none is left out where one of its places is free. The placer's
// quick search of what stands near a place is held to a search anew over
// all of these layouts and rows full of marks. With MORVEX_SHOTS set to a
// folder, pictures of the first layout on each surface are saved there
// (screen PNGs and a PDF page).
#include "graph/CaptionGraph.h"
#include "graph/CaptionInkJudge.h"
#include "graph/RecordingCanvas.h"
#include "shared/modSettings.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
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
#include <QRect>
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
// The screens above and landscape pages at the resolutions printers print
// at, the graph where the report puts it.
const InkSurface kEveryInkSurface[] = {
    kInkSurfaces[0],
    kInkSurfaces[1],
    {"300 dpi page", 300, true, {320, 1500, 15200, 9400}},
    {"600 dpi page", 600, true, {320, 1500, 15200, 9400}},
    {"1200 dpi page", 1200, true, {320, 1500, 15200, 9400}},
};
// Every size the font choice offers, whole points.
std::vector<double> everyFontSize()
{
    std::vector<double> sizes;
    for (int points = int(modSettings::kSmallestFontSize); points <= int(modSettings::kLargestFontSize);
         ++points)
        sizes.push_back(points);
    return sizes;
}

// Words of every ink height: capitals, a minus, parentheses.
const char *const kInkWords[] = {"WARNING", "ALARM",   "STEL",     "TWA",
                                 "OVER",    "STATION", "-WARNING", "Fail(Sen.)"};

// Six gases and the temperature, a sample every ten seconds for four hours
// (or `samples` samples).
constexpr int kFourHours = 4 * 360 + 1;
GraphData inkTrend(int samples = kFourHours)
{
    GraphData d;
    for (int s = 0; s < 7; ++s)
        d.AddSample(QString::fromLatin1(captiongraph::kRowNames[s]), captiongraph::kRowColors[s],
                    QStringLiteral("ppm"), 0, QStringLiteral("#0.0"), 100);
    captiongraph::fillTrend(d, kInkDay, samples, 50, 30);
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
// Rows with runs of marks 1 to 40 screen pixels (15 to 600 twips) apart,
// each gap drawn anew, now and then only a device unit or a few apart, with
// marks logged at one second among them (an alarm and its STEL, two or three
// triangles on one spot); runs of two to thirty marks, some from the plot's
// very edges; and now and then the pair alone with a warning before it.
std::vector<InkMark> everyGapRows(std::mt19937 &rng, double span, double secondsPerUnit,
                                  double secondsPerTwip)
{
    std::uniform_int_distribution<int> runs(1, 3), size(2, 30), word(0, int(std::size(kInkWords)) - 1);
    std::uniform_int_distribution<int> gap(1, 40), kind(0, 7), together(2, 3);
    std::uniform_real_distribution<double> at(0, span);
    std::vector<InkMark> marks;
    for (int s = 0; s < 6; ++s) {
        if (kind(rng) == 0)
            continue; // a row without marks now and then
        if (kind(rng) == 0) {
            // An alarm and its STEL at one second, a warning some pixels before.
            const double t = at(rng);
            marks.push_back(
                {s, std::max(0.0, t - gap(rng) * 15 * secondsPerTwip), QStringLiteral("WARNING")});
            marks.push_back({s, t, QStringLiteral("ALARM")});
            marks.push_back({s, t, QStringLiteral("STEL")});
            continue;
        }
        const int n = runs(rng);
        for (int b = 0; b < n; ++b) {
            const int where = kind(rng);
            const bool fromRight = where == 1;
            double t = where == 0 ? 0 : fromRight ? span : at(rng);
            for (int j = size(rng); j > 0 && t >= 0 && t <= span;) {
                for (int g = kind(rng) < 2 ? together(rng) : 1; g > 0 && j > 0; --g, --j)
                    marks.push_back({s, t, QString::fromLatin1(kInkWords[word(rng)])});
                const double step =
                    kind(rng) == 7 ? gap(rng) * secondsPerUnit : gap(rng) * 15 * secondsPerTwip;
                t += fromRight ? -step : step;
            }
        }
    }
    std::stable_sort(marks.begin(), marks.end(), [](const InkMark &a, const InkMark &b) {
        return a.series != b.series ? a.series < b.series : a.seconds < b.seconds;
    });
    return marks;
}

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

// Rows as dense as the longest trend's and denser, on every row the graph
// draws (the temperature's too): runs of 10 to 150 marks a twentieth of a
// device unit to three units apart, each gap drawn anew, some from the
// plot's very edges; piles of up to 150 marks at one second; now and then a
// row with the most marks a list holds, spread evenly over the whole plot
// (the benchmark's trend: some four to a pixel column at a first start); and
// rows left empty, so that a caption of a crowded run finds the place
// centred on its own triangle free of the rows beside it now and then.
std::vector<InkMark> extremeRows(std::mt19937 &rng, double span, double secondsPerUnit, double)
{
    std::uniform_int_distribution<int> runs(1, 3), size(10, 150), word(0, int(std::size(kInkWords)) - 1);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> at(0, span), apart(0.05, 3.0);
    std::vector<InkMark> marks;
    bool fullRow = false;
    for (int s = 0; s < 7; ++s) {
        const int what = kind(rng);
        if (what < 2)
            continue; // a row without marks
        if (what == 2 && !fullRow) {
            fullRow = true;
            for (int j = 0; j < kMaxEvents; ++j)
                marks.push_back({s, span * j / (kMaxEvents - 1), QString::fromLatin1(kInkWords[word(rng)])});
            continue;
        }
        for (int b = runs(rng); b > 0; --b) {
            const int where = kind(rng);
            const bool fromRight = where == 1, pile = where == 2;
            double t = where == 0 ? 0 : fromRight ? span : at(rng);
            for (int j = size(rng); j > 0 && t >= 0 && t <= span; --j) {
                marks.push_back({s, t, QString::fromLatin1(kInkWords[word(rng)])});
                const double step = pile ? 0 : apart(rng) * secondsPerUnit;
                t += fromRight ? -step : step;
            }
        }
    }
    std::stable_sort(marks.begin(), marks.end(), [](const InkMark &a, const InkMark &b) {
        return a.series != b.series ? a.series < b.series : a.seconds < b.seconds;
    });
    return marks;
}

// Every row the graph draws full: the most marks a list holds, from a
// moment in the plot's first half, each a random fraction of a device unit
// to two units after the one before (the benchmark's trend and denser), now
// and then a pile of them at one second; marks past the plot's end are not
// drawn.
std::vector<InkMark> fullRows(std::mt19937 &rng, double span, double secondsPerUnit, double)
{
    std::uniform_int_distribution<int> word(0, int(std::size(kInkWords)) - 1), kind(0, 99);
    std::uniform_real_distribution<double> start(0, span / 2), apart(0, 2);
    std::vector<InkMark> marks;
    for (int s = 0; s < 7; ++s) {
        double t = start(rng);
        for (int j = 0; j < kMaxEvents; ++j) {
            marks.push_back({s, t, QString::fromLatin1(kInkWords[word(rng)])});
            t += kind(rng) < 3 ? 0 : apart(rng) * secondsPerUnit;
        }
    }
    return marks;
}

// Rows as a gas's alarms log them: now and then a warning, the alarm some
// seconds later with its STEL alarm at the same second or a few after it (in
// either order), an over-range and the return to normal minutes later; on
// another gas an alarm of its own near the same moment, and a lone mark here
// and there.
std::vector<InkMark> alarmEpisodes(std::mt19937 &rng, double span, double, double)
{
    std::uniform_int_distribution<int> episodes(0, 3), coin(0, 1), kind(0, 9);
    std::uniform_int_distribution<int> warningBefore(1, 60), stelAfter(0, 4), minutes(1, 8);
    std::uniform_int_distribution<int> word(0, int(std::size(kInkWords)) - 1), row(0, 5);
    std::uniform_real_distribution<double> at(0, span);
    std::vector<InkMark> marks;
    auto add = [&](int series, double t, const char *text) {
        if (t >= 0 && t <= span)
            marks.push_back({series, t, QString::fromLatin1(text)});
    };
    for (int s = 0; s < 6; ++s) {
        for (int e = episodes(rng); e > 0; --e) {
            const double alarm = at(rng);
            if (kind(rng) < 8)
                add(s, alarm - warningBefore(rng), "WARNING");
            const double stel = alarm + (kind(rng) < 5 ? 0 : stelAfter(rng));
            if (coin(rng)) {
                add(s, alarm, "ALARM");
                add(s, stel, "STEL");
            } else {
                add(s, stel, "STEL");
                add(s, alarm, "ALARM");
            }
            double later = std::max(alarm, stel);
            if (coin(rng))
                add(s, later += 60 * minutes(rng) + kind(rng) * 7, "OVER");
            add(s, later + 60 * minutes(rng) + kind(rng) * 11, kind(rng) < 7 ? "NORMAL" : "-WARNING");
            if (kind(rng) < 3)
                add(row(rng), alarm + 60 * kind(rng) + warningBefore(rng), "ALARM");
        }
        if (kind(rng) < 4)
            add(s, at(rng), kInkWords[word(rng)]);
    }
    std::stable_sort(marks.begin(), marks.end(), [](const InkMark &a, const InkMark &b) {
        return a.series != b.series ? a.series < b.series : a.seconds < b.seconds;
    });
    return marks;
}

// Marks of three gases logged at one second on adjacent rows, as an event
// that reaches three gases at once logs them: a triple every 120 samples
// (20 minutes of the trend's ten-second samples), on rows 0, 1 and 2, then
// on rows 2, 3 and 4, in turn, every third one again two samples later,
// the words an alarm, a STEL alarm and a warning from the top row down,
// turned by a row with each triple; the same every layout.
std::vector<InkMark> issueTriples(std::mt19937 &, double span, double, double)
{
    const char *const words[] = {"ALARM", "STEL", "WARNING"};
    std::vector<InkMark> marks;
    for (int triple = 0; 1200.0 * triple <= span; ++triple) {
        const int first = triple % 2 == 0 ? 0 : 2;
        for (int again = 0; again < (triple % 3 == 0 ? 2 : 1); ++again) {
            const double t = 1200.0 * triple + 20.0 * again + triple % 10;
            if (t > span)
                break;
            for (int r = 0; r < 3; ++r)
                marks.push_back({first + r, t, QString::fromLatin1(words[(triple + r) % 3])});
        }
    }
    std::stable_sort(marks.begin(), marks.end(), [](const InkMark &a, const InkMark &b) {
        return a.series != b.series ? a.series < b.series : a.seconds < b.seconds;
    });
    return marks;
}

// Clusters of triples at random moments: three gases on adjacent rows
// (any three of the six), each a mark at one second, now and then one of
// them a second or two later; one to three triples a cluster, one to three
// samples or one to six pixels apart; now and then a lone mark of another
// gas beside a cluster.
std::vector<InkMark> randomTriples(std::mt19937 &rng, double span, double secondsPerUnit, double)
{
    std::uniform_int_distribution<int> clusters(2, 6), size(1, 3), first(0, 3), samples(1, 3), pixels(1, 6);
    std::uniform_int_distribution<int> word(0, int(std::size(kInkWords)) - 1), kind(0, 9), late(1, 2),
        row(0, 5);
    std::uniform_real_distribution<double> at(0, span);
    std::vector<InkMark> marks;
    auto add = [&](int series, double t) {
        if (t >= 0 && t <= span)
            marks.push_back({series, t, QString::fromLatin1(kInkWords[word(rng)])});
    };
    for (int c = clusters(rng); c > 0; --c) {
        double t = std::floor(at(rng));
        const int rows = first(rng);
        const bool inPixels = kind(rng) < 3;
        for (int n = size(rng); n > 0; --n) {
            for (int r = 0; r < 3; ++r)
                add(rows + r, t + (kind(rng) == 0 ? late(rng) : 0));
            t += inPixels ? pixels(rng) * secondsPerUnit : 10.0 * samples(rng);
        }
        if (kind(rng) < 2)
            add(row(rng), t + pixels(rng) * secondsPerUnit);
    }
    std::stable_sort(marks.begin(), marks.end(), [](const InkMark &a, const InkMark &b) {
        return a.series != b.series ? a.series < b.series : a.seconds < b.seconds;
    });
    return marks;
}

// A surface with its painter and canvas, the graph laid out once.
struct InkGraph {
    const InkSurface &surface;
    GraphData d;
    QImage image;
    QBuffer pdfBytes;
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
    MarkSpriteCache sprites;
    std::unique_ptr<InkRecordingCanvas> canvas;

    InkGraph(const InkSurface &k, const QFont &font, QIODevice *pdfOut = nullptr, int samples = kFourHours)
        : surface(k), d(inkTrend(samples))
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
        // A page no one reads is not written: drawn clipped away, the graph
        // and the marks of every layout are measured and placed as on any
        // page, and the page holds nothing to compress at its end (the
        // graph's curves of four hours each time). A page asked for keeps
        // all.
        if (k.printer && !pdfOut)
            painter.setClipRect(QRect(), Qt::ReplaceClip);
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
int judgeInkLayouts(InkLayout makeMarks, int layouts, int leastShownPerLayout, const QString &shot,
                    const std::vector<InkSurface> &surfaces =
                        std::vector<InkSurface>(std::begin(kInkSurfaces), std::end(kInkSurfaces)),
                    const std::vector<double> &sizes = {9.0, 12.0}, bool someLeftOut = true)
{
    int faults = 0;
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        const QString family = japanese ? japaneseInkFamily() : QString();
        for (const InkSurface &k : surfaces) {
            InkOfTexts inks(k.dpi);
            for (double points : sizes) {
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
                                                         " pt, layout " + std::to_string(layout),
                                                     k.printer ? kPrintedInkPad : 0);
                    faults += t.faults;
                    shown += t.shown;
                    leftOut += t.leftOut;
                }
                // The layouts name most lone marks; bursts leave captions out.
                EXPECT_GT(shown, layouts * leastShownPerLayout) << k.what << ", " << points << " pt";
                if (someLeftOut) {
                    EXPECT_GT(leftOut, 0) << k.what << ", " << points << " pt";
                }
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

MORVEX_LOCALE_RUNS(CaptionInk, JapaneseAndSecondFont);

TEST(CaptionInk, RandomMarkTimingsOnEverySurface)
{
    EXPECT_EQ(judgeInkLayouts(randomInkMarks, 16, 4, QStringLiteral("caption-ink")), 0);
}

TEST(CaptionInk, CrowdedRowsOnEverySurface)
{
    EXPECT_EQ(judgeInkLayouts(crowdedInkRows, 16, 0, QStringLiteral("caption-crowded")), 0);
}

// Rows denser than any trend's at its widest view, where nearly every
// caption is crowded and only the place centred on its own triangle can
// take it: the captions shown keep clear of every other ink, and none is
// left out where that place, or another of its places, is free.
TEST(CaptionInk, ExtremeRowsOnEverySurface)
{
    EXPECT_EQ(judgeInkLayouts(extremeRows, 2, 5, QStringLiteral("caption-extreme")), 0);
}

// Runs 1 to 40 pixels apart with marks at one second among them, at every
// size the font choice offers, on both screens and on pages of 300, 600 and
// 1200 dots per inch.
TEST(CaptionInk, EveryGapAndSizeOnScreensAndPages)
{
    EXPECT_EQ(
        judgeInkLayouts(everyGapRows, 4, 0, QStringLiteral("caption-gaps"),
                        std::vector<InkSurface>(std::begin(kEveryInkSurface), std::end(kEveryInkSurface)),
                        everyFontSize()),
        0);
}

// The placer finds the triangles and the captions near each place from
// where it found them for the caption before; searched anew, it finds the
// same and places every caption alike: over the layouts of every test here
// and rows full of marks, on both screens and on pages of 300 to 1200 dots
// per inch, at 9 and 12 pt, in English and in Japanese.
TEST(CaptionInk, CaptionsSoughtFromTheLastPlaceAreThoseSoughtAnew)
{
    const std::pair<const char *, InkLayout> layouts[] = {
        {"random timings", randomInkMarks}, {"crowded rows", crowdedInkRows}, {"every gap", everyGapRows},
        {"alarm episodes", alarmEpisodes},  {"extreme rows", extremeRows},    {"full rows", fullRows},
        {"triples", issueTriples},          {"random triples", randomTriples}};
    int differences = 0, shown = 0, leftOut = 0;
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        for (const InkSurface &k : kEveryInkSurface) {
            for (double points : {9.0, 12.0}) {
                // Only where the captions go is compared: the surface
                // records the marks and draws nothing.
                const double unit = 1440.0 / k.dpi;
                RecordingCanvas canvas(k.frame.left + k.frame.width, k.frame.top + k.frame.height, unit,
                                       k.printer);
                canvas.SetFont(captiongraph::graphFont(points, japanese ? japaneseInkFamily() : QString()));
                GraphData d = inkTrend();
                ASSERT_TRUE(DrawGraph(d, canvas, k.frame, ScreenPixel{}, GraphStyle{}));
                const double span = d.maxX - d.minX;
                std::mt19937 rng(unsigned(100 * points) + unsigned(k.dpi) + (japanese ? 3u : 0u) +
                                 unsigned(k.frame.width));
                auto draw = [&](const std::vector<InkMark> &marks, CaptionSearch search) {
                    captiongraph::putMarks(d, kInkDay, marks);
                    canvas.clear();
                    DrawEventMarks(d, canvas, GraphStyle{}, search);
                    return canvas.marks;
                };
                for (const auto &[name, makeMarks] : layouts) {
                    for (int layout = 0; layout < 4; ++layout) {
                        const std::vector<InkMark> marks =
                            makeMarks(rng, span, unit / d.scaleX, 1 / d.scaleX);
                        const std::vector<RecordedMark> fromLast = draw(marks, CaptionSearch::FromLast);
                        const std::vector<RecordedMark> anew = draw(marks, CaptionSearch::Anew);
                        const std::string what = std::string(japanese ? "Japanese, " : "English, ") + k.what +
                                                 ", " + std::to_string(int(points)) + " pt, " + name +
                                                 ", layout " + std::to_string(layout);
                        ASSERT_EQ(fromLast.size(), anew.size()) << what;
                        auto caption = [](const RecordedMark &m) {
                            return m.text.isEmpty() ? std::string("left out")
                                                    : "at " + std::to_string(m.textTopLeft.x()) + "," +
                                                          std::to_string(m.textTopLeft.y());
                        };
                        for (size_t i = 0; i < anew.size(); ++i) {
                            const RecordedMark &a = fromLast[i], &b = anew[i];
                            if ((a.triangle != b.triangle || a.text != b.text ||
                                 a.textTopLeft != b.textTopLeft) &&
                                ++differences <= 5)
                                ADD_FAILURE()
                                    << what << ": the caption of the mark at " << b.triangle[0].x() << ","
                                    << b.triangle[0].y() << " " << caption(a)
                                    << " sought from the last place, " << caption(b) << " sought anew";
                            (b.text.isEmpty() ? leftOut : shown) += 1;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
    // Both kinds of caption were there to compare.
    EXPECT_GT(shown, 10000);
    EXPECT_GT(leftOut, 100000);
}

// An alarm and its STEL alarm logged at one second (one spot, one triangle
// to the eye) on an otherwise empty gas row, a hanging one and a standing
// one, alone and with a warning a few pixels before them: there is room for
// every caption, on every surface and at every size, and each is shown.
TEST(CaptionInk, AnAlarmAndItsStelAtOneSecondAreBothShown)
{
    const struct {
        const char *what;
        int warningPixelsBefore; // 0: no warning
    } cases[] = {{"the pair alone", 0},
                 {"a warning a pixel before", 1},
                 {"a warning 4 pixels before", 4},
                 {"a warning 10 pixels before", 10},
                 {"a warning 30 pixels before", 30}};
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        for (const InkSurface &k : kEveryInkSurface) {
            InkOfTexts inks(k.dpi);
            for (double points : everyFontSize()) {
                InkGraph g(k, captiongraph::graphFont(points, japanese ? japaneseInkFamily() : QString()));
                const double span = g.d.maxX - g.d.minX, secondsPerPixel = 15 / g.d.scaleX;
                for (const auto &c : cases) {
                    std::vector<InkMark> marks;
                    // CO hangs from the plot's top, SO2 stands above its bottom.
                    for (const auto &[series, at] : {std::pair{2, span / 3}, std::pair{5, 2 * span / 3}}) {
                        if (c.warningPixelsBefore > 0)
                            marks.push_back({series, at - c.warningPixelsBefore * secondsPerPixel,
                                             QStringLiteral("WARNING")});
                        marks.push_back({series, at, QStringLiteral("ALARM")});
                        marks.push_back({series, at, QStringLiteral("STEL")});
                    }
                    g.drawMarks(marks);
                    std::vector<QString> given;
                    for (const InkMark &m : marks)
                        given.push_back(m.text);
                    const std::string what = std::string(japanese ? "Japanese, " : "English, ") + k.what +
                                             ", " + std::to_string(int(points)) + " pt, " + c.what;
                    const InkTally t = judgeCaptions(g.canvas->marks, g.unit(), g.d.plot, given, inks, what,
                                                     k.printer ? kPrintedInkPad : 0);
                    EXPECT_EQ(t.faults, 0) << what;
                    if (c.warningPixelsBefore == 0) {
                        EXPECT_EQ(t.leftOut, 0) << what;
                    }
                }
            }
        }
    }
}

// Triples of marks at one second on adjacent rows, a triple every 120
// samples and clusters of them two samples apart, and random clusters of
// triples: every caption shown stands a pixel nearer its own triangle than
// any triangle of another row at least, measured between the pixels each
// covers (a caption beside its triangle stands over the next row's), on
// both screens and on pages of 300 to 1200 dots per inch, at 9 and 12 pt,
// in English and in Japanese.
TEST(CaptionInk, TriplesOfMarksAtOneSecondOnAdjacentRows)
{
    const std::vector<InkSurface> surfaces(std::begin(kEveryInkSurface), std::end(kEveryInkSurface));
    EXPECT_EQ(
        judgeInkLayouts(issueTriples, 1, 3, QStringLiteral("caption-triples"), surfaces, {9.0, 12.0}, false),
        0);
    EXPECT_EQ(judgeInkLayouts(randomTriples, 12, 3, QStringLiteral("caption-random-triples"), surfaces,
                              {9.0, 12.0}, false),
              0);
}

// Alarm episodes as the gases log them, a warning seconds before an alarm and
// its STEL alarm: a caption whose place centred on its own triangle is clear
// of every other ink is shown, whatever triangle stands beside its own.
TEST(CaptionInk, AlarmEpisodesOnScreensAndPages)
{
    EXPECT_EQ(
        judgeInkLayouts(alarmEpisodes, 6, 2, QStringLiteral("caption-episodes"),
                        std::vector<InkSurface>(std::begin(kEveryInkSurface), std::end(kEveryInkSurface))),
        0);
}

// An interval trend of one hour at ten seconds: on CO a warning, 27 seconds
// later an alarm and its STEL alarm at one second, an over-range and the
// return to normal minutes later; an alarm on another gas in between. The CO
// alarm's caption is shown on both screens and on pages of 300 to 1200 dots
// per inch, at 9 and 12 pt, in English and in Japanese, with the warning
// that much and a few other spans before it (the STEL alarm listed after the
// alarm, as logged; listed before it, the STEL's caption is the one sure to
// show).
TEST(CaptionInk, AnAlarmSecondsAfterAWarningIsCaptioned)
{
    constexpr int kCo = 2, kMethane = 0;
    // Seconds after the trend's start (08:00:00): 08:32:57, 08:35:42, 08:40:32, 08:37:18.
    constexpr double kAlarmAt = 1977, kOverAt = 2142, kNormalAt = 2432, kMethaneAlarmAt = 2238;
    const struct {
        double warningBefore;
        bool stelFirst;
    } cases[] = {{27, false}, {27, true}, {10, false}, {20, true}, {40, false}, {60, true}};
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        for (const InkSurface &k : kEveryInkSurface) {
            InkOfTexts inks(k.dpi);
            for (double points : {9.0, 12.0}) {
                InkGraph g(k, captiongraph::graphFont(points, japanese ? japaneseInkFamily() : QString()),
                           nullptr, 361);
                for (const auto &c : cases) {
                    const QString alarm = QStringLiteral("ALARM"), stel = QStringLiteral("STEL");
                    const std::vector<InkMark> marks = {
                        {kMethane, kMethaneAlarmAt, alarm},
                        {kCo, kAlarmAt - c.warningBefore, QStringLiteral("WARNING")},
                        {kCo, kAlarmAt, c.stelFirst ? stel : alarm},
                        {kCo, kAlarmAt, c.stelFirst ? alarm : stel},
                        {kCo, kOverAt, QStringLiteral("OVER")},
                        {kCo, kNormalAt, QStringLiteral("NORMAL")}};
                    g.drawMarks(marks);
                    std::vector<QString> given;
                    for (const InkMark &m : marks)
                        given.push_back(m.text);
                    const std::string what = std::string(japanese ? "Japanese, " : "English, ") + k.what +
                                             ", " + std::to_string(int(points)) + " pt, warning " +
                                             std::to_string(int(c.warningBefore)) + " s before" +
                                             (c.stelFirst ? ", STEL listed first" : "");
                    const InkTally t = judgeCaptions(g.canvas->marks, g.unit(), g.d.plot, given, inks, what,
                                                     k.printer ? kPrintedInkPad : 0);
                    EXPECT_EQ(t.faults, 0) << what;
                    ASSERT_EQ(g.canvas->marks.size(), marks.size()) << what;
                    // Of the two marks at one moment, the one listed first
                    // takes its place first: the alarm as the instrument
                    // logs it; where the STEL alarm comes first, it is shown.
                    EXPECT_EQ(g.canvas->marks[2].text, c.stelFirst ? stel : alarm)
                        << what << ": the first caption of the alarm's moment left out";
                    EXPECT_EQ(g.canvas->marks[0].text, alarm) << what << ": the methane alarm left out";
                }
            }
        }
    }
}
