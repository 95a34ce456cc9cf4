#include "graphics/gl/gl_builtin_program.h"

#include <cstring>

#include "core/console.h"
#include "graphics/lights.h"

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
layout(location = 2) in vec2 a_texcoord;
layout(location = 3) in vec3 a_normal;
uniform mat4 u_transform;
uniform bool u_fogFromW;
uniform bool u_lighting;
uniform mat4 u_world;
uniform vec4 u_ambient;
uniform vec4 u_lightDirection[8];
uniform vec4 u_lightPositionRange[8];
uniform vec4 u_lightColour[8];
out vec4 v_colour;
flat out vec4 v_flatColour;
out vec2 v_texcoord;
out float v_fogDistance;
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
void main()
{
    vec4 position = u_transform * vec4(a_position, 1.0);
    gl_Position = position;
    vec4 colour = u_lighting ? Lit(a_colour) : a_colour;
    v_colour = colour;
    v_flatColour = colour;
    v_texcoord = a_texcoord;
    // The device depth (0 near, 1 far) of an orthographic projection, or the eye distance (w) of a
    // perspective one.
    v_fogDistance = u_fogFromW ? position.w : (position.z + position.w) * 0.5 / position.w;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 v_colour;
flat in vec4 v_flatColour;
in vec2 v_texcoord;
in float v_fogDistance;
uniform sampler2D u_texture;
uniform bool u_textured;
uniform bool u_textureModulate;
uniform bool u_flat;
uniform bool u_alphaTest;
uniform int u_alphaFunction;
uniform float u_alphaReference;
uniform bool u_fog;
uniform vec4 u_fogColour;
uniform int u_fogMode;
uniform float u_fogStart;
uniform float u_fogEnd;
out vec4 o_colour;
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
void main()
{
    vec4 colour = u_flat ? v_flatColour : v_colour;
    if (u_textured) {
        vec4 texel = texture(u_texture, v_texcoord);
        colour = u_textureModulate ? colour * texel : texel;
    }
    if (u_alphaTest && !Passes(floor(colour.a * 255.0 + 0.5), u_alphaReference)) discard;
    if (u_fog && u_fogMode != 0) {
        float d = v_fogDistance;
        float f = u_fogMode == 1 ? exp(-d) : u_fogMode == 2 ? exp(-d * d)
                                                            : (u_fogEnd - d) / (u_fogEnd - u_fogStart);
        colour.rgb = mix(u_fogColour.rgb, colour.rgb, clamp(f, 0.0, 1.0));
    }
    o_colour = colour;
}
)";

GLuint Compile(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    GS_GL(glShaderSource(shader, 1, &source, nullptr));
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

void UploadColour(GLint location, uint32_t argb)
{
    GS_GL(glUniform4f(location, float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                      float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f));
}

}  // namespace

bool GlBuiltinProgram::Create()
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    m_program = glCreateProgram();
    GS_GL(glAttachShader(m_program, vertex));
    GS_GL(glAttachShader(m_program, fragment));
    GS_GL(glLinkProgram(m_program));
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(m_program, sizeof(log), nullptr, log);
        DebugConsole.Output("The built-in shader did not link: %s\n", log);
        Destroy();
        return false;
    }
    m_transform = glGetUniformLocation(m_program, "u_transform");
    m_fogFromW = glGetUniformLocation(m_program, "u_fogFromW");
    m_alphaTest = glGetUniformLocation(m_program, "u_alphaTest");
    m_alphaFunction = glGetUniformLocation(m_program, "u_alphaFunction");
    m_alphaReference = glGetUniformLocation(m_program, "u_alphaReference");
    m_fog = glGetUniformLocation(m_program, "u_fog");
    m_fogColour = glGetUniformLocation(m_program, "u_fogColour");
    m_fogMode = glGetUniformLocation(m_program, "u_fogMode");
    m_fogStart = glGetUniformLocation(m_program, "u_fogStart");
    m_fogEnd = glGetUniformLocation(m_program, "u_fogEnd");
    m_flat = glGetUniformLocation(m_program, "u_flat");
    m_textured = glGetUniformLocation(m_program, "u_textured");
    m_texture = glGetUniformLocation(m_program, "u_texture");
    m_textureModulate = glGetUniformLocation(m_program, "u_textureModulate");
    m_lighting = glGetUniformLocation(m_program, "u_lighting");
    m_world = glGetUniformLocation(m_program, "u_world");
    m_lights.direction = glGetUniformLocation(m_program, "u_lightDirection");
    m_lights.positionRange = glGetUniformLocation(m_program, "u_lightPositionRange");
    m_lights.colour = glGetUniformLocation(m_program, "u_lightColour");
    m_lights.ambient = glGetUniformLocation(m_program, "u_ambient");
    m_lightVersion = 0;
    m_uploaded = false;
    return true;
}

