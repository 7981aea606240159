// What the start makes of the three files a save of an unreadable settings
// file works with: MORVEX.ini, the new file it writes whole beside it
// (MORVEX.ini.new) and the old one it keeps (MORVEX.ini.unread). The new
// file is taken only where that save was cut off: after it was written
// whole, beside the old unreadable file still in place, or, after the old
// file was kept, beside no settings file. Anywhere else a whole new file is
// a leftover: it goes, and never comes back as the settings later on (a
// good file put back by hand, or no file at all, which leaves the defaults).
#include "download/SettingsApply.h"
#include "shared/modMainSettings.h"
#include "shared/modSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a file of the three holds: nothing there, settings, or text of which
// no line is a setting.
enum class CutSaveHeld { None, Good, Damaged };

// Each file's own settings, so the count read tells which file was taken.
const QByteArray kCutSaveIni = "Execute Count\t11\r\nLIMITDAYS\t111\r\n";
const QByteArray kCutSaveNew = "Execute Count\t22\r\nLIMITDAYS\t222\r\n";
const QByteArray kCutSaveKept = "Execute Count\t33\r\nLIMITDAYS\t333\r\n";
const QByteArray kCutSaveDamagedIni = "these lines are no settings\r\nnor is this one\r\n";
const QByteArray kCutSaveDamagedNew = "\x01\x02 not a settings line\r\n";
const QByteArray kCutSaveDamagedKept = "kept, and no settings either\r\n";

QByteArray cutSaveText(CutSaveHeld held, const QByteArray &good, const QByteArray &damaged)
{
    return held == CutSaveHeld::Good ? good : damaged;
}

// The folder: each file name with what it holds.
std::map<std::string, std::string> cutSaveFolder(const QString &path)
{
    std::map<std::string, std::string> files;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(dir.filePath(name));
        files[name.toStdString()] = f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "(unreadable)";
    }
    return files;
}

bool putCutSaveFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct CutSaveCase {
    const char *what;
    CutSaveHeld ini, fresh;
    bool kept; // MORVEX.ini.unread beside them (good or damaged: never read)
    // The settings taken: 11 from MORVEX.ini, 22 from the new file, 0 the
    // defaults (no file taken).
    int executeCount;
    // Where the files are after the start: MORVEX.ini holds "ini", "new"
    // or nothing; the new file stays ("new" only where it could not be
    // read); the unreadable MORVEX.ini kept as the save keeps it.
    const char *iniAfter;
    bool newStays;
    bool oldIniKept;
};

const CutSaveCase kCutSaveCases[] = {
    // No settings file.
    {"nothing", CutSaveHeld::None, CutSaveHeld::None, false, 0, "", false, false},
    {"a kept file alone", CutSaveHeld::None, CutSaveHeld::None, true, 0, "", false, false},
    {"a new file alone: the settings file removed on purpose", CutSaveHeld::None, CutSaveHeld::Good, false, 0,
     "", false, false},
    {"cut off after the old file was kept", CutSaveHeld::None, CutSaveHeld::Good, true, 22, "new", false,
     false},
    {"a damaged new file alone", CutSaveHeld::None, CutSaveHeld::Damaged, false, 0, "", true, false},
    {"a damaged new file beside a kept one", CutSaveHeld::None, CutSaveHeld::Damaged, true, 0, "", true,
     false},
    // A good settings file: the new file beside it is a leftover.
    {"a good file", CutSaveHeld::Good, CutSaveHeld::None, false, 11, "ini", false, false},
    {"a good file and a kept one", CutSaveHeld::Good, CutSaveHeld::None, true, 11, "ini", false, false},
    {"a good file put back beside a new one", CutSaveHeld::Good, CutSaveHeld::Good, false, 11, "ini", false,
     false},
    {"a good file put back after the old one was kept", CutSaveHeld::Good, CutSaveHeld::Good, true, 11, "ini",
     false, false},
    {"a good file beside a damaged new one", CutSaveHeld::Good, CutSaveHeld::Damaged, false, 11, "ini", true,
     false},
    {"a good file beside a damaged new one and a kept one", CutSaveHeld::Good, CutSaveHeld::Damaged, true, 11,
     "ini", true, false},
    // A settings file that cannot be read.
    {"an unreadable file", CutSaveHeld::Damaged, CutSaveHeld::None, false, 0, "damaged", false, false},
    {"an unreadable file and a kept one", CutSaveHeld::Damaged, CutSaveHeld::None, true, 0, "damaged", false,
     false},
    {"cut off after the new file was whole", CutSaveHeld::Damaged, CutSaveHeld::Good, false, 22, "new", false,
     true},
    {"cut off after the new file was whole, an older kept file beside", CutSaveHeld::Damaged,
     CutSaveHeld::Good, true, 22, "new", false, true},
    {"an unreadable file beside a damaged new one", CutSaveHeld::Damaged, CutSaveHeld::Damaged, false, 0,
     "damaged", true, false},
    {"an unreadable file beside a damaged new one and a kept one", CutSaveHeld::Damaged, CutSaveHeld::Damaged,
     true, 0, "damaged", true, false},
};

} // namespace

