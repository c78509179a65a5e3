# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
find_package(Qt6 REQUIRED COMPONENTS Test)

# Programs that open the Help.chm of this build find it through TROVELIGHT_HELP_FILE.
function(trovelight_reads_help target)
  target_compile_definitions(${target} PRIVATE TROVELIGHT_HELP_FILE="${TROVELIGHT_HELP_FILE}")
  add_dependencies(${target} trovelight_help)
endfunction()

add_library(trovelight_gui_test_support STATIC support/scripted_ui_services.cpp)
target_link_libraries(trovelight_gui_test_support PUBLIC trovelight_test_support trovelight_gui)
target_compile_options(trovelight_gui_test_support PRIVATE ${TROVELIGHT_WARNINGS})

add_executable(trovelight_gui_tests
  dialogs/about_dialog_test.cpp
  dialogs/bytes_around_dialog_test.cpp
  dialogs/change_value_dialog_test.cpp
  dialogs/dialog_fixture.cpp
  dialogs/help_window_test.cpp
  dialogs/options_dialog_test.cpp
  mainwindow/gui_test_main.cpp
  mainwindow/long_work_feedback_test.cpp
  mainwindow/main_window_fixture.cpp
  mainwindow/main_window_keyboard_test.cpp
  mainwindow/main_window_layout_test.cpp
  mainwindow/main_window_list_menu_test.cpp
  mainwindow/main_window_search_test.cpp
  mainwindow/main_window_settings_test.cpp
  mainwindow/main_window_value_test.cpp
  mainwindow/main_window_ending_test.cpp
  mainwindow/main_window_failure_test.cpp
  mainwindow/main_window_toolbar_test.cpp
  mainwindow/result_list_test.cpp
  mainwindow/search_options_test.cpp
  mainwindow/status_panels_test.cpp
  platform/qt/chm_file_test.cpp
  platform/qt/qt_end_signals_test.cpp
  platform/qt/qt_form_layout_test.cpp
  platform/qt/qt_ui_services_test.cpp
)
target_link_libraries(trovelight_gui_tests PRIVATE trovelight_gui_test_support Qt6::Test GTest::gmock)
target_compile_options(trovelight_gui_tests PRIVATE ${TROVELIGHT_WARNINGS})
# The ending tests run the window program of this build.
target_compile_definitions(trovelight_gui_tests PRIVATE TROVELIGHT_WINDOW="$<TARGET_FILE:trovelight>")
add_dependencies(trovelight_gui_tests trovelight)
# The help tests read the Help.chm of this build; the toolbar finds a copy beside the tests.
trovelight_reads_help(trovelight_gui_tests)
add_custom_command(TARGET trovelight_gui_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TROVELIGHT_HELP_FILE}
          $<TARGET_FILE_DIR:trovelight_gui_tests>/Help.chm)
gtest_discover_tests(trovelight_gui_tests PROPERTIES LABELS gui)
# The layout's fonts again on a screen scaled to twice the size, as a high-DPI screen is.
add_test(NAME LayoutFonts.OnAScreenScaledTwice
         COMMAND trovelight_gui_tests --gtest_filter=LayoutFonts.*)
set_tests_properties(LayoutFonts.OnAScreenScaledTwice PROPERTIES LABELS gui
                     ENVIRONMENT QT_SCALE_FACTOR=2)

# Not a test: shows the window in the middle of a search for scripts/screenshot.
add_executable(trovelight_screenshot mainwindow/screenshot_tour.cpp)
target_link_libraries(trovelight_screenshot PRIVATE trovelight_gui_test_support Qt6::Test)
target_compile_options(trovelight_screenshot PRIVATE ${TROVELIGHT_WARNINGS})

# Not a test: times the window next to the core for scripts/measure-window.
add_executable(trovelight_measure_window mainwindow/measure_window.cpp)
target_link_libraries(trovelight_measure_window PRIVATE trovelight_gui_test_support Qt6::Test)
target_compile_options(trovelight_measure_window PRIVATE ${TROVELIGHT_WARNINGS})

# Not a test: shows the dialogs and the help window for the pictures in docs/screenshots.
add_executable(trovelight_dialog_screenshots dialogs/dialog_screenshots.cpp)
target_link_libraries(trovelight_dialog_screenshots PRIVATE trovelight_gui_test_support Qt6::Test)
target_compile_options(trovelight_dialog_screenshots PRIVATE ${TROVELIGHT_WARNINGS})
trovelight_reads_help(trovelight_dialog_screenshots)

# The window program tells its version without a display.
add_test(NAME WindowProgram.PrintsItsVersion COMMAND env -u DISPLAY -u WAYLAND_DISPLAY
                                                     $<TARGET_FILE:trovelight> --version)
set_tests_properties(WindowProgram.PrintsItsVersion PROPERTIES LABELS gui
                     PASS_REGULAR_EXPRESSION "^trovelight 1\\.0\n$")
