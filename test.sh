#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   ./test.sh             Release build in build/
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
shp_install_packages "${SHP_PACKAGES[@]}"
if [ "${1:-}" = "--sanitize" ]; then
  dir="$SHP_ROOT/build-sanitize"
  shp_build "$dir" -DCMAKE_BUILD_TYPE=Debug -DSHP_SANITIZE=ON
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
  # Qt's own libraries keep a few allocations alive until exit; they are not the editor's leaks.
  export LSAN_OPTIONS="suppressions=$SHP_ROOT/tests/lsan.supp:${LSAN_OPTIONS:-}"
else
  dir="$SHP_ROOT/build"
  shp_build "$dir" -DCMAKE_BUILD_TYPE=Release
fi
cd "$dir"
ctest --output-on-failure -j2
