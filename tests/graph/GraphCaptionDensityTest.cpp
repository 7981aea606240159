// Event captions where marks are dense: many marks on every one of the seven
// rows, a caption's width apart, half of it, a pixel column apart and seconds
// apart, at the 9 and 12 pt fonts, on the screen graph of a first start and
// at 1600 x 1000 and on a printed page. A caption shown never touches another
// caption or another mark and stands nearer its own mark than any other of
// its row; one with no such place is left out and its triangle stays.
// With MORVEX_SHOTS set to a folder, pictures of the dense case are saved
// there (screen PNGs and a PDF page).
#include "graph/CaptionCheck.h"
#include "graph/CaptionGraph.h"
#include "graph/RecordingCanvas.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphScale.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace qtzgraph;

namespace {

const OaDate kDenseDay = OaDate::fromParts(2026, 3, 5, 7, 0, 0);

// The graph of the data view at a first start (the main window's own first
// size), and the largest screen graph.
constexpr double kFirstStartWidth = 649 * 15.0, kFirstStartHeight = 363 * 15.0;

struct CaptionSurface {
    const char *what;
    double unit; // twips per device unit
    bool printer;
    GraphFrame frame;
};
const CaptionSurface kCaptionSurfaces[] = {
    {"first-start screen", 15, false, {0, 0, kFirstStartWidth, kFirstStartHeight}},
    {"1600 x 1000 screen", 15, false, {0, 0, 1600 * 15.0, 1000 * 15.0}},
    // A landscape page at 1200 dots per inch, the graph below the report's
    // header as the print places it.
    {"page", 1.2, true, {320, 1500, 15200, 9400}},
};

// Six gases and the temperature, samples every ten seconds from 07:00 for
// `hours` hours.
GraphData sixGasGraph(double hours)
{
    static const char *const units[] = {"vol%", "%LEL", "ppm", "ppm", "vol%", "ppm", "C"};
    static const char *const formats[] = {"#0.0", "#0", "#0", "#0.0", "#0.00", "#0.0", "#0"};
    GraphData d;
    for (int s = 0; s < 7; ++s)
        d.AddSample(QString::fromLatin1(captiongraph::kRowNames[s]), captiongraph::kRowColors[s],
                    QString::fromLatin1(units[s]), 0, QString::fromLatin1(formats[s]), s == 0 ? 25 : 100);
    captiongraph::fillTrend(d, kDenseDay, int(hours * 360) + 1, 20, 10);
    return d;
}

// A mark at a time (seconds after 07:00) on a gas row.
using RowMark = captiongraph::RowMark;

// Draws the graph on the surface at the font (layout first), then only the
// marks again for each set of marks the caller gives.
struct LaidOut {
    GraphData d;
    RecordingCanvas canvas;
    LaidOut(GraphData data, const CaptionSurface &k, const QFont &font)
        : d(std::move(data)),
          canvas(k.frame.left + k.frame.width, k.frame.top + k.frame.height, k.unit, k.printer)
    {
        canvas.SetFont(font);
        EXPECT_TRUE(DrawGraph(d, canvas, k.frame, ScreenPixel{}, GraphStyle{}));
    }
    captioncheck::Tally draw(const std::vector<RowMark> &marks, double unit, const std::string &what)
    {
        captiongraph::putMarks(d, kDenseDay, marks);
        canvas.clear();
        DrawEventMarks(d, canvas, GraphStyle{});
        return captioncheck::checkCaptions(d, canvas, unit, what);
    }
    // Seconds for a distance along the time axis, twips.
    double seconds(double twips) const { return twips / d.scaleX; }
};

const char *const kEventWords[] = {"WARNING", "ALARM", "STEL", "OVER", "STATION", "TWA"};

// A picture of the drawing for the eye: a PNG of the screen graph, or a PDF
// page.
void saveCaptionShot(const GraphData &data, const CaptionSurface &k, const QFont &font, const QString &name)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty() || !QDir().mkpath(shots))
        return;
    GraphData d = data;
    const QString path = QDir(shots).filePath(name);
    if (k.printer) {
        QPdfWriter pdf(path + QStringLiteral(".pdf"));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(1200);
        QPainter p(&pdf);
        p.setFont(font);
        PainterCanvas canvas(p, true, kWhite);
        DrawGraph(d, canvas, k.frame, ScreenPixel{}, GraphStyle{});
        return;
    }
    QImage image(int(k.frame.width / 15), int(k.frame.height / 15), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    MarkSpriteCache sprites;
    QPainter p(&image);
    p.setFont(font);
    PainterCanvas canvas(p, false, kWhite, &sprites);
    DrawGraph(d, canvas, k.frame, ScreenPixel{}, GraphStyle{});
    p.end();
    image.save(path + QStringLiteral(".png"));
}

} // namespace

