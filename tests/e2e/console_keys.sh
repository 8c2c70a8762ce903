#!/usr/bin/env bash
# Keys typed into a real terminal (tmux) reach the program as the right key codes:
# function keys with Shift/Ctrl/Alt, Alt+letters, cursor and editing keys, Ctrl+letters,
# a lone Esc; F1 goes to help and never reaches the caller.
set -u
. "$(dirname "$0")/console_common.bash"

start_driver
while read -r name code; do
  expect_key "$name" "$code"
done <<'KEYS'
F2 3C00
F5 3F00
F10 4400
F11 8500
F12 8600
S-F3 5600
S-F10 5D00
C-F4 6100
C-F10 6700
M-F6 6D00
M-F10 7100
S-F12 8800
C-F12 8A00
M-x 2D00
M-a 1E00
M-1 7800
Up 4800
Down 5000
Left 4B00
Right 4D00
Home 4700
End 4F00
PPage 4900
NPage 5100
IC 5200
DC 5300
C-Left 7300
C-Right 7400
C-Up 8D00
C-Home 7700
M-Up 9800
Escape 011B
C-e 1205
C-r 1312
Tab 0F09
BTab 0F00
Enter 1C0D
BSpace 0E08
a 1E61
Z 2C5A
KEYS

# F1 is served inside the wait: help for context 10, and the next key is the caller's.
tm send-keys -t zc F1
wait_log "help 10"
expect_key b 3062

tm send-keys -t zc q
wait_log done

# With tmux's extended keys on, the program's modifyOtherKeys request is honoured and keys
# a plain terminal merges arrive apart.
start_driver
tm set -s extended-keys on
while read -r name code; do
  expect_key "$name" "$code"
done <<'KEYS'
C-Tab 9400
C-S-Tab 9409
C-Enter 1C0A
C-S-e 12F5
C-e 1205
M-Enter 1C00
F3 3D00
KEYS
tm send-keys -t zc q
wait_log done
echo "console keys: ok"
