#!/usr/bin/env bash
# Installs what is missing, builds Korbalind and starts it in the folder this
# script was called from, so that a relative options file is found there and
# pictures land there.  Arguments go on to the program unchanged.
# KORBALIND_BUILD_DIR names another build folder (default: build/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORBALIND_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh" run
# A build folder that is there keeps its settings (a test build stays one).
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target korbalind >&2
exec "$build/korbalind" "$@"
