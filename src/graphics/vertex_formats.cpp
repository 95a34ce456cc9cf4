/*
 * Builds vertex formats one element at a time and keeps the finished ones in a table.
 * VertexFormat_Begin opens the single format under construction, VertexFormat_AddElement appends
 * to it, and VertexFormat_End moves it into a slot and hands out the id by which VertexFormat_Get
 * finds it.
 */
#include "graphics/vertex_formats.h"

#include "graphics/gpu_state_cache.h"

int32_t VertexElement_Size(int32_t type)
{
    switch (type) {
    case kVertexFloat1: return 4;
    case kVertexFloat2: return 8;
    case kVertexFloat3: return 12;
    case kVertexFloat4: return 16;
    case kVertexColour:
    case kVertexUByte4: return 4;
    default: return 0;
    }
}

FormatResult VertexFormat_Begin()
{
    VertexFormatState& formats = VertexFormats_State();
    if (formats.building) return FormatResult::Busy;
    formats.building = std::make_unique<VertexFormat>();
    formats.nextBit = 1;
    return FormatResult::Ok;
}

FormatResult VertexFormat_AddElement(int32_t type, int32_t usage)
{
    VertexFormatState& formats = VertexFormats_State();
    VertexFormat* format = formats.building.get();
    if (!format) return FormatResult::NotStarted;
    // The bit is shifted left after each element, so after the 32nd it falls out of the word and
    // leaves 0.
    if (formats.nextBit == 0) return FormatResult::TooMany;
    if (VertexElement_Size(type) == 0) return FormatResult::BadType;
    VertexUsage declared;
    if (!VertexUsage_FromScript(usage, declared)) return FormatResult::BadUsage;
    VertexElement element;
    // Elements are packed without padding: float3, colour and float2 get offsets 0, 12 and 16 and
    // a vertex size of 24.
    element.offset = format->vertexSize;
    element.type = type;
    element.usage = usage;
    element.bit = formats.nextBit;
    for (const VertexElement& earlier : format->elements)
        if (earlier.usage == usage) ++element.usageIndex;
    element.location = VertexAttribute_Location(declared, element.usageIndex);
    format->elements.push_back(element);
    format->elementMask |= element.bit;
    format->vertexSize = element.offset + VertexElement_Size(type);
    formats.nextBit <<= 1;
    return FormatResult::Ok;
}

int32_t VertexFormat_End(FormatResult& result)
{
    VertexFormatState& formats = VertexFormats_State();
    if (!formats.building) {
        result = FormatResult::NotStarted;
        return -1;
    }
    // Emptied slots are reused, so the id of a deleted format can later name a different one.
    size_t slot = 0;
    while (slot < formats.table.size() && formats.table[slot]) ++slot;
    if (slot == formats.table.size()) formats.table.emplace_back();
    formats.building->id = int32_t(slot) | kVertexFormatIdBit;
    // The move leaves building null, which lets the next VertexFormat_Begin succeed.
    formats.table[slot] = std::move(formats.building);
    result = FormatResult::Ok;
    return formats.table[slot]->id;
}

void VertexFormat_Delete(int32_t id)
{
    if (!VertexFormat_Get(id)) return;
    // Waiting vertices were queued under this format's id, so they must be drawn while it still
    // resolves.
    GraphicsFlush();
    VertexFormats_State().table[size_t(id & ~kVertexFormatIdBit)].reset();
}

const VertexFormat* VertexFormat_Get(int32_t id)
{
    // The sign test is needed because -1, the id for none, has bit 24 set too.
    if ((id & kVertexFormatIdBit) == 0 || id < 0) return nullptr;
    const size_t slot = size_t(id & ~kVertexFormatIdBit);
    return slot < VertexFormats_State().table.size() ? VertexFormats_State().table[slot].get() : nullptr;
}
