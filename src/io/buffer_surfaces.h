#pragma once
// Pixels between buffers and surfaces: a surface's 32-bit pixels copied into a buffer row by row,
// and a buffer's bytes written over a whole surface. The surfaces belong to the graphics layer,
// reached through a service the runner's wiring installs; the null one knows no surface and fails
// loudly in test builds, since a program without it is wired wrongly.
#include <cstdint>
#include <vector>

#include "platform/service_slot.h"

class IBuffer;

class BufferSurfaceService {
public:
    virtual ~BufferSurfaceService() = default;
    // The surface's size; false when there is no such surface.
    virtual bool Size(int32_t surface, int32_t& width, int32_t& height) = 0;
    // Every pixel of the surface (width x height words, rows top-down); empty when unreadable.
    virtual std::vector<uint32_t> ReadPixels(int32_t surface) = 0;
    // Writes width x height words over the whole surface.
    virtual void WritePixels(int32_t surface, const uint32_t* pixels) = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<BufferSurfaceService> BufferSurfaces;

// Row r of the surface goes to offset + r x (width x 4 + stride); nothing is copied unless every
// row lies inside the buffer.
void Buffer_GetSurface(IBuffer& buffer, int32_t surface, int32_t offset, int32_t stride);
// The width x height pixels from offset on are written over the surface; nothing unless the buffer
// holds them all.
void Buffer_SetSurface(IBuffer& buffer, int32_t surface, int32_t offset);
