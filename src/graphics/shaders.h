#pragma once
// The shader table: the game's shaders, built into device programs from their desktop GLSL texts,
// with their uniforms and samplers as the device reflects them; the requested and applied shader;
// and the uniform setters, which take values in registers of four and hand the device what each
// uniform holds. A program is built on the device of the moment and built again on the next device
// (the table keeps the texts). The device feeds the applied shader's cl_ uniforms (matrices and
// lights) itself before each draw, so they always carry the values the draw is made with.
//
// Matrices reach the GLSL texts as their 16 row-major floats taken column by column: a matrix M of
// the row-vector convention arrives as its transpose, so the texts write `M * v` for what the
// runner computes as v x M. Square matrix values given as arrays are taken the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics_device.h"
#include "graphics/matrix.h"
#include "core/pass_slot.h"

// The source texts of a shader record, null for none (words 2..7 of the record).
enum ShaderSourceSlot : int32_t {
    kShaderGlslEsVertex, kShaderGlslEsFragment, kShaderGlslVertex, kShaderGlslFragment, kShaderHlslVertex,
    kShaderHlslFragment, kShaderSourceSlots,
};

// What a shader record holds; the texts live in the game data for the whole run.
struct ShaderRecordFields {
    const char* name = "";
    int32_t type = 1;
    const char* sources[kShaderSourceSlots] = {};
    uint32_t precompiled[2] = {};   // offsets of another back end's vertex and pixel data, 0 none
    std::vector<const char*> attributes;
    // The version block's data offsets and lengths, kept as the record gives them.
    std::vector<uint32_t> versionData;
};

struct CShader {
    int32_t index = -1;
    ShaderRecordFields record;
    // Empty and false while usable; else why it cannot be used.
    bool failed = false;
    std::string error;
    int32_t errorStage = 0;   // 0 vertex, 1 fragment
    uint32_t program = 0;     // the device's program, 0 until built
    uint64_t epoch = 0;       // the device it was built on
    std::vector<ShaderUniformInfo> uniforms;
    int32_t baseTextureStage = -1;   // cl_BaseTexture's stage, -1 without one
};

struct ShaderState {
    std::vector<CShader> table;   // an empty slot keeps its place with index -1
    int32_t requested = -1;       // table indices, -1 none
    int32_t applied = -1;
    // Scratch kept between calls so a warm game allocates nothing: uniform values in registers of
    // four as the setters gather them before the device takes them packed, and the values the
    // built-ins take from script arrays.
    struct UniformScratch {
        std::vector<float> floatRegisters, floatPacked;
        std::vector<int32_t> intRegisters, intPacked;
        std::vector<float> argumentFloats;
        std::vector<int32_t> argumentInts;
    } scratch;
};
extern constinit PassSlot<ShaderState> ShadersPass;
inline ShaderState& Shaders_State() { return ShadersPass.Get(); }
// Releases every program and empties the table.
void Shaders_ResetState();

// Empties the table, then adds each record in order (a null record keeps its slot empty) and builds
// it on the device when one is made.
void Shader_Load(const std::vector<const ShaderRecordFields*>& records);
int32_t Shader_Count();
// Null outside the table or for an empty slot.
CShader* Shader_Get(int32_t index);
bool Shader_Exists(int32_t index);
// The first shader of that exact name, -1 when none.
int32_t Shader_Find(const char* name);
// Builds the shaders not built on the current device (after the device was made again); nothing
// without a device.
void Shaders_BuildAll();
// Releases the device programs (the device is going away); the next device builds them again.
void Shaders_ReleaseAll();

// Requests a shader (-1 none): the change is pending until applied.
void Shader_Request(int32_t index);
bool Shader_ChangePending();
// Draws what waits, makes the requested shader the applied one and hands it to the device. One
// whose texts did not build is reported as a fatal error and the device keeps its own program.
void Shader_Apply();
// Applies a pending change after drawing what waits: what the uniform setters need first.
void Shader_ApplyPending();
// Hands the device its own program (off) or the applied shader's program again (on), leaving the
// requested and applied shaders as they are: a clear drawn as a quad is drawn without the game's
// shader.
void Shader_SetOnDevice(bool on);
// The applied shader's cl_BaseTexture stage; 0 when none is applied or it has none.
int32_t Shader_BaseTextureStage();

// "_" + name first, then name; -1 when neither, the shader is not built, or the name is longer than
// 1022 bytes.
int32_t Shader_GetUniformIndex(const CShader& shader, const char* name);
// The stage of the sampler found the same way, -1 when none.
int32_t Shader_GetSamplerIndex(const CShader& shader, const char* name);

// The setters act on the applied shader: false, doing nothing, when the index is negative or not
// below its uniform count or no shader is applied. One register: count 1..4 values, the rest 0.
bool Shader_SetUniformFloat(int32_t index, int32_t count, const float* values);
bool Shader_SetUniformInt(int32_t index, int32_t count, const int32_t* values);
// k values spread over the uniform's registers as its columns take them.
bool Shader_SetUniformFloatArray(int32_t index, int32_t count, const float* values);
bool Shader_SetUniformIntArray(int32_t index, int32_t count, const int32_t* values);
// `count` matrices of 16 floats.
bool Shader_SetUniformMatrixArray(int32_t index, int32_t count, const float* matrices);
