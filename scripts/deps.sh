#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail
# --fuzz adds clang and its libFuzzer runtime, which only `make fuzz` needs; other arguments are
# further package names.
extra=()
for arg in "$@"; do
    if [ "$arg" = --fuzz ]; then extra+=(clang libclang-rt-14-dev); else extra+=("$arg"); fi
done
# poppler-utils: the configuration sheet's tests read the PDFs back with pdftotext and pdfinfo.
# qt6-l10n-tools and qt6-tools-dev: lupdate, lrelease and qt_add_translations for the window's
# English.
packages=(g++ make cmake ninja-build pkg-config libgtest-dev libgmock-dev qt6-base-dev qt6-translations-l10n libgl-dev
    poppler-utils qt6-l10n-tools qt6-tools-dev
    ${extra[@]+"${extra[@]}"})
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
