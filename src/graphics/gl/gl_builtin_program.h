#pragma once
// The one built-in shader program of the GL device. It draws the device's vertices (position,
// colour, texture coordinates) and does, per pixel, what GL core has no fixed-function state for:
// the alpha test, fog, flat shading, how stage 0 combines the texture with the vertex colour, and the
// fixed-function lights (per vertex, from the light cache). Their settings are uniforms, uploaded
// when they changed; the lights only when lighting is on and the cache changed since.
#include <cstdint>

#include "graphics/gl/gl_calls.h"
#include "graphics/gl/gl_lights.h"

struct FixedFunctionSettings {
    bool alphaTest = false;
    uint32_t alphaFunction = 5;       // device comparison 1..8
    uint32_t alphaReference = 0;      // 0..255
    bool fog = false;
    uint32_t fogColour = 0;           // 0xAARRGGBB
    uint32_t fogTableMode = 0;        // 0 none, 1 exponential, 2 squared exponential, 3 linear
    uint32_t fogVertexMode = 3;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    bool flatShading = false;
    bool textured = false;
    // Stage 0 of the texture stages: the texture times the vertex colour, or the texture alone.
    bool textureModulate = true;
    bool lighting = false;
};

class GlBuiltinProgram {
public:
    // False when GL refused to build it (the log went to the console).
    bool Create();
    void Destroy();
    GLuint Id() const { return m_program; }
    // Makes it the current program with these settings and this transform (world x view x
    // projection as GL takes it); `fogFromW` picks the clip w as the fog distance (perspective);
    // lights work in the space the world matrix leads to.
    void Use(const FixedFunctionSettings& settings, const float (&transform)[16], bool fogFromW,
             const float (&world)[16]);
    // Forgets what was uploaded, so the next Use sends everything.
    void Invalidate() { m_uploaded = false; }

private:
    GLuint m_program = 0;
    GLint m_transform = -1, m_fogFromW = -1, m_alphaTest = -1, m_alphaFunction = -1, m_alphaReference = -1;
    GLint m_fog = -1, m_fogColour = -1, m_fogMode = -1, m_fogStart = -1, m_fogEnd = -1, m_flat = -1;
    GLint m_textured = -1, m_texture = -1, m_textureModulate = -1;
    GLint m_lighting = -1, m_world = -1;
    GlLightLocations m_lights;
    uint64_t m_lightVersion = 0;
    float m_worldMatrix[16] = {};
    bool m_uploaded = false;
    FixedFunctionSettings m_settings;
    float m_matrix[16] = {};
    bool m_fogFromWValue = false;
};
