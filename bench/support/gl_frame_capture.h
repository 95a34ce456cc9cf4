// One frame of what the GL device hands GL, taken once and drawn again by a raw SDL2 + GL program
// of ours. The capture puts functions of its own in the GL table's draw, multi-draw, clear and blit slots for
// one frame (the device's calls go through the table, so nothing is changed in the device and
// nothing costs anything once the capture is over); each records the call with the GL state it
// was made under: the framebuffer drawn into and its size and samples, the viewport and scissor,
// blending, unit 0's texture and its size, the transform of the device's program and the vertices
// themselves, read back from the buffer they were drawn from; then calls GL's own function.
//
// The raw frame makes its own targets of the same sizes and samples (a texture, or a multisampled
// renderbuffer), its own plain textures of the same sizes, writes every captured vertex into one
// mapped vertex buffer and makes the same calls in the same order: each draw with the same
// vertices, blend and transform through the benchmarks' own program (the colour times the texel;
// the colour alone where the device drew untextured), each clear of the same colour and
// scissor, each blit of the same rectangles (the copy of the application surface to the window
// among them), then swaps the window. Header-only, one capture at a time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "graphics/gl/gl_calls.h"
#include "graphics/gl/gl_device.h"
#include "platform/main_window.h"
#include "platform/sdl_library.h"

namespace bench {

// The GL queries the device's table does not hold, found through the context.
struct GlQueries {
    PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC attachment = nullptr;
    PFNGLGETTEXLEVELPARAMETERIVPROC texLevel = nullptr;
    PFNGLGETRENDERBUFFERPARAMETERIVPROC renderbuffer = nullptr;
    PFNGLGETVERTEXATTRIBIVPROC attribute = nullptr;
    PFNGLGETVERTEXATTRIBPOINTERVPROC attributePointer = nullptr;
    PFNGLGETUNIFORMFVPROC uniform = nullptr;
    PFNGLGETUNIFORMIVPROC uniformInts = nullptr;
    PFNGLGETFLOATVPROC floats = nullptr;

