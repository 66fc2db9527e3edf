#!/usr/bin/env bash
# The desktop program's start directory in a real start: a test plug-in
# placed in the expected folder logs the settings path the program hands it.
# From the menu (--user-dir) that is $XDG_CONFIG_HOME/trelvik, created on
# the first start; from a shell, the current directory.
#   start_directory.sh TRELVIK LOGGING_TEST_PLUGIN
set -euo pipefail
trelvik=$(realpath "$1")
plugin=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/trelvik-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/run" "$work/elsewhere" "$work/shell"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
status=0

# Starts trelvik in directory $1 with the arguments after it, waits until
# $wait_for exists and, unless $wait_text is empty, holds it (at most 20 s),
# then ends it.
start() {
  local dir=$1
  shift
  (cd "$dir" && exec "$trelvik" "$@" >/dev/null 2>"$work/stderr") &
  local pid=$! i
  for ((i = 0; i < 200; i++)); do
    if [ -e "$wait_for" ] && { [ -z "$wait_text" ] || grep -q -- "$wait_text" "$wait_for"; }; then
      break
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# First start from the menu: the folder is made, private.
wait_for=$work/config/trelvik wait_text="" start "$work/elsewhere" --user-dir
if [ ! -d "$work/config/trelvik" ]; then
  echo "the menu start did not create \$XDG_CONFIG_HOME/trelvik"
  exit 1
fi
mode=$(stat -c %a "$work/config/trelvik")
[ "$mode" = 700 ] || { echo "the folder has mode $mode"; status=1; }

# Second start from the menu: its plug-ins and settings come from the folder.
cp "$plugin" "$work/config/trelvik/PLUGIN01.so"
wait_for=$work/config/trelvik/calls.log wait_text=_DoCreate start "$work/elsewhere" --user-dir
grep -q "_DoCreate .* $work/config/trelvik/HTML.INI\$" "$work/config/trelvik/calls.log" || {
  echo "menu start: the plug-in in the folder did not get its settings path"
  cat "$work/config/trelvik/calls.log" "$work/stderr" 2>/dev/null
  status=1
}

# From a shell: the current directory, whatever XDG_CONFIG_HOME says.
cp "$plugin" "$work/shell/PLUGIN01.so"
wait_for=$work/shell/calls.log wait_text=_DoCreate start "$work/shell"
grep -q "_DoCreate .* $work/shell/HTML.INI\$" "$work/shell/calls.log" || {
  echo "shell start: the plug-in of the current directory did not get its settings path"
  cat "$work/shell/calls.log" "$work/stderr" 2>/dev/null
  status=1
}
[ "$(grep -c _DoCreate "$work/config/trelvik/calls.log")" = 1 ] || {
  echo "shell start loaded the plug-ins of the menu folder"
  status=1
}
exit $status
