#!/bin/sh
# Runs a command on a screen of its own under a window manager, as a desktop
# runs the program:
#   under-window-manager.sh MANAGER WIDTH HEIGHT TOP COMMAND [ARGS...]
# A virtual X server (Xvfb) of WIDTH x HEIGHT pixels and the window manager
# MANAGER on it:
# - openbox, whose work area starts TOP pixels down (a panel above it); it
#   declares the frames it puts round windows (_NET_FRAME_EXTENTS);
# - twm, which declares nothing (no _NET_SUPPORTED, no work area: TOP is
#   not used), places a window where it asks to be, and frames it.
# The command runs with DISPLAY naming that server and QT_QPA_PLATFORM=xcb;
# its status is the script's, or 2 when the server or the window manager
# did not come up.
#
# The window manager frames a window only after it maps, and frames a
# maximised window otherwise: the sizes a window is given and the sizes it
# reports part as they do on a user's desktop.
#
# Every run takes a display number of its own: it claims the number's lock
# file (/tmp/.X<n>-lock, made only where none is, as an X server makes it)
# before its server takes the number, and goes on to the next number where
# either is taken, so runs side by side (CTest's, or anyone's X server)
# never share one. A lock whose process is gone (a run killed outright, as
# a test's time-out kills it) is stale, as X servers take it: it goes, with
# the number's socket, before the number is claimed. The server and the
# window manager end with the command, and with the script if it is killed
# (a watcher ends them once it is gone).
set -u
me=under-window-manager.sh
if [ $# -lt 5 ]; then
  echo "usage: $0 openbox|twm WIDTH HEIGHT TOP COMMAND [ARGS...]" >&2
  exit 2
fi
manager=$1 width=$2 height=$3 top=$4
shift 4
case $manager in
  openbox) tools="Xvfb openbox" ;;
  twm) tools="Xvfb twm xwininfo" ;;
  *)
    echo "$me: no window manager $manager known (openbox, twm)" >&2
    exit 2
    ;;
esac
for tool in $tools; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$me: $tool not installed (scripts/setup-deps.sh installs it)" >&2
    exit 2
  fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/morvex-$manager.XXXXXX") || exit 2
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

# Removes the lock of display number $1, and its socket, where the process
# the lock names is gone. One run at a time looks (a directory made only
# where none is), and reads the lock again then: a run that has just taken
# the number has written its own process id, and an empty lock is one being
# written.
reap_stale() {
  stale=/tmp/.X$1-lock
  [ -f "$stale" ] || return 0
  mkdir "$stale.reaping" 2>/dev/null || return 0
  owner=$(tr -d ' \n' <"$stale" 2>/dev/null)
  case $owner in
    '' | *[!0-9]*) ;;
    *)
      if [ ! -d "/proc/$owner" ]; then
        rm -f "$stale" "/tmp/.X11-unix/X$1"
        echo "$me: display :$1 was locked by process $owner, which is gone: lock and socket removed" >&2
      fi
      ;;
  esac
  rmdir "$stale.reaping"
}

# A number from a range of its own (clear of the usual :0 and :99), spread
# by the process id so that runs started together seldom try the same one.
# MORVEX_DISPLAY_FROM starts the search at a number of one's choosing.
display=
n=$((${MORVEX_DISPLAY_FROM:-$((201 + $$ % 500))} - 1))
tries=0
while [ -z "$display" ] && [ $tries -lt 100 ]; do
  tries=$((tries + 1))
  n=$((n + 1))
  [ $n -ge 1000 ] && n=200
  reap_stale "$n"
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
  echo "$me: no X display number free" >&2
  cat "$dir/xvfb.log" >&2 2>/dev/null
  exit 2
fi

# Waits until the window manager is up ($1: a command that says so), or
# ends the script where it has gone or does not come up in a minute.
await_manager() {
  waited=0
  until eval "$1"; do
    if ! kill -0 "$wm" 2>/dev/null || [ $waited -ge 600 ]; then
      echo "$me: $manager did not come up on $display" >&2
      cat "$dir/$manager.log" >&2
      exit 2
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
}

if [ "$manager" = twm ]; then
  # A window placed where it asks to be (no outline for the user to place
  # it), a title bar and a 2 px border round it. Its texts in a scalable
  # font the server has (fonts-urw-base35: a server without the bitmap
  # fonts has no "fixed"), under the C locale (one font for every text).
  font='"-urw-nimbus sans l-regular-r-normal--12-*-*-*-p-*-iso8859-1"'
  cat >"$dir/twmrc" <<EOF
TitleFont $font
ResizeFont $font
MenuFont $font
IconFont $font
IconManagerFont $font
RandomPlacement
UsePPosition "on"
NoGrabServer
BorderWidth 2
EOF
  DISPLAY=$display LC_ALL=C twm -f "$dir/twmrc" >"$dir/twm.log" 2>&1 &
  wm=$!
  # Up once it has made windows of its own on the screen (it takes the
  # screen's root before).
  await_manager '[ "$(DISPLAY=$display xwininfo -root -children 2>/dev/null | grep -c "^ *0x")" -gt 0 ]'
else
  # The window manager's look (title bar and handle, 1 + 1 + 20 + 5 px
  # around a window) and the panel above the work area.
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
  await_manager '[ -e "$dir/wm-up" ]'
fi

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
