// The smallest GL process the runner's offscreen drawing could be: the same offscreen context, one
// 64 x 64 texture, one 64 x 64 framebuffer and one textured draw into it, read back to see it was
// drawn. It prints its peak memory (VmHWM, KiB) and ends: bench/gelshape_start sets the game's
// offscreen GL memory against it, as the part that belongs to the GL driver whatever is drawn.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/gl/gl_calls.h"
#include "platform/gl_context.h"

namespace {

constexpr int32_t kSide = 64;
constexpr uint32_t kTexel = 0xFF3366CCu;   // as GL reads it back: A, B, G, R from the high byte

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
out vec2 uv;
void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }
)";

const char* const kFragment = R"(#version 330 core
uniform sampler2D picture;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(picture, uv); }
)";

GLuint Stage(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

long PeakKib()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long peak = -1;
    while (std::fgets(line, sizeof(line), status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return peak;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "gl_floor: %s\n", what);
    return 1;
}

}  // namespace

int main()
{
    if (!Platform_GlAcquire()) return Fail(Platform_GlError().c_str());
    std::string missing;
    if (!GlCalls_Load(Platform_GlProcAddress, missing)) return Fail(missing.c_str());

    const std::vector<uint32_t> texels(size_t(kSide) * kSide, kTexel);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, texels.data());

    GLuint colour = 0, framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSide, kSide);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("framebuffer incomplete");

    const GLuint vertex = Stage(GL_VERTEX_SHADER, kVertex), fragment = Stage(GL_FRAGMENT_SHADER, kFragment);
    if (!vertex || !fragment) return Fail("shader did not compile");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return Fail("program did not link");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);

    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint array = 0, buffer = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glViewport(0, 0, kSide, kSide);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    uint32_t drawn = 0;
    glReadPixels(kSide / 2, kSide / 2, 1, 1, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, &drawn);
    if (drawn != kTexel) return Fail("the draw did not reach the framebuffer");

    std::printf("%ld\n", PeakKib());
    return 0;
}
