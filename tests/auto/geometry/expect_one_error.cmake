# SPDX-License-Identifier: LGPL-3.0-or-later
# Builds zarn_unfit_geometry, which must fail with exactly one error: the message of Qt_widget_geometry.h.
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target zarn_unfit_geometry --config ${CONFIG}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
if(status EQUAL 0)
    message(FATAL_ERROR "a type that fits no geometry compiled:\n${out}")
endif()
string(REGEX MATCHALL "error:" errors "${out}")
list(LENGTH errors count)
if(NOT out MATCHES "ZARN::Qt_widget cannot draw this type: it fits none of the kinds of ZARN::Geometry_traits")
    message(FATAL_ERROR "the compiler did not give the message of Qt_widget_geometry.h:\n${out}")
endif()
if(NOT count EQUAL 1)
    message(FATAL_ERROR "${count} errors instead of one:\n${out}")
endif()
message(STATUS "refused with one error")
