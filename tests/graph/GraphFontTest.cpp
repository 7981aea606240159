// The font the graph control draws in on screen. A window gives the program
// font to every widget it holds, the graph's picture and readout among them;
// an owner then makes the control's font bold for a trend. What the picture
// shows (and the bitmap saved from it) and the readout are in the control's
// font, bold, at any size, and only the marks' captions are not bold, 3.5 pt
// smaller. Judged from the picture's pixels: the ink of the top title and of
// a caption, each as wide as its text in the one font and not the other, and
// from the fonts the readout is painted in.
#include "shared/modSettings.h"
#include "support/DrawnTexts.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/uclQtzGraph.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
namespace graphfont {

const OaDate kFontStart = OaDate::fromParts(2026, 7, 1, 8, 0, 0);
constexpr qtzgraph::GraphColor kRed = 0x0000FF, kGreen = 0x008000, kBlue = 0xFF0000;
const QString kTitle = QStringLiteral("Data Browse (MORVEX TREND 0612) - Interval Trend");
const QString kCaption = QStringLiteral("WARNING");

// Two series: the first (red) flat on the plot's foot with one mark, the
// second (green) rising; the frame, titles and time labels in blue.
void fillFontTrend(uclQtzGraph &g)
{
    g.Clear();
    g.setScaleColor(kBlue);
    g.AddSample(QStringLiteral("CO"), kRed, QStringLiteral("ppm"), 1, QStringLiteral("#0"), 500);
    g.AddSample(QStringLiteral("O2"), kGreen, QStringLiteral("vol%"), 0.1f, QStringLiteral("#0.0"), 25);
    constexpr int kCount = 40;
    for (int i = 0; i < kCount; ++i) {
        g.setValueX(i, kFontStart.addSeconds(60.0 * i));
        g.setValueY(0, i, 0);
        g.setValueY(1, i, 20.0f * float(i) / kCount);
    }
    g.setSampleCount(qint16(kCount));
    g.setEventX(0, 0, kFontStart.addSeconds(60.0 * kCount / 2));
    g.setEventFlag(0, 0, kCaption);
    g.setEventCount(0, 1);
    g.setEventVisible(0, true);
    g.setTitleTop(kTitle);
    g.setZoom(1);
    g.setMinX(0);
    g.setMaxX(0);
    g.setMinY(0);
    g.setMaxY(0);
}

// How many pixel columns the ink of one colour spans in a band of rows,
// within the columns given: anti-aliased edges count where the colour's own
// channel leads the others clearly.
int inkSpan(const QImage &picture, qtzgraph::GraphColor colour, int top, int bottom, int left, int right)
{
    const QColor c = qtzgraph::ToQColor(colour);
    const int lead = c.red() > 200 ? 0 : c.blue() > 200 ? 2 : 1;
    int first = -1, last = -1;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.width()); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int ch[3] = {qRed(p), qGreen(p), qBlue(p)};
            if (ch[lead] > ch[(lead + 1) % 3] + 40 && ch[lead] > ch[(lead + 2) % 3] + 40) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

int inkWidth(const QString &text, const QFont &font, const QImage &picture)
{
    return qtzgraph::RenderedInk(text, font, picture.logicalDpiX(), picture.logicalDpiY()).width();
}

} // namespace graphfont
} // namespace

