// The shared test main puts every process-wide value back before each test
// from a list of names; a value added to a header and missing from that list
// would leak from one test into the next. So would a test seam (a function a
// test uses to put a recorder or a stand-in in place of the real thing) that
// the main does not clear.
#include "shared/DurableFiles.h"
#include "shared/modMainLocale.h"
#include "shared/modMainSettings.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/MsgBox.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
QString readSource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Comments and string literals hold words that are not code.
QString withoutComments(const QString &text)
{
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*")"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString out = text;
    return out.replace(comment, QStringLiteral(" "));
}

// The variables a header text declares with inline, static, extern or
// thread_local, at any indentation (namespace scope, class members,
// function-local statics): the name before the first "=", ";", "{" or "["
// outside template brackets. Constants, functions (a "(" outside template
// brackets comes first), types and aliases are not variables.
QStringList declaredVariables(const QString &headerText)
{
    static const QRegularExpression start(
        QStringLiteral(R"(^[ \t]*(?:(?:inline|static|extern|thread_local)[ \t\n]+)+)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression notVariable(QStringLiteral(
        R"(^(?:const|constexpr|consteval|constinit[ \t\n]+const|struct|class|enum|union|using|namespace|typename|"|friend|void|operator)\b)"));
    static const QRegularExpression lastName(QStringLiteral(R"((\w+)\s*$)"));
    const QString text = withoutComments(headerText);
    QStringList names;
    for (auto it = start.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString rest = text.mid(m.capturedEnd());
        if (notVariable.match(rest).hasMatch() || rest.startsWith(QLatin1Char('"')))
            continue;
        int angle = 0;
        bool function = false;
        qsizetype end = 0;
        for (; end < rest.size(); ++end) {
            const QChar c = rest[end];
            if (c == QLatin1Char('<')) {
                ++angle;
            } else if (c == QLatin1Char('>')) {
                angle = std::max(0, angle - 1);
            } else if (angle == 0 && c == QLatin1Char('(')) {
                function = true;
                break;
            } else if (angle == 0 && QStringLiteral("=;{[").contains(c)) {
                break;
            }
        }
        if (function || end == rest.size())
            continue;
        const auto name = lastName.match(rest.left(end));
        if (name.hasMatch())
            names << name.captured(1);
    }
    return names;
}

