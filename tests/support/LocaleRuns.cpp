#include "support/LocaleRuns.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace localeruns {
namespace {

std::vector<Declaration> &declarations()
{
    static std::vector<Declaration> list;
    return list;
}

bool suiteIs(std::string_view testSuiteName, std::string_view declared)
{
    if (testSuiteName == declared)
        return true;
    // An instantiation: "Prefix/Suite".
    return testSuiteName.size() > declared.size() && testSuiteName.ends_with(declared) &&
           testSuiteName[testSuiteName.size() - declared.size() - 1] == '/';
}

const char *runsName(Runs runs)
{
    switch (runs) {
    case Runs::None:
        return "none";
    case Runs::Japanese:
        return "japanese";
    case Runs::JapaneseAndSecondFont:
        return "japanese+second-font";
    }
    return "none";
}

// The font files the process has mapped: a font the text layout loaded stays
// mapped while Qt keeps its face (the application font keeps the fallbacks
// it took for a script it lacks to the end of the process).
QStringList mappedFontFiles()
{
    QStringList files;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // address perms offset device inode path: the path may hold spaces.
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromUtf8(line.mid(slash));
        const QString suffix = QFileInfo(path).suffix().toLower();
        if ((suffix == QLatin1String("ttf") || suffix == QLatin1String("otf") ||
             suffix == QLatin1String("ttc") || suffix == QLatin1String("otc")) &&
            !files.contains(path))
            files << path;
    }
    return files;
}

// Fails the test after which the process was found with a font loaded that
// draws Japanese, in a run whose application font does not, when its suite
// declares no runs under the Japanese locale. Each font file is judged once,
// when it is first seen; the fonts loaded before the first test are the
// run's own. Under CTest, whose runs each hold one suite (or one parameter
// value of it), that judges each suite; a run of the whole program by hand
// judges the suite that first laid out Japanese text.
// Under CTest it also fails a suite's first test when the runs the
// registration read for the suite (MORVEX_LOCALE_RUNS_READ, set by
// tests/TestSuites.cmake) are not the ones it declares.
class Check : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest &) override
    {
        m_active = !DrawsJapanese(QRawFont::fromFont(QApplication::font()));
        for (const QString &file : mappedFontFiles())
            m_seen.insert(file);
    }

    void OnTestStart(const ::testing::TestInfo &test) override
    {
        if (!qEnvironmentVariableIsSet("MORVEX_LOCALE_RUNS_READ"))
            return;
        const std::string suite = test.test_suite_name();
        if (!m_compared.insert(suite).second)
            return;
        const std::string read = qEnvironmentVariable("MORVEX_LOCALE_RUNS_READ").toStdString();
        const Declaration *declared = Find(suite);
        const std::string runs = declared ? runsName(declared->runs) : "undeclared";
        if (read != runs)
            ADD_FAILURE_AT(test.file(), test.line())
                << "the registration read the runs \"" << read << "\" for the suite " << suite
                << ", which declares \"" << runs << "\" (tests/TestSuites.cmake, tests/support/LocaleRuns.h)";
    }

    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        if (!m_active)
            return;
        QString japanese;
        for (const QString &file : mappedFontFiles()) {
            if (m_seen.contains(file))
                continue;
            m_seen.insert(file);
            if (japanese.isEmpty() && DrawsJapanese(QRawFont(file, 12)))
                japanese = file;
        }
        const std::string suite = test.test_suite_name();
        if (japanese.isEmpty() || Find(suite) || m_told.contains(suite))
            return;
        m_told.insert(suite);
        // Reported in the test's own result: the listeners' test end runs
        // last to first, so before the result is printed.
        const std::string bare = suite.substr(suite.rfind('/') + 1);
        ADD_FAILURE_AT(test.file(), test.line())
            << "the suite " << suite << " laid out Japanese text: after this test the process has "
            << japanese.toStdString() << " loaded, a font that draws Japanese, in a run under "
            << qEnvironmentVariable("LC_ALL", qEnvironmentVariable("LANG", QStringLiteral("C"))).toStdString()
            << " whose application font does not. A Japanese desktop draws these texts in its own font: "
            << "declare the suite's runs under the Japanese locale beside it, MORVEX_LOCALE_RUNS(" << bare
            << ", Japanese) or MORVEX_LOCALE_RUNS(" << bare << ", JapaneseAndSecondFont), or "
            << "MORVEX_NO_LOCALE_RUNS(" << bare << ", \"what it checks that no font changes\") "
            << "(tests/support/LocaleRuns.h)";
    }

private:
    bool m_active = false;
    QSet<QString> m_seen;
    // The suites told of once, and those whose runs were compared.
    std::set<std::string> m_told;
    std::set<std::string> m_compared;
};

} // namespace

bool Declare(const char *suite, Runs runs, const char *reason, const char *file, int line)
{
    declarations().push_back({suite, runs, reason, std::string(file) + ":" + std::to_string(line)});
    return true;
}

const std::vector<Declaration> &Declarations()
{
    return declarations();
}

const Declaration *Find(std::string_view testSuiteName)
{
    for (const Declaration &d : declarations())
        if (suiteIs(testSuiteName, d.suite))
            return &d;
    return nullptr;
}

bool ListForCTest()
{
    if (qEnvironmentVariableIsEmpty("MORVEX_LIST_LOCALE_RUNS"))
        return true;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    bool sound = true;
    for (const Declaration &d : declarations()) {
        int suites = 0;
        for (int i = 0; i < unit.total_test_suite_count(); ++i)
            suites += suiteIs(unit.GetTestSuite(i)->name(), d.suite) ? 1 : 0;
        int times = 0;
        for (const Declaration &other : declarations())
            times += other.suite == d.suite ? 1 : 0;
        if (suites == 0 || times > 1) {
            std::fprintf(stderr, "!! %s: the runs of %s are declared %s\n", d.where.c_str(), d.suite.c_str(),
                         suites == 0 ? "for no suite of this program" : "more than once");
            sound = false;
        }
    }
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const char *suite = unit.GetTestSuite(i)->name();
        if (const Declaration *d = Find(suite))
            std::printf("@locale-runs %s %s\n", suite, runsName(d->runs));
    }
    std::fflush(stdout);
    return sound;
}

::testing::TestEventListener *NewCheck()
{
    return new Check;
}

bool DrawsJapanese(const QRawFont &font, QString *missing)
{
    QString lacks;
    for (const char32_t c : U"\u65E5\u672C\u8A9E\u306E\u30C7\u30FC\u30BF\u8868\u793A\u3001\u3002") {
        if (c != 0 && !font.supportsCharacter(c))
            lacks += QString::fromUcs4(&c, 1);
    }
    if (missing)
        *missing = lacks;
    return font.isValid() && lacks.isEmpty();
}

} // namespace localeruns
