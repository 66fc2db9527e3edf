#!/usr/bin/env bash
# Renders each manual page with groff (all warnings on) and with man, and
# fails on any warning or error either of them prints.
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
done
exit $status
