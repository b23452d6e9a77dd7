#!/usr/bin/env bash
# Installs what is missing, builds the editor in build/ (Release) and starts it.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
shp_install_packages "${SHP_PACKAGES[@]}"
shp_build "$SHP_ROOT/build" -DCMAKE_BUILD_TYPE=Release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is available; run the editor under a virtual X server: xvfb-run -a $SHP_ROOT/build/shp-editor"
  exit 1
fi
exec "$SHP_ROOT/build/shp-editor"
