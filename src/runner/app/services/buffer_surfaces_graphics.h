#pragma once
// The graphics layer's surfaces as the buffers' surface transfers see them.
class BufferSurfaceService;

BufferSurfaceService& BufferSurfaces_Graphics();
