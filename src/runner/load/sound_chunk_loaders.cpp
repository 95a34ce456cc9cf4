/*
 * Routes the sound chunks to their tables and turns a refused chunk into a damage report and a
 * false result. SOND and AUDO ask the same option, so a game's sound records and the data for them
 * end up in the same sound system. A change to that choice has to reach both loaders.
 */
#include "runner/load/sound_chunk_loaders.h"

#include "audio/audio_system.h"
#include "audio/legacy/legacy_sounds.h"
#include "runner/load/game_options.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/container.h"

namespace {

// The sounds of a game that keeps to the legacy sound system go to its table instead.
bool UsesAudioSystem() { return GameOptions_Get().Has(kOptionNewAudio); }

bool LoadSounds(const ByteSpan& data, size_t offset, size_t size)
{
    if (!UsesAudioSystem()) {
        if (Sound_Init(data, offset, size)) return true;
        Chunk_ReportDamage("SOND", "a legacy sound record lies outside the game data");
        return false;
    }
    if (Audio_Load(data, offset, size)) return true;
    Chunk_ReportDamage("SOND", "a sound record lies outside the game data");
    return false;
}

// Ignores the option that the two other loaders test: group records go to AudioGroup_Load even in
// a game on the legacy sound system.
bool LoadGroups(const ByteSpan& data, size_t offset, size_t size)
{
    if (AudioGroup_Load(data, offset, size)) return true;
    Chunk_ReportDamage("AGRP", "a group record lies outside the game data");
    return false;
}

bool LoadSoundData(const ByteSpan& data, size_t offset, size_t size)
{
    // Has to branch as LoadSounds does, or data would go to a system that was given no records.
    if (!UsesAudioSystem()) {
        if (Wave_Init(data, offset, size)) return true;
        Chunk_ReportDamage("AUDO", "a legacy sound's data lies outside the game data");
        return false;
    }
    if (Audio_WAVs(data, offset, size, 0)) return true;
    Chunk_ReportDamage("AUDO", "a sound's data lies outside the game data");
    return false;
}

}  // namespace

void Audio_ConnectChunkLoaders()
{
    Runner_SetChunkLoader("SOND", LoadSounds);
    Runner_SetChunkLoader("AGRP", LoadGroups);
    Runner_SetChunkLoader("AUDO", LoadSoundData);
}
