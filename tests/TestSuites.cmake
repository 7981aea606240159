# Read by CTest when it starts, once per test program (see CMakeLists.txt):
# lists the program's tests and adds one CTest test per test suite, which runs
# that suite's tests in one process. Set before it is read:
#   MORVEX_TEST_PROGRAM  the program's path
#   MORVEX_TEST_NAME     its target name, the first part of each test's name
#   MORVEX_TEST_DIR      the folder the tests run in
#   MORVEX_CMAKE         cmake (CTest reading this file has no CMAKE_COMMAND)
#   MORVEX_TEST_SANITIZED  ON in a build with the sanitizers (see user_locales)
set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8")

# The window checks run again as users run the program: fontconfig picks the
# fonts from the process's locale when the program starts ("Sans Serif" is
# Noto Sans CJK JP, a taller font, under a Japanese one), so a layout that
# holds under C.UTF-8 may cut captions on a Japanese desktop. A suite that
# lays out Japanese texts declares beside it, in its source, how it runs under
# the Japanese locale (tests/support/LocaleRuns.h): each locale here gives it
# one further test, "<program>/<suite>@<locale>", and a second Japanese font
# one more (below); or it says why it needs none. The program lists the
# declarations with its tests (MORVEX_LIST_LOCALE_RUNS), and the shared main
# fails a test of an undeclared suite that laid out Japanese text under
# C.UTF-8 (it finds a font that draws Japanese loaded after it), so no suite
# that draws Japanese goes without these runs. (The test main also fails a
# Japanese run whose application font cannot draw Japanese.) An English
# locale is not among them: under en_US.UTF-8 the application font resolves
# to the same family and size as under C.UTF-8 and the program shows the same
# English texts, so its runs would repeat these.
# A sanitizer build leaves these runs, and the second font's below, to the
# plain one: they run the code of the suite's run under C.UTF-8, which the
# sanitizer build makes, again with other texts and another font, for the
# layout rules the plain build checks in each of them in full.
set(user_locales "ja_JP.UTF-8")

# A suite that declares JapaneseAndSecondFont runs once more under the
# Japanese locale with a second Japanese font: the system's fonts without Noto
# CJK, so that "Sans Serif" is Droid Sans Fallback (fonts-droid-fallback), a
# font of other ink and metrics. A rule stated for every font is checked on
# two. The run is "<program>/<suite>@ja_JP.UTF-8+droid"; the test main fails
# it when the application font resolves to any other family (as it fails
# every run whose font is not the one named for it below).
set(second_font_config "${CMAKE_CURRENT_LIST_DIR}/support/fonts-without-noto-cjk.conf")

# The face the application font of each run resolves to, its family and its
# style name as fontconfig names them, given to the test main
# (MORVEX_EXPECT_FONT, MORVEX_EXPECT_FONT_STYLE), which fails the run at its
# start on any other. The style is part of it: without a family's regular face
# fontconfig takes another face of it (DejaVu Sans Condensed, 10 % narrower,
# for DejaVu Sans Book; Noto Sans CJK JP Bold for its Regular).
# Without it a missing font package passes unseen: fontconfig quietly takes
# another family ("Sans Serif" under C.UTF-8 without DejaVu Sans is DejaVu
# Math TeX Gyre; under ja_JP.UTF-8 without Noto CJK, Droid Sans Fallback), and
# the checks measure, and call checked, a font no desktop of that language
# shows: the plain Japanese runs would repeat the +droid ones, the English
# windows would never be measured in DejaVu Sans. The runs under C.UTF-8
# stand for an English desktop (DejaVu Sans, fonts-dejavu-core), those under
# a Japanese locale for a Japanese one (Noto Sans CJK JP, fonts-noto-cjk),
# the +droid runs for one without Noto CJK.
set(default_font "DejaVu Sans")
set(default_font_style "Book")
set(expected_font_ja_JP.UTF-8 "Noto Sans CJK JP")
set(expected_font_style_ja_JP.UTF-8 "Regular")
set(second_font "Droid Sans Fallback")
set(second_font_style "Regular")

