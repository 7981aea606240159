// The main window's load on an empty folder, shutdown, and the end of the
// program when another copy holds the database or its lock cannot be taken.
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/time/TimePanel.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace {
// Runs a test in its own program folder with no converter attached.
struct LoadFixture : ::testing::Test {
    QTemporaryDir dir;
    QString oldCurrent = QDir::currentPath();
    void SetUp() override
    {
        QDir::setCurrent(dir.path());
        AppGlobals::CommandLineDataPath.clear();
        AppGlobals::DebugMode = false;
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
    }
    void TearDown() override
    {
        modAddLib::SetDeviceLister({});
        MsgBox::SetHandler({});
        QDir::setCurrent(oldCurrent);
    }
};
} // namespace

TEST_F(LoadFixture, EmptyFolderThenShutdown)
{
    {
        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        EXPECT_TRUE(QFileInfo(dir.filePath("Data")).isDir());
        EXPECT_TRUE(QFile::exists(dir.filePath("MORVEX.db")));
        EXPECT_TRUE(QFile::exists(dir.filePath("MORVEX.LCK")));
        EXPECT_EQ(AppGlobals::DatabasePath, dir.path() + "/MORVEX.db");
        // Defaults of a first start.
        EXPECT_TRUE(m.cmdInst[6]->isHidden());
        EXPECT_EQ(modSettings::CalUnitOnWait, 45);
        EXPECT_EQ(modSettings::CalSpanOnWait, 90);
        EXPECT_TRUE(modSettings::CompletelyView);
        EXPECT_EQ(m.optionPanel()->cmdOptionDisp[1]->property("BackColor").toInt(), 16711680);
        EXPECT_TRUE(m.rtbLog != nullptr);
        m.Unload();
        EXPECT_FALSE(QFile::exists(dir.filePath("MORVEX.LCK")));
        EXPECT_TRUE(QFile::exists(dir.filePath("MORVEX.ini")));
    }
    // The next start reads the count back.
    frmMain again;
    ASSERT_EQ(again.Load(), frmMain::LoadResult::Ready);
    EXPECT_EQ(modSettings::ExecuteCount, 1);
    again.Unload();
}

// A "-D:" data root holds the database and the trend folder together; the
// settings file keeps its own data location.
TEST_F(LoadFixture, CommandLineDataRootHoldsDatabaseAndTrendFolder)
{
    QTemporaryDir root;
    AppGlobals::CommandLineDataPath = root.path();
    {
        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        EXPECT_EQ(AppGlobals::DatabasePath, root.path() + "/MORVEX.db");
        EXPECT_EQ(AppGlobals::dataFolder(), root.path() + "/Data");
        EXPECT_TRUE(QFileInfo(root.filePath("Data")).isDir());
        EXPECT_EQ(AppGlobals::DataLocation, dir.path());
        m.Unload();
    }
    // Without a window the folder follows the data location again.
    AppGlobals::CommandLineDataPath.clear();
    EXPECT_EQ(AppGlobals::dataFolder(), AppGlobals::DataLocation + "/Data");
}

TEST_F(LoadFixture, DatabaseHeldByAnotherCopyEndsTheProgram)
{
    ShellStartup::DatabaseLock other;
    ASSERT_EQ(other.Acquire(dir.filePath("MORVEX.LCK")), ShellStartup::DatabaseLock::Result::Acquired);
    QString shown;
    MsgBox::SetHandler([&](const MsgBox::Request &r) {
        shown = r.text;
        return QMessageBox::Ok;
    });
    frmMain m;
    EXPECT_EQ(m.Load(), frmMain::LoadResult::EndProgram);
    EXPECT_EQ(shown, modMain::LoadResText(300, ShellStartup::DatabaseLock::ComputerName(),
                                          ShellStartup::DatabaseLock::UserName()));
    EXPECT_FALSE(QFile::exists(dir.filePath("MORVEX.db")));
    EXPECT_FALSE(QFile::exists(dir.filePath("MORVEX.ini")));
}

