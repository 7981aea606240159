#pragma once
// The small screens users run the program on, for the window tests that
// need a screen of their own: the offscreen platform's screen is sized by a
// configuration file read when the application starts, so each screen and
// locale runs in a process of its own. A suite of the test program is
// started again there (its tests skip in any other process), and the
// starting test reads the results.
// The offscreen platform gives its windows a frame (2 px a side), as a
// desktop does: sizes saved with the frame and sizes applied inside it part
// there. Its work area is the screen itself; a screen placed below the top
// stands for a work area a panel at the top of the screen takes from.
// With MORVEX_WINDOW_MANAGER=openbox (CTest's "@openbox" runs) each screen
// is an X server of its own with openbox on it instead
// (support/under-window-manager.sh), the panel a margin the manager keeps:
// the frame comes after the window shows, and a maximised window has
// another (support/WindowManager.h); with MORVEX_WINDOW_MANAGER=fluxbox
// ("@fluxbox" runs) fluxbox, its toolbar the panel, which maximises and
// restores a window in two steps and declares the new state after them;
// with MORVEX_WINDOW_MANAGER=icewm ("@icewm" runs) icewm, its task bar the
// panel, which fits a window it frames to the work area's height.
// With MORVEX_WINDOW_MANAGER=twm ("@twm" runs) the manager is twm, which
// declares no frames and keeps no work area nor any state of a window (the
// panel's screen is then the whole screen). With
// MORVEX_WINDOW_MANAGER=twm-after-icewm ("@twm-after-icewm" runs) twm runs
// on a server where icewm ran before it, its task bar above the work area:
// icewm's declarations stay on the screen's root, and twm's work area is
// the whole screen all the same.

#include "support/ChildRuns.h"
#include "support/WindowManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace smallscreens {

struct Screen {
    QSize size;
    QPoint at; // the work area's top left (a panel above or beside it)
};

inline QString windowManager();

// Whether the run's manager is twm (alone, or after icewm).
inline bool underTwm()
{
    return windowManager() == QStringLiteral("twm") || windowManager() == QStringLiteral("twm-after-icewm");
}

// 1366 x 768 and 1024 x 600, and 1024 x 600 with a 32 px panel above.
// Under twm, which keeps no work area and runs only the openings, the
// smallest screen alone; after icewm, the screen whose top icewm's task bar
// took.
inline std::vector<Screen> userScreens()
{
    if (windowManager() == QStringLiteral("twm-after-icewm"))
        return {{QSize(1024, 568), QPoint(0, 32)}};
    if (windowManager() == QStringLiteral("twm"))
        return {{QSize(1024, 600), QPoint(0, 0)}};
    return {{QSize(1366, 768), QPoint(0, 0)},
            {QSize(1024, 600), QPoint(0, 0)},
            {QSize(1024, 568), QPoint(0, 32)}};
}

// Whether this process is one of the runs (the variable the runner sets).
inline bool inRun(const char *runVariable)
{
    return !qEnvironmentVariableIsEmpty(runVariable);
}

// The work area of the manager the run runs under: under twm, which keeps
// none, the whole screen (whatever a manager before it left on the root for
// the toolkit to read); otherwise the platform's.
inline QRect workArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return underTwm() ? screen->geometry() : screen->availableGeometry();
}

// The run's screen and locale, for the tests' messages.
inline std::string runName()
{
    const QRect area = workArea();
    return std::string(QLocale::system().language() == QLocale::Japanese ? "jp" : "en") + ", work area " +
           std::to_string(area.width()) + "x" + std::to_string(area.height()) + "+" +
           std::to_string(area.x()) + "+" + std::to_string(area.y());
}

// The window manager the runs are to run under (MORVEX_WINDOW_MANAGER), or
// none: the offscreen platform.
inline QString windowManager()
{
    return qEnvironmentVariable("MORVEX_WINDOW_MANAGER");
}

struct Locale {
    const char *name, *font, *style;
};

// The locales of the runs: English under DejaVu Sans and Japanese under Noto
// Sans CJK JP. A sanitizer build leaves the Japanese ones to the plain build,
// as CTest leaves it every suite's run under the Japanese locale
// (tests/TestSuites.cmake): they run the same code with other texts and
// another font, for the layout the plain build checks.
inline std::vector<Locale> runLocales()
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool sanitized = true;
#elif defined(__has_feature)
    constexpr bool sanitized = __has_feature(address_sanitizer);
#else
    constexpr bool sanitized = false;
#endif
    std::vector<Locale> locales = {{"C.UTF-8", "DejaVu Sans", "Book"}};
    if (!sanitized)
        locales.push_back({"ja_JP.UTF-8", "Noto Sans CJK JP", "Regular"});
    return locales;
}

// The processes a suite of MORVEX_ON_SMALL_SCREENS (MORVEX_ON_SCREENS)
// starts.
inline int runProcesses(const std::vector<Screen> &screens)
{
    return static_cast<int>(screens.size() * runLocales().size());
}
inline int runProcesses()
{
    return runProcesses(userScreens());
}

