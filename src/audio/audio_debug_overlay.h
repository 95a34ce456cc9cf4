#pragma once
// The audio debug overlays, switched by bits of the debug-overlay flags word: 0x10 a table of the
// playing sound sources, 0x20 the state of one sync group. The frame's debug overlay pass draws
// them after everything else.
#include <cstdint>

constexpr uint32_t kAudioDebugOverlayBit = 0x10;
constexpr uint32_t kSyncGroupDebugOverlayBit = 0x20;

// audio_debug: the whole flags word becomes 0x10 when on, else 0.
void Audio_SetDebug(bool on);
// audio_sync_group_debug: the whole flags word becomes 0 for group -1, else 0x20; the group is the
// one the sync-group overlay shows.
void Audio_SetSyncGroupDebug(int32_t group);
// Draws the overlays whose bits are set.
void Audio_DrawDebugOverlays();

// One line per playing source from y = 100: its name, attached buffer, processed and queued
// buffer counts, gain (x 65536), sample offset, and a box per queued buffer with the play position
// marked in the first.
void AudioDebug_Draw();
// The shown sync group: its counts, a box per buffer queued on its source with the play position
// marked in the first, and one line per sound.
void Audio_DrawSyncDebug();
