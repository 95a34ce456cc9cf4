// The audio debug overlays: their switches in the debug-overlay flags word, and what they draw for
// playing sources and for a sync group, recorded by a canvas that keeps every rectangle and text.
#include <AL/al.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_debug_overlay.h"
#include "audio/audio_gain.h"
#include "audio/audio_overlay_canvas.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/sync_group.h"
#include "audio/sync_groups.h"
#include "core/runner_options.h"

namespace audio_test {
namespace {

struct Rect {
    float x, y, width, height;
    uint32_t colour;
};
struct Text {
    float x, y;
    uint32_t outline, colour;
    std::string text;
};

// Text is 10 pixels a character on lines 20 high.
class RecordingCanvas final : public AudioOverlayCanvas {
public:
    // Installing happens in the constructor, so building the object is enough to receive what the
    // overlay draws; the destructor puts null back so that no pointer to a dead canvas stays
    // installed.
    RecordingCanvas() { AudioOverlay.Install(this); }
    ~RecordingCanvas() override { AudioOverlay.Install(nullptr); }
    void FillRect(float x, float y, float width, float height, uint32_t colour) override
    {
        rects.push_back({x, y, width, height, colour});
    }
    void PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* text) override
    {
        // Text keeps a std::string, so the characters are copied here and the caller may reuse its
        // buffer for the next line.
        texts.push_back({x, y, outline, colour, text});
    }
    // A fixed width makes the columns exact: "MMMMMMMM" measures 80 and "MMM" 30, whatever font a
    // real canvas would use.
    float TextWidth(const char* text) override { return 10.0f * float(std::strlen(text)); }
    float LineHeight() override { return 20.0f; }

    std::vector<Rect> rects;
    std::vector<Text> texts;
};

// The lowest byte is red and the next one green, so the 0xFFFF0000 expected for a paused group is
// neither of these.
constexpr uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u;

class AudioDebugOverlayTest : public AudioTest {
protected:
    // The flags word is a global that outlives the fixture; left set, it would switch an overlay
    // on in the next test.
    void TearDown() override
    {
        g_RunnerOptions.debugOverlayFlags = 0;
        AudioTest::TearDown();
    }
    // As a member the canvas is installed before SetUp and removed after TearDown, and its lists
    // start empty because each test gets a fresh fixture.
    RecordingCanvas m_canvas;
};

TEST_F(AudioDebugOverlayTest, EachSwitchReplacesTheWholeFlagsWord)
{
    // One call and the state expected right after it. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    struct Step {
        void (*call)();
        uint32_t flags;
        int32_t group;
    };
    // A bit that neither switch sets. The first step expects exactly 0x10, not 0x12, so a switch
    // that merely added its bit would fail.
    g_RunnerOptions.debugOverlayFlags = 0x2;
    // The steps run in order, each on the state the last one left. Audio_SetDebug keeps the chosen
    // group, so the third row still has 0 and the last still has 2. Group 0 is a real choice that
    // turns the flag on; -1 clears both the flag and the choice.
    const Step steps[] = {
        {[] { Audio_SetDebug(true); }, 0x10, -1},
        {[] { Audio_SetSyncGroupDebug(0); }, 0x20, 0},
        {[] { Audio_SetDebug(true); }, 0x10, 0},
        {[] { Audio_SetSyncGroupDebug(3); }, 0x20, 3},
        {[] { Audio_SetSyncGroupDebug(-1); }, 0x0, -1},
        {[] { Audio_SetSyncGroupDebug(2); }, 0x20, 2},
        {[] { Audio_SetDebug(false); }, 0x0, 2},
    };
    for (const Step& step : steps) {
        step.call();
        EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, step.flags);
        EXPECT_EQ(AudioState_Get().debugSyncGroup, step.group);
    }
}

TEST_F(AudioDebugOverlayTest, WithNoSourcePlayingTheSourceTableDrawsNothing)
{
    LoadSounds({{.name = "tone", .bytes = MakeWav(1, 44100, 16, 0.25, 441.0, 0.5)}});
    const int32_t voice = Audio_PlaySound(0, 1.0f, false);
    // The paused voice still exists, so this tells a table of playing sources from a table of all
    // voices: not even a heading may be drawn.
    Audio_PauseSound(voice);
    Audio_SetDebug(true);
    Audio_DrawDebugOverlays();
    EXPECT_TRUE(m_canvas.rects.empty());
    EXPECT_TRUE(m_canvas.texts.empty());
}

