#!/usr/bin/env bash
# Renders each manual page with groff (all warnings on) and with man, and
# fails on any warning or error either of them prints. The pages are German:
# they must hold the sections a reader looks for, and break words by German
# rules also where they are read without a German locale.
set -euo pipefail
export LC_ALL=C.UTF-8 MANWIDTH=80
status=0
for page in "$@"; do
  warnings=$(groff -ww -k -man -Tutf8 -z "$page" 2>&1)
  warnings+=$(man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
  # The page must say something: a broken macro can swallow the text.
  lines=$(man -l "$page" 2>/dev/null | wc -l)
  if [ "$lines" -lt 40 ]; then
    echo "$page: only $lines lines rendered"
    status=1
  fi
  for section in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN RÜCKGABEWERT DATEIEN BEISPIELE \
    "SIEHE AUCH"; do
    grep -q "^\.SH $section\$" "$page" || {
      echo "$page: no section $section"
      status=1
    }
  done
  # As the page sets itself, and with German hyphenation put in front of it:
  # the same lines at every width.
  for width in 50 65 78; do
    own=$(groff -k -man -Tutf8 -P-cbou -rLL=${width}n "$page" 2>&1)
    german=$({ printf '.hla den\n.hpf hyphen.den\n'; cat "$page"; } | groff -k -man -Tutf8 -P-cbou -rLL=${width}n 2>&1)
    if [ "$own" != "$german" ]; then
      echo "$page: at $width columns, words are not broken by German rules:"
      diff <(echo "$german") <(echo "$own") | grep '^>' | head -5 || true
      status=1
    fi
  done
done
exit $status
