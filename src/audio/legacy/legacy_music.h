#pragma once
// The legacy sound system's music: one file at a time played by the command set's music player
// (mci.h) under the alias MediaFile<n>, n counting up with every file opened. MIDI music plays as
// the MP3 file of the same name. Its volume fades in frames like the sounds' but is not kept
// within 0 and 1.
#include <cstdint>
#include <string>

#include "core/pass_slot.h"

struct LegacyMusicState {
    std::string currentName;   // empty when no music was started
    float volume = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
    int32_t alias = 0;         // 0 when no music file is open
};
extern constinit PassSlot<LegacyMusicState> LegacyMusicPass;

// Opens and plays the file: a path starting with '/' or '\' as it is, else inside the game's folder.
// A step that fails prints its line and the later steps still run.
void MP3_Play(const std::string& path, bool loop);
// Nothing when no file is open or it is neither playing nor paused (a file that finished by itself
// stays open); else it goes back to the start, stops and closes.
void MP3_Stop();
// The volume (1 is full) of the open file.
void MP3_SetVolume(float volume);
// The open file is playing or paused / is playing.
bool MP3_IsActive();
bool MP3_IsPlaying();

// The music of the legacy sounds: stops what plays, then plays the file (a MIDI name's MP3 file).
void LegacyMusic_PlayMP3(const std::string& name, bool loop);
void LegacyMusic_PlayMIDI(const std::string& name, bool loop);
void LegacyMusic_Stop();
bool LegacyMusic_Playing();
// Fades the music volume to `volume` over `milliseconds` counted in frames.
void LegacyMusic_SetVolume(double volume, int32_t milliseconds);
float LegacyMusic_Volume();
// The alias number of the file open now, 0 when none.
int32_t LegacyMusic_Alias();
// One frame of the music's fade.
void LegacyMusic_Tick();

// No music, volume 1, alias 0, every music file closed.
void LegacyMusic_ResetState();
