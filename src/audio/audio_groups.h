#pragma once
// Audio groups: group 0 arrives with the container and is always loaded; every other group keeps
// its sounds in the file "audiogroup<index>.dat" beside the game. Loading reads the file, then a
// loader thread makes the sounds ready; the tick after it finishes marks the group loaded and posts
// the asynchronous event "audiogroup_load". Unloading soft-stops the group's voices and frees its
// buffers and file once none plays any more. State changes print "Audio group <id> -> <state>".
#include <cstdint>
#include <string>

// Counts the sounds of every group and lists them in asset order (before the sounds are prepared).
void AudioGroups_AssignSounds();
// audio_group_load: false for group 0, a group out of range or without sounds, a group that is not
// unloaded, a missing file ("Failed to load <file>") or one that is not an audio group file
// ("Format error loading <file>").
bool AudioGroup_LoadFile(int32_t group);
// audio_group_unload: false for group 0, out of range, or a group that is not loaded.
bool AudioGroup_Unload(int32_t group);
// Group 0 always; another group when it is loaded.
bool AudioGroup_IsLoaded(int32_t group);
// While the loader thread may still be making the group's sounds ready.
bool AudioGroups_IsLoading(int32_t group);
// Percent: 100 for group 0 and a loaded group, the loader's progress while loading, else 0.
int32_t AudioGroup_GetProgress(int32_t group);
// The group's name, "<undefined>" for none.
std::string AudioGroup_GetName(int32_t group);
// Soft-stops every voice of the group's sounds.
void Audio_GroupStopAll(int32_t group);
// The gain (over timeMs) of every sound of the group, in asset order.
void Audio_GroupSetGain(int32_t group, float gain, int32_t timeMs);
// No active voice plays a sound of the group and no sync group holds one.
bool Audio_GroupIsIdle(int32_t group);
// The first step of the audio tick: finishes loads and unloads.
void AudioGroups_Tick();
// Waits for every loader thread and empties the table.
void AudioGroups_Destroy();
