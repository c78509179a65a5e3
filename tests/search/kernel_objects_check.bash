#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
#
# Checks the object files of the copies of the pass (narrowing_<copy>.cpp.o) for code they share
# with the rest of the program: a weak function, or one in a COMDAT group, such as a template of
# the library that the copy instantiates. The linker keeps one of the copies of such a function
# for the whole program, whichever object comes first; if that one were built for AVX2 or
# AVX-512, every caller would crash on a processor without them. So no shared function may hold
# an instruction beyond x86-64's baseline: a VEX or EVEX one (v..., BMI's, registers ymm, zmm,
# k0-k7) or POPCNT, LZCNT, MOVBE, CRC32 (not TZCNT: the baseline uses it as BSF, which it is on
# a processor without BMI). And each wider copy must show its registers in its own code, or its
# target region did not take.
# Usage: kernel_objects_check.bash OBJDUMP READELF NM OBJECT...
# Objects other than the copies' are skipped, so the core's whole list can be given.
set -uo pipefail
objdump=$1 readelf=$2 nm=$3
shift 3

failed=0
inspected=()
for object in "$@"; do
  if [[ ! -f $object ]]; then
    echo "no object file $object"
    failed=1
    continue
  fi
  file=$(basename "$object")
  [[ $file =~ ^narrowing_([a-z0-9]+)\.cpp\.o(bj)?$ ]] || continue
  copy=${BASH_REMATCH[1]}
  inspected+=("$copy")
  case $copy in
    avx512) own='%zmm' ;;
    avx2) own='%ymm' ;;
    *) own='' ;;
  esac
  # Shared: a weak symbol, or a function in a section of a COMDAT group.
  shared=$(
    "$nm" --defined-only "$object" | awk '$2 ~ /^[WVu]$/ { print "symbol " $3 }'
    "$readelf" -gW "$object" | awk '$1 ~ /^\[/ && $NF ~ /^\.text/ { print "section " $NF }'
  )
  report=$(
    "$objdump" -dw --no-show-raw-insn "$object" | awk -v shared="$shared" -v own="$own" '
      BEGIN {
        n = split(shared, lines, "\n")
        for (i = 1; i <= n; i++) {
          split(lines[i], part, " ")
          if (part[1] == "symbol") weak[part[2]] = 1
          else comdat[part[2]] = 1
        }
        wide = "%[yz]mm|%k[0-7]|^v[a-z0-9]+$|^(andn|bextr|blsi|blsmsk|blsr|bzhi|mulx|pdep|pext|rorx|sarx|shlx|shrx|popcnt|lzcnt|movbe|crc32)[bwlq]?$"
      }
      /^Disassembly of section / { section = $4; sub(/:$/, "", section) }
      /^[0-9a-f]+ <.*>:$/ {
        function_name = $2; gsub(/^<|>:$/, "", function_name)
        isShared = (function_name in weak) || (section in comdat)
        next
      }
      /^ *[0-9a-f]+:\t/ {
        split($0, field, "\t")
        instruction = field[2]
        mnemonic = instruction; sub(/[ \t].*/, "", mnemonic)
        if (own != "" && index(instruction, own) > 0) ownSeen = 1
        if (isShared && (mnemonic ~ wide || instruction ~ /%[yz]mm|%k[0-7]/) && !(function_name in told)) {
          told[function_name] = 1
          print "shared " function_name " (" section "): " instruction
        }
      }
      END { if (own != "" && !ownSeen) print "own code without " own }
    '
  )
  if [[ -n $report ]]; then
    echo "$file:"
    sed 's/^/  /' <<<"$report"
    failed=1
  fi
done

if [[ ! " ${inspected[*]} " =~ " baseline " ]]; then
  echo "no object of the baseline copy among the arguments"
  failed=1
fi
if ((failed == 0)); then
  echo "the copies of the pass share only baseline code: ${inspected[*]}"
fi
exit "$failed"
