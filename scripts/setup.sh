#!/usr/bin/env bash
# Installs the Debian packages the editor, its tests and tools need, when any is missing.
# Sourced by run.sh, test.sh and the other entry scripts.
set -euo pipefail

SHP_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libpng-dev fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool python3 clang-format ccache
  help2man scdoc man-db file lintian appstream desktop-file-utils
)

shp_missing_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

shp_install_packages() {
  local missing
  missing=$(shp_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2086
  "${sudo[@]}" apt-get install -y --no-install-recommends $missing ||
    { "${sudo[@]}" apt-get update && "${sudo[@]}" apt-get install -y --no-install-recommends $missing; }
}

# Configures and builds one build folder with Ninja: shp_build FOLDER [cmake options...]
shp_build() {
  local dir=$1
  shift
  cmake -S "$SHP_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}

SHP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
