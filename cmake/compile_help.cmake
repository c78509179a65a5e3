# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
#
# Compiles the help pages into Help.chm. chmcmd writes beside its project file and reports broken
# links and anchors as errors without failing, so it runs on a copy and its report is checked.
# Usage: cmake -DCHMCMD=... -DSOURCE=docs/help -DPICTURES=app/icons -DWORK=... -DOUTPUT=...
#        -P compile_help.cmake
file(REMOVE_RECURSE "${WORK}")
file(COPY "${SOURCE}/" DESTINATION "${WORK}")
file(GLOB pictures "${PICTURES}/*.svg")
file(COPY ${pictures} DESTINATION "${WORK}")
execute_process(COMMAND "${CHMCMD}" Help.hhp
                WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE report ERROR_VARIABLE report
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR report MATCHES "Error" OR NOT EXISTS "${WORK}/Help.chm")
  message(FATAL_ERROR "chmcmd could not compile the help pages:\n${report}")
endif()
file(COPY_FILE "${WORK}/Help.chm" "${OUTPUT}")
