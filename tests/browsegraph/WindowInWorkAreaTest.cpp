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
// The screen's size is the platform's own (the offscreen platform sized by
// a configuration file), so each screen and locale runs in a process of its
// own: the test started by CTest starts them and reads their results.
// With MORVEX_SHOTS set to a folder the window is saved there as a picture.
#include "shared/modSettings.h"
#include "support/GridRowsSeen.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char *kRunVariable = "MORVEX_WORK_AREA_RUN";

// One window of the run: loaded at the first-start size in the language of
// the process's locale, the log of the kind open in the graph view.
class WorkAreaWindow {
public:
    WorkAreaWindow(mainwindowtest::WindowScope &scope, int points, QChar kind)
    {
        EXPECT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points, true));
        EXPECT_EQ(m.Load(), frmMain::LoadResult::Ready);
        EXPECT_TRUE(
            storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")),
                                   kind == u'A' ? sixgas::image() : storeimage::image(storeimage::Counts{})));
        m.show();
        QApplication::processEvents();
        mainwindowtest::openFirstStoredLogOf(m, kind);
        EXPECT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
        browse().optBrowse[1]->click();
        QApplication::processEvents();
        EXPECT_TRUE(browse().vfgSummary->isHidden());
    }
    ~WorkAreaWindow() { m.Unload(); }
    BrowsePanel &browse() { return *m.browsePanel(); }
    void summary()
    {
        browse().cmdBrowse[3]->click();
        QApplication::processEvents();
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
    frmMain m;
};

class WindowInWorkArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kRunVariable))
            GTEST_SKIP() << "run in a process of its own by WindowInWorkArea.OnSmallScreens";
    }
    modMain::TextLanguage language() const
    {
        return QLocale::system().language() == QLocale::Japanese ? modMain::TextLanguage::Japanese
                                                                 : modMain::TextLanguage::English;
    }
    std::string what(int points, QChar kind) const
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return std::string(language() == modMain::TextLanguage::Japanese ? "jp " : "en ") +
               std::to_string(points) + " pt, work area " + std::to_string(area.width()) + "x" +
               std::to_string(area.height()) + ", " + (kind == u'A' ? "alarm trend" : "interval trend");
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
            QApplication::processEvents();
            EXPECT_EQ(win.m.height(), before) << w << ": the table keeps the graph's growth";
            EXPECT_EQ(win.m.y(), top) << w;
            win.browse().optBrowse[1]->click();
            QApplication::processEvents();
            win.checkShown(w + ", back in the graph view");
            // Another panel: the growth is given back.
            win.m.SelectMenuPanel(mainwindowtest::kMenuData);
            QApplication::processEvents();
            EXPECT_EQ(win.m.height(), before) << w << ": the data panel keeps the graph's growth";
            EXPECT_EQ(win.m.y(), top) << w;
            EXPECT_LE(win.m.minimumHeight(), before) << w;
            // Back, grown again, and saved at the height before the growth.
            mainwindowtest::openFirstStoredLogOf(win.m, kind);
            win.browse().optBrowse[1]->click();
            QApplication::processEvents();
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
                QApplication::processEvents();
                EXPECT_EQ(win.m.height(), kept) << at;
                win.m.LayoutWindow();
                QApplication::processEvents();
                EXPECT_EQ(win.m.height(), kept) << at << ": sprang back";
                win.checkShown(at);
            }
            // Below the least: refused up front, by the minimum set when the
            // summary showed (the window never goes below it and back).
            const int minimum = win.m.minimumHeight();
            win.m.resize(win.m.width(), 550);
            QApplication::processEvents();
            EXPECT_EQ(win.m.height(), std::max(550, minimum)) << w;
            win.checkShown(w + ", dragged to 550");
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

// Started by CTest: runs the tests above in a process per screen and locale.
TEST(WindowInWorkAreaScreens, OnSmallScreens)
{
    if (!qEnvironmentVariableIsEmpty(kRunVariable))
        GTEST_SKIP() << "the run itself";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Locale {
        const char *name, *font, *style;
    };
    for (const QSize screen : {QSize(1366, 768), QSize(1024, 600)}) {
        const QString config = dir.filePath(QStringLiteral("screen-%1x%2.json").arg(screen.width()).arg(screen.height()));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                  "\"height\": %2, \"logicalDpi\": 96}]}")
                       .arg(screen.width())
                       .arg(screen.height())
                       .toUtf8());
        file.close();
        for (const Locale locale : {Locale{"C.UTF-8", "DejaVu Sans", "Book"},
                                   Locale{"ja_JP.UTF-8", "Noto Sans CJK JP", "Regular"}}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
            env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale.name));
            env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale.name));
            env.insert(QStringLiteral("MORVEX_EXPECT_FONT"), QString::fromLatin1(locale.font));
            env.insert(QStringLiteral("MORVEX_EXPECT_FONT_STYLE"), QString::fromLatin1(locale.style));
            env.remove(QStringLiteral("FONTCONFIG_FILE"));
            env.insert(QString::fromLatin1(kRunVariable), QStringLiteral("1"));
            QProcess run;
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::MergedChannels);
            run.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=WindowInWorkArea.*")});
            ASSERT_TRUE(run.waitForFinished(15 * 60 * 1000));
            const QString out = QString::fromUtf8(run.readAll());
            const std::string what = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) +
                                     " " + locale.name;
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << what;
            EXPECT_EQ(run.exitCode(), 0) << what << "\n" << out.toStdString();
            // Both tests ran there (none skipped).
            EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 2 tests.")))
                << what << "\n" << out.toStdString();
        }
    }
}

} // namespace
