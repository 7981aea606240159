// The graph control as its owners drive it: filling, Refresh and AutoRedraw,
// the cursor under mouse and keys, the zoom's scroll bar, and printing on a
// foreign surface.
#include "graph/DenseTrend.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/uclQtzGraph.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QFontMetricsF>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace qtzgraph;

namespace {

const OaDate kStart = OaDate::fromParts(2026, 5, 4, 10, 0, 0);

// The owners' fill: two series of `count` samples a minute apart, then the
// closing settings and Refresh.
void fill(uclQtzGraph &g, int count)
{
    g.Clear();
    g.AddSample(QStringLiteral("CO"), 0x0000FF, QStringLiteral("ppm"), 1, QStringLiteral("#0"), 500);
    g.AddSample(QStringLiteral("O2"), 0xFF0000, QStringLiteral("vol%"), 0.1f, QStringLiteral("#0.0"), 25);
    g.setEventVisible(0, true);
    for (int i = 0; i < count; ++i) {
        g.setValueX(i, kStart.addSeconds(60.0 * i));
        g.setValueY(0, i, float(i % 50));
        g.setValueY(1, i, 20.9f);
    }
    g.setSampleCount(qint16(count));
    g.setZoom(1);
    g.setMinX(0);
    g.setMaxX(0);
    g.setMinY(0);
    g.setMaxY(0);
    g.Refresh();
}

struct Graph {
    uclQtzGraph g;
    QWidget *pic = g.findChild<QWidget *>(QStringLiteral("picGraph"));
    QLabel *readout = g.findChild<QLabel *>(QStringLiteral("lblMsg"));
    QWidget *cursor = g.findChild<QWidget *>(QStringLiteral("linCursor"));
    QScrollBar *scroll = g.findChild<QScrollBar *>(QStringLiteral("hslWidth"));
    Graph()
    {
        g.resize(900, 500);
        g.show();
    }
    void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods);
        QApplication::sendEvent(pic, &press);
    }
    void click(double xPixels)
    {
        const QPointF at(xPixels, 100);
        QMouseEvent press(QEvent::MouseButtonPress, at, pic->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pic, &press);
    }
    bool pictureIsBlank() const
    {
        const QImage img = g.Picture();
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }
};

} // namespace

TEST(GraphControl, RefreshDrawsAndReplacesTheTimeFormat)
{
    Graph t;
    t.g.setFormatX(QStringLiteral("hh:nn:ss"));
    fill(t.g, 100);
    EXPECT_FALSE(t.pictureIsBlank());
    EXPECT_EQ(t.g.FormatX(), QStringLiteral("mm/dd hh:nn:ss"));
    EXPECT_EQ(t.g.SampleDataCount(), 2);
    EXPECT_EQ(t.g.MaxX(), 99 * 60);
    EXPECT_FLOAT_EQ(t.g.PosXStp(), 99 * 6);
    EXPECT_EQ(t.g.MaxY(0), 60); // 1.2 x 49 = 58.8 rounds to 59: next ten
    EXPECT_EQ(t.g.Picture().size(), t.pic->size());
    // Members that only answer.
    t.g.setTestDisp(true);
    t.g.setSampleDataCount(7);
    t.g.setPosXStp(3);
    t.g.setPosYStp(0, 3);
    EXPECT_FALSE(t.g.TestDisp());
    EXPECT_EQ(t.g.SampleDataCount(), 2);
    EXPECT_FLOAT_EQ(t.g.PosXStp(), 99 * 6);
    EXPECT_FLOAT_EQ(t.g.PosYStp(0), 6);
    EXPECT_EQ(uclQtzGraph::MaxSamples(), 16360);
    EXPECT_EQ(uclQtzGraph::MaxEvents(), 2048);
}

TEST(GraphControl, WithoutAutoRedrawOnlyRefreshDraws)
{
    Graph t;
    t.g.setAutoRedraw(false);
    fill(t.g, 100);
    t.g.Cls();
    t.g.resize(800, 450);
    EXPECT_TRUE(t.pictureIsBlank());
    t.g.Refresh();
    EXPECT_FALSE(t.pictureIsBlank());
}

