#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of every page of the window, in Russian and in English, for checking that nothing is
# clipped or overlaps.
#   scripts/screenshots.sh [BIN_DIR] [OUT_DIR]
# BIN_DIR holds kvx3180-programmer (default build/bin); the PNGs go to OUT_DIR (default: the
# folder screenshots beside BIN_DIR, so build/screenshots). Runs the window on a private Xvfb display from a scratch folder, so the user's
# default.cnt, settings file and running window are not touched.
set -euo pipefail
# shellcheck source=signal_child.sh
source "$(dirname "$0")/signal_child.sh"

root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
if [[ $# -gt 0 && -x "$1/kvx3180-programmer" ]]; then
    bin=$(cd "$1" && pwd)
    shift
fi
out=${1:-$(dirname "$bin")/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
program="$bin/kvx3180-programmer"
[[ -x $program ]] || { echo "screenshots: $program not found; build first" >&2; exit 1; }

# Tools: Xvfb for the display, xdotool to open the menus, ImageMagick to grab them and to lay
# the pages out on one sheet.
missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xdotool >/dev/null || missing+=(xdotool)
command -v import >/dev/null || missing+=(imagemagick)
if ((${#missing[@]})); then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    echo "screenshots: installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
        { "${sudo[@]}" apt-get update && "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

scratch=$(mktemp -d)
xvfb_pid=""
window_pid=""
cleanup() {
    [[ -n $window_pid ]] && signal_child TERM "$window_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && signal_child TERM "$xvfb_pid" 2>/dev/null || true
    [[ -n ${sim_pid:-} ]] && signal_child TERM "$sim_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A display number nobody uses.
display=99
while [[ -e /tmp/.X${display}-lock || -e /tmp/.X11-unix/X${display} ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display} ]] && break; sleep 0.1; done
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
# A runtime folder of our own: the single-instance lock of a window the user has open elsewhere
# does not stop this one.
mkdir -m 700 "$scratch/runtime" "$scratch/work"
export XDG_RUNTIME_DIR="$scratch/runtime"

# A simulated controller among the ports, for the port dialog's find.
sim_pid=""
if [[ -x $bin/kvx3180-sim ]]; then
    "$bin/kvx3180-sim" --link "$scratch/kvx-sim" </dev/null >"$scratch/sim.log" 2>&1 &
    sim_pid=$!
    for _ in $(seq 50); do [[ -e $scratch/kvx-sim ]] && break; sleep 0.1; done
    export KVX3180_PORTS="$scratch/kvx-sim"
fi

# One walk of the window in a language: every page in turn, the about box, the system check and
# the port dialog after a find, grabbed by the window itself; then the four menus, opened with
# the mouse. $1: ru or en; $2: the folder; the rest: the menu titles' x offsets in the menu bar.
walk() {
    local lang=$1 dir=$2
    shift 2
    mkdir -p "$dir"
    (cd "$scratch/work" && "$program" --lang "$lang" --screenshot-dir "$dir") >"$scratch/walk-$lang.log" 2>&1 || true
    local count
    count=$(find "$dir" -maxdepth 1 -name '[0-9][0-9]-*.png' | wc -l)
    if [[ $count -lt 31 ]]; then
        echo "screenshots: only $count page pictures ($lang); window output:" >&2
        cat "$scratch/walk-$lang.log" >&2
        return 1
    fi

    (cd "$scratch/work" && exec "$program" --lang "$lang") >"$scratch/menus-$lang.log" 2>&1 &
    window_pid=$!
    local win=""
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name "KVX3180" 2>/dev/null | head -1 || true)
        [[ -n $win ]] && break
        sleep 0.1
    done
    if [[ -n $win ]]; then
        sleep 0.5
        eval "$(xdotool getwindowgeometry --shell "$win")"
        local i=0 dx
        for dx in "$@"; do
            i=$((i + 1))
            xdotool mousemove "$((X + dx))" "$((Y + 8))" click 1
            sleep 0.4
            import -window root -crop "620x320+$((X - 10))+$((Y - 10))" "$dir/menu-$i.png" 2>/dev/null || true
            xdotool key Escape
            sleep 0.2
        done
    else
        echo "screenshots: the window did not appear; menus skipped ($lang)" >&2
    fi
    signal_child TERM "$window_pid" 2>/dev/null || true
    wait "$window_pid" 2>/dev/null || true
    window_pid=""

    # One sheet with all pages, for a quick look.
    montage "$dir"/[0-9][0-9]-*.png -tile 6x -geometry 286x361+4+4 "$dir/all-pages.png" 2>/dev/null || true
}

# Russian as always, in OUT_DIR; English beside it in OUT_DIR/en. Named, so that a language
# chosen in the window's menu does not change the pictures. Menu titles (small font): Файл,
# Настройка, Контроллер, ? and File, Settings, Controller, ?.
status=0
walk ru "$out" 18 72 150 205 || status=1
walk en "$out/en" 18 62 130 178 || status=1
if [[ -n $sim_pid ]]; then
    signal_child TERM "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    unset KVX3180_PORTS
fi
echo "screenshots: $(find "$out" -maxdepth 1 -name '*.png' | wc -l) pictures in $out," \
    "$(find "$out/en" -maxdepth 1 -name '*.png' | wc -l) in $out/en"
exit "$status"
