#!/usr/bin/env bash
# Runs build-windows/korbalind.exe under Wine in Xvfb for some seconds at
# 1280x720, 1920x1080 and 3840x2160 and prints start-up time, processor share
# and peak memory of the Windows program's own process; then the same for a
# bare Win32 window at the same pace (bench/win32/BarePace.cpp), the floor
# under those figures.  Each size has a wineserver of its own, started on
# that size's X server.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine-prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash tests/wine/prepare-prefix.sh "$WINEPREFIX"
cmake --build build --target program_figures >/dev/null
for exe in build-windows/korbalind.exe build-windows/bench/bare_pace.exe; do
  echo "$exe under Wine:"
  echo "| Screen | Start-up to first picture | Processor share | Peak memory |"
  echo "|---|---|---|---|"
  for size in 1280x720 1920x1080 3840x2160; do
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    build/bench/program_figures --size "$size" --process "$(basename "$exe")" wine "$seconds" "$exe" | tail -n 1
  done
  echo
done
