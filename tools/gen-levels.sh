#!/usr/bin/env bash
# Builds the level generator and rewrites the shipped level pack in
# data/levels/ (the game's "levels/level_<n>.json"). The output depends on
# nothing but the generator's code, so running it twice changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/default}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target levelgen
mkdir -p data
fresh=$(mktemp -d data/levels.XXXXXX)
trap 'rm -rf "$fresh"' EXIT
"$build/tools/levelgen/levelgen" "$fresh"
rm -rf data/levels
mv "$fresh" data/levels
chmod 755 data/levels
echo "wrote $(ls data/levels | wc -l) levels to data/levels"
