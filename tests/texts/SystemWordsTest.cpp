// The system's words for a cause follow the texts' language, never the
// process locale: an English box under a Japanese desktop says the C locale's
// English, a Japanese box under C says Japanese in the glossary's terms, and
// no cause is ever lost. Checked under C.UTF-8 and ja_JP.UTF-8 with each
// table, over every error number glibc knows and over files that really fail.

#include "shared/SystemWords.h"
#include "shared/CauseTexts.h"
#include "shared/QtTranslation.h"
#include "shared/ResTextTable.h"
#include "shared/ShellStartup.h"
#include "support/LanguageScope.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <functional>
#include <locale.h>
#include <string.h>
#include <string>

namespace {

// Runs the process under a C library locale for one scope (strerror and Qt's
// own system words follow LC_MESSAGES), then puts the previous one back.
class ProcessLocale {
public:
    explicit ProcessLocale(const char *name) : m_kept(std::setlocale(LC_ALL, nullptr))
    {
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, m_kept.c_str()); }
    ProcessLocale(const ProcessLocale &) = delete;
    ProcessLocale &operator=(const ProcessLocale &) = delete;
    bool Set() const { return m_set; }

private:
    std::string m_kept;
    bool m_set = false;
};

// Every pairing of the texts' language with the process locale.
struct WordsSetting {
    modMain::TextLanguage language;
    const char *locale;
};
constexpr WordsSetting kSettings[] = {
    {modMain::TextLanguage::English, "C.UTF-8"},
    {modMain::TextLanguage::English, "ja_JP.UTF-8"},
    {modMain::TextLanguage::Japanese, "C.UTF-8"},
    {modMain::TextLanguage::Japanese, "ja_JP.UTF-8"},
};

std::string settingTag(const WordsSetting &s)
{
    return std::string(s.language == modMain::TextLanguage::English ? "EN texts" : "JP texts") + " under " +
           s.locale;
}

// The C library's English words, asked of it directly.
QString cWords(int error)
{
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QString words = QString::fromLatin1(::strerror_l(error, c));
    ::freelocale(c);
    return words;
}

bool asciiOnly(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Kana or kanji: what a Japanese cause is written in.
bool hasJapanese(const QString &text)
{
    static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    return japanese.match(text).hasMatch();
}

// Latin words of three letters or more: English inside a Japanese cause.
bool hasLatinWords(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    return word.match(text).hasMatch();
}

// The errors the program meets and tells: a file, a folder, a disk, a lock
// on a network drive. Each is worded by the tables themselves, in Japanese
// never by its bare number.
struct MetError {
    int error;
    int text;
};
constexpr MetError kMet[] = {
    {ENOTDIR, CauseTexts::kNotAFolder},
    {EISDIR, CauseTexts::kIsAFolder},
    {ENOLCK, CauseTexts::kNoLocks},
    {ENOTCONN, CauseTexts::kNotConnected},
    {ENOSPC, CauseTexts::kNoSpace},
    {EACCES, CauseTexts::kPermissionDenied},
    {ENOENT, CauseTexts::kNoSuchFile},
    {EROFS, CauseTexts::kReadOnlyFileSystem},
    {EIO, CauseTexts::kInputOutputError},
    {EPERM, CauseTexts::kNotPermitted},
    {EDQUOT, CauseTexts::kQuotaExceeded},
    {EFBIG, CauseTexts::kFileTooLarge},
    {EEXIST, CauseTexts::kExists},
    {ENAMETOOLONG, CauseTexts::kNameTooLong},
    {ESTALE, CauseTexts::kStaleHandle},
    {EBUSY, CauseTexts::kBusy},
    {ENOTEMPTY, CauseTexts::kFolderNotEmpty},
    {EXDEV, CauseTexts::kCrossDevice},
};

const ResTextTable &japaneseTable()
{
    static const ResTextTable table = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    return table;
}

} // namespace

TEST(SystemWords, EveryErrorIsWordedInTheTextsLanguageWhateverTheLocale)
{
    // Every number glibc has words for, and a few past them.
    constexpr int kLast = 140;
    const QString folder = QString::fromUtf8("ディレクトリ");
    for (const WordsSetting &setting : kSettings) {
        SCOPED_TRACE(settingTag(setting));
        const ProcessLocale locale(setting.locale);
        ASSERT_TRUE(locale.Set()) << setting.locale << " is not installed";
        const LanguageScope texts(setting.language);
        for (int error = 1; error <= kLast; ++error) {
            const QString words = SystemWords::Of(error);
            ASSERT_FALSE(words.isEmpty()) << error;
            if (setting.language == modMain::TextLanguage::English) {
                EXPECT_TRUE(asciiOnly(words)) << error << " " << words.toStdString();
                EXPECT_EQ(words, cWords(error)) << error;
            } else {
                EXPECT_TRUE(hasJapanese(words)) << error << " " << words.toStdString();
                EXPECT_FALSE(hasLatinWords(words)) << error << " " << words.toStdString();
                EXPECT_FALSE(words.contains(folder)) << error << " " << words.toStdString();
            }
        }
        EXPECT_TRUE(SystemWords::Of(0).isEmpty());
    }
}

