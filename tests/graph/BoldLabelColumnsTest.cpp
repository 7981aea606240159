// The label columns in the bold font the trend graph is drawn in, on screens
// of several widths and on pages of 300 and 1200 dots per inch, in DejaVu
// Sans, DejaVu Serif and the application's own font (Noto Sans CJK JP under
// a Japanese locale) at 6, 9 and 12 pt: seven series of gas names, value
// formats and ranges drawn at random, and the data view's "C6H6" beside
// "Temp.". Judged from what the graph drew, each text measured in the font
// it was drawn in: no text of a column (name, labels, unit) runs into one of
// its neighbour's, and every left label ends left of where the ticks of the
// horizontal grid begin, as the surface draws them.
#include "graph/LabelColumnCheck.h"
#include "graph/RecordingCanvas.h"
#include "shared/OaDate.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphScale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {
namespace boldcolumns {

using namespace qtzgraph;

const OaDate kColumnsStart = OaDate::fromParts(2026, 6, 1, 9, 0, 0);
constexpr GraphColor kSeriesColors[] = {0x0000FF, 0x008000, 0xFF0000, 0x008080, 0x800080, 0x808000, 0x404040};

struct SeriesPick {
    QString name;
    QString format;
    float top; // the largest reading: the scale runs up to it and a little more
};

// A trend of seven series, every minute for 30 samples, each rising from 0
// to its top.
GraphData columnsTrend(const std::array<SeriesPick, 7> &picks)
{
    GraphData d;
    for (int s = 0; s < 7; ++s)
        d.AddSample(picks[size_t(s)].name, kSeriesColors[s],
                    s == 6 ? QString::fromUtf8("\u00b0C") : QStringLiteral("ppm"), 0, picks[size_t(s)].format,
                    picks[size_t(s)].top);
    constexpr int kCount = 30;
    for (int i = 0; i < kCount; ++i) {
        d.setValueX(i, kColumnsStart.addSeconds(60.0 * i));
        for (int s = 0; s < 7; ++s)
            d.setValueY(s, i, picks[size_t(s)].top * float(i) / (kCount - 1));
    }
    d.setSampleCount(qint16(kCount));
    d.titleTop = QStringLiteral("Data Browse (MORVEX) - Interval Trend");
    d.titleBottom = QStringLiteral("Sampling Date/Time");
    return d;
}

} // namespace boldcolumns
} // namespace

