#include "graphics/lights.h"

#include <cmath>

#include "graphics/gpu_state_setters.h"


namespace {

LightCache g_lights;

int32_t Slot(int32_t index) { return index & (kLightCount - 1); }

void SetColour(float (&out)[4], uint32_t colour)
{
    out[0] = float(colour & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float((colour >> 16) & 0xFF) / 255.0f;
    out[3] = 1.0f;
}

void Set4(float (&out)[4], float a, float b, float c, float d)
{
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

}  // namespace

const LightCache& Lights_Cache() { return g_lights; }

void Lights_ResetState()
{
    const uint64_t version = g_lights.version;
    g_lights = LightCache{};
    // A device that uploaded the old values must not take the reset cache for the same ones.
    g_lights.version = version + 1;
}

void Light_DefineAmbient(uint32_t colour)
{
    g_lights.ambient = colour;
    ++g_lights.version;
}

void Light_DefineDirection(int32_t index, float x, float y, float z, uint32_t colour)
{
    const int32_t i = Slot(index);
    const float length = std::sqrt(x * x + y * y + z * z);
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    g_lights.type[i] = kLightDirectional;
    Set4(g_lights.direction[i], -x * scale, -y * scale, -z * scale, 1.0f);
    Set4(g_lights.positionRange[i], 0.0f, 0.0f, 0.0f, 0.0f);
    SetColour(g_lights.colour[i], colour);
    ++g_lights.version;
}

void Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour)
{
    const int32_t i = Slot(index);
    g_lights.type[i] = kLightPoint;
    Set4(g_lights.positionRange[i], x, y, z, range);
    Set4(g_lights.direction[i], 0.0f, 0.0f, 0.0f, 0.0f);
    SetColour(g_lights.colour[i], colour);
    ++g_lights.version;
}

void Light_Enable(int32_t index, bool on)
{
    g_lights.enabled[Slot(index)] = on ? 1.0f : 0.0f;
    ++g_lights.version;
}

void Light_SetLighting(bool on)
{
    g_lights.lightingOn = on;
    GR_D3D_SetLighting(on);
}

void Light_AmbientFloats(float (&out)[4])
{
    for (int32_t byte = 0; byte < 4; ++byte) out[byte] = float((g_lights.ambient >> (8 * byte)) & 0xFF) / 255.0f;
}
