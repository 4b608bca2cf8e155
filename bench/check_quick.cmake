# SPDX-License-Identifier: LGPL-3.0-or-later
# Runs the benchmark's quick form and checks that its JSON holds every key with a positive number, and that
# its Markdown page section is put in place of the one a page already holds, the text around it kept.
# Deliberately no check on the values themselves: speed is read from the table, not asserted by CI.
file(REMOVE ${JSON})
set(page ${JSON}.md)
file(WRITE ${page} "Before.\n\n<!-- zarn-bench --markdown, 800x800: a new run replaces this section -->\nold\n"
                   "<!-- end of zarn-bench 800x800 -->\nAfter.\n")
execute_process(COMMAND ${BENCH} --quick --json ${JSON} --markdown ${page} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zarn-bench --quick exited with ${rc}")
endif()
file(READ ${page} markdown)
if(NOT markdown MATCHES "^Before\\.\n\n<!-- zarn-bench --markdown, 800x800[^\n]*\n### 800x800\n.*\\| Ratio \\|.*<!-- end of zarn-bench 800x800 -->\nAfter\\.\n$"
   OR markdown MATCHES "\nold\n")
    message(FATAL_ERROR "zarn-bench --markdown did not replace its section of ${page}:\n${markdown}")
endif()
file(READ ${JSON} text)
# Every figure measured beside a floor has that floor under its key followed by /floor.
set(keys floor_memcpy floor_blit floor_draw/1000)
foreach(key redraw wheel_notch zoomrect_move zoomrect_move_noreadout pan_move pan_move_noreadout live_pan_move
            qgv_redraw qgv_rubberband_move qgv_pan_move qcp_replot qcp_wheel_notch qcp_zoomrect_move qcp_pan_move)
    list(APPEND keys ${key}/1000 ${key}/1000/floor)
endforeach()
foreach(kind world_segments raw_segments world_points raw_points)
    list(APPEND keys ${kind}/1000 ${kind}_zoomed/1000)
endforeach()
list(APPEND keys route_move/0 route_move/10 route_move/100 trackball_step history_save)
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
