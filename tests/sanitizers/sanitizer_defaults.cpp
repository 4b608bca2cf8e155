// SPDX-License-Identifier: LGPL-3.0-or-later
// Default options of the sanitizer runtimes for the programs of a ZARN_SANITIZE build. The runtimes call
// these before main(); ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS in the environment still override them.

extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1";
}

// Leaks are suppressed by the library that made them, and only for libraries outside this project.
const char* __lsan_default_options()
{
    return "suppressions=" ZARN_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Libraries loaded at run time stay loaded until the program ends. Once Mesa's driver or a plugin is
// unloaded, LeakSanitizer can neither scan the memory it held pointers in nor name its frames, and reports
// what it still referenced as leaks of an unknown module; kept loaded, its blocks are seen as reachable or
// are named, and so suppressed by library.
int dlclose(void*)
{
    return 0;
}

} // extern "C"
