#!/usr/bin/env bash
# Draws docs/screenshots/junk_flames.png: make_flames_screenshot.sh [BUILD_DIR].
exec "$(dirname "$0")/make_screenshot.sh" FlamesScreenshot "$@"
