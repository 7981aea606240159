#!/bin/sh
# Runs one test suite for CTest and decides it: run_suite.sh COUNT PROGRAM ARGS...
# The suite passes (status 0) only when the program ended with status 0 and
# the shared test main recorded that all COUNT tests CTest listed for the
# suite are accounted for (tests/support/test_main.cpp). The record is a file
# with no name: the runner opens it twice, writing (descriptor 8) and reading
# (descriptor 9), and removes its name before the program starts. The program
# gets only the writing descriptor, by number in MORVEX_SUITE_RECORD_FD; the
# main takes it before any test runs, out of the environment and out of every
# process a test starts (close-on-exec). So nothing a test prints and no
# process it starts can write the record, and a test that ends the process
# early leaves it empty. (A test's own code could still write to that
# descriptor, as it could to any memory of its process; none does.) The last
# line here says what was decided; CTest reads the status, not the output.
count=$1
shift
record=$(mktemp "${TMPDIR:-/tmp}/morvex-suite.XXXXXX") || exit 1
exec 8>"$record" 9<"$record"
rm -f "$record"
MORVEX_SUITE_RECORD_FD=8 "$@" 9<&-
status=$?
exec 8>&-
line=$(cat <&9)
exec 9<&-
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
