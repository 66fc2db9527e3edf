#!/usr/bin/env bash
# Two builds of trelvik-cli compared by the instructions they execute
# (callgrind), on the configurations of cli_file_bench.sh: a page with its
# backup (every operation, options off and all on), the page through a pipe,
# and a site with -j 2. Instruction counts, unlike times, repeat on a busy
# machine; they do not show what a second thread gains or what the disk
# costs. Needs valgrind.
#   bench/cli_ab_instructions.sh OLD-CLI NEW-CLI [megabytes = 2] [site pages = 300]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
megabytes=${3:-2}
pages=${4:-300}
command -v valgrind >/dev/null || { echo "valgrind fehlt" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/trelvik-ab-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_corpus.py" "$work" --size-mb "$megabytes" --name page.html >/dev/null
python3 "$root/bench/make_corpus.py" "$work/site" --site "$pages" >/dev/null
all=(--blanks --tag-blanks --anchor-blanks --punct-after-tag --punct-before-tag --tabs
     --protect-comments --protect-pre)
spaces_all=("${all[@]:1}")

# Instructions of one run: where ("file", "pipe" or "site"), program, arguments.
instructions() {
  local where=$1 cli=$2
  shift 2
  local out=$work/callgrind.out
  rm -f "$out"
  case $where in
    file)
      cp "$work/page.html" "$work/w.html" && rm -f "$work/w.html.kesto_backup"
      valgrind --tool=callgrind --callgrind-out-file="$out" "$cli" "$@" "$work/w.html" \
        >/dev/null 2>&1 || true ;;
    pipe)
      valgrind --tool=callgrind --callgrind-out-file="$out" "$cli" "$@" - <"$work/page.html" \
        >/dev/null 2>&1 || true ;;
    site)
      rm -rf "$work/copy" && cp -r "$work/site" "$work/copy"
      (cd "$work/copy" && mapfile -t files < <(find . -type f | sort) &&
        valgrind --tool=callgrind --callgrind-out-file="$out" "$cli" "$@" -j 2 "${files[@]}" \
          >/dev/null 2>&1) || true ;;
  esac
  [ -s "$out" ] || { echo "callgrind lief nicht: $cli $*" >&2; exit 1; }
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

compare() {
  local where=$1
  shift
  local a b
  a=$(instructions "$where" "$old" "$@")
  b=$(instructions "$where" "$new" "$@")
  printf '%-5s %-60s alt %12d neu %12d  neu/alt %.3f\n' "$where" "$*" "$a" "$b" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')"
}

echo "Seite: $megabytes MB; Site: $pages Seiten; Instruktionen (callgrind)"
for options in "" "--protect-comments --protect-pre"; do compare file umlauts $options; done
for options in "" "--remove-ssi --remove-doctype"; do compare file comments $options; done
for op in linebreaks indent; do
  compare file $op
  compare file $op "${all[@]}"
done
compare file spaces
compare file spaces "${spaces_all[@]}"
for op in umlauts comments linebreaks indent spaces; do compare pipe $op; done
for op in umlauts comments; do compare site $op; done
