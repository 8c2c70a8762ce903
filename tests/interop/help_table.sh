#!/bin/bash
# The built help table, read by python3-dbfread: a topic for every context number the
# sources use, unique titles, printable ASCII that fits the help window, no empty topic.
# Building it twice from the same source gives the same bytes.
set -euo pipefail
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c 'import dbfread' 2>/dev/null || { echo "python3-dbfread missing"; exit 77; }
: "${ZELT_BIN_DIR:?}" "${ZELT_SOURCE_DIR:?}"
"$PY" "$ZELT_SOURCE_DIR/tests/interop/help_table_check.py" "$ZELT_BIN_DIR/help/english.dbf" "$ZELT_SOURCE_DIR/src"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ZELT_BIN_DIR/make_help_table" "$ZELT_SOURCE_DIR/data/help/english.txt" "$work/again.dbf"
cmp "$work/again.dbf" "$ZELT_BIN_DIR/help/english.dbf"
cmp "$work/again.dbt" "$ZELT_BIN_DIR/help/english.dbt"

# A source the tool must refuse: a line wider than the window, a title used twice, a
# non-ASCII byte. Nothing is written for it.
printf '.topic 1 A\n%070d\n' 0 > "$work/wide.txt"
printf '.topic 1 A\ntext\n.topic 2 A\ntext\n' > "$work/twice.txt"
printf '.topic 1 A\nt\xe9xt\n' > "$work/byte.txt"
for bad in wide twice byte; do
  if "$ZELT_BIN_DIR/make_help_table" "$work/$bad.txt" "$work/$bad.dbf" 2>/dev/null; then
    echo "FAIL: $bad source accepted"; exit 1
  fi
  [ ! -e "$work/$bad.dbf" ] || { echo "FAIL: $bad source wrote a table"; exit 1; }
done
echo ok
