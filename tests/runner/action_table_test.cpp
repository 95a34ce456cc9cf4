// The action family's table: 136 rows in the family's order with their argument counts, the rows
// that share a handler, and registration resetting the particle slots.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "runner/builtins/action_builtins.h"

namespace {

// Registers the family into an emptied registry, so ids start at 0 and an id equals the row's
// place in the table. The tests rely on that equality.
class ActionTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_FreeAll();
        Action_RegisterBuiltins();
    }
    void TearDown() override
    {
        // Empties the registry again, so no later test finds these rows or has its own ids start
        // after them.
        Code_Function_FreeAll();
        ActionParticles_Reset();
    }
    // Gives the registered row for an id, or null if the lookup leaves it unset. The handler and
    // count are there because the lookup hands back all three; the row carries both as well.
    static const BuiltinFunction* Row(int32_t id)
    {
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t count = -2;
        Code_Function_GetInfo(id, row, handler, count);
        return row;
    }
};

TEST_F(ActionTableTest, RowsHaveTheirIdsAndArgumentCountsInTheFamilysOrder)
{
    // Stops the test on a wrong total, since a missing or extra row would shift the ids after it
    // and bury the cause in failures.
    ASSERT_EQ(Code_Function_Count(), 136);
    struct Case {
        int32_t id;
        const char* name;
        int32_t arguments;
    };
    // A selection from the whole table, including the first id, 0, and the last, 135. A row put in
    // or taken out between two entries moves the later ones and shows here.
    const Case cases[] = {
        {0, "action_path_old", 3},           {1, "action_set_sprite", 2},
        {3, "action_draw_font_old", 6},      {8, "action_highscore", 0},
        {9, "action_set_relative", 1},       {10, "action_move", 2},
        {16, "action_move_point", 3},        {24, "action_move_contact", 3},
        {26, "action_path", 4},              {31, "action_potential_step", 4},
        {32, "action_kill_object", 0},       {35, "action_create_object_random", 6},
        {39, "action_sprite_transform", 4},  {42, "action_sound", 2},
        {45, "action_another_room", 1},      {50, "action_if_next_room", 0},
        {52, "action_sleep", 2},             {56, "action_timeline_set", 4},
        {62, "action_show_video", 3},        {67, "action_replace_sprite", 3},
        {70, "action_if_empty", 3},          {79, "action_execute_script", 6},
        {81, "action_if_variable", 3},       {86, "action_highscore_show", 11},
        {91, "action_draw_life_images", 3},  {95, "action_set_caption", 6},
        {96, "action_partsyst_create", 1},   {102, "action_parttype_colour", 6},
        {106, "action_parttype_secondary", 5}, {108, "action_partemit_destroy", 1},
        {111, "action_cd_play", 2},          {116, "action_cd_playing", 0},
        {118, "action_webpage", 1},          {121, "action_draw_text", 3},
        {122, "action_draw_text_transformed", 6}, {128, "action_draw_line", 4},
        {130, "action_color", 1},            {132, "action_font", 2},
        {134, "action_snapshot", 1},         {135, "action_effect", 6},
    };
    for (const Case& c : cases) {
        const BuiltinFunction* row = Row(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_STREQ(row->name, c.name) << c.id;
        EXPECT_EQ(row->argumentCount, c.arguments) << c.name;
        int32_t id = -1;
        // Checks the way back as well: the name must lead to the id it was found under, so both
        // lookups agree.
        ASSERT_TRUE(Code_Function_IdFromName(c.name, id));
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(ActionTableTest, EveryNameIsAnActionAndAppearsOnce)
{
    std::set<std::string> names;
    // Goes through the registry itself, so rows left out of the selection above are covered too.
    for (int32_t id = 0; id < Code_Function_Count(); ++id) {
        const BuiltinFunction* row = Row(id);
        ASSERT_NE(row, nullptr);
        // 7 is the length of "action_", so the prefix alone is compared.
        EXPECT_EQ(std::strncmp(row->name, "action_", 7), 0) << row->name;
        // The set's insert gives false for a name already present, which is how a duplicate is
        // found.
        EXPECT_TRUE(names.insert(row->name).second) << row->name;
        EXPECT_GE(row->argumentCount, 0) << row->name;
    }
}

TEST_F(ActionTableTest, BothSpellingsShareTheirHandlerAndTheOldActionsShareTheEmptyOne)
{
    // Takes registered names alone: the row is used without a null check. Equal results mean that
    // two names run the same function.
    const auto handler = [](const char* name) {
        int32_t id = -1;
        Code_Function_IdFromName(name, id);
        return Row(id)->handler;
    };
    EXPECT_EQ(handler("action_sprite_color"), handler("action_sprite_colour"));
    EXPECT_EQ(handler("action_parttype_color"), handler("action_parttype_colour"));
    EXPECT_EQ(handler("action_color"), handler("action_colour"));
    // The pairs are separate: the drawing colour and the sprite colour must not end up with one
    // handler.
    EXPECT_NE(handler("action_color"), handler("action_sprite_color"));
    const char* nothing[] = {"action_draw_font", "action_draw_font_old", "action_fill_color", "action_fill_colour",
                             "action_line_color", "action_line_colour", "action_highscore"};
    // action_path_old stands for the shared empty handler, and the seven other names are compared
    // with it.
    for (const char* name : nothing) EXPECT_EQ(handler(name), handler("action_path_old")) << name;
    EXPECT_NE(handler("action_path"), handler("action_path_old"));
}

TEST_F(ActionTableTest, TheRowsListedAreTheTableRegistered)
{
    const auto rows = Action_BuiltinRows();
    // The sizes must agree before the loop, which indexes the listed rows by registry id.
    ASSERT_EQ(rows.size(), 136u);
    for (int32_t id = 0; id < 136; ++id) EXPECT_STREQ(Row(id)->name, rows[size_t(id)].name);
}

}  // namespace
