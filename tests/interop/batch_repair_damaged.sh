#!/bin/bash
# Batch repair of headers it must not write: a header length short of the descriptors, a
# header length of 0xFFFF, a damaged width byte (each with a wrong record count too, so the
# open finds damage). Each file stays byte for byte as it was and is named on standard error
# with the reason. A version byte 0 beside a dBase III memo file becomes 0x83, and the table
# then reads back in python3-dbfread with its records and memos.
set -euo pipefail
PY=/usr/bin/python3
[ -x "$PY" ] || exit 77
"$PY" -c 'import dbf, dbfread' 2>/dev/null || exit 77
ZELT="$ZELT_BIN_DIR/zelt"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$PY" - "$WORK" <<'PYEOF'
import os, struct, sys
import dbf
work = sys.argv[1]

def table(records=5, count=9):
    fields = [(b'NAME', b'C', 8), (b'NUM', b'N', 4)]
    length = 1 + sum(f[2] for f in fields)
    head = struct.pack('<BBBBIHH20x', 0x03, 99, 1, 1, count, 32 * len(fields) + 33, length)
    descriptors = b''.join(struct.pack('<11sc4xBB14x', n, t, w, 0) for n, t, w in fields)
    body = b''.join(b' ' + (b'r%d' % i).ljust(length - 1) for i in range(records))
    return bytearray(head + descriptors + b'\r' + body + b'\x1a')

short = table(); struct.pack_into('<H', short, 8, 65)
huge = table(); struct.pack_into('<H', huge, 8, 0xFFFF)
wide = table(); wide[32 + 16] = 200
for name, data in (('short.dbf', short), ('huge.dbf', huge), ('wide.dbf', wide)):
    with open(os.path.join(work, name), 'wb') as f:
        f.write(data)

t = dbf.Table(os.path.join(work, 'memo.dbf'), 'NAME C(8); NOTES M', dbf_type='db3')
t.open(dbf.READ_WRITE)
for i in range(4):
    t.append(('m%d' % i, 'memo text %d ' % i * (i + 1)))
t.close()
with open(os.path.join(work, 'memo.dbf'), 'r+b') as f:
    f.write(b'\x00')
PYEOF

snapshot() { (cd "$WORK" && for f in short.dbf huge.dbf wide.dbf; do printf '%s ' "$f"; od -An -tx1 -v "$f" | tr -d ' \n'; echo; done); }
before=$(snapshot)
cd "$WORK"
set +e
"$ZELT" /a+ short.dbf huge.dbf wide.dbf memo.dbf >stdout 2>stderr
set -e
fail=0
[ "$(snapshot)" = "$before" ] || { echo "a damaged table was written"; fail=1; }
for f in short.dbf huge.dbf wide.dbf; do
  grep -q "^zelt: $f: header not corrected: " stderr || { echo "$f not named:"; cat stderr; fail=1; }
done
grep -q "^memo.dbf: version byte 0x00 -> 0x83" stdout || { echo "memo.dbf not repaired:"; cat stdout; fail=1; }
"$PY" - "$WORK" <<'PYEOF' || fail=1
import os, sys
import dbfread
work = sys.argv[1]
rows = [(r['NAME'], r['NOTES']) for r in dbfread.DBF(os.path.join(work, 'memo.dbf'))]
want = [('m%d' % i, 'memo text %d ' % i * (i + 1)) for i in range(4)]
if rows != want:
    print('read back:', rows)
    sys.exit(1)
PYEOF
exit $fail
