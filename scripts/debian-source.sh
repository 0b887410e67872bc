#!/usr/bin/env bash
# Fetches the upstream source of a Debian source package into a folder,
# once, and prints the folder it unpacked into, FOLDER/PACKAGE:
#   scripts/debian-source.sh PACKAGE FOLDER
# The Windows build compiles the few libraries that Debian ships only for
# Linux from the source Debian builds them from: the package's upstream
# tarball, checked against the sum in Debian's signed index of sources.
# Debian's packaging beside it is not needed: the build compiles the
# library's source files itself.  Without a deb-src line in the system's
# package sources it adds one, for the same archive as its deb lines.
set -euo pipefail
package=$1
folder=$2

unpacked=$folder/$package
if [ -d "$unpacked" ]; then
  echo "$unpacked"
  exit 0
fi
mkdir -p "$folder"

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
if ! apt-get source --print-uris "$package" >/dev/null 2>&1; then
  sources=/etc/apt/sources.list.d
  if [ -f "$sources/debian.sources" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$sources/debian.sources" |
      "${as_root[@]}" tee "$sources/korbalind-deb-src.sources" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee "$sources/korbalind-deb-src.list" >/dev/null
  fi
  "${as_root[@]}" apt-get update -qq
fi

# apt's lines: 'URI' NAME SIZE SHA256:SUM; the upstream tarball is *.orig.tar.*
read -r uri name _ sum < <(apt-get source --print-uris "$package" 2>/dev/null | grep "^'.*\.orig\.tar\.[a-z0-9]*' " | head -n 1)
if [ -z "${uri:-}" ]; then
  echo "$0: Debian's source package $package has no upstream tarball" >&2
  exit 1
fi
if ! log=$(/usr/lib/apt/apt-helper download-file "${uri//\'/}" "$folder/$name" "$sum" 2>&1); then
  echo "$log" >&2
  echo "$0: cannot fetch $name" >&2
  exit 1
fi
# Unpacked beside, then put in place whole: a folder that is there is whole.
rm -rf "$unpacked.part"
mkdir "$unpacked.part"
tar -xf "$folder/$name" -C "$unpacked.part" --strip-components=1
mv "$unpacked.part" "$unpacked"
echo "$unpacked"
