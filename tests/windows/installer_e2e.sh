#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The setup program as a user meets it, in a Wine prefix of its own:
#  - a silent install puts the distributable folder in
#    %LOCALAPPDATA%\Programs\<name>, a shortcut with the program's icon in the
#    user's Start menu and the uninstall entry in HKCU; nothing in HKLM and
#    nothing outside the user's profile;
#  - the shortcut starts the program: its clover window shows; a second start
#    ends at once;
#  - while it runs, neither a silent install nor a silent uninstall touches
#    its files: both fail;
#  - an install over the install puts back what it installed;
#  - the uninstall entry's QuietUninstallString leaves nothing of it, in
#    either hive, and leaves what else is in the folder's parent.
#
# usage: installer_e2e.sh SETUP PAYLOAD DEPLOYED ASSETS SHOTS NAME VERSION_TEXT PUBLISHER APP_ID
#   PAYLOAD: the folder the setup program was made from; DEPLOYED: the
#   distributable folder as `cmake --install` makes it.
#   WINEPREFIX (made by make_prefix.sh), WINEDEBUG and WINEDLLOVERRIDES come
#   from the environment.
set -euo pipefail

setup=$1 payload=$2 deployed=$3 assets=$4 shots=$5 name=$6 version_text=$7 publisher=$8 app_id=$9
test_case=installer-e2e
# shellcheck source=wine_run.sh
source "$(dirname "$(readlink -f "$0")")/wine_run.sh"

# The profile's folders as Windows names them, and where they are here.
{ read -r local_app_data; read -r app_data; read -r profile; } < <(
    wine cmd /c 'echo %LOCALAPPDATA%&echo %APPDATA%&echo %USERPROFILE%' | tr -d '\r')
# As find names them: through drive_c, not the dosdevices link to it.
unix_path() { readlink -m "$(winepath -u "$1" 2>/dev/null)"; }
install_folder_windows="$local_app_data\\Programs\\$name"
program_windows="$install_folder_windows\\morvelle.exe"
install_folder=$(unix_path "$install_folder_windows")
shortcut_windows="$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\$name.lnk"
shortcut=$(unix_path "$shortcut_windows")
profile=$(unix_path "$profile")
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app_id"

# Saves the registry to the prefix's hives: the Wine server writes them when it ends.
registry_saved() { wineserver -w; }

# entry: "NAME TYPE VALUE" lines of the uninstall entry; nothing when it is absent.
entry() {
    wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' |
        sed -n 's/^    \([A-Za-z]*\)    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2 \3/p'
}

# hive_mentions HIVE: the lines of a saved hive (user.reg, system.reg) naming the program.
hive_mentions() { grep -i -F -e "$app_id" -e "$name" "$WINEPREFIX/$1" || true; }

# The files as installed: names, sizes, change times (any rewrite changes it) and contents.
snapshot() {
    (cd "$install_folder" && find . -printf '%P %s %C@\n' | sort && find . -type f -exec md5sum {} + | sort -k2)
}

file_bytes() { find "$1" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}'; }

# installed_as_deployed: the install folder holds the files of the distributable
# folder, byte for byte those the setup program carries (strip stamps each
# install's DLLs with its time), and the uninstaller.
installed_as_deployed() {
    diff <(cd "$deployed" && find . | sort) <(cd "$install_folder" && find . ! -name uninstall.exe | sort) >"$work/diff" ||
        fail "the install folder does not hold the distributable folder's files: $(head -c 600 "$work/diff")"
    diff -r --exclude=uninstall.exe "$payload" "$install_folder" >"$work/diff" ||
        fail "the installed files are not those the setup program carries: $(head -c 600 "$work/diff")"
    [ -f "$install_folder/uninstall.exe" ] || fail "no uninstall.exe in $install_folder"
}

check_shortcut() {
    [ -f "$shortcut" ] || fail "no shortcut $shortcut_windows"
    local fields expected
    fields=$("$windows_tests/shortcut_fields.py" "$shortcut")
    for expected in "target=$program_windows" "working_dir=$install_folder_windows" \
        "icon=$program_windows,0"; do
        grep -q -x -F "$expected" <<<"$fields" || fail "the shortcut lacks $expected; it has: $fields"
    done
    [ "$(find "$(dirname "$shortcut")" -maxdepth 1 -iname '*.lnk' | wc -l)" -eq 1 ] ||
        fail "more than one shortcut in the Start menu: $(ls "$(dirname "$shortcut")")"
}