TEST_F(AudioDebugOverlayTest, APlayingSourceGetsALineOfNumbersAndABoxMarkedAtItsPosition)
{
    LoadSounds({{.name = "tone", .bytes = MakeWav(1, 44100, 16, 0.5, 441.0, 0.5)},
                {.name = "other", .bytes = MakeWav(1, 44100, 16, 0.5, 441.0, 0.5)}});
    Audio_PlaySound(0, 1.0f, false);
    const int32_t second = Audio_PlaySound(1, 1.0f, false);
    // Only the second voice is halved. The table prints gain in 65536ths, so the two lines must
    // read 65536 and 32768.
    Audio_SoundGain(second, 0.5f, 0);
    Render(11025);   // a quarter of the way through the half-second sounds
    Audio_SetDebug(true);
    Audio_DrawDebugOverlays();

    const auto& sources = AudioState_Get().sources;
    ALint buffer = 0;
    // Only the first source's buffer name is looked up; the empty string in the second expected
    // line means that column's text is not compared.
    alGetSourcei(sources[0], AL_BUFFER, &buffer);
    // Columns: name (+ the width of "MMMMMMMM" and 10), buffer (+ "MMMMMMMM"), processed and queued
    // (+ "MMM" each), gain (+ "MMMMM"), offset (+ "MMMMMMMM"), then the boxes.
    const float columns[] = {10, 100, 180, 210, 240, 290};
    // Each line makes seven texts, the six columns and the label inside the box. The check is
    // fatal because the loops below index the list by line * 7 + column.
    ASSERT_EQ(m_canvas.texts.size(), 2u * 7u);
    // The last column is the sample offset as eight hexadecimal digits: 11025 is 0x2b11.
    const std::string expected[2][6] = {
        {std::to_string(sources[0]), std::to_string(buffer), "0", "1", "65536", "00002b11"},
        {std::to_string(sources[1]), "", "0", "1", "32768", "00002b11"},
    };
    for (size_t line = 0; line < 2; ++line) {
        const float y = 100.0f + 20.0f * float(line);
        for (size_t column = 0; column < 6; ++column) {
            const Text& text = m_canvas.texts[line * 7 + column];
            EXPECT_EQ(text.x, columns[column]) << line << " " << column;
            EXPECT_EQ(text.y, y);
            EXPECT_EQ(text.colour, kWhite);
            EXPECT_EQ(text.outline, 0x0FF00000u);
            if (!expected[line][column].empty()) {
                EXPECT_EQ(text.text, expected[line][column]) << line << " " << column;
            }
        }
        // The columns end at 290 + 80 = 370, where the box starts. The label is one character, 10
        // wide, so starting at 410 it ends at 420, exactly where the marker stands.
        const Text& label = m_canvas.texts[line * 7 + 6];
        EXPECT_EQ(label.text, "0");
        EXPECT_EQ(label.x, 370.0f + 40.0f);
        EXPECT_EQ(label.colour, kRed);
    }
    // The rectangles come in pairs, a line's box and then its marker, so line n owns entries 2n
    // and 2n + 1.
    ASSERT_EQ(m_canvas.rects.size(), 4u);
    for (size_t line = 0; line < 2; ++line) {
        const Rect& box = m_canvas.rects[2 * line];
        const Rect& marker = m_canvas.rects[2 * line + 1];
        EXPECT_EQ(box.x, 370.0f);
        EXPECT_EQ(box.y, 100.0f + 20.0f * float(line));
        EXPECT_EQ(box.width, 100.0f);
        EXPECT_EQ(box.height, 20.0f);
        EXPECT_EQ(box.colour, kWhite);
        // 11025 of 22050 samples: half the box.
        EXPECT_EQ(marker.x, 370.0f + 50.0f);
        EXPECT_EQ(marker.width, 1.0f);
        EXPECT_EQ(marker.colour, kRed);
    }
}

