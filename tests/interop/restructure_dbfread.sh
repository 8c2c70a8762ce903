#!/bin/bash
# A field added by ZELT's restructuring to tables of every variant (the sample files of
# other programs, and FoxPro and Visual FoxPro tables with memos written by python3-dbf):
# python3-dbfread reads every old value, memo and deletion mark unchanged, the new field is
# blank, the version byte is kept, and the .bak file is the old table byte for byte. ogrinfo
# reads the dBase III result with the new field.
set -euo pipefail
PY=/usr/bin/python3
[ -x "$PY" ] || exit 77
"$PY" -c 'import dbf, dbfread' 2>/dev/null || exit 77
TOOL="$ZELT_BIN_DIR/tests/zelt_restructure"
[ -x "$TOOL" ] || TOOL="$ZELT_BIN_DIR/zelt_restructure"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
F="$ZELT_TEST_DATA/fixtures"
cp "$F/dbase_03.dbf" "$F/dbase_83.dbf" "$F/dbase_83.dbt" "$F/dbase_8b.dbf" "$F/dbase_8b.dbt" \
   "$F/dbase_30.dbf" "$F/dbase_30.fpt" "$F/dbase_31.dbf" "$WORK/"

"$PY" - "$WORK" <<'PYEOF'
import os, sys
import dbf
work = sys.argv[1]
for name, kind in (('fox.dbf', 'fp'), ('vfp.dbf', 'vfp')):
    t = dbf.Table(os.path.join(work, name), 'NAME C(10); QTY N(6,2); NOTES M', dbf_type=kind)
    t.open(dbf.READ_WRITE)
    for i in range(5):
        t.append(('row %d' % i, i * 1.5, 'memo of row %d ' % i * (i + 1)))
    dbf.delete(t[2])
    t.close()
PYEOF

dump() {
  "$PY" - "$1" <<'PYEOF'
import sys
import dbfread
# Values by position: a table may name two fields alike (dbase_03 has two Point_ID).
t = dbfread.DBF(sys.argv[1], load=True, encoding='latin-1',
                recfactory=lambda items: [v for n, v in items if n != 'ADDED'])
for kind, records in (('live', t.records), ('deleted', t.deleted)):
    for r in records:
        print(kind, repr(r))
PYEOF
}

fail=0
for table in dbase_03 dbase_83 dbase_8b dbase_30 dbase_31 fox vfp; do
  path="$WORK/$table.dbf"
  before=$(dump "$path")
  cp "$path" "$WORK/$table.old"
  "$TOOL" "$path" ADDED:C:12 || { echo "$table: restructure failed"; fail=1; continue; }
  [ "$(dump "$path")" = "$before" ] || { echo "$table: values changed"; fail=1; }
  cmp -s "$WORK/$table.old" "$WORK/$table.bak" || { echo "$table: .bak differs from the old file"; fail=1; }
  [ "$(head -c1 "$path" | od -An -tx1)" = "$(head -c1 "$WORK/$table.old" | od -An -tx1)" ] ||
    { echo "$table: version byte changed"; fail=1; }
  "$PY" - "$path" <<'PYEOF' || { echo "$table: new field not blank"; fail=1; }
import sys
import dbfread
t = dbfread.DBF(sys.argv[1], load=True, encoding='latin-1', recfactory=lambda items: items[-1])
assert t.field_names[-1] == 'ADDED', t.field_names
assert all(v in ('', None) for n, v in t.records + t.deleted)
PYEOF
  rm -f "$WORK"/*.bak
done
if command -v ogrinfo >/dev/null; then
  ogrinfo -ro -al -so "$WORK/dbase_03.dbf" | grep -q "^ADDED: String (12.0)" || { echo "ogrinfo: no ADDED field"; fail=1; }
fi
exit $fail
