#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests that run pieces as an ordinary user, from a clone whose parent folder only its owner
# may enter (as a clone in root's home is): a child that reaches into the source or build tree
# instead of its own world-readable copies fails here. Run by CI after make test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
private=$(mktemp -d "$root/build-private.XXXXXX")
trap 'rm -rf "$private"' EXIT
chmod 0700 "$private"
git clone -q "$root" "$private/clone"
cd "$private/clone"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVX_GUI=OFF >/dev/null
cmake --build build -j "$jobs" --target cli_tests files_tests kvx3180-cli kvx3180-sim
export KVX_BIN_DIR="$PWD/build/bin"
# The suites that hold them, whole: a new ordinary-user test there is covered without a list.
timeout 600 build/bin/files_tests --gtest_brief=1
timeout 600 build/bin/cli_tests --gtest_brief=1
echo "test-from-private-folder: passed from $private (mode 0700)"
