#!/bin/bash
# Values typed into a Visual FoxPro table and stored by ZELT read back in python3-dbfread
# as the same values; what ZELT does not store reads back as empty.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c "import dbfread" 2>/dev/null || { echo "python3-dbfread missing"; exit 77; }
STORE="$ZELT_BIN_DIR/tests/values_store"
DUMP="$ZELT_BIN_DIR/tests/values_dump"
[ -x "$STORE" ] && [ -x "$DUMP" ] || { echo "drivers not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fields: N(8,2) N(3,2) F(10,4) D L I Y T B C(10), typed day-first.
printf '%s\n' \
  $'12.3\t0.5\t3.14159\t31.12.1999\tyes\t-7.9\t-1.23456\t01.01.2000 12:00:00\t2.75\thello' \
  $'123456.789\t1.5\t-2.5\t00.12.1999\tx\t3e9\t0.29\t29.02.2024 23:59:58\t-1e10\twider than ten' \
  $'-1.5\t\t\t31.02.2002\tf\t2147483647\t123456789012.3456\t\t\t' \
  | "$STORE" "$work/stored.dbf" 1 || { echo "values_store failed"; exit 1; }

"$PY" - "$work/stored.dbf" <<'PYEOF' || exit 1
import datetime, sys
from decimal import Decimal
import dbfread
rows = [dict(r) for r in dbfread.DBF(sys.argv[1])]
expected = [
    dict(N=12.3, W=0.5, F=3.1416, D=datetime.date(1999, 12, 31), L=True, I=-7, Y=Decimal('-1.2345'),
         T=datetime.datetime(2000, 1, 1, 12, 0, 0), B=2.75, C='hello', M=None),
    dict(N=None, W=None, F=-2.5, D=None, L=None, I=0, Y=Decimal('0.29'),
         T=datetime.datetime(2024, 2, 29, 23, 59, 58), B=-1e10, C='wider than', M=None),
    dict(N=-1.5, W=0, F=0, D=None, L=False, I=2147483647, Y=Decimal('123456789012.3456'),
         T=None, B=0.0, C='', M=None),
]
ok = len(rows) == len(expected)
for got, want in zip(rows, expected):
    for key, value in want.items():
        if got.get(key) != value:
            print('%s: got %r, expected %r' % (key, got.get(key), value))
            ok = False
sys.exit(0 if ok else 1)
PYEOF

# And ZELT shows what it stored as it was typed (the memo field is empty).
got=$("$DUMP" "$work/stored.dbf" 1 | head -1)
want="|   12.30|.50|    3.1416|31.12.1999|Y|         -7|                 -1.2345|01.01.2000 12:00:00|                2.75|hello     |Empty memo|"
[ "$got" = "$want" ] || { echo "display: got '$got'"; exit 1; }
