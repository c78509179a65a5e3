#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
#
# Presses Tab in bash for trovelight-cli, with the completion that bash-completion loads from an
# installation, and checks what is offered; then checks that the commands, options and option
# values offered are the ones the program's --help and its refusals name.
# Usage: completion_test.bash PREFIX (where cmake --install put the build)
set -uo pipefail
prefix=$1
cli=$prefix/bin/trovelight-cli

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# bash-completion looks for a command's completion under each of XDG_DATA_DIRS.
XDG_DATA_DIRS=$prefix/share __load_completion trovelight-cli ||
  { echo "bash-completion finds no completion for trovelight-cli under $prefix/share"; exit 1; }

# Outside a real Tab press there is no completion whose display compopt could set.
compopt() { :; }

# What Tab offers at the end of LINE, the words sorted and joined by spaces. The words are split
# as bash splits them, with '=' a word of its own.
offered() {
  local line=$1 word
  COMP_WORDS=()
  read -ra parts <<<"$line"
  for word in "${parts[@]}"; do
    while [[ $word == *=* ]]; do
      [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
      COMP_WORDS+=("=")
      word=${word#*=}
    done
    [[ -n $word ]] && COMP_WORDS+=("$word")
  done
  [[ $line == *" " || $line == *= ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _trovelight_cli trovelight-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd ' '
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch slot1.sav slot2.sav gold.session

failed=0
# Fails the test when Tab at the end of LINE offers other words than EXPECTED.
expect_offered() {
  local got
  got=$(offered "$1")
  if [[ $got != "$2" ]]; then
    echo "Tab after '$1': expected '$2', offered '$got'"
    failed=1
  fi
}

while IFS='|' read -r line expected; do
  [[ -n $line ]] && expect_offered "$line" "$expected"
done <<'CASES'
trovelight-cli |export find list new reset search set undo
trovelight-cli se|search set
trovelight-cli -|--help --version
trovelight-cli new gold.session slot1.sav --size |1 2 3 4 8
trovelight-cli search gold.session --op |eq ge gt le lt ne
trovelight-cli search gold.session --op=g|ge gt
trovelight-cli search gold.session --address |dec0 dec1 hex
trovelight-cli new gold.session slot1.sav --values |dec hex
trovelight-cli search gold.session --value |
trovelight-cli search gold.session --decreased-by |
trovelight-cli search gold.session --in|--increased-by
trovelight-cli new gold.session --in|
trovelight-cli find --d|--double
trovelight-cli find --o|
trovelight-cli undo --|--help
trovelight-cli new -- --x sl|slot1.sav slot2.sav
trovelight-cli search -- --x --|
trovelight-cli new gold.session sl|slot1.sav slot2.sav
trovelight-cli new gold.session slot1.sav sl|
trovelight-cli search --op lt go|gold.session
trovelight-cli search --size=2 go|gold.session
trovelight-cli search gold.session sl|
trovelight-cli undo go|gold.session
trovelight-cli undo gold.session sl|
trovelight-cli set gold.session 120 sl|
trovelight-cli export gold.session sl|slot1.sav slot2.sav
trovelight-cli find --size 2 slot1.sav=120 sl|slot1.sav slot2.sav
trovelight-cli find slot1.sav=|
trovelight-cli bogus sl|
CASES

# The completion holds to the program's own table of commands and options: the commands its
# --help shows, the options each command's --help lists (and --help), and for each option that
# takes a value the words it may be, which the program names when it refuses another (none for
# a number: then nothing is offered).
sorted_words() { tr ' ' '\n' | sed '/^$/d' | sort | paste -sd ' '; }
commands=$("$cli" --help | sed -n 's/^  trovelight-cli \([a-z]*\) .*/\1/p' | sorted_words)
[[ -n $commands ]] || { echo "--help shows no command"; failed=1; }
expect_offered "trovelight-cli " "$commands"
for command in $commands; do
  help=$("$cli" "$command" --help)
  options=$( (grep -o -- '^  --[a-z-]*' <<<"$help" | tr -d ' '; echo --help) | sorted_words)
  expect_offered "trovelight-cli $command gold.session --" "$options"
  while read -r option value; do
    [[ -z $value ]] && continue
    words=$("$cli" "$command" "$option=?" 2>&1 |
      sed -n 's/.*: expected \(.*\) (see --help)$/\1/p' | sed 's/, / /g' | sorted_words)
    expect_offered "trovelight-cli $command $option " "$words"
  done < <(grep -o -- '^  --[a-z-]*\( [A-Z]*\)\?' <<<"$help")
done
exit $failed
