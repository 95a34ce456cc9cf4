/*
 * Moves audio groups through unloaded, loading, loaded and unloading. AudioGroup_LoadFile reads
 * and parses the file on the calling thread, then RunLoader prepares the sounds on a thread of its
 * own, and AudioGroups_Tick completes the load once the finished flag is set. AudioGroup_Unload
 * only stops the voices; the tick frees the memory when the group is idle. The sounds point into
 * the group's file image, so it has to outlive every use of those bytes. AudioGroups_AssignSounds
 * has to run first, because a group with no counted sounds is refused.
 */
#include "audio/audio_groups.h"

#include <cstdio>
#include <cstring>

#include "audio/audio_async.h"
#include "audio/audio_files.h"
#include "audio/audio_gain.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "audio/sync_groups.h"
#include "core/console.h"
#include "core/event_numbers.h"

namespace {

// Indexed by the group's state, so the order must match the state values.
const char* const kStateNames[] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};

AudioGroupRecord* FindGroup(int32_t group)
{
    AudioState& state = AudioState_Get();
    if (group < 0 || size_t(group) >= state.groups.size()) return nullptr;
    return &state.groups[size_t(group)];
}

void SetState(AudioGroupRecord& group, int32_t newState)
{
    if (group.state == newState) return;
    group.state = newState;
    DebugConsole.Output("Audio group %d -> %s\n", group.id, kStateNames[newState]);
}

// Runs on the loader thread, or on the caller's when no thread could be started. Its messages go
// into the loader's log, which the tick flushes.
void* RunLoader(void* argument)
{
    auto* loader = static_cast<AudioGroupLoader*>(argument);
    const int32_t count = int32_t(loader->sounds.size());
    for (AudioSound* sound : loader->sounds) {
        AudioSound_MakeReady(*sound, loader->log);
        // Only the counters are locked, not the slow preparation above, so a progress query does
        // not wait for a sound to be made ready.
        std::lock_guard<std::mutex> hold(loader->lock);
        ++loader->prepared;
        // With three sounds this gives 33, 66 and 100. An empty list never gets here, so the count
        // is not 0.
        loader->progress = loader->prepared * 100 / count;
    }
    // Pairs with the acquire load in AudioGroups_Tick: whoever sees the flag set also sees the
    // prepared sounds.
    loader->finished.store(true, std::memory_order_release);
    return nullptr;
}

// The sounds of the group lose their bytes in the group file (before the file is freed).
void ForgetGroupData(int32_t group)
{
    for (auto& sound : AudioState_Get().assets) {
        if (sound && sound->group == group) {
            sound->data = nullptr;
            sound->dataSize = 0;
        }
    }
}

// The thread is joined first because it works on the loader, and the log is flushed before the
// loader that holds it goes. The state is set before the event is posted, so the group already
// counts as loaded when the event is handled.
void FinishLoad(AudioGroupRecord& group)
{
    if (group.loader->thread.valid) Platform_JoinThread(group.loader->thread);
    group.loader->log.Flush();
    group.loader.reset();
    SetState(group, AudioGroupRecord::Loaded);
    AudioAsyncService& async = AudioAsync();
    const int32_t map = async.CreateMap();
    async.AddText(map, "type", "audiogroup_load");
    async.AddReal(map, "group_id", group.id);
    async.PostMapEvent(map, AsyncEvent::SaveLoad, -1);
}

// Buffers and data pointers are dropped before the image they depend on.
void FinishUnload(AudioGroupRecord& group)
{
    for (AudioSound* sound : group.sounds) sound->ReleaseBuffer();
    ForgetGroupData(group.id);
    group.image.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory itself to be given
    // back.
    group.image.shrink_to_fit();
    SetState(group, AudioGroupRecord::Unloaded);
}

}  // namespace

// The thread holds a plain pointer to this object and must not outlive it, so destroying a loader
// can block until its sounds are done.
AudioGroupLoader::~AudioGroupLoader()
{
    if (thread.valid) Platform_JoinThread(thread);
}

void AudioGroups_AssignSounds()
{
    AudioState& state = AudioState_Get();
    if (state.groups.empty()) return;
    for (AudioGroupRecord& group : state.groups) {
        // Starting from zero lets the assignment be repeated without counting sounds twice.
        group.soundCount = 0;
        group.sounds.clear();
    }
    for (auto& sound : state.assets) {
        if (AudioGroupRecord* group = sound ? FindGroup(sound->group) : nullptr) ++group->soundCount;
    }
    for (auto& sound : state.assets) {
        if (AudioGroupRecord* group = sound ? FindGroup(sound->group) : nullptr) group->sounds.push_back(sound.get());
    }
}

