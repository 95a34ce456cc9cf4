#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/container_harness.h"
#include "container_writer/container_writer.h"
#include "core/error_report.h"
#include "core/gc_object_table.h"
#include "core/memory_manager.h"
#include "core/core_process.h"
#include "core/script_value_pool.h"
#include "draw/path_table.h"
#include "draw/sprite_table.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"
#include "runner/rooms/layer_pools.h"
#include "runner_test_support.h"
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;

// Memory-manager blocks in use: heap blocks and pooled blocks (which the leak checker cannot see).
uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t i = 0; i < 5; ++i) blocks += MemoryManager::PoolStats(i).used;
    return blocks;
}

// Replays every input the container fuzzer kept (tests/fuzz_corpus/container): under the
// sanitizers of the test build, any fault the fuzzer once found shows up here again.
TEST(ContainerCorpusTest, ReaderRunsOverEveryKeptInputWithoutFaultOrLeak)
{
    const fs::path corpus = fs::path(test_support::SourceDir()) / "tests" / "fuzz_corpus" / "container";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    // A first run of an empty container and one of a container whose global object has variable
    // slots: freed script objects stay on the object free list for reuse (with their slots), so the
    // count settles after them.
    static const uint8_t kEmpty[] = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    ContainerHarness_Run(kEmpty, sizeof kEmpty);
    container_writer::ContainerWriter withVariables;
    withVariables.Gen8({.formatVersion = 15});
    withVariables.Bytecode({.entries = {{.name = "warm_up", .source = "push.v global.g\npush.v self.i\nexit.i"}}});
    const std::vector<uint8_t> warmUp = withVariables.Finish();
    ASSERT_FALSE(warmUp.empty()) << withVariables.Error();
    ContainerHarness_Run(warmUp.data(), warmUp.size());
    // And one of an object-model game: its built-in objects take the first block of the slot-cell
    // pool, which the pool keeps for the rest of the process, and grow the collector's table.
    container_writer::ContainerWriter objectModel;
    objectModel.Gen8({.formatVersion = 15, .infoFlags = 0x8000});
    const std::vector<uint8_t> objectModelWarmUp = objectModel.Finish();
    ASSERT_FALSE(objectModelWarmUp.empty()) << objectModel.Error();
    ContainerHarness_Run(objectModelWarmUp.data(), objectModelWarmUp.size());
    ASSERT_GT(CoreProcess_Get().valuePool.BlockCount(), 0) << "the object-model warm-up built its objects";
    // The layer pools, made by the first container that reads room layers, last for the whole run.
    LayerPools_Init();
    const uint64_t blocksBefore = BlocksInUse();
    const int32_t cellsBefore = CoreProcess_Get().valuePool.UsedCount();
    const int32_t objectsBefore = GCObjectTable::Count();

    size_t inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ContainerHarness_Run(bytes.data(), bytes.size());
        EXPECT_EQ(BlocksInUse(), blocksBefore) << "blocks left behind by " << entry.path();
        // The pooled slot cells and the collector's table entries are not blocks of their own.
        EXPECT_EQ(CoreProcess_Get().valuePool.UsedCount(), cellsBefore) << "slot cells left behind by " << entry.path();
        EXPECT_EQ(GCObjectTable::Count(), objectsBefore) << "script objects left behind by " << entry.path();
        ++inputs;
    }
    EXPECT_GE(inputs, 10u) << "the corpus holds the fuzzer's inputs";
}

// The asset tables hold names inside the game data: a container loaded after one with paths,
// fonts, sprites and shaders, but holding none itself, must not list the earlier names when it
// builds its resource object (under the sanitizers a name read from the freed data shows up).
TEST(ContainerCorpusTest, AnObjectModelGameLoadedAfterAnotherListsOnlyItsOwnAssets)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    container_writer::ContainerWriter first;
    first.Gen8({.formatVersion = 15});
    container_writer::SpriteRecord dot{.name = "spr_earlier", .width = 2, .height = 2, .boxMode = 1};
    dot.frames = {std::vector<uint32_t>(4, 0xFFFFFFFFu)};
    first.Sprites({dot});
    first.Paths({{.name = "pth_earlier", .points = {{0, 0, 100}, {8, 0, 100}}}});
    first.Shaders({{.name = "shd_earlier", .glslVertex = "void main() {}", .glslFragment = "void main() {}"}});
    const std::vector<uint8_t> earlier = first.Finish();
    ASSERT_FALSE(earlier.empty()) << first.Error();
    container_writer::ContainerWriter second;
    second.Gen8({.formatVersion = 15, .infoFlags = 0x8000});
    const std::vector<uint8_t> later = second.Finish();
    ASSERT_FALSE(later.empty()) << second.Error();

    static int32_t paths, sprites;
    ContainerHarness_Run(earlier.data(), earlier.size(), [] {
        paths = Path_Count();
        sprites = Sprite_Count();
    });
    EXPECT_EQ(paths, 1);
    EXPECT_EQ(sprites, 1);
    ContainerHarness_Run(later.data(), later.size(), [] {
        paths = Path_Count();
        sprites = Sprite_Count();
    });
    EXPECT_EQ(paths, 0);
    EXPECT_EQ(sprites, 0);
}

