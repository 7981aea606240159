#!/bin/sh
# The window-manager run ends, and leaves its display number free, also where
# its X server misses the TERM it is sent at the end (seen at load: the
# server gone to sleep with no client left, the run waiting for it for
# good). A stopped server stands in for one: it takes no signal but KILL.
#   under-window-manager-ends.sh
# Fails where the run does not end (CTest's time-out), ends with another
# status, or leaves the server, its lock or its socket behind.
set -u
here=$(dirname "$0")
dir=$(mktemp -d "${TMPDIR:-/tmp}/morvex-ends.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

# The command run on the screen: stops its own X server and ends.
cat >"$dir/stand-in" <<'EOS'
#!/bin/sh
for cmd in /proc/[0-9]*/cmdline; do
  case $(tr '\0' ' ' <"$cmd" 2>/dev/null) in
    "Xvfb $DISPLAY "*)
      pid=${cmd#/proc/}
      pid=${pid%/cmdline}
      echo "$pid $DISPLAY" >"$1"
      kill -STOP "$pid"
      exit 0
      ;;
  esac
done
echo "no server found for $DISPLAY" >&2
exit 3
EOS
chmod +x "$dir/stand-in"

sh "$here/under-window-manager.sh" openbox 640 480 0 "$dir/stand-in" "$dir/server"
status=$?
if [ "$status" -ne 0 ]; then
  echo "the run ended with $status, not the command's 0" >&2
  exit 1
fi
read -r pid display <"$dir/server" || exit 1
n=${display#:}
failed=0
case $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) in
  "Xvfb $display "*)
    echo "the server $pid on $display is left running" >&2
    kill -9 "$pid" 2>/dev/null
    failed=1
    ;;
esac
for left in "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"; do
  if [ -e "$left" ]; then
    echo "$left is left behind" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "the run ended; $display free again"
exit $failed
