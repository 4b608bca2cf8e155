# SPDX-License-Identifier: LGPL-3.0-or-later
# The steps of the package tests, one per CTest test (see tests/CMakeLists.txt):
#   cmake -DSTEP=<step> -D<VAR>=<value>... -P package_test.cmake
#   install      installs the build tree BUILD_DIR into PREFIX, emptied first
#   cmake_host   configures and builds the host program of this folder against PREFIX, in HOST_DIR
#   pkg_config   checks the .pc files and builds and runs pkgconfig_probe.cpp with their flags, in PROBE_DIR
#   screenshot   runs the host program with --screenshot and checks the picture with CHECK_PNG
#   demo         checks that the installed demo does not look for its help pages in the source tree and
#                shows the installed ones (its screenshot checked with CHECK_PNG)
#   libraries    checks the installed libraries' sonames, symlinks and exported symbols
#   subdirectory configures subdirectory/, a host that adds SOURCE_DIR with add_subdirectory, in
#                BUILD_DIR/package-subdirectory; it fails when the tree brings programs or tests of its own
# SANITIZE_FLAGS, when the tree was built with sanitizers, are given to the programs built against PREFIX.
cmake_minimum_required(VERSION 3.25)

# run(<command>... [OUTPUT <var>]): runs the command and fails the test, with its output, unless it exits 0.
# With OUTPUT the standard output is returned in <var>; otherwise it is shown as it comes.
function(run)
    cmake_parse_arguments(arg "" "OUTPUT" "" ${ARGN})
    if(arg_OUTPUT)
        execute_process(COMMAND ${arg_UNPARSED_ARGUMENTS} RESULT_VARIABLE rc
                        OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
        set(${arg_OUTPUT} "${out}" PARENT_SCOPE)
    else()
        execute_process(COMMAND ${arg_UNPARSED_ARGUMENTS} RESULT_VARIABLE rc COMMAND_ECHO STDOUT)
    endif()
    if(NOT rc STREQUAL "0")
        list(JOIN arg_UNPARSED_ARGUMENTS " " command)
        message(FATAL_ERROR "failed (${rc}): ${command}\n${out}${err}")
    endif()
endfunction()

function(expect what seen wanted)
    if(NOT seen STREQUAL wanted)
        message(FATAL_ERROR "${what}: expected \"${wanted}\", seen \"${seen}\"")
    endif()
endfunction()

set(config_args)
if(CONFIG)
    set(config_args --config ${CONFIG})
endif()
set(libdir ${PREFIX}/${LIBDIR})

if(STEP STREQUAL "install")
    file(REMOVE_RECURSE "${PREFIX}")
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} ${config_args})
    # Nothing installed may point back into the source or build tree.
    file(GLOB_RECURSE text_files "${PREFIX}/*.cmake" "${PREFIX}/*.pc")
    foreach(file IN LISTS text_files)
        file(READ ${file} content)
        foreach(tree_dir ${SOURCE_DIR}/include ${SOURCE_DIR}/src ${BUILD_DIR}/include ${BUILD_DIR}/src)
            string(FIND "${content}" "${tree_dir}" at)
            if(at GREATER -1)
                message(FATAL_ERROR "${file} names ${tree_dir}")
            endif()
        endforeach()
    endforeach()
    foreach(file include/ZARN/IO/Qt_widget.h include/ZARN/zarn_export.h include/ZARN/IO/zarn_qt3_export.h
                 ${LIBDIR}/cmake/ZARN_Qt3/ZARN_Qt3Config.cmake ${LIBDIR}/pkgconfig/ZARN_Qt3.pc)
        if(NOT EXISTS ${PREFIX}/${file})
            message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
        endif()
    endforeach()

elseif(STEP STREQUAL "cmake_host")
    file(REMOVE_RECURSE "${HOST_DIR}")
    set(build_type)
    if(CONFIG)
        set(build_type -DCMAKE_BUILD_TYPE=${CONFIG})
    endif()
    run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${HOST_DIR} -G ${GENERATOR}
        -DCMAKE_CXX_COMPILER=${CXX} ${build_type} -DCMAKE_PREFIX_PATH=${PREFIX}
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
        "-DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
    # The package must have come from PREFIX, not from an installation elsewhere on the machine.
    file(STRINGS ${HOST_DIR}/CMakeCache.txt found REGEX "^ZARN_Qt3_DIR:")
    expect("package used" "${found}" "ZARN_Qt3_DIR:PATH=${libdir}/cmake/ZARN_Qt3")
    run(${CMAKE_COMMAND} --build ${HOST_DIR} ${config_args})

