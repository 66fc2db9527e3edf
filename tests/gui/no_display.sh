#!/bin/sh
# Started without a display, the desktop program says so in German on
# standard error and ends with status 1 (not an abort).
#   no_display.sh path/to/trelvik
set -u
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 1 ]; then
  echo "Status $status statt 1: $err" >&2
  exit 1
fi
case "$err" in
  *"Keine grafische Oberfläche erreichbar"*) exit 0 ;;
  *) echo "unerwartete Meldung: $err" >&2; exit 1 ;;
esac
