#pragma once
// The GL functions of the back end (OpenGL 3.3 core) and GS_GL, which every state-changing call goes
// through: it counts the call (tests and benchmarks read the count to see what reached GL) and, in
// test builds, checks GL's error flag after it.
//
// GL is not linked. Its functions live in one table of the graphics process, found through the
// context once it is current (GlCalls_Load), so a program that never makes a context (the null
// device) never loads the GL libraries. Each function's name refers to its pointer in the table, so
// calls read as plain GL calls.
#include <string>
#include <string_view>

#include "graphics/gl/gl_function_list.h"
#include "graphics/graphics_process.h"

// Each function's name refers to its pointer in the process's table.
#define GS_GL_NAME(name, type) inline constexpr type& name = g_GraphicsProcess.gl.name;
GS_GL_FUNCTIONS(GS_GL_NAME)
GS_GL_OPTIONAL_FUNCTIONS(GS_GL_NAME)
#undef GS_GL_NAME

// The table itself, for tests that put a function of their own in a slot.
inline GlFunctions& GlFunctions_Get() { return g_GraphicsProcess.gl; }
// The calls made through GS_GL since the process started; tests and benchmarks read differences.
inline GlCallCounter& GlCalls() { return g_GraphicsProcess.glCalls; }

// Finds every function of the table through `lookup` (the current context's proc-address call). The
// table changes only when every one is found; otherwise it stays as it was and `error` names the
// first function missing, so no call goes through a null pointer. The optional functions are looked
// up along with them, each null when not found.
using GlProcLookup = void* (*)(const char* name);
bool GlCalls_Load(GlProcLookup lookup, std::string& error);

// Whether a GL call, as written in GS_GL, may change pixels: draws, clears, blits and texture
// uploads.
constexpr bool GlCall_WritesPixels(std::string_view call)
{
    for (const std::string_view name : {"glDrawArrays(", "glMultiDrawArrays(", "glDrawElements(", "glClear(",
                                        "glBlitFramebuffer(", "glTexImage2D(", "glTexSubImage2D(",
                                        "glCompressedTexSubImage2D(", "glCopyTexSubImage2D(", "glGenerateMipmap("})
        if (call.starts_with(name)) return true;
    return false;
}

// In test builds a GL error aborts with the call that raised it; elsewhere nothing is checked.
#if defined(GS_SANITIZE)
void GlCalls_Check(const char* call, const char* file, int line);
#else
inline void GlCalls_Check(const char*, const char*, int) {}
#endif

#define GS_GL(call)                                 \
    do {                                            \
        ++GlCalls().calls;                          \
        if constexpr (GlCall_WritesPixels(#call))   \
            ++GlCalls().pixelWrites;                \
        call;                                       \
        GlCalls_Check(#call, __FILE__, __LINE__);   \
    } while (0)
