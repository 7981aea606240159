// The main window on the small screens users run it on, 1366 x 768 and
// 1024 x 600, in English and Japanese at 9 and 12 pt, with the summary
// shown over the graph of an alarm and an interval trend:
// - The window with its frame stays inside the screen's work area, whatever
//   the summary and the graph ask: it moves up before it grows past the
//   work area's foot, and no further than the work area's top.
// - The summary shows whole rows, its header row and one more at least; the
//   graph keeps the height its texts need wherever the work area has room
//   for it under those.
// - A height the user gives the window stays: a height between the least
//   and the grown one is kept and laid out (the summary gives way, the graph
//   keeps its need), one below the least is refused before it is made (the
//   minimum is set when the summary shows).
// - The height the window grew by is not saved as the user's size, and is
//   given back, with the top, when the browse graph is left (another panel,
//   the table, the summary hidden); a height the user set is saved as his.
//   A maximise, a full screen or a minimise and the restore are no height
//   of the user's: the growth is still given back afterwards, and Exit
//   saves the height before it.
// - The size saved is the size restored, the window's frame included,
//   start after start: the window opens at the outer size the settings file
//   holds, inside the work area (a larger size gives way), and Exit saves
//   the same again.
// The screen's size is the platform's own (the offscreen platform sized by
// a configuration file, its windows framed), so each screen and locale runs
// in a process of its own: the test started by CTest starts them and reads
// their results (support/SmallScreens.h).
// With MORVEX_SHOTS set to a folder the window is saved there as a picture.
#include "shared/modSettings.h"
#include "support/GridRowsSeen.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/SmallScreens.h"
#include "support/StoreImageSupport.h"
#include "support/WindowManager.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/report/frmCertificate.h"
#include "ui/shell/frmMain.h"
#include "ui/shell/modLayout.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QString>
#include <gtest/gtest.h>

#include <QSize>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char *kRunVariable = "MORVEX_WORK_AREA_RUN";

// One window of the run: loaded at the first-start size in the language of
// the process's locale, the log of the kind open in the graph view.
class WorkAreaWindow : public mainwindowtest::TrendGraphWindow {
public:
    WorkAreaWindow(mainwindowtest::WindowScope &scope, int points, QChar kind)
        : TrendGraphWindow(scope, points, kind,
                           kind == u'A' ? sixgas::image() : storeimage::image(storeimage::Counts{}))
    {
    }
    // The window after any change: inside the work area, whole rows, the
    // graph its need where the work area leaves room for it.
    void checkShown(const std::string &what)
    {
        const QRect area = m.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(m.frameGeometry()))
            << what << ": window " << m.frameGeometry().x() << "," << m.frameGeometry().y() << " "
            << m.frameGeometry().width() << "x" << m.frameGeometry().height() << " outside the work area "
            << area.width() << "x" << area.height();
        const gridtest::RowsSeen seen = gridtest::rowsSeen(*browse().vfgSummary);
        EXPECT_EQ(seen.cut, 0) << what << ": a summary row shown in part";
        EXPECT_GE(seen.whole, std::min(2, seen.rows)) << what << ": fewer than the header row and one more";
        const uclQtzGraph &graph = *browse().qtzGraph;
        // Short of its need only where the window fills the work area's
        // height and the summary shows its header row and one more.
        if (graph.height() < graph.ReadableHeight()) {
            EXPECT_TRUE(m.frameGeometry().height() == area.height() && seen.whole == std::min(2, seen.rows))
                << what << ": graph " << graph.height() << " px, needs " << graph.ReadableHeight()
                << ", window " << m.frameGeometry().height() << " of " << area.height() << " px, "
                << seen.whole << " rows";
        }
    }
};

class WindowInWorkArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!smallscreens::inRun(kRunVariable))
            GTEST_SKIP() << "run in a process of its own by WindowInWorkAreaScreens.OnSmallScreens";
    }
    modMain::TextLanguage language() const
    {
        return QLocale::system().language() == QLocale::Japanese ? modMain::TextLanguage::Japanese
                                                                 : modMain::TextLanguage::English;
    }
    std::string what(int points, QChar kind) const
    {
        return smallscreens::runName() + ", " + std::to_string(points) + " pt, " +
               (kind == u'A' ? "alarm trend" : "interval trend");
    }
    mainwindowtest::WindowScope scope{language()};
    mainwindowtest::AnsweredBoxes boxes;
};

