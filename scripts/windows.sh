#!/usr/bin/env bash
# Installs what is missing, then cross-builds the Windows program with
# MinGW-w64 into build-windows/: build-windows/korbalind.exe, one static
# file with nothing beside it, and its unit tests, which run under Wine
# (ctest --test-dir build-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
# The QR code generator of the class's page to join, which Debian ships for
# Linux only, built from Debian's source.
qrcodegen=$(scripts/debian-source.sh qr-code-generator build-windows/debian-sources)
# The real sky's libraries, which Debian ships for Linux only.
libnova=$(scripts/debian-source.sh libnova build-windows/debian-sources)
erfa=$(scripts/debian-source.sh erfa build-windows/debian-sources)
# Unicode's tables (case folding), and the CSV reader of --timings, likewise.
utf8proc=$(scripts/debian-source.sh utf8proc build-windows/debian-sources)
libcsv=$(scripts/debian-source.sh libcsv build-windows/debian-sources)
# Text in any script on the projector: its order and its shaping.
harfbuzz=$(scripts/debian-source.sh harfbuzz build-windows/debian-sources)
fribidi=$(scripts/debian-source.sh fribidi build-windows/debian-sources)
generator=()
[ -f build-windows/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build-windows "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DBUILD_TESTING=ON \
  -DKORBALIND_QRCODEGEN_SOURCE="$(pwd)/$qrcodegen" \
  -DKORBALIND_LIBNOVA_SOURCE="$(pwd)/$libnova" -DKORBALIND_ERFA_SOURCE="$(pwd)/$erfa" \
  -DKORBALIND_UTF8PROC_SOURCE="$(pwd)/$utf8proc" -DKORBALIND_LIBCSV_SOURCE="$(pwd)/$libcsv" \
  -DKORBALIND_HARFBUZZ_SOURCE="$(pwd)/$harfbuzz" -DKORBALIND_FRIBIDI_SOURCE="$(pwd)/$fribidi" >/dev/null
cmake --build build-windows
echo "Built $(pwd)/build-windows/korbalind.exe"
