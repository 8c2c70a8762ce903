#!/bin/bash
# Encoding and append from, checked by other programs: records encoded with a password equal
# a Python RC4 reference and `openssl enc -rc4` (when its legacy provider is there), decoding
# gives back every byte, a wrong password is caught; tables appended from the fixture tables
# and from CSV/SDF texts read back in python3-dbfread as a Python model of the rules says.
set -euo pipefail
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c 'import dbf, dbfread' 2>/dev/null || exit 77
TOOL="$ZELT_BIN_DIR/tests/append_cipher_tool"
[ -x "$TOOL" ] || { echo "missing $TOOL"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

exec "$PY" - "$TOOL" "$WORK" "$ZELT_TEST_DATA/fixtures" <<'PYEOF'
import os, re, shutil, subprocess, sys
import dbf, dbfread

tool, work, fixtures = sys.argv[1:4]
failures = []

def check(ok, what):
    if not ok:
        failures.append(what)

def run(*args):
    out = subprocess.run([tool] + [str(a) for a in args], check=True, capture_output=True, text=True)
    return out.stdout.split()

def rc4(key, n):
    s = list(range(256)); j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    i = j = 0; out = []
    for _ in range(n):
        i = (i + 1) % 256; j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(s[(s[i] + s[j]) % 256])
    return bytes(out)

def layout(path):
    data = open(path, 'rb').read()
    count = int.from_bytes(data[4:8], 'little')
    header = int.from_bytes(data[8:10], 'little')
    length = int.from_bytes(data[10:12], 'little')
    return data, count, header, length

# --- encoding ---------------------------------------------------------------------------
table = os.path.join(work, 'people.dbf')
t = dbf.Table(table, 'name C(20); amount N(8,2); born D', dbf_type='db3', codepage='cp866')
t.open(dbf.READ_WRITE)
for i in range(50):
    t.append(('\u041c\u0438\u0440 %d' % i, i * 1.5, dbf.Date(2000, 1, 1 + i % 28)))
t.close()
before, count, header, length = layout(table)
for password in ('sixteen-chars-pw', 'odd'):
    run('encode', table, password)
    encoded, _, _, _ = layout(table)
    key = password.encode() + (b' ' if len(password) % 2 else b'')
    stream = rc4(key, length)
    for r in range(count):
        at = header + r * length
        plain = before[at:at + length]
        check(encoded[at:at + length] == bytes(a ^ b for a, b in zip(plain, stream)),
              'record %d differs from the Python RC4 reference (%s)' % (r, password))
    check(encoded[:header] == before[:header], 'header changed by encoding')
    if len(key) == 16:
        ossl = subprocess.run(['openssl', 'enc', '-rc4', '-K', key.hex(), '-nosalt', '-provider', 'legacy',
                               '-provider', 'default'], input=before[header:header + length], capture_output=True)
        if ossl.returncode == 0:
            check(ossl.stdout == encoded[header:header + length], 'first record differs from openssl enc -rc4')
        else:
            print('openssl without RC4: skipped')
    check(run('fits', table, 'wrong-password!!') != ['0'], 'a wrong password fits')
    check(run('fits', table, password) == ['0'], 'the right password does not fit')
    check(run('fits', table, '') == [str(count)], 'the encoded table does not look encoded')
    run('decode', table, password)
    check(open(table, 'rb').read() == before, 'decode did not restore every byte (%s)' % password)
check([r['NAME'] for r in dbfread.DBF(table, encoding='cp866')][:2] == ['\u041c\u0438\u0440 0', '\u041c\u0438\u0440 1'],
      'dbfread does not read the decoded table')

# --- append from tables -----------------------------------------------------------------
def model_value(ftype, width, decimals, value):
    """(what a target field holds after receiving `value`, a dbfread value, or None for blank;
    whether the value counts as one that did not fit)."""
    if value is None or value == '' or isinstance(value, bytes):
        return None, False
    if ftype == 'C':
        text = str(value)
        if hasattr(value, 'strftime'): text = value.strftime('%Y%m%d')
        if isinstance(value, bool): text = 'T' if value else 'F'
        text = text.rstrip()
        return (text[:width].rstrip() or None), len(text) > width
    if ftype == 'N':
        try:
            number = float(value)
        except (TypeError, ValueError):
            return None, True
        text = '%*.*f' % (width, decimals, number)
        return (number, False) if len(text) <= width else (None, True)
    return value, False

class First:
    def __init__(self, items):
        self.items = items
    def get(self, name):
        return next((v for k, v in self.items if k.upper() == name.upper()), None)

for name in sorted(os.listdir(fixtures)):
    if not name.endswith('.dbf') or 'missing' in name:
        continue
    source = os.path.join(fixtures, name)
    try:
        # Records as lists of (name, value): a name given twice is looked up at its first field.
        rows = list(dbfread.DBF(source, encoding='latin-1', char_decode_errors='replace', ignore_missing_memofile=True,
                                recfactory=First))
        fields = dbfread.DBF(source, encoding='latin-1', ignore_missing_memofile=True).fields
    except Exception as e:
        print('dbfread cannot read %s: %s' % (name, e))
        continue
    # A target with the source's character and numeric fields (names kept), as dBase III.
    wanted_fields = []
    for f in fields[:12]:
        if not re.match(r'^[A-Za-z][A-Za-z0-9_]{0,9}$', f.name):
            continue
        if f.type == 'C' and f.length <= 254:
            wanted_fields.append((f.name, 'C', min(f.length, 12), 0))
        elif f.type in 'NF' and f.length <= 19:
            wanted_fields.append((f.name, 'N', f.length, f.decimal_count))
    if not wanted_fields:
        continue
    copy = os.path.join(work, 'src_' + name)
    shutil.copy(source, copy)
    for ext in ('.dbt', '.fpt', '.DBT', '.FPT'):
        memo = source[:-4] + ext
        if os.path.exists(memo):
            shutil.copy(memo, copy[:-4] + ext)
    target = os.path.join(work, 'dst_' + name)
    tt = dbf.Table(target, '; '.join('%s %s(%d%s)' % (n, t_, w, ',%d' % d if t_ == 'N' else '') for n, t_, w, d in wanted_fields),
                   dbf_type='db3')
    tt.open(dbf.READ_WRITE); tt.close()
    appended, misfits = map(int, run('table', target, copy))
    print('%s: %d records appended, %d values did not fit' % (name, appended, misfits))
    # dbfread leaves out deleted records; the append takes every record of the file.
    all_rows = list(dbfread.DBF(copy, encoding='latin-1', char_decode_errors='replace', ignore_missing_memofile=True,
                                recfactory=First).deleted) + rows
    check(appended == len(all_rows), '%s: %d records appended, %d expected' % (name, appended, len(all_rows)))
    got = list(dbfread.DBF(target, encoding='latin-1'))
    check(len(got) == appended, '%s: dbfread reads %d of %d appended records' % (name, len(got), appended))
    expected_misfits = sum(1 for r in all_rows for n, t_, w, d in wanted_fields if model_value(t_, w, d, r.get(n))[1])
    check(misfits == expected_misfits, '%s: %d misfits counted, model says %d' % (name, misfits, expected_misfits))
    # Record by record in file order: dbfread's deleted list and live list are both in order,
    # so compare by matching the live records against the appended ones with the same marks.
    by_file = []
    raw = open(copy, 'rb').read()
    cnt = int.from_bytes(raw[4:8], 'little'); hl = int.from_bytes(raw[8:10], 'little'); rl = int.from_bytes(raw[10:12], 'little')
    live_iter, dead_iter = iter(rows), iter(all_rows[:len(all_rows) - len(rows)])
    for r in range(cnt):
        mark = raw[hl + r * rl:hl + r * rl + 1]
        by_file.append(next(dead_iter) if mark == b'*' else next(live_iter))
    for i, (src_row, dst_row) in enumerate(zip(by_file, got)):
        for n, t_, w, d in wanted_fields:
            want = model_value(t_, w, d, src_row.get(n))[0]
            have = {k.upper(): v for k, v in dst_row.items()}.get(n.upper())
            if want is None:
                check(have in (None, '') , '%s record %d field %s: %r, expected blank' % (name, i, n, have))
            elif t_ == 'N':
                check(have is not None and abs(float(have) - float(want)) < 10 ** -d, '%s record %d field %s: %r != %r' % (name, i, n, have, want))
            else:
                check(have == want, '%s record %d field %s: %r != %r' % (name, i, n, have, want))

# --- append from text -------------------------------------------------------------------
text_target = os.path.join(work, 'text.dbf')
def fresh():
    if os.path.exists(text_target): os.remove(text_target)
    tt = dbf.Table(text_target, 'name C(8); amount N(7,2); day D', dbf_type='db3', codepage='cp866')
    tt.open(dbf.READ_WRITE); tt.close()
cases = [
    ('crlf', b'ann,1.5,20020131\r\nbob,2,20020201\r\n', [], [('ann', 1.5, '2002-01-31'), ('bob', 2.0, '2002-02-01')], 0),
    ('lf', b'ann,1.5,20020131\nbob,2\n', [], [('ann', 1.5, '2002-01-31'), ('bob', 2.0, None)], 0),
    ('header', b'NAME,AMOUNT,DAY\r\nann,1,20020101\r\n', [], [('NAME', None, None), ('ann', 1.0, '2002-01-01')], 2),
    ('long', b'x' * 200000 + b',3\r\n', [], [('x' * 8, 3.0, None)], 1),
    ('sdf', b'%-8s%7s%s\r\nbo\r\n' % (b'ann', b'1.50', b'20020131'), ['sdf'], [('ann', 1.5, '2002-01-31'), ('bo', None, None)], 0),
    ('utf8', '\u041c\u0438\u0440,4\r\n'.encode('utf-8'), [], [('\u041c\u0438\u0440', 4.0, None)], 0),
]
for label, text, options, want, want_misfits in cases:
    fresh()
    path = os.path.join(work, label + '.txt')
    open(path, 'wb').write(text)
    appended, misfits = map(int, run('text', text_target, path, *options))
    got = [(r['NAME'] or None, r['AMOUNT'], r['DAY'].isoformat() if r['DAY'] else None)
           for r in dbfread.DBF(text_target, encoding='cp866')]
    want = [(w[0], w[1], w[2]) for w in want]
    check(got == want, '%s: %r != %r' % (label, got, want))
    check(misfits == want_misfits, '%s: %d misfits, expected %d' % (label, misfits, want_misfits))

for f in failures:
    print('FAIL:', f)
print('%d failures' % len(failures))
sys.exit(1 if failures else 0)
PYEOF