TEST(GraphControl, NoSamplesKeepThePictureAndIgnoreMouseAndKeys)
{
    Graph t;
    fill(t.g, 100);
    const QImage before = t.g.Picture();
    t.g.Clear();
    t.g.Refresh(); // no samples: the drawing stops before clearing
    EXPECT_EQ(t.g.Picture(), before);
    int downs = 0;
    QObject::connect(&t.g, &uclQtzGraph::MouseDown, [&](int &, int &, float &, float &) { ++downs; });
    t.click(700);
    t.key(Qt::Key_Right);
    t.key(Qt::Key_Up);
    EXPECT_EQ(downs, 1); // the event still reaches the owner
    EXPECT_EQ(t.g.data().cursorIndex, 0);
    EXPECT_EQ(t.g.data().readoutOffset, 0);
}

TEST(GraphControl, MouseAndKeysMoveTheCursor)
{
    Graph t;
    fill(t.g, 100);
    float gotX = -1, gotY = -1;
    QObject::connect(&t.g, &uclQtzGraph::MouseDown, [&](int &button, int &, float &x, float &y) {
        EXPECT_EQ(button, 1);
        gotX = x;
        gotY = y;
    });
    const double twips = 1440.0 / t.g.logicalDpiX();
    // A click just right of sample 40: the cursor goes to the sample after it.
    const float x40 = t.g.xPos(40 * 60);
    t.click(x40 / twips + 1);
    EXPECT_NEAR(gotX, x40 + twips, 0.01);
    EXPECT_NEAR(gotY, 100 * twips, 0.01);
    EXPECT_EQ(t.g.data().cursorIndex, 41);
    EXPECT_TRUE(t.readout->text().startsWith(QStringLiteral("[05/04 10:41:00]\nCO : 41\nO2 : 20.9\n")));
    EXPECT_NEAR(t.cursor->x(), t.g.xPos(41 * 60) / twips, 1);
    // Left half: the readout stands right of the cursor.
    EXPECT_GT(t.readout->x(), t.cursor->x());

    t.key(Qt::Key_Right);
    EXPECT_EQ(t.g.data().cursorIndex, 42);
    t.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(t.g.data().cursorIndex, 52);
    EXPECT_LT(t.readout->x(), t.cursor->x()); // now right of the middle
    const int labelY = t.readout->y();
    t.key(Qt::Key_Up);
    EXPECT_EQ(t.readout->y(), labelY - 1);

    // An owner that clears the key code keeps the control from handling it.
    QObject::connect(&t.g, &uclQtzGraph::KeyDown, [](int &code, int &) { code = 0; });
    t.key(Qt::Key_Left);
    EXPECT_EQ(t.g.data().cursorIndex, 52);

    t.g.setCursorVisible(false);
    EXPECT_FALSE(t.g.CursorVisible());
    EXPECT_TRUE(t.readout->isHidden());
    EXPECT_TRUE(t.cursor->isHidden());
}

TEST(GraphControl, ZoomShowsTheScrollBarAndScrollingMovesTheWindow)
{
    Graph t;
    fill(t.g, 100);
    t.g.setZoom(3);
    EXPECT_FALSE(t.scroll->isHidden());
    EXPECT_EQ(t.scroll->maximum(), 66);
    EXPECT_EQ(t.scroll->pageStep(), 32);
    EXPECT_EQ(t.g.MaxX(), 32 * 60);
    t.g.Refresh();
    // The picture gives room to the bar below it.
    EXPECT_LE(t.pic->geometry().bottom(), t.scroll->geometry().top());
    t.scroll->setValue(10);
    EXPECT_EQ(t.g.MinX(), 10 * 60);
    EXPECT_EQ(t.g.MaxX(), 43 * 60);
    // The cursor left behind lands on the first shown sample.
    EXPECT_EQ(t.g.data().cursorIndex, 10);
    // A new zoom starts at the left again, 0 taken as 1.
    t.g.setZoom(0);
    EXPECT_EQ(t.g.Zoom(), 1);
    EXPECT_TRUE(t.scroll->isHidden());
    EXPECT_EQ(t.g.MinX(), 0);
    EXPECT_EQ(t.g.MaxX(), 99 * 60);
}

TEST(GraphControl, ScrolledToItsEndTheWindowEndsAtTheTrendsLastSample)
{
    // A trend of 230 or 1030 samples at zoom 20, shown after a longer one in
    // the same control: the bar's last position shows the end of this trend.
    for (const int c : {230, 1030}) {
        SCOPED_TRACE(c);
        Graph t;
        fill(t.g, 2000);
        t.g.setZoom(20);
        fill(t.g, c);
        t.g.setZoom(20);
        t.scroll->setValue(t.scroll->maximum());
        EXPECT_EQ(t.g.MaxX(), float((c - 1) * 60));
        EXPECT_GT(t.g.MaxX(), t.g.MinX());
    }
}

