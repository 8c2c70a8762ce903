#!/usr/bin/env bash
# The sample table that "scripts/run.sh" opens is a sound dBase III table with its memo file:
# the engine opens it without header errors, with the fields and records it was made with.
set -u
bin=${ZELT_BIN_DIR:?}
for dir in "$bin/tests" "$bin"; do
  [ -x "$dir/zelt_describe" ] && describe="$dir/zelt_describe" && break
done
sample="${ZELT_SOURCE_DIR:?}/data/sample.dbf"
want='version 0x83
variant dBase III
records 8
errors 0
memo sample.dbt
field NAME C 24 0
field CITY C 16 0
field BORN D 8 0
field SALARY N 10 2
field ACTIVE L 1 0
field NOTES M 10 0'
got=$("${describe:?zelt_describe not built}" "$sample")
if [ "$got" != "$want" ]; then
  echo "FAIL: the sample table reads differently"
  diff <(echo "$want") <(echo "$got")
  exit 1
fi
memo="${sample%.dbf}.dbt"
# dBase III memo file: next free block (little-endian) at 0, texts in 512-byte blocks.
size=$(stat -c %s "$memo")
next=$(od -An -tu4 -N4 "$memo" | tr -d ' ')
if [ $((size % 512)) -ne 0 ] || [ $((next * 512)) -ne "$size" ]; then
  echo "FAIL: memo file of $size bytes with next free block $next"
  exit 1
fi
echo "sample table ok"
