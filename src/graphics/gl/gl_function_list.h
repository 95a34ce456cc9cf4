/*
 * Two X-macro lists are the one place where the set of GL functions is written down. Code that
 * needs the set passes a list a macro of two arguments, name and pointer type, and gets one
 * expansion for each entry. GlFunctions expands both lists into its members, so a function added
 * to a list gains its slot in the table with no second edit. Which list holds a name matters to
 * callers: a pointer from the second list may still be null once the table is filled, so it is
 * tested before a call. GlCallCounter stands beside the table as plain tallies of the calls made.
 */
#pragma once
// The GL functions the back end calls, as lists, and the table of their pointers: one member per
// function, carrying GL's own name. The table lives in the graphics process (graphics_process.h);
// gl_calls.h makes the names callable as plain GL calls.
#include <GL/glcorearb.h>

#include <cstdint>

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
    X(glClientWaitSync, PFNGLCLIENTWAITSYNCPROC)                                 \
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
    X(glDeleteSync, PFNGLDELETESYNCPROC)                                         \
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
    X(glFenceSync, PFNGLFENCESYNCPROC)                                           \
    X(glFinish, PFNGLFINISHPROC)                                                 \
    X(glFlush, PFNGLFLUSHPROC)                                                   \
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
    X(glMultiDrawArrays, PFNGLMULTIDRAWARRAYSPROC)                               \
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

// The table starts with every pointer null, and nothing in this struct fills it: a call through a
// member before the pointers are loaded is a call through null. A name may stand in just one of
// the two lists, and once there, since a second entry would declare the same member twice and the
// struct would not compile. The members may carry GL's own names because they live in the struct's
// scope, apart from any global function so named. The table owns nothing: copying it copies the
// pointers, and both copies then call the same driver functions.
struct GlFunctions {
// Turns one list entry into one member, type first: X(glClear, PFNGLCLEARPROC) becomes
// PFNGLCLEARPROC glClear = nullptr; in the struct. The semicolon belongs to the macro because the
// lists put nothing between their entries, and without it the members would run into one another.
// The name is an ordinary macro argument, so an object-like macro already defined under a GL
// function's name would be expanded first and give the member another name; this header has to be
// read before any such definition. The macro is undefined again after the two expansions, so it
// does not leak into the files that include this one.
#define GS_GL_SLOT(name, type) type name = nullptr;
    // The members come in the order of the lists, the required functions first and the three
    // optional ones after them. Code that reaches a slot by its name does not care about that
    // order, but an initialiser by position or an offset kept elsewhere would: a new entry put in
    // its alphabetical place moves each slot after it. Code compiled against the old list and code
    // compiled against the new one therefore disagree about where the pointers lie, so everything
    // that shares a table has to be built with the same lists. The pointer types come from
    // glcorearb.h, so a wrong type in an entry gives calls of the wrong signature.
    GS_GL_FUNCTIONS(GS_GL_SLOT)
    GS_GL_OPTIONAL_FUNCTIONS(GS_GL_SLOT)
#undef GS_GL_SLOT
};

// Running totals that begin at zero; nothing here sets them back, so the cost of a stretch of work
// is the difference between two readings. The two narrower counts overlap, because a draw may
// change pixels as well: they can't be added up to give calls. A multi-draw raises draws by its
// runs and not by one: MakeRunsDraw in gl_held_draws.cpp adds the number of runs, so 12 line
// strips sent together add 12. The members are plain integers without atomics, so two threads that
// raised the same counter at once would race. At 64 bits, overflow is no practical concern.
struct GlCallCounter {
    uint64_t calls = 0;
    uint64_t draws = 0;         // draw calls among them
    uint64_t pixelWrites = 0;   // calls among them that may change the pixels of a target or texture
};
