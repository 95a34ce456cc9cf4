/*
 * Keeps the sync groups in one list in the audio state and turns an index into a group before
 * passing a request on. Lookups by index go through Audio_GetSyncGroup, so with inactive audio, an
 * index out of range or an empty slot the start, stop, pause, resume and destroy calls do nothing.
 * The list owns its groups: resetting an entry runs the group's destructor, which ends its thread,
 * while the other groups keep their indexes.
 */
#include "audio/sync_groups.h"

#include <memory>

#include "audio/audio_groups.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/sync_group.h"
#include "core/console.h"

namespace {

constexpr size_t kListGrowth = 8;

}  // namespace

SyncGroup* Audio_GetSyncGroup(int32_t group)
{
    auto& list = AudioState_Get().syncGroups;
    if (!Audio_Active() || group < 0 || size_t(group) >= list.size()) return nullptr;
    return list[size_t(group)].get();
}

int32_t Audio_CreateSyncGroup(bool loop)
{
    if (!Audio_Active()) return -1;
    auto& list = AudioState_Get().syncGroups;
    // The first empty slot wins, so the index of a destroyed group is given out again. With 8
    // slots all taken the list grows to 16 and the new group gets index 8.
    size_t slot = 0;
    while (slot < list.size() && list[slot]) ++slot;
    if (slot == list.size()) list.resize(list.size() + kListGrowth);
    list[slot] = std::make_unique<SyncGroup>(int32_t(slot), loop);
    Audio_CheckError("Audio_CreateSyncGroup");
    return int32_t(slot);
}

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId)
{
    if (!Audio_Active()) return -1;
    AudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        DebugConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!sound->DecodedByStream()) {
        DebugConsole.Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!AudioGroup_IsLoaded(sound->group)) {
        DebugConsole.Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId).c_str(), sound->group);
        return -1;
    }
    if (sound->streamed && sound->streamPath.empty()) Audio_GetSoundInfo(*sound);
    SyncGroup* target = Audio_GetSyncGroup(group);
    // Tested after the sound's own checks, so a missing or uncompressed sound answers -1 even when
    // the group does not exist either.
    if (!target) return 0;
    // Still empty after the lookup above means that no file was found.
    if (sound->streamed && sound->streamPath.empty()) {
        DebugConsole.Output("COggAudio::PlaySound- could not find audio file for sound %s\n", sound->fileName.c_str());
        return -1;
    }
    return target->AddSound(*sound);
}

void Audio_StartSyncGroup(int32_t group)
{
    if (SyncGroup* target = Audio_GetSyncGroup(group)) target->RequestStart();
}

void Audio_StopSyncGroup(int32_t group)
{
    if (SyncGroup* target = Audio_GetSyncGroup(group)) target->RequestStop();
}

void Audio_PauseSyncGroup(int32_t group)
{
    if (SyncGroup* target = Audio_GetSyncGroup(group)) target->RequestPause();
}

void Audio_ResumeSyncGroup(int32_t group)
{
    if (SyncGroup* target = Audio_GetSyncGroup(group)) target->RequestResume();
}

bool Audio_SyncGroupIsPlaying(int32_t group)
{
    SyncGroup* target = Audio_GetSyncGroup(group);
    return target && target->Playing();
}

double Audio_SyncGroupGetTrackPos(int32_t group)
{
    SyncGroup* target = Audio_GetSyncGroup(group);
    return target ? target->TrackPosition() : -1.0;
}

void Audio_DestroySyncGroup(int32_t group)
{
    if (Audio_GetSyncGroup(group)) AudioState_Get().syncGroups[size_t(group)].reset();
}

int32_t Audio_SyncGroupCount()
{
    int32_t count = 0;
    for (const auto& group : AudioState_Get().syncGroups) count += group ? 1 : 0;
    return count;
}

bool SyncGroups_Hold(const AudioSound& sound)
{
    for (const auto& group : AudioState_Get().syncGroups) {
        if (group && group->Holds(sound)) return true;
    }
    return false;
}

void SyncGroups_Tick()
{
    for (auto& group : AudioState_Get().syncGroups) {
        if (!group) continue;
        if (group->PollFailed()) {
            // PollFailed has already printed the thread's log. The entry is emptied rather than
            // erased, which keeps both this loop and the later indexes valid.
            group.reset();
            continue;
        }
        group->UpdateGains();
    }
}

void SyncGroups_DestroyAll() { AudioState_Get().syncGroups.clear(); }
