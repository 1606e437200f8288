#!/usr/bin/env bash
# Plays the game against its own operations server on loopback: starts BUILD_DIR/ops-server on a
# free port with its data in BUILD_DIR/ops-data/, points the game at it with --ops-url, and stops
# the server when the game ends, however it ends.
#
#   scripts/play.sh BUILD_DIR [game arguments...]
#
# HT_PLAY_GAME replaces the game's command (the script's own checks use it).
set -euo pipefail

build=${1:?usage: scripts/play.sh BUILD_DIR [game arguments...]}
shift
game=${HT_PLAY_GAME:-$build/highway-throttle}
data=$build/ops-data
mkdir -p "$data"

out=$data/ops-server.out
log=$data/ops-server.log
: >"$out"
"$build/ops-server" --port 0 --data "$data" >"$out" 2>"$log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

# The server's first line is "port N", written once it listens.
port=
for _ in $(seq 1 200); do
  if read -r word number <"$out" 2>/dev/null && [ "$word" = port ]; then
    port=$number
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "play: the operations server did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "play: the operations server named no port; see $log" >&2
  exit 1
fi

echo "play: operations server at http://127.0.0.1:$port (log: $log)"
"$game" --ops-url "http://127.0.0.1:$port" "$@"
