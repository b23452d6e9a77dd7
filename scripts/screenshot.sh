#!/usr/bin/env bash
# Draws the editor's window, opened on the demo sprite, into a PNG file under a virtual X server.
#   scripts/screenshot.sh [OUT.png]     default: docs/screenshot.png
set -euo pipefail
source "$(dirname "$0")/setup.sh"
out=${1:-$SHP_ROOT/docs/screenshot.png}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
shp_install_packages "${SHP_PACKAGES[@]}"
shp_build "$SHP_ROOT/build" -DCMAKE_BUILD_TYPE=Release
mkdir -p "$(dirname "$out")"
xvfb-run -a "$SHP_ROOT/build/shp-screenshot" "$out"
echo "Wrote $out"
