#!/usr/bin/env bash
# Installs what is missing, builds Korbalind with its tests and benchmarks,
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DBUILD_TESTING=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2
