// Pushes of texts the game data's string table does not hold: an index past the table, a table of
// no entries, an entry that lies outside the game data or outside the table's own chunk. Each
// pushes the empty text when it runs; the load says so, naming the code entry and the string.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../../fuzz/container_harness.h"
#include "container_writer/container_writer.h"
#include "runner/app/game_pass.h"
#include "runner_test_support.h"
#include "script/bytecode/opcodes.h"

namespace {

using namespace container_writer;
using Bytes = std::vector<uint8_t>;

uint32_t ReadU32(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}
void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Code entry "a" pushes "gel" as the assembler writes it, then string `index` as a raw push. The
// string table is the last chunk, or with `tableFirst` the one after the header, followed by the code.
Bytes Game(uint32_t index, uint32_t& stringsOffset, bool tableFirst)
{
    char push[64];
    std::snprintf(push, sizeof push, ".word 0x%08X\n.word %u\n",
                  VM_Word(VMOp::Push, VMType::String, 0, 0, kVMOperandBit | kVMOneTypeBit), index);
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .roomOrder = {0}});
    if (tableFirst) w.PlaceStringTable();
    w.Bytecode({.entries = {{.name = "a", .source = std::string("push.s \"gel\"\npopz.s\n") + push + "popz.s\nexit.i"}}});
    Bytes bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    stringsOffset = w.FindPlacement("STRG")->headerOffset + 8;   // the count, then the entries
    return bytes;
}

void Load(const Bytes& bytes)
{
    g_RunnerOptions.launchedByPlayer = true;
    g_RunnerOptions.exitGamePath = "x";
    ContainerHarness_Run(bytes.data(), bytes.size());
}

TEST(BytecodeStringsTest, APushOfAStringTheTableDoesNotHoldIsReportedAtLoad)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    struct Case {
        const char* name;
        uint32_t index;
        std::function<void(Bytes&, uint32_t)> damage;   // given the STRG count's offset
        std::function<std::string(const Bytes&, uint32_t)> line;   // "" for none
        bool tableFirst = false;
    };
    const Case cases[] = {
        {"a string the table holds", 0, [](Bytes&, uint32_t) {}, [](const Bytes&, uint32_t) { return std::string(); }},
        {"an index past the table", 1000000, [](Bytes&, uint32_t) {},
         [](const Bytes& bytes, uint32_t strings) {
             return "Code a pushes string 1000000, past the end of the string table, which holds " +
                    std::to_string(ReadU32(bytes, strings)) + "\n";
         }},
        {"a table of no entries", 0, [](Bytes& bytes, uint32_t strings) { PutU32(bytes, strings, 0); },
         [](const Bytes&, uint32_t) { return std::string("Code a pushes string 0, past the end of the string table, which holds 0\n"); }},
        {"an entry outside the game data", 0, [](Bytes& bytes, uint32_t strings) { PutU32(bytes, strings + 4, 0xFFFFFF00u); },
         [](const Bytes&, uint32_t) { return std::string("Code a pushes string 0, which lies outside the game data\n"); }},
        {"an entry at the last offset there is", 0, [](Bytes& bytes, uint32_t strings) { PutU32(bytes, strings + 4, 0xFFFFFFFFu); },
         [](const Bytes&, uint32_t) { return std::string("Code a pushes string 0, which lies outside the game data\n"); }},
        // The next chunk's bytes hold a zero soon enough to read as a text.
        {"an entry past the string table's end", 0,
         [](Bytes& bytes, uint32_t strings) { PutU32(bytes, strings + 4, strings + ReadU32(bytes, strings - 4)); },
         [](const Bytes&, uint32_t) { return std::string("Code a pushes string 0, which lies outside the string table\n"); },
         true},
        {"a string the table holds, the table first", 0, [](Bytes&, uint32_t) {},
         [](const Bytes&, uint32_t) { return std::string(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t strings = 0;
        Bytes bytes = Game(c.index, strings, c.tableFirst);
        ASSERT_FALSE(bytes.empty());
        c.damage(bytes, strings);
        console.Clear();
        Load(bytes);
        const std::string line = c.line(bytes, strings);
        ASSERT_TRUE(console.Contains("Code_Load()")) << console.Text();
        if (line.empty())
            EXPECT_FALSE(console.Contains("pushes string")) << console.Text();
        else
            EXPECT_TRUE(console.Contains(line)) << console.Text();
    }
    GamePass_End();
}

}  // namespace
