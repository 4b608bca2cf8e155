# SPDX-License-Identifier: LGPL-3.0-or-later
# Runs the benchmark's quick form and checks that its JSON holds every key with a positive number.
# Deliberately no check on the values themselves: speed is read from the table, not asserted by CI.
file(REMOVE ${JSON})
execute_process(COMMAND ${BENCH} --quick --json ${JSON} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zarn-bench --quick exited with ${rc}")
endif()
file(READ ${JSON} text)
set(keys floor_memcpy floor_blit floor_draw/1000 redraw/1000 zoomrect_move/1000 pan_move/1000 live_pan_move/1000
         qgv_redraw/1000 qgv_rubberband_move/1000 qgv_pan_move/1000
         route_move/0 route_move/10 route_move/100 trackball_step history_save)
foreach(key IN LISTS keys)
    string(JSON value ERROR_VARIABLE err GET "${text}" "${key}")
    if(err)
        message(FATAL_ERROR "key ${key} missing from ${JSON}: ${err}")
    endif()
    string(JSON type TYPE "${text}" "${key}")
    if(NOT type STREQUAL "NUMBER" OR NOT value GREATER 0)
        message(FATAL_ERROR "key ${key} is not a positive number: ${value}")
    endif()
endforeach()
string(JSON count LENGTH "${text}")
list(LENGTH keys expected)
if(NOT count EQUAL expected)
    message(FATAL_ERROR "${JSON} has ${count} keys, expected ${expected}")
endif()