TEST(SettingsCutSave, TheNewFileIsTakenOnlyWhereTheSaveThatWroteItWasCutOff)
{
    for (const CutSaveCase &c : kCutSaveCases) {
        for (const CutSaveHeld keptHeld : {CutSaveHeld::Good, CutSaveHeld::Damaged}) {
            if (!c.kept && keptHeld == CutSaveHeld::Damaged)
                continue;
            SCOPED_TRACE(std::string(c.what) +
                         (c.kept && keptHeld == CutSaveHeld::Good ? " (kept file readable)" : ""));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString ini = dir.filePath(QStringLiteral("MORVEX.ini"));
            const QByteArray iniText = cutSaveText(c.ini, kCutSaveIni, kCutSaveDamagedIni);
            const QByteArray newText = cutSaveText(c.fresh, kCutSaveNew, kCutSaveDamagedNew);
            const QByteArray keptText = cutSaveText(keptHeld, kCutSaveKept, kCutSaveDamagedKept);
            if (c.ini != CutSaveHeld::None) {
                ASSERT_TRUE(putCutSaveFile(ini, iniText));
            }
            if (c.fresh != CutSaveHeld::None) {
                ASSERT_TRUE(putCutSaveFile(ini + QStringLiteral(".new"), newText));
            }
            if (c.kept) {
                ASSERT_TRUE(putCutSaveFile(ini + QStringLiteral(".unread"), keptText));
            }

            modSettings::ExecuteCount = 0;
            modSettings::DueLimitDays = 0;
            const modMain::SettingsReadReport read = SettingsApply::Read(ini);
            EXPECT_EQ(modSettings::ExecuteCount, c.executeCount);
            EXPECT_EQ(modSettings::DueLimitDays, c.executeCount == 11 ? 111 : c.executeCount == 22 ? 222 : 0);
            EXPECT_EQ(read.fileFound, std::string(c.iniAfter) != "");
            EXPECT_EQ(read.unreadable, std::string(c.iniAfter) == "damaged");

            std::map<std::string, std::string> expected;
            const std::string after = c.iniAfter;
            if (after == "ini")
                expected["MORVEX.ini"] = iniText.toStdString();
            else if (after == "new")
                expected["MORVEX.ini"] = newText.toStdString();
            else if (after == "damaged")
                expected["MORVEX.ini"] = iniText.toStdString();
            if (c.newStays)
                expected["MORVEX.ini.new"] = newText.toStdString();
            if (c.kept)
                expected["MORVEX.ini.unread"] = keptText.toStdString();
            if (c.oldIniKept)
                expected[c.kept ? "MORVEX.ini.unread2" : "MORVEX.ini.unread"] = iniText.toStdString();
            EXPECT_EQ(cutSaveFolder(dir.path()), expected);

            // A second start finds nothing left to put right: it reads what
            // the first one left, and changes no file.
            modSettings::ExecuteCount = 0;
            modSettings::DueLimitDays = 0;
            SettingsApply::Read(ini);
            EXPECT_EQ(modSettings::ExecuteCount, c.executeCount);
            EXPECT_EQ(cutSaveFolder(dir.path()), expected);
        }
    }
}

// As a user meets it: a save of an unreadable file cut off (its process
// killed) after the new file was whole, or after the old file was kept; a
// good file put back by hand before the next start, which reads it; then
// the file removed. The start after that runs with every default, never
// with the settings of the save cut off long ago.
TEST(SettingsCutSave, AFileRemovedAfterAGoodOnePutBackLeavesTheDefaults)
{
    for (const modMain::SettingsCommitStep stop :
         {modMain::SettingsCommitStep::NewFileWhole, modMain::SettingsCommitStep::OldFileKept}) {
        SCOPED_TRACE(stop == modMain::SettingsCommitStep::NewFileWhole ? "new file whole" : "old file kept");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("MORVEX.ini"));
        ASSERT_TRUE(putCutSaveFile(ini, kCutSaveDamagedIni));
        modSettings::ExecuteCount = 0;
        ASSERT_TRUE(SettingsApply::Read(ini).unreadable);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            modMain::detail::settingsCommitStep = [stop](modMain::SettingsCommitStep step) {
                if (step == stop)
                    ::raise(SIGKILL);
            };
            ::_exit(SettingsApply::Write(ini, static_cast<QString *>(nullptr)) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not stopped there: " << status;
        ASSERT_TRUE(QFile::exists(ini + QStringLiteral(".new")));

        // The user's good file, put back in place of whatever is there.
        QFile::remove(ini);
        ASSERT_TRUE(putCutSaveFile(ini, kCutSaveIni));
        modSettings::ExecuteCount = 0;
        EXPECT_FALSE(SettingsApply::Read(ini).unreadable);
        EXPECT_EQ(modSettings::ExecuteCount, 11);

        ASSERT_TRUE(QFile::remove(ini));
        modSettings::ExecuteCount = 0;
        modSettings::DueLimitDays = 0;
        const modMain::SettingsReadReport read = SettingsApply::Read(ini);
        EXPECT_FALSE(read.fileFound);
        EXPECT_EQ(modSettings::ExecuteCount, 0);
        EXPECT_EQ(modSettings::DueLimitDays, 0);
        EXPECT_FALSE(QFile::exists(ini));
        EXPECT_FALSE(QFile::exists(ini + QStringLiteral(".new")));
    }
}
