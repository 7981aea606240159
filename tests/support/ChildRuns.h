#pragma once
// A suite whose one test runs other tests of its program in processes of
// their own (support/SmallScreens.h: a process per screen and locale) is
// one CTest test doing the work of many. It says so (the macro of
// SmallScreens.h does, for the suite it defines), the program lists it with
// its tests, and tests/TestSuites.cmake gives the suite the cost of the tests
// it runs, so that CTest starts it among the first rather than last, where it
// would run alone at the end of a pass, and a timeout that grows with its
// processes.

#include <string>
#include <string_view>

namespace childruns {

struct Declaration {
    std::string suite;
    int processes; // processes the suite's test starts, one after another
    int tests;     // tests they run together
};

// Notes a declaration; called before main runs.
bool Declare(const char *suite, int processes, int tests);
// The declaration of a suite, or none.
const Declaration *Find(std::string_view suite);
// For the shared main. Under MORVEX_LIST_LOCALE_RUNS, after the program's
// listing: one line "@child-runs <suite> <processes> <tests>" for each
// declaring suite of the program. False, with the fault on the error
// output, when a declaration names no suite of the program or a suite twice.
bool ListForCTest();

} // namespace childruns
