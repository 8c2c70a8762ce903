#!/usr/bin/env bash
# The command-line export end to end: every format to a file and to standard output,
# --select with WHERE and ORDER BY against sqlite3 running the same query on the SQL export,
# --records and --deleted, the exit codes, /dev/full, no half file after a failure, and a
# table (damaged header included) and configuration left exactly as they were.
set -u
py=/usr/bin/python3
if ! [ -x "$py" ] || ! "$py" -c 'import dbf' 2>/dev/null; then
  echo "python3-dbf is missing: skipped"
  exit 77
fi
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing: skipped"; exit 77; }
zelt="${ZELT_BIN_DIR:?}/zelt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export ZELT_HOME=$work/home
mkdir -p "$ZELT_HOME"
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# 300 people with unique names, ages 1-99 and a city; the last record is deleted.
"$py" - <<'PYEOF'
import random
import dbf
random.seed(16)
t = dbf.Table('people.dbf', 'name C(12); age N(3,0); city C(10); born D', dbf_type='db3')
t.open(dbf.READ_WRITE)
names = ['N%04d' % n for n in range(300)]
random.shuffle(names)
for n in names:
    t.append({'name': n, 'age': random.randint(1, 99), 'city': random.choice(['Oslo', 'Riga', 'Kyiv', 'Lima']),
              'born': dbf.Date(1950 + random.randint(0, 60), random.randint(1, 12), random.randint(1, 28))})
dbf.delete(t[len(t) - 1])
t.close()
PYEOF
[ -f people.dbf ] || { echo "could not make the table"; exit 1; }
table_sum=$(md5sum < people.dbf)

# code WANTED ARGS...: the exit code of one run.
code() {
  local want=$1
  shift
  "$zelt" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" = "$want" ] || fail "zelt $*: exit $got, wanted $want ($(head -c 200 "$work/err"))"
}

# Every format to a file and to standard output: the same bytes.
for format in text clipper foxpro sql html xml csv; do
  code 0 --export=$format --structure --header "--output=people.$format" people.dbf
  [ -s "people.$format" ] || fail "$format: empty file"
  code 0 --export=$format --structure --header people.dbf
  cmp -s "people.$format" "$work/out" || fail "$format: standard output differs from the file"
done
code 0 --export=dbf --output=copy.dbf people.dbf
[ "$("$py" -c 'import dbf; t = dbf.Table("copy.dbf"); t.open(); print(len(t))')" = 299 ] || fail "dbf: record count"
code 1 --export=dbf people.dbf          # a table needs a file
code 1 --export=dbf --output=- people.dbf

# --select against sqlite3 on the SQL export (all records, the deleted one left out).
code 0 --export=sql --structure --output=people.sql people.dbf
sqlite3 people.db < people.sql || fail "sqlite3 does not load the SQL export"
[ "$(sqlite3 people.db 'SELECT count(*) FROM people')" = 299 ] || fail "sqlite3 count"
# compare ZELT_STATEMENT SQL_QUERY: the CSV of both, values compared as numbers where both are.
compare() {
  code 0 --export=csv "--select=$1" --output=zelt.csv people.dbf
  sqlite3 -csv -header people.db "$2" > sqlite.csv || fail "sqlite3: $2"
  "$py" - zelt.csv sqlite.csv <<'PYEOF' || fail "--select=$1 differs from sqlite3's $2"
import csv, sys
def rows(path):
    with open(path, newline='') as f:
        return list(csv.reader(f))
def norm(v):
    try:
        return float(v)
    except ValueError:
        return v
a, b = rows(sys.argv[1]), rows(sys.argv[2])
ok = len(a) == len(b) and len(a) > 1 and a[0] == b[0] and all(
    [norm(x) for x in r] == [norm(y) for y in s] for r, s in zip(a[1:], b[1:]))
if not ok:
    print(len(a), len(b), a[:3], b[:3])
sys.exit(0 if ok else 1)
PYEOF
}
compare "SELECT NAME, AGE FROM people WHERE AGE>30 ORDER BY NAME" \
  'SELECT NAME, AGE FROM people WHERE AGE>30 ORDER BY NAME'
compare "select city,name from x where AGE{40&CITY=Rig order by NAME desc" \
  "SELECT CITY, NAME FROM people WHERE AGE<40 AND CITY LIKE 'Rig%' ORDER BY NAME DESC"
