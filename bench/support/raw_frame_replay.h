// The raw SDL2 + GL program's frame of a captured frame (support/gl_frame_capture.h): its own
// targets, textures and vertex buffer, the captured calls made again in order, then the window
// swapped. GL's state the device keeps track of is put back as it was found after each frame.
// Header-only.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "bench_support.h"
#include "gl_frame_capture.h"
#include "gl_minimal_program.h"
#include "graphics/gl/gl_calls.h"
#include "platform/main_window.h"
#include "platform/sdl_library.h"

namespace bench {

// The raw frame's own program: the minimal program's (support/gl_minimal_program.h) with the
// vertex placed by the captured transform.
inline constexpr const char* kReplayVertexShader =
    GS_BENCH_PLAIN_VERTEX_SHADER("uniform mat4 u_transform;", "u_transform * vec4(a_position, 1.0)");
// And for the draws the device made without a texture (through the same vertex stage): the colour
// alone.
inline constexpr const char* kReplayColourFragmentShader = R"(#version 330 core
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)";

class RawFrameReplay {
public:
    // With `deviceTextures` the raw frame samples the device's own textures through its samplers
    // instead of plain ones: its picture is then the device's, which checks the capture.
    explicit RawFrameReplay(const CapturedFrame& frame, bool deviceTextures = false)
        : m_frame(frame), m_deviceTextures(deviceTextures)
    {
        m_program = ProgramOf(kReplayVertexShader, kMinimalFragmentShader);
        m_colourProgram = ProgramOf(kReplayVertexShader, kReplayColourFragmentShader);
        m_ready = m_program != 0 && m_colourProgram != 0;
        if (!m_ready) {
            if (m_program) glDeleteProgram(m_program);
            if (m_colourProgram) glDeleteProgram(m_colourProgram);
            return;
        }
        m_transform = glGetUniformLocation(m_program, "u_transform");
        m_colourTransform = glGetUniformLocation(m_colourProgram, "u_transform");
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glUseProgram(m_program);
        glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
        glUseProgram(GLuint(program));

        GLint texture = 0, framebuffer = 0, renderbuffer = 0, vertexArray = 0, buffer = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
        // Plain textures of the captured sizes, stored blue first as the device stores its own.
        const uint32_t white = 0xFFFFFFFFu;
        m_white = MakeTexture(1, 1, &white);
        for (const auto& [name, size] : frame.textures) {
            if (deviceTextures) {
                m_textures[name] = name;
                continue;
            }
            std::vector<uint32_t> pixels(size_t(size.first) * size_t(size.second));
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
            m_textures[name] = MakeTexture(size.first, size.second, pixels.data());
        }
        for (const auto& [name, target] : frame.targets) {
            GLuint own = 0;
            glGenFramebuffers(1, &own);
            glBindFramebuffer(GL_FRAMEBUFFER, own);
            if (target.samples > 0) {
                GLuint storage = 0;
                glGenRenderbuffers(1, &storage);
                glBindRenderbuffer(GL_RENDERBUFFER, storage);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, target.samples, GL_RGBA8, target.width, target.height);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, storage);
                m_renderbuffers.push_back(storage);
            } else {
                const GLuint storage = MakeTexture(target.width, target.height, nullptr);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, storage, 0);
                m_targetTextures.push_back(storage);
            }
            m_targets[name] = own;
        }
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        m_bytes = GLsizeiptr(std::max<size_t>(frame.vertices.size(), 1) * sizeof(GlVertex));
        glBufferData(GL_ARRAY_BUFFER, m_bytes, nullptr, GL_STREAM_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
        for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
        glBindVertexArray(GLuint(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    }
    ~RawFrameReplay()
    {
        if (!m_ready) return;
        glDeleteProgram(m_program);
        glDeleteProgram(m_colourProgram);
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        for (const auto& [name, own] : m_targets) glDeleteFramebuffers(1, &own);
        if (!m_deviceTextures)
            for (const auto& [name, own] : m_textures) glDeleteTextures(1, &own);
        if (!m_targetTextures.empty()) glDeleteTextures(GLsizei(m_targetTextures.size()), m_targetTextures.data());
        if (!m_renderbuffers.empty()) glDeleteRenderbuffers(GLsizei(m_renderbuffers.size()), m_renderbuffers.data());
        glDeleteTextures(1, &m_white);
    }
    RawFrameReplay(const RawFrameReplay&) = delete;
    RawFrameReplay& operator=(const RawFrameReplay&) = delete;

    bool Ready() const { return m_ready; }
    // The GL draw calls one frame makes.
    int32_t Draws() const { return m_frame.draws; }

    void operator()() const
    {
        const SavedState saved = SavedState::Take();
        glUseProgram(m_program);
        glActiveTexture(GL_TEXTURE0);
        if (!m_deviceTextures) glBindSampler(0, 0);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        void* bytes = glMapBufferRange(GL_ARRAY_BUFFER, 0, m_bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
        std::memcpy(bytes, m_frame.vertices.data(), m_frame.vertices.size() * sizeof(GlVertex));
        glUnmapBuffer(GL_ARRAY_BUFFER);
        const CapturedState* last = nullptr;
        GLuint texture = ~0u;
        // The transform each of the two programs holds.
        const float* transform = nullptr;
        const float* colourTransform = nullptr;
        bool colourInUse = false;
        for (const CapturedCall& call : m_frame.calls) {
            Apply(call.state, last);
            last = &call.state;
            switch (call.kind) {
            case CapturedCall::Draw: {
                if (call.program == 0 && call.texture == 0) {
                    if (!colourInUse) glUseProgram(m_colourProgram);
                    colourInUse = true;
                    if (!colourTransform || std::memcmp(colourTransform, call.transform, sizeof(call.transform)) != 0)
                        glUniformMatrix4fv(m_colourTransform, 1, GL_FALSE, colourTransform = call.transform);
                    DrawCaptured(call);
                    break;
                }
                if (colourInUse) glUseProgram(m_program);
                colourInUse = false;
                const GLuint own = call.texture ? m_textures.at(call.texture) : m_white;
                if (own != texture) glBindTexture(GL_TEXTURE_2D, texture = own);
                if (!transform || std::memcmp(transform, call.transform, sizeof(call.transform)) != 0)
                    glUniformMatrix4fv(m_transform, 1, GL_FALSE, transform = call.transform);
                if (call.program != 0) {
                    DrawThroughShader(call);
                    break;
                }
                DrawCaptured(call);
                break;
            }
            case CapturedCall::Clear:
                glClearColor(call.colour[0], call.colour[1], call.colour[2], call.colour[3]);
                glClear(GL_COLOR_BUFFER_BIT);
                break;
            case CapturedCall::Blit:
                glBindFramebuffer(GL_READ_FRAMEBUFFER, Own(call.readTarget));
                glBlitFramebuffer(call.source[0], call.source[1], call.source[2], call.source[3], call.destination[0],
                                  call.destination[1], call.destination[2], call.destination[3], GL_COLOR_BUFFER_BIT,
                                  call.filter);
                break;
            }
        }
        Sdl().GL_SwapWindow(MainWindow_Sdl());
        saved.Restore();
    }

    void DrawCaptured(const CapturedCall& call) const
    {
        if (call.runs > 0)
            glMultiDrawArrays(call.mode, &m_frame.runFirsts[size_t(call.firstRun)], &m_frame.runCounts[size_t(call.firstRun)],
                              call.runs);
        else
            glDrawArrays(call.mode, call.first, call.count);
    }

    // A draw the device made through a game's shader is made through the same program, with the
    // uniforms and the other units' textures it held; the device's textures and programs are
    // the device's, so each unit and the program are put back after it.
    void DrawThroughShader(const CapturedCall& call) const
    {
        glUseProgram(call.program);
        for (int32_t i = 0; i < call.uniforms; ++i) SetUniform(m_frame.uniforms[size_t(call.firstUniform + i)]);
        GLuint kept[kCapturedShaderUnits] = {};
        for (GLint unit = 1; unit < kCapturedShaderUnits; ++unit) {
            if (call.unitTextures[unit] == 0) continue;
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            kept[unit] = GLuint(bound);
            glBindTexture(GL_TEXTURE_2D, call.unitTextures[unit]);
        }
        glActiveTexture(GL_TEXTURE0);
        DrawCaptured(call);
        for (GLint unit = 1; unit < kCapturedShaderUnits; ++unit) {
            if (call.unitTextures[unit] == 0) continue;
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, kept[unit]);
        }
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(m_program);
    }

    static void SetUniform(const CapturedUniform& u)
    {
        switch (u.type) {
        case GL_FLOAT: glUniform1fv(u.location, 1, u.floats); break;
        case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, u.floats); break;
        case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, u.floats); break;
        case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, u.floats); break;
        case GL_FLOAT_MAT2: glUniformMatrix2fv(u.location, 1, GL_FALSE, u.floats); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, 1, GL_FALSE, u.floats); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, u.floats); break;
        case GL_INT_VEC2: case GL_BOOL_VEC2: glUniform2iv(u.location, 1, u.ints); break;
        case GL_INT_VEC3: case GL_BOOL_VEC3: glUniform3iv(u.location, 1, u.ints); break;
        case GL_INT_VEC4: case GL_BOOL_VEC4: glUniform4iv(u.location, 1, u.ints); break;
        default: glUniform1iv(u.location, 1, u.ints); break;
        }
    }

    // The raw frame's own framebuffer for one of the device's (0, the window, for 0).
    GLuint Own(GLuint deviceTarget) const { return deviceTarget ? m_targets.at(deviceTarget) : 0; }

