#!/usr/bin/env bash
# Builds the asset gallery tool when needed and draws tools/gallery/gallery.png under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S . -B "$build_dir" -G Ninja >/dev/null
fi
cmake --build "$build_dir" --target AssetGallery --parallel "$(nproc)"
xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/tools/gallery/AssetGallery"
