#include "graphics/gl/gl_calls.h"

#include <cstdio>

#include "platform/gs_assert.h"

GlCallCounter g_GlCalls;

#if defined(GS_SANITIZE)
void GlCalls_Check(const char* call, const char* file, int line)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    std::fprintf(stderr, "%s:%d: GL error 0x%04X after %s\n", file, line, unsigned(error), call);
    GS_ASSERT(false, "GL error");
}
#endif