// What a load leaves in the process-wide tables: the id of the container's first variable name,
// the texture made for the first texture entry with the count in use, and the built-in function
// table's rows, capacity and the id of one row.
struct LoadedTables {
    int32_t variableId = -1;
    int32_t textureId = -1;
    size_t texturesInUse = 0;
    int32_t functions = 0;
    int32_t capacity = 0;
    int32_t rowId = -1;
};
LoadedTables g_loaded;
const char* g_firstName = nullptr;

void TakeLoadedTables()
{
    g_loaded = LoadedTables{};
    g_loaded.variableId = Code_Variable_FindName(g_firstName);
    if (!TexturePages_State().textureIds.empty()) g_loaded.textureId = TexturePages_State().textureIds[0];
    for (const TextureTableEntry& entry : TextureTable_State().entries) g_loaded.texturesInUse += entry.inUse ? 1 : 0;
    g_loaded.functions = Code_Function_Count();
    g_loaded.capacity = Code_Function_Capacity();
    Code_Function_IdFromName("show_debug_message", g_loaded.rowId);
}

// A format-14 container (its variable names go to the process-wide name list) with a sprite on a
// texture page, whose code reads the variables in turn.
std::vector<uint8_t> Format14WithSpriteAndVariables(const std::vector<std::string>& names)
{
    container_writer::ContainerWriter writer;
    writer.Gen8({.formatVersion = 14});
    container_writer::SpriteRecord dot{.name = "spr_dot", .width = 2, .height = 2, .boxMode = 1};
    dot.frames = {std::vector<uint32_t>(4, 0xFF00FF00u)};
    writer.Sprites({dot});
    std::string source;
    for (const std::string& name : names) source += "push.v self." + name + "\npopz.v\n";
    writer.Bytecode({.formatVersion = 14, .entries = {{.name = "variables", .source = source + "exit.i"}}});
    std::vector<uint8_t> bytes = writer.Finish();
    EXPECT_FALSE(bytes.empty()) << writer.Error();
    return bytes;
}

// Each run ends with the variable names, the textures and the built-in function table as a new
// process has them, so a container loads after any other as it would load first: its variable and
// texture ids do not count what earlier inputs brought, and libFuzzer's per-input count of
// allocations against frees stays even (an uneven one costs a whole-heap leak scan).
TEST(ContainerCorpusTest, EachRunLeavesTheTablesOfANewProcess)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    const struct {
        const char* firstName;
        std::vector<uint8_t> bytes;
    } inputs[] = {
        {"first_name", Format14WithSpriteAndVariables({"first_name", "second_name"})},
        {"later_name", Format14WithSpriteAndVariables({"later_name"})},
    };
    VariableNames_Free();
    Texture_FreeAll();
    Code_Function_FreeAll();
    LoadedTables first;
    for (int round = 0; round < 2; ++round) {
        for (const auto& input : inputs) {
            ASSERT_FALSE(input.bytes.empty());
            g_firstName = input.firstName;
            ContainerHarness_Run(input.bytes.data(), input.bytes.size(), TakeLoadedTables);
            if (first.functions == 0) first = g_loaded;
            EXPECT_EQ(g_loaded.variableId, kGameVariableIdBase) << input.firstName << " is the first name as in a new process";
            EXPECT_EQ(g_loaded.textureId, 0);
            EXPECT_EQ(g_loaded.texturesInUse, 1u);
            EXPECT_GT(g_loaded.functions, 1000);
            EXPECT_EQ(g_loaded.functions, first.functions);
            EXPECT_EQ(g_loaded.capacity, first.capacity);
            EXPECT_GE(g_loaded.rowId, 0);
            EXPECT_EQ(g_loaded.rowId, first.rowId);

            EXPECT_EQ(Code_Variable_NameCount(), 0);
            EXPECT_TRUE(TextureTable_State().entries.empty());
            EXPECT_EQ(Code_Function_Count(), 0);
            EXPECT_EQ(Code_Function_Capacity(), 0);
            const BuiltinTable& table = BuiltinTable_Get();
            const auto* bytes = reinterpret_cast<const uint8_t*>(table.rows);
            const size_t size = sizeof(BuiltinFunction) * size_t(table.stored);
            EXPECT_EQ(std::count(bytes, bytes + size, uint8_t{0}), std::ptrdiff_t(size)) << "every kept row is zero";
        }
    }
}

// A name the load cannot resolve ends the game, not the process, inside the harness: the fuzzer
// records the input and goes on. The options the harness changes come back as they were.
TEST(ContainerCorpusTest, HarnessKeepsRunningPastAnUnresolvedName)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    container_writer::ContainerWriter writer;
    writer.Gen8({.formatVersion = 15});
    writer.Bytecode({.entries = {{.name = "unresolved", .source = "call.i no_such_function 0\npopz.v\nexit.i"}}});
    const std::vector<uint8_t> bytes = writer.Finish();
    ASSERT_FALSE(bytes.empty()) << writer.Error();
    g_RunnerOptions.launchedByPlayer = false;
    g_RunnerOptions.exitGamePath.reset();
    static std::string reported;
    for (int run = 0; run < 2; ++run) {
        reported.clear();
        ContainerHarness_Run(bytes.data(), bytes.size(), [] { reported = Error_LastText(); });
        EXPECT_EQ(reported, "Error on load\nUnable to find function no_such_function\n");
        EXPECT_FALSE(ErrorState_Get().endedByError) << "the harness puts the error state back";
        EXPECT_FALSE(g_RunnerOptions.launchedByPlayer);
        EXPECT_FALSE(g_RunnerOptions.exitGamePath.has_value());
    }
}

}  // namespace
