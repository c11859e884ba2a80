#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# Runs a command as root inside a root made by make-root.sh, as on a Debian 13
# machine: with /proc, /sys, /dev, /dev/pts, a fresh /dev/shm and /tmp, this
# machine's name servers, and a clean environment. The mounts live in a mount
# namespace of the command's own, so they end with it, however it ends.
#
#   tools/debian13/run-in-root.sh FOLDER [--bind DIR]... -- COMMAND [ARGUMENT]...
#
# --bind shows DIR of this machine at the same path inside. Needs root.
set -euo pipefail
root="$(readlink -f "$1")"
shift
binds=()
while [ "${1:-}" = --bind ]; do
    binds+=("$(readlink -f "$2")")
    shift 2
done
[ "${1:-}" = -- ] && shift
[ $# -gt 0 ] || { echo "usage: $0 FOLDER [--bind DIR]... -- COMMAND..." >&2; exit 2; }

cp /etc/resolv.conf "$root/etc/resolv.conf"
exec unshare --mount --propagation private -- bash -euc '
root=$1 count=$2
shift 2
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
for ((i = 0; i < count; i++)); do
    mkdir -p "$root$1"
    mount --bind "$1" "$root$1"
    shift
done
exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
' run-in-root "$root" "${#binds[@]}" "${binds[@]}" "$@"
