// The high-score table: insertion order, the file's byte layout, reading it back from the save
// area, refusing damaged files, and the built-ins over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/value_string.h"
#include "io/file_test_support.h"
#include "platform/file_system.h"
#include "runner/builtins/hiscore_builtins.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/input/input_state.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Drives the high-score table through its built-ins and its own functions, and compares its file
// with bytes put together here by hand. `File` builds such a file from records with `PutWord`,
// which appends a word lowest byte first, and `Table` takes all places at once for comparison. The
// table is one global state, so the fixture renews it around each test, and a test that reads a
// file back also clears it first, so that the result can come only from the file.
void PutWord(Bytes& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}

// A file of the given records (name, score), its size word as given (or the true size when 0).
Bytes File(const std::vector<std::pair<std::string, int32_t>>& records, uint32_t storedSize = 0)
{
    Bytes bytes = {'H', 'I', 'S', 'C'};
    // Holds the place of the size word, which is known only after the records are written and is
    // filled in below.
    PutWord(bytes, 0);
    for (const auto& [name, score] : records) {
        PutWord(bytes, static_cast<uint32_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        // Names are padded with 0xF0 to a multiple of four bytes. "Alice" has 5 and gets 3; a name
        // of 4 gets none, because the outer remainder turns 4 - 0 into 0.
        bytes.insert(bytes.end(), (4 - name.size() % 4) % 4, 0xF0);
        PutWord(bytes, static_cast<uint32_t>(score));
    }
    // A stored size that differs from the true one makes a damaged file. 0 stands for the true
    // size, so a file with a stored size of 0 cannot be made this way.
    const uint32_t size = storedSize != 0 ? storedSize : static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return bytes;
}

std::vector<std::pair<std::string, int32_t>> Table()
{
    // Places count from 1, so the entry for place n is at index n - 1 of the result.
    std::vector<std::pair<std::string, int32_t>> table;
    for (int32_t place = 1; place <= kHighScoreEntries; ++place) table.emplace_back(HighScore_GetName(place), HighScore_GetValue(place));
    return table;
}

// Works in the save area that `FileTest` prepares, with a fresh table and the high-score built-ins
// registered.
class HighScoreTest : public file_test::FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        HighScore_State() = HighScoreState{};
        // A new state has ten entries without a name; the reset turns them into "<nobody>" with a
        // score of 0.
        HighScore_Reset();
        // The function table is emptied first, so that it holds only what the next line registers.
        Code_Function_FreeAll();
        HighScore_RegisterBuiltins();
    }
    void TearDown() override
    {
        // The result may still hold a string from the last call, so it is released while the rest
        // is still in place.
        result.SetUndefined();
        Code_Function_FreeAll();
        HighScore_State() = HighScoreState{};
        GameState_Get().score = 0;
        IO_ClearAll();
        FileTest::TearDown();
    }

    void Call(const char* name, std::vector<ScriptValue> args) { builtin_test::CallByName(result, name, nullptr, nullptr, args); }
    // Enters a score through the built-in, as a game would, and not through `HighScore_Add`. The
    // name is made into a string value for the call and released after it.
    void Add(const char* name, double score)
    {
        std::vector<ScriptValue> args(2);
        ScriptValue_SetString(args[0], name);
        args[1].SetReal(score);
        Call("highscore_add", args);
        for (ScriptValue& a : args) a.SetUndefined();
    }

    // Keeps the value of the last call, so a text read from it must be used before the next
    // `Call`.
    ScriptValue result{};
};

// A new score has to be strictly higher to pass an entry. "second" with 100 therefore lands below
// "first", and a score of 0 does not get past the empty entries, which have 0 themselves.
TEST_F(HighScoreTest, EqualScoresGoBelowAndOnlyHigherScoresEnter)
{
    Add("first", 100);
    Add("second", 100);
    Add("third", 50);
    Add("zero", 0);
    Add("negative", -5);
    const auto table = Table();
    EXPECT_EQ(table[0], (std::pair<std::string, int32_t>{"first", 100}));
    EXPECT_EQ(table[1], (std::pair<std::string, int32_t>{"second", 100}));
    EXPECT_EQ(table[2], (std::pair<std::string, int32_t>{"third", 50}));
    for (size_t i = 3; i < table.size(); ++i) EXPECT_EQ(table[i], (std::pair<std::string, int32_t>{"<nobody>", 0})) << i;
}

TEST_F(HighScoreTest, AnEleventhBetterScorePushesTheTenthOut)
{
    // The scores come in rising order, so each one enters at the top. At the end p100 is first and
    // p10 tenth, and the table is full.
    for (int32_t score = 10; score <= 100; score += 10) Add(("p" + std::to_string(score)).c_str(), score);
    EXPECT_EQ(HighScore_GetName(10), "p10");
    Add("late", 15);
    EXPECT_EQ(HighScore_GetName(10), "late");
    EXPECT_EQ(HighScore_GetValue(10), 15);
    // "late" took only the last place: p20 is higher than 15 and stays ninth.
    EXPECT_EQ(HighScore_GetName(9), "p20");
    Add("low", 12);   // not above the tenth
    EXPECT_EQ(HighScore_GetName(10), "late");
}

