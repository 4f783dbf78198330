# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts: signal_child SIGNAL PID sends SIGNAL (0 only asks whether it lives) to
# PID when PID is a live child of this shell, and otherwise sends nothing and fails. kill itself
# takes 0 and negative numbers for a whole process group, or every process there is.
signal_child() {
    local signal=$1 pid=$2 stat rest fields
    if [[ ! $pid =~ ^[1-9][0-9]*$ ]]; then
        echo "refused to signal '$pid': not a process id" >&2
        return 1
    fi
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
    # The name in brackets may hold blanks; the state and the parent follow the last bracket.
    rest=${stat##*) }
    read -r -a fields <<<"$rest"
    [[ ${fields[0]} != Z && ${fields[1]} == "$$" ]] || return 1
    kill "-$signal" "$pid"
}
