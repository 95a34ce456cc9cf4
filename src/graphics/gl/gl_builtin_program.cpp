/*
 * Turns fixed-function settings into a GL program and keeps that program's uniforms in step with
 * them. Use reduces the settings to variant bits, adds the 2-D form when the transform allows it,
 * builds the program on its first use, makes it current and has Upload send the values that
 * changed. GL keeps uniforms per program, so each form holds its own locations and its own record
 * of what was last sent. Building, using and destroying all need the GL context to be current.
 */
#include "graphics/gl/gl_builtin_program.h"

#include <cstring>

#include "core/console.h"
#include "graphics/lights.h"

namespace {

// Both stages are built from these texts behind a "#version" line and the variant's #defines:
// TEXTURED, TEXTURE_ALONE, ALPHA_TEST, FOG, FLAT, LIGHTING, UNTEXTURED_RUNS; PLAIN_2D for a
// variant's 2-D form.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
uniform mat4 u_transform;
#ifdef FLAT
flat out vec4 v_colour;
#else
out vec4 v_colour;
#endif
#ifdef TEXTURED
layout(location = 2) in vec2 a_texcoord;
out vec2 v_texcoord;
#endif
#ifdef UNTEXTURED_RUNS
flat out int v_untextured;
#endif
#ifdef FOG
uniform bool u_fogFromW;
out float v_fogDistance;
#endif
#ifdef LIGHTING
layout(location = 3) in vec3 a_normal;
uniform mat4 u_world;
uniform vec4 u_ambient;
uniform vec4 u_lightDirection[8];
uniform vec4 u_lightPositionRange[8];
uniform vec4 u_lightColour[8];
// The vertex colour lit: the ambient colour plus the colour times what each light gives it. A
// directional light (its stored direction points at the light, w 1) gives N.L; a point light
// N.L / (1 + d / range) within its range, nothing beyond it, and without falloff for range 0.
vec4 Lit(vec4 colour)
{
    vec3 normal = (u_world * vec4(a_normal, 0.0)).xyz;
    float size = length(normal);
    if (size > 0.0) normal /= size;
    vec3 place = (u_world * vec4(a_position, 1.0)).xyz;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        vec3 light = u_lightColour[i].rgb;
        if (u_lightDirection[i].w > 0.5) {
            sum += light * max(dot(normal, u_lightDirection[i].xyz), 0.0);
            continue;
        }
        vec3 towards = u_lightPositionRange[i].xyz - place;
        float d = length(towards);
        float range = u_lightPositionRange[i].w;
        if (range > 0.0 && d > range) continue;
        float falloff = range > 0.0 ? 1.0 / (1.0 + d / range) : 1.0;
        vec3 direction = d > 0.0 ? towards / d : vec3(0.0);
        sum += light * max(dot(normal, direction), 0.0) * falloff;
    }
    return vec4(clamp(u_ambient.rgb + colour.rgb * sum, 0.0, 1.0), colour.a);
}
#endif
void main()
{
#ifdef PLAIN_2D
    // Each other product of the full multiplication is a zero added to these, and w is 1.
    vec4 position = vec4(a_position.x * u_transform[0].x + u_transform[3].x,
                         a_position.y * u_transform[1].y + u_transform[3].y,
                         a_position.z * u_transform[2].z + u_transform[3].z, 1.0);
#else
    vec4 position = u_transform * vec4(a_position, 1.0);
#endif
    gl_Position = position;
#ifdef LIGHTING
    v_colour = Lit(a_colour);
#else
    v_colour = a_colour;
#endif
#ifdef TEXTURED
    v_texcoord = a_texcoord;
#endif
#ifdef UNTEXTURED_RUNS
    v_untextured = isinf(a_texcoord.x) ? 1 : 0;
#endif
#ifdef FOG
    // The device depth (0 near, 1 far) of an orthographic projection, or the eye distance (w) of a
    // perspective one.
    v_fogDistance = u_fogFromW ? position.w : (position.z + position.w) * 0.5 / position.w;
#endif
}
)";

