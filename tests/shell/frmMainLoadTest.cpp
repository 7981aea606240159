// The main window's load on an empty folder, shutdown, and the end of the
// program when another copy holds the database.
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/shell/MsgBox.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/frmMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs a test in its own program folder with no converter attached.
struct LoadFixture : ::testing::Test {
    QTemporaryDir dir;
    QString oldCurrent = QDir::currentPath();
    void SetUp() override
    {
        QDir::setCurrent(dir.path());
        ShellGlobals::CommandLineDataPath.clear();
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
