/*
 * Lets buffers copy pixels to and from whole surfaces by resolving a surface's index to its device
 * texture. Only Size checks that the surface exists, so a caller has to ask it before reading or
 * writing.
 */
#include "runner/app/services/buffer_surfaces_graphics.h"

#include "graphics/capture.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"
#include "io/buffer_surfaces.h"

namespace {

GRTextureHandle SurfaceTexture(int32_t surface) { return Texture_GetDeviceTexture(Surface_GetTexture(surface)); }

class GraphicsBufferSurfaces final : public BufferSurfaceService {
public:
    bool Size(int32_t surface, int32_t& width, int32_t& height) override
    {
        // On false, width and height keep the caller's values.
        if (!Surface_Exists(surface)) return false;
        width = Surface_GetWidth(surface);
        height = Surface_GetHeight(surface);
        return true;
    }
    std::vector<uint32_t> ReadPixels(int32_t surface) override
    {
        return GRTexture_ReadPixels(SurfaceTexture(surface), 0, 0, Surface_GetWidth(surface), Surface_GetHeight(surface));
    }
    void WritePixels(int32_t surface, const uint32_t* pixels) override
    {
        // The source must cover the whole surface: 64 by 32 takes 2048 pixels.
        GRTexture_WritePixels(pixels, SurfaceTexture(surface), 0, 0, Surface_GetWidth(surface), Surface_GetHeight(surface));
    }
};

GraphicsBufferSurfaces g_surfaces;

}  // namespace

BufferSurfaceService& BufferSurfaces_Graphics() { return g_surfaces; }
