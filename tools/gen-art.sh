#!/usr/bin/env bash
# Regenerates the game's own art, sounds and asset documents into data/.
# A maintainer step: the output is committed, the normal build does not run it.
# Needs the packages of tools/setup-deps.sh (SDL2, SDL2_image, SDL2_ttf, the
# DejaVu fonts and sox).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target arttool -j "$(nproc 2>/dev/null || echo 4)"
build/default/tools/arttool/arttool data --sounds