TEST(GraphFont, PictureAndReadoutInTheControlsBoldFontAndCaptionsNotBold)
{
    using namespace graphfont;
    const struct {
        const char *family;
        int points;
    } fonts[] = {{"DejaVu Sans", 9}, {"DejaVu Sans", 12}, {"DejaVu Serif", 9}, {"DejaVu Serif", 12}};
    for (const auto &f : fonts) {
        const std::string what = std::string(f.family) + " " + std::to_string(f.points) + " pt";
        modSettings::AppFont.Name = QString::fromLatin1(f.family);
        modSettings::AppFont.Size = f.points;
        modSettings::AppFont.Bold = false;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *graph = new uclQtzGraph(&window);
        layout->addWidget(graph);
        window.resize(1000, 560);
        // The program font onto the window and every widget it holds, as the
        // windows do when they load.
        modMain::ApplyAppFont(&window);
        window.show();
        QApplication::processEvents();
        uclQtzGraph &g = *graph;
        ASSERT_EQ(QRawFont::fromFont(g.font()).familyName(), QString::fromLatin1(f.family)) << what;
        // The owner's first steps: clear, cursor, the font made bold.
        fillFontTrend(g);
        g.setCursorVisible(true);
        QFont bold = g.font();
        bold.setBold(true);
        g.setFont(bold);
        g.Refresh();
        QApplication::processEvents();

        QFont regular = bold;
        regular.setBold(false);
        QFont captionFont = regular;
        captionFont.setPointSizeF(bold.pointSizeF() - 3.5);
        QFont boldCaption = captionFont;
        boldCaption.setBold(true);

        const QImage picture = g.Picture();
        ASSERT_FALSE(picture.isNull()) << what;
        const double tx = 1440.0 / picture.logicalDpiX(), ty = 1440.0 / picture.logicalDpiY();
        const auto &plot = g.data().plot;
        const int plotTop = int(std::floor(plot.top / ty)), plotLeft = int(std::ceil(plot.left / tx));
        const int plotRight = int(std::floor(plot.right() / tx));

        // The top title: the blue ink above the plot.
        const int titleBold = inkWidth(kTitle, bold, picture),
                  titleRegular = inkWidth(kTitle, regular, picture);
        ASSERT_GT(titleBold - titleRegular, 4) << what << ": the fonts' widths do not tell them apart";
        const int title = inkSpan(picture, kBlue, 0, plotTop - 1, 0, picture.width());
        EXPECT_NEAR(title, titleBold, 1)
            << what << ": the title is " << title << " pixels wide, " << titleBold << " in bold and "
            << titleRegular << " in the regular font";

        // The caption: the red ink inside the plot near its top, where the
        // first series' marks stand (its line lies on the plot's foot).
        const int captionNotBold = inkWidth(kCaption, captionFont, picture);
        const int captionBold = inkWidth(kCaption, boldCaption, picture);
        ASSERT_GT(captionBold - captionNotBold, 1) << what;
        const int caption =
            inkSpan(picture, kRed, plotTop + 1, plotTop + int(400 / ty), plotLeft + 1, plotRight);
        EXPECT_NEAR(caption, captionNotBold, 1)
            << what << ": the caption is " << caption << " pixels wide, " << captionNotBold
            << " not bold and " << captionBold << " bold";

        // What the control measures: the bold font.
        QWidget *pic = g.findChild<QWidget *>(QStringLiteral("picGraph"));
        ASSERT_TRUE(pic);
        EXPECT_NEAR(g.TextWidth(kTitle), QFontMetricsF(bold, pic).horizontalAdvance(kTitle) * tx, 0.5)
            << what;

        // The readout, as its label paints it.
        auto *readout = g.findChild<QLabel *>(QStringLiteral("lblMsg"));
        ASSERT_TRUE(readout && readout->isVisible()) << what;
        drawntexts::Recorder recorder(*pic);
        pic->render(&recorder);
        int readoutLines = 0;
        for (const drawntexts::Drawn &t : recorder.texts()) {
            ++readoutLines;
            EXPECT_TRUE(t.font.bold()) << what << ": readout \"" << t.text.toStdString() << "\" not bold";
            EXPECT_EQ(QRawFont::fromFont(t.font).familyName(), QString::fromLatin1(f.family)) << what;
        }
        EXPECT_GE(readoutLines, 3) << what; // the time and the two series
        window.close();
    }
}

// On a page the graph draws in the page's current font, as the report's
// title left it (the report's face, 9 pt, not bold), whatever the control's
// own font is; the captions 3.5 pt smaller, not bold; the page's font is
// the same afterwards.
TEST(GraphFont, OnAPageTheGraphTakesThePagesFontAndItsCaptionsAreSmaller)
{
    using namespace graphfont;
    uclQtzGraph g;
    g.resize(900, 500);
    fillFontTrend(g);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(12);
    bold.setBold(true);
    g.setFont(bold);

    const struct {
        const char *family;
        int dpi;
    } pages[] = {{"DejaVu Serif", 300}, {"DejaVu Sans", 1200}};
    for (const auto &k : pages) {
        const std::string what = std::string(k.family) + " at " + std::to_string(k.dpi) + " dpi";
        // A landscape page of 11 x 8 inches.
        drawntexts::Recorder page(QSize(11 * k.dpi, 8 * k.dpi), k.dpi, k.dpi);
        QPainter p(&page);
        QFont pageFont(QString::fromLatin1(k.family));
        pageFont.setPointSizeF(9);
        p.setFont(pageFont);
        g.setSetDrawLeft(300);
        g.setSetDrawTop(2600);
        g.setSetDrawWidth(15000);
        g.setSetDrawHeight(8500);
        g.setDrawObj(&p, true);
        g.Refresh();
        g.setDrawObj(nullptr);
        EXPECT_EQ(p.font(), pageFont) << what;
        p.end();

        int titles = 0, captions = 0, others = 0;
        for (const drawntexts::Drawn &t : page.texts()) {
            EXPECT_FALSE(t.font.bold()) << what << ": \"" << t.text.toStdString() << "\" bold";
            EXPECT_EQ(QRawFont::fromFont(t.font).familyName(), QString::fromLatin1(k.family)) << what;
            if (t.text == kCaption) {
                ++captions;
                EXPECT_DOUBLE_EQ(t.font.pointSizeF(), 5.5) << what;
            } else {
                titles += t.text == kTitle;
                ++others;
                EXPECT_DOUBLE_EQ(t.font.pointSizeF(), 9) << what << ": \"" << t.text.toStdString() << "\"";
            }
        }
        EXPECT_EQ(titles, 1) << what;
        EXPECT_EQ(captions, 1) << what;
        EXPECT_GT(others, 20) << what; // names, units, value and time labels
    }
}
