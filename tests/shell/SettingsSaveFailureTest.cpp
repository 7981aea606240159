// A save of the settings that fails at the program's end (a full disk, a
// start folder on a disk mounted read-only): the user is told in a box which
// file, why and what to do, and the settings file stays as it was where the
// program reads it, a file that could not be read too: the next start tells
// of that file again, and once the disk lets the program write, the save
// keeps it aside and writes the settings anew.
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "support/TmpfsDisk.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct SaveFailureCase {
    const char *name;
    bool unreadable; // the settings file there cannot be read
    bool readOnly;   // the disk is mounted read-only, else full
};

QByteArray savedBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// The settings files in the folder, by name.
QStringList settingsFilesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("MORVEX.ini*"), QStringLiteral(".MORVEX.ini*")},
                                  QDir::Files | QDir::Hidden, QDir::Name);
}

class SettingsSaveFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppGlobals::CommandLineDataPath = data.path();
        AppGlobals::DebugMode = false;
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            shown.push_back(r);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        MsgBox::SetHandler({});
        modAddLib::SetDeviceLister({});
        QDir::setCurrent(oldCurrent);
        AppGlobals::CommandLineDataPath.clear();
    }
    QTemporaryDir data;
    QString oldCurrent = QDir::currentPath();
    std::vector<MsgBox::Request> shown;
};

} // namespace

TEST_F(SettingsSaveFailure, TheFileStaysWhereItIsReadAndTheUserIsTold)
{
    const SaveFailureCase cases[] = {
        {"a readable file, the disk full", false, false},
        {"an unreadable file, the disk full", true, false},
        {"a readable file, the folder read-only", false, true},
        {"an unreadable file, the folder read-only", true, true},
    };
    const QByteArray readable = "; MORVEX settings\r\nExecute Count\t41\r\nLIMITDAYS\t12\r\n";
    const QByteArray garbage("\x89PNG\r\n\x1a\n\x00\x01\x02 not a settings file \xff\xfe", 34);
    for (const SaveFailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        TmpfsDisk disk(256 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.SkipReason();
        const QString folder = disk.Root();
        const QString ini = folder + QStringLiteral("/MORVEX.ini");
        const QByteArray before = c.unreadable ? garbage : readable;
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(before), before.size());
        }
        ASSERT_TRUE(QDir::setCurrent(folder));
        shown.clear();
        {
            frmMain m;
            ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
            ASSERT_EQ(shown.size(), c.unreadable ? 1u : 0u); // the file that cannot be read is told
            shown.clear();
            // The save at the end fails: the disk has no room left, or is
            // mounted read-only under the running program.
            int cause = 0;
            if (c.readOnly) {
                ASSERT_TRUE(disk.RemountReadOnly()) << std::strerror(errno);
                cause = EROFS;
            } else {
                ASSERT_TRUE(disk.LeaveRoom(0));
                cause = ENOSPC;
            }
            m.Unload();
            ASSERT_EQ(shown.size(), 1u) << "a failed save said nothing";
            EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
            // Which file, the system's cause and what to do about that cause.
            EXPECT_EQ(shown[0].text.toStdString(),
                      modMain::LoadResText(20151, QDir::toNativeSeparators(ini),
                                           QString::fromLocal8Bit(std::strerror(cause)),
                                           modMain::LoadResText(c.readOnly ? 20153 : 20152))
                          .toStdString());
        }
        // The file is as it was, where it is read, and nothing is left beside it.
        EXPECT_EQ(savedBytes(ini), before);
        EXPECT_EQ(settingsFilesIn(folder), QStringList{QStringLiteral("MORVEX.ini")});

        // The next start, the disk writable again: a file that could not be
        // read is told again; the end's save then keeps it aside.
        if (c.readOnly)
            ASSERT_TRUE(disk.RemountReadOnly(false)) << std::strerror(errno);
        else
            disk.Free();
        shown.clear();
        {
            frmMain again;
            ASSERT_EQ(again.Load(), frmMain::LoadResult::Ready);
            ASSERT_EQ(shown.size(), c.unreadable ? 1u : 0u);
            if (c.unreadable) {
                EXPECT_TRUE(shown[0].text.contains(QDir::toNativeSeparators(ini)))
                    << shown[0].text.toStdString();
            }
            shown.clear();
            again.Unload();
            EXPECT_TRUE(shown.empty());
        }
        if (c.unreadable) {
            EXPECT_EQ(savedBytes(ini + QStringLiteral(".unread")), garbage);
            EXPECT_EQ(settingsFilesIn(folder),
                      (QStringList{QStringLiteral("MORVEX.ini"), QStringLiteral("MORVEX.ini.unread")}));
        } else {
            EXPECT_EQ(settingsFilesIn(folder), QStringList{QStringLiteral("MORVEX.ini")});
            EXPECT_TRUE(savedBytes(ini).contains("Execute Count\t42")) << savedBytes(ini).toStdString();
        }
        QDir::setCurrent(oldCurrent);
    }
}