elseif(STEP STREQUAL "subdirectory")
    set(dir ${BUILD_DIR}/package-subdirectory)
    file(REMOVE_RECURSE "${dir}")
    run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/subdirectory -B ${dir} -G ${GENERATOR}
        -DCMAKE_CXX_COMPILER=${CXX} -DZARN_SOURCE_DIR=${SOURCE_DIR})

elseif(STEP STREQUAL "pkg_config")
    if(NOT PKG_CONFIG)
        message(FATAL_ERROR "pkg-config was not found when the project was configured")
    endif()
    set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
    foreach(module ZARN ZARN_Qt3)
        run(${PKG_CONFIG} --modversion ${module} OUTPUT version)
        expect("${module} version" "${version}" "${VERSION}")
        run(${PKG_CONFIG} --variable=prefix ${module} OUTPUT module_prefix)
        expect("${module} prefix" "${module_prefix}" "${PREFIX}")
    endforeach()
    run(${PKG_CONFIG} --cflags --libs ZARN_Qt3 OUTPUT flags)
    separate_arguments(flags UNIX_COMMAND "${SANITIZE_FLAGS} ${flags}")
    file(REMOVE_RECURSE "${PROBE_DIR}")
    file(MAKE_DIRECTORY "${PROBE_DIR}")
    run(${CXX} -std=c++17 ${CMAKE_CURRENT_LIST_DIR}/pkgconfig_probe.cpp ${flags} -o ${PROBE_DIR}/probe)
    set(ENV{LD_LIBRARY_PATH} ${libdir})
    run(${PROBE_DIR}/probe)

elseif(STEP STREQUAL "screenshot")
    # The version the host was compiled against, from the installed version header.
    run(${HOST_DIR}/zarn-host --version OUTPUT host_version)
    expect("zarn-host --version" "${host_version}" "zarn-host ${VERSION}")
    set(png ${HOST_DIR}/screenshot.png)
    file(REMOVE "${png}")
    run(${HOST_DIR}/zarn-host --screenshot ${png})
    if(NOT EXISTS ${png})
        message(FATAL_ERROR "zarn-host exited 0 but wrote no ${png}")
    endif()
    run(${CHECK_PNG} ${png} 320 240)

elseif(STEP STREQUAL "demo")
    set(demo ${PREFIX}/${BINDIR}/zarn-demo)
    # The debug information names the sources; the program itself must not look for pages there.
    file(STRINGS ${demo} paths REGEX "${SOURCE_DIR}/examples/zarn-demo/help")
    if(paths)
        message(FATAL_ERROR "${demo} looks for its help pages in the source tree:\n${paths}")
    endif()
    set(png ${PREFIX}/demo-help.png)
    file(REMOVE "${png}")
    run(${demo} help --screenshot ${png})
    run(${CHECK_PNG} ${png} 320 240)

