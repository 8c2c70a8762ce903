#!/bin/bash
# cmake --install into a temporary prefix: the binary, the help table and the manual page
# land in their places; the installed binary, run from there with an empty per-user
# directory, finds its help in ../share/zelt (F1 shows the browse topic); man -l renders
# the page with its sections.
source "$(dirname "$0")/viewer_lib.bash"
prefix="$work/prefix"
cmake --install "$ZELT_BIN_DIR" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
for f in bin/zelt share/zelt/help/english.dbf share/zelt/help/english.dbt share/man/man1/zelt.1; do
  [ -f "$prefix/$f" ] || { echo "FAIL: $f not installed"; failures=$((failures + 1)); }
done
cmp -s "$prefix/share/zelt/help/english.dbf" "$ZELT_BIN_DIR/help/english.dbf" || { echo "FAIL: installed help differs"; failures=$((failures + 1)); }

if command -v man >/dev/null 2>&1; then
  page=$(MANPAGER=cat MANWIDTH=80 man -l "$prefix/share/man/man1/zelt.1" 2>&1)
  for section in NAME SYNOPSIS SWITCHES KEYS FILES ENVIRONMENT "--export=FORMAT" "zelt.mac"; do
    grep -qF -- "$section" <<<"$page" || { echo "FAIL: man page lacks $section"; failures=$((failures + 1)); }
  done
fi

cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbt" "$work/"
zelt="$prefix/bin/zelt"
start_shell
run_zelt sample.dbf
wait_for "1 / 8" || exit 1
keys F1
wait_for "Help: Browsing the table"
keys Escape
sleep 0.3
keys Escape
wait_for "zelt-exit:0"
finish
