#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on its default job:
# the desktop program when a display is available, otherwise the command-line
# demo over the bundled sample pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELVIK_BUILD_TESTS=OFF -DTRELVIK_BUILD_BENCH=OFF
if [ -x build/src/gui/trelvik ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  # The start directory holds HTML.INI; the sample pages when they are there.
  if [ -d examples/pages ]; then cd examples/pages; fi
  exec "$root/build/src/gui/trelvik"
fi
[ -x build/src/gui/trelvik ] && echo "Keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt): es läuft die Demo von trelvik-cli."
exec scripts/demo.sh
