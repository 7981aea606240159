#!/bin/sh
# Runs a command on a screen of its own under a window manager, as a desktop
# runs the program:
#   under-window-manager.sh MANAGER WIDTH HEIGHT TOP COMMAND [ARGS...]
# A virtual X server (Xvfb) of WIDTH x HEIGHT pixels and the window manager
# MANAGER on it:
# - openbox, whose work area starts TOP pixels down (a panel above it); it
#   declares the frames it puts round windows (_NET_FRAME_EXTENTS);
# - fluxbox, whose toolbar takes TOP pixels at the top of the screen (none
#   where TOP is 0); it declares its frames too, and maximises and restores
#   a window in two steps, declaring the new frame and sizes before the
#   new state;
# - icewm, whose task bar stands at the top of the screen (none where TOP
#   is 0; its own height, the work area below it); it declares its frames
#   too, and fits a window it frames to the work area's height;
# - twm, which declares nothing (no _NET_SUPPORTED, no work area: TOP is
#   not used), places a window where it asks to be, and frames it (its
#   transients too, as users' twm does);
# - twm-after-icewm: icewm as above, stopped as a user ends it to switch
#   managers without logging out, then twm on the same server. icewm leaves
#   what it declared on the root (its _NET_SUPPORTING_WM_CHECK naming a
#   window that is gone, what it supports, its work area below its task
#   bar where TOP > 0), and twm declares nothing over it: the run fails
#   (status 2) where the root does not hold that when twm starts.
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
# (a watcher ends them and the command, and removes the run's folder, once
# the script is gone, also after kill -9); the folder of a run killed all at
# once, watcher and all, goes with the next run under the same manager.
set -u
me=under-window-manager.sh
if [ $# -lt 5 ]; then
  echo "usage: $0 openbox|fluxbox|icewm|twm|twm-after-icewm WIDTH HEIGHT TOP COMMAND [ARGS...]" >&2
  exit 2
fi
manager=$1 width=$2 height=$3 top=$4
shift 4
case $manager in
  openbox) tools="Xvfb xdpyinfo openbox" ;;
  fluxbox) tools="Xvfb xdpyinfo fluxbox xprop" ;;
  icewm) tools="Xvfb xdpyinfo icewm xprop" ;;
  twm) tools="Xvfb xdpyinfo twm xwininfo" ;;
  twm-after-icewm) tools="Xvfb xdpyinfo icewm xprop twm xwininfo" ;;
  *)
    echo "$me: no window manager $manager known (openbox, fluxbox, icewm, twm, twm-after-icewm)" >&2
    exit 2
    ;;
esac
for tool in $tools; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$me: $tool not installed (scripts/setup-deps.sh installs it)" >&2
    exit 2
  fi
done

