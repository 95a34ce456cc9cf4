#include "graphics/lights.h"

#include <cmath>

#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_process.h"

namespace {

LightCache& Lights() { return LightsPass.Get(); }

// Called before a light changes: what is already waiting to be drawn is drawn under the lights it
// was given with.
void Changing() { GraphicsFlush(); }
void Changed() { Lights().version = Lights_NewVersion(); }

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

// A version is never given twice in a process: a device that outlives a pass (a test program keeps
// one) must not take a new pass's cache for the values it uploaded from an earlier pass's.
uint64_t Lights_NewVersion() { return ++GraphicsProcess_Get().lastLightVersion; }

void Light_DefineAmbient(uint32_t colour)
{
    Changing();
    Lights().ambient = colour;
    Changed();
}

void Light_DefineDirection(int32_t index, float x, float y, float z, uint32_t colour)
{
    Changing();
    LightCache& lights = Lights();
    const int32_t i = Slot(index);
    const float length = std::sqrt(x * x + y * y + z * z);
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    lights.type[i] = kLightDirectional;
    Set4(lights.direction[i], -x * scale, -y * scale, -z * scale, 1.0f);
    Set4(lights.positionRange[i], 0.0f, 0.0f, 0.0f, 0.0f);
    SetColour(lights.colour[i], colour);
    Changed();
}

void Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour)
{
    Changing();
    LightCache& lights = Lights();
    const int32_t i = Slot(index);
    lights.type[i] = kLightPoint;
    Set4(lights.positionRange[i], x, y, z, range);
    Set4(lights.direction[i], 0.0f, 0.0f, 0.0f, 0.0f);
    SetColour(lights.colour[i], colour);
    Changed();
}

void Light_Enable(int32_t index, bool on)
{
    Changing();
    Lights().enabled[Slot(index)] = on ? 1.0f : 0.0f;
    Changed();
}

void Light_SetLighting(bool on)
{
    Lights().lightingOn = on;
    GR_D3D_SetLighting(on);
}

void Light_AmbientFloats(float (&out)[4])
{
    for (int32_t byte = 0; byte < 4; ++byte) out[byte] = float((Lights().ambient >> (8 * byte)) & 0xFF) / 255.0f;
}