# The window-size suites (the main window's size from start to start, its
# growth for the summary, the changes of its state, the trend search
# window) run once more under a desktop's window manager,
# "<program>/<suite>@<manager>": each of their screens an X server of its
# own with the manager on it (support/SmallScreens.h,
# support/under-window-manager.sh). Offscreen a window's frame is known when
# it shows and never changes; openbox frames a window only after it shows,
# and a maximised one otherwise, as users' desktops do, and declares the
# frames it makes. twm declares none and keeps no state of a window: the
# openings and the maximise and restore the program asks for run under it,
# on the smallest screen. fluxbox maximises and restores in steps, one
# direction after the other, and declares the new state after the first
# step's size (and drops the frame of a full screen before it declares
# that): the main window's screens run under it, and the maximise and
# restore the program and a pager ask, and the trend search window's
# screens. icewm fits a window it frames to the work area's height before
# the program has placed it for its frame, and takes a change of the least
# size of a maximised window for a new size of the normal state: the main
# window's screens run under it, and the trend search window's openings.
# The calibration report runs under openbox on screens about its own height.
# twm-after-icewm is twm on a server where icewm ran before it (a user who
# switched managers without logging out): icewm's declarations stay on the
# root, none of them twm's; the main window's and the trend search window's
# openings run under it.
# In the plain build only, as the runs under the Japanese locale.
set(window_manager_runs
  "test_browsegraph/WindowInWorkAreaScreens@openbox"
  "test_browsegraph/WindowOpensInWorkAreaScreens@openbox"
  "test_browsegraph/WindowOpensInWorkAreaScreens@twm"
  "test_browsegraph/WindowMaximiseRestoreScreens@openbox"
  "test_browsegraph/WindowMaximiseRestoreScreens@twm"
  "test_browsegraph/WindowOpensInWorkAreaScreens@twm-after-icewm"
  "test_browsegraph/WindowMaximiseRestoreScreens@fluxbox"
  "test_browsegraph/WindowInWorkAreaScreens@fluxbox"
  "test_browsegraph/WindowInWorkAreaScreens@icewm"
  "test_browsegraph/WindowOpensInWorkAreaScreens@icewm"
  "test_browsegraph/WindowMaximiseRestoreScreens@icewm"
  "test_trendsearch/TrendSearchInWorkAreaScreens@openbox"
  "test_trendsearch/TrendSearchOpensInWorkAreaScreens@openbox"
  "test_trendsearch/TrendSearchOpensInWorkAreaScreens@twm"
  "test_trendsearch/TrendSearchOpensInWorkAreaScreens@twm-after-icewm"
  "test_trendsearch/TrendSearchInWorkAreaScreens@fluxbox"
  "test_trendsearch/TrendSearchOpensInWorkAreaScreens@fluxbox"
  "test_trendsearch/TrendSearchOpensInWorkAreaScreens@icewm"
  "test_report/CertificateShortScreens@openbox"
  "test_report/CertificateScrollSteps@openbox"
  "test_browse/GridPlaceScreens@openbox")

# The suites of the font dialog, the settings panel's status rows and the
# print to a PDF file run once more with the families a desktop commonly
# adds beside the ones the other runs stand for: the bitmap family Terminus,
# which offers its own sizes (one, where the others offer a list) and whose
# style list begins with a slanted or a bold face, and Lato, a family of many
# weights. "<program>/<suite>@desktop-fonts" (each part of a split suite),
# under C.UTF-8 with the font configuration below; the test main fails the
# run at its start when a family named here is not installed
# (MORVEX_EXPECT_FAMILIES), so it never passes for want of them. In the
# plain build only, as the runs under the Japanese locale.
set(desktop_font_suites
  "test_instrument/FontDialogKeeps"
  "test_instrument/SettingsDialogs"
  "test_instrument/LanguagesFontsAndSizes/OptionStatusRows"
  "test_print/PdfFileWrite")
set(desktop_font_config "${CMAKE_CURRENT_LIST_DIR}/support/fonts-of-a-desktop.conf")
set(desktop_font_families "Terminus,Lato")

if(NOT EXISTS "${MORVEX_TEST_PROGRAM}")
  add_test("${MORVEX_TEST_NAME}_NOT_BUILT" "${MORVEX_TEST_NAME}_NOT_BUILT")
  return()
endif()

execute_process(COMMAND "${MORVEX_CMAKE}" -E env MORVEX_LIST_LOCALE_RUNS=1
  "${MORVEX_TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${MORVEX_TEST_DIR}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed
  TIMEOUT 120)
if(NOT listed EQUAL 0)
  # The listing's own words as the test's output: CTest shows them when the
  # test fails, which it does (the text is shown, then WILL_FAIL turns the
  # success of showing it into the failure).
  set(report "${MORVEX_TEST_DIR}/${MORVEX_TEST_NAME}_not_listed.txt")
  file(WRITE "${report}" "${MORVEX_TEST_PROGRAM} --gtest_list_tests ended with ${listed}:\n${listing_errors}${listing}")
  add_test("${MORVEX_TEST_NAME}_NOT_LISTED" "${MORVEX_CMAKE}" -E cat "${report}")
  set_tests_properties("${MORVEX_TEST_NAME}_NOT_LISTED" PROPERTIES WILL_FAIL TRUE)
  return()
endif()

