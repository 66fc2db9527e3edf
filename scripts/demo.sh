#!/usr/bin/env bash
# Shows trelvik-cli at work: copies the sample pages to a temporary directory,
# runs operations over them and shows what changed.
#   scripts/demo.sh [path/to/trelvik-cli]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/src/cli/trelvik-cli}
if [ ! -x "$cli" ]; then
  echo "trelvik-cli nicht gefunden: $cli (zuerst bauen: scripts/build.sh build)" >&2
  exit 1
fi
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
work=$(mktemp -d "${TMPDIR:-/tmp}/trelvik-demo.XXXXXX")
cp "$root"/examples/pages/*.htm "$root"/examples/pages/*.html "$root"/examples/pages/*.shtml "$work"/
cd "$work"

# Pages in code page 1252 are shown in UTF-8 on the terminal.
show() {
  if iconv -f utf-8 -t utf-8 "$1" >/dev/null 2>&1; then cat; else iconv -f cp1252 -t utf-8; fi
}
step() {
  echo
  echo "=== trelvik-cli $*"
  "$cli" "$@" || echo "(Rückgabewert $?)"
}
changes() {
  echo "--- Änderungen in $1:"
  diff -u --label "$1 (vorher)" --label "$1 (nachher)" "$1.kesto_backup" "$1" | show "$1.kesto_backup" |
    sed 's/\r$/␍/' || true
}

echo "Arbeitsverzeichnis: $work"
ls -l

step umlauts -n verein.htm rezepte.html pension.shtml
step umlauts verein.htm rezepte.html pension.shtml
changes verein.htm
changes rezepte.html

step comments rezepte.html
changes rezepte.html

step spaces --tabs --tag-blanks --anchor-blanks pension.shtml
changes pension.shtml

step indent --blanks --tag-blanks verein.htm
changes verein.htm

echo
echo "=== Standardeingabe: echo '<p>Schöne  Grüße</p>' | trelvik-cli umlauts -"
echo '<p>Schöne  Grüße</p>' | "$cli" umlauts -

echo
echo "=== Backups (jeweils der Stand vor dem letzten Lauf):"
ls -l ./*.kesto_backup
echo
echo "Die Dateien bleiben in $work zum Ansehen."
