#!/usr/bin/env bash
# Installs what is needed, builds the client and runs it on the bundled sample content.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

if [ -x build/release/Client/ZevClient ]; then
  cd content
  # The client opens a window; with no display to open it on, a virtual one stands in.
  if [ -z "${DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != offscreen ]; then
    echo "DISPLAY is not set: running the client on a virtual display (xvfb-run -a)."
    exec xvfb-run -a ../build/release/Client/ZevClient "$@"
  fi
  exec ../build/release/Client/ZevClient "$@"
fi
echo "The client program is not yet available: the engine libraries are built, the program itself comes later."