TEST_F(HighScoreTest, TheFileLayoutPadsNamesAndCountsItsOwnSize)
{
    HighScore_State() = HighScoreState{};   // ten entries without a name
    const Bytes empty = HighScore_Encode();
    // The header takes 8 bytes, and each of the ten nameless records is two words: 8 + 10 * 8 =
    // 88.
    EXPECT_EQ(empty.size(), 88u);
    EXPECT_EQ(empty, File(std::vector<std::pair<std::string, int32_t>>(10, {"", 0})));

    HighScore_Add("Alice", 0x01020304);
    const Bytes one = HighScore_Encode();
    // The record for "Alice" takes 4 bytes of length, 8 of padded name and 4 of score. The other
    // nine entries remain at 8 bytes each, which makes 96.
    ASSERT_EQ(one.size(), 8u + 16u + 9u * 8u);
    const Bytes record(one.begin() + 8, one.begin() + 24);
    const Bytes expected = {5, 0, 0, 0, 'A', 'l', 'i', 'c', 'e', 0xF0, 0xF0, 0xF0, 4, 3, 2, 1};
    EXPECT_EQ(record, expected);
    // The size of 96 fits in the lowest byte of the size word, so comparing that one byte is
    // enough.
    EXPECT_EQ(one[4], one.size());
}

// A score entered without a name (a name argument that is no string) keeps its place while the
// game runs, but its record carries neither a name nor the score.
TEST_F(HighScoreTest, AnEntryWithoutANameIsWrittenAsTwoZeroWords)
{
    std::vector<ScriptValue> args(2);
    args[0].SetReal(7);
    args[1].SetReal(70);
    Call("highscore_add", args);
    Add("Bo", 60);
    EXPECT_EQ(HighScore_GetValue(1), 70);
    EXPECT_EQ(HighScore_GetName(1), "");
    const Bytes bytes = HighScore_Encode();
    ASSERT_GE(bytes.size(), 28u);
    // The first record is all zero although its entry has 70 in memory.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 16), Bytes(8, 0));
    // The next record starts right after those 8 bytes: length 2, the name with two bytes of
    // padding, and the score of 60.
    const Bytes named = {2, 0, 0, 0, 'B', 'o', 0xF0, 0xF0, 60, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 28), named);
}

TEST_F(HighScoreTest, TheTableIsWrittenWhenChangedAndReadBack)
{
    HighScore_SaveIfChanged();   // unchanged: no file
    EXPECT_FALSE(fs::exists(save / "hiscore.dat"));
    Add("Zoë", 300);
    Add("Bob", 200);
    // Unlike an entry without a name, this one keeps its score in the file: its length is 0, but
    // the 100 is written and must come back.
    Add("", 100);   // a name of no bytes reads back as none
    HighScore_SaveIfChanged();
    ASSERT_TRUE(fs::exists(save / "hiscore.dat"));
    EXPECT_FALSE(HighScore_State().changed);
    const auto saved = Table();

    // The table in memory is wiped before loading, so equal tables prove that the file carried the
    // entries.
    HighScore_State() = HighScoreState{};
    HighScore_Reset();
    HighScore_Load();
    EXPECT_EQ(Table(), saved);
    EXPECT_FALSE(HighScore_State().changed);
    EXPECT_EQ(HighScore_GetName(3), "");
}

TEST_F(HighScoreTest, DamagedFilesAreRefusedOrReadUpToTheDamage)
{
    const std::vector<std::pair<std::string, int32_t>> records = {{"ann", 30}, {"bo", 20}, {"cy", 10}};
    Bytes foreign = File(records);
    foreign[0] = 'X';
    Bytes longName = File(records);
    // Each record here takes 12 bytes, a name of 2 or 3 being padded to 4, so the third starts at
    // 8 + 12 + 12 = 32. The bytes 0x2C and 0x01 make the length 0x012C, which is 300.
    longName[8 + 12 + 12] = 0x2C;   // third record's length: 300
    longName[8 + 12 + 12 + 1] = 0x01;
    Bytes negative = File(records);
    for (int i = 0; i < 4; ++i) negative[8 + 12 + 12 + i] = 0xFF;
    Bytes cutShort = File(records);
    cutShort.resize(cutShort.size() - 2);
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t placesRead;   // -1: the file is ignored
    };
    // A bad header or stored size rejects the whole file, while a bad record only ends the reading
    // and keeps those before it. The whole file is 44 bytes: a stored size of 200 is beyond it,
    // and one of 38 ends inside the third record, so two places are read.
    const Case cases[] = {
        {"whole", File(records), 3},
        {"foreign magic", foreign, -1},
        {"stored size beyond the file", File(records, 200), -1},
        {"shorter than its header", Bytes{'H', 'I', 'S'}, -1},
        {"a name longer than 256 bytes", longName, 2},
        {"a negative name length", negative, 2},
        {"a record ending beyond the stored size", File(records, 8 + 12 + 12 + 6), 2},
        {"a file cut inside a record", cutShort, -1},   // its stored size is beyond the file
    };
    for (const Case& c : cases) {
        HighScore_Reset();
        // Set on purpose to show what the load does with it: a file that is accepted, even in
        // part, clears the mark, and an ignored one leaves it alone.
        HighScore_State().changed = true;
        file_test::WriteFile(save / "hiscore.dat", std::string(c.bytes.begin(), c.bytes.end()));
        HighScore_Load();
        const auto table = Table();
        for (int32_t i = 0; i < 3; ++i) {
            const bool read = i < c.placesRead;
            EXPECT_EQ(table[i].first, read ? records[i].first : "<nobody>") << c.what << " place " << i + 1;
            EXPECT_EQ(table[i].second, read ? records[i].second : 0) << c.what << " place " << i + 1;
        }
        EXPECT_EQ(HighScore_State().changed, c.placesRead < 0) << c.what;
    }
}