# The folders of runs killed all at once (no watcher left to remove them):
# each names its script's process in "script"; one without it is being
# made, or was killed before it wrote it (then it is over a minute old).
for old in "${TMPDIR:-/tmp}/morvex-$manager".*; do
  [ -d "$old" ] || continue
  owner=$(cat "$old/script" 2>/dev/null)
  case $owner in
    '' | *[!0-9]*)
      [ -n "$(find "$old" -maxdepth 0 -mmin +1 2>/dev/null)" ] && rm -rf "$old"
      ;;
    *) [ -d "/proc/$owner" ] || rm -rf "$old" ;;
  esac
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/morvex-$manager.XXXXXX") || exit 2
echo $$ >"$dir/script"
xvfb= wm= lock= watcher= command= display=
cleanup() {
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  [ -n "$command" ] && kill "$command" 2>/dev/null && wait "$command" 2>/dev/null
  # The manager holds nothing that needs a clean end, and fluxbox may hang
  # in its handler of TERM (seen: blocked on a lock): it is killed outright.
  [ -n "$wm" ] && kill -9 "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  # The server may miss a TERM that comes as it goes to sleep (with no
  # client left nothing wakes it again: seen at load, the run waiting for
  # it for good): killed outright after a few seconds. Its socket goes then
  # too, before the number's lock.
  if [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; then
    (sleep 5 && kill -9 "$xvfb") </dev/null >/dev/null 2>&1 &
    killer=$!
    wait "$xvfb" 2>/dev/null
    kill "$killer" 2>/dev/null
    [ -n "$display" ] && rm -f "/tmp/.X11-unix/X${display#:}"
  fi
  [ -n "$lock" ] && rm -f "$lock"
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Killed outright (kill -9, a test's time-out), the script leaves to the
# watcher the processes it started (their ids in "pids" as they start), the
# number's lock (named in "lock") and the folder itself.
script=$$
(
  trap '' HUP INT
  while kill -0 "$script" 2>/dev/null; do sleep 1; done
  if [ -f "$dir/pids" ]; then
    pids=$(cat "$dir/pids")
    kill $pids 2>/dev/null
    # (The server may miss the TERM, as below.)
    sleep 5
    kill -9 $pids 2>/dev/null
  fi
  if [ -f "$dir/lock" ]; then
    lock=$(cat "$dir/lock")
    n=${lock#/tmp/.X}
    rm -f "/tmp/.X11-unix/X${n%-lock}" "$lock"
  fi
  rm -rf "$dir"
) </dev/null >/dev/null 2>&1 &
watcher=$!
started() {
  echo "$1" >>"$dir/pids"
}

# Removes the lock of display number $1, and its socket, where the process
# the lock names is gone. One run at a time looks (a directory made only
# where none is), and reads the lock again then: a run that has just taken
# the number has written its own process id, and an empty lock is one being
# written. A guard older than a few seconds was left by a run killed while
# it looked (a look takes milliseconds): it goes, and the number is looked
# at all the same.
reap_stale() {
  stale=/tmp/.X$1-lock
  [ -f "$stale" ] || return 0
  if ! mkdir "$stale.reaping" 2>/dev/null; then
    made=$(stat -c %Y "$stale.reaping" 2>/dev/null) || return 0
    [ $(($(date +%s) - made)) -gt 5 ] || return 0
    rmdir "$stale.reaping" 2>/dev/null
    mkdir "$stale.reaping" 2>/dev/null || return 0
  fi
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
  echo "$lock" >"$dir/lock"
  # The server writes its number on the pipe once it takes connections, and
  # ends without a word where the number's socket is taken after all.
  rm -f "$dir/ready"
  mkfifo "$dir/ready" || exit 2
  # -noreset: the server would otherwise start afresh once its last client
  # leaves (the check below that it takes clients), and a manager
  # connecting meanwhile is refused ("Couldn't connect", seen under load).
  Xvfb ":$n" -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -nolock -noreset \
    3>"$dir/ready" >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  started "$xvfb"
  got=
  read -r got <"$dir/ready"
  if [ "$got" = "$n" ]; then
    display=":$n"
  else
    wait "$xvfb" 2>/dev/null
    xvfb=
    rm -f "$lock" "$dir/lock"
    lock=
  fi
done
if [ -z "$display" ]; then
  echo "$me: no X display number free" >&2
  cat "$dir/xvfb.log" >&2 2>/dev/null
  exit 2
fi

# The server has written its number, and may take clients only a moment
# later on a busy machine (a manager started at once finds no display): a
# client's first request answered, within a minute.
waited=0
until xdpyinfo -display "$display" >/dev/null 2>&1; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ $waited -ge 600 ]; then
    echo "$me: the X server on $display takes no client" >&2
    cat "$dir/xvfb.log" >&2
    exit 2
  fi
  sleep 0.1
  waited=$((waited + 1))
done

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

start_twm() {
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
DecorateTransients
EOF
  DISPLAY=$display LC_ALL=C twm -f "$dir/twmrc" >"$dir/twm.log" 2>&1 &
  wm=$!
  started "$wm"
  # Up once it has made windows of its own on the screen (it takes the
  # screen's root before).
  await_manager '[ "$(DISPLAY=$display xwininfo -root -children 2>/dev/null | grep -c "^ *0x")" -gt 0 ]'
}

start_icewm() {
  # Its built-in look (5 + 5 + 24 + 5 px around a window), one workspace,
  # its task bar at the top where TOP > 0, without the clock and the
  # workspaces' buttons. Its files in the run's folder as its home.
  if [ "$top" -gt 0 ]; then bar=1; else bar=0; fi
  mkdir "$dir/.icewm" || exit 2
  cat >"$dir/.icewm/preferences" <<EOF
ShowTaskBar=$bar
TaskBarAtTop=1
TaskBarShowClock=0
TaskBarShowWorkspaces=0
TaskBarShowStartMenu=0
WorkspaceNames=" 1 "
EOF
  DISPLAY=$display HOME=$dir ICEWM_PRIVCFG=$dir/.icewm LC_ALL=C icewm >"$dir/icewm.log" 2>&1 &
  wm=$!
  started "$wm"
  # Up once it has declared itself on the root (it takes the screen before).
  await_manager 'DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

if [ "$manager" = twm ]; then
  start_twm
elif [ "$manager" = fluxbox ]; then
  # Its built-in look (no style file: 1 + 1 + 20 + 4 px around a window,
  # 0 + 0 + 19 + 3 maximised), one workspace, the toolbar at the top TOP
  # pixels high (the work area below it). Its files in the
  # run's folder as its home (it writes its defaults over the file it is
  # given where its home has none).
  if [ "$top" -gt 0 ]; then toolbar=true; else toolbar=false; fi
  mkdir "$dir/.fluxbox" || exit 2
  : >"$dir/.fluxbox/keys"
  : >"$dir/.fluxbox/apps"
  printf '[begin] (fluxbox)\n[end]\n' >"$dir/.fluxbox/menu"
  cat >"$dir/.fluxbox/init" <<EOF
session.menuFile: $dir/.fluxbox/menu
session.keyFile: $dir/.fluxbox/keys
session.appsFile: $dir/.fluxbox/apps
session.styleFile: $dir/no-style
session.configVersion: 13
session.screen0.workspaces: 1
session.screen0.toolbar.visible: $toolbar
session.screen0.toolbar.placement: TopCenter
session.screen0.toolbar.height: $top
session.screen0.toolbar.widthPercent: 100
session.screen0.toolbar.autoHide: false
session.screen0.toolbar.maxOver: false
session.screen0.toolbar.tools: clock
session.screen0.slit.autoHide: true
EOF
  DISPLAY=$display HOME=$dir LC_ALL=C fluxbox -rc "$dir/.fluxbox/init" >"$dir/fluxbox.log" 2>&1 &
  wm=$!
  started "$wm"
  # Up once it has declared itself on the root (it takes the screen before).
  await_manager 'DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
elif [ "$manager" = icewm ]; then
  start_icewm
elif [ "$manager" = twm-after-icewm ]; then
  # (Each named as itself in what the run says of it.)
  manager=icewm
  start_icewm
  # Up with its work area declared too (it may follow the check).
  await_manager 'DISPLAY=$display xprop -root _NET_WORKAREA 2>/dev/null | grep -q " = "'
  # Ended as a user ends it (TERM): it leaves its declarations behind.
  kill "$wm"
  waited=0
  while kill -0 "$wm" 2>/dev/null; do
    if [ $waited -ge 600 ]; then
      kill -9 "$wm" 2>/dev/null
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$wm" 2>/dev/null
  wm=
  left=$(DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)
  check=${left##* }
  case $left in
    *"window id"*) ;;
    *)
      echo "$me: icewm ended without leaving its check on the root: nothing to run after it" >&2
      exit 2
      ;;
  esac
  if DISPLAY=$display xwininfo -id "$check" >/dev/null 2>&1; then
    echo "$me: the window icewm named as its own ($check) lives on after it" >&2
    exit 2
  fi
  if ! DISPLAY=$display xprop -root _NET_SUPPORTED _NET_WORKAREA 2>/dev/null | grep -q "_NET_WORKAREA(CARDINAL) = "; then
    echo "$me: icewm ended without leaving its work area on the root" >&2
    exit 2
  fi
  manager=twm
  start_twm
  manager=twm-after-icewm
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
  started "$wm"
  await_manager '[ -e "$dir/wm-up" ]'
fi

# The command in the background, for the watcher to end it, with the
# script's input (a background command's is otherwise none); the script's
# INT or TERM ends it through the clean-up.
exec 4<&0
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@" <&4 4<&- &
command=$!
started "$command"
wait "$command"
status=$?
command=
exit $status
