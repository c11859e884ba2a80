#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The setup program speaks the system's language, as Wine takes it from the
# locale: Japanese on a Japanese system, English on an English one and on any
# other. Its first page and, after Next, its licence page are photographed in
# each (SHOTS/installer-language-*).
#
# usage: installer_language.sh SETUP SHOTS NAME VERSION_TEXT
#   WINEPREFIX (made by make_prefix.sh), WINEDEBUG and WINEDLLOVERRIDES come
#   from the environment. The locales are compiled here (localedef, from
#   Debian's locales), so the machine needs none generated.
set -euo pipefail

setup=$1 shots=$2 name=$3 version_text=$4
test_case=installer-language
# shellcheck source=wine_run.sh
source "$(dirname "$(readlink -f "$0")")/wine_run.sh"

# The system's language, and the caption of the setup program's window in it.
cases="ja_JP.UTF-8 $name $version_text セットアップ
en_US.UTF-8 $name $version_text Setup
de_DE.UTF-8 $name $version_text Setup"

export LOCPATH=$work/locales
while read -r locale _; do
    mkdir -p "$LOCPATH"
    localedef -i "${locale%.*}" -f UTF-8 "$LOCPATH/$locale" || fail "localedef could not make $locale"
done <<<"$cases"

# setup_window: the setup program's window shows; its id goes to $window.
setup_window() {
    window=$(xdotool search --onlyvisible --name "^$name $version_text" 2>/dev/null | head -n1)
    [ -n "$window" ]
}

# welcome_drawn: the welcome page's white text panel is up.
welcome_drawn() {
    import -window "$window" "$work/page.png" 2>/dev/null &&
        awk "BEGIN {exit !($(share "$work/page.png" 100x100%+0+0 '#FFFFFF' 0.02) > 0.3)}"
}

# licence_drawn: the licence page's box, white with dark lines of text, is
# where the welcome page has its picture.
licence_drawn() {
    import -window "$window" "$work/page.png" 2>/dev/null || return 1
    local white dark
    white=$(share "$work/page.png" 20%x30%+7+34 '#FFFFFF' 0.02)
    dark=$(share "$work/page.png" 20%x30%+7+34 '#000000' 0.3)
    awk "BEGIN {exit !($white > 0.4 && $dark > 0.005)}"
}

start_display 1024x768
while read -r locale caption; do
    note "$locale: the window is \"$caption\""
    LC_ALL=$locale wine "$setup" </dev/null >"$work/setup-$locale.log" 2>&1 &
    setup_process=$!
    started+=("$setup_process")
    wait_until "the setup program's window" setup_window
    wait_until "the welcome page" welcome_drawn
    shown=$(xdotool getwindowname "$window")
    shot "${locale%%_*}-first-page" >/dev/null
    [ "$shown" = "$caption" ] || fail "$locale: the window is \"$shown\", expected \"$caption\""
    note "$locale: Next shows the licence"
    xdotool windowactivate --sync "$window" key Return
    wait_until "the licence page" licence_drawn
    shot "${locale%%_*}-licence-page" >/dev/null
    kill "$setup_process"
    wait "$setup_process" || true
    unset 'started[-1]'
    # The next language in a Wine started afresh.
    wineserver -k 2>/dev/null || true
    wineserver -w
done <<<"$cases"
note "passed"
