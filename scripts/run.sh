#!/usr/bin/env bash
# Installs what is missing, builds Korbalind and starts it.  Arguments go on
# to the program (the first one names an options file).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target korbalind
exec build/korbalind "$@"