TEST(GraphScales, LabelColumnsStayWholeApartAndClearOfTheTicksInTheBoldFont)
{
    using namespace boldcolumns;
    // Gas names as instruments carry them, value formats of 0 to 3 decimals
    // and full scales from 1 to 10000: labels narrower and far wider than
    // their format ("10000" under "#0").
    const QStringList names = {QStringLiteral("O2"),  QStringLiteral("CO"),   QStringLiteral("H2S"),
                               QStringLiteral("CH4"), QStringLiteral("C6H6"), QStringLiteral("SO2"),
                               QStringLiteral("NO2"), QStringLiteral("HCN"),  QStringLiteral("Cl2"),
                               QStringLiteral("NH3"), QStringLiteral("HC"),   QStringLiteral("C4H10")};
    const QStringList formats = {QStringLiteral("#0"), QStringLiteral("#0.0"), QStringLiteral("#0.00"),
                                 QStringLiteral("#0.000")};
    const float tops[] = {1, 5, 25, 100, 500, 2000, 10000};
    std::mt19937 random(20261215);
    auto pick = [&](const QStringList &list) { return list[int(random() % unsigned(list.size()))]; };

    std::vector<std::array<SeriesPick, 7>> trends;
    // The data view's six gases: benzene beside the temperature.
    trends.push_back({{{QStringLiteral("O2"), QStringLiteral("#0.0"), 25},
                       {QStringLiteral("CO"), QStringLiteral("#0"), 500},
                       {QStringLiteral("H2S"), QStringLiteral("#0.0"), 100},
                       {QStringLiteral("CH4"), QStringLiteral("#0"), 100},
                       {QStringLiteral("SO2"), QStringLiteral("#0.00"), 25},
                       {QStringLiteral("C6H6"), QStringLiteral("#0.0"), 5},
                       {QStringLiteral("Temp."), QStringLiteral("#0"), 50}}});
    // Left labels far wider than their formats: the columns move the plot.
    trends.push_back({{{QStringLiteral("CH4"), QStringLiteral("#0"), 10000},
                       {QStringLiteral("C4H10"), QStringLiteral("#0"), 10000},
                       {QStringLiteral("HC"), QStringLiteral("#0.0"), 2000},
                       {QStringLiteral("CO"), QStringLiteral("#0"), 2000},
                       {QStringLiteral("O2"), QStringLiteral("#0.0"), 25},
                       {QStringLiteral("C6H6"), QStringLiteral("#0.000"), 5},
                       {QStringLiteral("Temp."), QStringLiteral("#0.0"), 50}}});
    for (int k = 0; k < 6; ++k) {
        std::array<SeriesPick, 7> t;
        for (int s = 0; s < 6; ++s)
            t[size_t(s)] = {pick(names), pick(formats), tops[random() % std::size(tops)]};
        t[6] = {QStringLiteral("Temp."), pick(formats), tops[random() % 4]};
        trends.push_back(t);
    }

    const struct {
        const char *what;
        double width, height; // the surface, twips
        GraphFrame frame;
        double unit; // twips per device unit
        bool printer;
    } surfaces[] = {
        {"narrow screen", 9600, 5600, {0, 0, 9600, 5600}, 15, false},
        {"first-start screen", 12600, 6000, {0, 0, 12600, 6000}, 15, false},
        {"1600 x 1000 screen", 21500, 11000, {0, 0, 21500, 11000}, 15, false},
        {"page at 300 dpi", 15840, 11520, {317, 2600, 15048, 8520}, 4.8, true},
        {"page at 1200 dpi", 15840, 11520, {317, 2600, 15048, 8520}, 1.2, true},
    };
    const char *families[] = {"DejaVu Sans", "DejaVu Serif", ""};
    const double sizes[] = {6, 9, 12};

    int checked = 0, leftLabels = 0, bound = 0;
    for (const char *family : families) {
        for (double points : sizes) {
            QFont font;
            if (*family) {
                font.setFamily(QString::fromLatin1(family));
                ASSERT_EQ(QRawFont::fromFont(font).familyName(), QString::fromLatin1(family))
                    << "the font is not installed";
            }
            font.setBold(true);
            font.setPointSizeF(points);
            for (const auto &surface : surfaces) {
                for (size_t k = 0; k < trends.size(); ++k) {
                    const std::string what = std::string(*family ? family : "application font") + " " +
                                             std::to_string(int(points)) + " pt, " + surface.what +
                                             ", trend " + std::to_string(k);
                    GraphData d = columnsTrend(trends[k]);
                    RecordingCanvas c(surface.width, surface.height, surface.unit, surface.printer);
                    c.SetFont(font);
                    const ScreenPixel px{15, 15};
                    ASSERT_TRUE(DrawGraph(d, c, surface.frame, px, GraphStyle{})) << what;
                    ++checked;

                    const labelcolumns::Judged judged = labelcolumns::judge(d, c);
                    EXPECT_TRUE(judged.faults.isEmpty())
                        << what << ": " << judged.faults.join(u'\n').toStdString();
                    leftLabels += judged.leftLabels;
                    // The left columns, not the margin of the formats, set
                    // where the plot begins in this layout.
                    if (judged.leastTickGap < 8 * 15)
                        ++bound;
                    for (const RecordedText &t : c.texts)
                        EXPECT_TRUE(t.font.bold()) << what << ": \"" << t.text.toStdString() << "\" not bold";
                    EXPECT_GT(d.plot.width, 1) << what << ": no room left for the plot";
                }
            }
        }
    }
    EXPECT_EQ(checked, 3 * 3 * 5 * 8);
    EXPECT_GT(leftLabels, checked * 10);
    EXPECT_GT(bound, 0);
}
