// The settings file is read the same whatever ends its lines (CR LF, LF, CR
// alone, a mix), with or without a byte order mark; a file whose settings
// cannot be taken is never written over with the defaults, but kept beside
// the new one, and the user is told where.
#include "download/SettingsApply.h"
#include "shared/AppGlobals.h"
#include "shared/modMainSettings.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines of a small settings file as an editor would keep them.
const QStringList kSettingLines = {
    QStringLiteral("; MORVEX settings"),
    QStringLiteral("Execute Count\t7"),
    QStringLiteral("IrCOMM Num\t/dev/ttyUSB3"),
    QStringLiteral(""),
    QStringLiteral("Auto Load Mode\tTrue\tFalse\tTrue"),
    QStringLiteral("Trend Search\t-20\t40"),
    QStringLiteral("Font\t'Noto Sans'\t10\tTrue\tFalse\tFalse"),
    QStringLiteral("LIMITDAYS\t12"),
};
constexpr int kSettingLineCount = 6; // lines above that hold a setting

// The values those lines hold.
void expectSettingsOfTheLines()
{
    EXPECT_EQ(modSettings::ExecuteCount, 7);
    EXPECT_EQ(modSettings::CommPortNo, QStringLiteral("/dev/ttyUSB3"));
    EXPECT_TRUE(modSettings::AutoLoad);
    EXPECT_FALSE(modSettings::AutoRemoveData);
    EXPECT_TRUE(modSettings::AutoTerminate);
    EXPECT_EQ(modSettings::TrendSearchBefore, -20);
    EXPECT_EQ(modSettings::TrendSearchAfter, 40);
    EXPECT_EQ(modSettings::AppFont.Name, QStringLiteral("Noto Sans"));
    EXPECT_EQ(modSettings::AppFont.Size, 10.0f);
    EXPECT_TRUE(modSettings::AppFont.Bold);
    EXPECT_EQ(modSettings::DueLimitDays, 12);
}

// The values the lines set, put back to what no line holds.
void clearLineSettings()
{
    modSettings::ExecuteCount = 0;
    modSettings::CommPortNo.clear();
    modSettings::AutoLoad = modSettings::AutoRemoveData = modSettings::AutoTerminate = false;
    modSettings::TrendSearchBefore = modSettings::TrendSearchAfter = 0;
    modSettings::AppFont = {};
    modSettings::DueLimitDays = 0;
}

struct EndingCase {
    const char *name;
    std::vector<const char *> ends; // used in turn, line after line
    bool bom;
    bool lastLineEnded;
};

QByteArray fileOf(const QStringList &lines, const EndingCase &c)
{
    QByteArray bytes = c.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        bytes += lines[i].toUtf8();
        if (i + 1 < lines.size() || c.lastLineEnded)
            bytes += c.ends[size_t(i) % c.ends.size()];
    }
    return bytes;
}

