#pragma once
// The built-in shader programs of the GL device. They draw the device's vertices (position, colour,
// texture coordinates) and do, per pixel, what GL core has no fixed-function state for: the alpha
// test, fog, flat shading, how stage 0 combines the texture with the vertex colour, and the
// fixed-function lights (per vertex, from the light cache).
//
// Each combination of those states that changes the shader's work has a program of its own, built
// from one source with a #define per state the first time a draw needs it, and kept until the device
// goes: a sprite draws through a program that samples its texture and does nothing else, instead of
// through one that branches on every state per pixel. The settings within a state (the alpha
// comparison, the fog's colour and range, the lights) are uniforms of the programs that have it,
// uploaded to a program when they changed since that program last had them.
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
    // The batch being drawn holds untextured vertices among textured ones, each marked by an
    // infinite u (only with a modulating stage 0): they take the vertex colour alone.
    bool untexturedRuns = false;
};

// A program of the device's own from its two stages' texts, each behind the same header (the
// version line first); 0 when GL refused either stage or the link (the log goes to the console).
GLuint GlProgram_Link(const char* header, const char* vertexBody, const char* fragmentBody);

// The states that pick a program, one bit each.
enum GlProgramFeature : uint32_t {
    kGlProgramTextured = 1u << 0,
    kGlProgramTextureAlone = 1u << 1,   // only with kGlProgramTextured
    kGlProgramAlphaTest = 1u << 2,
    kGlProgramFog = 1u << 3,            // fog on with a mode that fogs
    kGlProgramFlat = 1u << 4,
    kGlProgramLighting = 1u << 5,
    kGlProgramUntexturedRuns = 1u << 6,  // only with kGlProgramTextured, not with kGlProgramTextureAlone
};
constexpr uint32_t kGlProgramVariants = 1u << 7;

// The fog mode in force: the table mode decides; with none, the vertex mode does.
inline uint32_t GlFogMode(const FixedFunctionSettings& s) { return s.fogTableMode != 0 ? s.fogTableMode : s.fogVertexMode; }

// The program the settings need.
uint32_t GlProgramVariantOf(const FixedFunctionSettings& settings);

class GlBuiltinPrograms {
public:
    // Builds the program of textured drawing, which nearly every frame needs, so that a GL that
    // cannot build the programs is known at once. False when GL refused (the log went to the console).
    bool Create();
    void Destroy();
    // Makes the settings' program current with them and this transform (world x view x projection as
    // GL takes it); `fogFromW` picks the clip w as the fog distance (perspective); lights work in the
    // space the world matrix leads to. False, with nothing current to draw with, when that program
    // could not be built (said once on the console).
    bool Use(const FixedFunctionSettings& settings, const float (&transform)[16], bool fogFromW,
             const float (&world)[16]);
    // The program the last Use made current (0 before any).
    GLuint InUse() const { return m_inUse; }
    // The GL program a variant drew with last (its plain 2-D form or its full one, see below), 0
    // while it is not built.
    GLuint Program(uint32_t variant) const
    {
        return variant < kGlProgramVariants ? m_variants[variant | (m_drewPlain2D[variant] ? kPlain2D : 0)].program : 0;
    }
    // The variants built (a variant counts once, whatever forms of it are built).
    int32_t BuiltCount() const;
    // Each variant has two forms: the full one multiplies every vertex by the whole 4 x 4
    // transform; the plain 2-D one, taken when the transform only scales and moves each axis (every
    // entry off the diagonal but the translation 0, the last 1), places the vertex by those three
    // scales and moves with w 1, the very numbers the full product gives, which spares the vertex
    // stage and the clipping behind it most of their work on a software GL. On (the default), a
    // plain transform draws through the 2-D form; off, every draw takes the full one.
    void SetPlain2DForm(bool on) { m_plain2DForm = on; }

private:
    struct Variant {
        GLuint program = 0;
        bool failed = false;
        bool uploaded = false;   // false: the next Use sends everything
        GLint transform = -1, fogFromW = -1, alphaFunction = -1, alphaReference = -1;
        GLint fogColour = -1, fogMode = -1, fogStart = -1, fogEnd = -1, texture = -1, world = -1;
        GlLightLocations lights;
        uint64_t lightVersion = 0;
        // What this program holds.
        FixedFunctionSettings settings;
        float matrix[16] = {};
        float worldMatrix[16] = {};
        bool fogFromWValue = false;
    };
    bool Build(uint32_t variant);
    void Upload(Variant& v, uint32_t variant, const FixedFunctionSettings& s, const float (&transform)[16],
                bool fogFromW, const float (&world)[16]);

    // Indexed by the variant, with kPlain2D for its 2-D form.
    static constexpr uint32_t kPlain2D = kGlProgramVariants;
    Variant m_variants[2 * kGlProgramVariants];
    bool m_drewPlain2D[kGlProgramVariants] = {};
    bool m_plain2DForm = true;
    GLuint m_inUse = 0;
};
