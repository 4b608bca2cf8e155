#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# Sets up a Debian 12 machine for libZARN_Qt3, builds it, and runs the demo or the test suite.
#   ./build.sh demo [ARGS...]   install what the demo needs, build the library and the demo alone in build/,
#                               run the demo (ARGS go to it)
#   ./build.sh test             install what is missing and run everything CI runs, stopping at the first
#                               failure: the developer suite (build-ci/) on X11, the same suite on Wayland,
#                               the default configuration's suite (build-default/) on X11, the fuzz targets,
#                               the developer suite under the sanitizers
#   ./build.sh suite            only the developer suite: build in build-ci/, run every test with CTest
#   ./build.sh default          only the default configuration, the one hosts and distributions build: build
#                               in build-default/, run the tests it has (the package test among them)
#   ./build.sh fuzz             only the fuzz targets: build them with clang in build-fuzz/, run each over its
#                               seeds, then fuzz with each for a while
#   ./build.sh sanitize         only the sanitized suite: build with ZARN_SANITIZE=ON in build-san/, run it
#   ./build.sh bench [ARGS...]  build in build/ and run bench/zarn-bench with ARGS (--window WxH, --json FILE,
#                               --quick) under an Xvfb screen wide enough for its windows side by side
# The configurations are CMakePresets.json's (default, dev, san, fuzz); without this script, where the
# packages are there, `cmake --workflow --preset dev` configures, builds and runs the developer suite on the
# display there is. This script adds the packages, the display servers and the timed fuzzing.
# Debian packages are installed with apt-get (through sudo when not root), and only those dpkg does not
# already have. ZARN_BUILD_DIR names another build directory for demo, suite, default, fuzz or sanitize.
# ZARN_PLATFORM (xcb or wayland, xcb by default) is the Qt platform of demo, suite and sanitize. On xcb
# they use the X display there is, or an Xvfb of their own; the suites on wayland always run under a headless
# Weston of their own, the demo on the Wayland session there is or such a Weston.
set -euo pipefail

# qt6-svg-dev brings libqt6svg6, which the library links for SVG export.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-svg-dev)
# The benchmark's second peer, QCustomPlot's Qt 6 build; the suites build and run the benchmark too.
PEER_PACKAGES=(libqcustomplot-dev)
# An X server for the widget tests, Mesa's software OpenGL, PDF pages as images, pkg-config for the
# package test, Doxygen for the API reference, which a test builds and fails on any warning, Python
# for the check that the icon sources are what tools/icons/make_icons.py draws, and GMT with GSHHG's
# low-resolution shorelines (5 MB) for the map view's tests. GDAL (libgdal-dev, some 120 packages) is left
# out: the map view reads more formats through it when it is there, and its test skips that part without.
TEST_PACKAGES=(xvfb xauth libgl1-mesa-dri poppler-utils pkg-config doxygen python3 gmt gmt-gshhg-low)
HEADLESS_PACKAGES=(xvfb xauth)
# The benchmark's shorelines: GSHHG's high and full resolutions (11 and 42 MB), written by gmt coast.
BENCH_PACKAGES=(gmt gmt-gshhg-low gmt-gshhg-high gmt-gshhg-full)
# Qt's Wayland platform, and the compositor that runs the suite on it.
WAYLAND_PACKAGES=(qt6-wayland)
WESTON_PACKAGES=(weston)
# libFuzzer and clang's sanitizer runtimes. GCC's AddressSanitizer and UBSan runtimes come with g++.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
FUZZ_TARGETS=(help_history help_page point_file)
# Seconds each fuzz target runs; they run side by side.
FUZZ_SECONDS=${ZARN_FUZZ_SECONDS:-30}
XVFB_ARGS=(-a -s "-screen 0 1600x1200x24")
WESTON_ARGS=(--backend=headless-backend.so --width=1600 --height=1200 --idle-time=0 --no-config)

usage() {
    echo "usage: $0 demo [ARGS...] | test | suite | default | fuzz | sanitize | bench [ARGS...]" >&2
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

# build DIR PRESET [CMAKE_ARGS...]: configures this tree in DIR with CMakePresets.json's PRESET and the
# CMAKE_ARGS over it (CMake's generator unless CMAKE_GENERATOR names another), and builds it. ZARN_TARGET,
# when set, is the one target built.
build() {
    local dir=$1 preset=$2 target=()
    shift 2
    [ -z "${ZARN_TARGET:-}" ] || target=(--target "$ZARN_TARGET")
    cmake --preset "$preset" -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs" "${target[@]}"
}

# The packages a program on PLATFORM needs to show its windows, with the server on_display runs it under.
platform_packages() {
    case $1 in
        wayland) echo "${WAYLAND_PACKAGES[@]}" "${WESTON_PACKAGES[@]}" ;;
        *) [ -n "${DISPLAY:-}" ] || echo "${HEADLESS_PACKAGES[@]}" ;;
    esac
}

