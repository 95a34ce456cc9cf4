#pragma once
// Streams made at run time from an Ogg Vorbis file (ids 300000 + slot): streamed sounds decoded
// while they play, found in the save area first, then among the game's own files.
#include <cstdint>

// audio_create_stream: the stream id, or -1 when the file is in neither place.
int32_t Audio_CreateStream(const char* fileName);
// audio_destroy_stream: its voices stop at once and the stream is marked deleted (no longer found
// by its id); the tick frees it once no voice plays it. 1, or -1 for an id that names no stream.
int32_t Audio_DestroyStream(int32_t id);
// The tick's step: deleted streams that no voice plays and no sync group holds any more are freed.
void Audio_FreeDeletedStreams();