// The order of the steps matters: the alpha test sees the textured colour before fog, and fog
// changes only red, green and blue. The test rounds alpha to a whole number from 0 to 255, so
// equality with a byte reference can hold: alpha 0.5 becomes 128. Fog modes other than 1 and 2 are
// linear: with start 100 and end 300, distance 150 gives f = 0.75, three quarters of the
// fragment's own colour and one quarter fog.
constexpr const char* kFragmentShader = R"(
#ifdef FLAT
flat in vec4 v_colour;
#else
in vec4 v_colour;
#endif
#ifdef TEXTURED
in vec2 v_texcoord;
uniform sampler2D u_texture;
#endif
#ifdef UNTEXTURED_RUNS
flat in int v_untextured;
#endif
#ifdef ALPHA_TEST
uniform int u_alphaFunction;
uniform float u_alphaReference;
bool Passes(float value, float reference)
{
    switch (u_alphaFunction) {
    case 1: return false;
    case 2: return value < reference;
    case 3: return value == reference;
    case 4: return value <= reference;
    case 5: return value > reference;
    case 6: return value != reference;
    case 7: return value >= reference;
    default: return true;
    }
}
#endif
#ifdef FOG
in float v_fogDistance;
uniform vec4 u_fogColour;
uniform int u_fogMode;
uniform float u_fogStart;
uniform float u_fogEnd;
#endif
out vec4 o_colour;
void main()
{
    vec4 colour = v_colour;
#if defined(TEXTURED) && defined(TEXTURE_ALONE)
    colour = texture(u_texture, v_texcoord);
#elif defined(TEXTURED) && defined(UNTEXTURED_RUNS)
    // Times one: the colour an untextured program gives, to the bit. The mark is the same over a
    // triangle, so its pixels skip the texture together.
    vec4 texel = vec4(1.0);
    if (v_untextured == 0) texel = texture(u_texture, v_texcoord);
    colour = colour * texel;
#elif defined(TEXTURED)
    colour = colour * texture(u_texture, v_texcoord);
#endif
#ifdef ALPHA_TEST
    if (!Passes(floor(colour.a * 255.0 + 0.5), u_alphaReference)) discard;
#endif
#ifdef FOG
    float d = v_fogDistance;
    float f = u_fogMode == 1 ? exp(-d) : u_fogMode == 2 ? exp(-d * d) : (u_fogEnd - d) / (u_fogEnd - u_fogStart);
    colour.rgb = mix(u_fogColour.rgb, colour.rgb, clamp(f, 0.0, 1.0));
#endif
#ifdef TEXTURED
    // Mesa's software renderer runs programs this simple through a fixed-point path of its own when
    // it can, filtering with 8-bit weights: a filtered texture would come out a step off the same
    // draw through its general path, and which path a draw takes depends on what was drawn before.
    // A program that reads its pixel's place stays on the general path; no pixel lies left of 0.
    if (gl_FragCoord.x < 0.0) colour = vec4(0.0);
#endif
    o_colour = colour;
}
)";

// The #defines of a variant, behind the version line.
void VariantHeader(uint32_t variant, char (&out)[192])
{
    // strcat needs a terminated string to append to. The version line goes in first because GLSL
    // allows only comments and white space before it. With every define present the text is 159
    // characters and its terminator, within the 192 of the buffer; a new define has to fit in what
    // is left.
    out[0] = 0;
    std::strcat(out, "#version 330 core\n");
    if (variant & kGlProgramTextured) std::strcat(out, "#define TEXTURED\n");
    if (variant & kGlProgramTextureAlone) std::strcat(out, "#define TEXTURE_ALONE\n");
    if (variant & kGlProgramAlphaTest) std::strcat(out, "#define ALPHA_TEST\n");
    if (variant & kGlProgramFog) std::strcat(out, "#define FOG\n");
    if (variant & kGlProgramFlat) std::strcat(out, "#define FLAT\n");
    if (variant & kGlProgramLighting) std::strcat(out, "#define LIGHTING\n");
    if (variant & kGlProgramUntexturedRuns) std::strcat(out, "#define UNTEXTURED_RUNS\n");
    // The number of variants doubles as the bit just above them that marks the 2-D form, so it has
    // to remain the same bit that Use adds as kPlain2D.
    if (variant & kGlProgramVariants) std::strcat(out, "#define PLAIN_2D\n");
}

// Whether the transform (column-major) only scales and moves each axis and keeps w at 1.
bool Plain2D(const float (&m)[16])
{
    // The elements left free are 0, 5 and 10 (the scales) and 12, 13 and 14 (the moves), exactly
    // those the PLAIN_2D shader reads. The comparisons are exact, so even a slight rotation, or a
    // w that varies, takes the full multiplication.
    return m[1] == 0.0f && m[2] == 0.0f && m[3] == 0.0f && m[4] == 0.0f && m[6] == 0.0f && m[7] == 0.0f &&
           m[8] == 0.0f && m[9] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
}

