#pragma once
// Vertex formats that scripts describe element by element: each element has a type (1..4 floats,
// 5 a packed colour word, 6 four bytes), a usage (1 position, 2 colour, 3 normal, 4 texture
// coordinates, 5..14 the rest) and its own bit; offsets follow each other and the vertex size is
// their sum. A format is built one at a time and, once ended, lives in the format table under an id
// with bit 24 set. Each element also knows where it reaches a shader (VertexAttribute_Location).
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/vertex_attributes.h"
#include "core/pass_slot.h"

constexpr int32_t kVertexFormatIdBit = 0x1000000;
constexpr int32_t kVertexFormatMaxElements = 32;

enum VertexElementType : int32_t {
    kVertexFloat1 = 1, kVertexFloat2 = 2, kVertexFloat3 = 3, kVertexFloat4 = 4, kVertexColour = 5, kVertexUByte4 = 6,
};
enum VertexElementUsage : int32_t { kUsagePosition = 1, kUsageColour = 2, kUsageNormal = 3, kUsageTexCoord = 4 };

struct VertexElement {
    int32_t offset = 0;
    int32_t type = 0;
    int32_t usage = 0;          // the script's usage number
    uint32_t bit = 0;
    int32_t usageIndex = 0;     // earlier elements of the same script usage
    int32_t location = -1;      // the shader attribute it feeds, -1 none
};

struct VertexFormat {
    int32_t id = -1;
    std::vector<VertexElement> elements;
    uint32_t elementMask = 0;
    int32_t vertexSize = 0;
};

struct VertexFormatState {
    std::vector<std::unique_ptr<VertexFormat>> table;   // emptied slots are null
    std::unique_ptr<VertexFormat> building;             // the format under construction
    uint32_t nextBit = 1;
};
extern constinit PassSlot<VertexFormatState> VertexFormatsPass;
inline VertexFormatState& VertexFormats_State() { return VertexFormatsPass.Get(); }

// Bytes an element of that type takes; 0 for an unknown type.
int32_t VertexElement_Size(int32_t type);

enum class FormatResult { Ok, Busy, NotStarted, TooMany, BadType, BadUsage };
FormatResult VertexFormat_Begin();
FormatResult VertexFormat_AddElement(int32_t type, int32_t usage);
// The new format's id, or -1 with NotStarted.
int32_t VertexFormat_End(FormatResult& result);
// Draws what waits and frees the format; an unknown id does nothing.
void VertexFormat_Delete(int32_t id);
// Null unless bit 24 is set and the slot below it holds a format.
const VertexFormat* VertexFormat_Get(int32_t id);