TEST(SystemWords, TheErrorsTheProgramMeetsAreWordedByTheTables)
{
    for (const WordsSetting &setting : kSettings) {
        SCOPED_TRACE(settingTag(setting));
        const ProcessLocale locale(setting.locale);
        ASSERT_TRUE(locale.Set()) << setting.locale << " is not installed";
        const LanguageScope texts(setting.language);
        for (const MetError &met : kMet) {
            const QString expected = setting.language == modMain::TextLanguage::English
                                         ? cWords(met.error)
                                         : japaneseTable().text(met.text);
            ASSERT_FALSE(expected.isEmpty()) << met.error;
            EXPECT_EQ(SystemWords::Of(met.error), expected) << met.error;
        }
    }
}

TEST(SystemWords, AFileThatFailsIsWordedByItsCause)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    struct Case {
        const char *what;
        std::function<bool(QFile &)> fails; // true when the step failed as it should
        QString path;
        int error; // 0: the system gave no reason
        int text;
    };
    const Case cases[] = {
        {"missing file", [](QFile &f) { return !f.open(QIODevice::ReadOnly); },
         dir.filePath(QStringLiteral("none.txt")), ENOENT, CauseTexts::kNoSuchFile},
        {"a folder opened as a file", [](QFile &f) { return !f.open(QIODevice::ReadOnly); },
         dir.filePath(QStringLiteral("sub")), EISDIR, CauseTexts::kIsAFolder},
        {"a file taken for a folder", [](QFile &f) { return !f.open(QIODevice::WriteOnly); },
         dir.filePath(QStringLiteral("plain.txt/inner.txt")), ENOTDIR, CauseTexts::kNotAFolder},
        {"a rename onto a file that is there",
         [&dir](QFile &f) { return !f.rename(dir.filePath(QStringLiteral("plain.txt"))); },
         dir.filePath(QStringLiteral("sub")), EEXIST, CauseTexts::kExists},
        {"no failure the system named", [](QFile &) { return true; },
         dir.filePath(QStringLiteral("plain.txt")), 0, CauseTexts::kNoReasonGiven},
    };
    for (const WordsSetting &setting : kSettings) {
        SCOPED_TRACE(settingTag(setting));
        const ProcessLocale locale(setting.locale);
        ASSERT_TRUE(locale.Set()) << setting.locale << " is not installed";
        const LanguageScope texts(setting.language);
        // Qt's own words come translated, as the program shows them.
        ASSERT_TRUE(QtTranslation::Apply());
        const bool english = setting.language == modMain::TextLanguage::English;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            QFile file(c.path);
            ASSERT_TRUE(c.fails(file));
            const QString expected = english && c.error ? cWords(c.error)
                                     : english
                                         ? ResTextTable::fromFolder(QStringLiteral(":/texts/EN")).text(c.text)
                                         : japaneseTable().text(c.text);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(SystemWords::OfFile(file), expected) << file.errorString().toStdString();
        }
    }
    const LanguageScope english(modMain::TextLanguage::English);
    EXPECT_TRUE(QtTranslation::Apply());
}

TEST(SystemWords, ALockFileThatIsAFolderIsToldInTheTextsLanguage)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lockPath = dir.filePath(QStringLiteral("MORVEX.LCK"));
    ASSERT_TRUE(QDir().mkpath(lockPath));
    for (const WordsSetting &setting : kSettings) {
        SCOPED_TRACE(settingTag(setting));
        const ProcessLocale locale(setting.locale);
        ASSERT_TRUE(locale.Set()) << setting.locale << " is not installed";
        const LanguageScope texts(setting.language);
        ShellStartup::DatabaseLock lock;
        ASSERT_EQ(lock.Acquire(lockPath), ShellStartup::DatabaseLock::Result::OpenFailed);
        const QString expected = setting.language == modMain::TextLanguage::English
                                     ? cWords(EISDIR)
                                     : japaneseTable().text(CauseTexts::kIsAFolder);
        EXPECT_EQ(lock.FailureReason(), expected);
    }
}
