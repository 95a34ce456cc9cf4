#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/constants.h"
#include "runner/app/game_pass.h"
#include "runner/load/chunk_dispatch.h"
#include "runner_test_support.h"

namespace {

using container_writer::ContainerWriter;

// asset_get_index's road: the name resolves through the asset tables of the loaded game, in the
// table order objects, timelines, scripts, rooms, shaders, before any constant of that name.
class RunnerConstantsTest : public runner_test::ContainerLoadTest {
protected:
    void SetUp() override
    {
        ContainerWriter w;
        w.Gen8({.formatVersion = 15, .name = "constants_test", .gameName = "constants_test", .roomOrder = {0, 1}});
        w.Scripts({{.name = "scr_spawn", .codeIndex = 0}, {.name = "scr_shared", .codeIndex = 1}});
        w.Objects({{.name = "obj_wall"}, {.name = "obj_player"}, {.name = "scr_shared"}});
        w.Timelines({{.name = "tl_intro"}, {.name = "rm_shared"}});
        w.Rooms({{.name = "rm_start"}, {.name = "rm_shared"}});
        w.Shaders({{.name = "sh_glow"}, {.name = "sh_blur"}, {.name = "rm_shared"}});
        w.Bytecode({.entries = {{.name = "ksl_Script_scr_spawn", .source = "exit"},
                                {.name = "ksl_Script_scr_shared", .source = "exit"}}});
        const std::vector<uint8_t> bytes = w.Finish();
        ASSERT_FALSE(bytes.empty()) << w.Error();
        ASSERT_TRUE(Process(bytes)) << console.Text();
    }

    static double Resolve(const char* name)
    {
        ScriptValue out = ScriptValue::MakeUndefined();
        const bool found = Code_Constant_ResolveName(name, &out);
        EXPECT_TRUE(out.Is(ValueKind::Real)) << name;
        EXPECT_EQ(found, out.real >= 0.0) << name;
        return out.real;
    }
};

TEST_F(RunnerConstantsTest, AssetNamesResolveToTheirIndexInTheLoadedTables)
{
    struct Case {
        const char* name;
        double index;
    };
    const Case cases[] = {
        {"obj_wall", 0},   {"obj_player", 1}, {"tl_intro", 0},     {"scr_spawn", 0},
        {"rm_start", 0},   {"rm_shared", 1},  // the timeline of that name comes before the room
        {"scr_shared", 2},                    // the object of that name comes before the script
        {"sh_glow", 0},    {"sh_blur", 1},    // shaders come last
        {"OBJ_WALL", -1},                     // names are compared exactly
        {"obj_missing", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resolve(c.name), c.index) << c.name;
}

TEST_F(RunnerConstantsTest, NoNameResolvesOnceTheGameIsFreed)
{
    ASSERT_EQ(Resolve("rm_start"), 0.0);
    GamePass_Begin();
    for (const char* name : {"obj_player", "tl_intro", "rm_start", "sh_blur"})
        EXPECT_EQ(Resolve(name), -1.0) << name;
}

}  // namespace
