// Event captions over random mark timings (fixed seeds): bursts of marks a
// few pixels or seconds apart, lone marks, marks at the plot's edges, on
// every gas row, on the screen graph of a first start and of 1600 x 1000 and
// on a printed page, at the 9 and the 12 pt font, in English and in Japanese
// (the Japanese user's font, Noto Sans CJK JP). Each drawing is judged by the
// ink the font draws on that surface, each caption rendered alone at the
// device unit it was drawn from: no caption's ink touches a triangle, its own
// included, another caption or the frame line; each caption stands nearer its
// own mark than any other mark of its row and no nearer another row's mark;
// and no caption is left out where one of its places is free of everything
// that was drawn. With MORVEX_SHOTS set to a folder, pictures of a dense
// layout on each surface are saved there (screen PNGs and a PDF page).
#include "graph/CaptionGraph.h"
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

// The real canvas of the surface, recording each mark it draws.
class InkRecordingCanvas : public PainterCanvas {
public:
    using PainterCanvas::PainterCanvas;
    std::vector<RecordedMark> marks;
    void Mark(const std::array<QPoint, 3> &triangle, QPointF textTopLeft, const QString &text,
              GraphColor color, int width) override
    {
        marks.push_back({triangle, textTopLeft, text, color, Font()});
        PainterCanvas::Mark(triangle, textTopLeft, text, color, width);
    }
};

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

// Device pixels, both ends included.
struct PixelBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    PixelBox moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// How many empty pixels lie between two boxes along the way they are apart
// (-1 where they share a pixel); their distance as the eye sees it.
int pixelsBetween(const PixelBox &a, const PixelBox &b)
{
    const int dx = std::max(a.left - b.right, b.left - a.right) - 1;
    const int dy = std::max(a.top - b.bottom, b.top - a.bottom) - 1;
    return std::max(dx, dy);
}
double distanceBetween(const PixelBox &a, const PixelBox &b)
{
    const double dx = std::max({0, a.left - b.right, b.left - a.right});
    const double dy = std::max({0, a.top - b.bottom, b.top - a.bottom});
    return std::hypot(dx, dy);
}

PixelBox inkTriangleBox(const RecordedMark &m)
{
    const auto [left, right] = std::minmax({m.triangle[0].x(), m.triangle[1].x(), m.triangle[2].x()});
    const auto [top, bottom] = std::minmax({m.triangle[0].y(), m.triangle[1].y(), m.triangle[2].y()});
    return {left, top, right, bottom};
}

// The pixels a text inks from the device unit it is drawn from, counted on
// a picture of it alone; once per text and font.
class InkOfTexts {
public:
    explicit InkOfTexts(int dpi) : m_dpi(dpi) {}
    PixelBox of(const QString &text, const QFont &font)
    {
        const QString key = font.key() + QLatin1Char('|') + text;
        auto it = m_inks.constFind(key);
        if (it != m_inks.constEnd())
            return *it;
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        probe.setDotsPerMeterX(qRound(m_dpi / 0.0254));
        probe.setDotsPerMeterY(qRound(m_dpi / 0.0254));
        const QFontMetricsF fm(font, &probe);
        const int pad = int(std::ceil(fm.height()));
        QImage picture(int(std::ceil(fm.horizontalAdvance(text))) + 3 * pad,
                       int(std::ceil(fm.height())) + 2 * pad, QImage::Format_ARGB32_Premultiplied);
        picture.setDotsPerMeterX(probe.dotsPerMeterX());
        picture.setDotsPerMeterY(probe.dotsPerMeterY());
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(pad, pad + fm.ascent()), text);
        }
        PixelBox ink{picture.width(), picture.height(), -1, -1};
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y))) {
                    ink.left = std::min(ink.left, x - pad);
                    ink.right = std::max(ink.right, x - pad);
                    ink.top = std::min(ink.top, y - pad);
                    ink.bottom = std::max(ink.bottom, y - pad);
                }
        m_inks.insert(key, ink);
        return ink;
    }
    double advance(const QString &text, const QFont &font) const
    {
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        probe.setDotsPerMeterX(qRound(m_dpi / 0.0254));
        probe.setDotsPerMeterY(qRound(m_dpi / 0.0254));
        return QFontMetricsF(font, &probe).horizontalAdvance(text);
    }