TEST_F(WindowInWorkArea, GrownForTheSummaryStaysInsideAndIsGivenBack)
{
    for (const int points : {9, 12}) {
        for (const QChar kind : {QChar(u'A'), QChar(u'I')}) {
            const std::string w = what(points, kind);
            WorkAreaWindow win(scope, points, kind);
            const int before = win.m.height(), top = win.m.y();
            const int outerBefore = win.m.frameGeometry().height();
            win.summary();
            ASSERT_TRUE(win.browse().vfgSummary->isVisible()) << w;
            win.checkShown(w + ", summary shown");
            const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
            if (!folder.isEmpty() && QDir().mkpath(folder)) {
                const QRect area = win.m.screen()->availableGeometry();
                win.m.grab().save(QDir(folder).filePath(
                    QStringLiteral("workarea-%1x%2-%3-%4pt-%5.png")
                        .arg(area.width())
                        .arg(area.height())
                        .arg(language() == modMain::TextLanguage::Japanese ? QStringLiteral("jp")
                                                                           : QStringLiteral("en"))
                        .arg(points)
                        .arg(kind == u'A' ? QStringLiteral("alarm") : QStringLiteral("interval"))));
            }
            const bool grew = win.m.height() > before;
            // Left for the table and back: the growth is given back, top and
            // all, and taken again.
            win.browse().optBrowse[0]->click();
            windowmanager::settle();
            EXPECT_EQ(win.m.height(), before) << w << ": the table keeps the graph's growth";
            EXPECT_EQ(win.m.y(), top) << w;
            win.browse().optBrowse[1]->click();
            windowmanager::settle();
            win.checkShown(w + ", back in the graph view");
            // Another panel: the growth is given back.
            win.m.SelectMenuPanel(mainwindowtest::kMenuData);
            windowmanager::settle();
            EXPECT_EQ(win.m.height(), before) << w << ": the data panel keeps the graph's growth";
            EXPECT_EQ(win.m.y(), top) << w;
            EXPECT_LE(win.m.minimumHeight(), before) << w;
            // Back, grown again, and saved at the height before the growth.
            mainwindowtest::openFirstStoredLogOf(win.m, kind);
            win.browse().optBrowse[1]->click();
            windowmanager::settle();
            if (win.browse().vfgSummary->isHidden())
                win.summary();
            win.checkShown(w + ", opened again");
            EXPECT_EQ(win.m.height() > before, grew) << w;
            win.m.Unload();
            EXPECT_EQ(std::lround(modSettings::WindowHeight), std::lround(win.m.twips(outerBefore)))
                << w << ": the grown height saved as the user's";
        }
    }
}

TEST_F(WindowInWorkArea, AHeightTheUserSetsStays)
{
    for (const int points : {9, 12}) {
        for (const QChar kind : {QChar(u'A'), QChar(u'I')}) {
            const std::string w = what(points, kind);
            WorkAreaWindow win(scope, points, kind);
            const int outerBefore = win.m.frameGeometry().height();
            win.summary();
            const int grown = win.m.height();
            const int least = win.m.minimumHeight();
            ASSERT_LE(least, grown) << w;
            // Every height from the least to the grown one and above, as the
            // user drags the window's foot (no further than the work area's):
            // kept, laid out, and still kept after another pass (no spring
            // back).
            const QRect area = win.m.screen()->availableGeometry();
            const int frame = win.m.frameGeometry().height() - win.m.height();
            const int deepest = area.y() + area.height() - win.m.frameGeometry().y() - frame;
            for (const int asked : {least, (least + grown) / 2, grown - 1, std::min(grown + 30, deepest)}) {
                const std::string at = w + ", dragged to " + std::to_string(asked);
                // (Below the least where the grown window is the least: refused.)
                const int kept = std::max(asked, least);
                win.m.resize(win.m.width(), asked);
                windowmanager::settle();
                EXPECT_EQ(win.m.height(), kept) << at;
                win.m.LayoutWindow();
                windowmanager::settle();
                EXPECT_EQ(win.m.height(), kept) << at << ": sprang back";
                win.checkShown(at);
            }
            // Below the least: refused up front, by the minimum set when the
            // summary showed (the window never goes below it and back).
            // (No deeper than the work area's foot: a window manager's
            // frame is taller than the offscreen one.)
            const int minimum = win.m.minimumHeight();
            const int low = std::min(550, area.y() + area.height() - win.m.frameGeometry().y() - frame);
            win.m.resize(win.m.width(), low);
            windowmanager::settle();
            EXPECT_EQ(win.m.height(), std::max(low, minimum)) << w;
            win.checkShown(w + ", dragged to " + std::to_string(low));
            // The user's height is saved as it is; where no drag could change
            // it (the grown window the least and the work area's height),
            // the height is still the program's, and the one before is saved.
            const int outer = win.m.frameGeometry().height();
            win.m.Unload();
            EXPECT_EQ(std::lround(modSettings::WindowHeight),
                      std::lround(win.m.twips(least < grown ? outer : outerBefore)))
                << w;
        }
    }
}

