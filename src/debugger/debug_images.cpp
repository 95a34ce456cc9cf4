/*
 * Answers a batch of image requests with one record per entry, in the order asked, so a failed
 * read still takes up its place as a lone -1. Surface ids are first turned into texture indices,
 * after which both kinds share one path to the pixels.
 */
#include "debugger/debug_images.h"

#include <cstdint>
#include <vector>

#include "debugger/debug_wire.h"
#include "graphics/capture.h"
#include "graphics/graphics_device.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"

namespace {

// One image record; s32 -1 alone when there is no device, no such surface or texture, or nothing
// could be read.
void WriteImage(DebugReply& reply, int32_t id, bool texture)
{
    // Drawing still batched has to reach its target before the pixels are read.
    GraphicsFlush();
    int32_t index = id;
    int32_t surface = -1;
    if (!texture) {
        const SurfaceRecord* record = Surface_Find(id);
        index = record ? record->texture : -1;
        surface = id;
    }
    const TextureTableEntry* entry = Graphics_Device().IsInitialised() ? Texture_Entry(index) : nullptr;
    const GRTexture* object = entry && entry->inUse ? GRTexture_Get(entry->texture) : nullptr;
    const std::vector<uint32_t> pixels =
        object ? GRTexture_ReadPixels(entry->texture, 0, 0, object->width, object->height) : std::vector<uint32_t>{};
    // Failures above all end in an empty vector, so past this test object is not null.
    if (pixels.empty()) {
        reply.S32(-1);
        return;
    }
    reply.S32(index);
    reply.S32(surface);
    reply.U32(static_cast<uint32_t>(object->width));
    reply.U32(static_cast<uint32_t>(object->height));
    // Length in bytes: 64 by 32 pixels give 2048 words, sent as 8192.
    reply.U32(static_cast<uint32_t>(pixels.size() * 4));
    for (const uint32_t pixel : pixels) reply.U32(pixel);
}

}  // namespace

void Debug_ReadImages(DebugRequest& request, DebugReply& reply)
{
    // An entry takes 8 bytes: the id and the texture flag.
    const uint32_t count = request.Count(8);
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t id = request.S32();
        const bool texture = request.U32() != 0;
        WriteImage(reply, id, texture);
    }
}