// Names of the test seams a header text declares: Set...ForTest, and the
// Set...Handler / Function / Hook / Lister functions that put a stand-in in
// place of a dialog, a road or a lister.
QStringList declaredSeams(const QString &headerText)
{
    static const QRegularExpression seam(
        QStringLiteral(R"(\b(Set\w*(?:ForTest|Handler|Function|Hook|Lister))\s*\()"));
    QStringList names;
    for (auto it = seam.globalMatch(withoutComments(headerText)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// How often each word occurs in the code of the test main.
QHash<QString, int> wordsOfTheTestMain()
{
    const QString main =
        withoutComments(readSource(QStringLiteral(MORVEX_SOURCE_DIR "/tests/support/test_main.cpp")));
    QHash<QString, int> words;
    static const QRegularExpression word(QStringLiteral(R"(\w+)"));
    for (auto it = word.globalMatch(main); it.hasNext();)
        ++words[it.next().captured(0)];
    return words;
}
} // namespace

TEST(ProcessStateReset, TheHeaderReaderFindsEveryFormOfVariable)
{
    const QString header = QStringLiteral(R"(
namespace Probe {
inline int Plain = 0;
    inline QString Indented;
static bool StaticOne = false;
extern qint32 ExternOne;
inline std::function<void(const QString &, int)> FunctionOne;
inline std::array<std::array<int, 3>, 2> Nested{};
thread_local int PerThread;
inline constexpr int kConstant = 1;
inline const QString kText = QStringLiteral("x");
static constexpr int kSize = 3;
inline int helper(int a = 3) { return a; }
static void SetSomething(std::function<void(int)> f);
extern "C" int c_function(void);
// inline int Commented = 0;
} // namespace Probe
class Probe2 {
    inline static std::function<QFont(QWidget *, const QFont &)> Chooser;
    static int s_count;
    static QString name()
    {
        static QString cached;
        return cached;
    }
    static const int kLimit = 2;
};
)");
    EXPECT_EQ(declaredVariables(header).join(QLatin1Char(' ')).toStdString(),
              "Plain Indented StaticOne ExternOne FunctionOne Nested PerThread Chooser s_count cached");
    EXPECT_EQ(declaredSeams(QStringLiteral("void SetSyncForTest(std::function<bool()> f);\n"
                                           "static void SetHandler(Handler h);\n"
                                           "// void SetOldHandler(Handler h);\n"
                                           "void SetCurrent(const QString &name);\n"))
                  .join(QLatin1Char(' '))
                  .toStdString(),
              "SetSyncForTest SetHandler");
}

TEST(ProcessStateReset, EveryProcessWideVariableAndSeamIsPutBackBeforeEachTest)
{
    const QHash<QString, int> inMain = wordsOfTheTestMain();
    ASSERT_FALSE(inMain.isEmpty());
    int headers = 0;
    int variables = 0;
    QHash<QString, int> seams; // a seam name declared in several headers is cleared for each
    QDirIterator it(QStringLiteral(MORVEX_SOURCE_DIR "/src"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString text = readSource(path);
        ++headers;
        for (const QString &name : declaredVariables(text)) {
            ++variables;
            EXPECT_TRUE(inMain.contains(name)) << path.toStdString() << ": " << name.toStdString();
        }
        for (const QString &name : declaredSeams(text))
            ++seams[name];
    }
    for (auto s = seams.cbegin(); s != seams.cend(); ++s)
        EXPECT_GE(inMain.value(s.key()), s.value()) << "seam " << s.key().toStdString();
    // The reader still sees the headers and their values: the settings alone
    // are three dozen, and the seams a dozen.
    EXPECT_GT(headers, 150);
    EXPECT_GT(variables, 50);
    EXPECT_GE(seams.size(), 9);
}

// Each instance checks first that it starts with every seam, the printer
// choice and the values in the state a fresh process has, then sets them all
// and leaves them set. Whichever runs second, in any order, shuffled or
// repeated, finds what the first left behind if the main did not put it back.
// The stand-ins count their calls in values that outlive the test.
class SeamsLeftSet : public ::testing::TestWithParam<int> {
protected:
    inline static int s_leftSyncs = 0;
    inline static int s_leftPrints = 0;
};

TEST_P(SeamsLeftSet, DoNotReachTheNextTest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The disk sync: a written file goes through the real sync.
    const int syncsBefore = s_leftSyncs;
    {
        QFile file(dir.filePath(QStringLiteral("probe")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        EXPECT_TRUE(DurableFiles::Written(file));
    }
    EXPECT_EQ(s_leftSyncs, syncsBefore);
    // The trend search print: the real print road, which asks for the printer.
    int choices = 0;
    frmSetPrinter::SetHandler([&](const QStringList &, int) {
        ++choices;
        return -1;
    });
    MsgBox::SetHandler([](const MsgBox::Request &) { return QMessageBox::Ok; });
    const int printsBefore = s_leftPrints;
    {
        TrendSearchKeep keep;
        frmIntermittence window(keep);
        window.cmdBrowse_Click(0); // Print
    }
    EXPECT_EQ(s_leftPrints, printsBefore);
    EXPECT_EQ(choices, 1);
    // The settings commit, the operating system values, the trend search keep.
    EXPECT_FALSE(modMain::detail::settingsBeforeCommit);
    EXPECT_EQ(modMain::OsPlatformId, 0);
    EXPECT_EQ(modMain::OsVersionCode, 0);
    EXPECT_EQ(TrendSearchState::Keep.selection.Types, 0);
    EXPECT_TRUE(TrendSearchState::Keep.lastFileName.isEmpty());
    // The printer list and choice are the system's.
    EXPECT_FALSE(PrinterList::Names().contains(QStringLiteral("Left Behind")));
    EXPECT_NE(PrinterList::Current(), QStringLiteral("Left Behind"));

    DurableFiles::SetSyncForTest([](const QString &, QString *) { return ++s_leftSyncs > 0; });
    modMain::detail::settingsBeforeCommit = [](QSaveFile &file) { file.cancelWriting(); };
    modMain::OsPlatformId = 2;
    modMain::OsVersionCode = 7;
    TrendSearchState::Keep.selection.Types = 3;
    TrendSearchState::Keep.lastFileName = QStringLiteral("left.txt");
    frmIntermittence::SetPrintFunction([](const ReportRequest &, QWidget *) { ++s_leftPrints; });
    PrinterList::SetInstalledForTest(QStringList{QStringLiteral("Left Behind")});
    PrinterList::SetCurrent(QStringLiteral("Left Behind"));
    EXPECT_EQ(PrinterList::Current(), QStringLiteral("Left Behind"));
}

INSTANTIATE_TEST_SUITE_P(TwoInARow, SeamsLeftSet, ::testing::Values(1, 2));
