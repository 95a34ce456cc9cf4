#pragma once
// The legacy sound tests' kit: the SOND and AUDO chunks as the legacy table reads them, a fixture
// on the loopback device with the legacy table, the music and the rows of the legacy and CD
// built-ins, and a caller of those rows as scripts call them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_fakes.h"
#include "audio/audio_test_kit.h"
#include "audio/legacy/game_folder.h"
#include "core/byte_span.h"
#include "core/value.h"

namespace legacy_test {

struct LegacySpec {
    std::string name;
    int32_t kind = 0;
    std::string extension = ".wav";
    std::string fileName = "sound.wav";
    float volume = 1.0f;
    bool preload = true;
    std::vector<uint8_t> bytes;   // the AUDO entry
    bool present = true;          // false: an empty slot in the SOND list
};

struct LegacyChunks {
    std::vector<uint8_t> bytes;
    size_t sondOffset = 0, sondSize = 0, audoOffset = 0, audoSize = 0;
    ByteSpan Span() const { return ByteSpan{bytes.data(), bytes.size()}; }
};
// Sound i takes AUDO entry i.
LegacyChunks BuildLegacyChunks(const std::vector<LegacySpec>& sounds);

// A one-second 440 Hz mono tone at 44,100 Hz.
std::vector<uint8_t> Tone(double amplitude = 0.5);

class FixedGameFolder final : public GameFolderService {
public:
    std::string Path() override { return "/game/"; }
};

class LegacyTest : public audio_test::AudioTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the chunks and prepares the sounds as the game's start-up does.
    void Load(const std::vector<LegacySpec>& sounds);
    // Calls the row as the dispatcher does; an error it reports is kept for Reported().
    ScriptValue Call(const char* name, std::vector<ScriptValue> arguments);
    double CallReal(const char* name, std::vector<ScriptValue> arguments);
    // The message of the runtime error the last call reported, "" for none.
    std::string Reported() const { return m_reported; }
    void Ticks(int count);
    static ScriptValue R(double value) { return ScriptValue::MakeReal(value); }

    LegacyChunks m_legacyChunks;
    audio_test::FakeAudioFiles m_files;
    FixedGameFolder m_folder;
    std::string m_reported;
    bool m_savedHeadless = false;
};

}  // namespace legacy_test
