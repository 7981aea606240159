// The cursor's readout in the running main window, at the first-start size
// and at 1600 x 1000, under both text tables at 9 and 12 pt: on an alarm trend
// of six gases whose curves all stand at the top of the plot at some samples,
// at its foot at others and anywhere between at the rest, the cursor is
// walked over every sample with the arrow key, and at some of them the
// readout is moved by the keys up and down as far as they go. Wherever it
// stands, every line the readout draws lies inside the frame the graph drew
// around the plot: none over the title, the time labels or a value scale. A
// readout larger than the plot in the graph's font is set smaller, never
// below the smallest size the font choice offers.
// With MORVEX_SHOTS set to a folder the window is saved there as a picture.
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>

namespace {

// The full scales of the six gases of the trend, as value codes.
constexpr std::array<quint16, 6> kReadoutFullScales{100, 250, 500, 1000, 100, 2000};
constexpr int kReadoutPeriod = 60; // samples: 15 at full scale, 15 at 0, 30 anywhere

std::array<quint16, 6> readoutSweep(int k)
{
    std::mt19937 random(unsigned(7919 * k + 17));
    std::array<quint16, 6> v{};
    for (size_t g = 0; g < v.size(); ++g) {
        const int phase = k % kReadoutPeriod;
        v[g] = phase < 15   ? kReadoutFullScales[g]
               : phase < 30 ? 0
                            : quint16(std::uniform_int_distribution<int>(0, kReadoutFullScales[g])(random));
    }
    return v;
}

// The frame's line nearest `expected` on one side of the plot, as the picture
// shows it: the column (or row) among those around it whose pixels between
// `from` and `to` most often differ from the background.
int drawnFrameLine(const QImage &picture, int expected, int from, int to, bool vertical)
{
    // The background: the colour most pixels have.
    std::map<QRgb, int> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            ++colours[picture.pixel(x, y)];
    const QRgb back = std::max_element(colours.begin(), colours.end(), [](auto &a, auto &b) {
                          return a.second < b.second;
                      })->first;
    int best = expected, bestInk = -1;
    for (int at = expected - 3; at <= expected + 3; ++at) {
        int ink = 0;
        for (int i = from; i <= to; ++i) {
            const QPoint p = vertical ? QPoint(at, i) : QPoint(i, at);
            if (picture.rect().contains(p) && picture.pixel(p) != back)
                ++ink;
        }
        if (ink > bestInk) {
            best = at;
            bestInk = ink;
        }
    }
    return best;
}

class ReadoutInPlot : public mainwindowtest::LanguageSizeWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true)); }
};

