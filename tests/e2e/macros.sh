#!/bin/bash
# Keyboard macros in a real terminal: Ctrl+Del records, the prompt binds F11, F11 replays;
# rebinding F11 to a macro that goes through the memo editor and its save question
# replaces the macro and rewrites zelt.mac with one line; a hand-written zelt.mac (CR LF,
# comments, bad tokens, a key bound twice) is read at the next start.
source "$(dirname "$0")/viewer_lib.bash"
PY=/usr/bin/python3
cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbt" "$work/"
mac="$work/home/zelt.mac"

start_shell
run_zelt sample.dbf
wait_for "1 / 8" || exit 1

# Record Down Down, bind F11.
keys C-DC Down Down C-DC
wait_for "Press the desire key"
keys F11
sleep 0.3
check_not prompt-closed "Press the desire key"
check recorded-moves "3 / 8"
[ "$(cat "$mac")" = "$(printf '0x8500:\t0x5000, 0x5000, \r')" ] || { echo "FAIL: zelt.mac: $(od -c "$mac")"; failures=$((failures + 1)); }
keys C-Home
wait_for "1 / 8"
keys F11
wait_for "3 / 8"

# Esc at the prompt drops a recording; the file stays as it was.
cp "$mac" "$work/mac.before"
keys C-DC Up C-DC
wait_for "Press the desire key"
keys Escape
sleep 0.3
cmp -s "$mac" "$work/mac.before" || { echo "FAIL: Esc at the prompt changed zelt.mac"; failures=$((failures + 1)); }

# Rebind F11: open the memo, type Z, Esc, "Save" at the question.
keys C-Home
wait_for "1 / 8"
keys C-DC Space
wait_for "Memo editor"
keys Z Escape
wait_for "You've made changes since the last save."
keys Enter
sleep 0.3
keys C-DC
wait_for "Press the desire key"
keys F11
sleep 0.3
[ "$(wc -l < "$mac")" -eq 1 ] || { echo "FAIL: rebinding left $(wc -l < "$mac") lines"; failures=$((failures + 1)); }
grep -q '^0x8500:	0x3920, 0x2c5a, 0x011b, 0x1c0d, ' "$mac" || { echo "FAIL: rebound macro: $(cat "$mac")"; failures=$((failures + 1)); }
# Replayed on the third record: its memo gets the Z too.
keys Down Down
wait_for "3 / 8"
keys F11
sleep 0.5
check_not replay-closed "Memo editor"
keys Escape
wait_for "zelt-exit:0"
"$PY" - "$work/sample.dbf" <<'PYEOF' || failures=$((failures + 1))
import sys, dbfread
rows = list(dbfread.DBF(sys.argv[1], encoding='cp866'))
notes = [r['NOTES'] or '' for r in rows]
assert notes[0].startswith('Z') and not notes[0].startswith('ZZ'), notes[0][:20]
assert not notes[1].startswith('Z'), notes[1][:20]
assert notes[2].startswith('Z'), notes[2][:20]
PYEOF

# A file written by hand: CR LF, comments, bad tokens skipped, F11 bound twice (the later
# wins: End, which goes to the last column, is not it; Down three times is).
printf '; macros\r\n\r\n0x8500:\t0x4f00\r\n0x8500: zz, 0x5000, 0x123456, 0x5000,0x5000\r\n0x0000: 0x5000\r\n' > "$mac"
run_zelt sample.dbf
wait_for "1 / 8" || exit 1
keys F11
wait_for "4 / 8"
keys Escape
wait_for "zelt-exit:0"
finish
