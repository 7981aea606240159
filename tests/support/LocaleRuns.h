#pragma once
// How a test suite runs under the Japanese locale. The program's texts follow
// the locale: it shows its English texts under any other locale, for which
// CTest's run of every suite under C.UTF-8 stands (the application font is
// DejaVu Sans there), and its Japanese texts only under a Japanese one, where
// the application font is a Japanese font. DejaVu Sans has no Japanese: a
// Japanese text laid out under C.UTF-8 takes its glyphs from a fallback font,
// glyph by glyph, which no desktop shows. A suite that lays out Japanese texts
// (a window, a graph, a page in Japanese) says beside it how it runs as a
// Japanese user's program does (tests/TestSuites.cmake registers the runs):
//
//   MORVEX_LOCALE_RUNS(AlarmMarkCaption, Japanese);
//       once more under ja_JP.UTF-8, as "<program>/<suite>@ja_JP.UTF-8",
//       where "Sans Serif" is Noto Sans CJK JP;
//   MORVEX_LOCALE_RUNS(CaptionInk, JapaneseAndSecondFont);
//       that, and a third time as "<program>/<suite>@ja_JP.UTF-8+droid",
//       with Droid Sans Fallback in place of Noto CJK;
//   MORVEX_NO_LOCALE_RUNS(UploadWindow, "checks the frames ..., not a font");
//       no further run, and why (what the suite checks that no font changes,
//       or what keeps its checks from running there).
//
// The suite is named as in its TEST or TEST_P, without the prefix of an
// instantiation (every instantiation of it runs so), at namespace scope of a
// source of its test program, once.
//
// The shared main holds every suite to it (tests/support/test_main.cpp): in a
// run whose application font has no Japanese, a test after which the process
// has a font that draws Japanese loaded (it laid out or drew Japanese text)
// fails when its suite declares neither. A new suite cannot go without its
// Japanese runs unseen.

#include <QRawFont>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace localeruns {

enum class Runs {
    None,                  // no run under a Japanese locale, for the reason given
    Japanese,              // under ja_JP.UTF-8 in Noto Sans CJK JP
    JapaneseAndSecondFont, // and under ja_JP.UTF-8 in Droid Sans Fallback
};

struct Declaration {
    std::string suite;
    Runs runs;
    std::string reason;
    std::string where; // file:line of the declaration
};

// Notes a declaration; called by the macros below before main runs.
bool Declare(const char *suite, Runs runs, const char *reason, const char *file, int line);
// Every declaration of the program.
const std::vector<Declaration> &Declarations();
// The declaration of a suite as GoogleTest names it ("Prefix/Suite" for an
// instantiation), or none.
const Declaration *Find(std::string_view testSuiteName);

// For the shared main. Under MORVEX_LIST_LOCALE_RUNS, after the program's
// listing: one line "@locale-runs <suite> <runs>" for each suite of the
// program that declares its runs (runs: none, japanese or
// japanese+second-font), read by tests/TestSuites.cmake. False, with the
// fault on the error output, when a declaration names no suite of the
// program or a suite twice.
bool ListForCTest();
// The check above, as a listener of the run; it fails the test after which a
// Japanese font was found loaded.
::testing::TestEventListener *NewCheck();
// Whether the font draws Japanese: a run of the program's own texts in it
// (kanji, kana and the Japanese punctuation). What it lacks is put in
// `missing`.
bool DrawsJapanese(const QRawFont &font, QString *missing = nullptr);

} // namespace localeruns

#define MORVEX_LOCALE_RUNS(suite, runs)                                                                      \
    static_assert(::localeruns::Runs::runs != ::localeruns::Runs::None, "MORVEX_NO_LOCALE_RUNS says why");   \
    [[maybe_unused]] static const bool morvexLocaleRuns_##suite =                                            \
        ::localeruns::Declare(#suite, ::localeruns::Runs::runs, "", __FILE__, __LINE__)

// The reason is a sentence: what the suite checks that no font changes.
#define MORVEX_NO_LOCALE_RUNS(suite, reason)                                                                 \
    static_assert(sizeof(reason) > 16, "say why the suite needs no run under the Japanese locale");          \
    [[maybe_unused]] static const bool morvexLocaleRuns_##suite =                                            \
        ::localeruns::Declare(#suite, ::localeruns::Runs::None, reason, __FILE__, __LINE__)