    bool Load()
    {
        const auto find = [](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(Sdl().GL_GetProcAddress(name));
            return slot != nullptr;
        };
        return find(attachment, "glGetFramebufferAttachmentParameteriv") && find(texLevel, "glGetTexLevelParameteriv") &&
               find(renderbuffer, "glGetRenderbufferParameteriv") && find(attribute, "glGetVertexAttribiv") &&
               find(attributePointer, "glGetVertexAttribPointerv") && find(uniform, "glGetUniformfv") &&
               find(uniformInts, "glGetUniformiv") &&
               find(floats, "glGetFloatv");
    }
};

// A framebuffer as the device had it: its GL name (0 the window) and its colour's size and samples.
struct CapturedTarget {
    int32_t width = 0, height = 0, samples = 0;
};

struct CapturedState {
    GLuint target = 0;
    GLint viewport[4] = {};
    bool scissor = false;
    GLint scissorBox[4] = {};
    bool blend = false;
    GLint blendSource = GL_ONE, blendDestination = GL_ZERO;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
};

// One uniform of a game's shader as it held at a draw: floats (vectors and matrices) or integers
// (integer and boolean vectors, samplers' units).
struct CapturedUniform {
    GLint location = -1;
    GLenum type = GL_FLOAT;
    float floats[16] = {};
    GLint ints[4] = {};
};

// The texture units past 0 a game's shader may sample, whose textures a draw through it keeps.
constexpr GLint kCapturedShaderUnits = 8;

struct CapturedCall {
    enum Kind { Draw, Clear, Blit } kind = Draw;
    CapturedState state;
    // Draw: the mode, where its vertices start in the frame's vertices and how many; the device's
    // texture on unit 0 (0 none) and its transform (column-major).
    GLenum mode = GL_TRIANGLES;
    GLint first = 0;
    GLsizei count = 0;
    // A multi-draw: its draws are the frame's runs from firstRun on (0 runs: one draw of count).
    int32_t firstRun = 0, runs = 0;
    GLuint texture = 0;
    float transform[16] = {};
    // A draw through a game's shader: its program (0: the device's own), the uniforms it held,
    // the frame's uniforms from firstUniform on, and the textures its samplers' units held.
    GLuint program = 0;
    int32_t firstUniform = 0, uniforms = 0;
    GLuint unitTextures[kCapturedShaderUnits] = {};
    // Clear: the colour.
    float colour[4] = {};
    // Blit: the framebuffer read, the rectangles and the filter (state.target is the one drawn into).
    GLuint readTarget = 0;
    GLint source[4] = {}, destination[4] = {};
    GLenum filter = GL_NEAREST;
};

struct CapturedFrame {
    std::vector<CapturedCall> calls;
    std::vector<GlVertex> vertices;
    std::vector<GLint> runFirsts;      // the draws of the multi-draws, in the frame's vertices
    std::vector<GLsizei> runCounts;
    std::vector<CapturedUniform> uniforms;  // of the draws through a game's shader
    std::map<GLuint, CapturedTarget> targets;          // by the device's framebuffer name
    std::map<GLuint, std::pair<int32_t, int32_t>> textures;   // by the device's texture name: its size
    int32_t windowWidth = 0, windowHeight = 0;
    int32_t draws = 0, clears = 0, blits = 0;
    int32_t shaderDraws = 0;        // draws through a program not the device's own (a game's shader)
    int32_t otherPixelWrites = 0;   // texture uploads made during the frame, which the raw frame leaves out
    // GL calls that may change pixels the device made through its table during the frame beyond
    // those the capture saw (draws, clears of any buffer, blits, uploads): calls of kinds the raw
    // frame does not make.
    int64_t unseenPixelWrites = 0;
    bool unreadVertices = false;    // a draw whose vertices could not be read back
};

namespace capture_detail {

struct Capture {
    CapturedFrame* frame = nullptr;
    int64_t seen = 0;   // pixel-writing calls the capture's functions took
    GlQueries queries;
    GlFunctions real;
};

inline Capture& Active()
{
    static Capture capture;
    return capture;
}

inline GLint Integer(GLenum what)
{
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}

// The size and samples of the colour of the framebuffer bound at `binding` (GL_DRAW_FRAMEBUFFER or
// GL_READ_FRAMEBUFFER), named `name`.
inline void NoteTarget(GLenum binding, GLuint name)
{
    Capture& c = Active();
    CapturedFrame& frame = *c.frame;
    if (name == 0 || frame.targets.count(name)) return;
    CapturedTarget target;
    GLint type = 0, object = 0;
    c.queries.attachment(binding, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    c.queries.attachment(binding, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &object);
    if (type == GL_TEXTURE) {
        const GLint bound = Integer(GL_TEXTURE_BINDING_2D);
        glBindTexture(GL_TEXTURE_2D, GLuint(object));
        c.queries.texLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &target.width);
        c.queries.texLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &target.height);
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    } else if (type == GL_RENDERBUFFER) {
        const GLint bound = Integer(GL_RENDERBUFFER_BINDING);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(object));
        c.queries.renderbuffer(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &target.width);
        c.queries.renderbuffer(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &target.height);
        c.queries.renderbuffer(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &target.samples);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(bound));
    }
    frame.targets[name] = target;
}

inline CapturedState StateNow()
{
    CapturedState s;
    s.target = GLuint(Integer(GL_DRAW_FRAMEBUFFER_BINDING));
    NoteTarget(GL_DRAW_FRAMEBUFFER, s.target);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    s.scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox);
    s.blend = glIsEnabled(GL_BLEND);
    s.blendSource = Integer(GL_BLEND_SRC_RGB);
    s.blendDestination = Integer(GL_BLEND_DST_RGB);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
    return s;
}

