#!/usr/bin/env bash
# Instructions per iteration of the hot paths, counted by callgrind (valgrind
# package) only inside the measured functions, so set-up, rebuilds and the
# benchmark's own timing are left out. Each measured benchmark runs a fixed
# number of iterations: the library's sizing runs would be counted too. Run
# from the source tree after building the default preset:
#   bash bench/callgrind.sh            every measure below
#   bash bench/callgrind.sh tap600     one of them
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/default/bench
command -v valgrind >/dev/null || { echo "callgrind.sh: needs valgrind (apt-get install valgrind)" >&2; exit 2; }

# name | binary | benchmark filter | functions whose calls are counted
measures=(
  "tap60|board_bench|BM_TapEndToEnd/60/|engine::EventDispatcher::touchBegan* engine::EventDispatcher::touchEnded*"
  "tap600|board_bench|BM_TapEndToEnd/600/|engine::EventDispatcher::touchBegan* engine::EventDispatcher::touchEnded*"
  "build|board_bench|BM_LevelBuild|*buildUntilPlaying*"
  "save|save_bench|BM_SaveAllKeyedRecords/1|StorageData::onSave*"
  "startup|startup_bench|BM_StartUp|*startUp*"
)

want=${1:-}
for m in "${measures[@]}"; do
  IFS='|' read -r name binary filter funcs <<<"$m"
  [ -z "$want" ] || [ "$want" = "$name" ] || continue
  work=$(mktemp -d)
  toggles=()
  for f in $funcs; do toggles+=("--toggle-collect=$f"); done
  valgrind --tool=callgrind --collect-atstart=no "${toggles[@]}" --callgrind-out-file="$work/out" \
    "$bin/$binary" --benchmark_filter="$filter" --benchmark_min_time=0.05 --benchmark_format=json \
    >"$work/json" 2>"$work/log" || { tail -n 20 "$work/log"; exit 1; }
  total=$(callgrind_annotate "$work/out" 2>/dev/null | awk '/PROGRAM TOTALS/ && !done {gsub(",", "", $1); print $1; done = 1}')
  iters=$(awk '/"iterations"/ && !done {gsub(/[^0-9]/, ""); print; done = 1}' "$work/json")
  if [ -z "$total" ] || [ -z "$iters" ] || [ "$iters" -eq 0 ]; then
    echo "$name: no count (see $work)"; continue
  fi
  echo "$name: $(( total / iters )) instructions per iteration ($iters iterations)"
  rm -rf "$work"
done