// A change of the window's state between the growth and hiding the summary:
// maximised, full screen or minimised, then restored. The restore brings
// the grown height back, still the program's: hiding the summary gives it
// back, and the top, and Exit saves the height before it. Hidden while the
// state holds, the growth goes back with the restore; Exit while it holds
// saves the height before the growth too.
TEST_F(WindowInWorkArea, AChangeOfStateKeepsTheGrowthTheProgramsOwn)
{
    enum class Hide { AfterRestore, WhileChanged, ExitWhileChanged };
    struct State {
        const char *name;
        void (QWidget::*apply)();
        Qt::WindowState state;
    };
    const State states[] = {{"maximised", &QWidget::showMaximized, Qt::WindowMaximized},
                            {"full screen", &QWidget::showFullScreen, Qt::WindowFullScreen},
                            {"minimised", &QWidget::showMinimized, Qt::WindowMinimized}};
    int grownCases = 0, roomyCases = 0;
    for (const int points : {9, 12}) {
        for (const State &state : states) {
            for (const Hide hide : {Hide::AfterRestore, Hide::WhileChanged, Hide::ExitWhileChanged}) {
                const std::string w = what(points, u'A') + ", " + state.name +
                                      (hide == Hide::AfterRestore   ? ", hidden after the restore"
                                       : hide == Hide::WhileChanged ? ", hidden before the restore"
                                                                    : ", Exit before the restore");
                WorkAreaWindow win(scope, points, u'A');
                const int before = win.m.height(), top = win.m.y(), left = win.m.x();
                const int outerBefore = win.m.frameGeometry().height();
                if (outerBefore < win.m.screen()->availableGeometry().height())
                    ++roomyCases;
                win.summary();
                const int grown = win.m.height();
                if (grown == before)
                    continue; // nothing grown on this screen at this size
                ++grownCases;
                (win.m.*state.apply)();
                windowmanager::settle();
                ASSERT_TRUE(win.m.windowState() & state.state) << w;
                if (hide == Hide::WhileChanged)
                    win.summary();
                if (hide != Hide::ExitWhileChanged) {
                    win.m.showNormal();
                    windowmanager::settle();
                    ASSERT_FALSE(win.m.windowState() & state.state) << w;
                    if (hide == Hide::AfterRestore) {
                        EXPECT_EQ(win.m.height(), grown) << w << ": the restore";
                        win.summary();
                    }
                    ASSERT_TRUE(win.browse().vfgSummary->isHidden()) << w;
                    EXPECT_EQ(win.m.height(), before) << w << ": the growth not given back";
                    // (A window manager places a window the program itself
                    // brings back from the taskbar as a new one.)
                    if (state.state != Qt::WindowMinimized || !windowmanager::Present()) {
                        EXPECT_EQ(win.m.y(), top) << w << ": the top not given back";
                        EXPECT_EQ(win.m.x(), left) << w << ": not where it was";
                    }
                }
                win.m.Unload();
                EXPECT_EQ(std::lround(modSettings::WindowHeight), std::lround(win.m.twips(outerBefore)))
                    << w << ": the grown height saved as the user's";
            }
        }
    }
    // (Where it opened at the work area's height (under a window manager's
    // taller frame on the smallest screen) it has no room to grow.)
    if (roomyCases > 0) {
        EXPECT_GT(grownCases, 0) << "the window never grew for the summary: nothing checked";
    }
}

