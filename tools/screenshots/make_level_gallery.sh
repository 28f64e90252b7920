#!/usr/bin/env bash
# Draws docs/screenshots/level_<Name>.png for the six match levels: make_level_gallery.sh [BUILD_DIR].
exec "$(dirname "$0")/make_screenshot.sh" LevelGallery "$@"
