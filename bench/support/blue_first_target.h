// What the raw GL baselines draw into and from: a texture stored blue first, as the device stores
// its textures and targets, sampled at the nearest texel, and a framebuffer drawing into one. It
// declares no GL of its own: the includer declares GL's names first, as the engine's table
// (graphics/gl/gl_calls.h) or, in a program with nothing of the engine, as the system's headers.
// Header-only.
#pragma once

#include <cstdint>

namespace bench {

// `pixels` may be null.
inline GLuint BlueFirstTexture(int32_t width, int32_t height, const uint32_t* pixels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// A framebuffer drawing into `texture`, left bound.
inline GLuint FramebufferOver(GLuint texture)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return framebuffer;
}

}  // namespace bench
