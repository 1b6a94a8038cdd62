// A tiny pass/fail tally shared by the browser library checks.
#pragma once
#include <cstdio>

namespace check {
inline int passed = 0;
inline int failed = 0;

inline void expect(bool ok, const char* what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what);
    }
}

// Prints the closing tally and gives main's exit status.
inline int finish(const char* name) {
    std::printf("%s: %d passed, %d failed\n", name, passed, failed);
    return failed == 0 ? 0 : 1;
}
}  // namespace check
