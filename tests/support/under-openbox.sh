#!/bin/sh
# Runs a command on a screen of its own under a window manager, as a desktop
# runs the program: under-openbox.sh WIDTH HEIGHT TOP COMMAND [ARGS...]
# A virtual X server (Xvfb) of WIDTH x HEIGHT pixels and openbox on it, whose
# work area starts TOP pixels down (a panel above it). The command runs with
# DISPLAY naming that server and QT_QPA_PLATFORM=xcb; its status is the
# script's, or 2 when the server or the window manager did not come up.
#
# The window manager frames a window only after it maps, and frames a
# maximised window otherwise: the sizes a window is given and the sizes it
# reports part as they do on a user's desktop.
#
# Every run takes a display number of its own: it claims the number's lock
# file (/tmp/.X<n>-lock, made only where none is, as an X server makes it)
# before its server takes the number, and goes on to the next number where
# either is taken, so runs side by side (CTest's, or anyone's X server)
# never share one. The server and the window manager end with the command,
# and with the script if it is killed (a watcher ends them once it is gone).
set -u
if [ $# -lt 4 ]; then
  echo "usage: $0 WIDTH HEIGHT TOP COMMAND [ARGS...]" >&2
  exit 2
fi
width=$1 height=$2 top=$3
shift 3
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "under-openbox.sh: $tool not installed (scripts/setup-deps.sh installs it)" >&2
    exit 2
  fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/morvex-openbox.XXXXXX") || exit 2
xvfb= wm= lock= watcher=
cleanup() {
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ -n "$lock" ] && rm -f "$lock"
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A number from a range of its own (clear of the usual :0 and :99), spread
# by the process id so that runs started together seldom try the same one.
display=
n=$((200 + $$ % 500))
tries=0
while [ -z "$display" ] && [ $tries -lt 100 ]; do
  tries=$((tries + 1))
  n=$((n + 1))
  [ $n -ge 1000 ] && n=200
  [ -e "/tmp/.X11-unix/X$n" ] && continue
  # The lock as X servers write it (the owner's process id): made only where
  # none is (noclobber), so of two runs one has it.
  if ! (set -C && printf '%10d\n' $$ >"/tmp/.X$n-lock") 2>/dev/null; then
    continue
  fi
  lock=/tmp/.X$n-lock
  # The server writes its number on the pipe once it takes connections, and
  # ends without a word where the number's socket is taken after all.
  rm -f "$dir/ready"
  mkfifo "$dir/ready" || exit 2
  Xvfb ":$n" -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -nolock \
    3>"$dir/ready" >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  got=
  read -r got <"$dir/ready"
  if [ "$got" = "$n" ]; then
    display=":$n"
  else
    wait "$xvfb" 2>/dev/null
    xvfb=
    rm -f "$lock"
    lock=
  fi
done
if [ -z "$display" ]; then
  echo "under-openbox.sh: no X display number free" >&2
  cat "$dir/xvfb.log" >&2 2>/dev/null
  exit 2
fi

# The window manager's look (title bar and handle, 1 + 1 + 20 + 5 px around
# a window) and the panel above the work area.
cat >"$dir/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <margins><top>$top</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF
# Up once it has taken the screen: it runs its start-up command then.
DISPLAY=$display openbox --sm-disable --config-file "$dir/rc.xml" --startup "touch $dir/wm-up" \
  >"$dir/openbox.log" 2>&1 &
wm=$!
waited=0
while [ ! -e "$dir/wm-up" ]; do
  if ! kill -0 "$wm" 2>/dev/null || [ $waited -ge 600 ]; then
    echo "under-openbox.sh: openbox did not come up on $display" >&2
    cat "$dir/openbox.log" >&2
    exit 2
  fi
  sleep 0.1
  waited=$((waited + 1))
done

# Killed outright (a test's time-out), the script leaves the server and the
# window manager to the watcher.
script=$$
(
  trap '' HUP INT
  while kill -0 "$script" 2>/dev/null; do sleep 1; done
  kill "$wm" "$xvfb" 2>/dev/null
  rm -f "$lock"
) </dev/null >/dev/null 2>&1 &
watcher=$!

DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
status=$?
exit $status
