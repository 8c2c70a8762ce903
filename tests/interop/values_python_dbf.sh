#!/bin/bash
# Values python3-dbf writes into a Visual FoxPro table (N, F, D, L, I, Y, T, B) show in
# ZELT as the display rules say, under the day-first, month-first and year-first formats.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c "import dbf" 2>/dev/null || { echo "python3-dbf missing"; exit 77; }
DUMP="$ZELT_BIN_DIR/tests/values_dump"
[ -x "$DUMP" ] || { echo "values_dump not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$PY" - "$work/vfp.dbf" <<'PYEOF' || exit 1
import datetime, decimal, sys
import dbf
t = dbf.Table(sys.argv[1], 'n N(5,2); z N(10,0); f F(8,3); d D; l L; i I; y Y; t T; b B',
              dbf_type='vfp', on_disk=True)
t.open(dbf.READ_WRITE)
t.append((12.3, 42, 3.14159, datetime.date(1999, 12, 31), True, -7, decimal.Decimal('-1.2345'),
          datetime.datetime(2000, 1, 1, 12, 0, 0), 2.75))
t.append((-1.5, -123456789, -0.5, datetime.date(2024, 2, 29), False, 2147483646,
          decimal.Decimal('123456789012.3456'), datetime.datetime(2024, 2, 29, 23, 59, 58), -1e10))
t.append((None, None, None, None, None, None, None, None, None))
t.close()
PYEOF

fail=0
# The numbers never given are blanks in the file; a reader reports them as null, and ZELT
# shows them blank (the I, Y and B types have no blank form and hold 0).
if "$PY" -c "import dbfread" 2>/dev/null; then
  nulls=$("$PY" -c "import dbfread, sys; r = list(dbfread.DBF(sys.argv[1], ignore_missing_memofile=True))[2]; print(r['N'], r['Z'], r['F'])" "$work/vfp.dbf")
  [ "$nulls" = "None None None" ] || { echo "dbfread read the blank numbers as $nulls"; fail=1; }
fi
if command -v ogrinfo >/dev/null 2>&1; then
  nulls=$(ogrinfo -al -q "$work/vfp.dbf" 2>/dev/null | sed -n '/OGRFeature(vfp):2/,$p' | grep -cE '^  (N|Z|F) \(.*\) = \(null\)$')
  [ "$nulls" = 3 ] || { echo "GDAL read $nulls of the 3 blank numbers as null"; fail=1; }
fi
check() {  # format separator expected
  local got
  got=$("$DUMP" "$work/vfp.dbf" "$1" "$2") || { echo "values_dump failed"; fail=1; return; }
  if [ "$got" != "$3" ]; then
    echo "dateFormat $1 separator '$2':"
    diff <(echo "$3") <(echo "$got")
    fail=1
  fi
}

check 1 . "|12.30|        42|   3.142|31.12.1999|T|         -7|                 -1.2345|01.01.2000 12:00:00|                   3|
|-1.50|-123456789|  -0.500|29.02.2024|F| 2147483646|       123456789012.3456|29.02.2024 23:59:58|        -10000000000|
|     |          |        |          |?|          0|                  0.0000|                   |                   0|"

check 2 / "|12.30|        42|   3.142|12/31/1999|T|         -7|                 -1.2345|01/01/2000 12:00:00|                   3|
|-1.50|-123456789|  -0.500|02/29/2024|F| 2147483646|       123456789012.3456|02/29/2024 23:59:58|        -10000000000|
|     |          |        |          |?|          0|                  0.0000|                   |                   0|"

check 3 - "|12.30|        42|   3.142|1999-12-31|T|         -7|                 -1.2345|2000-01-01 12:00:00|                   3|
|-1.50|-123456789|  -0.500|2024-02-29|F| 2147483646|       123456789012.3456|2024-02-29 23:59:58|        -10000000000|
|     |          |        |          |?|          0|                  0.0000|                   |                   0|"

exit $fail
