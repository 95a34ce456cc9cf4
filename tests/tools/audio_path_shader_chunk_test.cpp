// Sounds, audio groups and their data, paths and shaders from a manifest, read back from the
// container's bytes as the runner's loaders read them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "container_writer/manifest.h"
#include "container_writer/wave_tone.h"

namespace {

using namespace container_writer;

// Reads little-endian values at absolute offsets in the finished container. The number readers go
// through at(), so an offset past the end throws and fails the test instead of reading stray
// memory.
class Bytes {
public:
    explicit Bytes(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    uint32_t U32(size_t at) const
    {
        return uint32_t(m_bytes.at(at)) | uint32_t(m_bytes.at(at + 1)) << 8 | uint32_t(m_bytes.at(at + 2)) << 16 |
               uint32_t(m_bytes.at(at + 3)) << 24;
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    // Copies the bit pattern; a cast of the word would convert its numeric value instead.
    float F32(size_t at) const
    {
        const uint32_t word = U32(at);
        float value;
        std::memcpy(&value, &word, 4);
        return value;
    }
    // The two bytes are joined as an int and then narrowed, which restores the sign: 0xFF and 0xFF
    // give -1.
    int16_t I16(size_t at) const { return int16_t(m_bytes.at(at) | m_bytes.at(at + 1) << 8); }
    // The text whose offset is at `at`.
    std::string Text(size_t at) const { return reinterpret_cast<const char*>(m_bytes.data() + U32(at)); }
    // Takes exactly size bytes, for tags such as "RIFF" that have no terminator.
    std::string Raw(size_t at, size_t size) const { return std::string(m_bytes.begin() + long(at), m_bytes.begin() + long(at + size)); }

private:
    std::vector<uint8_t> m_bytes;
};

struct Built {
    // Bytes has no default constructor, so the member starts from an empty list.
    Bytes bytes{{}};
    std::vector<ChunkPlacement> chunks;
    // Gives the absolute payload offset of the first chunk with the tag. An absent chunk is
    // recorded as a failure, but the test goes on with offset 0.
    uint32_t Payload(const char* tag) const
    {
        for (const ChunkPlacement& c : chunks)
            if (c.tag == tag) return c.payloadOffset;
        ADD_FAILURE() << "no " << tag;
        return 0;
    }
};

// Runs a manifest through the writer and keeps the bytes together with the chunk positions. Its
// checks don't stop the test; after a failed build the bytes are empty and the first number read
// from them throws.
Built Build(const std::string& manifest)
{
    ContainerWriter w;
    std::string error;
    EXPECT_TRUE(BuildFromManifest(manifest, w, error)) << error;
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    // The placements are taken after Finish, which the call above has already run.
    return {Bytes(std::move(bytes)), w.Placements()};
}

TEST(AudioChunks, SoundsNameTheirGroupsAndTheirToneData)
{
    const Built b = Build(R"(audio_group audiogroup_default
audio_group audiogroup_music
sound snd_blip
  tone 440 0.25
  volume 0.5
sound -
sound snd_music
  kind 100
  type .ogg
  file snd_music.ogg
  group 1
sound snd_low
  tone 110 0.5
)");
    const uint32_t sond = b.Payload("SOND");
    ASSERT_EQ(b.bytes.U32(sond), 4u);
    // "sound -" keeps its slot with a zero offset, so the sounds after it keep their indices.
    EXPECT_EQ(b.bytes.U32(sond + 8), 0u);
    struct Expected {
        size_t slot;
        const char* name;
        int32_t kind;
        const char* type;
        const char* file;
        float volume;
        int32_t group;
        int32_t audio;
    };
    // The audio index counts only sounds with a tone: snd_low is sound 3 but audio 1, and
    // snd_music, which names a file, has -1. A tone brings kind 101 and type .wav without the
    // manifest saying so, and volume is 1 unless set.
    const Expected expected[] = {{0, "snd_blip", 101, ".wav", "", 0.5f, 0, 0},
                                 {2, "snd_music", 100, ".ogg", "snd_music.ogg", 1.0f, 1, -1},
                                 {3, "snd_low", 101, ".wav", "", 1.0f, 0, 1}};
    for (const Expected& e : expected) {
        const size_t entry = b.bytes.U32(sond + 4 + 4 * e.slot);
        EXPECT_EQ(b.bytes.Text(entry), e.name);
        EXPECT_EQ(b.bytes.I32(entry + 4), e.kind) << e.name;
        EXPECT_EQ(b.bytes.Text(entry + 8), e.type) << e.name;
        EXPECT_EQ(b.bytes.Text(entry + 12), e.file) << e.name;
        EXPECT_EQ(b.bytes.F32(entry + 20), e.volume) << e.name;
        EXPECT_EQ(b.bytes.I32(entry + 28), e.group) << e.name;
        EXPECT_EQ(b.bytes.I32(entry + 32), e.audio) << e.name;
    }
    const uint32_t agrp = b.Payload("AGRP");
    ASSERT_EQ(b.bytes.U32(agrp), 2u);
    // The table leads to the group's entry, whose first word is in turn the offset of the name,
    // hence two lookups.
    EXPECT_EQ(b.bytes.Text(b.bytes.U32(agrp + 4)), "audiogroup_default");
    EXPECT_EQ(b.bytes.Text(b.bytes.U32(agrp + 8)), "audiogroup_music");

    // Each AUDO entry is a wave file of its tone's length, with the tone's period.
    const uint32_t audo = b.Payload("AUDO");
    ASSERT_EQ(b.bytes.U32(audo), 2u);
    const std::pair<double, double> tones[] = {{440, 0.25}, {110, 0.5}};
    for (size_t i = 0; i < 2; ++i) {
        // An entry is a 4-byte length followed by the wave file itself.
        const size_t entry = b.bytes.U32(audo + 4 + 4 * i);
        const uint32_t length = b.bytes.U32(entry);
        const size_t wave = entry + 4;
        ASSERT_EQ(b.bytes.Raw(wave, 4), "RIFF");
        EXPECT_EQ(b.bytes.Raw(wave + 8, 4), "WAVE");
        EXPECT_EQ(b.bytes.U32(wave + 24), kToneSampleRate);
        // Offset 40 of the 44-byte wave header holds the size of the sample data in bytes, and a
        // sample takes two.
        const uint32_t samples = b.bytes.U32(wave + 40) / 2;
        EXPECT_EQ(samples, uint32_t(tones[i].second * kToneSampleRate));
        EXPECT_EQ(length, 44 + 2 * samples);
        // Rising zero crossings a period apart: count them over the whole tone.
        int crossings = 0;
        // Starts at 1 because each sample is compared with the one before it.
        for (uint32_t s = 1; s < samples; ++s)
            if (b.bytes.I16(wave + 44 + 2 * (s - 1)) < 0 && b.bytes.I16(wave + 44 + 2 * s) >= 0) ++crossings;
        // 440 Hz for 0.25 seconds is 110 periods, and 110 Hz for 0.5 seconds is 55. The margin
        // allows for the tone's start and end, where a crossing may not be counted.
        EXPECT_NEAR(crossings, tones[i].first * tones[i].second, 1.5) << i;
        int16_t loudest = 0;
        for (uint32_t s = 0; s < samples; ++s) loudest = std::max<int16_t>(loudest, b.bytes.I16(wave + 44 + 2 * s));
        // The peak is a third of full scale, about 10922.
        EXPECT_NEAR(loudest, 32767 / 3, 40);
        EXPECT_LT(std::abs(b.bytes.I16(wave + 44)), 200);   // faded in
    }
}

TEST(AudioChunks, PathsKeepTheirPointsAndSettings)
{
    const Built b = Build(R"(path path_a
  point 176 176
  point 176 240 50
path -
path path_ghost
  kind 1
  closed 1
  precision 5
  point 0 48
)");
    const uint32_t payload = b.Payload("PATH");
    ASSERT_EQ(b.bytes.U32(payload), 3u);
    EXPECT_EQ(b.bytes.U32(payload + 8), 0u);
    const size_t a = b.bytes.U32(payload + 4);
    EXPECT_EQ(b.bytes.Text(a), "path_a");
    // In order: kind, closed, precision and number of points. The manifest sets none of the first
    // three for path_a, so 0, 0 and 4 are the defaults.
    const int32_t settings[] = {0, 0, 4, 2};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b.bytes.I32(a + 4 + 4 * i), settings[i]);
    // Points are three floats each, starting 20 bytes into the entry. The first point gives only
    // two values, and its third is filled in as 100.
    const float points[] = {176, 176, 100, 176, 240, 50};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(b.bytes.F32(a + 20 + 4 * i), points[i]);
    // The third slot, as the empty path before it still takes up one.
    const size_t ghost = b.bytes.U32(payload + 12);
    const int32_t ghostSettings[] = {1, 1, 5, 1};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b.bytes.I32(ghost + 4 + 4 * i), ghostSettings[i]);
}

TEST(AudioChunks, ShadersCarryTheirGlslAndAttributes)
{
    const Built b = Build(R"(shader shd_a
  vertex
  | void main() { gl_Position = vec4(0.0); }
  fragment
  |uniform float strength;   # kept: a shader line is text
  |void main() {}
shader -
)");
    const uint32_t payload = b.Payload("SHDR");
    ASSERT_EQ(b.bytes.U32(payload), 2u);
    EXPECT_EQ(b.bytes.U32(payload + 8), 0u);
    const size_t s = b.bytes.U32(payload + 4);
    EXPECT_EQ(b.bytes.Text(s), "shd_a");
    EXPECT_EQ(b.bytes.U32(s + 4), 0x80000001u);   // type 1 with the version block
    // Text after the bar is kept as it stands, leading space included, and each line gets a
    // newline.
    EXPECT_EQ(b.bytes.Text(s + 16), " void main() { gl_Position = vec4(0.0); }\n");
    EXPECT_EQ(b.bytes.Text(s + 20), "uniform float strength;   # kept: a shader line is text\nvoid main() {}\n");
    EXPECT_EQ(b.bytes.Text(s + 24), "");   // no HLSL
    // The manifest names no attributes, so these three are supplied by the build. Their count
    // comes before the name offsets, which puts the next field at 44 + 3 * 4 = 56.
    EXPECT_EQ(b.bytes.U32(s + 40), 3u);
    EXPECT_EQ(b.bytes.Text(s + 44), "in_Position");
    EXPECT_EQ(b.bytes.Text(s + 48), "in_Colour");
    EXPECT_EQ(b.bytes.Text(s + 52), "in_TextureCoord");
    EXPECT_EQ(b.bytes.U32(s + 56), 2u);   // version
}

TEST(AudioChunks, FaultsNameTheirLine)
{
    // Lines count from 1. Zero is refused for both the frequency and the length of a tone, so both
    // ranges exclude their lower end.
    const std::pair<const char*, const char*> cases[] = {
        {"sound s\n  tone 440", "line 2: \"tone\" takes 2 values"},
        {"sound s\n  tone 0 1", "line 2: a tone is 0 to 11025 Hz for 0 to 600 seconds"},
        {"sound s\n  tone 440 0", "line 2: a tone is 0 to 11025 Hz"},
        {"sound s\n  pitch 2", "line 2: \"pitch\" is not a sound field"},
        {"path p\n  point 1", "line 2: \"point\" takes 2 to 3 values"},
        {"shader s\n| void main() {}", "line 2: a shader's '|' line before \"vertex\" or \"fragment\""},
        {"shader s\n  geometry", "line 2: \"geometry\" is not a shader field"},
        {"audio_group", "line 1: \"audio_group\" takes 1 values"},
    };
    for (const auto& [manifest, message] : cases) {
        // A new writer for each case keeps what a refused manifest left behind out of the next
        // one.
        ContainerWriter w;
        std::string error;
        EXPECT_FALSE(BuildFromManifest(manifest, w, error)) << manifest;
        // A substring match, so a case may give only the start of a message, as the second tone
        // case does.
        EXPECT_NE(error.find(message), std::string::npos) << manifest << "\n got: " << error;
    }
}

}  // namespace
