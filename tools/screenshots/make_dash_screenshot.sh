#!/usr/bin/env bash
# Draws docs/screenshots/trireme_dash.png: make_dash_screenshot.sh [BUILD_DIR].
exec "$(dirname "$0")/make_screenshot.sh" DashScreenshot "$@"
