#!/bin/bash
# Memo texts written by other programs read back identically through the table engine:
# python3-dbf writes dBase III (.dbt), FoxPro and Visual FoxPro (.fpt) tables; the sample
# dBase III, dBase IV and Visual FoxPro tables are compared with python3-dbfread's reading.
set -euo pipefail
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c 'import dbf, dbfread' 2>/dev/null || exit 77
TOOL="$ZELT_BIN_DIR/tests/records_tool"
[ -x "$TOOL" ] || { echo "missing $TOOL"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

exec "$PY" - "$TOOL" "$WORK" "$ZELT_TEST_DATA" <<'PYEOF'
import os, shutil, subprocess, sys
import dbf, dbfread

tool, work, data = sys.argv[1:4]
failures = []
compared = 0

def dump(path):
    out = subprocess.run([tool, 'dump', path], check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        cells = line.split(' ')
        rows.append([None if c == '-' else (b'' if c == '""' else bytes.fromhex(c)) for c in cells])
    return rows

def check(what, got, expected):
    global compared
    compared += 1
    if got != expected:
        failures.append('%s: got %r, expected %r' % (what, got, expected))

# python3-dbf writes; the engine reads. Block edges, line breaks and code-page bytes.
texts = ['first text\r\nline two', 'x' * 511, 'y' * 512, 'z' * 513, 'short', '',
         '\u00c4\u00d6\u00dc \u2591\u2592\u2593 box', 'w' * 70000]
for kind in ('db3', 'fp', 'vfp'):
    path = os.path.join(work, 'peer_%s.dbf' % kind)
    table = dbf.Table(path, 'name C(10); notes M', dbf_type=kind, codepage='cp437')
    table.open(dbf.READ_WRITE)
    for i, text in enumerate(texts):
        table.append(('r%d' % i, text))
    with table[3] as record:
        dbf.delete(record)
    table.close()
    rows = dump(path)
    check('%s record count' % kind, len(rows), len(texts))
    for i, text in enumerate(texts):
        expected = text.encode('cp437')  # python3-dbf stores an empty text as an empty memo
        if kind == 'db3' and len(expected) > 65535:
            expected = expected[:65535]  # dBase III memos are read up to 65,535 bytes
        check('%s record %d memo' % (kind, i), rows[i][2], expected)
        check('%s record %d mark' % (kind, i), rows[i][0], b'*' if i == 3 else b' ')
        check('%s record %d name' % (kind, i), rows[i][1].rstrip(b' '), b'r%d' % i)

# Sample tables written by other programs, read by both.
for table_name, memo_name in (('dbase_83.dbf', 'dbase_83.dbt'), ('dbase_30.dbf', 'dbase_30.fpt'),
                              ('dbase_8b.dbf', 'dbase_8b.dbt')):
    for name in (table_name, memo_name):
        shutil.copy(os.path.join(data, 'fixtures', name), work)
    path = os.path.join(work, table_name)
    peer = dbfread.DBF(path, encoding='latin-1', load=True)
    memo_fields = [i for i, f in enumerate(peer.fields) if f.type in 'MG']
    rows = [row for row in dump(path) if row[0] != b'*']
    check('%s record count' % table_name, len(rows), len(peer.records))
    for r, row in enumerate(rows):
        record = peer.records[r]
        for f in memo_fields:
            value = record[peer.fields[f].name]
            expected = None if value is None else (value if isinstance(value, bytes) else value.encode('latin-1'))
            got = row[1 + f]
            if expected is not None and table_name == 'dbase_8b.dbf':
                # python3-dbfread reads the block's length in bytes *after* the 8-byte block
                # header, which counts itself: it returns up to 8 bytes too many (and then
                # cuts at 0x1F). The engine's text must be the start of what it returns.
                compared += 1
                if got is None or not expected.startswith(got) or len(expected) - len(got) > 8:
                    failures.append('%s record %d field %d: %r not the start of %r' % (table_name, r, f, got, expected))
                continue
            if expected is not None:
                expected = expected.split(b'\0', 1)[0] or None  # texts end at the first NUL
            check('%s record %d field %d' % (table_name, r, f), got if got != b'' else None, expected)

if failures:
    print('\n'.join(failures[:20]))
    sys.exit(1)
print('ok: %d values compared' % compared)
PYEOF
