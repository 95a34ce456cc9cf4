/*
 * Keeps the shader table and takes a shader from its record to a device program and into use. A
 * shader remembers the epoch of the device it was built on; when that differs from the current
 * one, Shaders_BuildAll or Shader_Apply builds it anew. Selection has two steps: a request only
 * stores an index, and applying draws the waiting vertices, switches the program and tells the
 * batcher which stage takes the base texture. The uniform setters work on the applied shader,
 * gather values into registers of four and send them packed to the uniform's own shape.
 */
#include "graphics/shaders.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/console.h"
#include "core/error_report.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/primitive_batcher.h"

namespace {

constexpr size_t kLookupKeyBytes = 1024;
constexpr const char* kSilentCompileFailure = "D3DXCompile failed - result\n";

// The shader built from a record: an empty text builds nothing.
void Build(CShader& shader)
{
    GraphicsDevice& device = Graphics_Device();
    const ShaderRecordFields& record = shader.record;
    const char* vertex = record.sources[kShaderGlslVertex];
    const char* fragment = record.sources[kShaderGlslFragment];
    // The old program is dropped without a release: Build is called only for a fresh slot or when
    // the epoch differs, so that program belonged to an earlier device or was already released.
    shader.uniforms.clear();
    shader.baseTextureStage = -1;
    shader.program = 0;
    // Set before the outcome is known, so a failed build also counts as done and is not tried
    // again on the same device.
    shader.epoch = device.Epoch();
    if (!vertex || !*vertex || !fragment || !*fragment) {
        shader.failed = true;
        shader.error = "Invalid shader";
        DebugConsole.Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                            record.name);
        return;
    }
    ShaderProgramSource source;
    source.name = record.name;
    source.vertex = vertex;
    source.fragment = fragment;
    source.attributes = record.attributes.data();
    source.attributeCount = int32_t(record.attributes.size());
    ShaderProgramBuild build = device.BuildShaderProgram(source);
    if (build.program == 0) {
        shader.failed = true;
        shader.errorStage = build.errorStage;
        // A compiler that fails without a word leaves only the fact behind, and nothing to print.
        if (build.error.empty()) {
            shader.error = kSilentCompileFailure;
            return;
        }
        shader.error = build.error;
        DebugConsole.Output(build.errorStage == 0 ? "Error in vertex shader \"%s\":\n\n %s\n"
                                                  : "Error in fragment shader \"%s\"\n\n %s\n",
                            record.name, shader.error.c_str());
        return;
    }
    shader.failed = false;
    shader.error.clear();
    shader.program = build.program;
    shader.uniforms = std::move(build.uniforms);
    // Comes last because the lookup needs both the program and the uniforms set above.
    shader.baseTextureStage = Shader_GetSamplerIndex(shader, "cl_BaseTexture");
}

void Release(CShader& shader)
{
    // Once a new device is made, an old number could name one of its programs, so only a program
    // of the current device is released.
    if (shader.program != 0 && shader.epoch == Graphics_Device().Epoch()) Graphics_Device().ReleaseShaderProgram(shader.program);
    shader.program = 0;
    shader.epoch = 0;
}

CShader* Applied() { return Shader_Get(Shaders_State().applied); }

// The uniform an index names in the applied shader, or null.
const ShaderUniformInfo* AppliedUniform(int32_t index)
{
    const CShader* shader = Applied();
    // A shader that failed or is not built has program 0 and so offers no uniforms. The pointer
    // goes into the shader's own list and ends with its next build.
    if (!shader || shader->program == 0 || index < 0 || index >= int32_t(shader->uniforms.size())) return nullptr;
    return &shader->uniforms[size_t(index)];
}

int32_t FindUniform(const CShader& shader, const char* name)
{
    for (size_t i = 0; i < shader.uniforms.size(); ++i)
        if (shader.uniforms[i].name == name) return int32_t(i);
    return -1;
}

int32_t Lookup(const CShader& shader, const char* name)
{
    if (!name || shader.program == 0) return -1;
    const size_t length = std::strlen(name);
    // The key is an underscore, the name and its ending zero: 1022 bytes of name fill it exactly,
    // 1023 are refused.
    if (length + 2 > kLookupKeyBytes) return -1;
    char key[kLookupKeyBytes];
    key[0] = '_';
    std::memcpy(key + 1, name, length + 1);
    const int32_t underscored = FindUniform(shader, key);
    // If the program has both _tint and tint, asking for tint gives _tint.
    return underscored >= 0 ? underscored : FindUniform(shader, name);
}

