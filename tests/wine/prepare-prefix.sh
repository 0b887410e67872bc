#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows program's tests: no Mono or
# Gecko installer asking questions, and Windows' font names standing for the
# metric-compatible fonts of the project's packages, as Windows has them.
#   tests/wine/prepare-prefix.sh PREFIX
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ! command -v wine >/dev/null; then
  echo "wine is not installed" >&2
  exit 1
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wine wineboot --init >/dev/null 2>&1
fi
for pair in "Courier New=Liberation Mono" "Arial=Liberation Sans" "Lucida Console=DejaVu Sans Mono"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /t REG_SZ /d "${pair#*=}" /f >/dev/null 2>&1
done
wineserver -w
