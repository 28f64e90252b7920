#!/usr/bin/env bash
# Draws docs/screenshots/open_sea_two_players.png: make_match_screenshot.sh [BUILD_DIR].
exec "$(dirname "$0")/make_screenshot.sh" MatchScreenshot "$@"