// Attribute `location`'s bytes for vertices first .. first + count, or empty when it is off.
inline std::vector<uint8_t> AttributeBytes(GLuint location, GLint first, GLsizei count, GLint& size, GLint& stride)
{
    Capture& c = Active();
    GLint enabled = 0, buffer = 0;
    c.queries.attribute(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    c.queries.attribute(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    c.queries.attribute(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    c.queries.attribute(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    if (!enabled || buffer == 0 || count < 1) return {};
    void* pointer = nullptr;
    c.queries.attributePointer(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    if (stride == 0) stride = (size == GL_BGRA ? 4 : size) * 4;
    const GLintptr start = GLintptr(reinterpret_cast<uintptr_t>(pointer)) + GLintptr(first) * stride;
    std::vector<uint8_t> bytes(size_t(count) * size_t(stride));
    const GLint bound = Integer(GL_COPY_READ_BUFFER_BINDING);
    glBindBuffer(GL_COPY_READ_BUFFER, GLuint(buffer));
    glGetBufferSubData(GL_COPY_READ_BUFFER, start, GLsizeiptr(bytes.size()), bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, GLuint(bound));
    return bytes;
}

// The draw's vertices as the device's own (position, colour, texture coordinates), read from the
// attributes the device's programs take them at: 0 position, 1 colour, 2 texture coordinates.
inline bool ReadVertices(GLint first, GLsizei count, std::vector<GlVertex>& out)
{
    GLint positionSize = 0, positionStride = 0, colourSize = 0, colourStride = 0, uvSize = 0, uvStride = 0;
    const std::vector<uint8_t> positions = AttributeBytes(0, first, count, positionSize, positionStride);
    if (positions.empty()) return false;
    const std::vector<uint8_t> colours = AttributeBytes(1, first, count, colourSize, colourStride);
    const std::vector<uint8_t> uvs = AttributeBytes(2, first, count, uvSize, uvStride);
    for (GLsizei i = 0; i < count; ++i) {
        GlVertex v{0, 0, 0, 0xFFFFFFFFu, 0, 0};
        std::memcpy(&v.x, &positions[size_t(i * positionStride)], sizeof(float) * size_t(std::min(positionSize, 3)));
        if (!colours.empty()) std::memcpy(&v.colour, &colours[size_t(i * colourStride)], sizeof(uint32_t));
        if (!uvs.empty()) std::memcpy(&v.u, &uvs[size_t(i * uvStride)], sizeof(float) * 2);
        out.push_back(v);
    }
    return true;
}

// The transform of the program in use: the device's programs' u_transform; a program without one
// (a game's shader) takes the last one seen. False for such a program.
inline bool ReadTransform(float (&transform)[16])
{
    Capture& c = Active();
    const GLuint program = GLuint(Integer(GL_CURRENT_PROGRAM));
    const GLint location = program ? glGetUniformLocation(program, "u_transform") : -1;
    static float last[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (location >= 0) c.queries.uniform(program, location, last);
    std::memcpy(transform, last, sizeof(last));
    return location >= 0;
}

inline bool IsIntegerUniform(GLenum type)
{
    switch (type) {
    case GL_FLOAT: case GL_FLOAT_VEC2: case GL_FLOAT_VEC3: case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2: case GL_FLOAT_MAT3: case GL_FLOAT_MAT4:
        return false;
    default:
        return true;
    }
}

inline bool IsSamplerUniform(GLenum type) { return type == GL_SAMPLER_2D; }

// The uniforms of the game's shader in use and the textures of the units its samplers read.
inline void KeepShaderUniforms(CapturedCall& call)
{
    Capture& c = Active();
    CapturedFrame& frame = *c.frame;
    call.program = GLuint(Integer(GL_CURRENT_PROGRAM));
    call.firstUniform = int32_t(frame.uniforms.size());
    GLint count = 0;
    glGetProgramiv(call.program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = GL_FLOAT;
        glGetActiveUniform(call.program, GLuint(i), sizeof(name), nullptr, &size, &type, name);
        const GLint location = glGetUniformLocation(call.program, name);
        if (location < 0) continue;
        // The elements of an array lie at locations in a row on this GL.
        for (GLint element = 0; element < size; ++element) {
            CapturedUniform uniform;
            uniform.location = location + element;
            uniform.type = type;
            if (IsIntegerUniform(type)) c.queries.uniformInts(call.program, uniform.location, uniform.ints);
            else c.queries.uniform(call.program, uniform.location, uniform.floats);
            frame.uniforms.push_back(uniform);
            const GLint unit = uniform.ints[0];
            if (IsSamplerUniform(type) && unit > 0 && unit < kCapturedShaderUnits) {
                const GLint active = Integer(GL_ACTIVE_TEXTURE);
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                call.unitTextures[unit] = GLuint(Integer(GL_TEXTURE_BINDING_2D));
                glActiveTexture(GLenum(active));
            }
        }
    }
    call.uniforms = int32_t(frame.uniforms.size()) - call.firstUniform;
}

// The draw's texture and transform, and the call kept in the frame.
inline void KeepDraw(CapturedCall& call)
{
    Capture& c = Active();
    CapturedFrame& frame = *c.frame;
    {
        const GLint unit = Integer(GL_ACTIVE_TEXTURE);
        glActiveTexture(GL_TEXTURE0);
        call.texture = GLuint(Integer(GL_TEXTURE_BINDING_2D));
        // The device's own program without a texture stage samples nothing, whatever unit 0 holds.
        const GLuint program = GLuint(Integer(GL_CURRENT_PROGRAM));
        if (program && glGetUniformLocation(program, "u_transform") >= 0 && glGetUniformLocation(program, "u_texture") < 0)
            call.texture = 0;
        if (call.texture && !frame.textures.count(call.texture)) {
            GLint width = 0, height = 0;
            c.queries.texLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            c.queries.texLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            frame.textures[call.texture] = {width, height};
        }
        glActiveTexture(GLenum(unit));
        if (!ReadTransform(call.transform)) {
            ++frame.shaderDraws;
            KeepShaderUniforms(call);
        }
        frame.calls.push_back(call);
        ++frame.draws;
    }
}

// A draw call of the given primitive in the state GL holds now.
inline CapturedCall DrawCallNow(GLenum mode)
{
    CapturedCall call;
    call.kind = CapturedCall::Draw;
    call.state = StateNow();
    call.mode = mode;
    return call;
}

inline void Draw(GLenum mode, GLint first, GLsizei count)
{
    Capture& c = Active();
    ++c.seen;
    CapturedFrame& frame = *c.frame;
    CapturedCall call = DrawCallNow(mode);
    call.first = GLint(frame.vertices.size());
    if (ReadVertices(first, count, frame.vertices)) {
        call.count = count;
        KeepDraw(call);
    } else {
        frame.unreadVertices = true;
    }
    c.real.glDrawArrays(mode, first, count);
}

inline void MultiDraw(GLenum mode, const GLint* firsts, const GLsizei* counts, GLsizei draws)
{
    Capture& c = Active();
    ++c.seen;
    CapturedFrame& frame = *c.frame;
    CapturedCall call = DrawCallNow(mode);
    call.firstRun = int32_t(frame.runFirsts.size());
    call.runs = int32_t(draws);
    bool read = true;
    for (GLsizei i = 0; i < draws && read; ++i) {
        frame.runFirsts.push_back(GLint(frame.vertices.size()));
        frame.runCounts.push_back(counts[i]);
        read = ReadVertices(firsts[i], counts[i], frame.vertices);
    }
    if (read) KeepDraw(call);
    else frame.unreadVertices = true;
    c.real.glMultiDrawArrays(mode, firsts, counts, draws);
}

inline void Clear(GLbitfield bits)
{
    Capture& c = Active();
    ++c.seen;
    if (bits & GL_COLOR_BUFFER_BIT) {
        CapturedCall call;
        call.kind = CapturedCall::Clear;
        call.state = StateNow();
        c.queries.floats(GL_COLOR_CLEAR_VALUE, call.colour);
        c.frame->calls.push_back(call);
        ++c.frame->clears;
    }
    c.real.glClear(bits);
}

inline void Blit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask,
                 GLenum filter)
{
    Capture& c = Active();
    ++c.seen;
    if (mask & GL_COLOR_BUFFER_BIT) {
        CapturedCall call;
        call.kind = CapturedCall::Blit;
        call.state = StateNow();
        call.readTarget = GLuint(Integer(GL_READ_FRAMEBUFFER_BINDING));
        NoteTarget(GL_READ_FRAMEBUFFER, call.readTarget);
        const GLint source[4] = {sx0, sy0, sx1, sy1}, destination[4] = {dx0, dy0, dx1, dy1};
        std::memcpy(call.source, source, sizeof(source));
        std::memcpy(call.destination, destination, sizeof(destination));
        call.filter = filter;
        c.frame->calls.push_back(call);
        ++c.frame->blits;
    }
    c.real.glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

inline void TexSubImage(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const void* pixels)
{
    ++Active().seen;
    ++Active().frame->otherPixelWrites;
    Active().real.glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}

}  // namespace capture_detail

// What the device hands GL while `frame()` runs (one whole frame, up to its present); false when
// GL offers no way to read what was drawn.
template <typename Frame>
bool CaptureFrame(CapturedFrame& out, Frame&& frame)
{
    capture_detail::Capture& c = capture_detail::Active();
    if (!c.queries.Load()) return false;
    out = CapturedFrame{};
    out.windowWidth = MainWindow_State().clientWidth;
    out.windowHeight = MainWindow_State().clientHeight;
    c.frame = &out;
    c.seen = 0;
    const uint64_t pixelWritesBefore = GlCalls().pixelWrites;
    GlFunctions& table = GlFunctions_Get();
    c.real = table;
    table.glDrawArrays = capture_detail::Draw;
    table.glMultiDrawArrays = capture_detail::MultiDraw;
    table.glClear = capture_detail::Clear;
    table.glBlitFramebuffer = capture_detail::Blit;
    table.glTexSubImage2D = capture_detail::TexSubImage;
    frame();
    glFinish();
    table.glDrawArrays = c.real.glDrawArrays;
    table.glMultiDrawArrays = c.real.glMultiDrawArrays;
    table.glClear = c.real.glClear;
    table.glBlitFramebuffer = c.real.glBlitFramebuffer;
    table.glTexSubImage2D = c.real.glTexSubImage2D;
    c.frame = nullptr;
    out.unseenPixelWrites = int64_t(GlCalls().pixelWrites - pixelWritesBefore) - c.seen;
    return !out.unreadVertices;
}

}  // namespace bench
