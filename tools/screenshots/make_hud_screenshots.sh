#!/usr/bin/env bash
# Draws docs/screenshots/hud_<1..4>_players.png and outro_growth_<1..3>.png: make_hud_screenshots.sh [BUILD_DIR].
set -euo pipefail
here="$(dirname "$0")"
for mode in 1 2 3 4 outro; do
  "$here/make_screenshot.sh" HUDScreenshot "${1:-build}" "$mode"
done
