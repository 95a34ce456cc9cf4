/*
 * Holds the table of sound assets and routes play, stop, query and volume calls to the hardware
 * sounds or to the music. Sound_Init fills the table, Wave_Init then points its sounds at their
 * bytes, and LegacySound_Prepare loads the flagged ones; each step works on what the one before
 * left, so the order is fixed. Sounds and names are parallel vectors sharing one index. Playing
 * chooses its route by file ending, stopping and asking by the remembered music name, and volume
 * by the kind of the sound-list entry.
 */
#include "audio/legacy/legacy_sounds.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "audio/legacy/legacy_music.h"
#include "audio/legacy/sound_hardware.h"
#include "core/byte_stream.h"
#include "core/console.h"
#include "core/file_name_resolver.h"

namespace {

LegacySoundTable& Table() { return LegacySoundsPass.Get(); }

constexpr size_t kSondEntrySize = 36;


bool EndsWith(const std::string& text, const char* end)
{
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool IsMidi(const std::string& name) { return EndsWith(name, ".mid") || EndsWith(name, ".midi"); }

// A list chunk: its count, when the count's words lie inside the payload.
bool ReadList(const ByteSpan& data, size_t offset, size_t size, uint32_t& count)
{
    // The size is tested first because size - 4 would wrap below 4. The count is widened so that
    // count * 4 cannot wrap either: 0x40000001 * 4 is 4 in 32 bits. A payload of 12 bytes holds at
    // most (12 - 4) / 4 = 2 offsets.
    return size >= 4 && data.Contains(offset, size) && data.ReadU32(offset, count) && uint64_t(count) * 4 <= size - 4;
}

bool TextField(const ByteSpan& data, size_t at, std::string& out)
{
    uint32_t offset = 0;
    if (!data.ReadU32(at, offset)) return false;
    out.clear();
    // Offset 0 means no text and counts as success with an empty string; any other offset must
    // lead to text.
    if (offset == 0) return true;
    const char* text = data.TextAt(offset);
    if (!text) return false;
    out = text;
    return true;
}

// Copies the bits rather than casting the pointer, which would break the aliasing rules:
// 0x3F800000 becomes 1.0.
double FloatField(const ByteSpan& data, size_t at)
{
    uint32_t bits = 0;
    data.ReadU32(at, bits);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ReadEntry(const ByteSpan& data, size_t at, CLegacySound& sound, std::string& name)
{
    // Covers all the fixed fields, the last of which ends at 32 + 4 = 36, so the number reads
    // below go unchecked. The texts lie elsewhere and are checked one by one.
    if (!data.Contains(at, kSondEntrySize)) return false;
    uint32_t preload = 0;
    data.ReadI32(at + 4, sound.kind);
    data.ReadI32(at + 16, sound.effects);
    sound.volume = FloatField(data, at + 20);
    sound.pan = FloatField(data, at + 24);
    data.ReadU32(at + 28, preload);
    sound.preload = preload != 0;
    data.ReadI32(at + 32, sound.waveIndex);
    return TextField(data, at, name) && TextField(data, at + 8, sound.extension) &&
           TextField(data, at + 12, sound.fileName);
}

// The extension from the last '.' of the last part of the name, and that last part.
std::string ExtensionOf(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    // The dot has to follow the last slash: "a/c.ogg" gives ".ogg", but "a.b/c" gives nothing.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(dot) : std::string();
}

std::string LastPart(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool IsMusicHandle(const std::string& fileName)
{
    const std::string& music = Table().musicSound;
    // Without the empty test, a sound with no file name would count as the music while none is
    // set.
    return !music.empty() && music == fileName;
}

}  // namespace

// Defined here because the header only declares CByteStream, and destroying the unique_ptr needs
// the complete type.
CLegacySound::CLegacySound() = default;
CLegacySound::~CLegacySound() = default;

void CLegacySound::Clear()
{
    kind = -1;
    extension.clear();
    fileName.clear();
    stream.reset();
    preload = true;
    effects = 0;
    volume = 1.0;
    pan = 0.0;
    handle = -1;
    waveData = nullptr;
    waveSize = 0;
    waveIndex = -1;
}

bool CLegacySound::LoadFromFile(const char* file, int32_t newKind, bool newPreload)
{
    Clear();
    std::string path;
    std::error_code error;
    // The error_code overload turns a failed file query into "no such file" instead of an
    // exception.
    if (!file || !FileNames().Resolve(file, path) || !std::filesystem::is_regular_file(path, error)) return false;
    extension = ExtensionOf(file);
    fileName = LastPart(file);
    stream = std::make_unique<CByteStream>();
    stream->LoadFromFile(file, 0);
    kind = newKind;
    preload = newPreload;
    if (preload) Load();
    return true;
}

int32_t CLegacySound::Load()
{
    // The music player opens such a file by name, so its list entry carries no bytes. This path
    // returns before the volume step at the end.
    if (kind != 0 && extension.compare(0, 4, ".mp3") == 0) {
        handle = SoundList_AddWave(nullptr, 0, kind);
        return handle;
    }
    if (kind >= 0 && kind != 3) {
        const bool hasStream = stream && stream->GetSize() > 0;
        // With no bytes from either source the handle stays as it was, -1 for a sound never
        // loaded. When both exist, the wave data is used.
        if (!waveData && !hasStream) return handle;
        handle = waveData ? SoundList_AddWave(waveData, waveSize, kind)
                          : SoundList_AddStream(stream->GetBuffer(), size_t(stream->GetSize()), kind);
    } else if (kind == 3) {
        handle = SoundList_AddWave(nullptr, 0, 3);
    }
    // Effects and panning have no hardware step here.
    if (handle >= 0) LegacySound_SetVolume(handle, volume, 0);
    return handle;
}

void Sound_Clear()
{
    Table().sounds.clear();
    Table().names.clear();
}

bool Sound_Init(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    DebugConsole.Output("Sound_Init()\n");
    uint32_t count = 0;
    // Checked before the table is emptied, so a list that does not fit leaves the old contents in
    // place.
    if (!ReadList(data, payloadOffset, payloadSize, count)) return false;
    LegacySoundTable& table = Table();
    Sound_Clear();
    table.sounds.resize(count);
    table.names.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        data.ReadU32(payloadOffset + 4 + 4 * size_t(i), offset);
        // The slot stays empty but keeps its index: offsets 0 and 200 put the only sound at index
        // 1.
        if (offset == 0) continue;
        auto sound = std::make_unique<CLegacySound>();
        if (!ReadEntry(data, offset, *sound, table.names[i])) {
            // One bad record empties the whole table, so a half-read one is never left behind.
            Sound_Clear();
            return false;
        }
        table.sounds[i] = std::move(sound);
    }
    return true;
}

bool Wave_Init(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    DebugConsole.Output("Wave_Init()\n");
    uint32_t count = 0;
    if (!ReadList(data, payloadOffset, payloadSize, count)) return false;
    for (auto& sound : Table().sounds) {
        if (!sound) continue;
        // Cleared first, so a sound that finds no entry keeps no pointer from an earlier call.
        sound->waveData = nullptr;
        sound->waveSize = 0;
        if (sound->waveIndex < 0 || uint32_t(sound->waveIndex) >= count) continue;
        uint32_t entry = 0, length = 0;
        data.ReadU32(payloadOffset + 4 + 4 * size_t(sound->waveIndex), entry);
        if (entry == 0) continue;
        // The length word comes first, then the bytes: an entry at 100 with length 50 needs 104 to
        // 153.
        if (!data.ReadU32(entry, length) || !data.Contains(size_t(entry) + 4, length)) return false;
        // Points into the game data without copying or owning it, so that buffer has to stay in
        // place for as long as the sound may load.
        sound->waveData = data.data + entry + 4;
        sound->waveSize = length;
    }
    return true;
}

void LegacySound_Prepare()
{
    for (auto& sound : Table().sounds) {
        if (sound && sound->preload) sound->Load();
    }
}

int32_t Sound_Count() { return int32_t(Table().sounds.size()); }

bool Sound_Exists(int32_t index) { return Sound_Get(index) != nullptr; }

CLegacySound* Sound_Get(int32_t index)
{
    return index >= 0 && index < Sound_Count() ? Table().sounds[size_t(index)].get() : nullptr;
}

const char* Sound_GetName(int32_t index)
{
    return Sound_Exists(index) ? Table().names[size_t(index)].c_str() : "<undefined>";
}

int32_t Sound_Find(const char* name)
{
    if (!name) return -1;
    for (int32_t i = 0; i < Sound_Count(); ++i) {
        // Deleted slots have empty names, so without the first test a search for "" would find
        // one.
        if (Table().sounds[size_t(i)] && Table().names[size_t(i)] == name) return i;
    }
    return -1;
}

int32_t Sound_Add(const char* file, int32_t kind, bool preload)
{
    LegacySoundTable& table = Table();
    // Both vectors grow together and before the file is tried, so a failed add still uses up an
    // index.
    table.names.emplace_back(file ? file : "");
    table.sounds.push_back(std::make_unique<CLegacySound>());
    const int32_t index = Sound_Count() - 1;
    return table.sounds.back()->LoadFromFile(file, kind, preload) ? index : -1;
}

bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload)
{
    // Only the range is tested, not whether the slot holds a sound, so a deleted slot can be
    // filled again.
    if (index < 0 || index >= Sound_Count()) return false;
    auto& slot = Table().sounds[size_t(index)];
    // The old sound is destroyed before the file is looked for: pointers from Sound_Get end here,
    // and a missing file leaves a cleared sound in the slot.
    slot = std::make_unique<CLegacySound>();
    return slot->LoadFromFile(file, kind, preload);
}

bool Sound_Delete(int32_t index)
{
    if (!Sound_Exists(index)) return false;
    // The slot itself remains, so the indexes of later sounds do not shift. The hardware sound is
    // not stopped.
    Table().sounds[size_t(index)].reset();
    Table().names[size_t(index)].clear();
    return true;
}

void LegacySound_Loop(const std::string& fileName, int32_t handle, bool loop)
{
    if (!SoundHardware_Live()) return;
    if (EndsWith(fileName, ".mp3")) {
        // Remembered so that stop and playing queries for this file name reach the music.
        Table().musicSound = fileName;
        LegacyMusic_PlayMP3(fileName, loop);
    } else if (IsMidi(fileName)) {
        Table().musicSound = fileName;
        LegacyMusic_PlayMIDI(fileName, loop);
    } else {
        SoundHardware_Play(SoundList_Sound(handle), loop);
    }
}

void LegacySound_Stop(const std::string& fileName, int32_t handle)
{
    if (!SoundHardware_Live()) return;
    // Only the file last started as music matches; another MP3 sound goes on to the hardware stop
    // with its own handle.
    if (IsMusicHandle(fileName)) {
        LegacyMusic_Stop();
        Table().musicSound.clear();
        return;
    }
    SoundHardware_Stop(SoundList_Sound(handle));
}

bool LegacySound_IsPlaying(const std::string& fileName, int32_t handle)
{
    if (!SoundHardware_Live()) return false;
    if (IsMusicHandle(fileName)) return LegacyMusic_Playing();
    return SoundHardware_Playing(SoundList_Sound(handle));
}

void LegacySound_StopAll()
{
    if (!SoundHardware_Live()) return;
    // Walks the sound list, not the table, so entries whose sound was deleted or discarded are
    // stopped too.
    for (int32_t handle = 0; handle < SoundList_Count(); ++handle) SoundHardware_Stop(SoundList_Sound(handle));
    LegacyMusic_Stop();
}

void LegacySound_SetVolume(int32_t handle, double volume, int32_t milliseconds)
{
    if (!SoundHardware_Live()) return;
    // No file name is at hand here, so the kind kept in the sound list decides. All music entries
    // share the one music volume.
    if (SoundList_Kind(handle) == kSoundListMusic) LegacyMusic_SetVolume(volume, milliseconds);
    else SoundHardware_SetVolume(SoundList_Sound(handle), volume, milliseconds);
}

void Sound_SetMasterVolume(float volume) { SoundHardware_SetMasterVolume(volume); }

void LegacySound_Tick() { SoundHardware_Tick(); }

void LegacySound_ResetState()
{
    // Assigning an empty table destroys the sounds, so pointers got from Sound_Get are invalid
    // afterwards.
    Table() = LegacySoundTable{};
    LegacyMusic_ResetState();
    SoundHardware_ResetState();
}
