#!/bin/sh
# Runs one test suite for CTest and decides it: run_suite.sh COUNT PROGRAM ARGS...
# The suite passes (status 0) only when the program ended with status 0 and
# the shared test main recorded that all COUNT tests CTest listed for the
# suite are accounted for (tests/support/test_main.cpp). The main writes that
# record to a file named in MORVEX_SUITE_RECORD, which it takes out of its
# environment before any test runs: nothing a test prints or does can write
# it, and a test that ends the process early leaves it empty. The last line
# here says what was decided; CTest reads the status, not the output.
count=$1
shift
record=$(mktemp "${TMPDIR:-/tmp}/morvex-suite.XXXXXX") || exit 1
MORVEX_SUITE_RECORD=$record "$@"
status=$?
line=$(cat "$record")
rm -f "$record"
case "$line" in
"[ MORVEX   ] all $count tests accounted for: "*" passed, "*" skipped, "*" disabled")
  complete=yes
  ;;
*)
  complete=no
  ;;
esac
if [ "$status" -eq 0 ] && [ "$complete" = yes ]; then
  echo "[ MORVEX   ] suite passed (exit status 0): ${line#"[ MORVEX   ] "}"
  exit 0
fi
if [ "$complete" = no ]; then
  line="the run did not account for its $count tests"
fi
echo "[ MORVEX   ] suite failed (exit status $status): ${line#"[ MORVEX   ] "}"
exit 1
