#!/bin/bash
# Sum totals checked against an exact oracle (Python Decimal over the raw field texts) on
# generated dBase III and Visual FoxPro tables, over the whole table and over record lists;
# deletion marks set by the group commands read back by python3-dbfread.
set -euo pipefail
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c 'import dbfread' 2>/dev/null || { echo "python3-dbfread missing"; exit 77; }
TOOL="$ZELT_BIN_DIR/tests/calc_tool"
[ -x "$TOOL" ] || { echo "missing $TOOL"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

exec "$PY" - "$TOOL" "$WORK" <<'PYEOF'
import os, random, shutil, struct, subprocess, sys
from decimal import Decimal
import dbfread

tool, work = sys.argv[1:3]
rng = random.Random(15)
failures = []

def write_table(path, version, fields, records):
    """fields: (name, type, width, decimals); records: (deleted, [raw bytes per field])."""
    vfp = version == 0x30
    header_length = 32 + 32 * len(fields) + 1 + (263 if vfp else 0)
    record_length = 1 + sum(f[2] for f in fields)
    out = bytearray(struct.pack('<BBBBIHH20x', version, 126, 12, 13, len(records), header_length, record_length))
    offset = 1
    for name, kind, width, decimals in fields:
        out += struct.pack('<11scIBB14x', name.encode().ljust(11, b'\0'), kind.encode(), offset if vfp else 0,
                           width, decimals)
        offset += width
    out += b'\r' + (b'\0' * 263 if vfp else b'')
    for deleted, values in records:
        out += b'*' if deleted else b' '
        for (name, kind, width, decimals), value in zip(fields, values):
            assert len(value) == width, (name, value)
            out += value
    out += b'\x1a'
    with open(path, 'wb') as f:
        f.write(out)

def run(*args):
    return subprocess.run([tool] + list(args), check=True, capture_output=True, text=True).stdout.split('\n')

def number_text(value, width, decimals):
    text = '%.*f' % (decimals, value)
    return text.rjust(width).encode()

def check_sum(path, field, raw_value, records, rows=None, listing=None):
    """raw_value turns a record's raw field bytes into a Decimal."""
    picked = [records[r] for r in rows] if rows is not None else records
    live = sum((raw_value(v) for d, v in picked if not d), Decimal(0))
    deleted = sum((raw_value(v) for d, v in picked if d), Decimal(0))
    args = ['sum', path, field] + ([listing] if listing is not None else [])
    got = run(*args)
    what = '%s %s %s' % (os.path.basename(path), field, listing or 'all')
    for label, text, want in (('all', got[0], live + deleted), ('live', got[1], live), ('deleted', got[2], deleted)):
        decimals = len(text.split('.')[1]) if '.' in text else 0
        if Decimal(text) != want or decimals < 6:
            failures.append('%s %s: got %s, expected %s' % (what, label, text, want))
    if got[3] != '0':
        failures.append('%s: %s unreadable records' % (what, got[3]))

# A dBase III table of 20,000 records: amounts with 2 decimals written in several ways,
# rates with 5, a cent in every record (20,000 x 0.01 is exactly 200), whole counts.
fields = [('ID', 'N', 7, 0), ('AMOUNT', 'N', 14, 2), ('RATE', 'N', 12, 5), ('CENT', 'N', 4, 2), ('QTY', 'N', 6, 0)]
records = []
for i in range(20000):
    cents = rng.randint(-10**11, 10**11)
    amount = ('%d.%02d' % (cents // 100, cents % 100)) if cents >= 0 else ('-%d.%02d' % (-cents // 100, -cents % 100))
    form = rng.random()
    if form < 0.03:
        amount = ''                       # blank: 0
    elif form < 0.06:
        amount = amount.rstrip('0')       # fewer decimals than the field has
        amount = amount[:-1] if amount.endswith('.') else amount
    elif form < 0.08:
        amount = '.5' if cents > 0 else '-.5'
    rate = '%.5f' % (rng.randint(-10**9, 10**9) / 10**5)
    records.append((rng.random() < 0.1, [
        str(i + 1).rjust(7).encode(), amount.rjust(14).encode(), rate.rjust(12).encode(), b'0.01',
        str(rng.randint(-99999, 999999)).rjust(6).encode()]))
db3 = os.path.join(work, 'amounts.dbf')
write_table(db3, 0x03, fields, records)

def text_value(raw):
    text = raw.decode().strip()
    return Decimal(text) if text else Decimal(0)

for field, index in (('AMOUNT', 1), ('RATE', 2), ('CENT', 3), ('QTY', 4)):
    values = [(d, v[index]) for d, v in records]
    check_sum(db3, field, text_value, values)
    check_sum(db3, field, text_value, values, list(range(4, 5)) + list(range(6, 7)) + list(range(99, 20000)),
              '5;7,100-20000')
    check_sum(db3, field, text_value, values, list(range(20000)), '1-2000000000')
if run('sum', db3, 'CENT')[1:3] != [str(Decimal('0.01') * sum(1 for d, v in records if not d)) + '0000',
                                    str(Decimal('0.01') * sum(1 for d, v in records if d)) + '0000']:
    failures.append('CENT totals are not exact to the cent')

# A Visual FoxPro table: Integer and Currency fields are summed exactly too.
vfields = [('CNT', 'I', 4, 0), ('PRICE', 'Y', 8, 4)]
vrecords = []
for i in range(5000):
    vrecords.append((rng.random() < 0.2, [struct.pack('<i', rng.randint(-2**31, 2**31 - 1)),
                                          struct.pack('<q', rng.randint(-9 * 10**17, 9 * 10**17))]))
vfp = os.path.join(work, 'money.dbf')
write_table(vfp, 0x30, vfields, vrecords)
check_sum(vfp, 'CNT', lambda raw: Decimal(struct.unpack('<i', raw)[0]), [(d, v[0]) for d, v in vrecords])
check_sum(vfp, 'PRICE', lambda raw: Decimal(struct.unpack('<q', raw)[0]) / 10000, [(d, v[1]) for d, v in vrecords])

# Group marks: python3-dbfread sees the records deleted that the commands marked.
marks = [d for d, v in records]
def expect_marks(what):
    table = dbfread.DBF(db3, load=False)
    deleted = sorted(int(r['ID']) - 1 for r in table.deleted)
    live = sorted(int(r['ID']) - 1 for r in table.records)
    want_deleted = [i for i, d in enumerate(marks) if d]
    if deleted != want_deleted or len(live) + len(deleted) != len(marks):
        failures.append('%s: dbfread sees %d deleted, expected %d' % (what, len(deleted), len(want_deleted)))

run('group', db3, '2')                              # inverse every mark
marks = [not d for d in marks]
expect_marks('inverse all')
run('group', db3, '0', '2-4,7;19999-2000000000')    # delete a list
for i in (1, 2, 3, 6, 19998, 19999):
    marks[i] = True
expect_marks('delete a list')
run('group', db3, '1', '1-2000000000')              # recall the whole view
marks = [False] * len(marks)
expect_marks('recall all')

if failures:
    print('\n'.join(failures[:20]))
    sys.exit(1)
print('sums and marks agree')
PYEOF
