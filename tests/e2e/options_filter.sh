#!/usr/bin/env bash
# Options, filter, quick filter and go-to in a real terminal, started with "/ro": the options
# dialog and Shift+F9 save zelt.ini, which Python's configparser reads with ReadOnly=0 (the
# switch holds for one run) and the page for unmarked tables; the filter narrows the view and
# its expression is saved; the table is never written.
set -u
source "$(dirname "$0")/viewer_lib.bash"
cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbt" "$work/"
sample_before=$(cat "$work/sample.dbf" "$work/sample.dbt" | md5sum)
start_shell
run_zelt /ro sample.dbf
wait_for "[0]sample.dbf" || exit 1

keys M-F1
wait_for "Table page"
check "options dialog" "Don't retain pos."
keys Enter
sleep 0.3
keys S-F9
sleep 0.3

keys M-F3
wait_for "Understand brackets in the filter expression literally"
keys "CITY=Moscow" Enter
sleep 0.5
check "filtered" "Anna Karenina"
check_not "other cities gone" "Jean Dupont"

# The quick filter on the NAME cell of the first row narrows the view to that record.
keys C-e
sleep 0.5
check "quick filter" "Anna Karenina"

keys M-F6
wait_for "Go to record #"
keys Enter
sleep 0.3

keys F10
wait_for "zelt-exit:0"

ini="$work/home/zelt.ini"
if ! /usr/bin/python3 - "$ini" <<'PY'
import configparser, sys
config = configparser.ConfigParser(interpolation=None)
config.read(sys.argv[1], encoding="latin-1")
options = config["Options"]
assert options["ReadOnly"] == "0", "ReadOnly=%s" % options["ReadOnly"]
assert options["TableCodePage"] == "0", options["TableCodePage"]
assert options["DateFormat"] in "0123", options["DateFormat"]
assert config["Filter"]["Expression"] == "CITY=Moscow", config["Filter"]["Expression"]
PY
then
  echo "FAIL: zelt.ini as configparser reads it:"
  cat "$ini"
  failures=$((failures + 1))
fi
sample_unchanged "options and filters"
finish
