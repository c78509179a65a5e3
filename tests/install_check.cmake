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
set(expected bin/trovelight-cli)
if(WINDOW)
  list(APPEND expected bin/trovelight share/applications/trovelight.desktop
       share/icons/hicolor/scalable/apps/trovelight.svg)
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
