#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private Xvfb, in a throw-away Wine prefix that lives
# in the build folder:
#   run_under_wine.sh WINE64 PREFIX --prepare          makes the prefix when it is missing
#   run_under_wine.sh WINE64 PREFIX PROGRAM [ARGS...]  runs PROGRAM and returns its exit code
# One run at a time uses a prefix: they share its wineserver, and with it the desktop that a
# keyboard hook watches.
set -euo pipefail
wine=$1
prefix=$2
shift 2
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver

# No installer dialogs (Wine's .NET and HTML engines stay off); no debug chatter.
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
ready="$prefix/zub-prefix-ready"
[ "${1:-}" = --prepare ] && [ -f "$ready" ] && exit 0

work=$(mktemp -d)
xvfb=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A wineserver left by an earlier run would keep its windows on that run's display.
"$wineserver" -k 2>/dev/null || true

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb could not be started:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"

if [ "${1:-}" = --prepare ]; then
  rm -rf "$prefix"
  "$wine" wineboot --init
  # With no window manager Wine places and focuses its windows itself.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f >/dev/null
  "$wineserver" -w
  touch "$ready"
  exit 0
fi

status=0
timeout --kill-after=10 "${ZUB_WINE_TIMEOUT:-200}" "$wine" "$@" || status=$?
exit "$status"
