#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make deb: builds the programs without the tests, with Debian's hardening flags, in BUILD_DIR
# and packs them with CPack; the .deb is copied into the current folder.
#
#   [JOBS=N] bash packaging/build-deb.sh BUILD_DIR     (N parallel jobs; all cores by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}

# dpkg-dev: dpkg-buildflags and dpkg-shlibdeps, which computes the package's dependencies;
# file: how CPack finds the programs to hand to dpkg-shlibdeps.
bash scripts/deps.sh dpkg-dev file

# Debian's hardening flags, with immediate binding (bindnow) too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
if [ ! -f "$build/build.ninja" ]; then
    # Build type None: the compiler and linker flags are exactly Debian's.
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DKVX_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr ${KVX_DEB_CMAKE_FLAGS:-}
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -f "$build"/*.deb
(cd "$build" && cpack)
for deb in "$build"/*.deb; do
    cp "$deb" .
    echo "deb: $(basename "$deb")"
done
