#pragma once
// SPRT: the sprite table from the game data. Each record gives a sprite's size, box, flags, origin,
// frames (texture-page entries) and packed collision masks, in the older layout (a frame count) or
// the newer one (-1, a version, a type, then by the data's major version a speed and a frame
// count). Bitmap, vector and skeleton sprites are read; damaged skeleton texts leave their sprite
// without a skeleton.
#include <cstddef>

#include "core/byte_span.h"

// Registers the loader for SPRT.
void Sprite_ConnectChunkLoader();

// Reads the chunk into the sprite table. False (damage reported) when a record, its frame list or
// its masks do not lie inside the game data, or a frame is larger than an image may be.
bool Sprite_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
