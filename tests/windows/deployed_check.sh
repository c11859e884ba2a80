#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The distributable folder stands on its own: a windowed program (no console
# opens beside it), stripped, and every DLL that it or its libraries and
# plugins load is in the folder or is part of Windows (Wine's system folder
# stands in for it).
#
# usage: deployed_check.sh FOLDER OBJDUMP   (WINEPREFIX from the environment)
set -euo pipefail
folder=$1 objdump=$2
system=$WINEPREFIX/drive_c/windows/system32
failures=0
flaw() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

subsystem=$("$objdump" -p "$folder/morvelle.exe" | sed -n 's/^Subsystem\s*//p')
[[ $subsystem == *"(Windows GUI)"* ]] || flaw "morvelle.exe is not a windowed program: subsystem $subsystem"

# Names compare as Windows compares them, without case.
present() { [ -n "$(find "$2" -maxdepth 1 -iname "$1" -print -quit)" ]; }

binaries=0
while IFS= read -r -d '' binary; do
    binaries=$((binaries + 1))
    [[ $("$objdump" -h "$binary") == *.debug_* ]] && flaw "$(basename "$binary") still has debug sections"
    while read -r dll; do
        # API sets are names the Windows loader maps, not files.
        [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-* ]] && continue
        present "$dll" "$folder" || present "$dll" "$system" || flaw "$(basename "$binary") needs $dll, which is neither in the folder nor in Windows"
    done < <("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)

[ "$binaries" -ge 8 ] || flaw "only $binaries programs and DLLs in $folder"
[ "$failures" -eq 0 ] || exit 1
echo "$binaries programs and DLLs, all they load at hand"