private:
    // What the device tracks of GL's state, put back after the raw frame.
    struct SavedState {
        GLint program = 0, vertexArray = 0, buffer = 0, texture = 0, unit = 0, sampler = 0, draw = 0, read = 0;
        GLint viewport[4] = {}, scissorBox[4] = {}, source = 0, destination = 0;
        GLboolean scissor = GL_FALSE, blend = GL_FALSE, mask[4] = {};
        static SavedState Take()
        {
            SavedState s;
            glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
            glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
            glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.buffer);
            glGetIntegerv(GL_ACTIVE_TEXTURE, &s.unit);
            glActiveTexture(GL_TEXTURE0);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
            glGetIntegerv(GL_SAMPLER_BINDING, &s.sampler);
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.draw);
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.read);
            glGetIntegerv(GL_VIEWPORT, s.viewport);
            glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox);
            glGetIntegerv(GL_BLEND_SRC_RGB, &s.source);
            glGetIntegerv(GL_BLEND_DST_RGB, &s.destination);
            s.scissor = glIsEnabled(GL_SCISSOR_TEST);
            s.blend = glIsEnabled(GL_BLEND);
            glGetBooleanv(GL_COLOR_WRITEMASK, s.mask);
            return s;
        }
        void Restore() const
        {
            glUseProgram(GLuint(program));
            glBindVertexArray(GLuint(vertexArray));
            glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
            glBindTexture(GL_TEXTURE_2D, GLuint(texture));
            glBindSampler(0, GLuint(sampler));
            glActiveTexture(GLenum(unit));
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
            glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
            glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
            if (scissor) glEnable(GL_SCISSOR_TEST);
            else glDisable(GL_SCISSOR_TEST);
            glBlendFunc(GLenum(source), GLenum(destination));
            if (blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            glColorMask(mask[0], mask[1], mask[2], mask[3]);
        }
    };

    // Sets what differs from the call before (everything for the first).
    void Apply(const CapturedState& s, const CapturedState* before) const
    {
        if (!before || before->target != s.target) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Own(s.target));
        if (!before || std::memcmp(before->viewport, s.viewport, sizeof(s.viewport)) != 0)
            glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
        if (!before || before->scissor != s.scissor) {
            if (s.scissor) glEnable(GL_SCISSOR_TEST);
            else glDisable(GL_SCISSOR_TEST);
        }
        if (!before || std::memcmp(before->scissorBox, s.scissorBox, sizeof(s.scissorBox)) != 0)
            glScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
        if (!before || before->blend != s.blend) {
            if (s.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        if (!before || before->blendSource != s.blendSource || before->blendDestination != s.blendDestination)
            glBlendFunc(GLenum(s.blendSource), GLenum(s.blendDestination));
        if (!before || std::memcmp(before->colourMask, s.colourMask, sizeof(s.colourMask)) != 0)
            glColorMask(s.colourMask[0], s.colourMask[1], s.colourMask[2], s.colourMask[3]);
    }

    static GLuint MakeTexture(int32_t width, int32_t height, const uint32_t* pixels)
    {
        return BlueFirstTexture(width, height, pixels);
    }

    const CapturedFrame& m_frame;
    bool m_deviceTextures = false;
    bool m_ready = false;
    GLuint m_program = 0, m_colourProgram = 0;
    GLint m_transform = -1, m_colourTransform = -1;
    GLuint m_white = 0, m_vertexArray = 0, m_buffer = 0;
    GLsizeiptr m_bytes = 0;
    std::map<GLuint, GLuint> m_textures, m_targets;
    std::vector<GLuint> m_targetTextures, m_renderbuffers;
};

