// What the shared test main (tests/support/test_main.cpp) puts back before
// every test, in a form tests/shared/ProcessStateResetTest.cpp holds against
// the data the built libraries keep: every writable data symbol of the
// libraries is either put back by the main or named as needing no reset.
#pragma once

#include <cstddef>
#include <vector>

namespace ProcessStateList {

// The memory of one variable the main keeps and puts back.
struct Span {
    const void *at = nullptr;
    std::size_t size = 0;
};

// Where every variable the main keeps by value lies (its own addresses, so
// no name can drift from what it restores).
const std::vector<Span> &KeptVariables();

// A name the check accepts, tied to where it lies: the libraries that define
// it, by their short names ("ui" for libmorvex_ui.so; several, as "download
// ui", for a constant of a header), and how many writable data symbols of
// that name each of them holds. The same name found in another library, more
// or fewer times in its own, or no longer at all fails the check: many names
// are generic (`(anonymous namespace)::g_current`), and a row must not pass
// a newcomer that only shares its name.
struct Row {
    const char *libraries;
    const char *symbol; // as `nm -C` prints it
    int count;
};

// The data a source keeps to itself behind a seam (a function-local static,
// a variable in its unnamed namespace), each one cleared by the reset that
// names it in the main.
std::vector<Row> SeamHeldSymbols();

// Data the main leaves alone, with the reason each needs no reset.
struct Unreset {
    const char *libraries;
    const char *symbol;
    int count;
    const char *reason;
};
const std::vector<Unreset> &UnresetSymbols();

} // namespace ProcessStateList
