// The save that keeps a settings file the start could not read, ended at
// each of its steps (a process of its own, killed there): the new file is
// whole before the old one is moved; at every stop the old file is kept,
// under its own name or as MORVEX.ini.unread, and the settings file is the
// old one, the new one whole, or, between the two renames, the new one whole
// beside it. The next start never runs as a first start with the old file
// lost: it reads the old file (and says again that it cannot) where the new
// one was not yet whole, else the new one, the save finished where the stop
// left it beside.
#include "download/SettingsApply.h"
#include "shared/modMainSettings.h"
#include "shared/modSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where the save's process is ended.
enum class SaveStop {
    TemporaryWritten, // the new text written and synced, not yet under its name
    NewFileWhole,     // the new file whole beside the old one
    OldFileKept,      // the old file renamed to MORVEX.ini.unread
    None,             // the save ran to its end
};

struct SaveStopCase {
    const char *name;
    SaveStop stop;
};

const SaveStopCase kSaveStops[] = {
    {"TemporaryWritten", SaveStop::TemporaryWritten},
    {"NewFileWhole", SaveStop::NewFileWhole},
    {"OldFileKept", SaveStop::OldFileKept},
    {"None", SaveStop::None},
};

// A file of text none of whose lines is a setting: the start cannot read it.
const std::string kUnreadSettings = "these lines are no settings\r\nnor is this one\r\n";

std::string stopBytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(none)");
}

// The settings text without its line of the moment it was written, which
// differs between two saves of the same settings.
QByteArray stopWithoutMoment(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeIf([](const QByteArray &line) { return line.contains("Last update"); });
    return lines.join('\n');
}

std::string stopFolderFiles(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
        .join(' ')
        .toStdString();
}

} // namespace

TEST(SettingsKeptFileStop, EveryStopKeepsTheOldFileAndTheNextStartReadsOneOfThemWhole)
{
    for (const SaveStopCase &c : kSaveStops) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("MORVEX.ini"));
        const QString kept = ini + QStringLiteral(".unread");
        const QString fresh = ini + QStringLiteral(".new");
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(kUnreadSettings.data(), qint64(kUnreadSettings.size())),
                      qint64(kUnreadSettings.size()));
        }
        ASSERT_TRUE(SettingsApply::Read(ini).unreadable);
        modSettings::DueLimitDays = 37; // this run's own value

        // The new file as a save of these settings writes it, where nothing
        // is in the way.
        QTemporaryDir other;
        ASSERT_TRUE(SettingsApply::Write(other.filePath(QStringLiteral("MORVEX.ini")),
                                         static_cast<QString *>(nullptr)));
        const QByteArray newText = stopWithoutMoment(
            QByteArray::fromStdString(stopBytesOf(other.filePath(QStringLiteral("MORVEX.ini")))));
        ASSERT_TRUE(newText.contains("LIMITDAYS\t37"));
        const auto isNewWhole = [&newText](const QString &path) {
            return QFileInfo(path).isFile() &&
                   stopWithoutMoment(QByteArray::fromStdString(stopBytesOf(path))) == newText;
        };

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const SaveStop stop = c.stop;
            modMain::detail::settingsBeforeCommit = [stop](QSaveFile &) {
                if (stop == SaveStop::TemporaryWritten)
                    ::raise(SIGKILL);
            };
            modMain::detail::settingsCommitStep = [stop](modMain::SettingsCommitStep step) {
                if ((step == modMain::SettingsCommitStep::NewFileWhole && stop == SaveStop::NewFileWhole) ||
                    (step == modMain::SettingsCommitStep::OldFileKept && stop == SaveStop::OldFileKept))
                    ::raise(SIGKILL);
            };
            ::_exit(SettingsApply::Write(ini, static_cast<QString *>(nullptr)) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.stop == SaveStop::None) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "not stopped there: " << status;
        }

        // Where the stop left the files.
        const std::string files = stopFolderFiles(dir.path());
        switch (c.stop) {
        case SaveStop::TemporaryWritten:
            EXPECT_EQ(stopBytesOf(ini), kUnreadSettings) << files;
            EXPECT_FALSE(QFileInfo::exists(kept)) << files;
            EXPECT_FALSE(QFileInfo::exists(fresh)) << "a new file not yet whole bears its name: " << files;
            break;
        case SaveStop::NewFileWhole:
            EXPECT_EQ(stopBytesOf(ini), kUnreadSettings) << files;
            EXPECT_FALSE(QFileInfo::exists(kept)) << files;
            EXPECT_TRUE(isNewWhole(fresh)) << files;
            break;
        case SaveStop::OldFileKept:
            EXPECT_FALSE(QFileInfo::exists(ini)) << files;
            EXPECT_EQ(stopBytesOf(kept), kUnreadSettings) << files;
            EXPECT_TRUE(isNewWhole(fresh)) << files;
            break;
        case SaveStop::None:
            EXPECT_TRUE(isNewWhole(ini)) << files;
            EXPECT_EQ(stopBytesOf(kept), kUnreadSettings) << files;
            EXPECT_FALSE(QFileInfo::exists(fresh)) << files;
            break;
        }

        // The next start: the old file, told again, or the new one.
        modSettings::DueLimitDays = 0;
        const modMain::SettingsReadReport read = SettingsApply::Read(ini);
        EXPECT_TRUE(read.fileFound) << "taken for a first start: " << stopFolderFiles(dir.path());
        const bool oldStays = c.stop == SaveStop::TemporaryWritten;
        EXPECT_EQ(read.unreadable, oldStays);
        if (oldStays) {
            EXPECT_EQ(stopBytesOf(ini), kUnreadSettings);
        } else {
            EXPECT_EQ(modSettings::DueLimitDays, 37);
            EXPECT_TRUE(isNewWhole(ini)) << stopFolderFiles(dir.path());
            EXPECT_EQ(stopBytesOf(kept), kUnreadSettings);
        }

        // Its save ends where an unbroken one ends: the new file in place,
        // the old one kept once, nothing left beside them.
        modSettings::DueLimitDays = 37;
        ASSERT_TRUE(SettingsApply::Write(ini, static_cast<QString *>(nullptr)));
        EXPECT_NE(stopBytesOf(ini).find("LIMITDAYS\t37"), std::string::npos);
        EXPECT_FALSE(SettingsApply::Read(ini).unreadable);
        EXPECT_EQ(stopBytesOf(kept), kUnreadSettings);
        QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeIf([](const QString &name) { return name.startsWith(QLatin1String("MORVEX.ini.new.")); });
        EXPECT_EQ(left, (QStringList{QStringLiteral("MORVEX.ini"), QStringLiteral("MORVEX.ini.unread")}));
    }
}
