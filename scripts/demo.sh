#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make demo: the programmer's window attached to a simulated controller, no hardware needed.
#
#   bash scripts/demo.sh BIN_DIR
#
# Works in ./demo (created when missing): starts kvx3180-sim on a pseudo-terminal, pacing its
# replies at 4800 baud, with a symbolic link ./demo/kvx3180-port to the device; writes the demo
# folder's program settings file naming that link; starts the window there. Closing the window
# stops the simulator. The simulator reads its console commands from this terminal meanwhile
# ("help" lists them; "fault write:badchecksum:1" or "hangup" show the window's error texts;
# "level 0 200" stops input 1's swing at 200).
set -euo pipefail
# shellcheck source=signal_child.sh
source "$(dirname "$0")/signal_child.sh"

bin=$(cd "${1:-build/bin}" && pwd)
for program in kvx3180-sim kvx3180-programmer; do
    if [ ! -x "$bin/$program" ]; then
        echo "demo: $bin/$program is missing; run make build first" >&2
        exit 1
    fi
done

mkdir -p demo
cd demo
link="$PWD/kvx3180-port"
rm -f "$link"

# The program settings file: the header, port number 2, the end marker 0x20B84285 stored
# little-endian, then the whole port name, which the window takes in place of the number.
printf '[DODIrevCfg]\002\205\102\270\040%s' "$link" >DODIrev.cfg

# The simulator keeps this terminal as its console (a background job would get /dev/null).
# Input 1's level swings slowly and input 3's quickly, so the input pages' charts have a story.
"$bin/kvx3180-sim" --pace --link "$link" --level-wave 0:90:130:120 --level-wave 2:60:200:20 <&0 &
sim=$!
stop_sim() {
    signal_child TERM "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
}
trap stop_sim EXIT
trap 'exit 130' INT TERM

for _ in $(seq 100); do
    [ -e "$link" ] && break
    if ! signal_child 0 "$sim" 2>/dev/null; then
        echo "demo: the simulator did not start" >&2
        exit 1
    fi
    sleep 0.05
done
if [ ! -e "$link" ]; then
    echo "demo: no link $link from the simulator" >&2
    exit 1
fi

echo "demo: the window uses the simulated controller on $link"
"$bin/kvx3180-programmer"
