# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg)

add_library(trovelight_gui STATIC
  dialogs/about_dialog.cpp
  dialogs/about_dialog.h
  dialogs/bytes_around_dialog.cpp
  dialogs/bytes_around_dialog.h
  dialogs/change_value_dialog.cpp
  dialogs/change_value_dialog.h
  dialogs/help_window.cpp
  dialogs/help_window.h
  dialogs/options_dialog.cpp
  dialogs/options_dialog.h
  dialogs/placed_dialog.cpp
  dialogs/placed_dialog.h
  mainwindow/long_work_feedback.cpp
  mainwindow/long_work_feedback.h
  mainwindow/main_window.cpp
  mainwindow/main_window.h
  mainwindow/main_window_layout.cpp
  mainwindow/main_window_search.cpp
  mainwindow/main_window_search_display.h
  mainwindow/main_window_settings.cpp
  mainwindow/main_window_toolbar.cpp
  mainwindow/option_buttons.h
  mainwindow/result_list.cpp
  mainwindow/result_list.h
  mainwindow/search_options.cpp
  mainwindow/search_options.h
  mainwindow/status_panels.cpp
  mainwindow/status_panels.h
  platform/qt/chm_file.cpp
  platform/qt/chm_file.h
  platform/qt/qt_end_signals.cpp
  platform/qt/qt_end_signals.h
  platform/qt/qt_form_layout.cpp
  platform/qt/qt_form_layout.h
  platform/qt/qt_key_press.cpp
  platform/qt/qt_key_press.h
  platform/qt/qt_option_button.cpp
  platform/qt/qt_option_button.h
  platform/qt/qt_screen_metrics.cpp
  platform/qt/qt_screen_metrics.h
  platform/qt/qt_ui_services.cpp
  platform/qt/qt_ui_services.h
  platform/qt/ui_services.h
)
set_target_properties(trovelight_gui PROPERTIES AUTOMOC ON)
target_link_libraries(trovelight_gui PUBLIC trovelight_core Qt6::Widgets Qt6::Svg)
# chmlib (Debian libchm-dev) reads the help file; it ships no CMake or pkg-config file.
find_path(CHM_INCLUDE_DIR chm_lib.h REQUIRED)
find_library(CHM_LIBRARY chm REQUIRED)
target_include_directories(trovelight_gui PRIVATE ${CHM_INCLUDE_DIR})
target_link_libraries(trovelight_gui PRIVATE ${CHM_LIBRARY})
target_compile_options(trovelight_gui PRIVATE ${TROVELIGHT_WARNINGS})
qt_add_resources(trovelight_gui trovelight_icons
  PREFIX /icons
  BASE app/icons
  FILES
    app/icons/about.svg
    app/icons/cancel.svg
    app/icons/help.svg
    app/icons/ok.svg
    app/icons/options.svg
    app/icons/reset.svg
    app/icons/savegame.svg
    app/icons/search.svg
    app/icons/trovelight.svg
)

add_executable(trovelight app/main.cpp)
target_link_libraries(trovelight PRIVATE trovelight_gui)
target_compile_options(trovelight PRIVATE ${TROVELIGHT_WARNINGS})

# Help.chm, compiled from docs/help by chmcmd (Debian fp-utils), lies beside the program.
find_program(CHMCMD chmcmd REQUIRED)
file(GLOB TROVELIGHT_HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/help/*)
file(GLOB TROVELIGHT_HELP_PICTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/icons/*.svg)
set(TROVELIGHT_HELP_FILE ${CMAKE_CURRENT_BINARY_DIR}/Help.chm)
add_custom_command(
  OUTPUT ${TROVELIGHT_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -DCHMCMD=${CHMCMD} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/docs/help
          -DPICTURES=${CMAKE_CURRENT_SOURCE_DIR}/app/icons
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/help -DOUTPUT=${TROVELIGHT_HELP_FILE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/compile_help.cmake
  DEPENDS ${TROVELIGHT_HELP_PAGES} ${TROVELIGHT_HELP_PICTURES}
          ${CMAKE_CURRENT_SOURCE_DIR}/cmake/compile_help.cmake
  COMMENT "Compiling the help pages into Help.chm"
  VERBATIM)
add_custom_target(trovelight_help ALL DEPENDS ${TROVELIGHT_HELP_FILE})
add_dependencies(trovelight trovelight_help)

# Installed as a desktop application: the program and its help file in a folder of their own,
# since the program looks for Help.chm beside itself, a command in bin/ that links to it, the
# menu entry and the icon.
set(TROVELIGHT_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/trovelight)
install(TARGETS trovelight RUNTIME DESTINATION ${TROVELIGHT_PROGRAM_DIR})
install(FILES ${TROVELIGHT_HELP_FILE} DESTINATION ${TROVELIGHT_PROGRAM_DIR})
file(RELATIVE_PATH TROVELIGHT_LINK_TARGET ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TROVELIGHT_PROGRAM_DIR}/trovelight)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  message(STATUS \"Installing: \${bin}/trovelight\")
  file(CREATE_LINK ${TROVELIGHT_LINK_TARGET} \"\${bin}/trovelight\" SYMBOLIC)
")
install(FILES app/org.trovelight.Trovelight.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The launcher shows the window's own picture, the Search button's.
install(FILES app/icons/search.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME trovelight.svg)
