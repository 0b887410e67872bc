#!/usr/bin/env bash
# Checks the translations as a translator's tools would: every po/LANG.po
# passes msgfmt --check and holds every text of the template, and the
# template po/korbalind.pot holds exactly the texts the code marks today
# (scripts/update-po.sh makes it anew after a change).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

for po in po/*.po; do
  msgfmt --check --output-file=/dev/null "$po"
  # Every text of the template has its entry (a new text shows in English
  # until it is translated, but the file must be brought up to date).
  msgcmp --use-untranslated "$po" po/korbalind.pot
done

# The template as the code makes it now, compared by its texts.
cp -r po "$work/po"
KORBALIND_POT="$work/po/korbalind.pot" scripts/update-po.sh --template-only
texts() { msgattrib --no-location --no-wrap --sort-output "$1" | grep -v '^#' | sed -n '/^msgid ""$/,/^$/!p'; }
if ! diff <(texts po/korbalind.pot) <(texts "$work/po/korbalind.pot") >"$work/diff"; then
  echo "po/korbalind.pot is not the code's: run scripts/update-po.sh" >&2
  cat "$work/diff" >&2
  exit 1
fi
echo "translations: $(ls po/*.po | wc -l) languages checked, the template is current"
