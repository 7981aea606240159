// The value labels of the graph's columns at every height of the plot, from
// a large screen's down to none, on a screen and on a printed page (the same
// paint routine), at 9 and 12 pt in English and in Japanese: no two labels
// of a column overlap, judged by the ink each label draws where it was drawn
// (the text drawn again alone at the same place within a device unit, at the
// surface's resolution). Where eleven do not stand apart the column shows
// every second level, every fifth or the frame's top and bottom, evenly and
// the top and bottom kept, and at least the top; where there is room it
// shows all eleven. The grid keeps its nine levels whatever the labels.
#include "graph/KeptInkCanvas.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/uclQtzGraph.h"

#include <QBuffer>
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
#include <set>
#include <string>
#include <vector>

using namespace qtzgraph;

namespace {

const OaDate kLabelDay = OaDate::fromParts(2026, 6, 2, 9, 0, 0);

// A text as drawn: where its line's top left corner stood, in device units.
struct DrawnText {
    QString text;
    GraphColor color;
    QPointF at;
};

// The real canvas of the surface, recording every text it prints and the
// dash-dot-dot lines of the grid, and telling the ink a text drew.
class LabelInkCanvas : public KeptInkCanvas {
public:
    LabelInkCanvas(QPainter &painter, bool printer) : KeptInkCanvas(painter, printer, kWhite) {}
    std::vector<DrawnText> printed;
    int gridLines = 0;