// The framebuffer's colour as GL holds it, blue first.
inline std::vector<uint32_t> ReadTarget(GLuint framebuffer, int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    return pixels;
}

// The share of the pixels of the captured frame's last target written (drawn or blitted into, the
// window and multisampled targets aside: neither can be read back as it is) that a raw frame of
// the device's own textures gives otherwise than the device did (any channel more than 2 apart),
// or 1 when the frame wrote no such target. A frame that draws into a multisampled target
// resolves it by a blit into a plain one, often the application surface the window's copy then
// reads: that one holds the frame's picture. Called straight after the capture, while the
// device's targets still hold the captured frame's picture.
inline double ShareOfPixelsTheReplayGetsWrong(const CapturedFrame& frame)
{
    GLuint target = 0;
    for (const CapturedCall& call : frame.calls) {
        const auto written = frame.targets.find(call.state.target);
        if (call.kind != CapturedCall::Clear && written != frame.targets.end() && written->second.samples == 0)
            target = call.state.target;
    }
    const auto found = frame.targets.find(target);
    if (found == frame.targets.end() || found->second.samples > 0) return 1.0;
    const int32_t width = found->second.width, height = found->second.height;
    const std::vector<uint32_t> device = ReadTarget(target, width, height);
    const RawFrameReplay replay(frame, true);
    if (!replay.Ready()) return 1.0;
    replay();
    const std::vector<uint32_t> raw = ReadTarget(replay.Own(target), width, height);
    size_t wrong = 0;
    for (size_t i = 0; i < device.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = int(device[i] >> shift & 0xFF), b = int(raw[i] >> shift & 0xFF);
            if (a - b > 2 || b - a > 2) {
                ++wrong;
                break;
            }
        }
    return device.empty() ? 1.0 : double(wrong) / double(device.size());
}

// A raw-frame row's counters: the game frame's memory-manager blocks kept apart (its scripts take
// some as they run, which these rows do not hold against it) and what the captured frame held.
inline void CountCapturedFrame(benchmark::State& state, const CapturedFrame& frame)
{
    state.counters["game_allocations"] = state.counters[kAllocationsCounter];
    state.counters.erase(kAllocationsCounter);
    state.counters["raw_draws"] = benchmark::Counter(frame.draws);
    state.counters["raw_clears"] = benchmark::Counter(frame.clears);
    state.counters["raw_blits"] = benchmark::Counter(frame.blits);
    state.counters["raw_vertices"] = benchmark::Counter(double(frame.vertices.size()));
    state.counters["raw_targets"] = benchmark::Counter(double(frame.targets.size()));
    state.counters["raw_textures"] = benchmark::Counter(double(frame.textures.size()));
    state.counters["uploads_left_out"] = benchmark::Counter(frame.otherPixelWrites);
    state.counters["shader_draws"] = benchmark::Counter(frame.shaderDraws);
    state.counters["unseen_pixel_writes"] = benchmark::Counter(double(frame.unseenPixelWrites));
}

}  // namespace bench
