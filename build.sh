#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# Sets up a Debian 12 machine for libZARN_Qt3, builds it, and runs the demo or the test suite.
#   ./build.sh demo [ARGS...]   install what is missing, build in build/, run the demo (ARGS go to it)
#   ./build.sh test             install what is missing and run everything CI runs, stopping at the first
#                               failure: the suite (build-ci/), the fuzz targets, the suite under the sanitizers
#   ./build.sh suite            only the suite: build in build-ci/, run every test with CTest
#   ./build.sh fuzz             only the fuzz targets: build them with clang in build-fuzz/, run each for a while
#   ./build.sh sanitize         only the sanitized suite: build with ZARN_SANITIZE=ON in build-san/, run it
#   ./build.sh bench [ARGS...]  build in build/ and run bench/zarn-bench with ARGS (--window WxH, --json FILE,
#                               --quick) under an Xvfb screen wide enough for its windows side by side
# Debian packages are installed with apt-get (through sudo when not root), and only those dpkg does not
# already have. ZARN_BUILD_DIR names another build directory for demo, suite, fuzz or sanitize.
set -euo pipefail

# The demo, a program in the build directory. Empty: the host program of tests/package, built against an
# install of this tree. Once the demo program exists, set this to examples/zarn-demo/zarn-demo. On a
# machine without a display the demo runs under Xvfb with --screenshot FILE, which it must understand.
DEMO_PROGRAM="examples/zarn-demo/zarn-demo"

# qt6-svg-dev brings libqt6svg6, which the library links for SVG export; the benchmark compares with
# QCustomPlot's Qt 6 build.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-svg-dev
                libqcustomplot-dev)
# An X server for the widget tests, Mesa's software OpenGL, PDF pages as images, pkg-config for the
# package test, and Doxygen for the API reference, which a test builds and fails on any warning.
TEST_PACKAGES=(xvfb xauth libgl1-mesa-dri poppler-utils pkg-config doxygen)
HEADLESS_PACKAGES=(xvfb xauth)
# libFuzzer and clang's sanitizer runtimes. GCC's AddressSanitizer and UBSan runtimes come with g++.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
FUZZ_TARGETS=(help_history point_file)
# Seconds each fuzz target runs; they run side by side.
FUZZ_SECONDS=${ZARN_FUZZ_SECONDS:-30}
XVFB_ARGS=(-a -s "-screen 0 1600x1200x24")

usage() {
    echo "usage: $0 demo [ARGS...] | test | suite | fuzz | sanitize | bench [ARGS...]" >&2
    exit 2
}

note() { echo "build.sh: $*"; }

# Installs the packages that dpkg does not report as installed; nothing at all when none is missing.
install_missing() {
    local missing=() p status
    for p in "$@"; do
        status=$(dpkg -s "$p" 2>/dev/null) || status=""
        [[ $status == *"Status: install ok installed"* ]] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "build.sh: run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
        sudo=(sudo)
    fi
    note "installing ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build DIR [CMAKE_ARGS...]: configures this tree (Unix Makefiles unless the directory or CMAKE_GENERATOR says
# otherwise) and builds. ZARN_SOURCE_DIR names another source directory (the fuzz targets' project).
build() {
    local dir=$1 generator=()
    shift
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G "${CMAKE_GENERATOR:-Unix Makefiles}")
    cmake -S "${ZARN_SOURCE_DIR:-.}" -B "$dir" "${generator[@]}" "$@"
    cmake --build "$dir" -j "$jobs"
}

has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

run_demo() {
    local dir=$1 program
    shift
    if has_display; then install_missing "${BUILD_PACKAGES[@]}"; else install_missing "${BUILD_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}"; fi
    build "$dir"
    if [ -n "$DEMO_PROGRAM" ]; then
        program=$dir/$DEMO_PROGRAM
    else
        cmake --install "$dir" --prefix "$dir/demo-prefix" >/dev/null
        cmake -S tests/package -B "$dir/demo-host" -DCMAKE_PREFIX_PATH="$dir/demo-prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo
        cmake --build "$dir/demo-host" -j "$jobs"
        program=$dir/demo-host/zarn-host
    fi
    if has_display; then
        exec "$program" "$@"
    fi
    note "no display: running the demo under Xvfb, its picture goes to $dir/demo.png"
    exec xvfb-run "${XVFB_ARGS[@]}" "$program" --screenshot "$dir/demo.png" "$@"
}

