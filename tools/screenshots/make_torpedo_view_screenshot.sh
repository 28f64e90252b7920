#!/usr/bin/env bash
# Draws and checks docs/screenshots/torpedo_view.png: make_torpedo_view_screenshot.sh [BUILD_DIR].
exec "$(dirname "$0")/make_screenshot.sh" TorpedoViewScreenshot "$@"
