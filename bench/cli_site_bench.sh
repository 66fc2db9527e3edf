#!/usr/bin/env bash
# Times trelvik-cli over a site of 2000 pages with one and with two workers,
# for each operation, and prints the speed-up of -j 2.
#   bench/cli_site_bench.sh [path/to/trelvik-cli] [pages]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/src/cli/trelvik-cli}
pages=${2:-2000}
[ -x "$cli" ] || { echo "trelvik-cli nicht gefunden: $cli" >&2; exit 1; }
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")

work=$(mktemp -d "${TMPDIR:-/tmp}/trelvik-site-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_corpus.py" "$work/site" --site "$pages" >/dev/null
mapfile -t files < <(cd "$work/site" && find . -type f | sort)
bytes=$(cd "$work/site" && cat "${files[@]}" | wc -c)
echo "Site: ${#files[@]} Seiten, $((bytes / 1000)) KB, $(nproc) Kerne"

# Seconds for one run over a fresh copy. The copy is flushed to disk first,
# so that the run's own fsync calls do not pay for it.
time_once() {
  local jobs=$1; shift
  rm -rf "$work/copy" && cp -r "$work/site" "$work/copy" && sync
  local start end status=0
  start=$(date +%s.%N)
  # Exit status 1 (an over-long tag, say) is part of the work; 2 is a mistake.
  (cd "$work/copy" && "$cli" "$@" --no-backup -j "$jobs" "${files[@]}" >/dev/null 2>&1) || status=$?
  if [ "$status" -ge 2 ]; then echo "trelvik-cli $* endete mit $status" >&2; exit 1; fi
  end=$(date +%s.%N)
  awk -v a="$end" -v b="$start" 'BEGIN { print a - b }'
}

# The best of $RUNS runs (default 5) with one and with two workers, taken in
# turns so that a slow phase of the machine hits both alike.
best1= best2=
time_pair() {
  best1= best2=
  local t
  for _ in $(seq "${RUNS:-5}"); do
    t=$(time_once 1 "$@")
    if [ -z "$best1" ] || awk -v t="$t" -v b="$best1" 'BEGIN { exit !(t < b) }'; then best1=$t; fi
    t=$(time_once 2 "$@")
    if [ -z "$best2" ] || awk -v t="$t" -v b="$best2" 'BEGIN { exit !(t < b) }'; then best2=$t; fi
  done
}

printf '%-52s %9s %9s %8s\n' "Operation" "-j 1 [s]" "-j 2 [s]" "Faktor"
while read -r op; do
  # shellcheck disable=SC2086
  time_pair $op
  printf '%-52s %9.3f %9.3f %7.2fx\n' "$op" "$best1" "$best2" "$(awk -v a="$best1" -v b="$best2" 'BEGIN { print a / b }')"
done <<'OPS'
umlauts
umlauts --protect-comments --protect-pre
linebreaks
linebreaks --tag-blanks --anchor-blanks --punct-after-tag --punct-before-tag --tabs
indent --tag-blanks --tabs --protect-pre
spaces --tabs --tag-blanks --anchor-blanks
comments --remove-doctype
OPS
