#!/usr/bin/env bash
# Instructions per iteration of the hot paths, counted by callgrind (valgrind
# package) only inside the measured functions, so set-up, rebuilds and the
# benchmark's own timing are left out. Each measure runs a fixed small number
# of iterations (TT_BENCH_ITERATIONS), so every run does the same work and the
# count is the same on any machine. Run from anywhere after building the
# default preset:
#   bash bench/callgrind.sh                 every measure below
#   bash bench/callgrind.sh tap600 build    some of them
#   bash bench/callgrind.sh --check [NAME]  fail when a count is more than 10 %
#                                           over its figure in bench/budgets.txt
#   --bin DIR                               the benchmark programs (build/default/bench)
# Exit 77 (a skip for ctest) when valgrind is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/default/bench
budgets=$root/bench/budgets.txt
check=no
wanted=()
while [ $# -gt 0 ]; do
  case "$1" in
    --check) check=yes ;;
    --bin) bin=$2; shift ;;
    *) wanted+=("$1") ;;
  esac
  shift
done
if ! command -v valgrind >/dev/null || ! command -v callgrind_annotate >/dev/null; then
  echo "skipped: callgrind.sh needs valgrind (tools/setup-deps.sh installs it)"
  exit 77
fi

# name | binary | benchmark filter | iterations | functions whose calls are counted
measures=(
  "tap60|board_bench|BM_TapEndToEnd/60/|60|engine::EventDispatcher::touchBegan* engine::EventDispatcher::touchEnded*"
  "tap600|board_bench|BM_TapEndToEnd/600/|60|engine::EventDispatcher::touchBegan* engine::EventDispatcher::touchEnded*"
  "frame|board_bench|BM_PlayingFrameLargestLevel|200|*playingFrame*"
  "build|board_bench|BM_LevelBuild|5|*buildUntilPlaying*"
  "save|save_bench|BM_SaveAllKeyedRecords/1|20|StorageData::onSave*"
  "startup|startup_bench|BM_StartUp|2|*startUp*"
)

# The recorded figure of a measure (second column of its row), or nothing.
recorded() { awk -v n="$1" '$1 == n { print $2; exit }' "$budgets"; }

failed=0
for m in "${measures[@]}"; do
  IFS='|' read -r name binary filter iterations funcs <<<"$m"
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  if [ ! -x "$bin/$binary" ]; then
    echo "$name: $bin/$binary is not built"
    failed=1
    continue
  fi
  work=$(mktemp -d)
  toggles=()
  for f in $funcs; do toggles+=("--toggle-collect=$f"); done
  if ! TT_BENCH_ITERATIONS=$iterations valgrind --tool=callgrind --collect-atstart=no "${toggles[@]}" \
      --callgrind-out-file="$work/out" "$bin/$binary" --benchmark_filter="$filter" --benchmark_format=json \
      >"$work/json" 2>"$work/log"; then
    tail -n 20 "$work/log"
    echo "$name: the benchmark failed (see $work)"
    failed=1
    continue
  fi
  total=$(callgrind_annotate "$work/out" 2>/dev/null | awk '/PROGRAM TOTALS/ && !done {gsub(",", "", $1); print $1; done = 1}')
  iters=$(awk '/"iterations"/ && !done {gsub(/[^0-9]/, ""); print; done = 1}' "$work/json")
  if grep -q '"error_occurred": true' "$work/json" || [ -z "$total" ] || [ -z "$iters" ] || [ "$iters" -eq 0 ]; then
    echo "$name: no count (see $work)"
    failed=1
    continue
  fi
  rm -rf "$work"
  count=$(( total / iters ))
  echo "$name: $count instructions per iteration ($iters iterations)"
  [ "$check" = yes ] || continue
  figure=$(recorded "$name")
  if [ -z "$figure" ]; then
    echo "$name: no figure in $budgets"
    failed=1
    continue
  fi
  limit=$(( figure + figure / 10 ))
  if [ "$count" -gt "$limit" ]; then
    echo "$name: FAILED: $count is more than 10 % over the recorded $figure (limit $limit)"
    failed=1
  elif [ $(( count * 10 )) -lt $(( figure * 8 )) ]; then
    echo "$name: $count is well under the recorded $figure: record the new figure in $budgets"
  fi
  # The tap must not grow with the board: at 600 tiles at most twice the tap at 60.
  if [ "$name" = tap600 ]; then
    small=$(recorded tap60)
    if [ -n "$small" ] && [ "$count" -gt $(( 2 * small )) ]; then
      echo "tap600: FAILED: $count is more than twice the tap at 60 tiles ($small)"
      failed=1
    fi
  fi
done
exit "$failed"