TEST_F(AudioDebugOverlayTest, TheSyncGroupOverlayShowsTheGroupItsBuffersAndEachSound)
{
    // Both sounds hold the same bytes and differ only in file name, so the name is what tells
    // their lines apart in the overlay.
    LoadSounds({{.name = "a", .kind = kKindCompressed, .bytes = ReadFixture("tone_1khz_half_s_mono.ogg"),
                 .fileName = "tone_1khz_half_s_mono.ogg"},
                {.name = "b", .kind = kKindCompressed, .bytes = ReadFixture("tone_1khz_half_s_mono.ogg"),
                 .fileName = "quiet.ogg"}});
    // Sound 1 is silenced before it joins the group; its line is expected in red later on.
    Audio_SoundGain(1, 0.0f, 0);
    // Choosing a group that does not exist yet is allowed: the overlay then draws the count line
    // alone, with no buffers and no boxes.
    Audio_SetSyncGroupDebug(0);
    Audio_DrawDebugOverlays();
    ASSERT_EQ(m_canvas.texts.size(), 1u);
    EXPECT_EQ(m_canvas.texts[0].text, "Audio Sync Count 0") << "no group 0 yet";
    EXPECT_EQ(m_canvas.texts[0].x, 10.0f);
    EXPECT_EQ(m_canvas.texts[0].y, 100.0f);
    EXPECT_TRUE(m_canvas.rects.empty());

    const int32_t group = Audio_CreateSyncGroup(true);
    Audio_PlayInSyncGroup(group, 0);
    Audio_PlayInSyncGroup(group, 1);
    Audio_StartSyncGroup(group);
    const ALuint source = Audio_GetSyncGroup(group)->Source();
    // The group's thread queues both blocks before it starts the source: on a loaded machine the
    // queue can be seen full while the source has not started, and rendering would then not move it.
    const auto start = std::chrono::steady_clock::now();
    // Both conditions are needed, since either can be seen before the other. The zero starting
    // values force a first look, and the ten-second limit turns a stuck thread into a failed check
    // below instead of a hang.
    for (ALint queued = 0, state = 0; (queued < 2 || state != AL_PLAYING) &&
                                      std::chrono::steady_clock::now() - start < std::chrono::seconds(10);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
    Render(4096);   // a quarter of the first block of 8192 samples at half the device's rate
    // Only the texts need clearing: the first draw was checked to leave no rectangles, so the
    // three counted below all come from the next draw.
    m_canvas.texts.clear();
    Audio_DrawDebugOverlays();

    ASSERT_EQ(m_canvas.texts.size(), 4u);
    EXPECT_EQ(m_canvas.texts[0].text, "Audio Sync Count 1 Debug 0, 2 channels, 0 fails");
    EXPECT_EQ(m_canvas.texts[1].text, "2 buffers queued");
    // Lines are 20 high from 100, so 140 is two lines down, and the sounds follow at 180 and 200.
    EXPECT_EQ(m_canvas.texts[1].y, 140.0f);
    // Half a second at 22050 Hz is 11025 samples. The number in brackets fits the two queued
    // blocks: 2 * 8192 = 16384 samples, which is 5359 past one full length of the sound.
    EXPECT_EQ(m_canvas.texts[2].text,
              "Channel 0 : tone_1khz_half_s_mono.ogg : 11025 bytes 1 channels 22050 hz synclen 11025 (5359)");
    EXPECT_EQ(m_canvas.texts[2].y, 180.0f);
    EXPECT_EQ(m_canvas.texts[2].colour, kGreen);
    EXPECT_EQ(m_canvas.texts[3].text, "Channel 1 : quiet.ogg : 11025 bytes 1 channels 22050 hz synclen 11025 (5359)");
    EXPECT_EQ(m_canvas.texts[3].y, 200.0f);
    EXPECT_EQ(m_canvas.texts[3].colour, kRed) << "a silent sound";

    // Two block boxes and one marker: the block being played has the marker, the waiting one does
    // not. A quarter of a block is 25 pixels, so a box is 100 wide and the second, at 115, starts
    // 5 after the first ends.
    ASSERT_EQ(m_canvas.rects.size(), 3u);
    EXPECT_EQ(m_canvas.rects[0].x, 10.0f);
    EXPECT_EQ(m_canvas.rects[0].y, 140.0f);
    EXPECT_EQ(m_canvas.rects[0].colour, kWhite);
    EXPECT_NEAR(m_canvas.rects[1].x, 10.0f + 25.0f, 1.0f) << "2048 of the block's 8192 samples";
    EXPECT_EQ(m_canvas.rects[1].colour, kRed);
    EXPECT_EQ(m_canvas.rects[2].x, 115.0f);

    Audio_PauseSyncGroup(group);
    const auto pauseStart = std::chrono::steady_clock::now();
    // The source is not taken to be paused as soon as the call returns, so its state is polled,
    // again for ten seconds at most. Zero is no OpenAL source state, so the loop looks at least
    // once.
    for (ALint state = 0; state != AL_PAUSED && std::chrono::steady_clock::now() - pauseStart < std::chrono::seconds(10);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
    m_canvas.texts.clear();
    Audio_DrawDebugOverlays();
    ASSERT_EQ(m_canvas.texts.size(), 4u);
    // Paused wins over both other colours: sound 1 still has gain 0, yet its line is no longer
    // red.
    EXPECT_EQ(m_canvas.texts[2].colour, 0xFFFF0000u) << "a paused group's sounds";
    EXPECT_EQ(m_canvas.texts[3].colour, 0xFFFF0000u);
}

}  // namespace
}  // namespace audio_test
