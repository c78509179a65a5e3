# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg)

add_library(trovelight_gui STATIC
  files/toolbar_commands.cpp
  mainwindow/main_window.cpp
  mainwindow/main_window.h
  mainwindow/main_window_layout.cpp
  mainwindow/option_button.cpp
  mainwindow/option_button.h
  mainwindow/search_commands.cpp
  mainwindow/status_panels.cpp
  mainwindow/status_panels.h
  platform/qt_ui_services.cpp
  platform/ui_services.h
)
set_target_properties(trovelight_gui PROPERTIES AUTOMOC ON)
target_link_libraries(trovelight_gui PUBLIC trovelight_core Qt6::Widgets Qt6::Svg)
target_compile_options(trovelight_gui PRIVATE ${TROVELIGHT_WARNINGS})
qt_add_resources(trovelight_gui trovelight_icons
  PREFIX /icons
  BASE app/icons
  FILES
    app/icons/about.svg
    app/icons/help.svg
    app/icons/options.svg
    app/icons/reset.svg
    app/icons/savegame.svg
    app/icons/search.svg
)

add_executable(trovelight app/main.cpp)
target_link_libraries(trovelight PRIVATE trovelight_gui)
target_compile_options(trovelight PRIVATE ${TROVELIGHT_WARNINGS})
