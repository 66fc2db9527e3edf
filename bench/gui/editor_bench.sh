#!/usr/bin/env bash
# Runs the editor measurement for every candidate, each in its own process
# with a time limit (a candidate that takes longer is reported as such).
#   bench/gui/editor_bench.sh BUILD_DIR [PAGE]
set -uo pipefail
build=${1:-build}
page=${2:-}
limit=${EDITOR_BENCH_LIMIT:-120}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for editor in review review-utf8 plain scintilla; do
  for mb in 1 20; do
    timeout "$limit" "$build/bench/gui/editor_bench_gui" "$editor" "$mb" $page
    if [ $? -eq 124 ]; then echo "  one line of $mb MB: gave up after $limit s"; fi
  done
done
