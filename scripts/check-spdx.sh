#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the source files whose first lines lack the licence tag; fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
while IFS= read -r file; do
    # The tag is the first line, or the second after a "#!" line.
    if ! head -n 2 "$file" | grep -qF "$tag"; then
        echo "check-spdx: $file lacks the line: $tag" >&2
        missing=1
    fi
done < <(
    echo CMakeLists.txt
    echo Makefile
    echo .ci/run
    echo data/completion/kvx3180-cli
    find src tests bench scripts data packaging -type f \( -name '*.cpp' -o -name '*.h' \
        -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' -o -name CMakeLists.txt \) | sort
)
exit "$missing"