# The listing: a suite's name with a dot at the start of a line, its tests
# indented below it; parameters follow a "#". Parameter texts may hold any
# character, so they are cut off before the text is split into lines. After
# the tests, the suites' declared runs under the Japanese locale, one line
# "@locale-runs <suite> <runs>" each (tests/support/LocaleRuns.h), and the
# suites whose test runs others in processes of its own, "@child-runs
# <suite> <processes> <tests>" (tests/support/ChildRuns.h).
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.[ ]*$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
    set(values_${suite} "")
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
    # A test of a parameterised suite: "<test>/<value name>".
    if(line MATCHES "^  [^ /]+/([^ /]+)[ ]*$")
      set(value "${CMAKE_MATCH_1}")
      if(NOT DEFINED count_${suite}/${value})
        list(APPEND values_${suite} "${value}")
        set(count_${suite}/${value} 0)
      endif()
      math(EXPR count_${suite}/${value} "${count_${suite}/${value}} + 1")
    endif()
  elseif(line MATCHES "^@locale-runs ([^ ]+) (none|japanese|japanese\\+second-font)[ ]*$")
    set(locale_runs_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^@child-runs ([^ ]+) ([0-9]+) ([0-9]+)[ ]*$")
    set(child_processes_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    set(child_tests_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
  endif()
endforeach()

if(NOT suites)
  # A program whose listing holds no test (its sources compiled to nothing, or
  # a filter baked in) would otherwise leave the run green without it.
  add_test("${MORVEX_TEST_NAME}_NO_TESTS" "${MORVEX_TEST_PROGRAM}" --gtest_list_tests)
  set_tests_properties("${MORVEX_TEST_NAME}_NO_TESTS" PROPERTIES
    WORKING_DIRECTORY "${MORVEX_TEST_DIR}" ENVIRONMENT "${environment}" WILL_FAIL TRUE)
  return()
endif()

# The programs' own probes of this registration and its runner
# (tests/runner): each suite named here must fail its run, and its tests
# take part only where MORVEX_RUNNER_PROBE is set (they skip in a run of the
# program by hand; the listing here is made without it, so a probe can run
# fewer tests than it listed).
set(failing_probes
  "test_runner/UndeclaredJapaneseText"
  "test_runner/ForgedLinesThenFails"
  "test_runner/ForgedLinesThenEndsWithStatusZero"
  "test_runner/NonZeroStatusAfterTheRecord"
  "test_runner/RecordOfAnotherCount"
  "test_runner/ChildWritesTheRecordThenEnds"
  "test_runner/AddressSanitizerReport"
  "test_runner/UndefinedBehaviourReport")

# Each suite runs under run_suite.sh, which decides it by its exit status:
# the program ended with status 0 and the test main recorded, through a
# descriptor of a file with no name that only the main holds, that the
# number of tests listed here ran and passed, was skipped
# or is disabled, once the process had wound down (tests/support/test_main.cpp).
# A test that ends the process early, with any status, fails its suite, and
# so does a non-zero status after the record (a sanitizer's report from a
# destructor at exit). Nothing the program prints passes it. A sanitizer's
# report in its own form fails it wherever it appears: "==<pid>==ERROR:
# AddressSanitizer: ..." and UBSan's "<file>:<line>:<column>: runtime error:".
set(runner "${CMAKE_CURRENT_LIST_DIR}/run_suite.sh")

# A suite's timeout grows with its tests and follows the build it runs in:
# under the sanitizers a test may take two to three times as long as in the
# plain build, and every test longer on a machine busy with other work (CI
# runs on the developer's own, on two cores of it beside other builds). Both
# keep a suite under half its timeout there: the costliest tests, the
# held-link table's, have taken up to 37 s a test under the sanitizers on a
# busy machine, 21 s in the plain build.
set(timeout_base 150)
set(timeout_per_test 60)
if(MORVEX_TEST_SANITIZED)
  set(timeout_factor 3)
else()
  set(timeout_factor 1)
endif()
# A parameterised suite of more tests than this runs as one CTest test per
# parameter value, "<program>/<suite>/<value>", side by side with the rest:
# its tests share no set-up beyond the process, and one long suite would
# otherwise run alone at the end of a pass.
set(split_above 8)

foreach(suite IN LISTS suites)
  set(parts "")
  list(LENGTH values_${suite} value_count)
  if(count_${suite} GREATER split_above AND value_count GREATER 1)
    foreach(value IN LISTS values_${suite})
      list(APPEND parts "${suite}/${value}")
      set(filter_${suite}/${value} "${suite}.*/${value}")
    endforeach()
  else()
    set(parts "${suite}")
    set(filter_${suite} "${suite}.*")
  endif()
  set(runs_declared "${locale_runs_${suite}}")
  if(NOT runs_declared)
    set(runs_declared "undeclared")
  endif()
  foreach(part IN LISTS parts)
    set(name "${MORVEX_TEST_NAME}/${part}")
    set(count "${count_${part}}")
    # A suite whose test runs others in processes of its own: each process
    # a test of the timeout (it starts the program and runs its tests), and
    # the tests they run its cost.
    set(cost "${count}")
    set(timed "${count}")
    if(DEFINED child_processes_${suite})
      math(EXPR cost "${count} + ${child_tests_${suite}}")
      math(EXPR timed "${count} + ${child_processes_${suite}}")
    endif()
    math(EXPR timeout "(${timeout_base} + ${timeout_per_test} * ${timed}) * ${timeout_factor}")
    set(runs "${name}")
    if(runs_declared MATCHES "^japanese" AND NOT MORVEX_TEST_SANITIZED)
      foreach(locale IN LISTS user_locales)
        list(APPEND runs "${name}@${locale}")
      endforeach()
      if(runs_declared STREQUAL "japanese+second-font")
        list(APPEND runs "${name}@ja_JP.UTF-8+droid")
      endif()
    endif()
    if(NOT MORVEX_TEST_SANITIZED)
      list(FIND desktop_font_suites "${MORVEX_TEST_NAME}/${suite}" desktop_font_suite)
      if(NOT desktop_font_suite EQUAL -1)
        list(APPEND runs "${name}@desktop-fonts")
      endif()
      foreach(manager openbox fluxbox icewm twm twm-after-icewm)
        list(FIND window_manager_runs "${name}@${manager}" window_manager_run)
        if(NOT window_manager_run EQUAL -1)
          list(APPEND runs "${name}@${manager}")
        endif()
      endforeach()
    endif()
    foreach(run IN LISTS runs)
      set(run_timeout ${timeout})
      set(run_environment "${environment}" "MORVEX_EXPECT_FONT=${default_font}"
        "MORVEX_EXPECT_FONT_STYLE=${default_font_style}")
      if(run MATCHES "@(openbox|fluxbox|icewm|twm|twm-after-icewm)$")
        list(APPEND run_environment "MORVEX_WINDOW_MANAGER=${CMAKE_MATCH_1}")
        # Each of its processes starts an X server and the window manager
        # and waits for the manager's answer after every change of a
        # window: on two cores the main window's screens took 173 s there
        # against 103 s offscreen.
        math(EXPR run_timeout "${timeout} * 2")
      elseif(run MATCHES "@desktop-fonts$")
        list(APPEND run_environment "FONTCONFIG_FILE=${desktop_font_config}"
          "MORVEX_EXPECT_FAMILIES=${desktop_font_families}")
      elseif(run MATCHES "@([^@+]+)(\\+droid)?$")
        set(locale "${CMAKE_MATCH_1}")
        set(run_environment "QT_QPA_PLATFORM=offscreen;LC_ALL=${locale};LANG=${locale}")
        if(CMAKE_MATCH_2)
          list(APPEND run_environment "FONTCONFIG_FILE=${second_font_config}"
            "MORVEX_EXPECT_FONT=${second_font}" "MORVEX_EXPECT_FONT_STYLE=${second_font_style}")
        elseif(DEFINED expected_font_${locale} AND DEFINED expected_font_style_${locale})
          list(APPEND run_environment "MORVEX_EXPECT_FONT=${expected_font_${locale}}"
            "MORVEX_EXPECT_FONT_STYLE=${expected_font_style_${locale}}")
        else()
          message(FATAL_ERROR "no font named for the runs under ${locale} (expected_font_${locale}, expected_font_style_${locale})")
        endif()
      endif()
      # The runs read for the suite go to each of its runs: the test main
      # holds them to the suite's declaration.
      list(APPEND run_environment "MORVEX_LOCALE_RUNS_READ=${runs_declared}")
      if(MORVEX_TEST_NAME STREQUAL "test_runner")
        list(APPEND run_environment "MORVEX_RUNNER_PROBE=1")
      endif()
      add_test("${run}" /bin/sh "${runner}" "${count}" "${MORVEX_TEST_PROGRAM}" "--gtest_filter=${filter_${part}}")
      # CTest starts the costliest first, so a long one does not run alone at
      # the end.
      set_tests_properties("${run}" PROPERTIES
        WORKING_DIRECTORY "${MORVEX_TEST_DIR}"
        ENVIRONMENT "${run_environment}"
        TIMEOUT ${run_timeout}
        COST ${cost}
        FAIL_REGULAR_EXPRESSION "==[0-9]+==ERROR: [A-Za-z]+Sanitizer;[A-Za-z0-9_]:[0-9]+:[0-9]+: runtime error: ")
      list(FIND failing_probes "${run}" failing_probe)
      if(NOT failing_probe EQUAL -1)
        set_tests_properties("${run}" PROPERTIES WILL_FAIL TRUE)
      endif()
    endforeach()
  endforeach()
endforeach()
