/*
 * Fills the process's table of GL function pointers in one step and, where GS_SANITIZE is defined,
 * turns a GL error into a failed assertion. The check calls glGetError through the same table, so
 * a load has to succeed first.
 */
#include "graphics/gl/gl_calls.h"

#include <cstdio>

#include "platform/gs_assert.h"

bool GlCalls_Load(GlProcLookup lookup, std::string& error)
{
    // Everything is looked up before anything is stored, so a context that lacks a function leaves
    // the table as the last complete load made it.
    enum : size_t {
#define GS_GL_INDEX(name, type) index_##name,
        GS_GL_FUNCTIONS(GS_GL_INDEX)
#undef GS_GL_INDEX
        kFunctionCount
    };
    // One slot per required function; the enum that numbers them expands the same list, so the two
    // stay in step.
    void* found[kFunctionCount];
#define GS_GL_FIND(name, type)                                \
    found[index_##name] = lookup(#name);                      \
    if (found[index_##name] == nullptr) {                     \
        error = "OpenGL has no function " #name;              \
        return false;                                         \
    }
    GS_GL_FUNCTIONS(GS_GL_FIND)
#undef GS_GL_FIND
#define GS_GL_STORE(name, type) GlFunctions_Get().name = reinterpret_cast<type>(found[index_##name]);
    GS_GL_FUNCTIONS(GS_GL_STORE)
#undef GS_GL_STORE
#define GS_GL_STORE_OPTIONAL(name, type) GlFunctions_Get().name = reinterpret_cast<type>(lookup(#name));
    GS_GL_OPTIONAL_FUNCTIONS(GS_GL_STORE_OPTIONAL)
#undef GS_GL_STORE_OPTIONAL
    return true;
}

#if defined(GS_SANITIZE)
void GlCalls_Check(const char* call, const char* file, int line)
{
    // Reading the flag clears it, so an error raised outside GS_GL is blamed on the next call
    // checked.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    std::fprintf(stderr, "%s:%d: GL error 0x%04X after %s\n", file, line, unsigned(error), call);
    GS_ASSERT(false, "GL error");
}
#endif