# Starts a headless Weston with a runtime directory and socket of its own and points Wayland clients at it;
# stop_weston stops it by its process id. X11 is hidden from what runs meanwhile, so that nothing reaches an
# X server unseen.
start_weston() {
    weston_dir=$(mktemp -d)
    XDG_RUNTIME_DIR=$weston_dir weston "${WESTON_ARGS[@]}" --socket=zarn-weston --log="$weston_dir/weston.log" \
        </dev/null >/dev/null 2>&1 &
    weston_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [ ! -S "$weston_dir/zarn-weston" ] || break
        kill -0 "$weston_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -S "$weston_dir/zarn-weston" ]; then
        echo "build.sh: headless Weston did not start; its log:" >&2
        cat "$weston_dir/weston.log" >&2
        stop_weston
        exit 1
    fi
    trap stop_weston EXIT
    export XDG_RUNTIME_DIR=$weston_dir WAYLAND_DISPLAY=zarn-weston
    unset DISPLAY
}

stop_weston() {
    [ -n "${weston_pid:-}" ] || return 0
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
    rm -rf "$weston_dir"
    weston_pid=
}

# on_display PLATFORM COMMAND...: runs COMMAND where a program on PLATFORM can show its windows: under a
# headless Weston of its own for wayland, on the X display there is or under Xvfb for xcb.
on_display() {
    local platform=$1 status=0
    shift
    case $platform in
        wayland)
            note "running under a headless Weston"
            start_weston
            "$@" || status=$?
            stop_weston
            return "$status" ;;
        *)
            [ -z "${DISPLAY:-}" ] || { "$@"; return; }
            xvfb-run "${XVFB_ARGS[@]}" "$@" ;;
    esac
}

