# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
#
# Installs the build into a fresh folder and checks what a desktop and a terminal find there.
# Usage: cmake -DBUILD=... -DSOURCE=... -DPREFIX=... [-DWINDOW=ON] -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(expected bin/trovelight-cli share/man/man1/trovelight-cli.1.gz
    share/bash-completion/completions/trovelight-cli share/doc/trovelight/copyright)
if(WINDOW)
  list(APPEND expected bin/trovelight share/applications/org.trovelight.Trovelight.desktop
       share/icons/hicolor/scalable/apps/trovelight.svg share/man/man1/trovelight.1.gz
       share/metainfo/org.trovelight.Trovelight.metainfo.xml)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the installation lacks ${file}")
  endif()
endforeach()
if(WINDOW)
  # The program finds its help file beside itself, not beside the command that links to it.
  file(REAL_PATH "${PREFIX}/bin/trovelight" program)
  get_filename_component(programFolder "${program}" DIRECTORY)
  if(NOT EXISTS "${programFolder}/Help.chm")
    message(FATAL_ERROR "Help.chm is not beside ${program}")
  endif()
  # The launcher shows the same picture as the window's title bar.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                          "${PREFIX}/share/icons/hicolor/scalable/apps/trovelight.svg"
                          "${SOURCE}/app/icons/search.svg"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "the launcher's icon is not the window's picture")
  endif()
endif()
execute_process(COMMAND "${PREFIX}/bin/trovelight-cli" --help OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed trovelight-cli does not run")
endif()

# The text of an installed manual page, with roff's escaped hyphens as the plain ones of --help.
function(read_manual name result)
  execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man1/${name}.1.gz" OUTPUT_VARIABLE page
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the manual page of ${name} cannot be read")
  endif()
  string(REPLACE "\\-" "-" page "${page}")
  set(${result} "${page}" PARENT_SCOPE)
endfunction()

# trovelight-cli's manual page tells of every command and option its --help names, and of the
# files, an example and the exit statuses.
execute_process(COMMAND "${PREFIX}/bin/trovelight-cli" --help OUTPUT_VARIABLE help)
read_manual(trovelight-cli page)
string(REGEX MATCHALL "trovelight-cli [a-z]+|--[a-z][a-z-]*" named "${help}")
list(REMOVE_DUPLICATES named)
foreach(word IN LISTS named)
  string(REPLACE "trovelight-cli " "" word "${word}")
  string(FIND "${page}" "${word}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page of trovelight-cli does not name ${word}")
  endif()
endforeach()
foreach(section SYNOPSIS OPTIONS "\"EXIT STATUS\"" FILES EXAMPLES)
  string(FIND "${page}" ".SH ${section}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page of trovelight-cli has no ${section} section")
  endif()
endforeach()

# bash-completion finds the completion in the installation, and what it offers is checked.
execute_process(COMMAND bash "${SOURCE}/tests/cli/completion_test.bash" "${PREFIX}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the completion of trovelight-cli:\n${output}")
endif()

# The window program's manual page and the software centre's description are of the version
# the program tells.
if(WINDOW)
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY "${PREFIX}/bin/trovelight" --version
                  OUTPUT_VARIABLE told OUTPUT_STRIP_TRAILING_WHITESPACE)
  read_manual(trovelight page)
  string(FIND "${page}" "\"${told}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page of trovelight is not of '${told}'")
  endif()
  file(READ "${PREFIX}/share/metainfo/org.trovelight.Trovelight.metainfo.xml" metainfo)
  string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${metainfo}")
  if(NOT "trovelight ${CMAKE_MATCH_1}" STREQUAL told)
    message(FATAL_ERROR "the metainfo's newest release is '${CMAKE_MATCH_1}', not that of '${told}'")
  endif()
endif()