TEST(GraphControl, ASeriesWithoutANameKeepsItsPlace)
{
    // Slot 0 without a gas: its series is still series 0, and the gas and the
    // temperature after it keep their own indices, names and values.
    uclQtzGraph g;
    EXPECT_EQ(g.AddSample(QString()), 0);
    EXPECT_EQ(g.AddSample(QStringLiteral("CH4"), 0xFF, QStringLiteral("%LEL")), 1);
    EXPECT_EQ(g.AddSample(QStringLiteral("Temp.")), 2);
    EXPECT_EQ(g.SampleDataCount(), 3);
    g.setValueX(0, kStart);
    g.setValueY(1, 0, 3);
    g.setValueY(2, 0, 21.5f);
    g.setSampleCount(1);
    EXPECT_EQ(g.ValueName(1), QStringLiteral("CH4"));
    EXPECT_EQ(g.ValueName(2), QStringLiteral("Temp."));
    EXPECT_FLOAT_EQ(g.data().valueY(1, 0), 3);
    EXPECT_FLOAT_EQ(g.data().valueY(2, 0), 21.5f);
}

TEST(GraphControl, PrintsOnAWhitePageWithTheTitleCentred)
{
    Graph t;
    fill(t.g, 100);
    t.g.setBackColor(0x00FFFF); // yellow on screen
    t.g.setTitleTop(QStringLiteral("WWWWWWWW"));
    // A page of 1200 x 1600 dots at 150 dots per inch; the graph in a frame
    // in its upper left part.
    QImage page(1200, 1600, QImage::Format_ARGB32_Premultiplied);
    page.setDotsPerMeterX(qRound(150 / 0.0254));
    page.setDotsPerMeterY(qRound(150 / 0.0254));
    page.fill(Qt::white);
    {
        QPainter p(&page);
        t.g.setSetDrawLeft(300);
        t.g.setSetDrawTop(600);
        t.g.setSetDrawWidth(6000);
        t.g.setSetDrawHeight(5000);
        t.g.setDrawObj(&p, true);
        t.g.Refresh();
        t.g.setDrawObj(nullptr);
    }
    // The page takes no background colour; the grid is 20 % of black on white.
    bool grey = false;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            ASSERT_FALSE(qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 100) << x << "," << y;
            grey |= c == qRgb(204, 204, 204);
        }
    }
    EXPECT_TRUE(grey);
    // The title is the only black ink between the frame top and the plot;
    // it is centred on the page, not on the frame (centred near dot 344).
    const double dot = 1440.0 / 150;
    int left = page.width(), right = -1;
    for (int y = int(600 / dot); y < int(t.g.data().plot.top / dot); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            if (std::max({qRed(c), qGreen(c), qBlue(c)}) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right) / 2.0, page.width() / 2.0, 4);
}

