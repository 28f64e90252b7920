#!/usr/bin/env bash
# Builds the match screenshot tool when needed and draws docs/screenshots/open_sea_two_players.png under a
# virtual display.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S . -B "$build_dir" -G Ninja >/dev/null
fi
cmake --build "$build_dir" --target MatchScreenshot --parallel 8
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/tools/screenshots/MatchScreenshot"
