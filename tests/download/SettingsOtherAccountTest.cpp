// The settings file as a user meets it among other accounts' files: another
// account's file that this user cannot read, in the user's own folder, is
// kept as the start said (renamed to MORVEX.ini.unread) and a new file
// written at the save; a save that fails says what to do after its own
// cause (the file's permissions, the folder), which the user can act on.
// Each save runs as an ordinary user, since root passes every check.
#include "download/SettingsApply.h"
#include "shared/AtomicFile.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/LanguageScope.h"
#include "support/OtherAccount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using otheraccount::AsUser;
using otheraccount::kOtherGroup;
using otheraccount::kOtherId;
using otheraccount::kUserGroup;
using otheraccount::kUserId;

namespace {

// A settings file as the program wrote it, with settings of its own.
const QByteArray kOthersSettings = "; MORVEX settings\r\nExecute Count\t41\r\nLIMITDAYS\t12\r\n";

class SettingsOtherAccount : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.isValid());
        // The way to the folder is open to every account; the folder is the
        // user's own, or another account's.
        ASSERT_TRUE(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther |
                                                          QFile::ReadGroup | QFile::ExeGroup));
        ASSERT_TRUE(QDir().mkdir(folder));
    }

    // A file at path with bytes, of an account and a mode, put there by root.
    static void putOwned(const QString &path, const QByteArray &bytes, uid_t uid, gid_t gid, mode_t mode)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        ASSERT_TRUE(otheraccount::Own(path, uid, gid, mode)) << std::strerror(errno);
    }
    // Read as root, whatever the mode.
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    std::string folderFiles() const
    {
        return QDir(folder)
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
            .join(QLatin1Char(' '))
            .toStdString();
    }

    QTemporaryDir top;
    QString folder = top.filePath(QStringLiteral("home"));
    QString ini = folder + QStringLiteral("/MORVEX.ini");
};

} // namespace

// Another account's settings file, mode 000, in the user's own folder: the
// start tells it cannot be read and that it will be renamed; the save keeps
// it under that name (the other account's, its mode and bytes as they were)
// and writes the user's new file, which the next start reads; the saves
// after it write over the user's file and keep the other one.
TEST_F(SettingsOtherAccount, AnotherAccountsFileThatCannotBeReadIsKeptAndANewOneWritten)
{
    ASSERT_TRUE(otheraccount::Own(folder, kUserId, kUserGroup, 0755)) << std::strerror(errno);
    putOwned(ini, kOthersSettings, kOtherId, kOtherGroup, 0000);
    const QString kept = ini + QStringLiteral(".unread");
    modSettings::DueLimitDays = 9; // the program's own value
    unsigned newMode = 0;
    {
        AsUser user;
        if (!user.Active())
            GTEST_SKIP() << user.SkipReason();
        const modMain::SettingsReadReport report = SettingsApply::Read(ini);
        EXPECT_TRUE(report.fileFound);
        EXPECT_TRUE(report.unreadable);
        EXPECT_EQ(modSettings::DueLimitDays, 9);
        for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
            LanguageScope scope(language);
            EXPECT_EQ(
                SettingsApply::UnreadNotice(report, ini),
                modMain::LoadResText(20150, QDir::toNativeSeparators(ini), QDir::toNativeSeparators(kept)));
        }
        modMain::SettingsSaveFailure failure;
        EXPECT_TRUE(SettingsApply::Write(ini, &failure)) << failure.why.toStdString();
        newMode = AtomicFile::NewFileMode();
    }
    EXPECT_EQ(folderFiles(), "MORVEX.ini MORVEX.ini.unread");
    uid_t owner = 0;
    mode_t mode = 0;
    ASSERT_TRUE(otheraccount::OwnerAndMode(kept, owner, mode));
    EXPECT_EQ(owner, kOtherId);
    EXPECT_EQ(mode, mode_t(0));
    EXPECT_EQ(bytesOf(kept), kOthersSettings);
    ASSERT_TRUE(otheraccount::OwnerAndMode(ini, owner, mode));
    EXPECT_EQ(owner, kUserId);
    EXPECT_EQ(mode, mode_t(newMode));

    // The next start reads the user's file; its save writes over it.
    modSettings::DueLimitDays = 0;
    {
        AsUser user;
        ASSERT_TRUE(user.Active()) << user.SkipReason();
        const modMain::SettingsReadReport report = SettingsApply::Read(ini);
        EXPECT_FALSE(report.unreadable);
        EXPECT_EQ(modSettings::DueLimitDays, 9);
        EXPECT_TRUE(SettingsApply::UnreadNotice(report, ini).isEmpty());
        modSettings::DueLimitDays = 10;
        EXPECT_TRUE(SettingsApply::Write(ini, static_cast<QString *>(nullptr)));
    }
    EXPECT_EQ(folderFiles(), "MORVEX.ini MORVEX.ini.unread");
    EXPECT_TRUE(bytesOf(ini).contains("LIMITDAYS\t10")) << bytesOf(ini).toStdString();
    EXPECT_EQ(bytesOf(kept), kOthersSettings);
}