// Passes the header and the body as two strings that GL joins, which keeps the version line at the
// front. The caller owns the shader returned; on failure the log goes to the console, the shader
// is deleted and the result is 0.
GLuint Compile(GLenum stage, const char* header, const char* body)
{
    const GLuint shader = glCreateShader(stage);
    const char* sources[2] = {header, body};
    GS_GL(glShaderSource(shader, 2, sources, nullptr));
    GS_GL(glCompileShader(shader));
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    DebugConsole.Output("The built-in shader did not compile: %s\n", log);
    glDeleteShader(shader);
    return 0;
}

// Splits a device colour into the red, green, blue, alpha order of a vec4, each from 0 to 1:
// 0xFF336699 is sent as (0.2, 0.4, 0.6, 1.0).
void UploadColour(GLint location, uint32_t argb)
{
    GS_GL(glUniform4f(location, float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                      float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f));
}

}  // namespace

// Settings that would not change the picture add no bit, so they share a program. Untextured runs
// count only where the texture is multiplied with the vertex colour, as the shader's texture-alone
// branch comes first and ignores the mark. Fog of mode 0 must add no fog bit, because the shader
// would treat that mode as linear.
uint32_t GlProgramVariantOf(const FixedFunctionSettings& s)
{
    uint32_t variant = 0;
    if (s.textured) variant |= s.textureModulate ? kGlProgramTextured : kGlProgramTextured | kGlProgramTextureAlone;
    if (s.textured && s.textureModulate && s.untexturedRuns) variant |= kGlProgramUntexturedRuns;
    if (s.alphaTest) variant |= kGlProgramAlphaTest;
    if (s.fog && GlFogMode(s) != 0) variant |= kGlProgramFog;
    if (s.flatShading) variant |= kGlProgramFlat;
    if (s.lighting) variant |= kGlProgramLighting;
    return variant;
}

// Starts from nothing, so it may be called again. Only the full form of the plain textured variant
// is built here, and its result is the answer; the other forms wait for the first Use that needs
// them.
bool GlBuiltinPrograms::Create()
{
    Destroy();
    return Build(kGlProgramTextured);
}

// Resetting each variant also clears its failed mark and its record of sent values, so a later Use
// builds it afresh and sends everything again.
void GlBuiltinPrograms::Destroy()
{
    for (Variant& v : m_variants) {
        if (v.program) glDeleteProgram(v.program);
        v = Variant{};
    }
    for (bool& plain : m_drewPlain2D) plain = false;
    m_inUse = 0;
}

// A variant counts once, whether its full form, its 2-D form or both have been built.
int32_t GlBuiltinPrograms::BuiltCount() const
{
    int32_t count = 0;
    for (uint32_t i = 0; i < kGlProgramVariants; ++i)
        count += m_variants[i].program != 0 || m_variants[i | kPlain2D].program != 0;
    return count;
}

