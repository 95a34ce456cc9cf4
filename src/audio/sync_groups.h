#pragma once
// The sync groups scripts make (see sync_group.h), by index in one list whose empty slots are
// reused. A group whose start failed is destroyed by the next tick, and its index then names
// nothing.
#include <cstdint>

class SyncGroup;
struct AudioSound;

// audio_create_sync_group: the new group's index (also when its thread did not start); -1 when
// the audio system is not in use.
int32_t Audio_CreateSyncGroup(bool loop);
// audio_play_in_sync_group: the slot the sound takes; -1 for no sound, a sound that is neither
// compressed nor streamed, a sound whose audio group is not loaded or a streamed sound without its
// file (each with its console line); 0 for a group that does not exist.
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
void Audio_StartSyncGroup(int32_t group);
void Audio_StopSyncGroup(int32_t group);
void Audio_PauseSyncGroup(int32_t group);
void Audio_ResumeSyncGroup(int32_t group);
bool Audio_SyncGroupIsPlaying(int32_t group);
// Seconds; -1 for a group that does not exist.
double Audio_SyncGroupGetTrackPos(int32_t group);
void Audio_DestroySyncGroup(int32_t group);

// The group at the index, or null.
SyncGroup* Audio_GetSyncGroup(int32_t group);
// How many slots of the list hold a group.
int32_t Audio_SyncGroupCount();

// Whether any group holds the sound: its data must stay until the group is destroyed.
bool SyncGroups_Hold(const AudioSound& sound);

// The tick's step: the sounds' gains handed to the groups, failed groups destroyed.
void SyncGroups_Tick();
// Stops and destroys every group (before the sources go).
void SyncGroups_DestroyAll();
