#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Does nothing when they are all present already.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev qt6-serialport-dev
  libgl1-mesa-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth openbox twm x11-utils fonts-urw-base35 libxcb1-dev fonts-noto-cjk fonts-droid-fallback fonts-dejavu-core poppler-utils
  libqpdf-dev
  fluxbox icewm
  qt6-translations-l10n
  clang libclang-rt-14-dev llvm-14 lld
)
# A Japanese desktop's system: glibc's Japanese locale, which the runs under
# ja_JP.UTF-8 take (made below), and its Japanese messages.
PACKAGES+=(locales libc-l10n)
# Fonts a desktop commonly adds, which the font dialog lists beside the
# others: the bitmap family Terminus (a window manager such as fluxbox brings
# it) and Lato; the runs "+desktop-fonts" of TestSuites.cmake need them.
PACKAGES+=(fonts-terminus-otb fonts-lato)

# The locales the runs and the date tests take, compiled: ja_JP.UTF-8 (a
# Japanese desktop; without it glibc runs the Japanese runs in the C locale
# and only Qt reads their variables), and the English and German ones whose
# dates the program writes in their own forms. Made only when missing;
# locale-gen keeps the locales already made.
user_locales() {
  local wanted=(ja_JP en_US en_GB de_DE) missing=() l
  for l in "${wanted[@]}"; do
    if ! locale -a 2>/dev/null | grep -x "$l\.utf8" >/dev/null; then
      missing+=("$l")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  for l in "${missing[@]}"; do
    echo "Generating the locale $l.UTF-8"
    if [ -f /etc/locale.gen ] && ! grep -qx "$l\.UTF-8 UTF-8" /etc/locale.gen; then
      echo "$l.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    fi
  done
  $sudo locale-gen --keep-existing >/dev/null
}
# After the packages (locales among them), also when none was missing.
trap user_locales EXIT

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive

# Another package run (an install in another terminal, a fresh system's daily
# upgrade) may hold the package manager's locks for minutes: this run waits
# for it rather than failing, and says so. A first try does not wait, so that
# a held lock is seen and told; the next ones wait in apt itself
# (DPkg::Lock::Timeout), which covers the dpkg lock of an install, and an
# update refused for the lock of the package lists, which apt does not wait
# for, is tried again here every few seconds. Any other failure ends the run.
LOCK_WAIT=900
apt_get() {
  local err timeout=0 deadline=$((SECONDS + LOCK_WAIT)) waited=0
  err=$(mktemp)
  until $SUDO apt-get -o DPkg::Lock::Timeout="$timeout" "$@" 2>"$err"; do
    if ! grep -q 'Could not get lock' "$err" || [ "$SECONDS" -ge "$deadline" ]; then
      cat "$err" >&2
      rm -f "$err"
      return 1
    fi
    if [ "$waited" -eq 0 ]; then
      echo "Another package run holds the package manager's lock; waiting for it to end" \
        "(at most $((LOCK_WAIT / 60)) minutes)"
      waited=1
    else
      sleep 5
    fi
    timeout=$((deadline > SECONDS ? deadline - SECONDS : 0))
  done
  cat "$err" >&2
  rm -f "$err"
  if [ "$waited" -ne 0 ]; then
    echo "The package manager's lock is free; going on"
  fi
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