// Hands the device `registers` registers of four values: each register gives the uniform's columns,
// element by element; a partly given element is filled with zeros.
template <typename T>
void UploadRegisters(const ShaderUniformInfo& uniform, const T* registers, int32_t count, std::vector<T>& packed)
{
    // Registers beyond the uniform's size are dropped. The return below also keeps a uniform of no
    // rows from reaching the division.
    count = std::min(count, uniform.elements * uniform.rows);
    if (count <= 0) return;
    // Rounds up to whole elements: 6 registers for two elements of 4 rows give (6 + 3) / 4 = 2,
    // and the last 2 rows stay 0.
    const int32_t elements = (count + uniform.rows - 1) / uniform.rows;
    packed.assign(size_t(elements) * size_t(uniform.rows) * size_t(uniform.columns), T(0));
    // The source keeps four values a register, the target only as many as there are columns: with
    // 2 columns, register 1 is read from places 4 and 5 and written to 2 and 3.
    for (int32_t r = 0; r < count; ++r)
        for (int32_t c = 0; c < uniform.columns && c < 4; ++c)
            packed[size_t(r) * size_t(uniform.columns) + size_t(c)] = registers[size_t(r) * 4 + size_t(c)];
    if constexpr (std::is_same_v<T, float>)
        Graphics_Device().SetShaderUniformFloats(uniform, packed.data(), elements);
    else
        Graphics_Device().SetShaderUniformInts(uniform, packed.data(), elements);
}

template <typename T>
bool SetOne(int32_t index, int32_t count, const T* values, std::vector<T>& registers, std::vector<T>& packed)
{
    const ShaderUniformInfo* uniform = AppliedUniform(index);
    if (!uniform) return false;
    registers.assign(4, T(0));
    for (int32_t i = 0; i < std::clamp(count, 0, 4); ++i) registers[size_t(i)] = values[i];
    UploadRegisters(*uniform, registers.data(), 1, packed);
    return true;
}

// Four values a register. A uniform of four columns and one row takes whole registers; any other
// gets as many values per register as it has columns, an element (rows registers) at a time.
template <typename T>
bool SetArray(int32_t index, int32_t count, const T* values, std::vector<T>& registers, std::vector<T>& packed)
{
    const ShaderUniformInfo* uniform = AppliedUniform(index);
    if (!uniform || count < 1) return false;
    if (uniform->columns == 4 && uniform->rows == 1 && count % 4 == 0) {
        UploadRegisters(*uniform, values, count / 4, packed);
        return true;
    }
    // Seven values for a uniform of 3 columns and 1 row need (7 + 2) / 3 = 3 registers, holding
    // values 0 to 2, 3 to 5, and 6 followed by zeros.
    const int32_t perElement = uniform->columns * uniform->rows;
    const int32_t elements = (count + perElement - 1) / perElement;
    const int32_t registerCount = elements * uniform->rows;
    registers.assign(size_t(registerCount) * 4, T(0));
    int32_t next = 0;
    for (int32_t r = 0; r < registerCount && next < count; ++r)
        for (int32_t c = 0; c < uniform->columns && next < count; ++c) registers[size_t(r) * 4 + size_t(c)] = values[next++];
    UploadRegisters(*uniform, registers.data(), registerCount, packed);
    return true;
}

}  // namespace

void Shaders_ResetState()
{
    // The programs must go first: the table holds their numbers, and clearing it would leave
    // nothing to release them by.
    Shaders_ReleaseAll();
    Shaders_State() = ShaderState{};
}

void Shader_Load(const std::vector<const ShaderRecordFields*>& records)
{
    Shaders_ResetState();
    Shaders_State().table.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        CShader& shader = Shaders_State().table[i];
        shader.index = int32_t(i);
        shader.record = *records[i];
        if (Graphics_Device().IsInitialised()) Build(shader);
    }
}

int32_t Shader_Count() { return int32_t(Shaders_State().table.size()); }

CShader* Shader_Get(int32_t index)
{
    if (index < 0 || index >= Shader_Count() || Shaders_State().table[size_t(index)].index < 0) return nullptr;
    return &Shaders_State().table[size_t(index)];
}

bool Shader_Exists(int32_t index) { return Shader_Get(index) != nullptr; }

int32_t Shader_Find(const char* name)
{
    if (!name) return -1;
    for (const CShader& shader : Shaders_State().table)
        if (shader.index >= 0 && std::strcmp(shader.record.name, name) == 0) return shader.index;
    return -1;
}

void Shaders_BuildAll()
{
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return;
    for (CShader& shader : Shaders_State().table)
        if (shader.index >= 0 && shader.epoch != device.Epoch()) Build(shader);
}

