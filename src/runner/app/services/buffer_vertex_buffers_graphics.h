#pragma once
// The graphics layer's vertex buffers as the byte buffers' vertex copies see them.
class BufferVertexService;

BufferVertexService& BufferVertexBuffers_Graphics();
