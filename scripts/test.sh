#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite (window tests under a virtual X server).
# Options: a build folder as first argument, extra CMake options after it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${1:-build}
shift || true
scripts/build.sh "$build_dir" "$@"
# Audio tests render into memory or to OpenAL Soft's null output; no sound server is needed.
export ALSOFT_DRIVERS=null
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
# NAVAL_CTEST_REPEAT (e.g. until-pass:2) reruns a failed test; CI sets it for the sanitizer pass only.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300 \
  ${NAVAL_CTEST_REPEAT:+--repeat "$NAVAL_CTEST_REPEAT"}
