#!/usr/bin/env bash
# The windowing layer through the terminal backend: tv_demo runs in a private tmux server, keys
# and mouse reports go in, the captured screen and the pane's terminal modes are checked.
# Usage: tv_tmux_test.sh PATH/TO/tv_demo
set -euo pipefail

demo=$1
sock=""
work=$(mktemp -d "${TMPDIR:-/tmp}/wren-tv-e2e.XXXXXX")
unset TMUX

t() { tmux -L "$sock" "$@"; }
cleanup() {
    [[ -n $sock ]] && t kill-server >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    t capture-pane -p -t S >&2 2>/dev/null || true
    exit 1
}

screen_text() { t capture-pane -p -t S; }

# Polls the screen until it shows (or, with "!", no longer shows) a text.
wait_for() {
    local want=$1 negate=0
    if [[ $want == "!"* ]]; then negate=1; want=${want:1}; fi
    for _ in $(seq 1 100); do
        if screen_text | grep -qF -- "$want"; then
            [[ $negate == 0 ]] && return 0
        else
            [[ $negate == 1 ]] && return 0
        fi
        sleep 0.05
    done
    fail "waiting for ${1}"
}

# Polls until the program has ended: the shell around it has written its exit status. (tmux's
# own record of a pane's end is not reliable: now and then it leaves the child unreaped.)
wait_status() {
    for _ in $(seq 1 100); do
        [[ -s $work/status ]] && return 0
        sleep 0.05
    done
    fail "the program did not end"
}

# Each program gets its own server (a private socket name). The pane stays after the program
# ends (set before it starts, since a failed start ends at once), so its last screen and its
# terminal modes can be read.
printf 'set-option -g remain-on-exit on\n' >"$work/tmux.conf"
start() {
    sock="wren-tv-e2e-$$-$RANDOM"
    setsid -w tmux -L "$sock" -f "$work/tmux.conf" new-session -d -s S -x 80 -y 25 \
        -e TERM=tmux-256color "$1" </dev/null
}

# A mouse press and release in SGR form at a 0-based cell.
click() {
    local x=$(($1 + 1)) y=$(($2 + 1))
    t send-keys -t S -l $'\e'"[<0;${x};${y}M"
    t send-keys -t S -l $'\e'"[<0;${x};${y}m"
}

check_modes_restored() {
    local modes
    modes=$(t display -p -t S '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag}')
    [[ $modes == "0 0 0 0" ]] || fail "terminal modes left on after exit: $modes"
    if screen_text | grep -qF "Alt-X Exit"; then fail "the screen was not given back"; fi
}

# 1. Keys: F10, arrows and Enter work the menu; Enter closes the box; Alt+X ends with status 0.
start "sh -c '\"$demo\"; echo \$? > \"$work/status\"'"
wait_for "Alt-X Exit"
wait_for "File  Edit"
t send-keys -t S F10
t send-keys -t S Down
wait_for "Message     F2"
t send-keys -t S Down
t send-keys -t S Up
t send-keys -t S Enter
wait_for "Demo message"
wait_for "Information"
t send-keys -t S Enter
wait_for "!Demo message"

# 2. The mouse opens the menu and chooses an item; typed UTF-8 goes through the input line.
click 3 0
wait_for "Name...     F3"
click 5 3
wait_for "Name:"
t send-keys -t S -l "héllo wörld"
t send-keys -t S Enter
wait_for "You typed: héllo wörld"
t send-keys -t S Enter
wait_for "!You typed"

# 3. A resize redraws: the status line follows the bottom, also below 80x24.
for size in "100 30" "60 20" "80 25"; do
    read -r cols rows <<<"$size"
    t resize-window -t S: -x "$cols" -y "$rows"
    for _ in $(seq 1 100); do
        last=$(screen_text | sed -n "${rows}p")
        [[ $last == " Alt-X Exit"* ]] && break
        sleep 0.05
    done
    [[ $last == " Alt-X Exit"* ]] || fail "no status line on row $rows after resizing to $size"
done

t send-keys -t S M-x
wait_status
[[ $(cat "$work/status") == 0 ]] || fail "exit status $(cat "$work/status")"
check_modes_restored
t kill-server

# 4. SIGTERM restores the terminal and ends the program by that signal (status 128 + 15). The
# program runs in the background of its shell to be signalled alone; fd 3 hands it the terminal.
rm -f "$work/status"
start "sh -c 'exec 3<&0; \"$demo\" 0<&3 3<&- & echo \$! > \"$work/pid\"; wait \$!; echo \$? > \"$work/status\"'"
wait_for "Alt-X Exit"
kill -TERM "$(cat "$work/pid")"
wait_status
[[ $(cat "$work/status") == 143 ]] || fail "not ended by SIGTERM: status $(cat "$work/status")"
check_modes_restored
t kill-server

# 5. A start that cannot work prints one line naming $TERM and fails.
rm -f "$work/status"
start "sh -c 'TERM=no-such-terminal \"$demo\" 2> \"$work/err\"; echo \$? > \"$work/status\"'"
wait_status
[[ $(cat "$work/status") != 0 ]] || fail "an unknown TERM did not fail"
[[ $(wc -l < "$work/err") == 1 ]] || fail "expected one line, got: $(cat "$work/err")"
grep -qF '"no-such-terminal"' "$work/err" || fail "the message does not name TERM: $(cat "$work/err")"
t kill-server

if TERM=xterm "$demo" </dev/null >/dev/null 2>"$work/err"; then fail "started without a terminal"; fi
grep -qF "TERM=xterm" "$work/err" || fail "no-terminal message: $(cat "$work/err")"

echo "PASS"