elseif(STEP STREQUAL "libraries")
    foreach(tool NM READELF)
        if(NOT ${tool})
            message(FATAL_ERROR "${tool} was not found when the project was configured")
        endif()
    endforeach()
    # Symbols each library must export: what hosts and the widget library link against.
    set(required_ZARN "ZARN::GRAY" "ZARN::GREEN" "ZARN::Log::state_")
    set(required_ZARN_Qt3
        "ZARN::Qt_widget::Qt_widget(QWidget*, char const*)"
        "ZARN::Qt_widget::set_window(double, double, double, double, bool)"
        "ZARN::Qt_widget::staticMetaObject"
        "vtable for ZARN::Qt_widget"
        "typeinfo for ZARN::Qt_widget"
        "ZARN::Qt_widget_layer::staticMetaObject"
        "ZARN::operator<<(ZARN::Qt_widget&, ZARN::Bbox_2 const&)"
        "ZARN::noFill(ZARN::Qt_widget&)")
    # Test seams (ZARN_AUTOTEST_EXPORT): what the test suite calls of the library's private parts.
    set(seams_ZARN_Qt3
        "ZARN::internal::Test_access::serving_layers(ZARN::Qt_widget const&)"
        "ZARN::internal::read_help_history(QIODevice&, int)")
    foreach(lib ZARN ZARN_Qt3)
        set(real lib${lib}.so.${VERSION})
        set(soname lib${lib}.so.${SOVERSION})
        # lib<name>.so -> lib<name>.so.<major> -> lib<name>.so.<version>, a file.
        foreach(link lib${lib}.so ${soname})
            if(NOT IS_SYMLINK ${libdir}/${link})
                message(FATAL_ERROR "${libdir}/${link} is not a symbolic link")
            endif()
        endforeach()
        file(READ_SYMLINK ${libdir}/lib${lib}.so target)
        expect("lib${lib}.so points to" "${target}" "${soname}")
        file(READ_SYMLINK ${libdir}/${soname} target)
        expect("${soname} points to" "${target}" "${real}")
        if(IS_SYMLINK ${libdir}/${real} OR NOT EXISTS ${libdir}/${real})
            message(FATAL_ERROR "${libdir}/${real} is not a file")
        endif()

        run(${READELF} -d ${libdir}/${real} OUTPUT dynamic)
        string(REGEX MATCH "Library soname: \\[([^]]*)\\]" _ "${dynamic}")
        expect("soname of ${real}" "${CMAKE_MATCH_1}" "${soname}")
        string(FIND "${dynamic}" "${BUILD_DIR}" at)
        if(at GREATER -1)
            message(FATAL_ERROR "${real} keeps a run path into the build tree:\n${dynamic}")
        endif()

        # Only the library's own interface is visible: names in namespace ZARN (with their vtables and
        # type information), icon arrays (<name>_xpm) and the linker's section markers. Internal helpers,
        # in an anonymous namespace or not, and template code of Qt or the standard library stay hidden.
        run(${NM} -D -C --defined-only ${libdir}/${real} OUTPUT table)
        string(REPLACE "\n" ";" lines "${table}")
        set(symbols)
        set(stray)
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
                continue()
            endif()
            set(name "${CMAKE_MATCH_1}")
            list(APPEND symbols "${name}")
            if(name MATCHES "\\(anonymous namespace\\)")
                list(APPEND stray "${name}")
            elseif(NOT name MATCHES "ZARN::" AND NOT name MATCHES "^[A-Za-z0-9_]+_xpm$"
                   AND NOT name MATCHES "^(_edata|_end|__bss_start|_init|_fini)$"
                   # AddressSanitizer's one-definition-rule marker of an exported variable of the library
                   AND NOT (SANITIZE_FLAGS AND name MATCHES "^__odr_asan\\.(_ZN4ZARN.*|[A-Za-z0-9_]+_xpm)$"))
                list(APPEND stray "${name}")
            endif()
        endforeach()
        if(stray)
            list(JOIN stray "\n  " stray)
            message(FATAL_ERROR "${real} exports symbols that are not its interface:\n  ${stray}")
        endif()
        foreach(name IN LISTS required_${lib})
            if(NOT name IN_LIST symbols)
                message(FATAL_ERROR "${real} does not export ${name}")
            endif()
        endforeach()
        foreach(name IN LISTS seams_${lib})
            if(DEVELOPER_BUILD AND NOT name IN_LIST symbols)
                message(FATAL_ERROR "${real}, a developer build, does not export the test seam ${name}")
            elseif(NOT DEVELOPER_BUILD AND name IN_LIST symbols)
                message(FATAL_ERROR "${real} exports the test seam ${name}, which only a developer build may")
            endif()
        endforeach()
        list(LENGTH symbols count)
        message(STATUS "${real}: soname ${soname}, ${count} exported symbols")
        set(symbols_${lib} "${symbols}")
    endforeach()
    # The widget library takes the core library's objects from libZARN and has no copies of its own.
    foreach(name IN LISTS required_ZARN)
        if(name IN_LIST symbols_ZARN_Qt3)
            message(FATAL_ERROR "libZARN_Qt3 defines ${name}, which belongs to libZARN")
        endif()
    endforeach()

else()
    message(FATAL_ERROR "unknown STEP \"${STEP}\"")
endif()