TEST(GraphControl, PrintsToPdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.pdf"));
    Graph t;
    fill(t.g, 100);
    {
        QPdfWriter pdf(path);
        pdf.setResolution(600);
        QPainter p(&pdf);
        t.g.setSetDrawLeft(720);
        t.g.setSetDrawTop(720);
        t.g.setSetDrawWidth(10000);
        t.g.setSetDrawHeight(7000);
        t.g.setDrawObj(&p, true);
        EXPECT_TRUE(t.g.DrawObjIsPrinter());
        t.g.Refresh();
        p.end();
        // A painter that has ended is no surface: the control falls back to its picture.
        t.g.Refresh();
        EXPECT_EQ(t.g.DrawObj(), nullptr);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_GT(f.size(), 5000);
}

TEST(GraphControl, HostProperties)
{
    uclQtzGraph g;
    QStringList changed;
    QObject::connect(&g, &uclQtzGraph::PropertyChanged, [&](const QString &name) { changed << name; });
    const QVariantMap defaults = g.WriteProperties();
    EXPECT_EQ(defaults.value(QStringLiteral("Enabled")).toBool(), true);
    EXPECT_EQ(defaults.value(QStringLiteral("Appearance")).toInt(), 1);
    EXPECT_EQ(defaults.value(QStringLiteral("BorderStyle")).toInt(), 1);
    g.setAppearance(0);
    g.setBorderStyle(0);
    g.setEnabled(false);
    EXPECT_EQ(changed, (QStringList{QStringLiteral("Appearance"), QStringLiteral("BorderStyle"),
                                    QStringLiteral("Enabled")}));
    uclQtzGraph loaded;
    loaded.ReadProperties(g.WriteProperties());
    EXPECT_EQ(loaded.Appearance(), 0);
    EXPECT_EQ(loaded.BorderStyle(), 0);
    EXPECT_FALSE(loaded.isEnabled());
    uclQtzGraph fresh;
    fresh.ReadProperties({});
    EXPECT_EQ(fresh.WriteProperties(), defaults);
}

TEST(GraphControl, DenseTrendFillsWithoutGrowing)
{
    Graph t;
    densetrend::Fill(t.g);
    t.g.Refresh();
    EXPECT_EQ(t.g.SampleDataCount(), densetrend::kSeries);
    EXPECT_EQ(t.g.SampleCount(), densetrend::kSamples);
    EXPECT_EQ(t.g.EventCount(6), densetrend::kMarks);
    EXPECT_FALSE(t.pictureIsBlank());
}

// The height the graph asks for is a function of the width it is asked for,
// not of the width its last drawing had: a layout asks before it gives the
// control its new size. Seven series with names over their label columns
// and titles long enough that, on a narrow graph, the top title meets the
// names (it moves down a row) and the bottom title the units (it takes a row
// of its own). For generated pairs of widths (fixed seed), zoomed and not,
// what the graph drawn at one width asks for the other is what it asks once
// drawn at that other; and at that height each series' value labels, one at
// every tenth of the plot as drawn, stand apart by their ink in the font.
TEST(GraphControl, TheHeightAskedForFollowsTheWidthAskedFor)
{
    uclQtzGraph g;
    g.resize(900, 500);
    g.show();
    const char *names[7] = {"CH4", "O2", "H2S", "CO", "C6H6", "NH3", "Temp."};
    for (int s = 0; s < 7; ++s)
        g.AddSample(QString::fromLatin1(names[s]), 0x0000FF << (s % 3), QStringLiteral("ppm"), 0.1f,
                    QStringLiteral("#0.0"), 100);
    for (int i = 0; i < 300; ++i) {
        g.setValueX(i, kStart.addSeconds(10.0 * i));
        for (int s = 0; s < 7; ++s)
            g.setValueY(s, i, float((i * (s + 3)) % 97) / 1.3f);
    }
    g.setSampleCount(300);
    for (int s = 0; s < 7; ++s)
        g.setSampleVisible(s, true);
    g.setTitleTop(QStringLiteral("Interval trend MORVEX-7 serial 0123456789 station North shaft 4"));
    g.setTitleBottom(QStringLiteral("2026-05-04 10:00:00 - 2026-05-04 10:49:50 (10 s)"));
    g.setMinX(0);
    g.setMaxX(0);
    g.Refresh();

    std::mt19937 random(931);
    std::uniform_int_distribution<int> widthOf(260, 1700);
    QSet<int> needs;
    for (const qint16 zoom : {qint16(1), qint16(3)}) {
        g.setZoom(zoom);
        for (int i = 0; i < 40; ++i) {
            const int drawnAt = widthOf(random), askedFor = widthOf(random);
            const std::string what = "zoom " + std::to_string(zoom) + ", drawn at " + std::to_string(drawnAt) +
                                     " px, asked for " + std::to_string(askedFor) + " px";
            g.resize(drawnAt, 500);
            const int asked = g.ReadableHeight(askedFor);
            g.resize(askedFor, asked);
            EXPECT_EQ(g.ReadableHeight(), asked) << what;
            needs.insert(asked);
            // Drawn at that height, the labels of every series stand apart.
            const GraphPlotArea plot = g.data().plot;
            const double tenth = plot.height / 10 / (1440.0 / g.logicalDpiY());
            const QFontMetricsF metrics(g.font());
            for (int s = 0; s < 7; ++s) {
                for (const QString &label : g.data().series(s).labels)
                    EXPECT_LE(metrics.tightBoundingRect(label).height(), tenth)
                        << what << ": the labels of " << names[s] << " run into each other at " << tenth
                        << " px apart";
            }
        }
    }
    // The widths reach both sides of where the titles move.
    EXPECT_GT(needs.size(), 2);
}
