#!/usr/bin/env bash
# The built zelt in text mode: usage text, "Filename required...", "Cannot open file" with its
# reason, unknown switches, batch repair lines and the exit codes, checked byte for byte on
# standard output and standard error.
set -u
zelt="${ZELT_BIN_DIR:?}/zelt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

# expect NAME WANTED_CODE WANTED_OUTPUT [WANTED_ERRORS] -- ARGS...
expect() {
  local name=$1 code=$2 want=$3 want_err=""
  shift 3
  if [ "$1" != "--" ]; then
    want_err=$1
    shift
  fi
  shift
  local got status
  got=$("$zelt" "$@" 2>"$work/stderr"; echo "exit:$?")
  status=${got##*exit:}
  got=${got%exit:*}
  if [ "$status" != "$code" ]; then
    echo "FAIL $name: exit code $status, wanted $code"
    failures=$((failures + 1))
  fi
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: output differs"
    diff <(printf '%s' "$want") <(printf '%s' "$got") | head -20
    failures=$((failures + 1))
  fi
  if [ "$(cat "$work/stderr"; echo x)" != "${want_err}x" ]; then
    echo "FAIL $name: standard error differs"
    diff <(printf '%s' "$want_err") "$work/stderr" | head -20
    failures=$((failures + 1))
  fi
}

usage=$(printf '%s\n' \
  "ZELT for Linux. Version 2.99.02 - viewer and editor of dBase, FoxPro and Visual FoxPro tables" \
  "(c) The ZELT developers. Sources, news and bug reports: see README.md of the ZELT sources" \
  "Use:" \
  $'\tZELT [switches] [filename.dbf]' \
  "Switches:" \
  $'\t/ro - Read Only mode' \
  $'\t/mo - Don\'t use mouse' \
  $'\t/cr - Create new database' \
  $'\t/ms - Modify structure' \
  $'\t/a[+] Auto-correct header' \
  $'\t/r+ - Review in reverse order' \
  $'\t/r- - Review in normal order' \
  $'\t/h  - This help' \
  $'\t--  - End of switches: names after it may begin with - or /' \
  "Export without the screen:" \
  $'\tZELT --export=FORMAT [--output=FILE] [--select=STATEMENT] [--records=LIST]' \
  $'\t     [--encoding=ENC] [--deleted] [--structure] [--header] filename.dbf' \
  $'\tFORMAT: text, clipper, foxpro, sql, html, dbf, xml or csv' \
  $'\tENC: asis, ansi, oem or utf-8 (default utf-8, for dbf asis)' \
  $'\tExit codes: 0 done, 1 wrong usage, 2 table cannot be opened, 3 output cannot be written' \
  $'\t--help    - This help' \
  $'\t--version - Version number'; echo x)
usage=${usage%x}

expect "zelt /h" 0 "$usage" -- /h
expect "zelt -?" 0 "$usage" -- -?
expect "zelt /H" 0 "$usage" -- /H
expect "zelt /ro" 0 $'Filename required...\n' -- /ro
expect "zelt /help" 1 "" "zelt: unknown switch '/help' (a name that begins with - or / goes after --)"$'\n'"$usage" -- /help
expect "zelt missing.dbf" 2 "Cannot open file: $work/missing.dbf..."$'\n' \
  "zelt: $work/missing.dbf: No such file or directory"$'\n' -- missing.dbf
expect "zelt /ro sub/../missing.dbf" 2 "Cannot open file: $work/missing.dbf..."$'\n' \
  "zelt: $work/missing.dbf: No such file or directory"$'\n' -- /ro sub/../missing.dbf
mkdir "$work/folder.dbf"
expect "zelt folder.dbf" 2 "Cannot open file: $work/folder.dbf..."$'\n' \
  "zelt: $work/folder.dbf: Is a directory"$'\n' -- folder.dbf

# A table that opens takes over the terminal: that is checked under tmux (viewer_*.sh).
cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "$work/SAMPLE.DBF"
cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "$work/Damaged.Dbf"
printf '\x63' | dd of="$work/Damaged.Dbf" bs=1 seek=4 conv=notrunc status=none  # claims 99 records
count() { od -An -tu4 -j4 -N4 "$1" | tr -d ' '; }
sample_before=$(md5sum < "$work/SAMPLE.DBF")
records=$(count "$work/SAMPLE.DBF")
# Batch mode says what it corrected and ends with code 0, matching names in any case: the
# damaged header is corrected on disk, the sound table is not written at all.
expect "zelt /a+ *.dbf" 0 "Damaged.Dbf: record count 99 -> $records"$'\n'"1 table corrected"$'\n' -- /a+ '*.dbf'
[ "$(count "$work/Damaged.Dbf")" = "$records" ] || {
  echo "FAIL batch mode: the damaged header says $(count "$work/Damaged.Dbf") records, wanted $records"
  failures=$((failures + 1))
}
[ "$(md5sum < "$work/SAMPLE.DBF")" = "$sample_before" ] || {
  echo "FAIL batch mode: the sound table was written"
  failures=$((failures + 1))
}

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all command-line checks passed"
