#pragma once
// The fixed-function lights: eight lights, an ambient colour and the lighting flag, kept once in the
// light cache. The device's own program lights its vertices from the cache, shaders receive it
// as their cl_ lighting uniforms, and draw_light_get reads it back. Every change moves `version`
// on, so the device sends the lighting uniforms again only after a change.
#include <cstdint>

#include "core/pass_slot.h"

constexpr int32_t kLightCount = 8;
constexpr int32_t kLightDirectional = 0;
constexpr int32_t kLightPoint = 1;

// A version no cache had before.
uint64_t Lights_NewVersion();

struct LightCache {
    int32_t type[kLightCount] = {};
    float enabled[kLightCount] = {};            // 1.0 on, 0.0 off
    float colour[kLightCount][4] = {};          // red, green, blue, alpha, each byte / 255
    float positionRange[kLightCount][4] = {};   // point lights: x, y, z, range
    float direction[kLightCount][4] = {};       // directional lights: the negated unit direction, 1.0
    uint32_t ambient = 0;                       // the engine colour (0x00BBGGRR, the top byte kept)
    bool lightingOn = false;                    // the value last given to the lighting switch
    uint64_t version = Lights_NewVersion();
};
extern constinit PassSlot<LightCache> LightsPass;
inline const LightCache& Lights_Cache() { return LightsPass.Get(); }

// The ambient colour: an engine colour whose top byte is its alpha.
void Light_DefineAmbient(uint32_t colour);
// A directional light shining along (x, y, z) (normalised here; the zero vector lights nothing).
void Light_DefineDirection(int32_t index, float x, float y, float z, uint32_t colour);
// A point light: full strength at its position, falling off as 1 / (1 + d / range) and reaching
// nothing beyond its range; a range of 0 does not fall off.
void Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
// Defining a light leaves its switch as it was. Indices are taken modulo 8.
void Light_Enable(int32_t index, bool on);
// The lighting switch: the flag here, and the lighting render state that the device lights by.
void Light_SetLighting(bool on);
// The ambient colour as four floats from its lowest byte up, each / 255.
void Light_AmbientFloats(float (&out)[4]);
