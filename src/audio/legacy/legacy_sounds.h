#pragma once
// The legacy sound system's table of sound assets, read from the SOND and AUDO chunks when the game
// does not use the audio system, and sounds added from files while the game runs. A sound is loaded
// into the hardware layer (sound_hardware.h) when it is prepared (preload) or first used. Kinds 0
// and 2 are samples; kind 1 plays through the music when its file is an MP3 or MIDI file; kind 3
// makes no buffer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_span.h"
#include "core/pass_slot.h"

class CByteStream;

struct CLegacySound {
    int32_t kind = -1;
    std::string extension;
    std::string fileName;
    std::unique_ptr<CByteStream> stream;   // the file's bytes, for sounds added from files
    bool preload = true;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t handle = -1;                   // the sound-list entry, -1 while not loaded
    const uint8_t* waveData = nullptr;     // the AUDO entry's bytes, after its length word
    size_t waveSize = 0;
    int32_t waveIndex = -1;

    CLegacySound();
    ~CLegacySound();
    // Back to the values above, the texts and the stream freed, the handle forgotten.
    void Clear();
    // Fills the sound from a file found among the save area's or the game's files; false when
    // there is no such file (the sound is left cleared).
    bool LoadFromFile(const char* file, int32_t kind, bool preload);
    // Loads into the hardware layer; the handle, or -1 when there is nothing to load.
    int32_t Load();
    // The handle, loading first when the sound is not loaded.
    int32_t GetHandle() { return handle >= 0 ? handle : Load(); }
    // Forgets the handle; the hardware sound stays in the sound list as it is (a playing one plays
    // on), and the next use loads a new one.
    void Discard() { handle = -1; }
};

struct LegacySoundTable {
    std::vector<std::unique_ptr<CLegacySound>> sounds;
    std::vector<std::string> names;
    // The file name of the sound now playing as the music; empty when none.
    std::string musicSound;
};
extern constinit PassSlot<LegacySoundTable> LegacySoundsPass;

// Empties the table; runs before the chunks are read.
void Sound_Clear();
// SOND: the table's slots and names (an offset of 0 leaves a slot empty). False when a record lies
// outside the container.
bool Sound_Init(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize);
// AUDO: points every sound at the entry of its wave index (none for an index outside the list or
// an entry offset of 0). False when an entry lies outside the container.
bool Wave_Init(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize);
// Loads every sound whose preload flag is set.
void LegacySound_Prepare();

int32_t Sound_Count();
bool Sound_Exists(int32_t index);
// The sound, or null for an index outside the table or an empty slot.
CLegacySound* Sound_Get(int32_t index);
// "<undefined>" for an invalid index or an empty slot.
const char* Sound_GetName(int32_t index);
// The first index whose slot holds a sound of exactly that name, or -1.
int32_t Sound_Find(const char* name);
// A new last slot named `file`; its index, or -1 (the slot stays, named, with a cleared sound) when
// the file is not found.
int32_t Sound_Add(const char* file, int32_t kind, bool preload);
// A new sound from the file in the slot (its name kept); false for an index outside the table or a
// file not found.
bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload);
// Empties the slot; false when it is invalid or already empty.
bool Sound_Delete(int32_t index);

// Plays, stops and asks a sound by its file name and handle: a file name ending ".mp3", ".mid" or
// ".midi" goes to the music; others to the handle's hardware sound.
void LegacySound_Loop(const std::string& fileName, int32_t handle, bool loop);
void LegacySound_Stop(const std::string& fileName, int32_t handle);
bool LegacySound_IsPlaying(const std::string& fileName, int32_t handle);
// Stops every hardware sound, then the music.
void LegacySound_StopAll();
// Fades the handle's sound (the music for a music entry) to the volume over the time.
void LegacySound_SetVolume(int32_t handle, double volume, int32_t milliseconds);
void Sound_SetMasterVolume(float volume);

// The legacy layer's part of the frame's sound tick: fades of the sounds and the music.
void LegacySound_Tick();

// The table, the sound list, the music and the music files at process start.
void LegacySound_ResetState();
