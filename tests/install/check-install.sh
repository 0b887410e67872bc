#!/usr/bin/env bash
# Checks Korbalind as a desktop program is installed and packaged.
#   check-install.sh install BUILD_DIR   cmake --install into a temporary
#       prefix: every file is there, and the desktop entry, the AppStream
#       metainfo and the manual page pass their validators.
#   check-install.sh package BUILD_DIR   cpack makes the .deb: lintian finds
#       no error, it holds every file, and its unpacked program starts under
#       Xvfb and saves a picture on "s".
# A missing tool skips (exit 77) with a warning, or fails under CI=true.
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'kill "${xvfb:-}" "${program:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

need() {
  local missing=()
  for tool in "$@"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "${CI:-}" = true ]; then echo "missing tools under CI: ${missing[*]}" >&2; exit 1; fi
  echo "skipping: missing tools: ${missing[*]}" >&2
  exit 77
}

id=org.korbalind.Korbalind
files=(
  bin/korbalind
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/128x128/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/man/man1/korbalind.1.gz
  share/doc/korbalind/README.md
  share/doc/korbalind/docs/animation.png
  share/doc/korbalind/docs/contact-table.png
  share/doc/korbalind/docs/transit.gif
  share/doc/korbalind/docs/class-results.png
  share/doc/korbalind/examples/venus-1769-hornsby.csv
  share/doc/korbalind/LICENSE
  share/doc/korbalind/copyright
  share/doc/korbalind/changelog.gz
)

# Fails when a file of the list is missing below $1.
check_files() {
  for f in "${files[@]}"; do
    [ -f "$1/$f" ] || { echo "missing from $2: $f" >&2; exit 1; }
  done
}

case "$mode" in
install)
  need desktop-file-validate appstreamcli man
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  check_files "$work/prefix" "the installation"
  desktop-file-validate "$work/prefix/share/applications/$id.desktop"
  appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/prefix/share/man/man1/korbalind.1.gz" >"$work/man.txt" 2>"$work/man.err"
  if [ -s "$work/man.err" ]; then cat "$work/man.err" >&2; exit 1; fi
  grep -q -- "--list-screens" "$work/man.txt"
  version=$("$work/prefix/bin/korbalind" --version)
  grep -q "release version=\"${version#korbalind }\"" "$work/prefix/share/metainfo/$id.metainfo.xml" ||
    { echo "the metainfo's release is not $version" >&2; exit 1; }
  echo "installed files and validators: fine"
  ;;
package)
  need cpack dpkg-deb dpkg-shlibdeps lintian Xvfb xdotool
  (cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
  version=$("$build/korbalind" --version)
  deb=$(ls "$work"/pkg/korbalind_"${version#korbalind }"_*.deb)
  if ! lintian --fail-on error "$deb" >"$work/lintian" 2>&1; then
    grep -v "running with root privileges" "$work/lintian" >&2
    echo "lintian reports errors" >&2
    exit 1
  fi
  grep -v "running with root privileges" "$work/lintian" || true  # warnings, for the log
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./usr/||' >"$work/contents"
  for f in "${files[@]}"; do
    grep -qx "$f" "$work/contents" || { echo "missing from the package: $f" >&2; exit 1; }
  done
  dpkg-deb -x "$deb" "$work/root"
  # The unpacked program in a real X server: its window comes, "s" saves.
  display=$((200 + $$ % 500))
  Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
  mkdir "$work/run"
  (cd "$work/run" && DISPLAY=":$display" exec "$work/root/usr/bin/korbalind") &
  program=$!
  DISPLAY=":$display" timeout 20 xdotool search --sync --name '^korbalind$' >/dev/null
  sleep 0.3
  DISPLAY=":$display" xdotool key s
  for _ in $(seq 100); do [ -s "$work/run/korbalind01.bmp" ] && break; sleep 0.1; done
  [ -s "$work/run/korbalind01.bmp" ] || { echo "the unpacked program saved no picture" >&2; exit 1; }
  DISPLAY=":$display" xdotool key ctrl+c
  wait "$program"
  echo "package $(basename "$deb"): lintian clean, complete, runs"
  ;;
*)
  echo "usage: $0 install|package BUILD_DIR" >&2
  exit 2
  ;;
esac
