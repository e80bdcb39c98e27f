#!/usr/bin/env bash
# Installs what is needed, builds the client and the stand-in servers (account and chat, map), and
# runs the client on the bundled sample content with the account server listening on the port
# that content/Config/ServerList.ini names (log in as sample/sample) and the map server on a port
# the system picks, which the account server announces.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
# The stand-in servers live with the tests, so the tree configures them but builds only the
# programs.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_TESTS=ON \
  -DZEV_DEFAULT_TESTS="test_peers;test_Client" -DZEV_BUILD_FUZZ=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target ZevClient zevpeers zevmap

if [ ! -x build/release/Client/ZevClient ]; then
  echo "The client program is not yet available: the engine libraries are built, the program itself comes later."
  exit 1
fi

# "Current Account Server=127.0.0.1:7000": the port after the last colon.
account_port="$(sed -n 's/\r$//; s/^Current Account Server=.*:\([0-9][0-9]*\)$/\1/p' content/Config/ServerList.ini | head -n 1)"
if [ -z "$account_port" ]; then
  echo "run.sh: content/Config/ServerList.ini names no account server port; using 7000." >&2
  account_port=7000
fi

client=(../build/release/Client/ZevClient)
# The client opens a window; with no display to open it on, a virtual one stands in.
if [ -z "${DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != offscreen ]; then
  echo "DISPLAY is not set: running the client on a virtual display (xvfb-run -a)."
  client=(xvfb-run -a ../build/release/Client/ZevClient)
fi
echo "Stand-in account server on 127.0.0.1:$account_port (account sample, password sample)."
echo "Stand-in map server for \"Sample Plain\" beside it: pick a character and enter the world."
exec tests/peers/run-peers --server build/release/tests/peers/zevpeers --account-port "$account_port" \
  --run-seconds 86400 --idle-seconds 3600 -- bash -c 'cd content && exec "$@"' _ "${client[@]}" "$@"