// The lock file that cannot be opened for writing or cannot be locked ends
// the program with a box naming the file and the system's words for why, as
// every other copy in its place ends: none runs without the lock. A lock
// taken without its names runs, and the next copy is told the database is in
// use by a holder the file does not name.
TEST_F(LoadFixture, NoLockEndsTheProgramSayingWhyAndWhere)
{
    using Lock = ShellStartup::DatabaseLock;
    const QString lockPath = dir.filePath("MORVEX.LCK");
    std::vector<MsgBox::Request> shown;
    MsgBox::SetHandler([&](const MsgBox::Request &r) {
        shown.push_back(r);
        return QMessageBox::Ok;
    });
    const struct {
        Lock::FailPoint point;
        int error, text;
    } cases[] = {{Lock::FailPoint::Open, EROFS, 5792},
                 {Lock::FailPoint::Open, ENOSPC, 5792},
                 {Lock::FailPoint::Lock, ENOLCK, 5793}};
    for (const auto &c : cases) {
        const QString why = QString::fromLocal8Bit(std::strerror(c.error));
        SCOPED_TRACE(why.toStdString());
        shown.clear();
        Lock::SetFailureForTest(c.point, c.error);
        {
            frmMain m;
            EXPECT_EQ(m.Load(), frmMain::LoadResult::EndProgram);
        }
        Lock::SetFailureForTest(c.point, 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, modMain::LoadResText(c.text, lockPath, why));
        EXPECT_TRUE(shown[0].text.contains(lockPath));
        EXPECT_TRUE(shown[0].text.contains(why));
        EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(QFile::exists(dir.filePath("MORVEX.db")));
        EXPECT_FALSE(QFile::exists(dir.filePath("MORVEX.ini")));
        EXPECT_TRUE(AppGlobals::DatabasePath.isEmpty());
    }

    // The names do not fit: the copy runs and holds the lock.
    shown.clear();
    Lock::SetFailureForTest(Lock::FailPoint::WriteNames, ENOSPC);
    frmMain holder;
    ASSERT_EQ(holder.Load(), frmMain::LoadResult::Ready);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(QFileInfo(lockPath).size(), 0);
    {
        frmMain next;
        EXPECT_EQ(next.Load(), frmMain::LoadResult::EndProgram);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, modMain::LoadResText(5791, lockPath));
    // Ended on a lock nobody is named in, as on the other locks it cannot take.
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    // Once there is room the running copy writes its names, and the next
    // copy is told who holds the database.
    Lock::SetFailureForTest(Lock::FailPoint::WriteNames, 0);
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (QFileInfo(lockPath).size() == 0 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    shown.clear();
    {
        frmMain next;
        EXPECT_EQ(next.Load(), frmMain::LoadResult::EndProgram);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, modMain::LoadResText(300, ShellStartup::DatabaseLock::ComputerName(),
                                                  ShellStartup::DatabaseLock::UserName()));
    EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
    holder.Unload();
    EXPECT_FALSE(QFile::exists(lockPath));
}

TEST_F(LoadFixture, EachPanelIsOneWidgetShownAloneAndLaidOutInsideItsFrame)
{
    // The history boards report their empty tables when shown.
    MsgBox::SetHandler([](const MsgBox::Request &) { return QMessageBox::Ok; });
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    m.show();
    m.ShowStartPanel();
    const std::array<QWidget *, 7> panels = {m.downloadPanel(), m.instrumentPanel(), m.dataPanel(),
                                             m.browsePanel(),   m.historyPanel(),    m.optionPanel(),
                                             m.timePanel()};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m.fraMenu[size_t(i)], panels[size_t(i)]) << i;

    auto checkShownAlone = [&](int frame) {
        for (int f = 0; f < 7; ++f)
            EXPECT_EQ(!panels[size_t(f)]->isHidden(), f == frame) << frame << " " << f;
        // Every control the panel shows starts inside the panel's frame (the
        // lower history board and the time panel's fixed frame may run past
        // its far edges, where the panel clips them).
        QWidget *panel = panels[size_t(frame)];
        for (QWidget *c : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(panel)) {
                EXPECT_TRUE(panel->rect().contains(c->geometry().topLeft()))
                    << c->objectName().toStdString() << " in panel " << frame;
            }
    };
    // Menu index -> panel frame (the browse panel opens from the data panel,
    // the exit button has none).
    const std::pair<int, int> menu[] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {6, 6}, {0, 0}};
    for (const auto &[index, frame] : menu) {
        m.SelectMenuPanel(index);
        checkShownAlone(frame);
    }
    for (QGroupBox *f : m.fraMenu)
        f->hide();
    m.fraMenu[frmMain::PanelBrowse]->show();
    m.LayoutWindow();
    checkShownAlone(frmMain::PanelBrowse);

    // No control was left without its panel: the only top-level widgets are
    // windows and pop-ups (menus, the combo boxes' lists).
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w == &m || w->inherits("QDialog") || w->windowType() == Qt::Popup)
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    m.Unload();
}

// A settings file the program cannot read is told at the start, naming the
// file, and survives the Exit byte for byte beside the new one; a file whose
// lines end at CR alone is read, with no box.
TEST_F(LoadFixture, ASettingsFileThatCannotBeReadIsToldAndKept)
{
    const QString ini = dir.filePath("MORVEX.ini");
    const QByteArray garbage("\x89PNG\r\n\x1a\n\x00\x01\x02 not a settings file \xff\xfe", 34);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(garbage), garbage.size());
    }
    std::vector<MsgBox::Request> shown;
    MsgBox::SetHandler([&](const MsgBox::Request &r) {
        shown.push_back(r);
        return QMessageBox::Ok;
    });
    {
        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.contains(QDir::toNativeSeparators(ini))) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(QDir::toNativeSeparators(ini + ".unread"))) << shown[0].text.toStdString();
        m.Unload();
    }
    QFile kept(ini + ".unread");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    ASSERT_TRUE(QFile::exists(ini));

    // The same settings with CR-only line ends: read, and no box.
    shown.clear();
    QFile::remove(ini + ".unread");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("; MORVEX settings\rExecute Count\t41\rLIMITDAYS\t12\r");
    }
    frmMain again;
    ASSERT_EQ(again.Load(), frmMain::LoadResult::Ready);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(modSettings::ExecuteCount, 41);
    again.Unload();
    EXPECT_FALSE(QFile::exists(ini + ".unread"));
}
