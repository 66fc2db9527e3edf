#!/usr/bin/env bash
# Times trelvik-cli over a site of 2000 pages with one and with two workers,
# for each operation, and prints the speed-up of -j 2.
#   bench/cli_site_bench.sh [path/to/trelvik-cli] [pages]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/src/cli/trelvik-cli}
pages=${2:-2000}
[ -x "$cli" ] || { echo "trelvik-cli nicht gefunden: $cli" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/trelvik-site-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_corpus.py" "$work/site" --site "$pages" >/dev/null
mapfile -t files < <(cd "$work/site" && find . -type f | sort)
bytes=$(cd "$work/site" && cat "${files[@]}" | wc -c)
echo "Site: ${#files[@]} Seiten, $((bytes / 1000)) KB, $(nproc) Kerne"

# Seconds for one run over a fresh copy (best of two). The copy is flushed to
# disk first, so that the run's own fsync calls do not pay for it.
time_run() {
  local jobs=$1; shift
  local best=
  for _ in 1 2; do
    rm -rf "$work/copy" && cp -r "$work/site" "$work/copy" && sync
    local start end
    start=$(date +%s.%N)
    (cd "$work/copy" && "$cli" "$@" --no-backup -j "$jobs" "${files[@]}" >/dev/null 2>&1) || true
    end=$(date +%s.%N)
    local t
    t=$(awk -v a="$end" -v b="$start" 'BEGIN { print a - b }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

printf '%-52s %9s %9s %8s\n' "Operation" "-j 1 [s]" "-j 2 [s]" "Faktor"
while read -r op; do
  # shellcheck disable=SC2086
  t1=$(time_run 1 $op)
  # shellcheck disable=SC2086
  t2=$(time_run 2 $op)
  printf '%-52s %9.3f %9.3f %7.2fx\n' "$op" "$t1" "$t2" "$(awk -v a="$t1" -v b="$t2" 'BEGIN { print a / b }')"
done <<'OPS'
umlauts
umlauts --protect-comments --protect-pre
linebreaks
linebreaks --tag-blanks --anchor-blanks --punct-after-tag --punct-before-tag --tabs
indent --tag-blanks --tabs --protect-pre
spaces --tabs --tag-blanks --anchor-blanks
comments --remove-doctype
OPS
