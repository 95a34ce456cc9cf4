#pragma once
// 3D models: script-built lists of drawing records (primitive begin and end, vertices with optional
// colour, texture coordinates and normal, and the six shapes), saved to and loaded from a text file,
// and drawn. The first draw with a texture plays the records through the 3D primitive builder into a
// recorder that keeps them as triangle, line and point lists; later draws with that texture send the
// recorder's lists from device vertex buffers, recoloured when the draw colour changed.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "graphics/primitive_batcher.h"
#include "core/pass_slot.h"

enum ModelRecordType : int32_t {
    kModelBegin, kModelEnd, kModelVertex, kModelVertexColour, kModelVertexTexture, kModelVertexTextureColour,
    kModelVertexNormal, kModelVertexNormalColour, kModelVertexNormalTexture, kModelVertexNormalTextureColour,
    kModelBlock, kModelCylinder, kModelCone, kModelEllipsoid, kModelWall, kModelFloor, kModelRecordTypes,
};

constexpr int32_t kModelSlots = 10;
// The most records a model file's count may promise beyond the record lines it holds (each read as a
// zeroed record).
constexpr size_t kMaxRecordsPastTheFile = 65536;

// A record: its type and ten 32-bit slots, floats except the integer slots of its type.
struct ModelRecord {
    int32_t type = 0;
    std::array<uint32_t, kModelSlots> slots = {};
};

struct GraphicsRecorder {
    struct List {
        std::vector<BatchVertex36> vertices;
        uint32_t deviceBuffer = 0;
        uint64_t deviceEpoch = 0;
    };
    int32_t textureKey = -1;    // the texture value drawn with
    int32_t texture = -1;       // its texture-table index
    uint32_t marker = 0;        // the colour of the vertices that took the draw colour
    List triangles, lines, points;

    void AddPrimitive(int32_t kind, const BatchVertex36* vertices, int32_t count);
    void Recolour(uint32_t colour);
    void ReleaseBuffers();
    void Draw(float x, float y, float z);
};

struct Model3D {
    std::vector<ModelRecord> records;
    std::vector<std::unique_ptr<GraphicsRecorder>> recorders;
};

struct ModelState {
    std::vector<std::unique_ptr<Model3D>> table;   // emptied slots are null
    GraphicsRecorder* recording = nullptr;         // the recorder a model's build fills
};
extern constinit PassSlot<ModelState> ModelsPass;
inline ModelState& Models_State() { return ModelsPass.Get(); }
// Releases the recorders' device buffers when the pass ends.
void Models_ReleaseBuffers();

int32_t Model3D_Create();
void Model3D_Destroy(int32_t index);
void Model3D_Clear(int32_t index);
Model3D* Model3D_Get(int32_t index);
// Appends a record of that type: its values in slot order (as many as the type has), the integer
// slots of the type stored as integers. Nothing for a missing model or an unknown type.
void Model3D_Add(int32_t index, int32_t type, const double* values, int32_t count);
void Model3D_Add(int32_t index, int32_t type, std::initializer_list<double> values);
// The slot as a number: an integer slot's integer, any other slot's float.
double ModelRecord_Value(const ModelRecord& record, int32_t slot);

// Draws the model moved by (x, y, z) with a texture value (-1 none, a texture index or page entry).
void Model3D_Draw(int32_t index, float x, float y, float z, int32_t texture);
// The text file: "100", the record count, a line per record. False when the file cannot be written.
bool Model3D_Save(int32_t index, const std::string& path);
// The file's text; empty for a missing model.
std::string Model3D_Text(int32_t index);
// Clears the model, then reads the file; false (the model left empty) for a file that cannot be
// read, is empty, does not start with the line "100", or whose count line promises more record lines
// than the file has.
bool Model3D_Load(int32_t index, const std::string& path);
