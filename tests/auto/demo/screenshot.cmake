# SPDX-License-Identifier: LGPL-3.0-or-later
# One view of the demo, as the pictures of docs/demo.md are made: zarn-demo VIEW --screenshot PNG, which must
# exit 0 and leave a picture that CHECK_PNG does not find blank.
#   cmake -DDEMO=<zarn-demo> -DVIEW=<view> -DPNG=<file> -DCHECK_PNG=<zarn_check_png> -P screenshot.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE "${PNG}")
execute_process(COMMAND "${DEMO}" ${VIEW} --screenshot "${PNG}" RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "zarn-demo ${VIEW} --screenshot exited with ${rc}")
endif()
if(NOT EXISTS "${PNG}")
    message(FATAL_ERROR "zarn-demo ${VIEW} exited 0 but wrote no ${PNG}")
endif()
execute_process(COMMAND "${CHECK_PNG}" "${PNG}" 320 240 RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "the ${VIEW} screenshot is blank or too small")
endif()