// Compiles both stages before looking at either, so one run logs the errors of both. The caller
// owns the program returned; every failure gives 0 and deletes the shaders and the program made on
// the way.
GLuint GlProgram_Link(const char* header, const char* vertexBody, const char* fragmentBody)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, header, vertexBody);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, header, fragmentBody);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    GS_GL(glAttachShader(program, vertex));
    GS_GL(glAttachShader(program, fragment));
    GS_GL(glLinkProgram(program));
    // Detached, the stages go when deleted: the program keeps only what its link made.
    GS_GL(glDetachShader(program, vertex));
    GS_GL(glDetachShader(program, fragment));
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        DebugConsole.Output("The built-in shader did not link: %s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool GlBuiltinPrograms::Build(uint32_t variant)
{
    Variant& v = m_variants[variant];
    char header[192];
    VariantHeader(variant, header);
    const GLuint program = GlProgram_Link(header, kVertexShader, kFragmentShader);
    if (!program) {
        // Remembered so that Use does not compile the same text again at every draw; the mark
        // stays until Destroy.
        v.failed = true;
        return false;
    }
    v.program = program;
    // Uniforms a variant does not have are at -1 and never sent.
    v.transform = glGetUniformLocation(program, "u_transform");
    v.fogFromW = glGetUniformLocation(program, "u_fogFromW");
    v.alphaFunction = glGetUniformLocation(program, "u_alphaFunction");
    v.alphaReference = glGetUniformLocation(program, "u_alphaReference");
    v.fogColour = glGetUniformLocation(program, "u_fogColour");
    v.fogMode = glGetUniformLocation(program, "u_fogMode");
    v.fogStart = glGetUniformLocation(program, "u_fogStart");
    v.fogEnd = glGetUniformLocation(program, "u_fogEnd");
    v.texture = glGetUniformLocation(program, "u_texture");
    v.world = glGetUniformLocation(program, "u_world");
    v.lights.direction = glGetUniformLocation(program, "u_lightDirection");
    v.lights.positionRange = glGetUniformLocation(program, "u_lightPositionRange");
    v.lights.colour = glGetUniformLocation(program, "u_lightColour");
    v.lights.ambient = glGetUniformLocation(program, "u_ambient");
    // A newly linked program has its uniforms at their defaults, so the first Upload must send
    // them all, whatever values are still recorded here.
    v.uploaded = false;
    return true;
}

// On false no built-in program is recorded as in use, while GL's current program is left as it
// was. The transform is examined on every call, so one variant can change between its full and 2-D
// forms from draw to draw.
bool GlBuiltinPrograms::Use(const FixedFunctionSettings& s, const float (&transform)[16], bool fogFromW,
                            const float (&world)[16])
{
    const uint32_t variant = GlProgramVariantOf(s);
    const bool plain = m_plain2DForm && Plain2D(transform);
    const uint32_t form = variant | (plain ? kPlain2D : 0);
    Variant& v = m_variants[form];
    // A program that exists is taken at once, a form that failed before is refused without another
    // try, and only one not yet attempted is built.
    if (!v.program && (v.failed || !Build(form))) {
        m_inUse = 0;
        return false;
    }
    GS_GL(glUseProgram(v.program));
    m_inUse = v.program;
    // Kept under the variant without the form bit: it tells which of the two forms this variant
    // last drew with.
    m_drewPlain2D[variant] = plain;
    Upload(v, variant, s, transform, fogFromW, world);
    return true;
}

// The variant's program must already be current, since glUniform calls write to the current
// program. Each value is compared with what this same program was last sent, not with the previous
// draw's settings, which may have gone to another program.
void GlBuiltinPrograms::Upload(Variant& v, uint32_t variant, const FixedFunctionSettings& s,
                               const float (&transform)[16], bool fogFromW, const float (&world)[16])
{
    const bool all = !v.uploaded;
    const FixedFunctionSettings& old = v.settings;
    if (all || std::memcmp(transform, v.matrix, sizeof(v.matrix)) != 0) {
        GS_GL(glUniformMatrix4fv(v.transform, 1, GL_FALSE, transform));
        std::memcpy(v.matrix, transform, sizeof(v.matrix));
    }
    if (variant & kGlProgramTextured) {
        // The sampler always reads texture unit 0, so sending it once per program is enough.
        if (all) GS_GL(glUniform1i(v.texture, 0));
    }
    if (variant & kGlProgramAlphaTest) {
        if (all || s.alphaFunction != old.alphaFunction) GS_GL(glUniform1i(v.alphaFunction, GLint(s.alphaFunction)));
        // Only the low byte is sent, as a number from 0 to 255, the scale on which the shader
        // compares alpha.
        if (all || s.alphaReference != old.alphaReference)
            GS_GL(glUniform1f(v.alphaReference, float(s.alphaReference & 0xFF)));
    }
    if (variant & kGlProgramFog) {
        if (all || fogFromW != v.fogFromWValue) GS_GL(glUniform1i(v.fogFromW, fogFromW));
        if (all || s.fogColour != old.fogColour) UploadColour(v.fogColour, s.fogColour);
        if (all || GlFogMode(s) != GlFogMode(old)) GS_GL(glUniform1i(v.fogMode, GLint(GlFogMode(s))));
        if (all || s.fogStart != old.fogStart) GS_GL(glUniform1f(v.fogStart, s.fogStart));
        if (all || s.fogEnd != old.fogEnd) GS_GL(glUniform1f(v.fogEnd, s.fogEnd));
    }
    if (variant & kGlProgramLighting) {
        if (all || std::memcmp(world, v.worldMatrix, sizeof(v.worldMatrix)) != 0) {
            GS_GL(glUniformMatrix4fv(v.world, 1, GL_FALSE, world));
            std::memcpy(v.worldMatrix, world, sizeof(v.worldMatrix));
        }
        // The version number stands for the whole set of lights, so one comparison decides whether
        // the uniform arrays are sent again.
        if (all || v.lightVersion != Lights_Cache().version) {
            GlLights_Upload(v.lights);
            v.lightVersion = Lights_Cache().version;
        }
    }
    // This has to follow the comparisons above: old is a reference to these very settings, and
    // storing them sooner would make every change look already sent.
    v.settings = s;
    v.fogFromWValue = fogFromW;
    v.uploaded = true;
}
