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
# The committed sample is exactly what its generator makes (when the generator is built).
if [ -x "$bin/bench/make_sample" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$bin/bench/make_sample" "$work/sample.dbf" >/dev/null || { echo "FAIL: make_sample failed"; exit 1; }
  for ext in dbf dbt; do
    cmp -s "$work/sample.$ext" "${sample%.dbf}.$ext" || { echo "FAIL: sample.$ext differs from make_sample's"; exit 1; }
  done
fi
echo "sample table ok"