// The summary shown, a height the user gives the window there, a maximise,
// the summary hidden while maximised and the restore: the window comes back
// at his height and where it was, and Exit saves that height with the frame
// it has there (a window manager's frame differs while maximised), as the
// next start opens it.
TEST_F(WindowInWorkArea, AMaximiseAndRestoreKeepTheUsersHeightAndPlace)
{
    int cases = 0;
    for (const int points : {9, 12}) {
        const std::string w = what(points, u'A');
        WorkAreaWindow win(scope, points, u'A');
        win.summary();
        ASSERT_TRUE(win.browse().vfgSummary->isVisible()) << w;
        // A height of his between the least and the grown one.
        const int users = (win.m.minimumHeight() + win.m.height()) / 2;
        if (users == win.m.height())
            continue; // the grown window is its least: no height to give
        ++cases;
        win.m.resize(win.m.width(), users);
        windowmanager::settle();
        ASSERT_EQ(win.m.height(), users) << w;
        const QRect outer = win.m.frameGeometry();
        win.m.showMaximized();
        windowmanager::settle();
        ASSERT_TRUE(win.m.isMaximized()) << w;
        win.summary();
        ASSERT_TRUE(win.browse().vfgSummary->isHidden()) << w;
        win.m.showNormal();
        windowmanager::settle();
        ASSERT_FALSE(win.m.isMaximized()) << w;
        EXPECT_EQ(win.m.height(), users) << w << ": the user's height not kept";
        EXPECT_EQ(win.m.frameGeometry(), outer) << w << ": not where it was";
        win.m.Unload();
        EXPECT_EQ(std::lround(modSettings::WindowHeight), std::lround(win.m.twips(outer.height())))
            << w << ": another height saved";
    }
    EXPECT_GT(cases, 0) << "no height between the least and the grown one: nothing checked";
}

// At its least height and a few pixels above it (the summary not shown, or
// shown and hidden again before), a plain maximise and restore: the window
// comes back at the user's height and where it was, and Exit saves that
// height, frame and all. (A window manager frames a maximised window with a
// thinner frame: the least size stays the normal state's, with its frame.)
TEST_F(WindowInWorkArea, AMaximiseAndRestoreAtTheLeastHeightKeepItAndExitSavesIt)
{
    struct Case {
        int above;          // pixels above the least height
        bool summaryBefore; // the summary shown and hidden before
    };
    int cases = 0;
    for (const Case c : {Case{0, false}, Case{0, true}, Case{2, false}, Case{5, false}, Case{8, true}}) {
        const std::string w = what(12, u'A') + ", " + std::to_string(c.above) + " px above the least" +
                              (c.summaryBefore ? ", the summary shown and hidden before" : "");
        WorkAreaWindow win(scope, 12, u'A');
        if (c.summaryBefore) {
            win.summary();
            win.summary();
            ASSERT_TRUE(win.browse().vfgSummary->isHidden()) << w;
        }
        const int least = win.m.minimumHeight();
        const int frame = win.m.frameGeometry().height() - win.m.height();
        // The least outer height of the design with the frame the window
        // has (or more, for what the panel shows in a taller font).
        EXPECT_GE(least, win.m.px(modLayout::MinWindowHeight) - frame) << w << ": another least height";
        const int users = least + c.above;
        const QRect area = win.m.screen()->availableGeometry();
        if (area.y() + users + frame > area.y() + area.height())
            continue; // no room for the height on this screen
        ++cases;
        win.m.resize(win.m.width(), users);
        windowmanager::settle();
        ASSERT_EQ(win.m.height(), users) << w;
        const QRect outer = win.m.frameGeometry();
        win.m.showMaximized();
        windowmanager::settle();
        ASSERT_TRUE(win.m.isMaximized()) << w;
        EXPECT_LE(win.m.minimumHeight(), users) << w << ": the least size set with the maximised frame";
        win.m.showNormal();
        windowmanager::settle();
        ASSERT_FALSE(win.m.isMaximized()) << w;
        EXPECT_EQ(win.m.height(), users) << w << ": the user's height not kept";
        EXPECT_EQ(win.m.frameGeometry(), outer) << w << ": not where it was";
        EXPECT_EQ(win.m.minimumHeight(), least) << w << ": another least height after the restore";
        smallscreens::shot(win.m,
                           QStringLiteral("maximise-restore-%1x%2-%3-least+%4%5")
                               .arg(area.width())
                               .arg(area.height())
                               .arg(language() == modMain::TextLanguage::Japanese ? QStringLiteral("jp")
                                                                                  : QStringLiteral("en"))
                               .arg(c.above)
                               .arg(c.summaryBefore ? QStringLiteral("-summary") : QString()));
        // The layout the restore ran changed nothing.
        win.m.LayoutWindow();
        windowmanager::settle();
        EXPECT_EQ(win.m.height(), users) << w << ": sprang back";
        win.m.Unload();
        EXPECT_EQ(std::lround(modSettings::WindowHeight), std::lround(win.m.twips(outer.height())))
            << w << ": another height saved";
    }
    EXPECT_GT(cases, 0) << "no room for the least height: nothing checked";
}

