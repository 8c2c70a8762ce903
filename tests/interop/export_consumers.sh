#!/usr/bin/env bash
# Every export format loaded by its consumer: sqlite3, xmllint, csv, html.parser,
# python3-dbfread, ogrinfo (see export_consumers.py).
set -u
py=/usr/bin/python3
if ! [ -x "$py" ] || ! "$py" -c 'import dbf, dbfread' 2>/dev/null; then
  echo "python3-dbf or python3-dbfread is missing: skipped"
  exit 77
fi
for tool in sqlite3 xmllint ogrinfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
here=$(cd "$(dirname "$0")" && pwd)
zelt=${ZELT_BIN_DIR:?}/zelt
[ -x "$zelt" ] || { echo "zelt not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELT_HOME=$work/home
mkdir -p "$ZELT_HOME"
"$py" "$here/export_consumers.py" "$zelt" "$work"
