// SPDX-License-Identifier: LGPL-3.0-or-later
// One fault of each kind the sanitizer build must stop at, named on the command line. It proves that the
// flags and the runtimes' options reach the project's programs: a build in which a report did not stop the
// program, or a leak went unreported, would let this print "survived".
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* fault = argc > 1 ? argv[1] : "";
    if (std::strcmp(fault, "heap-overflow") == 0) {
        volatile char* block = new char[8];
        block[8 + argc - 2] = 1;
        delete[] block;
    } else if (std::strcmp(fault, "signed-overflow") == 0) {
        volatile int n = INT_MAX;
        n = n + argc - 1;
        std::printf("%d\n", n);
    } else if (std::strcmp(fault, "leak") == 0) {
        void* volatile block = std::malloc(64 * argc);
        block = nullptr;
        (void)block;
        return 0;
    } else {
        return 2;
    }
    std::printf("survived\n");
    return 0;
}
