# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
#
# What a Linux system expects beside the programs: manual pages, bash completion, the software
# centre's description, and the Debian package that holds it all
# (`cmake --build build --target package`).

find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(TROVELIGHT_MANUAL_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
set(TROVELIGHT_MANUALS)

# trovelight-cli's page is made from its own --help and --version, so it tells of every command
# and option the program has and of no other. help2man runs the program through a wrapper of the
# same name that passes the help through man/help-layout.awk into the layout help2man reads.
file(GENERATE OUTPUT ${TROVELIGHT_MANUAL_DIR}/help/trovelight-cli
     CONTENT "#!/bin/bash
set -o pipefail
'$<TARGET_FILE:trovelight-cli>' \"$@\" | awk -f '${CMAKE_CURRENT_SOURCE_DIR}/man/help-layout.awk'
"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                      WORLD_EXECUTE)
add_custom_command(
  OUTPUT ${TROVELIGHT_MANUAL_DIR}/trovelight-cli.1.gz
  COMMAND ${HELP2MAN} --no-info --section=1
          "--name=find where a game keeps a number in its savegame file"
          --include=${CMAKE_CURRENT_SOURCE_DIR}/man/trovelight-cli.h2m
          --output=${TROVELIGHT_MANUAL_DIR}/trovelight-cli.1
          ${TROVELIGHT_MANUAL_DIR}/help/trovelight-cli
  COMMAND ${GZIP} -9nf ${TROVELIGHT_MANUAL_DIR}/trovelight-cli.1
  DEPENDS trovelight-cli ${CMAKE_CURRENT_SOURCE_DIR}/man/help-layout.awk
          ${CMAKE_CURRENT_SOURCE_DIR}/man/trovelight-cli.h2m
  COMMENT "Making the manual page of trovelight-cli from its --help"
  VERBATIM)
list(APPEND TROVELIGHT_MANUALS ${TROVELIGHT_MANUAL_DIR}/trovelight-cli.1.gz)

install(FILES cli/trovelight-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME trovelight-cli)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trovelight RENAME copyright)

if(TARGET trovelight)
  # The window program answers only --version, so its page is written by hand; the version and
  # the month are filled in here, as help2man fills them in for the other page.
  string(TIMESTAMP TROVELIGHT_MANUAL_DATE "%B %Y" UTC)
  configure_file(man/trovelight.1.in ${TROVELIGHT_MANUAL_DIR}/trovelight.1 @ONLY)
  add_custom_command(
    OUTPUT ${TROVELIGHT_MANUAL_DIR}/trovelight.1.gz
    COMMAND ${GZIP} -9nkf ${TROVELIGHT_MANUAL_DIR}/trovelight.1
    DEPENDS ${TROVELIGHT_MANUAL_DIR}/trovelight.1
    VERBATIM)
  list(APPEND TROVELIGHT_MANUALS ${TROVELIGHT_MANUAL_DIR}/trovelight.1.gz)
  install(FILES app/org.trovelight.Trovelight.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

add_custom_target(trovelight_manuals ALL DEPENDS ${TROVELIGHT_MANUALS})
install(FILES ${TROVELIGHT_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package, trovelight_<version>_<architecture>.deb in the build folder. Its
# dependencies on libraries are read from the programs by dpkg-shlibdeps; what the window only
# loads at run time (the fonts of its layout, the opener of its home page) is recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trovelight)
set(CPACK_PACKAGE_VENDOR "The Trovelight developers")
set(CPACK_PACKAGE_CONTACT "The Trovelight developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find where a game keeps a number inside its savegame file")
set(CPACK_PACKAGE_DESCRIPTION [[
Trovelight finds where a game keeps a number (your gold, your lives, your ammunition)
inside its savegame file, knowing nothing about the game or its file format. Change the
number in the game, save, say how it changed, and Trovelight keeps only the places in the
file whose value changed that way, until one is left.

The package holds the window program, trovelight, and the command line, trovelight-cli.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://trovelight.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET trovelight)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-wine, xdg-utils")
endif()
include(CPack)
