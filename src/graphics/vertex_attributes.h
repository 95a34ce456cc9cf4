#pragma once
// Where each kind of vertex element reaches a shader. An element is known by its declaration usage
// (position, colour, normal, texture coordinate, ...) and its usage index (how many earlier elements
// of its format share that usage); a shader names its inputs by attribute name ("in_Position",
// "in_TextureCoord1"). Both map to one GL attribute location through the same table, so the linker
// binds a shader's attributes exactly where the vertex feeders put the elements. The device's own
// layouts agree: position 0, colour 1, texture coordinates 2, normal 3.
#include <cstdint>

enum class VertexUsage : int32_t {
    Position, Colour, Normal, TexCoord, BlendWeight, Tangent, Binormal, TessFactor, PositionT, Fog, Depth, Sample,
};

constexpr int32_t kVertexAttributeLocations = 16;

// The location of an element; -1 when elements of that usage and index reach no shader.
int32_t VertexAttribute_Location(VertexUsage usage, int32_t usageIndex);
// The location of a shader's attribute name: a usage's name ("in_Colour") with an optional index
// ("in_Colour0", "in_Colour1"); -1 for any other name.
int32_t VertexAttribute_LocationOfName(const char* name);
// The declaration usage of a script's usage number 1..14; false for any other number.
bool VertexUsage_FromScript(int32_t scriptUsage, VertexUsage& out);