class SettingsLineEnds : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppGlobals::AppFolder = dir.path();
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        clearLineSettings();
    }
    void TearDown() override
    {
        clearLineSettings();
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        AppGlobals::AppFolder.clear();
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString settingsPath() const { return modMain::SettingsFilePath(); }
    QString keptPath() const { return settingsPath() + QStringLiteral(".unread"); }
    // The settings files in the program folder (the communication log beside
    // them left out).
    std::string folderFiles() const
    {
        return QDir(dir.path())
            .entryList({QStringLiteral("MORVEX.ini*")}, QDir::Files | QDir::Dirs | QDir::Hidden, QDir::Name)
            .join(QLatin1Char(' '))
            .toStdString();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SettingsLineEnds, EveryLineEndReadsTheSameSettings)
{
    const std::vector<EndingCase> cases = {
        {"CR LF", {"\r\n"}, false, true},
        {"LF", {"\n"}, false, true},
        {"CR", {"\r"}, false, true},
        {"mixed", {"\r\n", "\n", "\r"}, false, true},
        {"mixed, CR before LF", {"\r", "\n", "\r\n"}, false, true},
        {"CR LF with BOM", {"\r\n"}, true, true},
        {"LF with BOM", {"\n"}, true, true},
        {"CR with BOM", {"\r"}, true, true},
        {"mixed with BOM", {"\n", "\r", "\r\n"}, true, true},
        {"CR, last line unended", {"\r"}, false, false},
        {"CR LF, last line unended", {"\r\n"}, true, false},
    };
    for (const EndingCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearLineSettings();
        put(settingsPath(), fileOf(kSettingLines, c));
        const modMain::SettingsReadReport report = SettingsApply::Read();
        EXPECT_TRUE(report.fileFound);
        EXPECT_FALSE(report.unreadable);
        EXPECT_EQ(report.linesApplied, kSettingLineCount);
        EXPECT_TRUE(report.skipped.isEmpty()) << report.skipped.join(QLatin1Char('\n')).toStdString();
        expectSettingsOfTheLines();
    }
}

TEST_F(SettingsLineEnds, LineNumbersOfSkippedLinesCountEveryKindOfLineEnd)
{
    // Line 4 holds a value out of its field's range.
    put(settingsPath(), QByteArray("Execute Count\t7\rLIMITDAYS\t12\n\r\nTrend Search\t99999\t1\r\n"));
    const modMain::SettingsReadReport report = SettingsApply::Read();
    ASSERT_EQ(report.skipped.size(), 1);
    EXPECT_TRUE(report.skipped.first().startsWith(QStringLiteral("line 4:")))
        << report.skipped.first().toStdString();
    EXPECT_EQ(modSettings::ExecuteCount, 7);
    EXPECT_EQ(modSettings::DueLimitDays, 12);
}

TEST_F(SettingsLineEnds, WrittenFileReadBackWithItsLineEndsChangedGivesTheSameSettings)
{
    modSettings::ExecuteCount = 41;
    modSettings::CommPortNo = QStringLiteral("/dev/ttyS4");
    modSettings::AutoLoad = true;
    modSettings::AutoTerminate = true;
    modSettings::TrendSearchBefore = -15;
    modSettings::TrendSearchAfter = 25;
    modSettings::DueLimitDays = 30;
    ASSERT_TRUE(SettingsApply::Write());
    const QByteArray written = bytesOf(settingsPath());
    ASSERT_TRUE(written.contains("\r\n"));

    // The settings text the program makes from what it read, less the line
    // that tells when it was made.
    const auto readBack = [&](const QByteArray &bytes) {
        clearLineSettings();
        put(settingsPath(), bytes);
        const modMain::SettingsReadReport report = SettingsApply::Read();
        EXPECT_FALSE(report.unreadable);
        EXPECT_TRUE(report.skipped.isEmpty()) << report.skipped.join(QLatin1Char('\n')).toStdString();
        QStringList lines = modMain::SettingsFileText().split(QStringLiteral("\r\n"));
        lines.removeIf([](const QString &l) { return l.contains(QLatin1String("Last update")); });
        return lines;
    };
    const QStringList asWritten = readBack(written);
    EXPECT_EQ(modSettings::ExecuteCount, 42); // the writer counts this run
    EXPECT_EQ(modSettings::CommPortNo, QStringLiteral("/dev/ttyS4"));
    EXPECT_EQ(modSettings::DueLimitDays, 30);
    QByteArray crOnly = written;
    crOnly.replace("\r\n", "\r");
    QByteArray lfOnly = written;
    lfOnly.replace("\r\n", "\n");
    EXPECT_EQ(readBack(crOnly), asWritten);
    EXPECT_EQ(readBack(lfOnly), asWritten);
    EXPECT_EQ(readBack(QByteArray("\xEF\xBB\xBF") + crOnly), asWritten);
}

// A file whose settings could not be taken: the program goes on with its
// defaults, the user is told, and the save keeps the file under another
// name rather than write the defaults over it.
TEST_F(SettingsLineEnds, FileThatCannotBeReadIsKeptAndNeverWrittenOver)
{
    QByteArray noise(4096, '\0');
    QRandomGenerator random(110);
    for (char &b : noise)
        b = char(random.bounded(256));
    noise.replace('\t', ' '); // no line may pass for a key and its values

    struct DamagedCase {
        const char *name;
        QByteArray bytes;
    };
    const std::vector<DamagedCase> cases = {
        {"random bytes", noise},
        {"text of another program", QByteArray("[General]\r\nport=COM3\r\nlanguage=en\r\n")},
        {"settings under keys no version wrote", QByteArray("Execute-Count\t7\nComm\t/dev/ttyUSB0\n")},
    };
    for (const DamagedCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(keptPath());
        clearLineSettings();
        modSettings::DueLimitDays = 9; // the program's own value
        put(settingsPath(), c.bytes);

        const modMain::SettingsReadReport report = SettingsApply::Read();
        EXPECT_TRUE(report.fileFound);
        EXPECT_TRUE(report.unreadable);
        EXPECT_EQ(report.linesApplied, 0);
        EXPECT_EQ(modSettings::DueLimitDays, 9);
        const QString notice = SettingsApply::UnreadNotice(report);
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(settingsPath()))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(keptPath()))) << notice.toStdString();

        // The save at the end: the user's file is kept byte for byte, the new
        // file holds the program's settings.
        ASSERT_TRUE(SettingsApply::Write());
        EXPECT_EQ(bytesOf(keptPath()), c.bytes);
        EXPECT_EQ(folderFiles(), "MORVEX.ini MORVEX.ini.unread");
        modSettings::DueLimitDays = 0;
        EXPECT_FALSE(SettingsApply::Read().unreadable);
        EXPECT_EQ(modSettings::DueLimitDays, 9);

        // A later save writes over its own readable file and keeps nothing more.
        ASSERT_TRUE(SettingsApply::Write());
        EXPECT_EQ(folderFiles(), "MORVEX.ini MORVEX.ini.unread");
        EXPECT_EQ(bytesOf(keptPath()), c.bytes);
    }
}

