// The main window's first show: the download panel is there when the window
// first shows, before any activation, and the first click on a menu button
// shows what it names, also when the window's first activation comes only
// after that click (as on an X server without a window manager, where
// nothing activates a window until the user clicks in it). Run here on the
// tests' own platform and once more on a real X server without a window
// manager, an Xvfb of the test's own.
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/CommLog.h"
#include "shared/modMain.h"
#include "support/LinkTestSupport.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

// Set in the run this suite starts under its own X server.
constexpr char kUnderXvfb[] = "MORVEX_FIRST_SHOW_UNDER_XVFB";
constexpr int kStandbyText = 5541; // "Serial Port Standby. Date = ~1"

struct FirstShow : ::testing::Test {
    QTemporaryDir dir;
    QString oldCurrent = QDir::currentPath();
    void SetUp() override
    {
        QDir::setCurrent(dir.path());
        AppGlobals::CommandLineDataPath.clear();
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
        // The instrument panel reports that no instrument was read.
        MsgBox::SetHandler([](const MsgBox::Request &) { return QMessageBox::Ok; });
    }
    void TearDown() override
    {
        modAddLib::SetDeviceLister({});
        MsgBox::SetHandler({});
        QDir::setCurrent(oldCurrent);
    }
    // The communication log's standby lines, which the first activation's
    // work writes.
    static int standbyLines()
    {
        QFile log(CommLog::Path());
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        const QString standby = modMain::LoadResText(kStandbyText, QString());
        return int(QString::fromUtf8(log.readAll()).count(standby));
    }
};

MORVEX_NO_LOCALE_RUNS(FirstShow, "checks which panel shows and when, not a text or a font");

TEST_F(FirstShow, StartPanelAtTheFirstShowAndTheFirstClickShowsWhatItNames)
{
    if (qEnvironmentVariableIsSet(kUnderXvfb)) {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    std::cout << "platform " << QGuiApplication::platformName().toStdString() << std::endl;
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    m.show();
    // Without a window manager nothing has activated the window.
    if (qEnvironmentVariableIsSet(kUnderXvfb)) {
        EXPECT_FALSE(m.isActiveWindow());
    }
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelDownload);
    EXPECT_EQ(standbyLines(), 1);
    // The user's first click, before the window was ever active.
    m.cmdInst[mainwindowtest::kMenuInstrument]->click();
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelInstrument);
    ASSERT_TRUE(
        linktest::waitUntil([&] { return m.windowHandle() && m.windowHandle()->isExposed(); }, 20000));
    // The activation that click brings comes after it.
    m.activateWindow();
    ASSERT_TRUE(linktest::waitUntil([&] { return m.isActiveWindow(); }, 20000));
    QApplication::processEvents();
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelInstrument);
    // The first activation's work was done once, at the first show.
    EXPECT_EQ(standbyLines(), 1);
    // A later activation lays out and leaves the panel chosen.
    m.ShowStartPanel();
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelInstrument);
    m.Unload();
}

TEST_F(FirstShow, OnAnXServerWithoutAWindowManager)
{
    if (qEnvironmentVariableIsSet(kUnderXvfb))
        GTEST_SKIP() << "the run under the X server itself";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP()
            << "Xvfb is not installed (package xvfb): the first show on a real X server is not checked";
    // The server picks a free display number itself and writes it out.
    QProcess server;
    server.setProgram(xvfb);
    server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    server.start();
    ASSERT_TRUE(server.waitForStarted(20000)) << server.errorString().toStdString();
    QByteArray number;
    while (!number.contains('\n') && server.state() == QProcess::Running && server.waitForReadyRead(60000))
        number += server.readAllStandardOutput();
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    ASSERT_TRUE(number.trimmed().size() > 0)
        << "Xvfb gave no display number: " << server.readAllStandardError().toStdString();

    // This program again, the test above alone, on that server.
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QString::fromLatin1(kUnderXvfb), QStringLiteral("1"));
    // libxkbcommon-x11 hands strndup a keymap name that is not terminated
    // but fits its length; the sanitizer's own strndup reads past it, which
    // the library's does not. Only the child under the X server loads it.
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":intercept_strndup=0"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral(
                  "--gtest_filter=FirstShow.StartPanelAtTheFirstShowAndTheFirstClickShowsWhatItNames")});
    const bool ended = run.waitForFinished(120000);
    const std::string out = run.readAll().toStdString();
    server.terminate();
    server.waitForFinished(20000);
    ASSERT_TRUE(ended) << out;
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << out;
    EXPECT_EQ(run.exitCode(), 0) << out;
    EXPECT_NE(out.find("platform xcb"), std::string::npos) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

} // namespace
