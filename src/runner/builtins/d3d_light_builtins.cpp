// The light built-ins: definitions go to the light cache, which the device lights by.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "graphics/lights.h"
#include "runner/builtins/d3d_builtins.h"

namespace {

// One for enabled, one for the type, four for the place and one for the colour: 1 + 1 + 4 + 1.
constexpr int32_t kLightReadBackValues = 7;

// Indices are read as unsigned: negative ones lie outside too.
bool LightIndex(const ScriptValue* args, int32_t& index)
{
    // Written before the check, so after a false return it holds the rejected value; callers use
    // it only when the answer is true.
    index = Arg_GetInt32(args, 0);
    if (uint32_t(index) < uint32_t(kLightCount)) return true;
    // The limits are spelled out in the text, so a change of kLightCount needs a change here too.
    Error_ReportRuntime("Light index out of range - must be between 0 and 7 (inclusive)", false);
    return false;
}

uint32_t ColourArg(const ScriptValue* args, int32_t index) { return uint32_t(Arg_GetInt32(args, index)); }

// Cuts off instead of rounding, and wraps instead of saturating: 0.5 gives 127, 1.0 gives 255 and
// 2.0 gives 510, of which 254 is kept.
uint32_t ColourByte(float value) { return uint32_t(int32_t(value * 255.0f)) & 0xFF; }

GS_BUILTIN_HANDLER(d3d_set_lighting) { Light_SetLighting(Arg_GetBool(args, 0)); }

GS_BUILTIN_HANDLER(d3d_light_define_ambient) { Light_DefineAmbient(ColourArg(args, 0)); }

GS_BUILTIN_HANDLER(d3d_light_define_direction)
{
    int32_t index = 0;
    // A bad index is reported and the definition dropped, leaving the stored lights as they were.
    if (LightIndex(args, index))
        Light_DefineDirection(index, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), ColourArg(args, 4));
}

GS_BUILTIN_HANDLER(d3d_light_define_point)
{
    int32_t index = 0;
    if (LightIndex(args, index))
        Light_DefinePoint(index, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                          ColourArg(args, 5));
}

GS_BUILTIN_HANDLER(d3d_light_enable)
{
    int32_t index = 0;
    if (LightIndex(args, index)) Light_Enable(index, Arg_GetBool(args, 1));
}

GS_BUILTIN_HANDLER(draw_light_get_ambient) { result.SetReal(double(Lights_Cache().ambient)); }

GS_BUILTIN_HANDLER(draw_get_lighting) { result.SetReal(Lights_Cache().lightingOn ? 1.0 : 0.0); }

// [enabled, type, x y z range of a point light or the stored direction and 1, the colour word].
GS_BUILTIN_HANDLER(draw_light_get)
{
    // Both early returns leave `result` unset, so the script gets no array after an error.
    if (argc != 1) {
        Error_ReportRuntime("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    const int32_t index = Arg_GetInt32(args, 0);
    if (uint32_t(index) >= uint32_t(kLightCount)) {
        Error_ReportRuntime("draw_light_get() - light index out of range", false);
        return;
    }
    const LightCache& cache = Lights_Cache();
    // Every type other than kLightPoint is read from the direction array.
    const bool point = cache.type[index] == kLightPoint;
    const float (&place)[4] = point ? cache.positionRange[index] : cache.direction[index];
    uint32_t colour = 0;
    // Channel 0 lands in the low byte: {1, 0.5, 0, 1} becomes 0xFF007FFF. The bytes are unsigned,
    // so the shift by 24 cannot run into a sign bit.
    for (int32_t channel = 0; channel < 4; ++channel) colour |= ColourByte(cache.colour[index][channel]) << (8 * channel);
    // The enabled mark is stored as a float and reduced to 1 or 0. The colour goes from unsigned
    // to double, so a set top byte does not make it negative.
    const double values[kLightReadBackValues] = {cache.enabled[index] != 0.0f ? 1.0 : 0.0, double(cache.type[index]),
                                                 place[0], place[1], place[2], place[3], double(colour)};
    ScriptValue_SetRealArray(result, values, kLightReadBackValues);
}

constexpr BuiltinRow kLegacyLightRows[] = {
    {"d3d_set_lighting", Builtin_d3d_set_lighting, 1},
    {"d3d_light_define_ambient", Builtin_d3d_light_define_ambient, 1},
    {"d3d_light_define_direction", Builtin_d3d_light_define_direction, 5},
    {"d3d_light_define_point", Builtin_d3d_light_define_point, 6},
    {"d3d_light_enable", Builtin_d3d_light_enable, 2},
};

// Five rows reuse the d3d_ handlers under draw_ names, so a change to one of those handlers
// affects both modes. The three read-back built-ins are registered in this table alone.
constexpr BuiltinRow kCameraModeLightRows[] = {
    {"draw_light_define_ambient", Builtin_d3d_light_define_ambient, 1},
    {"draw_light_define_direction", Builtin_d3d_light_define_direction, 5},
    {"draw_light_define_point", Builtin_d3d_light_define_point, 6},
    {"draw_light_enable", Builtin_d3d_light_enable, 2},
    {"draw_set_lighting", Builtin_d3d_set_lighting, 1},
    {"draw_light_get_ambient", Builtin_draw_light_get_ambient, 0},
    {"draw_light_get", Builtin_draw_light_get, 1},
    {"draw_get_lighting", Builtin_draw_get_lighting, 0},
};

}  // namespace

// The span points at a constant array with static lifetime, so it stays valid after the return.
std::span<const BuiltinRow> D3D_LegacyLightRows() { return kLegacyLightRows; }

std::span<const BuiltinRow> D3D_CameraModeLightRows() { return kCameraModeLightRows; }
