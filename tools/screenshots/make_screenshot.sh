#!/usr/bin/env bash
# Builds one screenshot tool of this folder when needed and runs it under a virtual display from the repository
# root: make_screenshot.sh TOOL [BUILD_DIR].
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=$1
build_dir=${2:-build}
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S . -B "$build_dir" -G Ninja >/dev/null
fi
cmake --build "$build_dir" --target "$tool" --parallel 6
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/tools/screenshots/$tool"
