#!/usr/bin/env bash
# Interoperability of table creation and opening with python3-dbf and python3-dbfread:
# tables they write open in ZELT with the same fields; tables ZELT creates (with an empty
# memo file) open in both, which can then add and read back memo text.
set -u
py=/usr/bin/python3
if ! [ -x "$py" ] || ! "$py" -c 'import dbf, dbfread' 2>/dev/null; then
  echo "python3-dbf or python3-dbfread is missing: skipped"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
peer="$py $here/create_open.py"
bin=${ZELT_BIN_DIR:?}
for dir in "$bin/tests" "$bin"; do
  [ -x "$dir/zelt_describe" ] && drivers=$dir && break
done
describe="${drivers:?zelt_describe not built}/zelt_describe"
create="$drivers/zelt_create"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# compare TABLE EXPECTED_VARIANT: the peer's version, count and fields equal ZELT's, and the
# open found nothing wrong.
compare() {
  local table=$1 variant=$2
  local ours theirs
  ours=$("$describe" "$table") || { fail "$table: ZELT cannot open it"; return; }
  theirs=$($peer describe "$table") || { fail "$table: dbfread cannot read it"; return; }
  if [ "$(grep -E '^(version|records|field) ' <<<"$ours")" != "$theirs" ]; then
    fail "$table: field lists differ"
    diff <(echo "$theirs") <(grep -E '^(version|records|field) ' <<<"$ours")
  fi
  grep -qx "variant $variant" <<<"$ours" || fail "$table: variant is not $variant: $(grep variant <<<"$ours")"
  grep -qx "errors 0" <<<"$ours" || fail "$table: header errors: $(grep errors <<<"$ours")"
}

echo "== tables written by python3-dbf"
mkdir "$work/peer"
$peer make "$work/peer" || fail "python3-dbf could not write its tables"
compare "$work/peer/db3.dbf" "dBase III"
compare "$work/peer/fp.dbf" "FoxPro"
compare "$work/peer/vfp.dbf" "Visual FoxPro"
grep -qx "memo db3.dbt" <<<"$("$describe" "$work/peer/db3.dbf")" || fail "db3.dbf: memo file name"
grep -qx "memo vfp.fpt" <<<"$("$describe" "$work/peer/vfp.dbf")" || fail "vfp.dbf: memo file name"

echo "== tables written by ZELT"
mkdir "$work/zelt"
common="NAME:C:20 QTY:N:8:2 BORN:D:8 OK:L:1 NOTES:M:10"
# name variant block-size variant-name memo-extension fields...
while read -r name variant block shown ext fields; do
  table="$work/zelt/$name.dbf"
  # shellcheck disable=SC2086
  "$create" "$table" "$variant" "$block" $fields || { fail "$name: zelt_create"; continue; }
  [ -f "$work/zelt/$name.$ext" ] || fail "$name: no memo file $name.$ext"
  compare "$table" "${shown//_/ }"
  out=$($peer accept "$table" 2>&1) || fail "$name: peers refuse it: $out"
  echo "$name: $out"
  # After the peer added a record, ZELT still agrees on the table.
  grep -qx "records $($peer describe "$table" | sed -n 's/^records //p')" <<<"$("$describe" "$table")" ||
    fail "$name: record count after the peer's append"
done <<EOF_TABLES
db3 0 0 dBase_III dbt $common
fp 1 0 FoxPro fpt $common RATE:F:10:3 PIC:G:10
fp64 1 64 FoxPro fpt $common
db4 2 512 dBase_IV dbt NAME:C:20 QTY:N:8:2 RATE:F:10:3 BORN:D:8 OK:L:1 NOTES:M:10
vfp 3 64 Visual_FoxPro fpt NAME:C:20 QTY:N:8:2 RATE:F:10:3 BORN:D:8 OK:L:1 NOTES:M:4 PIC:G:4 CNT:I:4 PRICE:Y:8:4 STAMP:T:8 DBL:B:8
EOF_TABLES

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all interoperability checks passed"