private:
    int m_dpi;
    QHash<QString, PixelBox> m_inks;
};

struct InkTally {
    int faults = 0, shown = 0, leftOut = 0;
};

// Judges one drawing. Faults are reported, the first few of each drawing,
// with `what`.
// `given` are the marks as the graph was given them, in the order it draws
// them (row by row, each in time order): a mark left out is drawn without
// its text.
InkTally judgeCaptions(const InkGraph &g, const std::vector<InkMark> &given, InkOfTexts &inks,
                       const std::string &what)
{
    InkTally tally;
    auto fault = [&](const std::string &text) {
        if (++tally.faults <= 3)
            ADD_FAILURE() << what << ": " << text;
    };
    const double unit = g.unit();
    const std::vector<RecordedMark> &marks = g.canvas->marks;
    const GraphPlotArea &plot = g.d.plot;
    // The frame line's pixels lie at most at these (its one-unit pen on the
    // plot's edges, rounded either way).
    const int frameLeft = int(std::ceil(plot.left / unit)), frameRight = int(std::floor(plot.right() / unit));
    const int frameTop = int(std::ceil(plot.top / unit)), frameBottom = int(std::floor(plot.bottom() / unit));
    // Marks of one row at most 30 twips apart stand on one spot.
    const int spot = int(std::floor(30 / unit + 1e-9));
    // Captions keep 60 twips apart along a line.
    const int captionGap = int(std::ceil(60 / unit));

    if (given.size() != marks.size()) {
        fault("drew " + std::to_string(marks.size()) + " marks of " + std::to_string(given.size()));
        return tally;
    }
    std::vector<PixelBox> triangles, captions(marks.size());
    std::vector<qint64> rowOf;
    for (const RecordedMark &m : marks) {
        triangles.push_back(inkTriangleBox(m));
        rowOf.push_back(qint64(m.color) * 65536 + m.triangle[0].y());
    }
    auto inkAt = [&](const RecordedMark &m, QPointF topLeft) {
        const QPoint at = QPointF(topLeft.x() / unit, topLeft.y() / unit).toPoint();
        return inks.of(m.text, m.font).moved(at.x(), at.y());
    };
    for (size_t i = 0; i < marks.size(); ++i)
        if (!marks[i].text.isEmpty())
            captions[i] = inkAt(marks[i], marks[i].textTopLeft);

    // Whether a caption's ink at `ink` for mark i keeps every rule, with
    // `margin` more pixels than the rules ask where a place is tried.
    auto keeps = [&](size_t i, const PixelBox &ink, int margin, std::string *why) {
        auto no = [&](const std::string &text) {
            if (why)
                *why = text;
            return false;
        };
        if (ink.left < frameLeft + 2 + margin || ink.right > frameRight - 2 - margin ||
            ink.top < frameTop + 2 + margin || ink.bottom > frameBottom - 2 - margin)
            return no("ink on or beside the frame line");
        const double own = distanceBetween(ink, triangles[i]);
        for (size_t j = 0; j < marks.size(); ++j) {
            // A place tried is set a pixel from its own triangle.
            if (pixelsBetween(ink, triangles[j]) < 1 + (j == i ? 0 : margin))
                return no("ink on or beside the triangle at " + std::to_string(triangles[j].left) + "," +
                          std::to_string(triangles[j].top) + (j == i ? " (its own)" : ""));
            if (j != i && !captions[j].empty()) {
                // Beside another caption on its line, a place tried keeps the
                // gap between words.
                const PixelBox &c = captions[j];
                const int rowsApart = std::max(ink.top - c.bottom, c.top - ink.bottom) - 1;
                const int along = std::max(ink.left - c.right, c.left - ink.right) - 1;
                if (rowsApart < 1 + margin && along < (margin > 0 ? captionGap + margin : 1))
                    return no("ink on or beside the caption of " + marks[j].text.toStdString());
            }
            if (j == i)
                continue;
            const bool sameRow = rowOf[j] == rowOf[i];
            const bool sameSpot =
                sameRow && std::abs(marks[j].triangle[0].x() - marks[i].triangle[0].x()) <= spot;
            const double other = distanceBetween(ink, triangles[j]);
            if (sameRow && !sameSpot && other <= own + margin)
                return no("as near the mark at " + std::to_string(triangles[j].left) +
                          " of its row as its own");
            // Two device units for the rounding of the triangles and of the
            // text to the device; a place tried wins clearly.
            if (!sameRow && other < (margin > 0 ? own + 2 * margin : own - 2))
                return no("nearer the mark of " + marks[j].text.toStdString() + " at " +
                          std::to_string(triangles[j].left) + " than its own");
        }
        return true;
    };

    for (size_t i = 0; i < marks.size(); ++i) {
        const RecordedMark &m = marks[i];
        const PixelBox &t = triangles[i];
        const std::string name =
            given[i].text.toStdString() + " at " + std::to_string(t.left) + "," + std::to_string(t.top);
        if (m.text != given[i].text && !m.text.isEmpty())
            fault(name + ": drawn with the caption of another mark");
        if (!m.text.isEmpty()) {
            ++tally.shown;
            std::string why;
            if (!keeps(i, captions[i], 0, &why))
                fault(name + ": caption " + why);
            continue;
        }
        ++tally.leftOut;
    }
    // A caption left out where one of its places is free of everything drawn,
    // by a few pixels more than the rules ask: the design's place (above a
    // hanging row's triangle, below a standing one's) and the triangle's
    // other side, centred on it and moved inside the plot's sides; beside it
    // on the right and on the left, centred on its height.
    for (size_t i = 0; i < marks.size(); ++i) {
        RecordedMark m = marks[i];
        if (!m.text.isEmpty())
            continue;
        m.text = given[i].text;
        const RecordedMark *shownOnSpot = nullptr;
        for (size_t j = 0; j < marks.size(); ++j)
            if (rowOf[j] == rowOf[i] && marks[j].triangle[0].x() == m.triangle[0].x() &&
                !marks[j].text.isEmpty())
                shownOnSpot = &marks[j];
        const PixelBox &t = triangles[i];
        const PixelBox ink = inks.of(m.text, m.font);
        const int w = ink.right - ink.left, h = ink.bottom - ink.top;
        const int margin = 3;
        const double row = m.triangle[0].y() + 1; // the row the apex stands on (pixels)
        const bool hanging = row * unit < plot.top + plot.height / 2;
        const double centreX = m.triangle[0].x() - inks.advance(m.text, m.font) / 2;
        // The design's line top, in pixels; the ink's top from there.
        const int designTop =
            int(std::lround((hanging ? row * unit - 240 : row * unit + 120) / unit)) + ink.top;
        std::vector<PixelBox> places;
        auto centred = [&](int top) {
            int left = int(std::lround(centreX)) + ink.left;
            left = std::clamp(left, frameLeft + 3 + margin,
                              std::max(frameLeft + 3 + margin, frameRight - 3 - margin - w));
            places.push_back({left, top, left + w, top + h});
        };
        centred(hanging ? std::min(designTop, t.top - 2 - h) : std::max(designTop, t.bottom + 2));
        centred(hanging ? t.bottom + 2 : t.top - 2 - h);
        const int middle = (t.top + t.bottom) / 2 - h / 2;
        const int beside = int(std::ceil(30 / unit)) + 3;
        places.push_back({t.right + beside, middle, t.right + beside + w, middle + h});
        places.push_back({t.left - beside - w, middle, t.left - beside, middle + h});
        for (const PixelBox &p : places)
            if (keeps(i, p, margin, nullptr)) {
                fault(m.text.toStdString() + " at " + std::to_string(t.left) + "," + std::to_string(t.top) +
                      ": caption left out though its place at " + std::to_string(p.left) + "," +
                      std::to_string(p.top) + " is free" +
                      (shownOnSpot ? " (another of its spot shown)" : ""));
                break;
            }
    }
    return tally;
}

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
                    const InkTally t = judgeCaptions(g, marks, inks,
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
