#!/usr/bin/env bash
# Installs what is missing, builds the game alone and starts it from the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only the game and the engine library: the tests, benchmarks and tools are built by scripts/test.sh.
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target NavalBattle --parallel "$(nproc)"
exec build/NavalBattle
