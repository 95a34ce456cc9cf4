// A GL program of the benchmarks' own, the floor of drawing textured quads on this GL: it places the
// vertex (u_scale maps pixels to clip space) and multiplies its colour by the texel. And what the
// raw GL baselines build their programs with (and their textures: blue_first_target.h). Header-only.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include "graphics/gl/gl_calls.h"
#include "blue_first_target.h"

namespace bench {

// The vertex stage of a program that only places the vertex (`position`, with the uniforms that
// `uniforms` declares) and hands on its colour and texture coordinates.
#define GS_BENCH_PLAIN_VERTEX_SHADER(uniforms, position) \
    "#version 330 core\n"                                \
    "layout(location = 0) in vec3 a_position;\n"         \
    "layout(location = 1) in vec4 a_colour;\n"           \
    "layout(location = 2) in vec2 a_texcoord;\n"         \
    uniforms "\n"                                         \
    "out vec4 v_colour;\n"                               \
    "out vec2 v_texcoord;\n"                             \
    "void main()\n"                                      \
    "{\n"                                                \
    "    gl_Position = " position ";\n"                  \
    "    v_colour = a_colour;\n"                         \
    "    v_texcoord = a_texcoord;\n"                     \
    "}\n"

// A program that only places the vertex and multiplies its colour by the texel.
inline constexpr const char* kMinimalVertexShader =
    GS_BENCH_PLAIN_VERTEX_SHADER("uniform vec4 u_scale;", "vec4(a_position.xy * u_scale.xy - 1.0, 0.0, 1.0)");
inline constexpr const char* kMinimalFragmentShader = R"(#version 330 core
in vec4 v_colour;
in vec2 v_texcoord;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(u_texture, v_texcoord); }
)";

// A program of the two stages' texts; 0 when it does not build.
inline GLuint ProgramOf(const char* vertexShader, const char* fragmentShader)
{
    const GLuint program = glCreateProgram();
    for (const auto& [stage, source] : {std::pair{GL_VERTEX_SHADER, vertexShader}, std::pair{GL_FRAGMENT_SHADER, fragmentShader}}) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// 0 when it does not build.
inline GLuint MinimalProgram() { return ProgramOf(kMinimalVertexShader, kMinimalFragmentShader); }

// The minimal program in use with its uniforms set for a target of `width` x `height` pixels;
// 0 (the benchmark skipped with an error) when it does not build.
inline GLuint ReadyMinimalProgram(benchmark::State& state, int32_t width, int32_t height)
{
    const GLuint program = MinimalProgram();
    if (program == 0) {
        state.SkipWithError("the minimal program did not build");
        return 0;
    }
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "u_scale"), 2.0f / float(width), 2.0f / float(height), 0, 0);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return program;
}

}  // namespace bench
