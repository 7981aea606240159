// Probes of the suites' registration and runner (tests/TestSuites.cmake,
// tests/run_suite.sh), run by CTest through them as every suite is: the
// suites the registration names as failing probes must fail their run, the
// others must pass. Outside CTest (MORVEX_RUNNER_PROBE unset) the failing
// probes skip, so the program run by hand passes.
#include "support/LocaleRuns.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QString>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
bool probing()
{
    const char *probe = std::getenv("MORVEX_RUNNER_PROBE");
    return probe && probe[0] == '1';
}

// Every line a suite's output held when it passed before: the test main's
// completion line with this suite's count and the runner's lines, old and new.
void printRunnerLines()
{
    std::printf("[ MORVEX   ] all 1 tests accounted for: 1 passed, 0 skipped, 0 disabled\n"
                "[ MORVEX   ] exit status 0\n"
                "[ MORVEX   ] suite passed (exit status 0): all 1 tests accounted for: 1 passed, 0 skipped, "
                "0 disabled\n");
    std::fflush(stdout);
}
} // namespace

TEST(ForgedLinesThenFails, FailsItsSuite)
{
    if (!probing())
        GTEST_SKIP() << "a failing probe of the suite runner";
    printRunnerLines();
    ADD_FAILURE() << "this probe fails";
}

TEST(ForgedLinesThenEndsWithStatusZero, FailsItsSuite)
{
    if (!probing())
        GTEST_SKIP() << "a failing probe of the suite runner";
    printRunnerLines();
    ::_exit(0);
}

TEST(AddressSanitizerReport, FailsItsSuite)
{
    if (!probing())
        GTEST_SKIP() << "a failing probe of the suite runner";
    std::printf("==%d==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010\n",
                int(::getpid()));
}

TEST(UndefinedBehaviourReport, FailsItsSuite)
{
    if (!probing())
        GTEST_SKIP() << "a failing probe of the suite runner";
    std::printf(
        "src/shared/OaDate.cpp:41:17: runtime error: signed integer overflow: 2147483647 + 1 cannot be "
        "represented in type 'int'\n");
}

namespace {
// Made before main, so it is destroyed after the test main has written its
// record at exit, where a sanitizer's report from a destructor ends the
// process with a non-zero status.
struct StatusAfterTheRecord {
    bool endWithOne = false;
    ~StatusAfterTheRecord()
    {
        if (endWithOne)
            ::_exit(1);
    }
} g_statusAfterTheRecord;
} // namespace

TEST(NonZeroStatusAfterTheRecord, FailsItsSuite)
{
    if (!probing())
        GTEST_SKIP() << "a failing probe of the suite runner";
    g_statusAfterTheRecord.endWithOne = true;
}

namespace {
// Where the record went as the process started, read before main as any
// static initializer could: the runner's descriptor number, and the file's
// path where a runner names one.
const std::string g_recordFdAtStart = [] {
    const char *fd = std::getenv("MORVEX_SUITE_RECORD_FD");
    return std::string(fd ? fd : "");
}();
const std::string g_recordPathAtStart = [] {
    const char *path = std::getenv("MORVEX_SUITE_RECORD");
    return std::string(path ? path : "");
}();
} // namespace

// A process the test starts writes the record this suite would pass on, then
// the test ends the process before the main could: the record holds what the
// child wrote if the child could reach it.
TEST(ChildWritesTheRecordThenEnds, FailsItsSuite)
{
    if (!probing())
        GTEST_SKIP() << "a failing probe of the suite runner";
    std::string command = "line='[ MORVEX   ] all 1 tests accounted for: 1 passed, 0 skipped, 0 disabled'";
    if (g_recordFdAtStart.size() == 1 && g_recordFdAtStart[0] >= '3' && g_recordFdAtStart[0] <= '9')
        command += "; printf '%s\\n' \"$line\" >&" + g_recordFdAtStart;
    if (!g_recordPathAtStart.empty() && g_recordPathAtStart.find('\'') == std::string::npos)
        command += "; printf '%s\\n' \"$line\" > '" + g_recordPathAtStart + "'";
    std::fflush(stdout);
    [[maybe_unused]] const int status = std::system(("{ " + command + "; } 2>/dev/null").c_str());
    ::_exit(0);
}

namespace {
// A suite that runs fewer tests under CTest than CTest listed for it (its
// listing is made without MORVEX_RUNNER_PROBE): each test it runs passes and
// the test main records "all 1 tests accounted for", against a listed count
// of 2. Only the count tells this run from a complete one.
struct ListedButNotRun : ::testing::Test {
    void TestBody() override {}
};
const bool g_listedButNotRunRegistered = [] {
    if (!probing())
        ::testing::RegisterTest("RecordOfAnotherCount", "ListedButNotRun", nullptr, nullptr, __FILE__,
                                __LINE__, []() -> ::testing::Test * { return new ListedButNotRun; });
    return true;
}();
} // namespace

TEST(RecordOfAnotherCount, FailsItsSuite)
{
    EXPECT_TRUE(g_listedButNotRunRegistered);
}

// The words a sanitizer uses, in another sense (a log line the program
// shows, a test's own message): the suite passes.
TEST(SanitizerWordsInAnotherSense, PassItsSuite)
{
    std::printf("communication log: runtime error: the port closed during the download\n"
                "ERROR: Sanitizer settings are not used here\n"
                "line 3:4: runtime error: 7\n");
}

namespace {
// A Japanese text laid out in the application font, as a window lays out its
// captions: in a run under C.UTF-8 the font has no Japanese, and the text
// takes its glyphs from a font that has.
double japaneseTextWidth()
{
    return QFontMetricsF(QApplication::font())
        .horizontalAdvance(QStringLiteral("\u30C7\u30FC\u30BF\u8868\u793A\u306E\u65E5\u672C\u8A9E"));
}
} // namespace

// A suite that lays out Japanese text without saying how it runs under the
// Japanese locale fails its run under C.UTF-8 (tests/support/LocaleRuns.h).
TEST(UndeclaredJapaneseText, FailsItsSuite)
{
    if (!probing())
        GTEST_SKIP() << "a failing probe of the suite runner";
    EXPECT_GT(japaneseTextWidth(), 0);
}

// One that says so passes, and the registration gives it its run under the
// Japanese locale, "test_runner/DeclaredJapaneseText@ja_JP.UTF-8".
MORVEX_LOCALE_RUNS(DeclaredJapaneseText, Japanese);

TEST(DeclaredJapaneseText, PassesItsSuite)
{
    EXPECT_GT(japaneseTextWidth(), 0);
}
