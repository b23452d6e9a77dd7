#!/usr/bin/env bash
# Makes the README's picture of the editor: runs the end-to-end editing session (the real window
# in a virtual X server, painted on at 4:1) and keeps its picture of the window.
#   scripts/screenshot.sh [OUT.png]     default: docs/screenshot.png
set -euo pipefail
source "$(dirname "$0")/setup.sh"
out=${1:-$SHP_ROOT/docs/screenshot.png}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
shp_install_packages "${SHP_PACKAGES[@]}"
shp_build "$SHP_ROOT/build" -DCMAKE_BUILD_TYPE=Release
(cd "$SHP_ROOT/build" && ctest -R '^e2e\.edit-and-save$' --output-on-failure)
mkdir -p "$(dirname "$out")"
cp "$SHP_ROOT/build/tests/e2e/screens/edit-and-save/window.png" "$out"
echo "Wrote $out"
