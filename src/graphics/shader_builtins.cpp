/*
 * Turns script calls into calls on the shader table and the device. Handlers check their handles
 * and arrays, report a bad one as a non-fatal error and pass the rest on. The uniform setters
 * first apply a pending shader change, because a uniform index is resolved against the applied
 * shader and waiting vertices must still be drawn with the old values. Array values pass through
 * shared scratch, so a pointer to them holds only until the next read of the same kind. The table
 * at the end binds script names to handlers.
 */
#include "graphics/shader_builtins.h"

#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/shaders.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"

namespace {

constexpr int32_t kRegisterValues = 4;
constexpr int32_t kMatrixValues = 16;

void Report(const char* message) { Error_ReportRuntime(message, false); }

// The shader an argument names; null with "Illegal shader handle" when it lies outside the table.
CShader* ShaderArg(const ScriptValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (index < 0 || index >= Shader_Count()) {
        Report("Illegal shader handle");
        return nullptr;
    }
    // An index inside the table can still be an empty slot, which gives null without a report.
    return Shader_Get(index);
}

// The first row of an array argument, or null after reporting why there is none.
const CountedArrayRow* ArrayRowArg(const ScriptValue* args, int32_t index)
{
    const ScriptValue& value = args[index];
    if (!value.Is(ValueKind::Array) || value.arr == nullptr) {
        Report("Illegal argument type");
        return nullptr;
    }
    if (value.arr->rowCount < 1 || value.arr->rows[0].length < 1) {
        Report("Illegal array count");
        return nullptr;
    }
    // Only the first row is used; further rows of a two-dimensional array are ignored.
    return &value.arr->rows[0];
}

// The row's first `count` values as numbers, in the shaders' scratch (kept warm between calls).
const float* ReadFloats(const CountedArrayRow& row, int32_t count)
{
    std::vector<float>& floats = Shaders_State().scratch.argumentFloats;
    floats.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) floats[size_t(i)] = float(ScriptValue_ToReal(&row.values[i]));
    return floats.data();
}

// Takes the whole row. Values are read as reals and cut toward zero, so 2.9 gives 2 and -2.9 gives
// -2.
const int32_t* ReadInts(const CountedArrayRow& row)
{
    std::vector<int32_t>& ints = Shaders_State().scratch.argumentInts;
    ints.resize(size_t(row.length));
    for (int32_t i = 0; i < row.length; ++i) ints[size_t(i)] = int32_t(ScriptValue_ToReal(&row.values[i]));
    return ints.data();
}

GS_BUILTIN_HANDLER(shader_set)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // -1 is allowed here and means no shader. An empty slot inside the table passes the check, and
    // Shader_Request then turns it into -1 as well.
    if (index != -1 && (index < 0 || index >= Shader_Count())) {
        Report("Illegal shader handle");
        return;
    }
    Shader_Request(index);
    // Setting the shader already applied changes nothing and draws nothing early; Shader_Apply
    // does its own flush.
    if (Shader_ChangePending()) Shader_Apply();
}

GS_BUILTIN_HANDLER(shader_reset)
{
    if (argc != 0) {
        Report("shader_set: Illegal argument count");
        return;
    }
    GraphicsFlush();
    Shader_Request(-1);
    if (Shader_ChangePending()) Shader_Apply();
}