void Shaders_ReleaseAll()
{
    ShaderState& shaders = Shaders_State();
    // The device is taken off the program in use before that program is released. No shader stays
    // applied or requested, so one has to be requested again on the next device.
    if (shaders.applied >= 0) Graphics_Device().UseShaderProgram(0);
    for (CShader& shader : shaders.table) Release(shader);
    shaders.applied = -1;
    shaders.requested = -1;
    Batcher_State().baseTextureStage = 0;
}

// An unknown index or an empty slot asks for no shader. Requesting the applied shader again
// cancels a pending change.
void Shader_Request(int32_t index) { Shaders_State().requested = Shader_Exists(index) ? index : -1; }

bool Shader_ChangePending() { return Shaders_State().requested != Shaders_State().applied; }

void Shader_Apply()
{
    GraphicsFlush();
    // Stored even if the shader turns out to have failed, so the change is no longer pending and
    // the error is reported once per change rather than at each uniform set.
    Shaders_State().applied = Shaders_State().requested;
    CShader* shader = Applied();
    GraphicsDevice& device = Graphics_Device();
    if (shader && shader->epoch != device.Epoch()) Build(*shader);
    if (!shader) {
        device.UseShaderProgram(0);
    } else if (shader->failed) {
        device.UseShaderProgram(0);
        ErrorState_Get().context.eventType = kErrorEventShaderCompile;
        ErrorState_Get().context.shaderName = shader->record.name;
        ErrorState_Get().context.fragmentShader = shader->errorStage == 1;
        Error_ReportRuntime(shader->error.c_str(), true);
    } else {
        device.UseShaderProgram(shader->program);
    }
    Batcher_State().baseTextureStage = Shader_BaseTextureStage();
}

void Shader_ApplyPending()
{
    GraphicsFlush();
    if (Shader_ChangePending()) Shader_Apply();
}

void Shader_SetOnDevice(bool on)
{
    const CShader* shader = Applied();
    if (!shader) return;
    // Flushed in both directions, so vertices on either side of the call keep their own program.
    GraphicsFlush();
    Graphics_Device().UseShaderProgram(on && !shader->failed ? shader->program : 0);
    Batcher_State().baseTextureStage = on ? Shader_BaseTextureStage() : 0;
}

int32_t Shader_BaseTextureStage()
{
    const CShader* shader = Applied();
    return shader && !shader->failed && shader->baseTextureStage > 0 ? shader->baseTextureStage : 0;
}

int32_t Shader_GetUniformIndex(const CShader& shader, const char* name) { return Lookup(shader, name); }

int32_t Shader_GetSamplerIndex(const CShader& shader, const char* name)
{
    const int32_t index = Lookup(shader, name);
    return index >= 0 ? shader.uniforms[size_t(index)].samplerStage : -1;
}

bool Shader_SetUniformFloat(int32_t index, int32_t count, const float* values)
{
    ShaderState::UniformScratch& scratch = Shaders_State().scratch;
    return SetOne(index, count, values, scratch.floatRegisters, scratch.floatPacked);
}

bool Shader_SetUniformInt(int32_t index, int32_t count, const int32_t* values)
{
    ShaderState::UniformScratch& scratch = Shaders_State().scratch;
    return SetOne(index, count, values, scratch.intRegisters, scratch.intPacked);
}

// The values may lie in the built-ins' argument scratch, which is separate from the register and
// packed scratch, so filling those does not overwrite the input.
bool Shader_SetUniformFloatArray(int32_t index, int32_t count, const float* values)
{
    ShaderState::UniformScratch& scratch = Shaders_State().scratch;
    return SetArray(index, count, values, scratch.floatRegisters, scratch.floatPacked);
}

bool Shader_SetUniformIntArray(int32_t index, int32_t count, const int32_t* values)
{
    ShaderState::UniformScratch& scratch = Shaders_State().scratch;
    return SetArray(index, count, values, scratch.intRegisters, scratch.intPacked);
}

// Each matrix is four registers of its rows: a 4 x 4 uniform takes them as they are (the GLSL text
// sees the transpose, see the header), any other uniform register by register.
bool Shader_SetUniformMatrixArray(int32_t index, int32_t count, const float* matrices)
{
    const ShaderUniformInfo* uniform = AppliedUniform(index);
    if (!uniform || count < 1) return false;
    // Two matrices make 8 registers; a uniform holding one 4 x 4 element takes the first 4 and the
    // rest are dropped.
    UploadRegisters(*uniform, matrices, count * 4, Shaders_State().scratch.floatPacked);
    return true;
}
