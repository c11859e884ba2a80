#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# Makes a minimal Debian 13 ("trixie") root in FOLDER, from the Debian archive
# this machine's apt already uses, for running the project inside it as a
# newcomer on Debian 13 would; run-in-root.sh runs commands in it. Needs
# mmdebstrap and root.
#
#   tools/debian13/make-root.sh FOLDER
set -euo pipefail
root="$1"

# The archives this machine installs Debian from, as its apt sources name them
# (deb822 .sources files or one-line .list files): ARCHIVE is the folder name
# a URI ends in, "debian" or "debian-security"; prints the first such URI.
archive() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v name="$1" '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i ~ ("/" name "/?$")) print $i }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v name="$1" '$1 == "deb" { for (i = 2; i <= NF; i++)
                              if ($i ~ /^[a-z]+:\/\// && $i ~ ("/" name "/?$")) print $i }' "$file"
    done
}
mirror="$(archive debian | head -n 1)"
if [ -z "$mirror" ]; then
    echo "make-root.sh: no Debian archive in this machine's apt sources" >&2
    exit 1
fi
# Security updates as an installed Debian 13 has them, where this machine has that archive.
sources=("deb $mirror trixie main" "deb $mirror trixie-updates main")
security="$(archive debian-security | head -n 1)"
[ -z "$security" ] || sources+=("deb $security trixie-security main")

# A root still in use has this machine's /dev and /sys mounted in it: never
# remove through those.
if [ -e "$root" ] && findmnt -rno TARGET | grep -q "^$(readlink -f "$root")/"; then
    echo "make-root.sh: $root is in use (something is mounted in it)" >&2
    exit 1
fi
rm -rf --one-file-system "$root"
mkdir -p "$(dirname "$root")"
# apt and git are all a newcomer needs to clone the project and run its
# setup; the setup installs the rest.
mmdebstrap --quiet --variant=apt --include=git,ca-certificates --components=main trixie "$root" "${sources[@]}"