check_entry() {
    local values
    values=$(entry)
    [ -n "$values" ] || fail "no uninstall entry $uninstall_key"
    local expected
    while IFS= read -r expected; do
        grep -q -x -F "$expected" <<<"$values" || fail "the uninstall entry lacks \"$expected\"; it has:
$values"
    done <<EOF
DisplayName REG_SZ $name
DisplayVersion REG_SZ $version_text
Publisher REG_SZ $publisher
DisplayIcon REG_SZ $program_windows,0
InstallLocation REG_SZ $install_folder_windows
UninstallString REG_SZ "$install_folder_windows\\uninstall.exe"
QuietUninstallString REG_SZ "$install_folder_windows\\uninstall.exe" /S
EOF
    # EstimatedSize, in KiB: at least the program's files, at most all the install folder holds.
    local size least most
    size=$(sed -n 's/^EstimatedSize REG_DWORD 0x\([0-9a-f]*\)$/\1/p' <<<"$values")
    [ -n "$size" ] || fail "the uninstall entry has no EstimatedSize DWORD"
    least=$(($(file_bytes "$deployed") / 1024))
    most=$(($(file_bytes "$install_folder") / 1024 + 1))
    if [ $((16#$size)) -lt "$least" ] || [ $((16#$size)) -gt "$most" ]; then
        fail "EstimatedSize is $((16#$size)) KiB; the program's files take $least to $most KiB"
    fi
}

no_morvelle_window() { [ -z "$(morvelle_windows)" ]; }

# beside: the user's things beside the install folder: names, sizes, change times, contents.
beside() {
    local file
    for file in sibling.txt Other Other/kept.txt; do
        if [ ! -e "$parent/$file" ]; then
            echo "$file is gone"
            continue
        fi
        stat -c '%n %s %z' "$parent/$file"
        if [ -f "$parent/$file" ]; then md5sum <"$parent/$file"; fi
    done
}

# silent_install [STATUS]: runs the setup program silently; it ends with STATUS (0 unless said).
silent_install() {
    local status=0
    timeout "$bound" wine "$setup" /S >"$work/setup.log" 2>&1 || status=$?
    [ "$status" -eq "${1:-0}" ] || fail "the silent install ended with status $status, expected ${1:-0}: $(head -c 300 "$work/setup.log")"
}

if [ -e "$install_folder" ] || [ -n "$(entry)" ]; then
    fail "the prefix $WINEPREFIX is not fresh: $name is installed"
fi

note "beside the install folder, something of the user's"
parent=$(dirname "$install_folder")
mkdir -p "$parent/Other"
echo "not Morvelle's" >"$parent/sibling.txt"
echo "not Morvelle's either" >"$parent/Other/kept.txt"
sibling_before=$(beside)
registry_saved
touch "$work/before-install"
sleep 1 # a whole second between the mark and anything the install writes

note "a silent install"
silent_install
installed_as_deployed
check_shortcut
check_entry
registry_saved
[ -z "$(hive_mentions system.reg)" ] || fail "HKLM names the program: $(hive_mentions system.reg)"
outside=$(find "$WINEPREFIX/drive_c" -newer "$work/before-install" -not -path "$profile" -not -path "$profile/*")
[ -z "$outside" ] || fail "the install wrote outside the user's profile: $outside"

note "the shortcut starts the program; its clover window shows"
start_display 1024x768
xdotool mousemove 0 0
# start opens the shortcut as Explorer does, and returns.
wine start "$shortcut_windows" >"$work/start.log" 2>&1 || fail "start could not open the shortcut: $(head -c 300 "$work/start.log")"
clover_window_after ""

note "a second start while the first runs ends at once, status 0"
second_start_ends_at_once "$install_folder/morvelle.exe"

note "while it runs, a silent install fails and leaves the files as they are"
before=$(snapshot)
silent_install 2
[ "$(snapshot)" = "$before" ] || fail "the install changed the files of the running program: $(diff <(echo "$before") <(snapshot) | head -n 10)"

note "while it runs, a silent uninstall fails and removes nothing"
# Run as Windows runs it from a copy: in place (_?=), so its status is its own.
cp "$install_folder/uninstall.exe" "$work/uninstall-copy.exe"
status=0
timeout "$bound" wine "$work/uninstall-copy.exe" /S "_?=$install_folder_windows" >"$work/uninstall.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "the uninstall ended with status 0 while the program ran"
[ "$(snapshot)" = "$before" ] || fail "the uninstall changed the files of the running program: $(diff <(echo "$before") <(snapshot) | head -n 10)"
check_shortcut
check_entry

note "the program ends from its result window by the keyboard"
xdotool windowactivate --sync "$main"
xdotool key space
wait_until "the result window" one_window_of 306x280 "$main"
xdotool key Return
wait_until "the program's windows to close" no_morvelle_window
# It ran from the shortcut, not as a child of this script: it has ended when
# the prefix's Wine server, which ends with its last program, has.
timeout "$bound" wineserver -w || fail "the program did not end"

note "an install over the install puts back what it installed"
printf 'damaged' >>"$install_folder/morvelle.exe"
rm -f "$install_folder/fonts/README"
silent_install
installed_as_deployed
check_shortcut
check_entry

note "the uninstall as the entry says, quietly"
quiet=$(entry | sed -n 's/^QuietUninstallString REG_SZ //p')
[[ $quiet =~ ^\"(.+)\"\ /S$ ]] || fail "QuietUninstallString is not a quoted program with /S: $quiet"
status=0
wine "${BASH_REMATCH[1]}" /S >"$work/quiet.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the uninstaller ended with status $status"
# It runs on from a copy in the user's temporary folder; the server ends after it.
registry_saved
[ ! -e "$install_folder" ] || fail "the install folder is still there: $(cd "$install_folder" && find . | head)"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
[ -z "$(entry)" ] || fail "the uninstall entry is still there: $(entry)"
for hive in user.reg system.reg; do
    [ -z "$(hive_mentions $hive)" ] || fail "$hive still names the program: $(hive_mentions $hive)"
done
[ "$(beside)" = "$sibling_before" ] || fail "the uninstall touched what else is beside the install folder:
$(diff <(echo "$sibling_before") <(beside))"
note "passed"
