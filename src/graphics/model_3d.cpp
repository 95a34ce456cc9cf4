/*
 * Keeps models in a table, turns their records into vertex lists and draws those lists. Values
 * enter records through SetSlot, and Play and the text writer read them back by the same per-type
 * split into integers and floats. Model3D_Draw looks for a recorder made for the texture; if there
 * is none, it points the shared recording pointer at a new one, installs Record as the 3D
 * builder's sink, runs Play and takes both away again. The recorder's vertices stay in memory as
 * the master copy, so device buffers can be released and made again at the next draw. Clearing a
 * model must release those buffers before its recorders go.
 */
#include "graphics/model_3d.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/value_number_text.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_device.h"
#include "graphics/primitive_3d.h"
#include "graphics/shaders.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_table.h"

namespace {


// Written by Model3D_Text and compared as text by Model3D_Load, so a first line of "100.0" is
// refused.
constexpr const char* kModelVersionLine = "100";

// The slot of a type's record that holds an integer: colours, the closed flag and steps.
bool IsIntegerSlot(int32_t type, int32_t slot)
{
    switch (type) {
    case kModelVertexColour: return slot == 3;
    case kModelVertexTextureColour: return slot == 5;
    case kModelVertexNormalColour: return slot == 6;
    case kModelVertexNormalTextureColour: return slot == 8;
    case kModelCylinder:
    case kModelCone: return slot == 8 || slot == 9;
    case kModelEllipsoid: return slot == 8;
    default: return false;
    }
}

void SetSlot(ModelRecord& record, int32_t slot, double value)
{
    record.slots[size_t(slot)] = IsIntegerSlot(record.type, slot) ? uint32_t(int32_t(value))
                                                                  : std::bit_cast<uint32_t>(float(value));
}

float F(const ModelRecord& record, int32_t slot) { return std::bit_cast<float>(record.slots[size_t(slot)]); }
int32_t I(const ModelRecord& record, int32_t slot) { return int32_t(record.slots[size_t(slot)]); }

// The 36-byte layout of recorded vertices.
constexpr VertexElement kRecordedElements[] = {
    {0, kVertexFloat3, kUsagePosition, 1, 0, 0},
    {12, kVertexFloat3, kUsageNormal, 2, 0, 3},
    {24, kVertexColour, kUsageColour, 4, 0, 1},
    {28, kVertexFloat2, kUsageTexCoord, 8, 0, 2},
};
// The offsets 0, 12, 24 and 28 plus the last 8 bytes fill the stride of 36; a change to
// BatchVertex36 has to be repeated in the elements.
constexpr DeviceVertexLayout kRecordedLayout = {int32_t(sizeof(BatchVertex36)), kRecordedElements, 4};

// The sink that receives the builder's primitives while Play runs; it does nothing when no
// recorder is being filled.
void Record(int32_t kind, int32_t, const BatchVertex36* vertices, int32_t count)
{
    if (Models_State().recording) Models_State().recording->AddPrimitive(kind, vertices, count);
}

// Plays the records through the 3D builder; whether any took the draw colour.
bool Play(const Model3D& model, int32_t texture)
{
    bool drawColour = false;
    for (const ModelRecord& r : model.records) {
        const int32_t t = r.type;
        // Vertices without their own colour take the draw colour, and so do the shapes. The last
        // test relies on the shapes standing last in ModelRecordType.
        drawColour |= t == kModelVertex || t == kModelVertexTexture || t == kModelVertexNormal ||
                      t == kModelVertexNormalTexture || t >= kModelBlock;
        switch (t) {
        // The primitive kind is kept as a float, so it is rounded, not cut off. The texture comes
        // from the draw call and is not part of the record, which lets one model be drawn with
        // several textures.
        case kModelBegin: GR_D3D_PrimitiveBegin(int32_t(std::lround(F(r, 0))), texture); break;
        case kModelEnd: D3D_PrimitiveEnd(); break;
        case kModelVertex: D3D_Vertex(F(r, 0), F(r, 1), F(r, 2)); break;
        // Here and below, the coloured types pass true with their own colour and alpha; the others
        // pass false and zeros.
        case kModelVertexColour: D3D_AddVertex(F(r, 0), F(r, 1), F(r, 2), 0, 0, 0, 0, 0, true, uint32_t(I(r, 3)), F(r, 4)); break;
        case kModelVertexTexture: D3D_AddVertex(F(r, 0), F(r, 1), F(r, 2), 0, 0, 0, F(r, 3), F(r, 4), false, 0, 0); break;
        case kModelVertexTextureColour:
            D3D_AddVertex(F(r, 0), F(r, 1), F(r, 2), 0, 0, 0, F(r, 3), F(r, 4), true, uint32_t(I(r, 5)), F(r, 6));
            break;
        case kModelVertexNormal: D3D_AddVertex(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5), 0, 0, false, 0, 0); break;
        case kModelVertexNormalColour:
            D3D_AddVertex(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5), 0, 0, true, uint32_t(I(r, 6)), F(r, 7));
            break;
        case kModelVertexNormalTexture:
            D3D_AddVertex(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5), F(r, 6), F(r, 7), false, 0, 0);
            break;
        case kModelVertexNormalTextureColour:
            D3D_AddVertex(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5), F(r, 6), F(r, 7), true, uint32_t(I(r, 8)), F(r, 9));
            break;
        case kModelBlock: D3D_DrawBlock(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5), texture, F(r, 6), F(r, 7)); break;
        case kModelCylinder:
        case kModelCone:
            (t == kModelCylinder ? D3D_DrawCylinder : D3D_DrawCone)(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5),
                                                                 texture, F(r, 6), F(r, 7), I(r, 8) != 0, I(r, 9));
            break;
        case kModelEllipsoid:
            D3D_DrawEllipsoid(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5), texture, F(r, 6), F(r, 7), I(r, 8));
            break;
        case kModelWall: D3D_DrawWall(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5), texture, F(r, 6), F(r, 7)); break;
        case kModelFloor: D3D_DrawFloor(F(r, 0), F(r, 1), F(r, 2), F(r, 3), F(r, 4), F(r, 5), texture, F(r, 6), F(r, 7)); break;
        // ParseRecord takes any type number from a file, so unknown ones reach this point and are
        // skipped.
        default: break;
        }
    }
    return drawColour;
}

