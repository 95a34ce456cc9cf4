#pragma once
// Assertions that hold in test builds. In sanitizer builds a failed assertion prints its message on
// standard error and aborts; in other builds it does nothing, and the code goes on as it would
// without the check.
#if defined(GS_SANITIZE)
#include <cstdio>
#include <cstdlib>
#define GS_ASSERT(cond, message)                                                               \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, message); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
#else
#define GS_ASSERT(cond, message) \
    do {                         \
        (void)sizeof(cond);      \
    } while (0)
#endif

// Called by the null implementation of a service that the program's wiring always installs:
// reaching it means the wiring missed it.
#define GS_UNWIRED(what) GS_ASSERT(false, "service not wired: " what)
