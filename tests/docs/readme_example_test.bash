#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
#
# Runs the README's demo exactly as written and checks that it prints what the README shows.
# The demo is the ```console block that follows the line "<!-- demo: run by the tests -->":
# a line that begins with "$ " is a command, the lines after it until the next command are what
# it prints (standard output and standard error, as a terminal shows them). The commands run one
# after the other in one bash, with HOME a new empty folder and the build's programs first on
# the PATH. Two things differ from one run to the next and are compared loosely: the home
# folder, which the README shows as /home/you, and the time in a backup's name.
# Usage: readme_example_test.bash README BUILD-FOLDER
set -uo pipefail
readme=$1
build=$(cd "$2" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The demo's lines, without the fence.
awk '
  /^<!-- demo: run by the tests -->$/ { armed = 1; next }
  armed && /^```/ { if (inside) exit; inside = 1; next }
  inside { print }
' "$readme" >"$work/expected"
if ! grep -q '^\$ ' "$work/expected"; then
  echo "no demo found in $readme"
  exit 1
fi
grep '^\$ ' "$work/expected" | cut -c3- >"$work/commands"

mkdir "$work/home"
# Each command is echoed as the README shows it and then run in the same shell, so that cd and
# the functions the demo defines carry over to the next command.
HOME=$work/home PATH=$build:$PATH bash --norc --noprofile -c '
  exec 2>&1
  while IFS= read -r command <&3; do
    printf "\$ %s\n" "$command"
    eval "$command"
  done 3<"$1"
' demo "$work/commands" >"$work/actual"

loosen() {
  sed -E -e "s|$work/home|/home/you|g" \
    -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}/<time>/g' "$1"
}
if ! diff -u <(loosen "$work/expected") <(loosen "$work/actual"); then
  echo "the README's demo prints something else than the README shows (- README, + program)"
  exit 1
fi
echo "the README's demo ran as written: $(wc -l <"$work/commands") commands"