// The lines of a text: ended by a line feed, a carriage return, a zero byte or the end; empty
// lines left out.
std::vector<std::string> Lines(const std::vector<char>& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        // A carriage return and line feed pair ends one line; the empty piece between them is
        // dropped.
        if (c == '\n' || c == '\r' || c == '\0') {
            if (!line.empty()) lines.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // line.
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // Keeps a last line that has no terminator.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// "%d %f ... %f": as many numbers as are there, the rest 0.
ModelRecord ParseRecord(const std::string& line)
{
    ModelRecord record;
    double values[1 + kModelSlots] = {};
    const char* p = line.c_str();
    for (double& value : values) {
        p = SkipBlanks(p);
        // The scan returns its start when it finds no number, which ends the loop. The line "2 10
        // 20" gives type 2, slots 10 and 20, and zeros in the other eight.
        const char* end = Number_ScanDecimal(p, value);
        if (end == p) break;
        p = end;
    }
    // Set before the slots, because SetSlot chooses integer or float by the type.
    record.type = int32_t(values[0]);
    for (int32_t slot = 0; slot < kModelSlots; ++slot) SetSlot(record, slot, values[slot + 1]);
    return record;
}

bool ReadFile(const std::string& path, std::vector<char>& out)
{
    // Binary mode hands over the bytes unchanged; Lines deals with either kind of line end.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char block[4096];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof(block), file)) > 0) out.insert(out.end(), block, block + read);
    std::fclose(file);
    return true;
}

void DrawList(GraphicsRecorder::List& list, int32_t primitive)
{
    if (list.vertices.empty()) return;
    GraphicsDevice& device = Graphics_Device();
    // A buffer handle counts only within the device epoch it was made in. After a change of epoch
    // the old handle is replaced, not released, and the vertices are uploaded again.
    if (list.deviceBuffer == 0 || list.deviceEpoch != device.Epoch()) {
        // The list is complete by its first draw, so spare capacity from recording is given back.
        list.vertices.shrink_to_fit();
        list.deviceBuffer = device.CreateVertexBuffer(list.vertices.data(), list.vertices.size() * sizeof(BatchVertex36), false);
        list.deviceEpoch = device.Epoch();
    }
    // A failed creation leaves 0: this draw is skipped and the next one tries again.
    if (list.deviceBuffer == 0) return;
    device.DrawVertexBuffer(primitive, kRecordedLayout, list.deviceBuffer, 0, int32_t(list.vertices.size()));
    ++Batcher_State().drawsThisFrame;
    // 300 vertices count as 100 triangles; lines and points add to the draw count alone.
    if (primitive == kBatchTriangles) Batcher_State().trianglesThisFrame += int64_t(list.vertices.size() / 3);
}

void ReleaseList(GraphicsRecorder::List& list)
{
    GraphicsDevice& device = Graphics_Device();
    // A handle from an earlier epoch is forgotten without a release, as it no longer belongs to
    // the current device state. Zeroing it lets this run twice and makes DrawList upload afresh.
    if (list.deviceBuffer != 0 && list.deviceEpoch == device.Epoch()) device.ReleaseVertexBuffer(list.deviceBuffer);
    list.deviceBuffer = 0;
}

}  // namespace

// Strips and fans are unrolled into plain lists, so that each recorder needs at most three draws
// however many primitives the model has.
void GraphicsRecorder::AddPrimitive(int32_t kind, const BatchVertex36* v, int32_t n)
{
    switch (kind) {
    case kBatchPoints: points.vertices.insert(points.vertices.end(), v, v + n); break;
    case kBatchLines: lines.vertices.insert(lines.vertices.end(), v, v + n); break;
    case kBatchLineStrip:
        // Four points give three segments, six vertices; a single point gives none.
        for (int32_t k = 0; k + 1 < n; ++k) lines.vertices.insert(lines.vertices.end(), {v[k], v[k + 1]});
        break;
    case kBatchTriangles: triangles.vertices.insert(triangles.vertices.end(), v, v + n); break;
    case kBatchTriangleStrip:
        for (int32_t k = 0; k + 2 < n; ++k) {
            // Every second triangle of a strip winds the other way, so its vertices are stored in
            // reverse: 0, 1, 2, then 3, 2, 1. Without this, culling would treat neighbours as
            // facing opposite ways.
            if (k % 2 == 0) triangles.vertices.insert(triangles.vertices.end(), {v[k], v[k + 1], v[k + 2]});
            else triangles.vertices.insert(triangles.vertices.end(), {v[k + 2], v[k + 1], v[k]});
        }
        break;
    case kBatchTriangleFan:
        // Five vertices give 0, 1, 2, then 0, 2, 3, then 0, 3, 4. Fewer than three give nothing.
        for (int32_t k = 1; k + 1 < n; ++k) triangles.vertices.insert(triangles.vertices.end(), {v[0], v[k], v[k + 1]});
        break;
    default: break;
    }
}

void GraphicsRecorder::Recolour(uint32_t colour)
{
    if (marker & 1) return;
    // The lowest bit is dropped as in Model3D_Draw, so the marker stored below equals the colour
    // that method compares: 0xFF0000FF becomes 0xFF0000FE.
    const uint32_t word = colour & ~1u;
    for (List* list : {&triangles, &lines, &points})
        for (BatchVertex36& vertex : list->vertices)
            if (vertex.colour == marker) vertex.colour = word;
    // The device copies still hold the old colours; releasing them makes the next draw upload the
    // changed vertices.
    ReleaseBuffers();
    // Must follow the loop, which finds its vertices by the old marker; the next recolouring looks
    // for this word.
    marker = word;
}

void GraphicsRecorder::ReleaseBuffers()
{
    for (List* list : {&triangles, &lines, &points}) ReleaseList(*list);
}

void GraphicsRecorder::Draw(float x, float y, float z)
{
    // Geometry already batched has to go out before the world matrix, texture and repeat state
    // change under it.
    GraphicsFlush();
    Matrix world, moved, translation = Matrix_Identity();
    GR_D3D_GetMatrix(kMatrixWorld, world);
    translation.At(3, 0) = x;
    translation.At(3, 1) = y;
    translation.At(3, 2) = z;
    // The translation stands on the left and applies first, so the offset passes through the
    // current world matrix: under a world scale of 2, an x of 5 moves the model by 10.
    Matrix_Multiply(moved, translation, world);
    GR_D3D_SetMatrix(kMatrixWorld, moved);
    GR_D3D_MarkCullDirty();
    const bool repeat = GR_D3D_GetTextureRepeat();
    GR_D3D_SetTextureRepeat(true);
    // The lists are drawn directly on the device, so pending states, texture repeat among them,
    // are sent first.
    GpuStates().Flush();
    // The table is asked at each draw, so a texture that has gone since recording is replaced by
    // kNoTexture.
    GR_D3D_SetTexture(Shader_BaseTextureStage(), Texture_Exists(texture) ? Texture_GetDeviceTexture(texture) : kNoTexture);
    // Triangles, lines and points go out in this order, whatever order the records had them in.
    DrawList(triangles, kBatchTriangles);
    DrawList(lines, kBatchLines);
    DrawList(points, kBatchPoints);
    // Puts back the caller's repeat setting and world matrix, so the draw leaves neither changed.
    GR_D3D_SetTextureRepeat(repeat);
    GR_D3D_SetMatrix(kMatrixWorld, world);
    GR_D3D_MarkCullDirty();
}

// Recorders keep their vertices, so a model drawn afterwards just uploads them again.
void Models_ReleaseBuffers()
{
    for (std::unique_ptr<Model3D>& model : Models_State().table)
        if (model)
            for (std::unique_ptr<GraphicsRecorder>& recorder : model->recorders) recorder->ReleaseBuffers();
}

// Takes the lowest empty slot and grows the table only when there is none: after model 1 of 0, 1
// and 2 is destroyed, the next model gets index 1.
int32_t Model3D_Create()
{
    ModelState& models = Models_State();
    size_t slot = 0;
    while (slot < models.table.size() && models.table[slot]) ++slot;
    if (slot == models.table.size()) models.table.emplace_back();
    models.table[slot] = std::make_unique<Model3D>();
    return int32_t(slot);
}

// Null for a negative index, one past the table or an emptied slot. The table owns the model;
// growing the table does not move it, so the pointer holds until the model is destroyed.
Model3D* Model3D_Get(int32_t index)
{
    const ModelState& models = Models_State();
    return index >= 0 && size_t(index) < models.table.size() ? models.table[size_t(index)].get() : nullptr;
}

void Model3D_Clear(int32_t index)
{
    Model3D* model = Model3D_Get(index);
    if (!model) return;
    // Must precede clear(): a recorder has no destructor of its own to give its device buffers
    // back.
    for (std::unique_ptr<GraphicsRecorder>& recorder : model->recorders) recorder->ReleaseBuffers();
    model->recorders.clear();
    model->records.clear();
}

void Model3D_Destroy(int32_t index)
{
    if (!Model3D_Get(index)) return;
    Model3D_Clear(index);
    // The slot is emptied but not removed, so the indices of other models stay valid.
    Models_State().table[size_t(index)].reset();
}

void Model3D_Add(int32_t index, int32_t type, const double* values, int32_t count)
{
    Model3D* model = Model3D_Get(index);
    if (!model || type < 0 || type >= kModelRecordTypes) return;
    ModelRecord record;
    record.type = type;
    // Values beyond the ten slots are ignored, and slots without a value stay 0.
    for (int32_t slot = 0; slot < count && slot < kModelSlots; ++slot) SetSlot(record, slot, values[slot]);
    // Recorders already built are not touched; the new record shows in those built later.
    model->records.push_back(record);
}

void Model3D_Add(int32_t index, int32_t type, std::initializer_list<double> values)
{
    Model3D_Add(index, type, values.begin(), int32_t(values.size()));
}

double ModelRecord_Value(const ModelRecord& record, int32_t slot)
{
    return IsIntegerSlot(record.type, slot) ? double(I(record, slot)) : double(F(record, slot));
}

void Model3D_Draw(int32_t index, float x, float y, float z, int32_t texture)
{
    Model3D* model = Model3D_Get(index);
    if (!model) return;
    const uint32_t colour = DrawState_Get().colour & ~1u;
    for (std::unique_ptr<GraphicsRecorder>& recorder : model->recorders) {
        // Recorders are matched by the texture value as passed in, not by the table index found
        // from it.
        if (recorder->textureKey != texture) continue;
        if (recorder->marker != colour) recorder->Recolour(colour);
        recorder->Draw(x, y, z);
        return;
    }
    auto recorder = std::make_unique<GraphicsRecorder>();
    recorder->textureKey = texture;
    recorder->texture = texture == -1 ? -1 : TextureHandle_TextureIndex(texture);
    recorder->marker = colour;
    // The recorder and the sink are set only while Play runs; the 3D builder then returns to its
    // usual output.
    Models_State().recording = recorder.get();
    Primitive3D_SetSink(Record);
    const bool drawColour = Play(*model, texture);
    Primitive3D_SetSink(nullptr);
    Models_State().recording = nullptr;
    if (!drawColour) recorder->marker = 0;
    model->recorders.push_back(std::move(recorder));
    // The local pointer is empty after the move, so the recorder is reached through the vector.
    model->recorders.back()->Draw(x, y, z);
}

std::string Model3D_Text(int32_t index)
{
    const Model3D* model = Model3D_Get(index);
    if (!model) return {};
    std::string text = std::string(kModelVersionLine) + "\n" + std::to_string(model->records.size()) + "\n";
    char number[64];
    for (const ModelRecord& record : model->records) {
        text += std::to_string(record.type);
        for (int32_t slot = 0; slot < kModelSlots; ++slot) {
            // Ten slots are written for every type, with four decimals, so 0.00004 is saved as
            // 0.0000. The longest finite float takes 46 characters here, within the buffer's 64.
            std::snprintf(number, sizeof(number), " %10.4f", ModelRecord_Value(record, slot));
            text += number;
        }
        text += "\n";
    }
    return text;
}

bool Model3D_Save(int32_t index, const std::string& path)
{
    // Tested before the file is opened, since mode "w" would empty an existing file.
    if (!Model3D_Get(index)) return false;
    const std::string text = Model3D_Text(index);
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered text may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

bool Model3D_Load(int32_t index, const std::string& path)
{
    Model3D* model = Model3D_Get(index);
    if (!model) return false;
    // Cleared before the file is opened, so every failure below leaves the model empty.
    Model3D_Clear(index);
    std::vector<char> text;
    if (!ReadFile(path, text)) return false;
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty() || lines[0] != kModelVersionLine) return false;
    // Also keeps the subtraction of 2 below from wrapping round, as size() is unsigned.
    if (lines.size() < 2) return false;
    double count = 0;
    const char* start = SkipBlanks(lines[1].c_str());
    if (Number_ScanDecimal(start, count) == start) return false;
    // Records the file promises but does not hold are read as zeroed ones; a count promising more of
    // them than kMaxRecordsPastTheFile is refused, so that a damaged count cannot exhaust memory.
    const double held = double(lines.size() - 2);
    // With 3 record lines and a count of 5, two zeroed records are added; with a count of 2, the
    // third line is ignored.
    if (count < 0 || count - held > double(kMaxRecordsPastTheFile)) return false;
    model->records.reserve(size_t(count));
    for (size_t i = 0; i < size_t(count); ++i)
        model->records.push_back(2 + i < lines.size() ? ParseRecord(lines[2 + i]) : ModelRecord{});
    return true;
}
