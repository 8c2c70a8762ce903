#!/bin/bash
# Batch header repair through the built program: "zelt /a+ 'dir/*.dbf' more.dbf" corrects
# every damaged matching table (a lower-case pattern finds upper-case names), writes nothing
# to sound tables or other files, prints a line for each table it corrected and their count,
# and lists the file that is no table on standard error, which makes the exit code 2.
set -euo pipefail
PY=/usr/bin/python3
[ -x "$PY" ] || exit 77
ZELT="$ZELT_BIN_DIR/zelt"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/dir"

# Tables: NAME C 8, NUM N 4 (records of 13 bytes behind a 97-byte header).
"$PY" - "$WORK" <<'PYEOF'
import os, struct, sys
work = sys.argv[1]

def table(version=0x03, stored_count=None, records=3, tail=b'\x1a', memo=False):
    fields = [(b'NAME', b'C', 8), (b'NOTES' if memo else b'NUM', b'M' if memo else b'N', 10 if memo else 4)]
    length = 1 + sum(f[2] for f in fields)
    head = struct.pack('<BBBBIHH20x', version, 99, 1, 1,
                       records if stored_count is None else stored_count, 32 * len(fields) + 33, length)
    descriptors = b''.join(struct.pack('<11sc4xBB14x', n, t, w, 0) for n, t, w in fields)
    body = b''.join(b' ' + (b'r%d' % i).ljust(length - 1) for i in range(records))
    return head + descriptors + b'\r' + body + tail

files = {
    'dir/DAMAGED.DBF': table(stored_count=100, records=98, tail=b'PARTI'),
    'dir/Ver00.Dbf': table(version=0x00, memo=True),
    'dir/VERE5.DBF': table(version=0xE5),
    'dir/sound.dbf': table(),
    'dir/short.dbf': table(stored_count=5, records=5, tail=b''),  # no end byte: still sound
    'dir/notes.dbf': b'not a table at all, just text\n' * 3,
    'dir/other.txt': table(stored_count=7),  # does not match the pattern
    'more.dbf': table(stored_count=0, records=4),
}
for name, data in files.items():
    with open(os.path.join(work, name), 'wb') as f:
        f.write(data)
PYEOF

snapshot() { (cd "$WORK" && for f in more.dbf dir/*; do printf '%s ' "$f"; od -An -tx1 -v "$f" | tr -d ' \n'; echo; done); }
before=$(snapshot)
touch -d '2001-01-01' "$WORK/dir/sound.dbf" "$WORK/dir/short.dbf"

cd "$WORK"
set +e
"$ZELT" /a+ 'dir/*.dbf' more.dbf >stdout 2>stderr
status=$?
set -e
fail=0
[ "$status" = 2 ] || { echo "exit code $status"; fail=1; }
want_out='dir/DAMAGED.DBF: record count 100 -> 98
dir/VERE5.DBF: version byte 0xE5 -> 0x03
dir/Ver00.Dbf: version byte 0x00 -> 0xF5
more.dbf: record count 0 -> 4
4 tables corrected'
[ "$(cat stdout)" = "$want_out" ] || { echo "printed:"; cat stdout; fail=1; }
[ "$(cat stderr)" = "zelt: dir/notes.dbf: not a dBase table" ] || { echo "wrote to standard error:"; cat stderr; fail=1; }

"$PY" - "$WORK" "$before" <<'PYEOF' || fail=1
import os, struct, sys, datetime
work, before = sys.argv[1], sys.argv[2]
old = {}
for line in before.splitlines():
    name, hexbytes = line.split(' ', 1)
    old[name] = bytes.fromhex(hexbytes)
failures = []
today = datetime.date.today()

def now(name):
    with open(os.path.join(work, name), 'rb') as f:
        return f.read()

def repaired(name, version, count, length=13):
    new, was = now(name), old[name]
    end = 97 + count * length
    if len(new) != len(was):
        failures.append('%s: length changed' % name)
    if new[0] != version or struct.unpack('<I', new[4:8])[0] != count:
        failures.append('%s: version %02x count %d' % (name, new[0], struct.unpack('<I', new[4:8])[0]))
    if (new[1] % 100, new[2], new[3]) != (today.year % 100, today.month, today.day):
        failures.append('%s: date not stamped' % name)
    if new[8:end] != was[8:end] or new[end] != 0x1A or new[end + 1:] != was[end + 1:]:
        failures.append('%s: bytes other than the header and the end byte changed' % name)

repaired('dir/DAMAGED.DBF', 0x03, 98)
repaired('dir/Ver00.Dbf', 0xF5, 3, length=19)
repaired('dir/VERE5.DBF', 0x03, 3)
repaired('more.dbf', 0x03, 4)
for name in ('dir/sound.dbf', 'dir/short.dbf', 'dir/notes.dbf', 'dir/other.txt'):
    if now(name) != old[name]:
        failures.append('%s: written' % name)
for name in ('dir/sound.dbf', 'dir/short.dbf'):
    if datetime.date.fromtimestamp(os.path.getmtime(os.path.join(work, name))).year != 2001:
        failures.append('%s: touched' % name)
if failures:
    print('\n'.join(failures))
    sys.exit(1)
PYEOF
exit $fail
