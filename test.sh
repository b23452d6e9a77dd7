#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   ./test.sh             Release build in build/
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/,
#                         leaks included; any report fails the test that caused it
# With SHP_WARNINGS_AS_ERRORS=ON in the environment (CI sets it) any compiler warning fails the build.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
case "${1:-}" in
  "")
    dir="$SHP_ROOT/build"
    options=(-DCMAKE_BUILD_TYPE=Release)
    ;;
  --sanitize)
    dir="$SHP_ROOT/build-sanitize"
    options=(-DCMAKE_BUILD_TYPE=Debug -DSHP_SANITIZE=ON)
    # Set before the build: the build already runs the core tests to list them. Errors abort;
    # leaks end the process with a failure. A request for more memory than can be had returns
    # nothing, so the editor's own out-of-memory handling runs as in the release build.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:check_initialization_order=1:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
    # Memory Qt itself keeps until exit, each entry named narrowly; never the editor's own.
    export LSAN_OPTIONS="suppressions=$SHP_ROOT/tests/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
    ;;
  *)
    echo "usage: $0 [--sanitize]" >&2
    exit 2
    ;;
esac
shp_install_packages "${SHP_PACKAGES[@]}"
options+=(-DSHP_WARNINGS_AS_ERRORS="${SHP_WARNINGS_AS_ERRORS:-OFF}")
shp_build "$dir" "${options[@]}"
cd "$dir"
ctest --output-on-failure -j2