TEST_F(SettingsLineEnds, AnEarlierKeptFileIsNeverReplaced)
{
    put(keptPath(), QByteArray("kept the first time"));
    put(settingsPath(), QByteArray("\x01\x02\x03 no settings here\r\n"));
    const modMain::SettingsReadReport report = SettingsApply::Read();
    ASSERT_TRUE(report.unreadable);
    EXPECT_TRUE(SettingsApply::UnreadNotice(report).contains(QStringLiteral("MORVEX.ini.unread2")));
    ASSERT_TRUE(SettingsApply::Write());
    EXPECT_EQ(bytesOf(keptPath()), QByteArray("kept the first time"));
    EXPECT_EQ(bytesOf(keptPath() + QStringLiteral("2")), QByteArray("\x01\x02\x03 no settings here\r\n"));
}

TEST_F(SettingsLineEnds, FileThatCannotBeOpenedIsKeptAsItIs)
{
    // A folder in the file's place cannot be opened as a file, for root too.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    put(settingsPath() + QStringLiteral("/inside.txt"), QByteArray("the user's"));
    modSettings::DueLimitDays = 9;
    const modMain::SettingsReadReport report = SettingsApply::Read();
    EXPECT_TRUE(report.fileFound);
    EXPECT_TRUE(report.unreadable);
    EXPECT_EQ(modSettings::DueLimitDays, 9);
    EXPECT_FALSE(SettingsApply::UnreadNotice(report).isEmpty());

    ASSERT_TRUE(SettingsApply::Write());
    EXPECT_EQ(bytesOf(keptPath() + QStringLiteral("/inside.txt")), QByteArray("the user's"));
    EXPECT_TRUE(QFileInfo(settingsPath()).isFile());
}

TEST_F(SettingsLineEnds, EmptyOrCommentOnlyFileIsNoUnreadFile)
{
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("; only a comment\r\r\n\n"), QByteArray("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(bytes.toStdString());
        put(settingsPath(), bytes);
        const modMain::SettingsReadReport report = SettingsApply::Read();
        EXPECT_FALSE(report.unreadable);
        EXPECT_TRUE(SettingsApply::UnreadNotice(report).isEmpty());
        ASSERT_TRUE(SettingsApply::Write());
        EXPECT_EQ(folderFiles(), "MORVEX.ini");
    }
}

TEST_F(SettingsLineEnds, NoticeInBothLanguagesNamesBothFiles)
{
    modMain::SettingsReadReport report;
    report.fileFound = report.unreadable = true;
    const QString path = QStringLiteral("/home/op/MORVEX/MORVEX.ini");
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        modMain::SetTextLanguage(language);
        const QString notice = SettingsApply::UnreadNotice(report, path);
        EXPECT_TRUE(notice.contains(path)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(path + QStringLiteral(".unread"))) << notice.toStdString();
    }
    modMain::SetTextLanguage(modMain::TextLanguage::English);
    EXPECT_TRUE(SettingsApply::UnreadNotice(report, path).startsWith(QStringLiteral("The settings file ")));
    report.unreadable = false;
    EXPECT_TRUE(SettingsApply::UnreadNotice(report, path).isEmpty());
}

// A save whose new file cannot be put in place after the file that could
// not be read was moved aside (the last step of the save fails): the file is
// back where it is read, byte for byte, and nothing is left beside it.
TEST_F(SettingsLineEnds, AFailedSaveLeavesTheUnreadFileWhereItIsRead)
{
    const QByteArray damaged("\x01\x02\x03 no settings here\r\n");
    put(settingsPath(), damaged);
    ASSERT_TRUE(SettingsApply::Read().unreadable);
    bool movedAside = false;
    modMain::detail::settingsCommitStep = [&](modMain::SettingsCommitStep step) {
        if (step != modMain::SettingsCommitStep::OldFileKept)
            return;
        // Kept aside only once the new file was written whole beside it.
        movedAside = !QFile::exists(settingsPath()) && QFile::exists(keptPath()) &&
                     QFile::exists(settingsPath() + QStringLiteral(".new"));
        // The new file gone before it is put in place: the last step fails.
        QFile::remove(settingsPath() + QStringLiteral(".new"));
    };
    QString error;
    EXPECT_FALSE(SettingsApply::Write(&error));
    modMain::detail::settingsCommitStep = nullptr;
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(movedAside);
    EXPECT_EQ(bytesOf(settingsPath()), damaged);
    EXPECT_EQ(folderFiles(), "MORVEX.ini");
    EXPECT_TRUE(SettingsApply::Read().unreadable);
}

TEST_F(SettingsLineEnds, SaveFailureNoticeInBothLanguagesNamesTheFileAndTheCause)
{
    const QString path = QStringLiteral("/home/op/MORVEX/MORVEX.ini");
    const QString cause = QStringLiteral("No space left on device");
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        modMain::SetTextLanguage(language);
        const QString notice = SettingsApply::SaveFailureNotice(cause, path);
        EXPECT_TRUE(notice.contains(path)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(cause)) << notice.toStdString();
    }
    modMain::SetTextLanguage(modMain::TextLanguage::English);
}
