#pragma once
// The GL functions of the back end (OpenGL 3.3 core) and GS_GL, which every state-changing call goes
// through: it counts the call (tests and benchmarks read the count to see what reached GL) and, in
// test builds, checks GL's error flag after it.
//
// GL is not linked. Its functions live in one table, found through the context once it is current
// (GlCalls_Load), so a program that never makes a context (the null device) never loads the GL
// libraries. The table's pointers carry GL's own names, so calls read as plain GL calls.
#include <GL/glcorearb.h>

#include <cstdint>
#include <string>

// Every GL function the back end calls (tests and benchmarks included), with its pointer type.
#define GS_GL_FUNCTIONS(X) \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                                   \
    X(glAttachShader, PFNGLATTACHSHADERPROC)                                     \
    X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                         \
    X(glBindBuffer, PFNGLBINDBUFFERPROC)                                         \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                               \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                             \
    X(glBindSampler, PFNGLBINDSAMPLERPROC)                                       \
    X(glBindTexture, PFNGLBINDTEXTUREPROC)                                       \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                               \
    X(glBlendFunc, PFNGLBLENDFUNCPROC)                                           \
    X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                               \
    X(glBufferData, PFNGLBUFFERDATAPROC)                                         \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                 \
    X(glClear, PFNGLCLEARPROC)                                                   \
    X(glClearColor, PFNGLCLEARCOLORPROC)                                         \
    X(glClearDepth, PFNGLCLEARDEPTHPROC)                                         \
    X(glClearStencil, PFNGLCLEARSTENCILPROC)                                     \
    X(glColorMask, PFNGLCOLORMASKPROC)                                           \
    X(glCompileShader, PFNGLCOMPILESHADERPROC)                                   \
    X(glCompressedTexSubImage2D, PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC)               \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                                   \
    X(glCreateShader, PFNGLCREATESHADERPROC)                                     \
    X(glCullFace, PFNGLCULLFACEPROC)                                             \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                                   \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                         \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                                   \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                       \
    X(glDeleteSamplers, PFNGLDELETESAMPLERSPROC)                                 \
    X(glDeleteShader, PFNGLDELETESHADERPROC)                                     \
    X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                                 \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                         \
    X(glDepthFunc, PFNGLDEPTHFUNCPROC)                                           \
    X(glDepthMask, PFNGLDEPTHMASKPROC)                                           \
    X(glDetachShader, PFNGLDETACHSHADERPROC)                                     \
    X(glDisable, PFNGLDISABLEPROC)                                               \
    X(glDisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC)             \
    X(glDrawArrays, PFNGLDRAWARRAYSPROC)                                         \
    X(glDrawBuffers, PFNGLDRAWBUFFERSPROC)                                       \
    X(glEnable, PFNGLENABLEPROC)                                                 \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)               \
    X(glFinish, PFNGLFINISHPROC)                                                 \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)               \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                     \
    X(glFrontFace, PFNGLFRONTFACEPROC)                                           \
    X(glGenBuffers, PFNGLGENBUFFERSPROC)                                         \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                               \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                             \
    X(glGenSamplers, PFNGLGENSAMPLERSPROC)                                       \
    X(glGenTextures, PFNGLGENTEXTURESPROC)                                       \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                               \
    X(glGetActiveUniform, PFNGLGETACTIVEUNIFORMPROC)                             \
    X(glGetBooleanv, PFNGLGETBOOLEANVPROC)                                       \
    X(glGetBufferParameteri64v, PFNGLGETBUFFERPARAMETERI64VPROC)                 \
    X(glGetBufferParameteriv, PFNGLGETBUFFERPARAMETERIVPROC)                     \
    X(glGetBufferSubData, PFNGLGETBUFFERSUBDATAPROC)                             \
    X(glGetError, PFNGLGETERRORPROC)                                             \
    X(glGetIntegerv, PFNGLGETINTEGERVPROC)                                       \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                           \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                                     \
    X(glGetSamplerParameteriv, PFNGLGETSAMPLERPARAMETERIVPROC)                   \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                             \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC)                                       \
    X(glGetString, PFNGLGETSTRINGPROC)                                           \
    X(glGetStringi, PFNGLGETSTRINGIPROC)                                         \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                         \
    X(glIsEnabled, PFNGLISENABLEDPROC)                                           \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC)                                       \
    X(glMapBufferRange, PFNGLMAPBUFFERRANGEPROC)                                 \
    X(glPixelStorei, PFNGLPIXELSTOREIPROC)                                       \
    X(glPolygonMode, PFNGLPOLYGONMODEPROC)                                       \
    X(glProvokingVertex, PFNGLPROVOKINGVERTEXPROC)                               \
    X(glReadBuffer, PFNGLREADBUFFERPROC)                                         \
    X(glReadPixels, PFNGLREADPIXELSPROC)                                         \
    X(glReleaseShaderCompiler, PFNGLRELEASESHADERCOMPILERPROC)                   \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                       \
    X(glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
    X(glSamplerParameteri, PFNGLSAMPLERPARAMETERIPROC)                           \
    X(glScissor, PFNGLSCISSORPROC)                                               \
    X(glShaderSource, PFNGLSHADERSOURCEPROC)                                     \
    X(glStencilFunc, PFNGLSTENCILFUNCPROC)                                       \
    X(glStencilMask, PFNGLSTENCILMASKPROC)                                       \
    X(glStencilOp, PFNGLSTENCILOPPROC)                                           \
    X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                                         \
    X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                                   \
    X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                   \
    X(glUniform1f, PFNGLUNIFORM1FPROC)                                           \
    X(glUniform1fv, PFNGLUNIFORM1FVPROC)                                         \
    X(glUniform1i, PFNGLUNIFORM1IPROC)                                           \
    X(glUniform1iv, PFNGLUNIFORM1IVPROC)                                         \
    X(glUniform1uiv, PFNGLUNIFORM1UIVPROC)                                       \
    X(glUniform2f, PFNGLUNIFORM2FPROC)                                           \
    X(glUniform2fv, PFNGLUNIFORM2FVPROC)                                         \
    X(glUniform2iv, PFNGLUNIFORM2IVPROC)                                         \
    X(glUniform2uiv, PFNGLUNIFORM2UIVPROC)                                       \
    X(glUniform3fv, PFNGLUNIFORM3FVPROC)                                         \
    X(glUniform3iv, PFNGLUNIFORM3IVPROC)                                         \
    X(glUniform3uiv, PFNGLUNIFORM3UIVPROC)                                       \
    X(glUniform4f, PFNGLUNIFORM4FPROC)                                           \
    X(glUniform4fv, PFNGLUNIFORM4FVPROC)                                         \
    X(glUniform4iv, PFNGLUNIFORM4IVPROC)                                         \
    X(glUniform4uiv, PFNGLUNIFORM4UIVPROC)                                       \
    X(glUniformMatrix2fv, PFNGLUNIFORMMATRIX2FVPROC)                             \
    X(glUniformMatrix2x3fv, PFNGLUNIFORMMATRIX2X3FVPROC)                         \
    X(glUniformMatrix2x4fv, PFNGLUNIFORMMATRIX2X4FVPROC)                         \
    X(glUniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                             \
    X(glUniformMatrix3x2fv, PFNGLUNIFORMMATRIX3X2FVPROC)                         \
    X(glUniformMatrix3x4fv, PFNGLUNIFORMMATRIX3X4FVPROC)                         \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                             \
    X(glUniformMatrix4x2fv, PFNGLUNIFORMMATRIX4X2FVPROC)                         \
    X(glUniformMatrix4x3fv, PFNGLUNIFORMMATRIX4X3FVPROC)                         \
    X(glUnmapBuffer, PFNGLUNMAPBUFFERPROC)                                       \
    X(glUseProgram, PFNGLUSEPROGRAMPROC)                                         \
    X(glVertexAttrib4f, PFNGLVERTEXATTRIB4FPROC)                                 \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                       \
    X(glViewport, PFNGLVIEWPORTPROC)

// Functions beyond OpenGL 3.3 that the back end does without when the context lacks them: their
// pointers stay null then, and the back end checks before it calls.
#define GS_GL_OPTIONAL_FUNCTIONS(X)                        \
    X(glGetProgramBinary, PFNGLGETPROGRAMBINARYPROC)       \
    X(glProgramBinary, PFNGLPROGRAMBINARYPROC)             \
    X(glProgramParameteri, PFNGLPROGRAMPARAMETERIPROC)

namespace gl_functions {
#define GS_GL_SLOT(name, type) inline type name = nullptr;
GS_GL_FUNCTIONS(GS_GL_SLOT)
GS_GL_OPTIONAL_FUNCTIONS(GS_GL_SLOT)
#undef GS_GL_SLOT
}  // namespace gl_functions

#define GS_GL_USE(name, type) using gl_functions::name;
GS_GL_FUNCTIONS(GS_GL_USE)
GS_GL_OPTIONAL_FUNCTIONS(GS_GL_USE)
#undef GS_GL_USE

// Finds every function of the table through `lookup` (the current context's proc-address call). The
// table changes only when every one is found; otherwise it stays as it was and `error` names the
// first function missing, so no call goes through a null pointer. The optional functions are looked
// up along with them, each null when not found.
using GlProcLookup = void* (*)(const char* name);
bool GlCalls_Load(GlProcLookup lookup, std::string& error);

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
