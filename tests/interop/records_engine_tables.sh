#!/bin/bash
# Tables written by the table engine read back identically in python3-dbfread: memo texts
# from WriteMemo, records appended and inserted, deletion marks, and tables after a pack,
# for dBase III and dBase IV (.dbt), FoxPro and Visual FoxPro (.fpt), created by the engine
# or by python3-dbf.
set -euo pipefail
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c 'import dbf, dbfread' 2>/dev/null || exit 77
TOOL="$ZELT_BIN_DIR/tests/records_tool"
[ -x "$TOOL" ] || { echo "missing $TOOL"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

exec "$PY" - "$TOOL" "$WORK" <<'PYEOF'
import os, subprocess, sys
import dbf, dbfread

tool, work = sys.argv[1:3]
failures = []
compared = 0

def run(*args):
    subprocess.run([tool] + [str(a) for a in args], check=True)

def memo_file(text):
    path = os.path.join(work, 'memo.txt')
    with open(path, 'wb') as f:
        f.write(text.encode('latin-1'))
    return '@' + path

def same_memo(got, expected, dbase4):
    if expected == '':
        return got is None
    if dbase4 and got is not None:
        # python3-dbfread reads `length` bytes after the 8-byte block header although the
        # length counts the header too: up to 8 further bytes (zeros here) come along.
        extra = got[len(expected):]
        return got.startswith(expected) and len(extra) <= 8 and extra.strip('\0') == ''
    return got == expected

def verify(what, path, model, dbase4):
    global compared
    table = dbfread.DBF(path, encoding='latin-1', load=True)
    got_live = [(r['NAME'], r['NUM'], r['NOTES']) for r in table.records]
    got_deleted = [(r['NAME'], r['NUM'], r['NOTES']) for r in table.deleted]
    for label, got, expected in (('records', got_live, [m[:3] for m in model if not m[3]]),
                                 ('deleted', got_deleted, [m[:3] for m in model if m[3]])):
        if len(got) != len(expected):
            failures.append('%s %s: %d rows, expected %d' % (what, label, len(got), len(expected)))
            continue
        for g, e in zip(got, expected):
            compared += 1
            if g[0] != e[0] or int(g[1]) != e[1] or not same_memo(g[2], e[2], dbase4):
                failures.append('%s %s: got %r, expected %r' % (what, label, (g[0], g[1], (g[2] or '')[:40]),
                                                               (e[0], e[1], e[2][:40])))

rows = [('r0', 1, 'first\r\nline two'), ('r1', 2, 'x' * 511), ('r2', 3, 'y' * 512),
        ('r3', 4, 'z' * 513), ('r4', 5, ''), ('r5', 6, 'caf\xe9 \xe4\xf6\xfc'), ('r6', 7, 'w' * 3000)]

def exercise(what, path, model, dbase4, temporary):
    # model entries: [name, num, notes, deleted]
    for name, num, notes in rows:
        run('append', path, 'NAME=' + name, 'NUM=%d' % num, 'NOTES=' + memo_file(notes))
        model.append([name, num, notes, False])
    run('insert', path, 2, 'NAME=ins', 'NUM=99', 'NOTES=' + memo_file('inserted before r1'))
    model.insert(2, ['ins', 99, 'inserted before r1', False])
    run('writememo', path, 0, 'NOTES', memo_file('replaced in place'))
    model[0][2] = 'replaced in place'
    for row in (3, 6):
        run('delete', path, row)
        model[row][3] = True
    verify(what + ' written', path, model, dbase4)
    run('pack', path, 0)
    model[:] = [m for m in model if not m[3]]
    verify(what + ' packed', path, model, dbase4)
    if not os.path.exists(temporary):
        failures.append('%s: no %s after the memo pack' % (what, temporary))

# Tables the engine creates: variant, memo block size, memo extension.
for variant, block, ext in ((0, 0, 'dbt'), (2, 512, 'dbt'), (1, 64, 'fpt'), (3, 64, 'fpt')):
    path = os.path.join(work, 'engine%d.dbf' % variant)
    run('create', path, variant, block, 'NAME:C:10,NUM:N:5,NOTES:M:10')
    exercise('engine variant %d' % variant, path, [], variant == 2,
             os.path.join(work, 'engine%d.~%s' % (variant, ext[1:])))

# Tables python3-dbf creates, changed by the engine.
for kind, ext in (('db3', 'dbt'), ('fp', 'fpt'), ('vfp', 'fpt')):
    path = os.path.join(work, 'peer_%s.dbf' % kind)
    table = dbf.Table(path, 'name C(10); num N(5,0); notes M', dbf_type=kind, codepage='cp1252')
    table.open(dbf.READ_WRITE)
    table.append(('peer', 42, 'written by python3-dbf'))
    table.close()
    exercise('python3-dbf %s' % kind, path, [['peer', 42, 'written by python3-dbf', False]], False,
             os.path.join(work, 'peer_%s.~%s' % (kind, ext[1:])))

if failures:
    print('\n'.join(failures[:20]))
    sys.exit(1)
print('ok: %d records compared' % compared)
PYEOF
