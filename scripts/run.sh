#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on its default job:
# the desktop program over a working copy of the sample pages when a display
# is available, otherwise the command-line demo over the same pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELVIK_BUILD_TESTS=OFF -DTRELVIK_BUILD_BENCH=OFF
if [ -x build-run/src/gui/trelvik ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  # The program works in its start directory (HTML.INI, preview files): a
  # working copy of the sample pages, so that the repository stays untouched.
  work="$root/build-run/beispielseiten"
  if [ ! -d "$work" ]; then mkdir -p "$work" && cp -r examples/pages/. "$work/"; fi
  cd "$work"
  exec "$root/build-run/src/gui/trelvik"
fi
echo "Keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt): es läuft die Demo von trelvik-cli."
exec scripts/demo.sh "$root/build-run/src/cli/trelvik-cli"