void GlBuiltinProgram::Destroy()
{
    if (m_program) glDeleteProgram(m_program);
    m_program = 0;
    m_uploaded = false;
}

void GlBuiltinProgram::Use(const FixedFunctionSettings& s, const float (&transform)[16], bool fogFromW,
                           const float (&world)[16])
{
    GS_GL(glUseProgram(m_program));
    const bool all = !m_uploaded;
    const FixedFunctionSettings& old = m_settings;
    if (all || std::memcmp(transform, m_matrix, sizeof(m_matrix)) != 0) {
        GS_GL(glUniformMatrix4fv(m_transform, 1, GL_FALSE, transform));
        std::memcpy(m_matrix, transform, sizeof(m_matrix));
    }
    if (all || fogFromW != m_fogFromWValue) GS_GL(glUniform1i(m_fogFromW, fogFromW));
    if (all || s.alphaTest != old.alphaTest) GS_GL(glUniform1i(m_alphaTest, s.alphaTest));
    if (all || s.alphaFunction != old.alphaFunction) GS_GL(glUniform1i(m_alphaFunction, GLint(s.alphaFunction)));
    if (all || s.alphaReference != old.alphaReference) GS_GL(glUniform1f(m_alphaReference, float(s.alphaReference & 0xFF)));
    if (all || s.fog != old.fog) GS_GL(glUniform1i(m_fog, s.fog));
    if (all || s.fogColour != old.fogColour) UploadColour(m_fogColour, s.fogColour);
    // The table mode decides; with none, the vertex mode does.
    const uint32_t mode = s.fogTableMode != 0 ? s.fogTableMode : s.fogVertexMode;
    const uint32_t oldMode = old.fogTableMode != 0 ? old.fogTableMode : old.fogVertexMode;
    if (all || mode != oldMode) GS_GL(glUniform1i(m_fogMode, GLint(mode)));
    if (all || s.fogStart != old.fogStart) GS_GL(glUniform1f(m_fogStart, s.fogStart));
    if (all || s.fogEnd != old.fogEnd) GS_GL(glUniform1f(m_fogEnd, s.fogEnd));
    if (all || s.flatShading != old.flatShading) GS_GL(glUniform1i(m_flat, s.flatShading));
    if (all || s.textured != old.textured) GS_GL(glUniform1i(m_textured, s.textured));
    if (all || s.textureModulate != old.textureModulate) GS_GL(glUniform1i(m_textureModulate, s.textureModulate));
    if (all) GS_GL(glUniform1i(m_texture, 0));
    if (all || s.lighting != old.lighting) GS_GL(glUniform1i(m_lighting, s.lighting));
    if (s.lighting) {
        if (all || std::memcmp(world, m_worldMatrix, sizeof(m_worldMatrix)) != 0) {
            GS_GL(glUniformMatrix4fv(m_world, 1, GL_FALSE, world));
            std::memcpy(m_worldMatrix, world, sizeof(m_worldMatrix));
        }
        if (all || m_lightVersion != Lights_Cache().version) {
            GlLights_Upload(m_lights);
            m_lightVersion = Lights_Cache().version;
        }
    }
    m_settings = s;
    m_fogFromWValue = fogFromW;
    m_uploaded = true;
}
