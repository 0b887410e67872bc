#!/usr/bin/env bash
# Installs the Debian packages that Korbalind needs and that are missing.
#   scripts/deps.sh run      what building and running the program needs
#   scripts/deps.sh windows  what cross-building the Windows program and
#                            running it under Wine need
#   scripts/deps.sh web      what building the page needs
#   scripts/deps.sh test     all of that, plus what the tests and benchmarks need
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config gettext
  qt6-base-dev qt6-qpa-plugins qt6-multimedia-dev libcli11-dev libxcb1-dev
  libboost-dev nlohmann-json3-dev libqrcodegencpp-dev libnova-dev liberfa-dev libutf8proc-dev libcsv-dev
  fonts-liberation fonts-dejavu-core fontconfig
)
windows_packages=(
  cmake ninja-build gettext libcli11-dev libgtest-dev nlohmann-json3-dev
  libboost-dev
  g++-mingw-w64-x86-64-posix wine wine64
  fonts-liberation fonts-dejavu-core
)
web_packages=(
  cmake ninja-build gettext libcli11-dev libgtest-dev nlohmann-json3-dev
  emscripten libstb-dev fonttools
  fonts-liberation fonts-dejavu-core
)
test_packages=(
  "${run_packages[@]}"
  "${windows_packages[@]}"
  "${web_packages[@]}"
  chromium firefox-esr
  libgtest-dev libgmock-dev libbenchmark-dev libgif-dev casacore-data-jpl-de405
  libxcb1-dev xvfb xdotool x11-xserver-utils openbox
  locales desktop-file-utils appstream man-db lintian dpkg-dev file librsvg2-bin zbar-tools
  clang libclang-rt-14-dev
  at-spi2-core python3-pyatspi dbus-x11
)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|windows|web|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
# The browser tests' npm: Debian's, unless the machine's Node.js brings its own.
if [ "$1" = test ] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
