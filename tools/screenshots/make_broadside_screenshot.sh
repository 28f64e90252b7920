#!/usr/bin/env bash
# Draws docs/screenshots/galleon_broadside.png: make_broadside_screenshot.sh [BUILD_DIR].
exec "$(dirname "$0")/make_screenshot.sh" BroadsideScreenshot "$@"
