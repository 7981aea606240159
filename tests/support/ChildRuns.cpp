/*
 * Declarations made during static initialization gather in one list, from which lookups by suite
 * name and the listing for CTest read; the listing checks them against the suites GoogleTest has
 * registered.
 */
#include "support/ChildRuns.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace childruns {

namespace {

std::vector<Declaration> &declarations()
{
    // Built on first use, since another source file's static initializer may declare before this
    // file's own statics would be ready.
    static std::vector<Declaration> list;
    return list;
}

} // namespace

bool Declare(const char *suite, int processes, int tests)
{
    declarations().push_back({suite, processes, tests});
    return true;
}

// The pointer leads into the list's own storage, so a later Declare can leave it dangling.
const Declaration *Find(std::string_view suite)
{
    for (const Declaration &d : declarations())
        if (d.suite == suite)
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
            suites += d.suite == unit.GetTestSuite(i)->name() ? 1 : 0;
        // The declaration counts itself, so 1 is sound; a suite declared twice gives 2 at both
        // entries and is reported twice.
        int times = 0;
        for (const Declaration &other : declarations())
            times += other.suite == d.suite ? 1 : 0;
        if (suites == 0 || times > 1) {
            std::fprintf(stderr, "!! the child runs of %s are declared %s\n", d.suite.c_str(),
                         suites == 0 ? "for no suite of this program" : "more than once");
            sound = false;
        }
        std::printf("@child-runs %s %d %d\n", d.suite.c_str(), d.processes, d.tests);
    }
    std::fflush(stdout);
    return sound;
}

} // namespace childruns
