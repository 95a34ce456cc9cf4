/*
 * Reads sounds, sound groups and sound data from container chunks into the shared audio state.
 * Each loader first checks its chunk's offset list with ReadList, then follows offsets counted
 * from the start of the container. Audio_WAVs fills in sounds that Audio_Load has already made, so
 * it must run after it. Whether groups exist by then also matters, as without them it puts every
 * sound in group 0.
 */
#include <cstring>
#include <memory>

#include "audio/audio_groups.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "core/console.h"

namespace {

constexpr size_t kSondEntrySize = 36;

// A list in a chunk: a count, then that many 32-bit words, all inside the payload.
struct ChunkList {
    uint32_t count = 0;
    size_t first = 0;   // offset of the first word
};

// The callers read the list's words without checking the result, relying on this test. With a
// 12-byte payload, a count of 2 fits (8 <= 8) and 3 does not (12 > 8). The product is 64-bit so
// that a huge count cannot wrap round to a small one.
bool ReadList(const ByteSpan& data, size_t payloadOffset, size_t payloadSize, ChunkList& list)
{
    if (!data.Contains(payloadOffset, payloadSize) || payloadSize < 4) return false;
    data.ReadU32(payloadOffset, list.count);
    list.first = payloadOffset + 4;
    return uint64_t(list.count) * 4 <= payloadSize - 4;
}

// The text at the container offset stored at `at`; "" for offset 0; false when it lies outside.
bool TextField(const ByteSpan& data, size_t at, std::string& out)
{
    uint32_t offset = 0;
    if (!data.ReadU32(at, offset)) return false;
    if (offset == 0) {
        out.clear();
        return true;
    }
    const char* text = data.TextAt(offset);
    if (!text) return false;
    out = text;
    return true;
}

bool ReadSondEntry(const ByteSpan& data, size_t at, AudioSound& sound, std::string& name)
{
    // This one check covers the fixed fields below, the last of which ends at byte 36, so their
    // reads go unchecked.
    if (!data.Contains(at, kSondEntrySize)) return false;
    int32_t kind = 0, group = 0, audoIndex = 0;
    uint32_t volumeBits = 0;
    data.ReadI32(at + 4, kind);
    data.ReadU32(at + 20, volumeBits);
    data.ReadI32(at + 28, group);
    data.ReadI32(at + 32, audoIndex);
    if (!TextField(data, at, name) || !TextField(data, at + 12, sound.fileName)) return false;
    float volume;
    // The word holds the float's bit pattern, which a plain conversion would turn into a different
    // number.
    std::memcpy(&volume, &volumeBits, sizeof volume);
    sound.gain = volume;
    sound.pitch = 1.0f;
    sound.audoIndex = audoIndex;
    sound.alBuffer = 0;
    // Negative means not measured yet: Audio_SoundLength works the length out when first asked.
    sound.length = -1.0f;
    sound.group = group;
    sound.SetKind(kind);
    return true;
}

}  // namespace

bool Audio_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    DebugConsole.Output("Audio_Load()\n");
    AudioState& state = AudioState_Get();
    ChunkList list;
    if (!ReadList(data, payloadOffset, payloadSize, list)) return false;
    for (auto& sound : state.assets) {
        if (sound) sound->Release();
    }
    state.assets.clear();
    state.assets.resize(list.count);
    state.assetNames.assign(list.count, std::string());
    for (uint32_t i = 0; i < list.count; ++i) {
        uint32_t offset = 0;
        data.ReadU32(list.first + 4 * size_t(i), offset);
        // The slot stays null with an empty name, so later sounds keep their index as their id.
        if (offset == 0) continue;
        auto sound = std::make_unique<AudioSound>();
        sound->id = int32_t(i);
        if (!ReadSondEntry(data, offset, *sound, state.assetNames[i])) return false;
        state.assets[i] = std::move(sound);
    }
    return true;
}

bool AudioGroup_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    DebugConsole.Output("AudioGroup_Load()\n");
    AudioState& state = AudioState_Get();
    ChunkList list;
    if (!ReadList(data, payloadOffset, payloadSize, list)) return false;
    // Comes after the list check, so a malformed list leaves the old groups standing.
    AudioGroups_Destroy();
    state.groups.resize(list.count);
    for (uint32_t i = 0; i < list.count; ++i) {
        state.groups[i].id = int32_t(i);
        uint32_t offset = 0;
        data.ReadU32(list.first + 4 * size_t(i), offset);
        if (offset != 0 && !TextField(data, offset, state.groups[i].name)) return false;
    }
    // Group 0's sounds arrive with the container: it is loaded from the start.
    if (!state.groups.empty()) state.groups[0].state = AudioGroupRecord::Loaded;
    return true;
}

bool Audio_WAVs(const ByteSpan& data, size_t payloadOffset, size_t payloadSize, int32_t group)
{
    DebugConsole.Output("Audio_WAVs()\n");
    AudioState& state = AudioState_Get();
    ChunkList list;
    if (!ReadList(data, payloadOffset, payloadSize, list)) return false;
    for (auto& sound : state.assets) {
        if (!sound) continue;
        if (state.groups.empty()) sound->group = 0;
        if (sound->group != group) continue;
        // Cleared before the checks, so a sound without an entry does not keep a pointer to
        // earlier data.
        sound->data = nullptr;
        sound->dataSize = 0;
        // An index outside the list leaves the sound without data: it never sounds.
        if (sound->audoIndex < 0 || uint32_t(sound->audoIndex) >= list.count) continue;
        uint32_t offset = 0, length = 0;
        data.ReadU32(list.first + 4 * size_t(sound->audoIndex), offset);
        if (offset == 0) continue;
        if (!data.ReadU32(offset, length) || !data.Contains(size_t(offset) + 4, length)) return false;
        // Points into the container without copying, so those bytes must outlive their use by the
        // sound. With offset 100 and length 50, the samples start at byte 104 and the container
        // must hold at least 154 bytes.
        sound->data = data.data + offset + 4;
        sound->dataSize = length;
    }
    return true;
}