MORVEX_LOCALE_RUNS(GraphCaptionDensity, JapaneseAndSecondFont);

// Every row full of marks, across the whole plot: a caption's width apart,
// half of it, one and a half, a pixel column of 32 apart (48 marks a row at
// 1600 pixels) and groups of three two seconds apart; rows in step and rows
// shifted against each other. Where no caption fits, the marks keep their
// triangles and the captions are left out, never printed over each other.
TEST(GraphCaptionDensity, NoCaptionTouchesAnotherOrStandsNearerAnotherMarkOfItsRow)
{
    int faults = 0;
    for (const CaptionSurface &k : kCaptionSurfaces) {
        for (double points : {9.0, 12.0}) {
            LaidOut g(sixGasGraph(30), k, captiongraph::graphFont(points));
            RecordingCanvas measure(1, 1);
            QFont markFont = captiongraph::graphFont(points - 3.5);
            markFont.setBold(false);
            measure.SetFont(markFont);
            const double w = measure.TextWidth(QStringLiteral("WARNING"));
            const double span = g.d.maxX - g.d.minX;
            const struct {
                const char *what;
                double apart; // twips between marks (or groups)
                bool group;   // three marks two seconds apart at each place
            } spacings[] = {
                {"half a caption apart", w / 2, false},
                {"a caption apart", w, false},
                {"one and a half captions apart", 1.5 * w, false},
                {"32 pixels apart", 32 * 15, false},
                {"groups of three 2 s apart", 1.5 * w, true},
            };
            int shown = 0;
            for (const auto &sp : spacings) {
                for (bool shifted : {false, true}) {
                    std::vector<RowMark> marks;
                    const double step = g.seconds(sp.apart);
                    for (int s = 0; s < 6; ++s) {
                        const double start = step / 2 + (shifted ? s * 0.37 * step : 0);
                        int j = 0;
                        for (double t = start; t < span && j < kMaxEvents; t += step, ++j)
                            for (int m = 0; m < (sp.group ? 3 : 1); ++m)
                                marks.push_back(
                                    {s, t + 2 * m, QString::fromLatin1(kEventWords[(j + s + m) % 6])});
                    }
                    const captioncheck::Tally t =
                        g.draw(marks, k.unit,
                               std::string(k.what) + ", " + std::to_string(int(points)) + " pt, " + sp.what +
                                   (shifted ? ", rows shifted" : ", rows in step"));
                    faults += t.faults;
                    shown += t.shown;
                    // Marks one and a half captions apart leave room for
                    // most captions.
                    if (sp.apart == 1.5 * w && !sp.group) {
                        EXPECT_GE(4 * t.shown, 3 * int(g.canvas.marks.size()))
                            << k.what << ", " << points << " pt";
                    }
                    EXPECT_EQ(t.shown + t.leftOut, int(g.canvas.marks.size()));
                }
            }
            // Not every caption is left out: the dense rows still name marks.
            EXPECT_GT(shown, 0) << k.what << ", " << points << " pt";
        }
    }
    EXPECT_EQ(faults, 0);
}