// Runs the tests of `filter` in a process per screen and locale and expects
// each run to pass `tests` tests. Only from the test MORVEX_ON_SMALL_SCREENS
// or MORVEX_ON_SCREENS defines (below), which tells CTest what it starts.
inline void runOnScreens(const char *runVariable, const QString &filter, int tests,
                         const std::vector<Screen> &screens)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr);
    const childruns::Declaration *declared = childruns::Find(test->test_suite_name());
    const int processes = runProcesses(screens);
    ASSERT_TRUE(declared && declared->processes == processes && declared->tests == processes * tests)
        << test->test_suite_name() << " runs " << processes << " processes of " << tests
        << " tests: define it with MORVEX_ON_SMALL_SCREENS or MORVEX_ON_SCREENS, which tell CTest so";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString manager = windowManager();
    ASSERT_TRUE(manager.isEmpty() || manager == QStringLiteral("openbox") ||
                manager == QStringLiteral("fluxbox") || manager == QStringLiteral("icewm") ||
                manager == QStringLiteral("twm") || manager == QStringLiteral("twm-after-icewm"))
        << "MORVEX_WINDOW_MANAGER names no window manager the tests know: " << manager.toStdString();
    for (const Screen &screen : screens) {
        const QString config = dir.filePath(QStringLiteral("screen-%1x%2+%3+%4.json")
                                                .arg(screen.size.width())
                                                .arg(screen.size.height())
                                                .arg(screen.at.x())
                                                .arg(screen.at.y()));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"small\", \"x\": %1, \"y\": %2, \"width\": %3, "
                                  "\"height\": %4, \"logicalDpi\": 96}]}")
                       .arg(screen.at.x())
                       .arg(screen.at.y())
                       .arg(screen.size.width())
                       .arg(screen.size.height())
                       .toUtf8());
        file.close();
        for (const Locale &locale : runLocales()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
            env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale.name));
            env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale.name));
            env.insert(QStringLiteral("MORVEX_EXPECT_FONT"), QString::fromLatin1(locale.font));
            env.insert(QStringLiteral("MORVEX_EXPECT_FONT_STYLE"), QString::fromLatin1(locale.style));
            env.remove(QStringLiteral("FONTCONFIG_FILE"));
            env.insert(QString::fromLatin1(runVariable), QStringLiteral("1"));
            QProcess run;
            run.setProcessChannelMode(QProcess::MergedChannels);
            const QStringList arguments = {QStringLiteral("--gtest_filter=") + filter};
            if (manager.isEmpty()) {
                run.setProcessEnvironment(env);
                run.start(QCoreApplication::applicationFilePath(), arguments);
            } else {
                // The whole screen, the panel above the work area a margin
                // the manager keeps free.
                env.remove(QStringLiteral("QT_QPA_PLATFORM"));
                env.remove(QStringLiteral("DISPLAY"));
                run.setProcessEnvironment(env);
                run.start(
                    QStringLiteral("/bin/sh"),
                    QStringList{QStringLiteral(MORVEX_SOURCE_DIR "/tests/support/under-window-manager.sh"),
                                manager, QString::number(screen.at.x() + screen.size.width()),
                                QString::number(screen.at.y() + screen.size.height()),
                                QString::number(screen.at.y()), QCoreApplication::applicationFilePath()} +
                        arguments);
            }
            ASSERT_TRUE(run.waitForFinished(15 * 60 * 1000));
            const QString out = QString::fromUtf8(run.readAll());
            const std::string what =
                std::to_string(screen.size.width()) + "x" + std::to_string(screen.size.height()) + "+" +
                std::to_string(screen.at.x()) + "+" + std::to_string(screen.at.y()) + " " + locale.name;
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << what;
            EXPECT_EQ(run.exitCode(), 0) << what << "\n" << out.toStdString();
            // Every test ran there (none skipped).
            EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] %1 %2.")
                                         .arg(tests)
                                         .arg(tests == 1 ? QStringLiteral("test") : QStringLiteral("tests"))))
                << what << "\n"
                << out.toStdString();
        }
    }
}
inline void runOnScreens(const char *runVariable, const QString &filter, int tests)
{
    runOnScreens(runVariable, filter, tests, userScreens());
}

// Saves a window's picture in the folder MORVEX_SHOTS names, when it does:
// under a window manager the whole screen, the window in its frame
// (named "-<manager>"), else the window itself.
template <class Widget>
void shot(Widget &w, const QString &name)
{
    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    if (windowmanager::Present()) {
        windowmanager::settle();
        w.screen()->grabWindow(0).save(
            QDir(folder).filePath(name + QStringLiteral("-") + windowManager() + QStringLiteral(".png")));
        return;
    }
    w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace smallscreens

// The test that runs the tests of `filter` (a GoogleTest filter, `tests` of
// them: each run must pass them all) in a process per screen and locale,
// "<suite>.OnSmallScreens", declared to CTest with the processes and tests it
// runs (support/ChildRuns.h). The tests of `filter` are to run only where
// `runVariable` is set (smallscreens::inRun) and skip elsewhere.
#define MORVEX_ON_SMALL_SCREENS(suite, runVariable, filter, tests)                                           \
    [[maybe_unused]] static const bool morvexChildRuns_##suite = ::childruns::Declare(                       \
        #suite, ::smallscreens::runProcesses(), ::smallscreens::runProcesses() * (tests));                   \
    TEST(suite, OnSmallScreens)                                                                              \
    {                                                                                                        \
        if (::smallscreens::inRun(runVariable))                                                              \
            GTEST_SKIP() << "the run itself";                                                                \
        ::smallscreens::runOnScreens(runVariable, QStringLiteral(filter), tests);                            \
    }

// As MORVEX_ON_SMALL_SCREENS, on the screens `screens` (an expression giving
// a std::vector<smallscreens::Screen>) instead of the users' small screens.
#define MORVEX_ON_SCREENS(suite, runVariable, filter, tests, screens)                                        \
    [[maybe_unused]] static const bool morvexChildRuns_##suite = ::childruns::Declare(                       \
        #suite, ::smallscreens::runProcesses(screens), ::smallscreens::runProcesses(screens) * (tests));     \
    TEST(suite, OnSmallScreens)                                                                              \
    {                                                                                                        \
        if (::smallscreens::inRun(runVariable))                                                              \
            GTEST_SKIP() << "the run itself";                                                                \
        ::smallscreens::runOnScreens(runVariable, QStringLiteral(filter), tests, screens);                   \
    }
