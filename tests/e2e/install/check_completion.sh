#!/bin/bash
# wrenpick's completion as a user meets it: installed by the README's line into ~/.local of a
# scratch home, found there by bash-completion's loader on the first Tab, never sourced by hand.
#   check_completion.sh BUILD_DIR
# Checks what Tab offers (every option of `wrenpick --help`, a folder after -C), that it offers
# nothing and prints nothing when wrenpick is not on PATH or fails, that a Tab in a sig folder
# writes no sig, and one real Tab in an interactive bash in tmux.
# Exit 77 (skipped) without the bash-completion package.
set -u
build=$1
framework=/usr/share/bash-completion/bash_completion
if [ ! -f "$framework" ]; then
    echo "bash-completion is not installed (Debian package bash-completion): skipped"
    exit 77
fi

scratch=$(mktemp -d)
socket=wren-completion-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
# No blank in this home's name: bash-completion splits the path of ~/.local/share at blanks.
export HOME=$scratch/home
mkdir -p "$HOME"
if ! cmake --install "$build" --prefix "$HOME/.local" --strip >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "the install failed"
    exit 1
fi
unset BASH_COMPLETION_USER_DIR XDG_DATA_HOME XDG_DATA_DIRS
userPath=$HOME/.local/bin:$PATH

status=0
fail() {
    echo "$*"
    status=1
}

# A sig folder to press Tab in: the completion runs wrenpick --help there, which must not pick.
folder=$scratch/sigs
mkdir -p "$folder/sig folder" "$folder/other"
printf 'SIGS.DB\r\nACTIVE.SIG\r\n\r\n' >"$folder/SIGSDB.CFG"
printf 'one\0two\0' >"$folder/SIGS.DB"
cd "$folder" || exit 1

# What Tab offers after the words given (the last one is completed), one per line, sorted; what
# the completion printed itself goes to $scratch/printed. Each call is a new bash, as a new
# terminal is, with PATH as given.
offers() {
    local path=$1
    shift
    PATH=$path bash --norc --noprofile -c '
        . '"$framework"' >/dev/null 2>&1
        compopt() { :; }    # outside a real Tab there is no completion to change
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}; COMPREPLY=()
        _completion_loader "$1"
        registered=$(complete -p "$1" 2>/dev/null) || { echo "no completion for $1" >&2; exit 1; }
        function=${registered#*-F }; function=${function%% *}
        "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"
    ' offers "$@" 2>"$scratch/printed" | sed '/^$/d' | sort
}

# The options of --help, from the program itself: Tab offers each of them.
want=$("$HOME/.local/bin/wrenpick" --help | grep -o -- '--[a-z-]*=\?' | sort -u)
[ "$(wc -l <<<"$want")" -ge 8 ] || fail "wrenpick --help lists too few options: $want"
got=$(offers "$userPath" wrenpick --)
[ "$got" = "$want" ] || fail "wrenpick --<Tab>: offered $(echo $got), not $(echo $want)"
[ -s "$scratch/printed" ] && fail "wrenpick --<Tab> printed: $(cat "$scratch/printed")"

# One case a line: the words typed, then what Tab must offer (blank-separated; "" for nothing).
while IFS='|' read -r words expected; do
    eval "set -- $words"
    got=$(offers "$userPath" "$@")
    [ "$(echo $got)" = "$expected" ] || fail "$words<Tab>: offered '$(echo $got)', not '$expected'"
    [ -s "$scratch/printed" ] && fail "$words<Tab> printed: $(cat "$scratch/printed")"
done <<'EOF'
wrenpick --he|--help
wrenpick --no|--no-repeat
wrenpick -C ""|other sig folder
wrenpick --directory=""|other sig folder
wrenpick -C s|sig folder
wrenpick --version ""|
wrenpick -h ""|
wrenpick --max-lines=""|
EOF

# Not on PATH: nothing offered, nothing printed.
got=$(offers "/usr/bin:/bin" wrenpick --)
[ -z "$got" ] || fail "wrenpick not on PATH: offered $(echo $got)"
[ -s "$scratch/printed" ] && fail "wrenpick not on PATH: printed $(cat "$scratch/printed")"

# A wrenpick that fails (here: one that reports an error and ends with status 1): the same.
mkdir "$scratch/broken"
printf '#!/bin/sh\necho "wrenpick: cannot run: --help was refused" >&2\nexit 1\n' \
    >"$scratch/broken/wrenpick"
chmod 0755 "$scratch/broken/wrenpick"
got=$(offers "$scratch/broken:$userPath" wrenpick --)
[ -z "$got" ] || fail "a failing wrenpick: offered $(echo $got)"
[ -s "$scratch/printed" ] && fail "a failing wrenpick: printed $(cat "$scratch/printed")"

# None of those Tabs picked a sig in the folder it was pressed in.
[ -e "$folder/ACTIVE.SIG" ] && fail "a Tab wrote $folder/ACTIVE.SIG"

# A real Tab: an interactive bash in tmux, with bash-completion as Debian's bash.bashrc loads it.
if command -v tmux >/dev/null; then
    printf '. %s\nPS1="$ "\n' "$framework" >"$scratch/bashrc"
    tmux -L "$socket" -f /dev/null new-session -d -s s -x 100 -y 10 -c "$folder" \
        "env PATH='$userPath' HOME='$HOME' bash --noprofile --rcfile '$scratch/bashrc' -i"
    prompt=0
    for _ in $(seq 100); do
        tmux -L "$socket" capture-pane -p -t s | grep -q '^\$' && { prompt=1; break; }
        sleep 0.1
    done
    [ $prompt = 1 ] || fail "tmux: no prompt: $(tmux -L "$socket" capture-pane -p -t s)"
    tmux -L "$socket" send-keys -t s -l 'wrenpick --vers'
    tmux -L "$socket" send-keys -t s Tab
    completed=0
    for _ in $(seq 100); do
        tmux -L "$socket" capture-pane -p -t s | grep -q '^\$ wrenpick --version *$' && {
            completed=1
            break
        }
        sleep 0.1
    done
    [ $completed = 1 ] ||
        fail "tmux: wrenpick --vers<Tab> became: $(tmux -L "$socket" capture-pane -p -t s)"
fi

[ $status -eq 0 ] && echo "completion of wrenpick: as expected"
exit $status