# run_tests DIR [CMAKE_ARGS...]: builds in DIR and runs every test there.
run_tests() {
    local dir=$1
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build "$@"
    cd "$dir"
    # Qt wants a private runtime directory; root shells and CI have none.
    [ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR="$(mktemp -d)"
    # CTest's summary is the last output and its status the function's.
    if [ -n "${DISPLAY:-}" ]; then
        ctest --output-on-failure -j "$jobs"
    else
        xvfb-run "${XVFB_ARGS[@]}" ctest --output-on-failure -j "$jobs"
    fi
}

# Runs every fuzz target for FUZZ_SECONDS at once, from its seeds in tests/fuzz/corpus and what earlier runs
# in DIR found. A crash, a sanitizer report or an allocation past a target's bound fails it; the input that
# did it is saved in DIR/artifacts.
run_fuzz() {
    local dir=$1 target pids=() failed=0 passed=0 i dict
    install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    ZARN_SOURCE_DIR=tests/fuzz build "$dir" -DCMAKE_CXX_COMPILER=clang++
    mkdir -p "$dir/artifacts"
    for target in "${FUZZ_TARGETS[@]}"; do
        mkdir -p "$dir/corpus/$target"
        dict=()
        [ ! -f "tests/fuzz/$target.dict" ] || dict=(-dict="tests/fuzz/$target.dict")
        note "fuzzing $target for ${FUZZ_SECONDS} s"
        "$dir/fuzz_$target" -max_total_time="$FUZZ_SECONDS" -max_len=262144 -timeout=10 -print_final_stats=1 "${dict[@]}" \
            -artifact_prefix="$dir/artifacts/$target-" "$dir/corpus/$target" "tests/fuzz/corpus/$target" \
            >"$dir/fuzz_$target.log" 2>&1 &
        pids+=($!)
    done
    for i in "${!FUZZ_TARGETS[@]}"; do
        target=${FUZZ_TARGETS[$i]}
        if wait "${pids[$i]}"; then
            passed=$((passed + 1))
            note "$target: $(grep -h -e '^Done' -e '^allocation bound: largest' "$dir/fuzz_$target.log" | tr '\n' ' ')"
        else
            failed=$((failed + 1))
            echo "build.sh: $target FAILED; the end of $dir/fuzz_$target.log:" >&2
            tail -n 60 "$dir/fuzz_$target.log" >&2
        fi
    done
    echo "fuzz: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# The benchmark's windows stand side by side, the floor's at the right of the drawing widget's, clear of
# it: a covered window costs the X server less to show. Its own Xvfb, sized for the window asked for.
run_bench() {
    local dir=$1 size=800x800 prev=""
    shift
    for a in "$@"; do
        [ "$prev" != "--window" ] || size=$a
        prev=$a
    done
    [[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || usage
    install_missing "${BUILD_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}"
    build "$dir"
    # Twice the width, and room below the widget for the host's toolbar and status bar.
    xvfb-run -a -s "-screen 0 $((2 * BASH_REMATCH[1] + 100))x$((BASH_REMATCH[2] + 300))x24" "$dir/bench/zarn-bench" "$@"
}

[ $# -ge 1 ] || usage
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
jobs=$(nproc 2>/dev/null || echo 2)
mode=$1
shift
case $mode in
    demo) run_demo "$(realpath -m "${ZARN_BUILD_DIR:-build}")" "$@" ;;
    # Each part in a subshell of its own: the suite changes into its build directory. The sanitized suite
    # comes last, so that a CTest summary ends the output.
    test) [ $# -eq 0 ] || usage
          (run_tests "$(realpath -m build-ci)") && (run_fuzz "$(realpath -m build-fuzz)") \
              && (run_tests "$(realpath -m build-san)" -DZARN_SANITIZE=ON) ;;
    suite) [ $# -eq 0 ] || usage; run_tests "$(realpath -m "${ZARN_BUILD_DIR:-build-ci}")" ;;
    fuzz) [ $# -eq 0 ] || usage; run_fuzz "$(realpath -m "${ZARN_BUILD_DIR:-build-fuzz}")" ;;
    sanitize) [ $# -eq 0 ] || usage; run_tests "$(realpath -m "${ZARN_BUILD_DIR:-build-san}")" -DZARN_SANITIZE=ON ;;
    bench) run_bench "$(realpath -m "${ZARN_BUILD_DIR:-build}")" "$@" ;;
    *) usage ;;
esac
