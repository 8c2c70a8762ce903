#!/usr/bin/env bash
# The screen in a real terminal (tmux): box characters and colours arrive, the message box
# draws and answers, Alt+F5 shows the shell's screen until a key, and after the program
# ends the shell's screen is back as it was.
set -u
. "$(dirname "$0")/console_common.bash"

start_driver
wait_pane "CONSOLE DRIVER"
grep -qx "size 80x25" "$log" || fail "geometry: $(head -n 1 "$log")"
pane=$(tm capture-pane -p -t zc)
line0=$(printf '%s\n' "$pane" | sed -n 1p)
[ "$line0" = "╔$(printf '═%.0s' $(seq 1 78))╗" ] || fail "top frame: $line0"
printf '%s\n' "$pane" | sed -n 3p | grep -qF "┌───" || fail "single frame"
printf '%s\n' "$pane" | grep -qF "Привет ►OK◄" || fail "CP866 text and pictures"
printf '%s\n' "$pane" | sed -n 25p | grep -q "^╚═*╝$" || fail "bottom frame"

# Colours: the frame is bright white on blue (0x1F), the inner box black on cyan (0x30).
colours=$(tm capture-pane -p -e -t zc)
printf '%s\n' "$colours" | sed -n 1p | grep -q $'\e\\[[0-9;]*97[;m]' || fail "bright white"
printf '%s\n' "$colours" | sed -n 1p | grep -q $'\e\\[[0-9;]*44[;m]' || fail "blue background"
printf '%s\n' "$colours" | sed -n 4p | grep -q $'\e\\[[0-9;]*46[;m]' || fail "cyan background"

# A resize measures the screen again (rows stay at least 25, the rest is clipped) and ends
# the wait, so the driver draws itself at the new size.
tm resize-window -t zc -x 60 -y 20
wait_log "size 60x25"
wait_pane "╔$(printf '═%.0s' $(seq 1 58))╗"
tm resize-window -t zc -x 90 -y 27
wait_log "size 90x27"
wait_pane "$(printf '═%.0s' $(seq 1 88))╗"
pane=$(tm capture-pane -p -t zc)
printf '%s\n' "$pane" | sed -n 1p | grep -qx "╔═*╗" || fail "top frame at 90 columns"
printf '%s\n' "$pane" | sed -n 27p | grep -qx "╚═*╝" || fail "bottom frame on row 27"
tm resize-window -t zc -x 80 -y 25
for _ in $(seq 1 100); do [ "$(grep -cx 'size 80x25' "$log")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -cx 'size 80x25' "$log")" -ge 2 ] || fail "no redraw back at 80x25"
sleep 0.3

# The message box: rows 9-15, Cancel selected first (style 256), Left then Enter gives 0.
tm send-keys -t zc m
wait_pane " Attention "
pane=$(tm capture-pane -p -t zc)
printf '%s\n' "$pane" | sed -n 10p | grep -qF "╔═" || fail "box top on row 9"
printf '%s\n' "$pane" | sed -n 10p | grep -qF " Attention " || fail "title on row 9"
printf '%s\n' "$pane" | sed -n 12p | grep -qF " Do you wish to zap database? " || fail "text on row 11"
printf '%s\n' "$pane" | sed -n 15p | grep -qF "►      OK      ◄  ►    Cancel    ◄" || fail "buttons on row 14"
colours=$(tm capture-pane -p -e -t zc | sed -n 15p)
printf '%s\n' "$colours" | grep -qE $'(97;44m|97m\e\\[44m)►    Cancel' || fail "selected button colours: $colours"
printf '%s\n' "$colours" | grep -qE $'(34;47m|34m\e\\[47m)║  ►      OK' || fail "box colours: $colours"
tm send-keys -t zc Left Enter
wait_log "box 0"
wait_pane_gone "Attention"

# Alt+F5: the shell's screen until a key, which is consumed.
tm send-keys -t zc M-F5
wait_pane "SHELL-BEFORE"
tm capture-pane -p -t zc | grep -qF "CONSOLE DRIVER" && fail "user screen still shows the program"
tm send-keys -t zc z
wait_pane "CONSOLE DRIVER"
grep -q '^key 2C7A' "$log" && fail "the key that closed the user screen reached the program"

# Quit: the shell's screen is back, with nothing of the program on it.
tm send-keys -t zc q
wait_log done
check_shell_restored 0
echo "console screen: ok"