    void Print(QPointF topLeft, const QString &text, GraphColor color) override
    {
        PainterCanvas::Print(topLeft, text, color);
        printed.push_back({text, color, QPointF(topLeft.x() / UnitX(), topLeft.y() / UnitY())});
    }
    void Line(QPointF from, QPointF to, GraphColor color, int width, LineStyle style) override
    {
        PainterCanvas::Line(from, to, color, width, style);
        if (style == LineStyle::DashDotDot && from.y() == to.y())
            ++gridLines;
    }
    // The device units the text drew: the text drawn again alone on a
    // picture of the surface's resolution from the same place within a
    // device unit (to an eighth of it), in the font it was drawn in.
    QRect inkOf(const DrawnText &t)
    {
        const QPointF whole(std::floor(t.at.x()), std::floor(t.at.y()));
        const QPoint part(int((t.at.x() - whole.x()) * 8), int((t.at.y() - whole.y()) * 8));
        const QString key = t.text + QLatin1Char('|') + QString::number(part.x()) + QLatin1Char(',') +
                            QString::number(part.y());
        auto it = m_inks.constFind(key);
        if (it == m_inks.constEnd()) {
            const int dpiX = int(std::lround(1440 / UnitX())), dpiY = int(std::lround(1440 / UnitY()));
            QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
            probe.setDotsPerMeterX(qRound(dpiX / 0.0254));
            probe.setDotsPerMeterY(qRound(dpiY / 0.0254));
            const QFontMetricsF fm(Font(), &probe);
            const int pad = 2 + int(std::ceil(fm.height() / 4));
            // Drawn in the top left corner of one kept picture, as large as
            // the largest asked for yet, and clipped to the text's own: a
            // picture for each text and place would be allocated, mapped and
            // cleared thousands of times on a page (under the sanitizers
            // most of the test's time).
            const int width = int(std::ceil(fm.horizontalAdvance(t.text))) + 2 * pad,
                      height = int(std::ceil(fm.height())) + 2 * pad;
            if (m_picture.width() < width || m_picture.height() < height) {
                m_picture = QImage(std::max(width, m_picture.width()), std::max(height, m_picture.height()),
                                   QImage::Format_ARGB32_Premultiplied);
                m_picture.setDotsPerMeterX(probe.dotsPerMeterX());
                m_picture.setDotsPerMeterY(probe.dotsPerMeterY());
            }
            m_picture.fill(Qt::transparent);
            {
                QPainter p(&m_picture);
                p.setClipRect(0, 0, width, height);
                p.setFont(Font());
                p.setPen(Qt::black);
                p.drawText(QPointF(pad + part.x() / 8.0, pad + part.y() / 8.0 + fm.ascent()), t.text);
            }
            // The box of the inked pixels, its sides kept as numbers: a
            // picture at a page's resolution holds many thousands.
            int left = width, top = height, right = -1, bottom = -1;
            for (int y = 0; y < height; ++y) {
                const QRgb *row = reinterpret_cast<const QRgb *>(m_picture.constScanLine(y));
                for (int x = 0; x < width; ++x)
                    if (qAlpha(row[x])) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            }
            const QRect ink =
                right < 0 ? QRect() : QRect(QPoint(left - pad, top - pad), QPoint(right - pad, bottom - pad));
            it = m_inks.insert(key, ink);
        }
        return it->translated(whole.toPoint());
    }

private:
    QHash<QString, QRect> m_inks; // one font on the surface: by text and place within a unit
    QImage m_picture;             // at the surface's resolution
};

QString labelFamily(bool japanese)
{
    // Under a Japanese locale the family fontconfig gives the program.
    return !japanese || QLocale::system().language() == QLocale::Japanese
               ? QString()
               : QStringLiteral("Noto Sans CJK JP");
}

// Six gases and the temperature as the data view shows them, with scales
// of every kind of label: three digits ("117" over "130" and "104"), one
// decimal, two, and a range below zero. Works on uclQtzGraph and on
// GraphData alike.
template <class Graph>
void fillLabelTrend(Graph &d)
{
    const struct {
        const char *name, *unit, *format;
        float minY, maxY;
        GraphColor color;
    } series[] = {{"O2", "vol%", "#0.0", 0, 25, 0x0000FF},    {"CO", "ppm", "#0", 0, 130, 0x008000},
                  {"H2S", "ppm", "#0.00", 0, 1.5f, 0xFF0000}, {"CH4", "%LEL", "#0", 0, 100, 0x008080},
                  {"SO2", "ppm", "#0.0", 0, 9.9f, 0x800080},  {"NH3", "ppm", "#0", 0, 1040, 0x808000},
                  {"Temp.", "C", "#0", -40, 60, 0x404040}};
    for (const auto &s : series) {
        const int i = d.AddSample(QString::fromLatin1(s.name), s.color, QString::fromLatin1(s.unit), 0,
                                  QString::fromLatin1(s.format), 100);
        d.setMinY(i, s.minY);
        d.setMaxY(i, s.maxY);
    }
    for (int i = 0; i < 60; ++i) {
        d.setValueX(i, kLabelDay.addSeconds(60.0 * i));
        for (int s = 0; s < 7; ++s)
            d.setValueY(s, i,
                        series[s].minY + (series[s].maxY - series[s].minY) * (0.3f + 0.2f * float(s % 3)));
    }
    d.setSampleCount(60);
}
const QString kLabelTitleTop = QStringLiteral("Data Browse (MORVEX) - Interval Trend");
const QString kLabelTitleBottom = QStringLiteral("Sampling Date/Time");
GraphData labelTrend()
{
    GraphData d;
    fillLabelTrend(d);
    d.titleTop = kLabelTitleTop;
    d.titleBottom = kLabelTitleBottom;
    return d;
}

QFont labelFont(bool japanese, double points)
{
    QFont font;
    if (!labelFamily(japanese).isEmpty())
        font.setFamily(labelFamily(japanese));
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

// Judges the label columns of one drawing; returns the faults found (the
// first few reported with `what`) and counts the columns thinned.
int judgeColumns(const GraphData &d, LabelInkCanvas &c, double lineHeight, const std::string &what,
                 int &thinned)
{
    int faults = 0;
    auto fault = [&](const std::string &text) {
        if (++faults <= 3)
            ADD_FAILURE() << what << ": " << text;
    };
    const double unit = c.UnitY();
    const double spacing = d.plot.height / 10;
    if (c.gridLines < 9)
        fault("the grid drew " + std::to_string(c.gridLines) + " of its nine levels");
    for (int s = 0; s < d.SeriesBound(); ++s) {
        const GraphSeries &r = d.series(s);
        if (!r.visible)
            continue;
        std::vector<std::pair<int, QRect>> drawn; // level, ink
        for (const DrawnText &t : c.printed) {
            const int level = int(r.labels.indexOf(t.text));
            if (t.color == r.color && level >= 0 && t.text != r.name && t.text != r.unit)
                drawn.emplace_back(level, c.inkOf(t));
        }
        const int m = int(r.labels.size()) - 1;
        const std::string column = r.name.toStdString();
        if (drawn.empty()) {
            fault(column + ": no label drawn");
            continue;
        }
        for (size_t a = 0; a < drawn.size(); ++a)
            for (size_t b = a + 1; b < drawn.size(); ++b) {
                const QRect &ia = drawn[a].second, &ib = drawn[b].second;
                // A blank device row between them at least.
                if (ia.bottom() + 1 >= ib.top() && ib.bottom() + 1 >= ia.top())
                    fault(column + ": \"" + r.labels[drawn[a].first].toStdString() + "\" (rows " +
                          std::to_string(ia.top()) + " to " + std::to_string(ia.bottom()) + ") and \"" +
                          r.labels[drawn[b].first].toStdString() + "\" (rows " + std::to_string(ib.top()) +
                          " to " + std::to_string(ib.bottom()) + ") overlap");
            }
        std::set<int> levels;
        for (const auto &l : drawn)
            levels.insert(l.first);
        if (int(levels.size()) != int(drawn.size()))
            fault(column + ": a label drawn twice");
        if (levels.size() == 1) {
            if (*levels.begin() != m)
                fault(column + ": the one label left is not the top's");
        } else {
            if (*levels.begin() != 0 || *levels.rbegin() != m)
                fault(column + ": the frame's top or bottom lost its label");
            const int step = *std::next(levels.begin()) - *levels.begin();
            for (auto it = std::next(levels.begin()); it != levels.end(); ++it)
                if (*it - *std::prev(it) != step)
                    fault(column + ": the labels do not stand evenly");
        }
        if (int(levels.size()) < m + 1) {
            ++thinned;
            // A line of text and two device units per level: room for all.
            if (spacing >= lineHeight + 2 * unit)
                fault(column + ": labels left out where all had room (" + std::to_string(levels.size()) +
                      " drawn)");
        }
    }
    return faults;
}

} // namespace

MORVEX_LOCALE_RUNS(ScaleLabelsApart, JapaneseAndSecondFont);

TEST(ScaleLabelsApart, NoTwoLabelsOfAColumnOverlapAtAnyPlotHeight)
{
    const struct {
        const char *what;
        int dpi;
        bool printer;
        double left, top, width, tallest;
    } surfaces[] = {{"screen", 96, false, 0, 0, 1000 * 15.0, 700 * 15.0},
                    {"1200 dpi page", 1200, true, 320, 1500, 15200, 9400}};
    int faults = 0, draws = 0, thinned = 0, single = 0;
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        for (const auto &k : surfaces) {
            for (double points : {9.0, 12.0}) {
                const QFont font = labelFont(japanese, points);
                QImage image;
                QBuffer bytes;
                std::unique_ptr<QPdfWriter> pdf;
                QPainter painter;
                if (k.printer) {
                    bytes.open(QIODevice::WriteOnly);
                    pdf = std::make_unique<QPdfWriter>(&bytes);
                    pdf->setResolution(k.dpi);
                    pdf->setPageLayout(
                        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
                    painter.begin(pdf.get());
                    // The page is never read: drawn clipped away, every
                    // drawing is measured and laid out as on any page, and
                    // the page holds nothing to compress at its end.
                    painter.setClipRect(QRect(), Qt::ReplaceClip);
                } else {
                    image =
                        QImage(int(k.width / 15), int(k.tallest / 15), QImage::Format_ARGB32_Premultiplied);
                    image.setDotsPerMeterX(qRound(k.dpi / 0.0254));
                    image.setDotsPerMeterY(qRound(k.dpi / 0.0254));
                    image.fill(Qt::white);
                    painter.begin(&image);
                }
                painter.setFont(font);
                LabelInkCanvas canvas(painter, k.printer);
                const double lineHeight = canvas.TextHeight(QStringLiteral("8"));
                // Every height from the tallest down to none, a few twips
                // apart near the heights where a column gives up a level,
                // and heights drawn at random.
                std::vector<double> heights;
                for (double h = k.tallest; h > 0; h -= std::max(15.0, h / 20))
                    heights.push_back(h);
                std::mt19937 rng(unsigned(points * 10) + unsigned(k.dpi) + (japanese ? 1u : 0u));
                std::uniform_real_distribution<double> any(0, k.tallest / 2);
                for (int i = 0; i < 20; ++i)
                    heights.push_back(any(rng));
                heights.push_back(0);
                for (const double h : heights) {
                    GraphData d = labelTrend();
                    canvas.printed.clear();
                    canvas.gridLines = 0;
                    ASSERT_TRUE(DrawGraph(d, canvas, GraphFrame{k.left, k.top, k.width, h}, ScreenPixel{},
                                          GraphStyle{}));
                    ++draws;
                    const std::string what = std::string(japanese ? "Japanese, " : "English, ") + k.what +
                                             ", " + std::to_string(int(points)) + " pt, frame " +
                                             std::to_string(int(h)) + " twips high, plot " +
                                             std::to_string(int(d.plot.height));
                    const int before = thinned;
                    faults += judgeColumns(d, canvas, lineHeight, what, thinned);
                    if (d.plot.height < lineHeight && thinned > before)
                        ++single;
                }
                painter.end();
            }
        }
    }
    EXPECT_EQ(faults, 0);
    // Both kinds of drawing were there: columns thinned and whole ones.
    EXPECT_GT(thinned, 100);
    EXPECT_GT(draws * 7 - thinned, 100);
    EXPECT_GT(single, 0);
}

// The height the control asks its window for (ReadableHeight) is the height
// at which every column shows all eleven labels; a few pixels lower fewer
// stand apart, and none overlap. Drawn again from the control's own data on
// a picture of its size.
TEST(ScaleLabelsApart, AtTheHeightTheControlAsksForEveryLevelIsLabelled)
{
    for (modMain::TextLanguage language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        UserScope user(language);
        const bool japanese = language == modMain::TextLanguage::Japanese;
        for (double points : {9.0, 12.0}) {
            for (int width : {640, 1000}) {
                uclQtzGraph g;
                g.setFont(labelFont(japanese, points));
                fillLabelTrend(g);
                g.setTitleTop(kLabelTitleTop);
                g.setTitleBottom(kLabelTitleBottom);
                const int readable = g.ReadableHeight(width);
                for (const int less : {0, 1, 12}) {
                    g.resize(width, readable - less);
                    g.Refresh();
                    const QImage shown = g.Picture();
                    QImage image(shown.size(), QImage::Format_ARGB32_Premultiplied);
                    image.setDotsPerMeterX(shown.dotsPerMeterX());
                    image.setDotsPerMeterY(shown.dotsPerMeterY());
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setFont(g.font());
                    LabelInkCanvas canvas(painter, false);
                    GraphData d = g.data();
                    const double tx = canvas.UnitX(), ty = canvas.UnitY();
                    ASSERT_TRUE(DrawGraph(d, canvas,
                                          GraphFrame{0, 0, shown.width() * tx, shown.height() * ty},
                                          ScreenPixel{tx, ty}, GraphStyle{}));
                    EXPECT_NEAR(d.plot.height, g.data().plot.height, 0.5);
                    const std::string what = std::string(japanese ? "Japanese, " : "English, ") +
                                             std::to_string(int(points)) + " pt, " + std::to_string(width) +
                                             " px wide, " + std::to_string(less) +
                                             " px below the height asked";
                    int thinned = 0;
                    EXPECT_EQ(judgeColumns(d, canvas, canvas.TextHeight(QStringLiteral("8")), what, thinned),
                              0);
                    if (less == 0) {
                        EXPECT_EQ(thinned, 0) << what;
                    }
                    if (less == 12) {
                        EXPECT_GT(thinned, 0) << what;
                    }
                }
            }
        }
    }
}
