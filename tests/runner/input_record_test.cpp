/*
 * Checks the fixed-size binary record that holds one frame's input, and the recording and playing
 * back of whole runs through a file. The first tests turn an InputState into bytes and back in
 * memory, with no input running. The file tests start the input through StartRun, which sets the
 * global options first because the input takes its mode and file name from them at set-up. While
 * recording, IO_Update copies the window side to the frame state and adds one record; during
 * playback it fills the frame state from the next record and leaves the window side out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input_start.h"
#include "core/runner_options.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_record.h"
#include "runner/input/input_state.h"

namespace {

namespace fs = std::filesystem;

// Also used to compare two states: equal records mean that every recorded field is equal, whatever
// padding the struct has.
std::vector<uint8_t> Record(const InputState& s)
{
    std::vector<uint8_t> bytes(kInputRecordSize);
    InputRecord_Write(s, bytes.data());
    return bytes;
}

int32_t I32At(const std::vector<uint8_t>& b, size_t at)
{
    // Lowest byte first, so F9 FF FF FF reads as -7. The top byte is made unsigned before the
    // shift because 128 or more shifted by 24 does not fit an int.
    return int32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24));
}

TEST(InputRecordTest, FieldsLandAtTheirOffsets)
{
    InputState s;
    s.lastChar = 0x1234;
    s.keyboardString[0] = 'h';
    // Index 1024 is the last unit. The string takes 1025 units of 2 bytes, from offset 2 up to
    // 2052, where the last key begins.
    s.keyboardString[1024] = 0;
    s.lastKey = -7;
    s.currentKey = 200;
    s.keyHeld[1] = 1;
    s.keyReleased[2] = 1;
    s.keyPressed[255] = 1;
    s.lastMouseButton[9] = 3;
    s.mouseButton[0] = 2;
    s.mouseHeld[29] = 1;
    s.mouseReleased[0] = 1;
    s.mousePressed[1] = 1;
    s.wheelUp[9] = 1;
    s.wheelDown[0] = 1;
    s.cursorX = -100;
    s.cursorY = 70000;
    s.mouseX = 5;
    s.mouseY = -6;
    const auto b = Record(s);
    EXPECT_EQ(b[0] | (b[1] << 8), 0x1234);
    EXPECT_EQ(b[2], 'h');
    EXPECT_EQ(I32At(b, 2052), -7);
    EXPECT_EQ(I32At(b, 2056), 200);
    // The 256-byte key tables follow one another as held, released, pressed: 2060, 2316, 2572. The
    // three mouse tables keep the same order with 30 bytes each.
    EXPECT_EQ(b[2060 + 1], 1);
    EXPECT_EQ(b[2316 + 2], 1);
    EXPECT_EQ(b[2572 + 255], 1);
    // Entry 9 of a table of 4-byte numbers lies 9 * 4 = 36 bytes in.
    EXPECT_EQ(I32At(b, 2828 + 36), 3);
    EXPECT_EQ(I32At(b, 2868), 2);
    EXPECT_EQ(b[2908 + 29], 1);
    EXPECT_EQ(b[2938], 1);
    EXPECT_EQ(b[2968 + 1], 1);
    EXPECT_EQ(b[2998 + 9], 1);
    EXPECT_EQ(b[3008], 1);
    // The record is packed: the two 10-byte wheel tables end at 3018, which is no multiple of 4,
    // and the cursor follows without padding. Copying the struct as a whole would not give this
    // layout.
    EXPECT_EQ(I32At(b, 3018), -100);
    EXPECT_EQ(I32At(b, 3022), 70000);
    EXPECT_EQ(I32At(b, 3026), 5);
    EXPECT_EQ(I32At(b, 3030), -6);

    InputState back;
    ASSERT_TRUE(InputRecord_Read(b.data(), back));
    EXPECT_EQ(Record(back), b);
    // The length has no place in the record. Reading finds it from the terminator: 'h' and then 0
    // give 1.
    EXPECT_EQ(back.keyboardStringLength, 1);
}

// Every field reads back as the file holds it, values no window would give included.
TEST(InputRecordTest, FieldsReadAsTheFileHoldsThem)
{
    InputState s;
    s.currentKey = 5;
    const auto good = Record(s);
    struct Case { const char* what; size_t at; uint8_t value; };
    // Each case changes one byte of a good record. Offset 2057 is the second byte of the current
    // key, so a 1 there adds 256 to the 5 already stored.
    const Case cases[] = {
        {"key flag 2", 2060, 2},
        {"mouse flag 255", 2968, 255},
        {"wheel flag 7", 3008, 7},
        {"current key 256", 2057, 1},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        bytes[c.at] = c.value;
        InputState back;
        ASSERT_TRUE(InputRecord_Read(bytes.data(), back)) << c.what;
        EXPECT_EQ(Record(back), bytes) << c.what;
    }
    auto held = good;
    held[2060 + 65] = 2;
    InputState back;
    ASSERT_TRUE(InputRecord_Read(held.data(), back));
    // The flag stays 2 and is not turned into 1; otherwise writing the state again would not give
    // the same bytes.
    EXPECT_EQ(back.keyHeld[65], 2);
    EXPECT_EQ(back.currentKey, 5);
}

TEST(InputRecordTest, StringWithoutItsTerminatorIsRefusedAndLeavesTheStateAlone)
{
    auto bad = Record(InputState{});
    // Puts an 'x' in the low byte of all 1025 units, the last one at offset 2050 included, so no
    // unit is zero.
    for (size_t i = 2; i < 2052; i += 2) bad[i] = 'x';
    InputState target;
    // A mark that shows whether a refused record has touched the state.
    target.lastKey = 99;
    EXPECT_FALSE(InputRecord_Read(bad.data(), target));
    EXPECT_EQ(target.lastKey, 99);
}

class InputRecordFileTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time from sharing a file.
    fs::path path = fs::path(::testing::TempDir()) / ("input_record_" + std::to_string(::getpid()) + ".bin");
    void TearDown() override
    {
        // The input is shut down first, so the file is no longer in use when it is removed.
        IO_Shutdown();
        g_RunnerOptions = RunnerOptions{};
        fs::remove(path);
    }
    void StartRun(bool record)
    {
        // Ends the run before, and with it its file, before the options change. Recording and
        // playing back one path needs this order.
        IO_Shutdown();
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.record = record;
        g_RunnerOptions.playback = !record;
        g_RunnerOptions.inputFileName = path.string();
        runner_test::StartInput();
    }
    // Stands in for the window's messages, with values that differ from frame to frame so that a
    // swapped or repeated record shows. Nothing is released, so held keys add up: after frame 5
    // the keys 0 to 5 are held. The typed text grows by one letter a frame, "abc" at frame 2, and
    // its terminator and length move along with it.
    static void WindowFrame(int frame)
    {
        InputState& m = IO_MessageInput();
        m.keyHeld[frame % 256] = 1;
        m.keyPressed[(frame * 7) % 256] = 1;
        m.currentKey = frame % 256;
        m.lastKey = frame;
        m.mouseX = frame * 3;
        m.mouseY = -frame;
        m.mousePressed[frame % 3] = 1;
        m.wheelUp[0] = frame & 1;
        m.lastChar = uint16_t(0x4E00 + frame);
        m.keyboardString[frame] = uint16_t('a' + frame);
        m.keyboardString[frame + 1] = 0;
        m.keyboardStringLength = frame + 1;
    }
};

TEST_F(InputRecordFileTest, PlaybackReproducesEveryRecordedFrameByteForByte)
{
    constexpr int kFrames = 6;
    std::vector<std::vector<uint8_t>> seen;
    StartRun(true);
    ASSERT_EQ(IO_RecordFile().Mode(), InputRecordMode::Record);
    for (int f = 0; f < kFrames; ++f) {
        WindowFrame(f);
        IO_Update();
        seen.push_back(Record(IO_FrameInput()));
    }
    IO_Shutdown();
    // One record per IO_Update: the copy made in StartInput adds none. The size is read after the
    // shutdown, when all records have been written out.
    ASSERT_EQ(fs::file_size(path), kFrames * kInputRecordSize);

    StartRun(false);
    ASSERT_EQ(IO_RecordFile().Mode(), InputRecordMode::Playback);
    for (int f = 0; f < kFrames; ++f) {
        IO_MessageInput().keyHeld[200] = 1;   // the window's input is ignored during playback
        IO_Update();
        // The key 200 set above is in no recorded frame, so any leak from the window side would
        // break this comparison.
        EXPECT_EQ(Record(IO_FrameInput()), seen[f]) << "frame " << f;
    }
    // Past the end: the edges are cleared, the held keys of the last record stay.
    IO_Update();
    // The last frame is 5, so the key pressed in it is 5 * 7 = 35, and the key held since then is
    // 5.
    EXPECT_FALSE(IO_IsKeyPressed(((kFrames - 1) * 7) % 256));
    EXPECT_TRUE(IO_IsKeyDown(kFrames - 1));
}

// A cut-off or damaged record ends the playback as the end of the file does: nothing more is
// read, and the window's input does not take over.
TEST_F(InputRecordFileTest, TruncatedOrDamagedPlaybackFilesEndAtTheirFirstBadRecord)
{
    InputState s;
    s.keyHeld[5] = 1;
    auto bytes = Record(s);
    // One byte short of two records, so the second cannot be read whole. The added bytes are zero:
    // if it were taken all the same, key 5 would go up.
    bytes.resize(kInputRecordSize * 2 - 1, 0);   // one whole record and a cut-off one
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    StartRun(false);
    ASSERT_EQ(IO_RecordFile().Mode(), InputRecordMode::Playback) << "the whole records play";
    IO_Update();
    EXPECT_TRUE(IO_IsKeyDown(5));
    for (int frame = 0; frame < 2; ++frame) {   // the cut-off record, then past it
        IO_MessageInput().keyHeld[200] = 1;
        IO_MessageInput().keyPressed[201] = 1;
        IO_Update();
        EXPECT_EQ(IO_RecordFile().Mode(), InputRecordMode::Playback) << "frame " << frame;
        EXPECT_TRUE(IO_IsKeyDown(5)) << "the last whole record's held keys stay, frame " << frame;
        EXPECT_FALSE(IO_IsKeyDown(200)) << "frame " << frame;
        EXPECT_FALSE(IO_IsKeyPressed(201)) << "frame " << frame;
    }
    // From here on `s` holds no key, for the second file.
    s.keyHeld[5] = 0;

    auto damaged = Record(s);
    auto second = Record(s);
    for (size_t i = 2; i < 2052; i += 2) second[i] = 'x';   // a string without its terminator
    // A good record followed by one that has the full length but is refused for its content.
    damaged.insert(damaged.end(), second.begin(), second.end());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged.data()), damaged.size());
    StartRun(false);
    ASSERT_EQ(IO_RecordFile().Mode(), InputRecordMode::Playback);
    IO_Update();
    EXPECT_EQ(IO_RecordFile().Mode(), InputRecordMode::Playback);
    IO_MessageInput().keyHeld[200] = 1;
    IO_Update();   // the damaged record ends playback; the state keeps the good record's values
    EXPECT_EQ(IO_RecordFile().Mode(), InputRecordMode::Playback);
    EXPECT_FALSE(IO_IsKeyDown(0));
    EXPECT_FALSE(IO_IsKeyDown(200));
}

TEST_F(InputRecordFileTest, MissingPlaybackFileLeavesPlaybackOff)
{
    // TearDown removes the file after each test, so there is none at this path.
    StartRun(false);
    EXPECT_EQ(IO_RecordFile().Mode(), InputRecordMode::Off);
    IO_MessageInput().keyPressed[3] = 1;
    IO_Update();
    // With the mode off, the window's input reaches the frame as in a normal run.
    EXPECT_TRUE(IO_IsKeyPressed(3));
}

}  // namespace
