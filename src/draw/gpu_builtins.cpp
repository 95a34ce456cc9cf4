// The GPU-state built-ins: the state cache's render and sampler states read and set one by one,
// pushed and popped, and exchanged as data-structure maps; and the alpha-blend switch and flushes.
#include <bit>
#include <cstring>
#include <string>

#include "core/argument_getters.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/texture_table.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "core/builtin_registry.h"
#include "draw/gpu_builtins.h"

namespace {

// Ties a key of the state map to a render state. gpu_get_state writes by this table and
// SetStateFromKey reads by it, so an entry added here works in both directions.
struct RenderKey {
    const char* key;
    int32_t index;
};
constexpr RenderKey kRenderKeys[] = {
    {"blendenable", kRsAlphaBlending},   {"ztestenable", kRsDepthTest},
    {"zfunc", kRsDepthFunction},         {"zwriteenable", kRsDepthWrite},
    {"fogenable", kRsFog},               {"fogcolor", kRsFogColour},
    {"fogstart", kRsFogStart},           {"fogend", kRsFogEnd},
    {"cullmode", kRsCullMode},           {"srcblend", kRsSourceBlend},
    {"destblend", kRsDestBlend},         {"srcblendalpha", kRsAlphaSourceBlend},
    {"destblendalpha", kRsAlphaDestBlend}, {"sepalphaenable", kRsSeparateAlphaBlending},
    {"colorwriteenable", kRsColourWriteMask}, {"alphatestenable", kRsAlphaTest},
    {"alphatestref", kRsAlphaReference}, {"alphatestfunc", kRsAlphaFunction},
};
// The position of a prefix is the sampler kind handed to the state cache, so the order must match
// the cache's kinds. No prefix is the beginning of another, so a key can match one at most.
constexpr const char* kSamplerPrefixes[] = {"magfilter", "minfilter", "addressu", "addressv"};

// These two states hold the bits of a float in their 32-bit word. Converting them as numbers would
// give nonsense, so they go through bit_cast in both directions.
bool IsFloatState(int32_t index) { return index == kRsFogStart || index == kRsFogEnd; }

void Report(const char* message) { Error_ReportRuntime(message, false); }

void Set(int32_t index, uint32_t value) { GpuStates().SetRenderState(index, value); }
uint32_t Get(int32_t index) { return GpuStates().GetRenderState(index); }

// The values of the arguments, or of one array argument of exactly `count` values; null, after
// the message, for neither. Each value is then read with the argument getters, as any argument is.
const ScriptValue* Numbers(int32_t argc, const ScriptValue* args, int32_t count, const char* countMessage,
                           const char* arrayMessage)
{
    // The callers ask for two or four values, so a single argument can't be mistaken for a full
    // list here and goes on to the array test.
    if (argc == count)
        return args;
    if (argc != 1) {
        Report(countMessage);
        return nullptr;
    }
    const ScriptValue& value = args[0];
    // The order of the tests matters: the kind is settled before the array pointer is used, and
    // the row count before the first row is read. Only the first row counts; further rows are
    // ignored.
    if (!value.Is(ValueKind::Array) || !value.arr || value.arr->rowCount < 1 || value.arr->rows[0].length != count) {
        Report(arrayMessage);
        return nullptr;
    }
    // This points into the array's own storage, so the values are to be read while the array is
    // alive and unchanged; the callers read them straight away.
    return value.arr->rows[0].values;
}

// The cast keeps the bit pattern, so -1 becomes 0xFFFFFFFF.
uint32_t Number(const ScriptValue* values, int32_t i) { return uint32_t(Arg_GetInt32(values, i)); }
// A state map holds each state word as an unsigned number (a fog colour's alpha lies in its top
// bit): a number reads back whole as the low word of its 64-bit truncation, where a 32-bit one
// would lose every word above the largest signed number. Other kinds are read as Number reads them.
uint32_t StateWord(const ScriptValue* values, int32_t i)
{
    const ScriptValue& value = values[i];
    const bool number = value.Is(ValueKind::Real) || value.Is(ValueKind::Bool) || value.Is(ValueKind::Int32) ||
                        value.Is(ValueKind::Int64);
    // An opaque black fog colour, 0xFF000000, is held in a map as 4278190080, which is above the
    // largest signed 32-bit number, 2147483647, and so takes the unsigned path.
    return number ? Arg_GetUInt32(values, i) : Number(values, i);
}

// Writes all four factors and the separate switch each time, so no alpha factor is left over from
// an earlier mode. gpu_get_blendmode depends on this, since it compares the alpha factors with the
// colour ones.
void SetBlend(uint32_t source, uint32_t destination, uint32_t sourceAlpha, uint32_t destinationAlpha, bool separate)
{
    Set(kRsSourceBlend, source);
    Set(kRsDestBlend, destination);
    Set(kRsAlphaSourceBlend, sourceAlpha);
    Set(kRsAlphaDestBlend, destinationAlpha);
    Set(kRsSeparateAlphaBlending, separate ? 1 : 0);
}

// The shared body of the setters with one argument. With Flag the argument is read as a bool and
// stored as 1 or 0; without it the integer is stored as it stands. The result is -1 whether or not
// the call was accepted.
template <int32_t Index, bool Flag>
void SetOne(ScriptValue& result, CInstance*, CInstance*, int32_t argc, ScriptValue* args, const char* message)
{
    result.SetReal(-1.0);
    if (argc != 1) return Report(message);
    Set(Index, Flag ? (Arg_GetBool(args, 0) ? 1u : 0u) : uint32_t(Arg_GetInt32(args, 0)));
}

// The parameters result, self, other, argc and args used here are those that GS_BUILTIN_HANDLER
// declares.
#define GS_GPU_SETTER(name, index, flag, message)                                                     \
    GS_BUILTIN_HANDLER(name) { SetOne<index, flag>(result, self, other, argc, args, message); }
// The name is turned into text and joined to the literal after it, so the message names the
// built-in itself. The doubled backslash prints as one.
#define GS_FLAG_MESSAGE(name) #name "() - wrong number of parameters (takes a single true\\false parameter)"
#define GS_SINGLE_MESSAGE(name) #name "() - should be passed a single parameter"

// The third column is SetOne's Flag. Where it is false, even a switch keeps the number given:
// gpu_set_blendenable(2) stores 2, which gpu_get_blendenable answers as 1 but gpu_get_state puts
// in its map as 2.
GS_GPU_SETTER(gpu_set_blendenable, kRsAlphaBlending, false, GS_FLAG_MESSAGE(gpu_set_blendenable))
GS_GPU_SETTER(gpu_set_ztestenable, kRsDepthTest, false, GS_FLAG_MESSAGE(gpu_set_ztestenable))
GS_GPU_SETTER(gpu_set_zfunc, kRsDepthFunction, false, GS_SINGLE_MESSAGE(gpu_set_zfunc))
GS_GPU_SETTER(gpu_set_zwriteenable, kRsDepthWrite, true, GS_FLAG_MESSAGE(gpu_set_zwriteenable))
GS_GPU_SETTER(gpu_set_cullmode, kRsCullMode, false, GS_SINGLE_MESSAGE(gpu_set_cullmode))
GS_GPU_SETTER(gpu_set_alphatestenable, kRsAlphaTest, true, GS_FLAG_MESSAGE(gpu_set_alphatestenable))
GS_GPU_SETTER(gpu_set_alphatestref, kRsAlphaReference, false, "gpu_set_alphatestref() - wrong number of parameters")
GS_GPU_SETTER(gpu_set_alphatestfunc, kRsAlphaFunction, false, GS_SINGLE_MESSAGE(gpu_set_alphatestfunc))

GS_BUILTIN_HANDLER(gpu_set_fog)
{
    result.SetReal(-1.0);
    const ScriptValue* v = Numbers(argc, args, 4, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                                   "gpu_set_fog() - invalid array (must be 4 values)");
    if (!v) return;
    const uint32_t enable = Number(v, 0);
    Set(kRsFog, enable);
    // Turning fog off writes just the switch; the colour and the distances keep their last values.
    if (enable == 0) return;
    // The alpha is fixed at 0xFF, whatever the script's colour has in its upper bits.
    Set(kRsFogColour, Colour_PackARGB(Number(v, 1), 0xFF));
    // The distance is stored as its float bits, not as a whole number: 1.0 becomes 0x3F800000. The
    // readers of this state undo it with the opposite bit_cast.
    Set(kRsFogStart, std::bit_cast<uint32_t>(Arg_GetFloat(v, 2)));
    Set(kRsFogEnd, std::bit_cast<uint32_t>(Arg_GetFloat(v, 3)));
}

GS_BUILTIN_HANDLER(gpu_set_blendmode)
{
    result.SetReal(-1.0);
    if (argc != 1) return Report(GS_SINGLE_MESSAGE(gpu_set_blendmode));
    const int32_t preset = Arg_GetInt32(args, 0);
    // The presets come out as source and destination pairs: 0 gives 5 and 6, 1 gives 5 and 2, 2
    // gives 5 and 4, 3 gives 1 and 4. Any other number gives the same pair as 0. gpu_get_blendmode
    // holds the reverse of this table, so the two must change together.
    const uint32_t source = preset == 3 ? 1 : 5;
    const uint32_t destination = preset == 1 ? 2 : preset == 2 || preset == 3 ? 4 : 6;
    SetBlend(source, destination, source, destination, false);
}

GS_BUILTIN_HANDLER(gpu_set_blendmode_ext)
{
    result.SetReal(-1.0);
    const ScriptValue* v = Numbers(argc, args, 2, "gpu_set_blendmode_ext() - should be passed two parameters",
                                   "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    if (!v) return;
    const uint32_t source = Number(v, 0), destination = Number(v, 1);
    // The alpha factors copy the colour factors, so a pair that equals a preset is reported as
    // that preset by gpu_get_blendmode.
    SetBlend(source, destination, source, destination, false);
}

GS_BUILTIN_HANDLER(gpu_set_blendmode_ext_sepalpha)
{
    result.SetReal(-1.0);
    const ScriptValue* v = Numbers(argc, args, 4, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                                   "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
    if (!v) return;
    // The separate switch goes on even when both pairs are equal. gpu_get_blendmode looks at the
    // factors and not at the switch, so 5, 6, 5, 6 still reads back as preset 0.
    SetBlend(Number(v, 0), Number(v, 1), Number(v, 2), Number(v, 3), true);
}

GS_BUILTIN_HANDLER(gpu_set_colorwriteenable)
{
    result.SetReal(-1.0);
    const ScriptValue* v = Numbers(argc, args, 4, "gpu_set_colourwriteenable() - should be passed four parameters",
                                   "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
    if (!v) return;
    uint32_t mask = 0;
    // Argument i becomes bit i, and any nonzero number counts as on: 1, 0, 1, 1 gives 1 + 4 + 8 =
    // 13. gpu_get_colorwriteenable takes the bits apart in the same order.
    for (int32_t i = 0; i < 4; ++i) mask |= (Number(v, i) != 0 ? 1u : 0u) << i;
    Set(kRsColourWriteMask, mask);
}

// Filter kinds 0 and 1, or address kinds 2 and 3, of a stage: 0 (linear, wrap) when on.
void SetSampler(int32_t stage, int32_t firstKind, bool on)
{
    // The stage may come straight from a script, and the cache's setter does not check it. A stage
    // out of range is dropped without a message.
    if (stage < 0 || stage >= kSamplerStageCount) return;
    GpuStates().SetSamplerState(stage, firstKind, on ? 0 : 1);
    // Relies on the kinds of a pair being neighbours: the minifying filter follows the magnifying
    // one, and the V address follows the U address.
    GpuStates().SetSamplerState(stage, firstKind + 1, on ? 0 : 1);
}

template <int32_t FirstKind>
void SetAllStages(ScriptValue& result, int32_t argc, const ScriptValue* args, const char* message)
{
    result.SetReal(-1.0);
    if (argc != 1) return Report(message);
    // Every stage gets the same setting, which is why the getters without a stage can answer from
    // stage 0. After a call of an _ext setter the stages may differ.
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) SetSampler(stage, FirstKind, Arg_GetBool(args, 0));
}
template <int32_t FirstKind>
void SetOneStage(ScriptValue& result, int32_t argc, const ScriptValue* args, const char* message)
{
    result.SetReal(-1.0);
    if (argc != 2) return Report(message);
    // The first argument is the stage and the second the switch; SetSampler does the range check.
    SetSampler(Arg_GetInt32(args, 0), FirstKind, Arg_GetBool(args, 1));
}
// The template argument names the first kind of the pair, so this sets the minifying filter as
// well.
GS_BUILTIN_HANDLER(gpu_set_texfilter) { SetAllStages<kSamplerMagFilter>(result, argc, args, GS_SINGLE_MESSAGE(gpu_set_texfilter)); }
GS_BUILTIN_HANDLER(gpu_set_texrepeat) { SetAllStages<kSamplerAddressU>(result, argc, args, GS_SINGLE_MESSAGE(gpu_set_texrepeat)); }
GS_BUILTIN_HANDLER(gpu_set_texfilter_ext)
{
    SetOneStage<kSamplerMagFilter>(result, argc, args, "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)");
}
GS_BUILTIN_HANDLER(gpu_set_texrepeat_ext)
{
    SetOneStage<kSamplerAddressU>(result, argc, args, "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)");
}

// Getters that take no arguments: their message and default when given some.
bool NoArguments(ScriptValue& result, int32_t argc, const char* message, double fallback)
{
    // The fallback is written before the count is tested, so it is the answer to a wrong call. It
    // also stays in place when a caller goes on but finds nothing to report, as gpu_get_blendmode
    // does.
    result.SetReal(fallback);
    if (argc == 0) return true;
    Report(message);
    return false;
}
#define GS_NONE_MESSAGE(name) #name "() - shouldn't take any arguments"

template <int32_t Index>
void GetFlag(ScriptValue& result, int32_t argc, const char* message)
{
    // Any nonzero word answers 1, so a switch that was stored as 2 still reads as on.
    if (NoArguments(result, argc, message, 0.0)) result.SetReal(Get(Index) != 0 ? 1.0 : 0.0);
}
template <int32_t Index>
void GetNumber(ScriptValue& result, int32_t argc, const char* message)
{
    // A double holds every unsigned 32-bit value exactly, so no state word is rounded here.
    if (NoArguments(result, argc, message, 0.0)) result.SetReal(double(Get(Index)));
}
#define GS_GPU_GETTER(name, kind, index) \
    GS_BUILTIN_HANDLER(name) { kind<index>(result, argc, GS_NONE_MESSAGE(name)); }
GS_GPU_GETTER(gpu_get_blendenable, GetFlag, kRsAlphaBlending)
GS_GPU_GETTER(gpu_get_ztestenable, GetFlag, kRsDepthTest)
GS_GPU_GETTER(gpu_get_zwriteenable, GetFlag, kRsDepthWrite)
GS_GPU_GETTER(gpu_get_alphatestenable, GetFlag, kRsAlphaTest)
GS_GPU_GETTER(gpu_get_zfunc, GetNumber, kRsDepthFunction)
GS_GPU_GETTER(gpu_get_cullmode, GetNumber, kRsCullMode)
GS_GPU_GETTER(gpu_get_alphatestref, GetNumber, kRsAlphaReference)
GS_GPU_GETTER(gpu_get_alphatestfunc, GetNumber, kRsAlphaFunction)
GS_GPU_GETTER(gpu_get_blendmode_src, GetNumber, kRsSourceBlend)
GS_GPU_GETTER(gpu_get_blendmode_dest, GetNumber, kRsDestBlend)
GS_GPU_GETTER(gpu_get_blendmode_srcalpha, GetNumber, kRsAlphaSourceBlend)
GS_GPU_GETTER(gpu_get_blendmode_destalpha, GetNumber, kRsAlphaDestBlend)

GS_BUILTIN_HANDLER(gpu_get_blendmode)
{
    if (!NoArguments(result, argc, GS_NONE_MESSAGE(gpu_get_blendmode), -1.0)) return;
    const uint32_t s = Get(kRsSourceBlend), d = Get(kRsDestBlend);
    // No preset has alpha factors that differ from its colour factors, so the -1 set above stands.
    if (Get(kRsAlphaSourceBlend) != s || Get(kRsAlphaDestBlend) != d) return;
    // Pairs that match none of the four also leave -1: after gpu_set_blendmode_ext(2, 2) there is
    // no preset to name.
    if (s == 5 && d == 2) result.SetReal(1.0);
    else if (s == 5 && d == 4) result.SetReal(2.0);
    else if (s == 5 && d == 6) result.SetReal(0.0);
    else if (s == 1 && d == 4) result.SetReal(3.0);
}

void SetArray(ScriptValue& result, std::initializer_list<double> values)
{
    // The elements of an initializer list lie side by side, so begin() serves as a plain pointer
    // to the first of them.
    ScriptValue_SetRealArray(result, values.begin(), int32_t(values.size()));
}

GS_BUILTIN_HANDLER(gpu_get_blendmode_ext)
{
    // A call with arguments answers the number -1 instead of an array, so the kind of the result
    // tells the two cases apart.
    if (NoArguments(result, argc, GS_NONE_MESSAGE(gpu_get_blendmode_ext), -1.0))
        SetArray(result, {double(Get(kRsSourceBlend)), double(Get(kRsDestBlend))});
}
GS_BUILTIN_HANDLER(gpu_get_blendmode_ext_sepalpha)
{
    if (NoArguments(result, argc, GS_NONE_MESSAGE(gpu_get_blendmode_ext_sepalpha), -1.0))
        SetArray(result, {double(Get(kRsSourceBlend)), double(Get(kRsDestBlend)), double(Get(kRsAlphaSourceBlend)),
                          double(Get(kRsAlphaDestBlend))});
}
GS_BUILTIN_HANDLER(gpu_get_colorwriteenable)
{
    if (!NoArguments(result, argc, "gpu_get_colorwriteenable_r() - shouldn't take any arguments", 0.0)) return;
    const uint32_t mask = Get(kRsColourWriteMask);
    // The shift binds tighter than the &, so each term is a single bit. A mask of 13 gives 1, 0,
    // 1, 1.
    SetArray(result, {double(mask & 1), double(mask >> 1 & 1), double(mask >> 2 & 1), double(mask >> 3 & 1)});
}
GS_BUILTIN_HANDLER(gpu_get_fog)
{
    // The colour is the whole state word, including the 0xFF alpha that gpu_set_fog packs into it,
    // while the two distances are turned back from their float bits. Unlike its neighbours this
    // getter does not look at the argument count.
    SetArray(result, {Get(kRsFog) != 0 ? 1.0 : 0.0, double(Get(kRsFogColour)), std::bit_cast<float>(Get(kRsFogStart)),
                      std::bit_cast<float>(Get(kRsFogEnd))});
}

template <int32_t Kind>
double StageOn(int32_t stage)
{
    // A stage out of range answers 0, the same as a stage whose setting is off.
    if (stage < 0 || stage >= kSamplerStageCount) return 0.0;
    // The sampler value 0 means on, the reverse of the render switches, and matches what
    // SetSampler stores. Only one kind of the pair is looked at; the second may differ after
    // gpu_set_state, which sets each kind by its own key.
    return GpuStates().GetSamplerState(stage, Kind) == 0 ? 1.0 : 0.0;
}
GS_BUILTIN_HANDLER(gpu_get_texfilter)
{
    // Stage 0 speaks for all the stages here; gpu_get_texfilter_ext asks about a particular one.
    if (NoArguments(result, argc, GS_NONE_MESSAGE(gpu_get_texfilter), 0.0)) result.SetReal(StageOn<kSamplerMagFilter>(0));
}
GS_BUILTIN_HANDLER(gpu_get_texrepeat)
{
    if (NoArguments(result, argc, GS_NONE_MESSAGE(gpu_get_texrepeat), 0.0)) result.SetReal(StageOn<kSamplerAddressU>(0));
}
GS_BUILTIN_HANDLER(gpu_get_texfilter_ext)
{
    result.SetReal(0.0);
    if (argc != 1) return Report("gpu_get_texfilter_ext() - wrong number of arguments - should take stage index");
    result.SetReal(StageOn<kSamplerMagFilter>(Arg_GetInt32(args, 0)));
}
GS_BUILTIN_HANDLER(gpu_get_texrepeat_ext)
{
    result.SetReal(0.0);
    if (argc != 1) return Report("gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index");
    result.SetReal(StageOn<kSamplerAddressU>(Arg_GetInt32(args, 0)));
}

GS_BUILTIN_HANDLER(gpu_push_state) { GpuStates().Push(); }
GS_BUILTIN_HANDLER(gpu_pop_state) { GpuStates().Pop(); }

// Copies the cached states into a new map and answers its index. Nothing here destroys the map, so
// each call leaves one more for the script to destroy. The keys are those that gpu_set_state
// understands, so the map can be handed back to it as it is.
GS_BUILTIN_HANDLER(gpu_get_state)
{
    const int32_t map = DsMap_Create();
    for (const RenderKey& key : kRenderKeys) {
        const uint32_t value = Get(key.index);
        // The fog distances go in as the real numbers they stand for, so a script can read or
        // change them in the map. The other states go in as unsigned words, which is why StateWord
        // has to accept values above the signed range.
        DsMap_AddReal(map, key.key, IsFloatState(key.index) ? double(std::bit_cast<float>(value)) : double(value));
    }
    for (int32_t kind = 0; kind < 4; ++kind)
        for (int32_t stage = 0; stage < kSamplerStageCount; ++stage)
            DsMap_AddReal(map, (std::string(kSamplerPrefixes[kind]) + std::to_string(stage)).c_str(),
                          double(GpuStates().GetSamplerState(stage, kind)));
    result.SetReal(map);
}

// The signed decimal number at the start of `text` (0 when there is none). Only its range
// against 0..kSamplerStageCount matters, so the digits stop counting once past it.
int32_t StageNumber(const char* text)
{
    // The sign is noted before it is stepped over.
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int32_t stage = 0;
    // Stopping once the value is past the stage count keeps long digit strings from overflowing:
    // with eight stages, "123456" stops at 12, already out of range. Text after the digits is
    // ignored, so "3x" is stage 3, and a prefix with nothing after it means stage 0.
    for (; *text >= '0' && *text <= '9' && stage <= kSamplerStageCount; ++text)
        stage = stage * 10 + (*text - '0');
    return negative ? -stage : stage;
}

// A key: a render state by its whole name, else a sampler prefix and a stage number. Stages
// outside 0..7 are left alone here, since the cache's setter does not check them.
void SetStateFromKey(const char* key, ScriptValue& value)
{
    for (const RenderKey& render : kRenderKeys) {
        // The whole name is compared, because some keys begin with another one: "srcblendalpha"
        // must not be taken for "srcblend".
        if (std::strcmp(key, render.key) != 0) continue;
        // The getters expect an argument list, so the single value is passed as a list of one and
        // read at index 0.
        Set(render.index, IsFloatState(render.index) ? std::bit_cast<uint32_t>(Arg_GetFloat(&value, 0)) : StateWord(&value, 0));
        return;
    }
    for (int32_t kind = 0; kind < 4; ++kind) {
        const size_t length = std::strlen(kSamplerPrefixes[kind]);
        // A key that fits neither a render state nor a prefix runs out of this loop and changes
        // nothing.
        if (std::strncmp(key, kSamplerPrefixes[kind], length) != 0) continue;
        const int32_t stage = StageNumber(key + length);
        if (stage >= 0 && stage < kSamplerStageCount)
            GpuStates().SetSamplerState(stage, kind, StateWord(&value, 0));
        // Returns even when the stage was refused, since no other prefix can fit the same key.
        return;
    }
}

// Applies each entry of a map to the state cache. States the map does not mention keep their
// present values, so a script may pass a map with just the few keys it wants to change.
GS_BUILTIN_HANDLER(gpu_set_state)
{
    result.SetReal(-1.0);
    if (argc != 1) return Report("gpu_set_state() - wrong number of arguments - should take ds_map");
    const CDS_Map* map = DsMap_Get(Arg_GetInt32(args, 0));
    if (!map) return Report("gpu_set_state() - ds_map index is invalid");
    // Each step looks up the entry after the current key, so the map must not change during the
    // walk. Setting a state touches the cache and not the map.
    for (DsMapPair* pair = map->FindFirst(); pair; pair = map->FindNext(pair->key)) {
        // Keys that are not strings, or have no text, are passed over without a message.
        const char* key = pair->key.Is(ValueKind::String) ? ScriptValue_GetText(pair->key) : nullptr;
        if (key) SetStateFromKey(key, pair->value);
    }
}

// Stores the number as given, as gpu_set_blendenable does, so the two set the same state. It reads
// the first argument without looking at argc, so it has to be called with at least one.
GS_BUILTIN_HANDLER(draw_enable_alphablend) { Set(kRsAlphaBlending, uint32_t(Arg_GetInt32(args, 0))); }
GS_BUILTIN_HANDLER(draw_flush)
{
    GraphicsFlush();
    result.SetReal(0.0);
}
GS_BUILTIN_HANDLER(draw_texture_flush)
{
    // The waiting batch is drawn before the textures are flushed, because its quads may still need
    // them.
    GraphicsFlush();
    Texture_FlushAll();
    result.SetReal(0.0);
}

// The last number of a row is the argument count its handler expects. It is -1 for the four
// handlers that read through Numbers, which take either separate values or one array and check the
// count themselves.
constexpr BuiltinRow kGpuRows[] = {
    {"gpu_set_blendenable", Builtin_gpu_set_blendenable, 1},
    {"gpu_set_ztestenable", Builtin_gpu_set_ztestenable, 1},
    {"gpu_set_zfunc", Builtin_gpu_set_zfunc, 1},
    {"gpu_set_cullmode", Builtin_gpu_set_cullmode, 1},
    {"gpu_set_blendmode", Builtin_gpu_set_blendmode, 1},
    {"gpu_set_blendmode_ext", Builtin_gpu_set_blendmode_ext, -1},
    {"gpu_set_blendmode_ext_sepalpha", Builtin_gpu_set_blendmode_ext_sepalpha, -1},
    {"gpu_set_colorwriteenable", Builtin_gpu_set_colorwriteenable, -1},
    {"gpu_set_alphatestenable", Builtin_gpu_set_alphatestenable, 1},
    {"gpu_set_alphatestref", Builtin_gpu_set_alphatestref, 1},
    {"gpu_set_alphatestfunc", Builtin_gpu_set_alphatestfunc, 1},
    {"gpu_set_texfilter", Builtin_gpu_set_texfilter, 1},
    {"gpu_set_texfilter_ext", Builtin_gpu_set_texfilter_ext, 2},
    {"gpu_set_texrepeat", Builtin_gpu_set_texrepeat, 1},
    {"gpu_set_texrepeat_ext", Builtin_gpu_set_texrepeat_ext, 2},
    {"gpu_set_fog", Builtin_gpu_set_fog, -1},
    {"gpu_set_zwriteenable", Builtin_gpu_set_zwriteenable, 1},
    {"gpu_get_blendenable", Builtin_gpu_get_blendenable, 0},
    {"gpu_get_ztestenable", Builtin_gpu_get_ztestenable, 0},
    {"gpu_get_zfunc", Builtin_gpu_get_zfunc, 0},
    {"gpu_get_cullmode", Builtin_gpu_get_cullmode, 0},
    {"gpu_get_blendmode", Builtin_gpu_get_blendmode, 0},
    {"gpu_get_blendmode_ext", Builtin_gpu_get_blendmode_ext, 0},
    {"gpu_get_blendmode_ext_sepalpha", Builtin_gpu_get_blendmode_ext_sepalpha, 0},
    {"gpu_get_blendmode_src", Builtin_gpu_get_blendmode_src, 0},
    {"gpu_get_blendmode_dest", Builtin_gpu_get_blendmode_dest, 0},
    {"gpu_get_blendmode_srcalpha", Builtin_gpu_get_blendmode_srcalpha, 0},
    {"gpu_get_blendmode_destalpha", Builtin_gpu_get_blendmode_destalpha, 0},
    {"gpu_get_colorwriteenable", Builtin_gpu_get_colorwriteenable, 0},
    {"gpu_get_alphatestenable", Builtin_gpu_get_alphatestenable, 0},
    {"gpu_get_alphatestref", Builtin_gpu_get_alphatestref, 0},
    {"gpu_get_alphatestfunc", Builtin_gpu_get_alphatestfunc, 0},
    {"gpu_get_texfilter", Builtin_gpu_get_texfilter, 0},
    {"gpu_get_texfilter_ext", Builtin_gpu_get_texfilter_ext, 1},
    {"gpu_get_texrepeat", Builtin_gpu_get_texrepeat, 0},
    {"gpu_get_texrepeat_ext", Builtin_gpu_get_texrepeat_ext, 1},
    {"gpu_get_fog", Builtin_gpu_get_fog, 0},
    {"gpu_push_state", Builtin_gpu_push_state, 0},
    {"gpu_pop_state", Builtin_gpu_pop_state, 0},
    {"gpu_get_state", Builtin_gpu_get_state, 0},
    {"gpu_set_state", Builtin_gpu_set_state, 1},
    {"gpu_get_zwriteenable", Builtin_gpu_get_zwriteenable, 0},
};

// Two script names lead to the same handler, so they behave alike.
constexpr BuiltinRow kAlphaBlendRows[] = {
    {"Qumo_EnableAlphaBlend", Builtin_draw_enable_alphablend, 1},
    {"draw_enable_alphablend", Builtin_draw_enable_alphablend, 1},
};

constexpr BuiltinRow kFlushRows[] = {
    {"draw_texture_flush", Builtin_draw_texture_flush, 0},
    {"draw_flush", Builtin_draw_flush, 0},
};

}  // namespace

// The spans refer to constant arrays that live as long as the program, so a caller may keep them.
std::span<const BuiltinRow> D3D_GpuRows() { return kGpuRows; }
std::span<const BuiltinRow> D3D_AlphaBlendRows() { return kAlphaBlendRows; }
std::span<const BuiltinRow> D3D_FlushRows() { return kFlushRows; }