compare "SELECT NAME, AGE*2 AS TWICE, BORN FROM people WHERE AGE}90 ORDER BY AGE, NAME" \
  'SELECT NAME, AGE*2 AS TWICE, BORN FROM people WHERE AGE>90 ORDER BY AGE, NAME'
compare "SELECT * FROM people ORDER BY BORN;NAME DESC" \
  'SELECT * FROM people ORDER BY BORN DESC, NAME DESC'

# --records over the view of the statement, --deleted adds the deleted record.
code 0 --export=csv '--select=SELECT NAME FROM p ORDER BY NAME' --records=1-2,5,400 people.dbf
[ "$(tr -d '\r' < out | tr '\n' ' ')" = "NAME N0000 N0001 N0004 " ] || fail "--records: $(head -c 100 out)"
code 0 --export=csv people.dbf
[ "$(wc -l < out)" = 300 ] || fail "without --deleted: $(wc -l < out) lines"
code 0 --export=csv --deleted people.dbf
[ "$(wc -l < out)" = 301 ] || fail "with --deleted: $(wc -l < out) lines"

# Wrong usage (1), a table that does not open (2), output that cannot be written (3).
code 1 people.dbf --export=pdf
code 1 --export=csv
code 1 --export=csv a.dbf b.dbf
code 1 --export=csv --encoding=latin9 people.dbf
code 1 --export=csv --colour people.dbf
code 1 --export=csv '--select=DROP TABLE people' people.dbf
code 1 --export=csv '--select=SELECT NAME people' people.dbf
grep -q "Usage\|Use:" err || fail "wrong usage prints no usage text"
code 1 --output=x.csv people.dbf
code 2 --export=csv missing.dbf
printf 'not a table at all, not at all, no' > notes.dbf
code 2 --export=csv notes.dbf
code 3 --export=csv --output=/dev/full people.dbf
code 3 --export=csv --output=no/such/dir/out.csv people.dbf
code 3 --export=csv --output=people.dbf people.dbf
code 3 --export=csv --output=. people.dbf
"$zelt" --export=csv people.dbf > /dev/full 2>/dev/null
[ $? = 3 ] || fail "standard output on /dev/full: not exit 3"
"$zelt" --help > /dev/full 2>/dev/null
[ $? = 3 ] || fail "--help on /dev/full: not exit 3"
code 0 --help
grep -q -- "--export=FORMAT" out || fail "--help lists no --export"
code 0 --version
[ "$(cat out)" = "ZELT 2.99.02" ] || fail "--version: $(cat out)"

# A failed run leaves the old file as it was and no temporary file beside it.
printf 'old' > keep.csv
printf '[ExportDBF]\r\nBlockSize=70000\r\n' > "$ZELT_HOME/zelt.ini"
ini_sum=$(md5sum < "$ZELT_HOME/zelt.ini")
cp copy.dbf keep.dbf
code 3 --export=dbf --output=keep.dbf people.dbf
cmp -s copy.dbf keep.dbf || fail "a failed dbf export changed the old file"
[ "$(ls -A | grep -c '^\.')" = 0 ] || fail "temporary files left: $(ls -A | grep '^\.')"
[ "$(md5sum < "$ZELT_HOME/zelt.ini")" = "$ini_sum" ] || fail "the configuration file was written"
rm "$ZELT_HOME/zelt.ini"
[ -z "$(ls -A "$ZELT_HOME")" ] || fail "files written to ZELT_HOME: $(ls -A "$ZELT_HOME")"

# A link names the file that is replaced; the link stays.
ln -s keep.csv link.csv
code 0 --export=csv --output=link.csv people.dbf
[ -L link.csv ] && [ "$(wc -l < keep.csv)" = 300 ] || fail "export through a link"

# A damaged header (a record count too high) is corrected in memory only.
cp people.dbf damaged.dbf
printf '\x90' | dd of=damaged.dbf bs=1 seek=4 conv=notrunc status=none
damaged_sum=$(md5sum < damaged.dbf)
code 0 --export=csv --deleted damaged.dbf
[ "$(wc -l < out)" = 301 ] || fail "damaged header: $(wc -l < out) lines"
[ "$(md5sum < damaged.dbf)" = "$damaged_sum" ] || fail "the damaged table was written"
[ "$(md5sum < people.dbf)" = "$table_sum" ] || fail "the table was written"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all command-line export checks passed"
