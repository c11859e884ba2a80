# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The common start of the Wine end-to-end scripts; sourced, not run. The
# sourcing script sets "test_case" and "shots" first. This gives it a scratch
# folder ("work"), the process, display, screen and window helpers, and a way
# out that ends what it started, this prefix's Wine server included.

bound=120 # seconds: Wine starts slowly on a loaded machine
work=$(mktemp -d)
started=()
shot_number=0
mkdir -p "$shots"
rm -f "$shots/$test_case"-*.png

windows_tests="$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
# shellcheck source=../e2e/processes.sh
source "$windows_tests/../e2e/processes.sh"
# shellcheck source=../e2e/display.sh
source "$windows_tests/../e2e/display.sh"
# shellcheck source=../e2e/screen.sh
source "$windows_tests/../e2e/screen.sh"
# shellcheck source=wine_windows.sh
source "$windows_tests/wine_windows.sh"

# This prefix's Wine server, which outlives its last program by a few seconds.
before_ending() { end_started; wineserver -k 2>/dev/null || true; }
clean_up_on_exit