// The station and the alarms of a day: STATION at 08:00 on every gas row,
// and WARNING, ALARM and STEL two seconds apart at 09:00 on three gases, on
// a trend of 07:00 to 11:00 at zoom 1, in English and Japanese (the Japanese
// user's font), at the default and the 12 pt font, on the screen graph of a
// first start, at 1600 x 1000 and on a page, for every three gases of six.
TEST(GraphCaptionDensity, StationAndAlarmsOfThreeGasesAtOneMoment)
{
    int faults = 0;
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        const QString family = japanese ? QStringLiteral("Noto Sans CJK JP") : QString();
        for (const CaptionSurface &k : kCaptionSurfaces) {
            for (double points : {9.0, 12.0}) {
                LaidOut g(sixGasGraph(4), k, captiongraph::graphFont(points, family));
                int stationsShown = 0, stations = 0;
                for (int a = 0; a < 6; ++a)
                    for (int b = a + 1; b < 6; ++b)
                        for (int c = b + 1; c < 6; ++c) {
                            std::vector<RowMark> marks;
                            for (int s = 0; s < 6; ++s)
                                marks.push_back({s, 3600, QStringLiteral("STATION")});
                            for (int s : {a, b, c})
                                for (int m = 0; m < 3; ++m)
                                    marks.push_back({s, 7200 + 2.0 * m, QString::fromLatin1(kEventWords[m])});
                            const captioncheck::Tally t =
                                g.draw(marks, k.unit,
                                       std::string(japanese ? "Japanese, " : "English, ") + k.what + ", " +
                                           std::to_string(int(points)) + " pt, gases " + std::to_string(a) +
                                           std::to_string(b) + std::to_string(c));
                            faults += t.faults;
                            for (const RecordedMark &m : g.canvas.marks)
                                if (m.triangle[0].x() * k.unit < xPos(g.d, 5400)) {
                                    ++stations;
                                    stationsShown += int(!m.text.isEmpty());
                                }
                        }
                // The stations, an hour from the alarms, keep their captions.
                // At 12 pt the narrow plot of a first start puts the alarms
                // less than a caption's width after them, and the rows'
                // captions at one moment need more room than six rows give:
                // some are left out there.
                if (points < 10)
                    EXPECT_EQ(stationsShown, stations) << k.what;
                else
                    EXPECT_GE(2 * stationsShown, stations) << k.what;
            }
        }
    }
    EXPECT_EQ(faults, 0);

    // Pictures for the eye: the station and the alarms of HC, CO and H2S,
    // beside rows full of marks a caption's width apart, at 12 pt.
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        const QFont font =
            captiongraph::graphFont(12, japanese ? QStringLiteral("Noto Sans CJK JP") : QString());
        for (const CaptionSurface &k : kCaptionSurfaces) {
            GraphData d = sixGasGraph(4);
            std::vector<RowMark> marks;
            for (int s = 0; s < 6; ++s)
                marks.push_back({s, 3600, QStringLiteral("STATION")});
            for (int s : {1, 2, 3})
                for (int m = 0; m < 3; ++m)
                    marks.push_back({s, 7200 + 2.0 * m, QString::fromLatin1(kEventWords[m])});
            for (int s : {0, 4, 5})
                for (int j = 0; j < 40; ++j)
                    marks.push_back(
                        {s, 9000 + 120.0 * j + 30 * s, QString::fromLatin1(kEventWords[(j + s) % 6])});
            std::sort(marks.begin(), marks.end(),
                      [](const RowMark &x, const RowMark &y) { return x.seconds < y.seconds; });
            captiongraph::putMarks(d, kDenseDay, marks);
            saveCaptionShot(d, k, font,
                            QStringLiteral("dense-captions-%1-%2")
                                .arg(QString::fromLatin1(k.what).replace(u' ', u'-'),
                                     japanese ? QStringLiteral("ja") : QStringLiteral("en")));
        }
    }
}
