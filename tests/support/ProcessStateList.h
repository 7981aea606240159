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

// The data a source keeps to itself behind a seam (a function-local static,
// a variable in its unnamed namespace), by the symbol's name as `nm -C`
// prints it, each one cleared by the reset that names it in the main.
std::vector<const char *> SeamHeldSymbols();

// Data the main leaves alone, with the reason each needs no reset.
struct Unreset {
    const char *symbol;
    const char *reason;
};
const std::vector<Unreset> &UnresetSymbols();

} // namespace ProcessStateList