run_demo() {
    local dir=$1 program session=
    shift
    # The display the demo shows on: a Wayland session's own unless ZARN_PLATFORM says xcb, else an X
    # display unless it says wayland. Without one it runs headless on the platform ZARN_PLATFORM names.
    if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${ZARN_PLATFORM:-wayland}" = wayland ]; then
        session=wayland
        platform=wayland
        install_missing "${BUILD_PACKAGES[@]}" "${WAYLAND_PACKAGES[@]}"
    elif [ -n "${DISPLAY:-}" ] && [ "$platform" = xcb ]; then
        session=xcb
        install_missing "${BUILD_PACKAGES[@]}"
    else
        # shellcheck disable=SC2046 # one package a word
        install_missing "${BUILD_PACKAGES[@]}" $(platform_packages "$platform")
    fi
    # The default configuration without tests and benchmark, and of it only the demo and what it links.
    ZARN_TARGET=zarn-demo build "$dir" default -DZARN_BUILD_TESTS=OFF -DZARN_BUILD_BENCH=OFF
    program=$dir/examples/zarn-demo/zarn-demo
    [ -z "$session" ] || QT_QPA_PLATFORM=$session exec "$program" "$@"
    [ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR="$(mktemp -d)"
    # Asked for its options the demo prints them and shows nothing; asked for a screenshot by name it
    # makes that one. Only a run that would show a window with nobody to see it makes a picture of its own.
    local a shot=("--screenshot" "$dir/demo.png")
    for a in "$@"; do
        case $a in
            -h | --help | --help-all | "-?") QT_QPA_PLATFORM=offscreen exec "$program" "$@" ;;
            --screenshot | --screenshot=*) shot=() ;;
        esac
    done
    if [ ${#shot[@]} -gt 0 ]; then
        note "no display: running the demo on $platform, its picture goes to ${shot[1]}"
    else
        note "no display: running the demo on $platform"
    fi
    QT_QPA_PLATFORM=$platform on_display "$platform" "$program" "${shot[@]}" "$@"
}

# run_tests DIR PLATFORM PRESET: builds PRESET (default, dev or san) in DIR and runs every test there on
# the Qt platform PLATFORM.
# Whether every test that failed in the last CTest run here failed only because LeakSanitizer's own tracer
# crashed as the program exited ("Tracer caught signal", "LeakSanitizer has encountered a fatal error"), after
# every one of its test functions had passed: a fault of the sanitizer's stop-the-world, not of the library.
failed_only_in_leak_tracer() {
    local log=Testing/Temporary/LastTest.log failed=Testing/Temporary/LastTestsFailed.log name out
    [ -s "$failed" ] || return 1
    while IFS=: read -r _ name; do
        out=$(awk -v t="$name" 'match($0, /^[0-9]+\/[0-9]+ Test: /) { on = substr($0, RLENGTH + 1) == t }
                                on && /^<end of output>$/ { exit }
                                on' "$log")
        grep -q '^Tracer caught signal' <<<"$out" && grep -q 'LeakSanitizer has encountered a fatal error' <<<"$out" &&
            grep -Eq '^Totals: [0-9]+ passed, 0 failed' <<<"$out" || return 1
    done <"$failed"
}

run_tests() {
    local dir=$1 platform=$2 preset=$3 status=0
    # shellcheck disable=SC2046 # one package a word
    install_missing "${BUILD_PACKAGES[@]}" "${PEER_PACKAGES[@]}" "${TEST_PACKAGES[@]}" $(platform_packages "$platform")
    # The preset switches everything its configuration has on, whatever an earlier configuration of DIR
    # switched off. The platform is a setting of the build directory; a change only writes CTest's files anew.
    build "$dir" "$preset" -DZARN_TEST_PLATFORM="$platform"
    cd "$dir"
    # Qt wants a private runtime directory; root shells and CI have none.
    [ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR="$(mktemp -d)"
    note "the suite in $dir on $platform"
    # CTest's summary is the last output and its status the function's. A program whose tests all passed but
    # whose exit LeakSanitizer's tracer crashed on runs once more, said so; any other failure stands.
    on_display "$platform" ctest --output-on-failure -j "$jobs" || status=$?
    if [ "$status" -ne 0 ] && failed_only_in_leak_tracer; then
        note "LeakSanitizer's tracer crashed at the exit of $(cut -d: -f2 Testing/Temporary/LastTestsFailed.log |
            tr '\n' ' ')after all its tests passed; running it once more"
        status=0
        on_display "$platform" ctest --output-on-failure --rerun-failed || status=$?
    fi
    return "$status"
}

# Runs every fuzz target over its seeds (CTest), then all for FUZZ_SECONDS at once, from the seeds in
# tests/fuzz/corpus and what earlier runs in DIR found. A crash, a sanitizer report or an allocation past a
# target's bound fails it; the input that did it is saved in DIR/artifacts.
run_fuzz() {
    local dir=$1 target pids=() failed=0 passed=0 i dict
    install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    build "$dir" fuzz
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    mkdir -p "$dir/artifacts"
    for target in "${FUZZ_TARGETS[@]}"; do
        mkdir -p "$dir/corpus/$target"
        dict=()
        [ ! -f "tests/fuzz/$target.dict" ] || dict=(-dict="tests/fuzz/$target.dict")
        note "fuzzing $target for ${FUZZ_SECONDS} s"
        "$dir/tests/fuzz/fuzz_$target" -max_total_time="$FUZZ_SECONDS" -max_len=262144 -timeout=10 -print_final_stats=1 "${dict[@]}" \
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
    install_missing "${BUILD_PACKAGES[@]}" "${PEER_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    ZARN_TARGET=zarn-bench build "$dir" default -DZARN_BUILD_TESTS=OFF -DZARN_BUILD_BENCH=ON
    # Twice the width, and room below the widget for the host's toolbar and status bar.
    xvfb-run -a -s "-screen 0 $((2 * BASH_REMATCH[1] + 100))x$((BASH_REMATCH[2] + 300))x24" "$dir/bench/zarn-bench" "$@"
}

[ $# -ge 1 ] || usage
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
jobs=$(nproc 2>/dev/null || echo 2)
platform=${ZARN_PLATFORM:-xcb}
case $platform in xcb | wayland) ;; *) echo "build.sh: ZARN_PLATFORM is xcb or wayland, not $platform" >&2; exit 2 ;; esac
mode=$1
shift
case $mode in
    demo) run_demo "$(realpath -m "${ZARN_BUILD_DIR:-build}")" "$@" ;;
    # Each part in a subshell of its own: the suite changes into its build directory. The developer suite
    # runs on X11 and on Wayland in the same build, the default configuration's on X11; the sanitized
    # suite, on X11 alone, comes last, so that a CTest summary ends the output.
    test) [ $# -eq 0 ] || usage
          (run_tests "$(realpath -m build-ci)" xcb dev) && (run_tests "$(realpath -m build-ci)" wayland dev) \
              && (run_tests "$(realpath -m build-default)" xcb default) \
              && (run_fuzz "$(realpath -m build-fuzz)") \
              && (run_tests "$(realpath -m build-san)" xcb san) ;;
    suite) [ $# -eq 0 ] || usage; run_tests "$(realpath -m "${ZARN_BUILD_DIR:-build-ci}")" "$platform" dev ;;
    default) [ $# -eq 0 ] || usage; run_tests "$(realpath -m "${ZARN_BUILD_DIR:-build-default}")" "$platform" default ;;
    fuzz) [ $# -eq 0 ] || usage; run_fuzz "$(realpath -m "${ZARN_BUILD_DIR:-build-fuzz}")" ;;
    sanitize) [ $# -eq 0 ] || usage
              run_tests "$(realpath -m "${ZARN_BUILD_DIR:-build-san}")" "$platform" san ;;
    bench) run_bench "$(realpath -m "${ZARN_BUILD_DIR:-build}")" "$@" ;;
    *) usage ;;
esac
