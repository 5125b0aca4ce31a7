# Shared by the tests that drive hexlume view in a real terminal: a tmux
# server of this test's own, the screen as text, and waits with a bound.
source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || { echo "tmux is missing" >&2; exit 1; }

socket="hexlume-view-test-$$"
term() { tmux -L "$socket" "$@"; }
trap 'term kill-server 2>/dev/null; rm -rf "$scratch"' EXIT

# start_view COLUMNS ROWS SHELL-COMMAND: a new session running the command;
# the shell stays afterwards so that the screen can still be read. The old
# session goes only once the new one stands: a server left with no session
# exits, and a session asked of it while it does so is lost.
sessions=0
view=""
start_view() {
  local previous=$view
  sessions=$((sessions + 1))
  view="view$sessions"
  term new-session -d -s "$view" -x "$1" -y "$2" -c "$scratch" "$3; sleep 60"
  if [ -n "$previous" ]; then term kill-session -t "$previous" 2>/dev/null; fi
}

screen() { term capture-pane -p -t "$view"; }

# wait_for NAME PATTERN: polls the screen for up to 10 s; a miss ends the test.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qE -- "$2" && return 0
    sleep 0.1
  done
  fail "$1: the screen never showed /$2/"
  screen >&2
  exit 1
}

# wait_cursor NAME COLUMN: polls the terminal's cursor column for up to 10 s.
wait_cursor() {
  for _ in $(seq 100); do
    [ "$(term display -p -t "$view" '#{cursor_x}')" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$1: the cursor stayed at column $(term display -p -t "$view" '#{cursor_x}'), not $2"
  exit 1
}

keys() { term send-keys -t "$view" "$@"; }
type_text() { term send-keys -t "$view" -l "$1"; }
