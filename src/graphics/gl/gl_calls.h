#pragma once
// The GL functions of the back end (OpenGL 3.3 core, called through the GL vendor library), and
// GS_GL, which every state-changing call goes through: it counts the call (tests and benchmarks read
// the count to see what reached GL) and, in test builds, checks GL's error flag after it.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <cstdint>

struct GlCallCounter {
    uint64_t calls = 0;
    uint64_t draws = 0;   // draw calls among them
};
extern GlCallCounter g_GlCalls;

// In test builds a GL error aborts with the call that raised it; elsewhere nothing is checked.
#if defined(GS_SANITIZE)
void GlCalls_Check(const char* call, const char* file, int line);
#else
inline void GlCalls_Check(const char*, const char*, int) {}
#endif

#define GS_GL(call)                                 \
    do {                                            \
        ++g_GlCalls.calls;                          \
        call;                                       \
        GlCalls_Check(#call, __FILE__, __LINE__);   \
    } while (0)
