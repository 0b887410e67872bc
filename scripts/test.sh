#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the Windows
# program cross-built and tested under Wine, the page built for the browser
# with its portable tests under node, the ordinary Linux build (with the
# Windows program's and the page's end-to-end tests, the page's in Chromium
# and Firefox), and a clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer that also runs the
# options-file fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

configure() {  # configure DIR [cmake options...]
  local dir=$1
  shift
  local generator=()
  [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
  cmake -S . -B "$dir" "${generator[@]}" -DBUILD_TESTING=ON "$@" >/dev/null
}

echo "== Windows build"
scripts/windows.sh
ctest --test-dir build-windows --output-on-failure

echo "== Browser build"
scripts/web.sh
ctest --test-dir build-web --output-on-failure
# The browser tests' driver: playwright-core as package-lock.json pins it,
# without a browser of its own (Debian's Chromium is driven).
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)

echo "== Ordinary build"
configure build -DKORBALIND_WINDOWS_EXE="$(pwd)/build-windows/korbalind.exe" \
  -DKORBALIND_WEB_PAGE="$(pwd)/build-web/korbalind.html"
cmake --build build
ctest --test-dir build --output-on-failure -j2

echo "== Sanitizer build"
CC=clang CXX=clang++ configure build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORBALIND_SANITIZE=ON -DKORBALIND_FUZZ=ON
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j2
