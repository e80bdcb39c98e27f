#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the client need. Safe to run again.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev bison
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev libboost-dev
  libsdl2-dev libx11-dev libxtst-dev libgl-dev libegl-dev libglu1-mesa-dev libgl1-mesa-dev
  libfreetype-dev libfontconfig-dev libopenal-dev libsndfile1-dev
  # headless tests
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libopenal1 fonts-wqy-microhei
  xvfb xauth xdotool glslang-tools
  # test-time references for known-answer checks
  libssl-dev nettle-dev libcrypto++-dev
  # benchmark peers
  libeigen3-dev
  # benchmark references
  lua5.4 tcl8.6 liblua5.4-dev tcl8.6-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
