# SPDX-License-Identifier: LGPL-3.0-or-later
# ZARN_SANITIZE=ON builds every target of the project with AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer, through zarn_settings, which every target links privately; nothing is added to
# the global flags, so the exported targets ask nothing of a host. Undefined behaviour stops the program at
# its first report, as a memory error does, so that CTest sees it as a failure.
option(ZARN_SANITIZE "Build with -fsanitize=address,undefined and leak checking" OFF)

set(ZARN_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
set(ZARN_SANITIZERS_DIR ${PROJECT_SOURCE_DIR}/tests/sanitizers)

if(ZARN_SANITIZE)
    target_compile_options(zarn_settings INTERFACE ${ZARN_SANITIZE_FLAGS})
    target_link_options(zarn_settings INTERFACE ${ZARN_SANITIZE_FLAGS})
    # The runtime's options and the suppressions of third-party leaks, compiled into each program, so that
    # ctest, a test run by hand and the demo all run the same way without an environment to set.
    target_sources(zarn_settings INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${ZARN_SANITIZERS_DIR}/sanitizer_defaults.cpp>)
    target_compile_definitions(zarn_settings INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:ZARN_LSAN_SUPPRESSIONS="${ZARN_SANITIZERS_DIR}/lsan.supp">)
endif()