TEST_F(HighScoreTest, AFileTooLargeToReadIsNotReplacedByTheTable)
{
    const fs::path file = save / "hiscore.dat";
    file_test::WriteFile(file, "HISC");
    // One byte over the limit is the smallest size that is refused. The file begins with the right
    // magic, so its size is what keeps it from being read.
    fs::resize_file(file, kFileReadLimit + 1);   // sparse: no disk
    HighScore_Load();
    Add("ann", 30);
    HighScore_SaveIfChanged();
    // The size and the first bytes together show that the save left the file as it was.
    EXPECT_EQ(fs::file_size(file), kFileReadLimit + 1);
    std::ifstream in(file, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "HISC");
    EXPECT_EQ(file_test::Printed("\"hiscore.dat\" was not read when it was loaded, so the changes are not written over it"), 1);
    EXPECT_EQ(HighScore_GetName(1), "ann");   // the table in memory keeps the change

    fs::remove(file);   // a missing file is written as before
    // A new state and another load, now with no file there, make the table writable again.
    HighScore_State() = HighScoreState{};
    HighScore_Reset();
    HighScore_Load();
    Add("bo", 20);
    HighScore_SaveIfChanged();
    EXPECT_EQ(file_test::ReadFile(file).size(), HighScore_Encode().size());
}

TEST_F(HighScoreTest, BuiltinsReadPlacesInsideTheTableOnly)
{
    Add("top", 5);
    struct Case {
        double place;
        double score;
        const char* name;
    };
    // An unused place inside the table gives "<nobody>", while 0, 11 and -3 lie outside places 1
    // to 10 and give an empty name. The score is 0 in both cases, so only the name tells them
    // apart.
    const Case cases[] = {{1, 5, "top"}, {2, 0, "<nobody>"}, {10, 0, "<nobody>"}, {0, 0, ""}, {11, 0, ""}, {-3, 0, ""}};
    for (const Case& c : cases) {
        Call("highscore_value", builtin_test::Reals({c.place}));
        EXPECT_EQ(builtin_test::RealResult(result, "highscore_value"), c.score) << c.place;
        Call("highscore_name", builtin_test::Reals({c.place}));
        ASSERT_TRUE(result.Is(ValueKind::String));
        EXPECT_STREQ(ScriptValue_GetText(result), c.name) << c.place;
    }
}

TEST_F(HighScoreTest, ClearingUsesTheEmptyEntryNameAndCurrentScoreEntersAsDefault)
{
    std::vector<ScriptValue> strings(3);
    // The second string is the name that empty entries get from the next clear on; the first is
    // the caption.
    for (auto [i, text] : {std::pair{0, "Best"}, std::pair{1, "---"}, std::pair{2, "Esc"}}) ScriptValue_SetString(strings[i], text);
    Call("highscore_set_strings", strings);
    for (ScriptValue& s : strings) s.SetUndefined();
    Call("highscore_clear", {});
    EXPECT_EQ(HighScore_GetName(7), "---");
    EXPECT_EQ(HighScore_State().caption, "Best");

    GameState_Get().score = 70;
    // The key is held in both input states, so the check below shows that entering the current
    // score also clears held keys.
    IO_MessageInput().keyHeld['X'] = 1;
    IO_FrameInput().keyHeld['X'] = 1;
    Call("highscore_add_current", {});
    EXPECT_EQ(HighScore_GetName(1), "DEFAULT");
    EXPECT_EQ(HighScore_GetValue(1), 70);
    EXPECT_FALSE(IO_IsKeyDown('X'));

    // 90 beats the 70 just entered, so the nameless entry goes to the top.
    Call("highscore_add", builtin_test::Reals({3, 90}));   // a name that is not a string: none
    EXPECT_EQ(HighScore_GetName(1), "");
    EXPECT_EQ(HighScore_GetValue(1), 90);
}

}  // namespace