namespace {

struct AdviceCase {
    const char *name;
    bool usersFolder; // the folder is the user's, else another account's
    bool usersFile;   // the file is the user's, else another account's
    mode_t fileMode;  // of the settings file there
    int advice;       // the text that says what to do
};

const AdviceCase kAdviceCases[] = {
    // The file's own permissions refuse the user: another account's file
    // the user may read, and the user's own file made read-only.
    {"another account's file, readable", true, false, 0644, 20154},
    {"the user's own file made read-only", true, true, 0444, 20154},
    // The folder refuses the user a new file: the user's own file in it,
    // writable, and another account's that the user cannot read.
    {"the user's file in another account's folder", false, true, 0644, 20155},
    {"another account's unreadable file in its own folder", false, false, 0000, 20155},
};

} // namespace

// A save that fails for a reason the user can act on says what to do about
// that reason, in English and Japanese, and leaves the file as it was.
TEST_F(SettingsOtherAccount, AFailedSavesAdviceFollowsItsCause)
{
    for (const AdviceCase &c : kAdviceCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(otheraccount::Own(folder, c.usersFolder ? kUserId : kOtherId,
                                      c.usersFolder ? kUserGroup : kOtherGroup, 0755))
            << std::strerror(errno);
        putOwned(ini, kOthersSettings, c.usersFile ? kUserId : kOtherId,
                 c.usersFile ? kUserGroup : kOtherGroup, c.fileMode);
        modMain::SettingsSaveFailure failure;
        {
            AsUser user;
            if (!user.Active())
                GTEST_SKIP() << user.SkipReason();
            SettingsApply::Read(ini);
            EXPECT_FALSE(SettingsApply::Write(ini, &failure));
        }
        for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
            LanguageScope scope(language);
            const QString advice = c.advice == 20155
                                       ? modMain::LoadResText(c.advice, QDir::toNativeSeparators(folder))
                                       : modMain::LoadResText(c.advice);
            EXPECT_EQ(SettingsApply::SaveFailureNotice(failure, ini).toStdString(),
                      modMain::LoadResText(20151, QDir::toNativeSeparators(ini),
                                           QString::fromLocal8Bit(std::strerror(EACCES)), advice)
                          .toStdString());
        }
        // The file is where it was, as it was.
        EXPECT_EQ(folderFiles(), "MORVEX.ini");
        EXPECT_EQ(bytesOf(ini), kOthersSettings);
        uid_t owner = 0;
        mode_t mode = 0;
        ASSERT_TRUE(otheraccount::OwnerAndMode(ini, owner, mode));
        EXPECT_EQ(owner, c.usersFile ? kUserId : kOtherId);
        EXPECT_EQ(mode, c.fileMode);
    }
}