// The settings file's size is the window's outer size: started and ended
// again and again, the window opens at the size saved, frame included, and
// saves the same. A size larger than the work area gives way to it (the
// window with its frame inside), one smaller than the least to the least;
// from there on it stands. The same for a size the user drags the window
// to. Fixed sizes and generated ones (fixed seed).
TEST_F(WindowInWorkArea, TheSavedSizeStandsFromOneStartToTheNext)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string run = smallscreens::runName();
    const auto writeSize = [&](double width, double height) {
        QFile ini(scope.dir.filePath(QStringLiteral("MORVEX.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&ini) << "Execute Count\t5\r\nSize Values\t0\t" << width << "\t" << height << "\r\n";
    };
    const auto saved = [] {
        return QSize(int(std::lround(modSettings::WindowWidth)), int(std::lround(modSettings::WindowHeight)));
    };
    // One start and end; the window's outer size as it opened.
    QSize expected;
    const auto startAndEnd = [&](const std::string &w, const std::function<void(frmMain &)> &use = {}) {
        frmMain m;
        EXPECT_EQ(m.Load(), frmMain::LoadResult::Ready) << w;
        m.show();
        // A desktop's window manager reports the frame after the window
        // shows, and the window is placed again then (the runs under
        // openbox; the offscreen platform knows it at once).
        windowmanager::settle();
        const QRect outer = m.frameGeometry();
        EXPECT_GT(outer.height(), m.height()) << w << ": no frame, nothing checked";
        EXPECT_TRUE(area.contains(outer))
            << w << ": window " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
            << outer.height() << " outside the work area";
        if (use)
            use(m);
        m.Unload();
        return outer.size();
    };
    const int twip = 15; // at the screen's 96 dpi
    std::vector<QSize> sizes = {{11640, 8250},
                                {13000, 9000},
                                {9000, 6000},
                                {area.width() * twip, area.height() * twip},
                                {area.width() * twip + 3000, area.height() * twip + 2000},
                                {40000, 30000}};
    std::mt19937 random(1366);
    std::uniform_int_distribution<int> width(7000, area.width() * twip * 4 / 3),
        height(5000, area.height() * twip * 4 / 3);
    for (int i = 0; i < 6; ++i)
        sizes.emplace_back(width(random), height(random));
    for (const QSize asked : sizes) {
        const std::string w =
            run + ", saved " + std::to_string(asked.width()) + " x " + std::to_string(asked.height());
        writeSize(asked.width(), asked.height());
        expected = QSize(std::clamp((asked.width() + twip / 2) / twip, 776, area.width()),
                         std::clamp((asked.height() + twip / 2) / twip, 550, area.height()));
        QSize previous;
        for (int start = 0; start < 4; ++start) {
            const std::string at = w + ", start " + std::to_string(start + 1);
            const QSize opened = startAndEnd(at);
            EXPECT_EQ(opened, expected) << at << ": opened at " << opened.width() << "x" << opened.height();
            EXPECT_EQ(saved(), opened * twip)
                << at << ": saved " << saved().width() << " x " << saved().height();
            if (start > 0) {
                EXPECT_EQ(saved(), previous) << at << ": the saved size moved";
            }
            previous = saved();
        }
    }
    // A size the user drags the window to (inside the work area) opens
    // again as it was, frame and all.
    std::uniform_int_distribution<int> dragWidth(780, area.width() - 4), dragHeight(560, area.height() - 4);
    for (int i = 0; i < 4; ++i) {
        QSize inner(dragWidth(random), dragHeight(random));
        const std::string w =
            run + ", dragged to " + std::to_string(inner.width()) + "x" + std::to_string(inner.height());
        QSize outer;
        expected = QSize(); // whatever the last run saved
        startAndEnd(w, [&](frmMain &m) {
            // (Inside the work area with the frame the window has: a window
            // manager's is taller than the offscreen one.)
            const QSize frame = m.frameGeometry().size() - m.size();
            inner = inner.boundedTo(area.size() - frame);
            m.resize(inner);
            windowmanager::settle();
            EXPECT_EQ(m.size(), inner) << w;
            outer = m.frameGeometry().size();
        });
        expected = outer;
        EXPECT_EQ(saved(), outer * twip) << w;
        for (int start = 0; start < 2; ++start) {
            EXPECT_EQ(startAndEnd(w + ", started again"), outer) << w;
            EXPECT_EQ(saved(), outer * twip) << w;
        }
    }
}

// The main window at a start, as the settings file leaves it: the first
// start's size, the size the second start gives every window (a share of
// the screen), a saved size larger than the work area and the least one.
// Under any window manager (one that declares its frames, openbox, and one
// that declares none, twm) it opens with its frame inside the work area,
// its title bar on the screen; offscreen likewise.
class WindowOpensInWorkArea : public WindowInWorkArea {};

TEST_F(WindowOpensInWorkArea, AtAStartWithItsFrameInside)
{
    const QRect area = smallscreens::workArea();
    struct Start {
        const char *name;
        const char *settings;
    };
    const Start starts[] = {
        {"the first start", "Execute Count\t0\r\n"},
        {"the second start", "Execute Count\t1\r\nSize Values\t0\t11640\t8250\r\n"},
        {"a saved size larger than the screen", "Execute Count\t5\r\nSize Values\t0\t40000\t30000\r\n"},
        {"the least size saved", "Execute Count\t5\r\nSize Values\t0\t11640\t8250\r\n"},
    };
    for (const Start &start : starts) {
        const std::string w = smallscreens::runName() + ", " + start.name;
        {
            QFile ini(scope.dir.filePath(QStringLiteral("MORVEX.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(start.settings);
        }
        frmMain m;
        EXPECT_EQ(m.Load(), frmMain::LoadResult::Ready) << w;
        m.show();
        windowmanager::settle();
        const QRect outer = windowmanager::outer(m);
        EXPECT_GT(outer.height(), m.height()) << w << ": no frame, nothing checked";
        EXPECT_TRUE(area.contains(outer))
            << w << ": window " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
            << outer.height() << " outside the work area " << area.width() << "x" << area.height() << "+"
            << area.x() << "+" << area.y();
        smallscreens::shot(
            m, QStringLiteral("main-opens-%1x%2-%3")
                   .arg(area.width())
                   .arg(area.height())
                   .arg(QString::fromLatin1(start.name).replace(QLatin1Char(' '), QLatin1Char('-'))));
        m.Unload();
    }
}

// The calibration report window, opened as the report command opens it
// (its height against the work area's): with its frame inside the work
// area, its title bar on the screen, on a screen lower than the window too.
TEST_F(WindowOpensInWorkArea, TheCalibrationReportWithItsFrameInside)
{
    const QRect area = smallscreens::workArea();
    const std::string w = smallscreens::runName() + ", the calibration report";
    frmCertificate report;
    report.Form_Load(int(report.twips(area.height())));
    report.show();
    windowmanager::settle();
    const QRect outer = windowmanager::outer(report);
    EXPECT_GT(outer.height(), report.height()) << w << ": no frame, nothing checked";
    EXPECT_TRUE(area.contains(outer))
        << w << ": window " << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height()
        << " outside the work area " << area.width() << "x" << area.height() << "+" << area.x() << "+"
        << area.y();
    // Lower than the page: it scrolls to the page's foot.
    if (report.VScroll1->isVisible()) {
        report.VScroll1->setValue(report.VScroll1->maximum());
        EXPECT_LE(report.pic2->mapTo(&report, QPoint(0, report.pic2->height())).y(),
                  report.height() + report.px(frmCertificate::kScrollMargin))
            << w << ": the page's foot out of reach";
    }
    smallscreens::shot(report, QStringLiteral("certificate-%1x%2").arg(area.width()).arg(area.height()));
    report.close();
}

// The main window started at a saved size and ended again, its frame read
// from the X server (under a window manager, the frame window the manager
// has put it in): it opens at the saved outer size as far as the work area
// holds it (never below the least), with its frame inside the work area,
// and Exit saves the size it opened at. Under twm after icewm the work area
// is the whole screen, whatever icewm left on the root. The sizes of a
// user's report (a height of 8700 twips), the work area's own and sizes
// just under it, and generated ones (fixed seed).
TEST_F(WindowOpensInWorkArea, AtASavedSizeAndExitKeepsIt)
{
    const QRect area = smallscreens::workArea();
    const int twip = 15; // at the screen's 96 dpi
    std::vector<QSize> sizes = {{11640, 8700},
                                {area.width() * twip, area.height() * twip},
                                {12000, area.height() * twip - 20 * twip},
                                {13000, area.height() * twip - 3 * twip}};
    std::mt19937 random(8610);
    std::uniform_int_distribution<int> width(11640, area.width() * twip), height(8250, area.height() * twip);
    for (int i = 0; i < 3; ++i)
        sizes.emplace_back(width(random), height(random));
    for (const QSize asked : sizes) {
        const std::string w = smallscreens::runName() + ", saved " + std::to_string(asked.width()) + " x " +
                              std::to_string(asked.height());
        {
            QFile ini(scope.dir.filePath(QStringLiteral("MORVEX.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QTextStream(&ini) << "Execute Count\t5\r\nSize Values\t0\t" << asked.width() << "\t"
                              << asked.height() << "\r\n";
        }
        const QSize expected(std::clamp((asked.width() + twip / 2) / twip, 776, area.width()),
                             std::clamp((asked.height() + twip / 2) / twip, 550, area.height()));
        frmMain m;
        EXPECT_EQ(m.Load(), frmMain::LoadResult::Ready) << w;
        m.show();
        windowmanager::settle();
        const QRect outer = windowmanager::outer(m);
        EXPECT_GT(outer.height(), m.height()) << w << ": no frame, nothing checked";
        EXPECT_TRUE(area.contains(outer))
            << w << ": window " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
            << outer.height() << " outside the work area " << area.width() << "x" << area.height() << "+"
            << area.x() << "+" << area.y();
        EXPECT_EQ(outer.size(), expected)
            << w << ": opened at " << outer.width() << "x" << outer.height() << " with its frame";
        m.Unload();
        const QSize saved(int(std::lround(modSettings::WindowWidth)),
                          int(std::lround(modSettings::WindowHeight)));
        EXPECT_EQ(saved, outer.size() * twip)
            << w << ": Exit saved " << saved.width() << " x " << saved.height();
    }
}

// The main window at a size of the user's just above the least (the
// settings file's, as a start opens it: 817 x 530 inside on 1024 x 600
// under fluxbox) and at the least height and a few pixels above it,
// maximised and restored as a pager or a keyboard shortcut of the desktop
// asks the window manager (a _NET_WM_STATE message the program learns of
// only from what the manager does: fluxbox declares the new frame and
// sizes before the new state, in two steps), or as the program asks it
// (the only way under twm, which keeps no such state): it comes back at
// the user's size and place, inside the work area, with the same least
// size, and Exit saves that size with its frame, also where Exit comes
// while the window is maximised. A maximise in one direction alone is no
// size of the user's either.
class WindowMaximiseRestore : public WindowInWorkArea {};

TEST_F(WindowMaximiseRestore, ComesBackAtTheUsersSizeAndPlaceAndExitSavesIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    enum class Ask { Pager, PagerVertically, PagerHorizontally, Program };
    struct Case {
        int above; // pixels above the least height; -1: the size the settings file holds
        Ask ask;
        bool exitWhileMaximised;
    };
    const Case cases[] = {
        {-1, Ask::Pager, false},           {-1, Ask::Pager, true},
        {-1, Ask::PagerVertically, false}, {-1, Ask::PagerHorizontally, false},
        {-1, Ask::Program, false},         {0, Ask::Pager, false},
        {0, Ask::Program, false},          {3, Ask::Pager, false},
        {0, Ask::PagerVertically, true},
    };
    int checked = 0;
    for (const Case &c : cases) {
        const std::string w =
            smallscreens::runName() + ", " +
            (c.above < 0 ? std::string("the saved size") : std::to_string(c.above) + " px above the least") +
            (c.ask == Ask::Pager               ? ", maximised by a pager"
             : c.ask == Ask::PagerVertically   ? ", maximised vertically by a pager"
             : c.ask == Ask::PagerHorizontally ? ", maximised horizontally by a pager"
                                               : ", maximised by the program") +
            (c.exitWhileMaximised ? ", Exit while maximised" : "");
        {
            // Just above the least (11640 x 8250): 819 x 554 with the frame.
            QFile ini(scope.dir.filePath(QStringLiteral("MORVEX.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("Execute Count\t5\r\nSize Values\t0\t12285\t8310\r\n");
        }
        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready) << w;
        m.show();
        windowmanager::settle();
        ASSERT_TRUE(area.contains(m.frameGeometry())) << w << ": opened outside the work area";
        const int frame = m.frameGeometry().height() - m.height();
        if (c.above >= 0) {
            const int users = m.minimumHeight() + c.above;
            if (users + frame > area.height())
                continue; // no room for the height on this screen
            m.resize(m.width(), users);
            windowmanager::settle();
            ASSERT_EQ(m.height(), users) << w;
        }
        const QSize inner = m.size(), least = m.minimumSize();
        const QRect outer = m.frameGeometry();
        ASSERT_TRUE(area.contains(outer)) << w;
        const bool vertically = c.ask != Ask::PagerHorizontally, horizontally = c.ask != Ask::PagerVertically;
        if (c.ask == Ask::Program || !windowmanager::askState(m, true, vertically, horizontally)) {
            if (c.ask != Ask::Pager && c.ask != Ask::Program)
                continue; // no manager to ask for one direction alone
            m.showMaximized();
        }
        windowmanager::settle();
        if (vertically && horizontally) {
            ASSERT_TRUE(m.isMaximized()) << w;
        } else if (windowmanager::Present()) {
            ASSERT_NE(m.size(), inner) << w << ": the manager did not maximise it";
        }
        ++checked;
        EXPECT_LE(m.minimumHeight(), least.height()) << w << ": the least size set with the maximised frame";
        if (!c.exitWhileMaximised) {
            if (c.ask == Ask::Program || !windowmanager::askState(m, false, vertically, horizontally))
                m.showNormal();
            windowmanager::settle();
            ASSERT_FALSE(m.isMaximized()) << w;
            EXPECT_EQ(m.size(), inner) << w << ": the user's size not kept";
            EXPECT_EQ(m.frameGeometry(), outer) << w << ": not where it was";
            EXPECT_TRUE(area.contains(m.frameGeometry())) << w << ": outside the work area";
            EXPECT_EQ(m.minimumSize(), least) << w << ": another least size after the restore";
            if (c.ask == Ask::Pager)
                smallscreens::shot(m, QStringLiteral("pager-restore-%1x%2-%3-%4")
                                          .arg(area.width())
                                          .arg(area.height())
                                          .arg(language() == modMain::TextLanguage::Japanese
                                                   ? QStringLiteral("jp")
                                                   : QStringLiteral("en"))
                                          .arg(c.above < 0 ? QStringLiteral("saved")
                                                           : QStringLiteral("least+%1").arg(c.above)));
            m.LayoutWindow();
            windowmanager::settle();
            EXPECT_EQ(m.size(), inner) << w << ": sprang back";
        }
        m.Unload();
        EXPECT_EQ(std::lround(modSettings::WindowWidth), std::lround(m.twips(outer.width())))
            << w << ": another width saved";
        EXPECT_EQ(std::lround(modSettings::WindowHeight), std::lround(m.twips(outer.height())))
            << w << ": another height saved";
    }
    EXPECT_GT(checked, 0) << "nothing maximised: nothing checked";
}

// Started by CTest: runs the tests above in a process per screen and locale.
MORVEX_ON_SMALL_SCREENS(WindowInWorkAreaScreens, kRunVariable, "WindowInWorkArea.*", 6)
MORVEX_ON_SMALL_SCREENS(WindowOpensInWorkAreaScreens, kRunVariable, "WindowOpensInWorkArea.*", 3)
MORVEX_ON_SMALL_SCREENS(WindowMaximiseRestoreScreens, kRunVariable, "WindowMaximiseRestore.*", 1)

} // namespace
