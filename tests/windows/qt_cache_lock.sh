#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# build-qt.sh started while another build holds the cache waits for it, then
# uses the Qt that is there. The test holds the cache's lock, starts the
# script, sees it wait on that lock (a blocked flock in /proc/locks), lets go,
# and expects the finished Qt's prefix from it.
#
#   qt_cache_lock.sh BUILD_QT QT_PREFIX
set -euo pipefail
build_qt=$1 qt_prefix=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
cache="$(dirname "$qt_prefix")"
[ -f "$qt_prefix/.complete" ] || fail "$qt_prefix is not a finished Qt"

exec 9>"$cache/.lock"
flock 9
inode="$(stat -c %i "$cache/.lock")"
out="$(mktemp)"
# In a process group of its own, so that a failed test ends all it started.
setsid "$build_qt" "$cache" >"$out" 2>&1 9>&- &
second=$!
trap 'kill -- "-$second" 2>/dev/null || true; rm -f "$out"' EXIT

# /proc/locks marks a process waiting for a lock with "->".
waiting() { grep -- "->" /proc/locks | grep -q ":$inode "; }
for _ in $(seq 600); do
    waiting && break
    kill -0 "$second" 2>/dev/null || fail "build-qt.sh ended without waiting for the build holding the cache: $(cat "$out")"
    sleep 0.1
done
waiting || fail "build-qt.sh did not wait on the cache's lock within 60 s"
kill -0 "$second" 2>/dev/null || fail "build-qt.sh ended while the cache was held"

flock --unlock 9
wait "$second" || fail "build-qt.sh failed once the cache was free: $(cat "$out")"
[ "$(cat "$out")" = "$qt_prefix" ] || fail "build-qt.sh did not use the finished Qt: $(cat "$out")"
echo "build-qt.sh waited for the cache, then used $qt_prefix"
