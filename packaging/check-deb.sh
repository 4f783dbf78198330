#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built package: every file it must install, the desktop entry, the AppStream data,
# lintian, and the installed command-line tool run from a scratch root.
#
#   bash packaging/check-deb.sh [FILE.deb]     (default: the kvx3180-programmer .deb here)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh lintian desktop-file-utils appstream

deb=${1:-}
if [ -z "$deb" ]; then
    debs=(kvx3180-programmer_*.deb)
    [ -e "${debs[0]}" ] || { echo "check-deb: no kvx3180-programmer_*.deb here; run make deb" >&2; exit 1; }
    deb=${debs[-1]}
fi
version=$(dpkg-deb -f "$deb" Version)
failed=0
fail() {
    echo "check-deb: $*" >&2
    failed=1
}

# Every file named in the package's description of itself.
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
expected=(
    /usr/bin/kvx3180-programmer /usr/bin/kvx3180-cli /usr/bin/kvx3180-sim
    /usr/libexec/kvx3180/kvx3180-sheet
    /usr/share/applications/org.kvx3180.programmer.desktop
    /usr/share/metainfo/org.kvx3180.programmer.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/kvx3180-programmer.svg
    /usr/share/mime/packages/kvx3180-programmer.xml
    /usr/share/bash-completion/completions/kvx3180-cli
    /usr/share/doc/kvx3180-programmer/copyright
    /usr/share/doc/kvx3180-programmer/changelog.gz
    /usr/share/doc/kvx3180-programmer/README.md
    /usr/share/doc/kvx3180-programmer/examples/99-kvx3180-adapter.rules
)
for size in 16 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/kvx3180-programmer.png")
done
for program in kvx3180-programmer kvx3180-cli kvx3180-sim; do
    expected+=("/usr/share/man/man1/$program.1.gz")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "$deb lacks $file"
done
# The package leaves the system's udev rules alone.
if grep -q '^/lib/udev/\|^/usr/lib/udev/\|^/etc/udev/' <<<"$contents"; then
    fail "$deb installs a udev rule"
fi
[ "$(dpkg-deb -f "$deb" Section)" = electronics ] || fail "section is not electronics"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

desktop-file-validate "$root/usr/share/applications/org.kvx3180.programmer.desktop" ||
    fail "desktop-file-validate found faults"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kvx3180.programmer.metainfo.xml" ||
    fail "appstreamcli found faults"
# Errors fail; warnings are shown for whoever reads the log.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

out=$("$root/usr/bin/kvx3180-cli" --version 2>&1) || fail "kvx3180-cli --version failed: $out"
grep -qF "$version" <<<"$out" || fail "kvx3180-cli --version says '$out', not $version"
# The installed tool finds its sheet helper where the package put it.
"$root/usr/bin/kvx3180-cli" defaults "$root/check.cnt" 2>/dev/null &&
    "$root/usr/bin/kvx3180-cli" sheet "$root/check.cnt" -o "$root/check.pdf" &&
    [ -s "$root/check.pdf" ] || fail "the installed kvx3180-cli sheet wrote no PDF"
if command -v man >/dev/null; then
    for page in "$root"/usr/share/man/man1/*.1.gz; do
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || true
        [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    done
fi

if [ "$failed" -ne 0 ]; then
    echo "check-deb: $deb FAILED" >&2
    exit 1
fi
echo "check-deb: $deb ($version) passed"
