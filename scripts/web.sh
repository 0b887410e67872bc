#!/usr/bin/env bash
# Installs what is missing, then builds the page into build-web/:
# build-web/korbalind.html, one file with everything inside, which works
# opened from the disk or from any web server.
#   scripts/web.sh          builds it
#   scripts/web.sh --serve  builds it and serves it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
# Debian's Emscripten keeps its system libraries prebuilt in a cache of its
# own; node finds Debian's JavaScript modules only when told where.
export NODE_PATH=/usr/share/nodejs
# The real sky's libraries, which Debian ships for Linux only, built from
# Debian's source.
libnova=$(scripts/debian-source.sh libnova build-web/debian-sources)
erfa=$(scripts/debian-source.sh erfa build-web/debian-sources)
generator=()
[ -f build-web/CMakeCache.txt ] || generator=(-G Ninja)
# Built for size (-Os): the page is a fifth smaller than at -O3, and draws
# as fast (bench/web/figures.mjs).
emcmake cmake -S . -B build-web "${generator[@]}" -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
  -DKORBALIND_LIBNOVA_SOURCE="$(pwd)/$libnova" -DKORBALIND_ERFA_SOURCE="$(pwd)/$erfa" >/dev/null
cmake --build build-web
echo "Built $(pwd)/build-web/korbalind.html"
if [ "${1:-}" = "--serve" ]; then
  port=${PORT:-8765}
  echo "Serving it at http://127.0.0.1:$port/korbalind.html (Ctrl+C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
fi
