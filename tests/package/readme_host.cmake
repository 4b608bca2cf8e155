# SPDX-License-Identifier: LGPL-3.0-or-later
# The README's host in a few lines is a part of the package test's host program, which the suite compiles:
# the README's C++ block must be the lines of HOST between its "//! [host]" marks, less their indent.
#   cmake -DREADME=<README.md> -DHOST=<tests/package/main.cpp> -P readme_host.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${README} readme)
file(READ ${HOST} host)

# Positions, not lists: the code's semicolons would split a CMake list.
set(open "\n```cpp\n")
string(FIND "${readme}" "${open}" first)
string(FIND "${readme}" "${open}" last REVERSE)
if(first LESS 0 OR NOT first EQUAL last)
    message(FATAL_ERROR "${README} must have one C++ block, the host sample")
endif()
string(LENGTH "${open}" length)
math(EXPR first "${first} + ${length}")
string(SUBSTRING "${readme}" ${first} -1 shown)
string(FIND "${shown}" "```\n" to)
string(SUBSTRING "${shown}" 0 ${to} shown)

set(mark "//! [host]\n")
string(FIND "${host}" "${mark}" from)
string(LENGTH "${mark}" length)
math(EXPR from "${from} + ${length}")
string(SUBSTRING "${host}" ${from} -1 rest)
string(FIND "${rest}" "${mark}" to)
if(from LESS length OR to LESS 0)
    message(FATAL_ERROR "${HOST} has no lines between two \"//! [host]\" marks")
endif()
string(SUBSTRING "${rest}" 0 ${to} marked)
# The marked lines stand in main() with its indent, the second mark too.
string(REGEX REPLACE "(^|\n)    " "\\1" marked "${marked}")

if(NOT shown STREQUAL marked)
    message(FATAL_ERROR "the README's host sample differs from ${HOST} between its \"//! [host]\" marks.\n"
                        "README:\n${shown}\n${HOST}:\n${marked}")
endif()
