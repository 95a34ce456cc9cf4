/*
 * Keeps run-time streams in a table where an id is the slot number plus kStreamIdBase. Creating
 * fills the first empty slot, destroying stops the voices and only marks the entry, and the tick's
 * step empties the slot once neither a voice nor a sync group needs it. Until then the slot stays
 * taken, so its id cannot pass to a new stream.
 */
#include "audio/created_streams.h"

#include <memory>

#include "audio/audio_files.h"
#include "audio/audio_state.h"
#include "audio/audio_voices.h"
#include "audio/buffer_sounds.h"
#include "audio/sync_groups.h"
#include "core/console.h"

namespace {

bool PlayedByAVoice(int32_t id)
{
    for (const auto& voice : AudioState_Get().voices) {
        if (voice->active && voice->soundId == id) return true;
    }
    return false;
}

}  // namespace

int32_t Audio_CreateStream(const char* fileName)
{
    std::string path;
    if (!fileName || !AudioFiles().FindFile(fileName, path)) {
        DebugConsole.Output("audio_create_stream : could not file file '%s'\n", fileName ? fileName : "");
        return -1;
    }
    auto& table = AudioState_Get().streams;
    // Emptied slots are reused before the table grows: with slots 0 and 2 taken, the next stream
    // gets slot 1, id 300001.
    size_t slot = 0;
    while (slot < table.size() && table[slot]) ++slot;
    if (slot == table.size()) table.emplace_back();
    auto stream = std::make_unique<AudioSound>();
    stream->alBuffer = 0;
    stream->channels = 1;
    // Read from the file only when the stream's rate is first needed (its track position, a sync
    // group's position): until then audio_sound_length answers 0.
    stream->length = 0.0f;
    stream->streamed = stream->compressed = true;
    stream->fileName = path;
    stream->streamPath = path;
    table[slot] = std::move(stream);
    const int32_t id = kStreamIdBase + int32_t(slot);
    DebugConsole.Output("create stream %d\n", id);
    return id;
}

int32_t Audio_DestroyStream(int32_t id)
{
    if (id < kStreamIdBase || id >= kVoiceIdBase) {
        DebugConsole.Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    auto& table = AudioState_Get().streams;
    const size_t slot = size_t(id - kStreamIdBase);
    if (slot >= table.size() || !table[slot]) return -1;
    for (auto& voice : AudioState_Get().voices) {
        if (voice->active && voice->soundId == id) Audio_StopVoice(voice.get(), true);
    }
    // Marked rather than freed, because a sync group may still hold this sound;
    // Audio_FreeDeletedStreams releases it when that ends.
    table[slot]->deleted = true;
    return 1;
}

void Audio_FreeDeletedStreams()
{
    auto& table = AudioState_Get().streams;
    for (size_t slot = 0; slot < table.size(); ++slot) {
        if (!table[slot] || !table[slot]->deleted) continue;
        if (PlayedByAVoice(kStreamIdBase + int32_t(slot)) || SyncGroups_Hold(*table[slot])) continue;
        table[slot]->Release();
        table[slot].reset();
    }
}
