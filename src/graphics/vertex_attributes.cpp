#include "graphics/vertex_attributes.h"

#include <cstring>
#include <iterator>

namespace {

struct UsageName {
    VertexUsage usage;
    const char* name;
};
constexpr UsageName kNames[] = {
    {VertexUsage::Position, "in_Position"},     {VertexUsage::Colour, "in_Colour"},
    {VertexUsage::Normal, "in_Normal"},         {VertexUsage::TexCoord, "in_TextureCoord"},
    {VertexUsage::BlendWeight, "in_BlendWeight"}, {VertexUsage::Tangent, "in_Tangent"},
    {VertexUsage::Binormal, "in_Binormal"},     {VertexUsage::TessFactor, "in_TessFactor"},
    {VertexUsage::PositionT, "in_PositionT"},   {VertexUsage::Fog, "in_Fog"},
    {VertexUsage::Depth, "in_Depth"},           {VertexUsage::Sample, "in_Sample"},
};

// Index 0 of every usage first, in the order of VertexUsage, with the device's own layouts' places
// for position, colour, texture coordinates and normal; then a second colour and three more sets of
// texture coordinates.
constexpr int32_t kFirstLocation[] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int32_t kSecondColourLocation = 12;
constexpr int32_t kMoreTexCoordLocation = 13;   // indices 1..3
constexpr int32_t kMoreTexCoords = 3;

// Script usages 1..14 as declaration usages: blend weights and tangents take two numbers each.
constexpr VertexUsage kScriptUsages[] = {
    VertexUsage::Position,    VertexUsage::Colour,     VertexUsage::Normal,  VertexUsage::TexCoord,
    VertexUsage::BlendWeight, VertexUsage::BlendWeight, VertexUsage::Tangent, VertexUsage::Tangent,
    VertexUsage::Binormal,    VertexUsage::TessFactor, VertexUsage::PositionT, VertexUsage::Fog,
    VertexUsage::Depth,       VertexUsage::Sample,
};

}  // namespace

int32_t VertexAttribute_Location(VertexUsage usage, int32_t usageIndex)
{
    const int32_t kind = int32_t(usage);
    if (kind < 0 || kind >= int32_t(std::size(kFirstLocation)) || usageIndex < 0) return -1;
    if (usageIndex == 0) return kFirstLocation[kind];
    if (usage == VertexUsage::Colour && usageIndex == 1) return kSecondColourLocation;
    if (usage == VertexUsage::TexCoord && usageIndex <= kMoreTexCoords) return kMoreTexCoordLocation + usageIndex - 1;
    return -1;
}

int32_t VertexAttribute_LocationOfName(const char* name)
{
    if (!name) return -1;
    for (const UsageName& entry : kNames) {
        const size_t length = std::strlen(entry.name);
        if (std::strncmp(name, entry.name, length) != 0) continue;
        const char* suffix = name + length;
        if (*suffix == '\0') return VertexAttribute_Location(entry.usage, 0);
        // One digit: longer names ("in_Colour12") are no element's.
        if (suffix[0] >= '0' && suffix[0] <= '9' && suffix[1] == '\0')
            return VertexAttribute_Location(entry.usage, suffix[0] - '0');
    }
    return -1;
}

bool VertexUsage_FromScript(int32_t scriptUsage, VertexUsage& out)
{
    if (scriptUsage < 1 || scriptUsage > int32_t(std::size(kScriptUsages))) return false;
    out = kScriptUsages[scriptUsage - 1];
    return true;
}
