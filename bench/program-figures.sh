#!/usr/bin/env bash
# Runs build/korbalind in Xvfb for ten seconds at 1280x720, 1920x1080 and
# 3840x2160 and prints start-up time, processor share and peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target korbalind program_figures >/dev/null
exec build/bench/program_figures build/korbalind "${1:-10}"
