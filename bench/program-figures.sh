#!/usr/bin/env bash
# Runs build/korbalind in Xvfb for ten seconds at 1280x720, 1920x1080 and
# 3840x2160 and prints start-up time, processor share and peak memory; then
# the same for a bare Qt window at the same pace, the floor under those figures.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target korbalind program_figures bare_pace >/dev/null
echo "korbalind:"
build/bench/program_figures build/korbalind "${1:-10}"
echo
echo "A bare Qt window at the same pace (bench/BarePace.cpp):"
build/bench/program_figures build/bench/bare_pace "${1:-10}"