GS_BUILTIN_HANDLER(shader_is_compiled)
{
    result.SetReal(0.0);
    const int32_t index = Arg_GetInt32(args, 0);
    if (index < 0 || index >= Shader_Count()) {
        Report("Illegal shader handle");
        return;
    }
    const CShader* shader = Shader_Get(index);
    result.SetReal(shader && !shader->failed ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(shader_get_uniform)
{
    result.SetReal(-1.0);
    if (const CShader* shader = ShaderArg(args)) result.SetReal(Shader_GetUniformIndex(*shader, Arg_GetString(args, 1)));
}

GS_BUILTIN_HANDLER(shader_get_sampler_index)
{
    result.SetReal(-1.0);
    if (const CShader* shader = ShaderArg(args)) result.SetReal(Shader_GetSamplerIndex(*shader, Arg_GetString(args, 1)));
}

// The values after the uniform: at most one register's worth.
int32_t RegisterValueCount(int32_t argumentCount)
{
    // The first argument is the uniform index. Six arguments leave 5 values, of which 4 are used;
    // a lone index leaves 0.
    const int32_t count = argumentCount - 1;
    return count < 0 ? 0 : count > kRegisterValues ? kRegisterValues : count;
}

// With only the index given, the register is set to zeros. The setter's false for an index it does
// not know is dropped, so no error is reported.
GS_BUILTIN_HANDLER(shader_set_uniform_i)
{
    Shader_ApplyPending();
    int32_t values[kRegisterValues] = {};
    const int32_t count = RegisterValueCount(argc);
    for (int32_t i = 0; i < count; ++i) values[i] = Arg_GetInt32(args, i + 1);
    Shader_SetUniformInt(Arg_GetInt32(args, 0), count, values);
}

GS_BUILTIN_HANDLER(shader_set_uniform_f)
{
    Shader_ApplyPending();
    float values[kRegisterValues] = {};
    const int32_t count = RegisterValueCount(argc);
    for (int32_t i = 0; i < count; ++i) values[i] = Arg_GetFloat(args, i + 1);
    Shader_SetUniformFloat(Arg_GetInt32(args, 0), count, values);
}

GS_BUILTIN_HANDLER(shader_set_uniform_i_array)
{
    // The array is checked before the pending change is applied, so a bad argument draws nothing
    // and leaves the shader as it was.
    const CountedArrayRow* row = ArrayRowArg(args, 1);
    if (!row) return;
    Shader_ApplyPending();
    Shader_SetUniformIntArray(Arg_GetInt32(args, 0), row->length, ReadInts(*row));
}

GS_BUILTIN_HANDLER(shader_set_uniform_f_array)
{
    const CountedArrayRow* row = ArrayRowArg(args, 1);
    if (!row) return;
    Shader_ApplyPending();
    Shader_SetUniformFloatArray(Arg_GetInt32(args, 0), row->length, ReadFloats(*row, row->length));
}

// The current world matrix.
GS_BUILTIN_HANDLER(shader_set_uniform_matrix)
{
    Shader_ApplyPending();
    Matrix world;
    GR_D3D_GetMatrix(kMatrixWorld, world);
    Shader_SetUniformMatrixArray(Arg_GetInt32(args, 0), 1, world.m);
}

GS_BUILTIN_HANDLER(shader_set_uniform_matrix_array)
{
    const ScriptValue& value = args[1];
    if (!value.Is(ValueKind::Array) || value.arr == nullptr) {
        Report("Illegal argument type");
        return;
    }
    const int32_t length = value.arr->rowCount > 0 ? value.arr->rows[0].length : 0;
    if (length < kMatrixValues) {
        Report("Illegal array count");
        return;
    }
    Shader_ApplyPending();
    // Only whole matrices are sent: 40 values give 40 / 16 = 2 matrices, so 32 are read and the
    // last 8 ignored.
    const int32_t count = length / kMatrixValues * kMatrixValues;
    Shader_SetUniformMatrixArray(Arg_GetInt32(args, 0), count / kMatrixValues, ReadFloats(value.arr->rows[0], count));
}

// A texture index, or a page entry standing for its page's texture.
GS_BUILTIN_HANDLER(texture_set_stage)
{
    const int32_t stage = Arg_GetInt32(args, 0);
    const int32_t handle = Arg_GetNumberOrPointer(args, 1);
    const int32_t index = TextureHandle_TextureIndex(handle);
    // A page entry whose texture is missing leaves the stage as it is, while another handle
    // without a texture clears the stage below.
    if (TextureHandle_IsPageEntry(handle) && !Texture_Exists(index)) return;
    // Waiting vertices are drawn first, or they would be drawn with the new texture.
    GraphicsFlush();
    GR_D3D_SetTexture(stage, Texture_Exists(index) ? Texture_GetDeviceTexture(index) : kNoTexture);
}

// One body serves both built-ins, the flag choosing the axis. A handle without a texture gives
// 1.0.
template <bool Width>
void TexelSize(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const int32_t index = TextureHandle_TextureIndex(Arg_GetNumberOrPointer(args, 0));
    const TextureTableEntry* entry = Texture_Exists(index) ? Texture_Entry(index) : nullptr;
    result.SetReal(entry ? (Width ? entry->inverseWidth : entry->inverseHeight) : 1.0);
}

// Every device this runner draws on builds shader programs.
GS_BUILTIN_HANDLER(shaders_are_supported) { result.SetReal(1.0); }

// Each row gives the script name, the handler and the argument count. The rows with -1 take a
// varying number, which their handlers read from argc.
constexpr BuiltinRow kShaderRows[] = {
    {"shader_set", Builtin_shader_set, 1},
    {"shader_reset", Builtin_shader_reset, 0},
    {"shader_is_compiled", Builtin_shader_is_compiled, 1},
    {"shader_get_uniform", Builtin_shader_get_uniform, 2},
    {"shader_get_sampler_index", Builtin_shader_get_sampler_index, 2},
    {"shader_set_uniform_i", Builtin_shader_set_uniform_i, -1},
    {"shader_set_uniform_f", Builtin_shader_set_uniform_f, -1},
    {"shader_set_uniform_i_array", Builtin_shader_set_uniform_i_array, 2},
    {"shader_set_uniform_f_array", Builtin_shader_set_uniform_f_array, 2},
    {"shader_set_uniform_matrix", Builtin_shader_set_uniform_matrix, 1},
    {"shader_set_uniform_matrix_array", Builtin_shader_set_uniform_matrix_array, 2},
    {"texture_set_stage", Builtin_texture_set_stage, 2},
    {"texture_get_texel_width", TexelSize<true>, 1},
    {"texture_get_texel_height", TexelSize<false>, 1},
    {"shaders_are_supported", Builtin_shaders_are_supported, 0},
};

}  // namespace

void Shader_RegisterBuiltins() { Code_Function_RegisterRows(kShaderRows); }