void pressGraphKey(QWidget *picture, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(picture, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(picture, &release);
}

MORVEX_LOCALE_RUNS(ReadoutInPlot, Japanese);

TEST_P(ReadoutInPlot, EveryLineOfTheReadoutStandsInsideThePlotWhereverTheCursorIs)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), points());
    ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")),
                                       sixgas::image(true, readoutSweep)));
    m.show();
    QApplication::processEvents();
    if (large()) {
        m.resize(1600, 1000);
        QApplication::processEvents();
    }
    mainwindowtest::openFirstStoredLogOf(m, u'A');
    ASSERT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
    BrowsePanel &browse = *m.browsePanel();
    browse.optBrowse[1]->click();
    if (!browse.chkBrowse[8]->isChecked())
        browse.chkBrowse[8]->click(); // the cursor
    QApplication::processEvents();
    uclQtzGraph &g = *browse.qtzGraph;
    ASSERT_TRUE(g.isVisible());
    QWidget *picture = g.findChild<QWidget *>(QStringLiteral("picGraph"));
    auto *readout = g.findChild<QLabel *>(QStringLiteral("lblMsg"));
    ASSERT_TRUE(picture && readout);
    ASSERT_TRUE(g.CursorVisible());
    const std::string what = std::string(language() == modMain::TextLanguage::Japanese ? "jp " : "en ") +
                             std::to_string(points()) + " pt " + std::to_string(m.width()) + "x" +
                             std::to_string(m.height());

    // The plot's frame as drawn: its lines near where the plot lies.
    const QImage drawn = g.Picture();
    const double tx = 1440.0 / g.logicalDpiX(), ty = 1440.0 / g.logicalDpiY();
    const auto &plot = g.data().plot;
    const int top0 = int(std::lround(plot.top / ty)), bottom0 = int(std::lround(plot.bottom() / ty));
    const int left0 = int(std::lround(plot.left / tx)), right0 = int(std::lround(plot.right() / tx));
    const int left = drawnFrameLine(drawn, left0, top0 + 3, bottom0 - 3, true);
    const int right = drawnFrameLine(drawn, right0, top0 + 3, bottom0 - 3, true);
    const int top = drawnFrameLine(drawn, top0, left0 + 3, right0 - 3, false);
    const int bottom = drawnFrameLine(drawn, bottom0, left0 + 3, right0 - 3, false);
    // Inside the frame: right of and below its left and top lines, up to its
    // right and bottom lines.
    const QRectF inside(QPointF(left + 1, top + 1), QPointF(right, bottom));
    ASSERT_GT(inside.height(), 20) << what;

    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    const auto shot = [&](const QString &name) {
        if (!folder.isEmpty() && QDir().mkpath(folder))
            m.grab().save(QDir(folder).filePath(QStringLiteral("readout-%1-%2pt-%3x%4-%5.png")
                                                    .arg(language() == modMain::TextLanguage::Japanese
                                                             ? QStringLiteral("jp")
                                                             : QStringLiteral("en"))
                                                    .arg(points())
                                                    .arg(m.width())
                                                    .arg(m.height())
                                                    .arg(name)));
    };

    int checked = 0, heldAtTheTop = 0, smaller = 0;
    const auto expectInside = [&](const std::string &where) {
        drawntexts::Recorder recorder(*picture);
        picture->render(&recorder);
        const int lines = int(readout->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
        std::set<double> baseLines;
        for (const drawntexts::Drawn &t : recorder.texts())
            baseLines.insert(t.at.y());
        EXPECT_EQ(int(baseLines.size()), lines) << what << ", " << where << ": lines drawn";
        for (const drawntexts::Drawn &t : recorder.texts()) {
            EXPECT_TRUE(inside.contains(t.box))
                << what << ", " << where << ": \"" << t.text.toStdString() << "\" drawn at (" << t.box.left()
                << ", " << t.box.top() << ") - (" << t.box.right() << ", " << t.box.bottom()
                << ") outside the plot (" << inside.left() << ", " << inside.top() << ") - ("
                << inside.right() << ", " << inside.bottom() << ")";
        }
        // The readout is set smaller than the graph's font only where the
        // graph's would not fit in the plot, and then no smaller than the
        // smallest size the font choice offers.
        if (readout->font().pointSizeF() < g.font().pointSizeF()) {
            ++smaller;
            EXPECT_GE(readout->font().pointSizeF(), 6) << what << ", " << where;
            QLabel full(readout->text());
            full.setFont(g.font());
            full.adjustSize();
            EXPECT_TRUE(full.height() > inside.height() || full.width() > inside.width())
                << what << ", " << where << ": set smaller though the graph's font fits";
        }
        ++checked;
    };

    picture->setFocus();
    for (int k = 0; k < g.SampleCount(); ++k)
        pressGraphKey(picture, Qt::Key_Left, Qt::ShiftModifier);
    while (int(g.data().cursorIndex) > 0)
        pressGraphKey(picture, Qt::Key_Left);
    const int samples = g.SampleCount();
    ASSERT_GT(samples, 100) << what;
    for (int k = 0; k < samples; ++k) {
        ASSERT_EQ(int(g.data().cursorIndex), k) << what;
        const std::string where = "sample " + std::to_string(k);
        expectInside(where);
        // Where the curves stand at the top, the readout stands at the plot's top.
        if (readout->y() <= top + 2)
            ++heldAtTheTop;

        if (k % 97 == 7) {
            // The keys move the readout as far as they go, up and down, and back.
            for (const auto &[away, back, name] :
                 {std::tuple{Qt::Key_Up, Qt::Key_Down, "up"}, std::tuple{Qt::Key_Down, Qt::Key_Up, "down"}}) {
                int moves = 0;
                for (float before = g.data().readoutOffset + 1; before != g.data().readoutOffset; ++moves) {
                    before = g.data().readoutOffset;
                    pressGraphKey(picture, away, Qt::ShiftModifier);
                }
                expectInside(where + ", readout moved " + name);
                for (int i = 1; i < moves; ++i) // the last press moved it no further
                    pressGraphKey(picture, back, Qt::ShiftModifier);
                ASSERT_EQ(g.data().readoutOffset, 0) << what;
            }
        }
        if (k == 5 || k == samples - 5 || k == samples / 2 + 5)
            shot(QStringLiteral("sample%1").arg(k));
        pressGraphKey(picture, Qt::Key_Right);
    }
    EXPECT_GE(checked, samples);
    if (smaller > 0)
        std::cout << what << ": the readout is set smaller than the graph's font at " << smaller << " of "
                  << checked << " places\n";
    // At 12 pt at the first-start size the readout is taller than the room
    // above the curves at their full scales: there it stands at the plot's top.
    if (points() == 12 && !large()) {
        EXPECT_GT(heldAtTheTop, 0) << what;
    }
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, ReadoutInPlot,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(9, 12), ::testing::Bool()));

} // namespace
