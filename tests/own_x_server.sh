#!/bin/sh
# SPDX-License-Identifier: LGPL-3.0-or-later
# own_x_server.sh XVFB PROGRAM [ARGS...]: runs PROGRAM on an Xvfb of its own, whatever DISPLAY names, and
# exits with its status. For the tests that grab the screen: no window of another program, test or person
# can stand over theirs. Xvfb picks a free display number itself (-displayfd), so that servers started at
# once never race for one.
set -eu
xvfb=$1
shift
dir=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
"$xvfb" -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
server=$!
read -r number <"$dir/display" || { echo "own_x_server.sh: Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
status=0
DISPLAY=:$number "$@" || status=$?
exit "$status"
