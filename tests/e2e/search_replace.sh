#!/usr/bin/env bash
# The real zelt in a real terminal (tmux): F7 finds a city ignoring case, Alt+F7 says it is
# not found again, Ctrl+F7 replaces it with "All", Ctrl+S sorts by the city's column. The
# table changes in that one field only, and zelt.ini keeps the search keys.
set -u
source "$(dirname "$0")/viewer_lib.bash"
start_on_sample

keys F7
wait_for "Ignore case"
keys C-y rome Enter
wait_for "6 / 8"  # Maria Rossi of Rome; the fifth record is a deleted one
keys M-F7
wait_for "not found..."
keys Enter

keys C-F7
wait_for "Replace"
keys C-y Rome Tab C-y Roma Enter
wait_for "Yes"
keys Right Right Enter
wait_for "not found..."
keys Enter
sleep 0.3
check "the new text is shown" "Roma"

keys C-s
wait_for "By several fields"
keys Enter
sleep 0.5
berlin=$(screen | grep -n "Hans Mueller" | head -n 1 | cut -d: -f1)
anna=$(screen | grep -n "Anna Karenina" | head -n 1 | cut -d: -f1)
if [ -z "$berlin" ] || [ -z "$anna" ] || [ "$berlin" -ge "$anna" ]; then
  echo "FAIL: after the sort by CITY, Berlin does not come before Moscow:"
  screen
  failures=$((failures + 1))
fi

keys Escape
wait_for "zelt-exit:0"

grep -q "SExpression=Rome" "$work/home/zelt.ini" || { echo "FAIL: SExpression not saved"; failures=$((failures + 1)); }
grep -q "RExpression=Roma" "$work/home/zelt.ini" || { echo "FAIL: RExpression not saved"; failures=$((failures + 1)); }
# Only CITY of the sixth record changed.
if ! /usr/bin/python3 - "$work/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbf" <<'EOF'; then
import sys
new, old = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
header = int.from_bytes(old[8:10], 'little'); length = int.from_bytes(old[10:12], 'little')
diff = [i for i in range(len(old)) if old[i] != new[i]]
at = header + 5 * length
changed = new[at:at + length]
assert len(new) == len(old), "size changed"
assert diff and all(at <= i < at + length for i in diff), "bytes outside the sixth record changed: %r" % diff[:8]
assert b"Roma " in changed and b"Rome" not in changed, changed
EOF
  echo "FAIL: the table's bytes"
  failures=$((failures + 1))
fi
finish
