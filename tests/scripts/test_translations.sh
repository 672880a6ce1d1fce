#!/usr/bin/env bash
# The English catalogue is complete: every text the game's code marks for translation (tr,
# trFormat, trPlural, N_) has its English in po/en.po, each plural both English forms, and the
# catalogue compiles with msgfmt's checks. The words of the pictures are checked by gen-assets
# itself, which stops at a word the catalogue lacks.
#
#   bash test_translations.sh BUILD_DIR SOURCE_DIR
set -u
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in xgettext msgcmp msgfmt; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool (Debian package gettext)"; exit 77; }
done
cd "$source" || fail "no $source"
mapfile -t files < <(find app ui screens game editor maps solver -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
LC_ALL=C.UTF-8 xgettext --from-code=UTF-8 --language=C++ --keyword=tr --keyword=trFormat --keyword=trPlural:2,4 \
  --keyword=N_ --no-location -o "$work/varkel.pot" "${files[@]}" 2>"$work/xgettext.txt" ||
  fail "xgettext: $(cat "$work/xgettext.txt")"
count="$(grep -c '^msgid ' "$work/varkel.pot")"
[ "$count" -ge 150 ] || fail "only $count texts marked in the code"
LC_ALL=C.UTF-8 msgcmp po/en.po "$work/varkel.pot" 2>"$work/msgcmp.txt" ||
  fail "texts of the code missing from po/en.po: $(grep -v 'this message is not used' "$work/msgcmp.txt")"
LC_ALL=C.UTF-8 msgfmt --check --statistics -o "$work/en.mo" po/en.po 2>"$work/msgfmt.txt" ||
  fail "msgfmt: $(cat "$work/msgfmt.txt")"
grep -qE 'untranslated|fuzzy' "$work/msgfmt.txt" && fail "po/en.po is not whole: $(cat "$work/msgfmt.txt")"
echo "ok: $count texts of the code translated"
