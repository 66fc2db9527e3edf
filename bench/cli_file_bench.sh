#!/usr/bin/env bash
# Whole-process speed of trelvik-cli as a person meets it, on the local disk:
# a 20 MB page with the default backup (every operation, options off and all
# on), the same page from standard input to standard output, and a site of
# 2000 pages with backups and -j 2. Prints MB/s (best of $RUNS runs, default
# 5) and the peak memory of the page runs.
#   bench/cli_file_bench.sh [path/to/trelvik-cli] [work directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/src/cli/trelvik-cli}
[ -x "$cli" ] || { echo "trelvik-cli nicht gefunden: $cli" >&2; exit 1; }
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/trelvik-file-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-5}

python3 "$root/bench/make_corpus.py" "$work" --size-mb 20 --name page.html >/dev/null
python3 "$root/bench/make_corpus.py" "$work/site" --site 2000 >/dev/null
page_bytes=$(stat -c %s "$work/page.html")
mapfile -t site_files < <(cd "$work/site" && find . -type f | sort)
site_bytes=$(cd "$work/site" && cat "${site_files[@]}" | wc -c)
echo "Seite: $((page_bytes / 1000)) KB; Site: ${#site_files[@]} Seiten, $((site_bytes / 1000)) KB; $(nproc) Kerne"

# Peak memory (KB) of one run of a command, from the kernel's accounting.
peak_kb() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}

# The time from the shell itself: a `date` process on each side of a run
# would add a few milliseconds to runs of a few dozen.
export LC_NUMERIC=C

# Best wall time of $runs runs of the page operation "$@" on a fresh copy.
page_run() {
  local best="" peak=0 t s e
  for _ in $(seq "$runs"); do
    cp "$work/page.html" "$work/w.html"
    rm -f "$work/w.html.kesto_backup"
    sync
    s=$EPOCHREALTIME
    "$cli" "$@" "$work/w.html" >/dev/null 2>&1 || [ $? -eq 1 ]
    e=$EPOCHREALTIME
    t=$(awk -v a="$e" -v b="$s" 'BEGIN { print a - b }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  cp "$work/page.html" "$work/w.html"
  peak=$(peak_kb "$cli" "$@" "$work/w.html")
  printf '%-72s %8.1f MB/s %6d MB\n' "$*" "$(awk -v b="$page_bytes" -v t="$best" 'BEGIN { print b / t / 1e6 }')" "$((peak / 1024))"
}

pipe_run() {
  local best="" t s e
  for _ in $(seq "$runs"); do
    s=$EPOCHREALTIME
    "$cli" "$@" - <"$work/page.html" >/dev/null 2>&1 || true
    e=$EPOCHREALTIME
    t=$(awk -v a="$e" -v b="$s" 'BEGIN { print a - b }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%-72s %8.1f MB/s\n' "$* - (Pipe)" "$(awk -v b="$page_bytes" -v t="$best" 'BEGIN { print b / t / 1e6 }')"
}

# The floor of a run with backup: the page's bytes written once and made
# durable (one durable write per file is what a run needs at least).
floor_run() {
  local best="" t s e
  for _ in $(seq "$runs"); do
    rm -f "$work/floor.html" && sync
    s=$EPOCHREALTIME
    dd if="$work/page.html" of="$work/floor.html" bs=4M conv=fdatasync status=none
    e=$EPOCHREALTIME
    t=$(awk -v a="$e" -v b="$s" 'BEGIN { print a - b }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%-72s %8.1f MB/s\n' "Boden: die Seite einmal schreiben + fdatasync" "$(awk -v b="$page_bytes" -v t="$best" 'BEGIN { print b / t / 1e6 }')"
}

site_run() {
  local best="" t s e
  for _ in $(seq "$runs"); do
    rm -rf "$work/copy" && cp -r "$work/site" "$work/copy" && sync
    s=$EPOCHREALTIME
    (cd "$work/copy" && "$cli" "$@" -j 2 "${site_files[@]}" >/dev/null 2>&1) || true
    e=$EPOCHREALTIME
    t=$(awk -v a="$e" -v b="$s" 'BEGIN { print a - b }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%-72s %8.1f MB/s\n' "$* -j 2 (Site)" "$(awk -v b="$site_bytes" -v t="$best" 'BEGIN { print b / t / 1e6 }')"
}

echo "== 20-MB-Seite mit Backup =="
floor_run
page_run umlauts
page_run umlauts --protect-comments --protect-pre
page_run comments
page_run comments --remove-ssi --remove-doctype
page_run linebreaks
page_run linebreaks --blanks --tag-blanks --anchor-blanks --punct-after-tag --punct-before-tag --tabs --protect-comments --protect-pre
page_run indent
page_run indent --blanks --tag-blanks --anchor-blanks --punct-after-tag --punct-before-tag --tabs --protect-comments --protect-pre
page_run spaces
page_run spaces --tag-blanks --anchor-blanks --punct-after-tag --punct-before-tag --tabs --protect-comments --protect-pre
page_run utf8
page_run utf8 --add-bom --decode-entities --protect-comments --protect-pre
echo "== Standardeingabe -> Standardausgabe =="
for op in umlauts comments linebreaks indent spaces utf8; do pipe_run "$op"; done
echo "== Site mit Backups =="
site_run umlauts
site_run comments
site_run utf8