bool AudioGroup_LoadFile(int32_t index)
{
    AudioGroupRecord* group = index > 0 ? FindGroup(index) : nullptr;
    if (!group || group->soundCount == 0) return false;
    if (group->state != AudioGroupRecord::Unloaded) return false;
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "audiogroup%d.dat", index);
    std::vector<uint8_t> image;
    if (!AudioFiles().ReadGameFile(fileName, image)) {
        DebugConsole.Output("Failed to load %s\n", fileName);
        return false;
    }
    // A container form: its tag and size, then one AUDO chunk whose offsets count from the file's
    // first byte.
    const ByteSpan span{image.data(), image.size()};
    uint32_t chunkSize = 0;
    // The size test comes first because the next two read bytes 8 to 15: the tag at 8 and the
    // chunk size at 12. The chunk's contents start at 16.
    const bool isAudo = image.size() >= 16 && std::memcmp(image.data() + 8, "AUDO", 4) == 0 &&
                        span.ReadU32(12, chunkSize) && chunkSize != 0;
    if (!isAudo || !Audio_WAVs(span, 16, chunkSize, index)) {
        // Parsing may have pointed some sounds into the image, which is freed on return, so those
        // pointers are cleared.
        ForgetGroupData(index);
        DebugConsole.Output("Format error loading %s\n", fileName);
        return false;
    }
    // Moving the vector keeps its storage, so the pointers set during parsing stay valid; a copy
    // would leave them dangling.
    group->image = std::move(image);
    SetState(*group, AudioGroupRecord::Loading);
    auto loader = std::make_unique<AudioGroupLoader>();
    // The loader gets its own copy of the list, so its thread never walks the group's.
    loader->sounds = group->sounds;
    group->loader = std::move(loader);
    if (const int error = Platform_StartThread(group->loader->thread, RunLoader, group->loader.get()); error != 0) {
        // No thread: the sounds are made ready here and the next tick finishes the load.
        DebugConsole.Output("Error %d creating audio group loader thread\n", error);
        RunLoader(group->loader.get());
    }
    return true;
}

bool AudioGroup_Unload(int32_t index)
{
    AudioGroupRecord* group = index > 0 ? FindGroup(index) : nullptr;
    if (!group || group->state != AudioGroupRecord::Loaded) return false;
    // Leaving the loaded state first makes a second unload return false while the voices fade out.
    SetState(*group, AudioGroupRecord::Unloading);
    Audio_GroupStopAll(index);
    return true;
}

bool AudioGroup_IsLoaded(int32_t index)
{
    if (index == 0) return true;
    const AudioGroupRecord* group = FindGroup(index);
    return group && group->state == AudioGroupRecord::Loaded;
}

bool AudioGroups_IsLoading(int32_t index)
{
    const AudioGroupRecord* group = FindGroup(index);
    return group && group->state == AudioGroupRecord::Loading;
}

// Can reach 100 shortly before AudioGroup_IsLoaded turns true, since the state changes only in the
// tick.
int32_t AudioGroup_GetProgress(int32_t index)
{
    if (index == 0) return 100;
    AudioGroupRecord* group = FindGroup(index);
    if (!group) return 0;
    if (group->state == AudioGroupRecord::Loaded) return 100;
    if (group->state != AudioGroupRecord::Loading || !group->loader) return 0;
    std::lock_guard<std::mutex> hold(group->loader->lock);
    return group->loader->progress;
}

std::string AudioGroup_GetName(int32_t index)
{
    const AudioGroupRecord* group = FindGroup(index);
    return group ? group->name : "<undefined>";
}

void Audio_GroupStopAll(int32_t index)
{
    for (auto& voice : AudioState_Get().voices) {
        if (!voice->active) continue;
        const AudioSound* sound = Audio_GetSound(voice->soundId);
        if (sound && sound->group == index) Audio_StopVoice(voice.get(), false);
    }
}

void Audio_GroupSetGain(int32_t index, float gain, int32_t timeMs)
{
    const AudioState& state = AudioState_Get();
    for (size_t i = 0; i < state.assets.size(); ++i) {
        // The position in the asset table is the sound's id.
        if (state.assets[i] && state.assets[i]->group == index) Audio_SoundGain(int32_t(i), gain, timeMs);
    }
}

bool Audio_GroupIsIdle(int32_t index)
{
    for (const auto& voice : AudioState_Get().voices) {
        if (!voice->active) continue;
        const AudioSound* sound = Audio_GetSound(voice->soundId);
        if (sound && sound->group == index) return false;
    }
    const AudioGroupRecord* group = FindGroup(index);
    if (!group) return true;
    // A sync group may hold a sound while no voice plays it, and that too keeps the group's data
    // in memory.
    for (const AudioSound* sound : group->sounds) {
        if (sound && SyncGroups_Hold(*sound)) return false;
    }
    return true;
}

void AudioGroups_Tick()
{
    AudioState& state = AudioState_Get();
    // Starts at 1, as group 0 has no file to load or unload.
    for (size_t i = 1; i < state.groups.size(); ++i) {
        AudioGroupRecord& group = state.groups[i];
        if (group.state == AudioGroupRecord::Unloading) {
            // Tried again on each tick until the last voice or sync group lets go.
            if (Audio_GroupIsIdle(group.id)) FinishUnload(group);
        } else if (group.state == AudioGroupRecord::Loading && group.loader) {
            group.loader->log.Flush();
            if (group.loader->finished.load(std::memory_order_acquire)) FinishLoad(group);
        }
    }
}

void AudioGroups_Destroy()
{
    AudioState& state = AudioState_Get();
    for (AudioGroupRecord& group : state.groups) {
        // Waits for the thread first, since it may still be reading the bytes that are forgotten
        // next.
        group.loader.reset();
        if (!group.image.empty()) ForgetGroupData(group.id);
    }
    state.groups.clear();
}
