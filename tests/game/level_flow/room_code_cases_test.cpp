// The rooms' creation code where one row of the table does not show it: a room entered again,
// the hard game passing over tutorials, room sizes kept off the console, a placed player moved,
// the brain rooms' random lights and music pieces, the worms grown by their creation code, and
// the creation code of the other placed instances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "room_code_world.h"
#include "runner/instances/instance_commands.h"
#include "runner/rooms/rooms_state.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using room_world::Place;
using room_world::RoomCodeWorld;
using room_world::SlotText;

// Inside this namespace the name hides the global Element(index) that builds an array index, so
// that one has to be called as ::Element here and further down. The result is the element read as
// a number.
double Element(CInstance* instance, int32_t arraySlot, int index)
{
    return Cell_ElementReal(Self_Cell(instance, arraySlot), ::Element(index));
}

// The order of world.Made() is kept, so index 0 is the first instance of that object in the list.
// The second brain room's test relies on this when it treats lights[0] apart from the other
// fifteen.
std::vector<CInstance*> MadeOf(const RoomCodeWorld& world, int32_t object)
{
    std::vector<CInstance*> made;
    for (CInstance* instance : world.Made())
        if (instance->objectIndex == object) made.push_back(instance);
    return made;
}

// The first run loads the level file, then the things a load would change are overwritten with
// markers, and the second run must leave the markers alone. New text, a save request or moved
// circles would each break one expectation.
TEST(RoomCodeAgain, ALevelRoomEnteredAgainLoadsNothingAndAsksNoSave)
{
    struct Case {
        const char* room;
        room_world::Entry entry;
    };
    // The list mixes rooms whose rows in the table test log a spawn call with rooms whose rows log
    // none (room_parallels, room_cross_sadness, room_hardmode, room_trapped1), so both kinds are
    // entered twice.
    const Case cases[] = {
        {"room_paint_walls_tut", ksl_Room_room_paint_walls_tut_Create},
        {"room_turret_tut", ksl_Room_room_turret_tut_Create},
        {"room_parallels", ksl_Room_room_parallels_Create},
        {"room_cross_sadness", ksl_Room_room_cross_sadness_Create},
        {"room_hardmode", ksl_Room_room_hardmode_Create},
        {"room_trapped1", ksl_Room_room_trapped1_Create},
        {"room_electricfence_ngp", ksl_Room_room_electricfence_ngp_Create},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        RoomCodeWorld world({.room = c.room});
        world.RunRoomCode(c.entry);
        CInstance* controller = world.FirstOf(obj::obj_level_controller);
        ASSERT_NE(controller, nullptr);
        // Without this the second half would prove nothing: a room that had loaded no file the
        // first time would also leave the markers untouched.
        EXPECT_EQ(world.File(), std::string("\"") + c.room + ".ini\"");
        Cell_Set(Self_Cell(controller, slot::temp_ini), "the text read first");
        // After the first run the request may be 1 or still unwritten, depending on the room. A
        // plain 0 gives all rooms the same start, and a fresh request would show against it.
        Cell_Set(Self_Cell(world.loadSave, slot::game_saving), 0.0);
        // The first run may have scattered the circles, so they are put back to the -1 that stands
        // for not moved.
        world.circles->x = -1;
        world.circles->y = -1;
        world.RunRoomCode(c.entry);
        EXPECT_EQ(SlotText(controller, slot::temp_ini), "\"the text read first\"");
        EXPECT_EQ(SlotText(world.loadSave, slot::game_saving), "0");
        EXPECT_EQ(world.circles->x, -1);
        EXPECT_EQ(world.CountOf(obj::obj_level_controller), 1);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(RoomCodeAgain, TheEditorsTestRoomReadsItsGroupEveryTime)
{
    RoomCodeWorld world({.room = "room_level_editor_build"});
    world.RunRoomCode(ksl_Room_room_level_editor_build_Create);
    CInstance* controller = world.FirstOf(obj::obj_level_controller);
    ASSERT_NE(controller, nullptr);
    Cell_Set(Self_Cell(controller, slot::temp_ini), "the group saved before");
    world.RunRoomCode(ksl_Room_room_level_editor_build_Create);
    EXPECT_EQ(world.File(), "\"room_test_group.ini\"");
    EXPECT_NE(SlotText(controller, slot::temp_ini), "\"the group saved before\"");
    EXPECT_TRUE(world.HoldsText());
}

TEST(RoomCodeHardGame, TutorialsAndTheBadMemoryAreLeftForTheNextRoom)
{
    struct Case {
        const char* room;
        room_world::Entry entry;
    };
    const Case cases[] = {
        {"room_detach_ghost", ksl_Room_room_detach_ghost_Create},
        {"room_pop_things", ksl_Room_room_pop_things_Create},
        {"room_badmemory", ksl_Room_room_badmemory_Create},
    };
    for (const Case& c : cases)
        for (double hard : {0.0, 1.0}) {
            SCOPED_TRACE(std::string(c.room) + (hard > 0.5 ? " in the hard game" : " in the normal game"));
            RoomCodeWorld world({.room = c.room, .hardMode = hard});
            // Starting from 7 lets the check tell a level number raised by one (8) from one set to
            // a fixed start, and from one left alone (7).
            Cell_Set(Global_Cell(global::current_level), 7.0);
            world.RunRoomCode(c.entry);
            // A pending change of -1 means that none was asked for. In the hard game the code must
            // ask for the room with the next index, so a room of index 40 would give 41.
            const int32_t next = hard > 0.5 ? room_world::RoomIndex(c.room) + 1 : -1;
            EXPECT_EQ(GameState_Get().pendingRoomChange, next);
            EXPECT_EQ(Global_Real(global::current_level), hard > 0.5 ? 8.0 : 7.0);
            // The pending change lives in the shared game state and not in the world object, so it
            // is cleared by hand before the next case reads it.
            GameState_Get().pendingRoomChange = -1;
        }
}

TEST(RoomCodeSizes, TheConsoleRoomsKeepTheirSizeAndMakeNoBoundaryOffTheConsole)
{
    struct Case {
        const char* room;
        room_world::Entry entry;
        int width;
        int height;
    };
    const Case cases[] = {
        {"room_parallels", ksl_Room_room_parallels_Create, 1280, 720},
        {"room_cross_sadness", ksl_Room_room_cross_sadness_Create, 1920, 1080},
        {"room_brain_exploration_1", ksl_Room_room_brain_exploration_1_Create, 1680, 1680},
        {"room_brain_exploration_2", ksl_Room_room_brain_exploration_2_Create, 1984, 1984},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        RoomCodeWorld world({.room = c.room, .width = c.width, .height = c.height});
        world.RunRoomCode(c.entry);
        EXPECT_EQ(Room_Current()->width, c.width);
        EXPECT_EQ(Room_Current()->height, c.height);
        EXPECT_EQ(Room_Current()->views[0].viewWidth, 1280);
        EXPECT_EQ(world.CountOf(obj::obj_draw_boundary), 0);
    }
}

// Half of 5120 by 2880 is (2560, 1440). The player is placed 16 to the right of that point, so the
// x check shows that the code moved it; y is the same before and after.
TEST(RoomCodePlayers, TheEggRoomPutsItsPlacedPlayerInTheMiddleAsASlowSnake)
{
    RoomCodeWorld world({.room = "room_egg_large", .width = 5120, .height = 2880});
    CInstance* player = Command_CreateInstance(obj::obj_player, 2576, 1440);
    Cell_Set(Self_Cell(player, slot::moveSpeed), 5.0);
    Builtin_SetReal(player, var::background_color, 0);
    world.RunRoomCode(ksl_Room_room_egg_large_Create);
    EXPECT_EQ(player->x, 2560);
    EXPECT_EQ(player->y, 1440);
    EXPECT_EQ(SlotText(player, slot::moveSpeed), "3");
    EXPECT_EQ(SlotText(player, slot::snake), "1");
    EXPECT_EQ(SlotText(player, slot::player2_powerup), "1");
    EXPECT_EQ(Room_Current()->colour, 0);
}

TEST(RoomCodePlayers, TheSnakeRoomTakesThePalettesBackgroundColour)
{
    RoomCodeWorld world({.room = "room_shmupsnake", .width = 2000, .height = 2000});
    // White differs from the colour expected below, so the check cannot pass unless the code
    // itself writes the background colour.
    Room_Current()->colour = 0xFFFFFF;
    world.RunRoomCode(ksl_Room_room_shmupsnake_Create);
    EXPECT_EQ(Room_Current()->colour, 0x350118);
}

TEST(RoomCodeBrain, TheFirstRoomScattersMusicPiecesAwayFromTheWormAndLightsAnywhere)
{
    RoomCodeWorld world({.room = "room_brain_exploration_1", .width = 1680, .height = 1680});
    // The worm has to be in the room before the code runs, since the pieces must end up at least
    // 500 away from it.
    CInstance* worm = Command_CreateInstance(obj::obj_player_worm, 1328, 832);
    world.RunRoomCode(ksl_Room_room_brain_exploration_1_Create);
    const std::vector<CInstance*> pieces = MadeOf(world, obj::obj_music_piece);
    EXPECT_EQ(pieces.size(), 20u);
    for (CInstance* piece : pieces) {
        EXPECT_GE(std::hypot(piece->x - worm->x, piece->y - worm->y), 500) << piece->x << ", " << piece->y;
        EXPECT_TRUE(piece->x >= 0 && piece->x < 1680 && piece->y >= 0 && piece->y < 1680);
    }
    const std::vector<CInstance*> lights = MadeOf(world, obj::obj_light);
    EXPECT_EQ(lights.size(), 10u);
    for (CInstance* light : lights) EXPECT_TRUE(light->x >= 0 && light->x < 1680 && light->y >= 0 && light->y < 1680);
    // 20 pieces and 10 lights account for all 30, so nothing else was made. The worm placed by the
    // test is not counted.
    EXPECT_EQ(world.Made().size(), 30u);
    EXPECT_EQ(world.Calls(), "destroy");
    EXPECT_EQ(world.File(), "none");
    EXPECT_EQ(Global_Real(global::room_type), 97);
    EXPECT_EQ(Global_Real(global::global_blend_mode), 0);
    EXPECT_EQ(game_test::ValueText(Global_Cell(global::gameState)), "\"active\"");
    EXPECT_EQ(Room_Current()->colour, 0);
}

TEST(RoomCodeBrain, TheSecondRoomLightsTheWormsPlaceAndFifteenMoreInTheColourOfTheGame)
{
    for (double hard : {0.0, 1.0}) {
        SCOPED_TRACE(hard > 0.5 ? "hard game" : "normal game");
        RoomCodeWorld world({.room = "room_brain_exploration_2", .width = 1984, .height = 1984, .speed = 30, .hardMode = hard,
                             .circlesVisible = true});
        world.RunRoomCode(ksl_Room_room_brain_exploration_2_Create);
        const std::vector<CInstance*> lights = MadeOf(world, obj::obj_light);
        ASSERT_EQ(lights.size(), 16u);
        EXPECT_EQ(world.Made().size(), 16u);
        // This is the point to which the worm's own creation code moves it in this room, as the
        // first case of the worm test shows. The y is compared with a float tolerance, because
        // 788.4416 has no exact binary form.
        EXPECT_EQ(lights[0]->x, 992);
        EXPECT_FLOAT_EQ(lights[0]->y, 788.4416f);
        EXPECT_EQ(SlotText(lights[0], slot::r), "unset");
        for (size_t n = 1; n < lights.size(); ++n) {
            const double r = Cell_Real(Self_Cell(lights[n], slot::r));
            const double g = Cell_Real(Self_Cell(lights[n], slot::g));
            const double b = Cell_Real(Self_Cell(lights[n], slot::b));
            // The channel that carries the random strength. The normal game lights in red alone,
            // with green and blue 0; the hard game has red 0 and equal green and blue. So (55, 0,
            // 0) passes in the normal game and (0, 55, 55) in the hard one.
            const double shade = hard > 0.5 ? g : r;
            EXPECT_TRUE(shade >= 40 && shade <= 80) << shade;
            EXPECT_EQ(hard > 0.5 ? r : g, 0);
            EXPECT_EQ(b, hard > 0.5 ? g : 0);
        }
        EXPECT_EQ(Global_Real(global::room_type), hard > 0.5 ? 92 : 94);
        EXPECT_EQ(game_test::ValueText(Global_Cell(global::gameState)), "\"active\"");
        EXPECT_FALSE(world.circles->visible);
        EXPECT_EQ(world.Calls(), "destroy");
    }
}

TEST(RoomCodeBrain, TheThirdRoomLightsTheViewAndRemovesTheHardGameEnding)
{
    RoomCodeWorld world({.room = "room_brain_exploration_3", .width = 1680, .height = 945, .viewX = 200, .viewY = 113});
    // Two of them at different places, so that removing only the first one found would leave a
    // count of 1 and fail.
    Command_CreateInstance(obj::obj_hardgame_ending, -32, -64);
    Command_CreateInstance(obj::obj_hardgame_ending, 0, 0);
    world.RunRoomCode(ksl_Room_room_brain_exploration_3_Create);
    const std::vector<CInstance*> lights = MadeOf(world, obj::obj_light);
    EXPECT_EQ(lights.size(), 6u);
    for (CInstance* light : lights) EXPECT_TRUE(light->x >= 0 && light->x < 1480 && light->y >= 0 && light->y < 833);
    EXPECT_EQ(world.CountOf(obj::obj_hardgame_ending), 0);
    EXPECT_EQ(world.CountOf(obj::obj_level_controller), 1);
    EXPECT_EQ(world.Calls(), "");
    EXPECT_EQ(Global_Real(global::room_type), 97);
    EXPECT_EQ(Global_Real(global::global_blend_mode), 0);
}

// A worm whose body holds 8 points at (1000, 1200), each with a shadow caster coloured 5.
struct Worm {
    CInstance* head;
    CInstance* body;
    std::vector<CInstance*> casters;
    CInstance* headCaster;
};
// The head points to the body through worm_body, and the body to its casters through
// shadow_body[i] and shadow_head, all held as instance ids. The eight points start on one spot, so
// any spread seen afterwards comes from the code under test.
Worm PlacedWorm(double x, double y)
{
    Worm worm;
    worm.body = Command_CreateInstance(obj::obj_wormBody, 1000, 1200);
    Cell_Set(Self_Cell(worm.body, slot::maxCoords), 8.0);
    for (int i = 0; i < 8; ++i) {
        Cell_SetElement(Self_Cell(worm.body, slot::XX), ::Element(i), 1000.0);
        Cell_SetElement(Self_Cell(worm.body, slot::QM), ::Element(i), 1200.0);
        CInstance* caster = Command_CreateInstance(obj::obj_shadowcaster_8, 1000, 1200);
        // The worm's creation code sets the colour to 0, so a 5 that is still there afterwards
        // marks a caster it did not touch.
        Cell_Set(Self_Cell(caster, slot::color), 5.0);
        worm.casters.push_back(caster);
        Cell_SetElement(Self_Cell(worm.body, slot::shadow_body), ::Element(i), double(caster->id));
    }
    worm.headCaster = Command_CreateInstance(obj::obj_shadowcaster_8, 1000, 1200);
    Cell_Set(Self_Cell(worm.headCaster, slot::color), 5.0);
    Cell_Set(Self_Cell(worm.body, slot::shadow_head), double(worm.headCaster->id));
    worm.head = Command_CreateInstance(obj::obj_player_worm, float(x), float(y));
    Cell_Set(Self_Cell(worm.head, slot::worm_body), double(worm.body->id));
    return worm;
}

TEST(RoomCodeWorm, TheWormsCodeGrowsItsBodyStraightUpAndMovesIt)
{
    struct Case {
        const char* room;
        room_world::Entry entry;
        int width, height;
        double startX, startY;
        int points;
        double spacing;
        double endX, endY;
    };
    const Case cases[] = {
        {"room_brain_exploration_2", ksl_RoomCC_room_brain_exploration_2_2009_Create, 1984, 1984, 1248, 992, 28, 10, 992, 788.4416},
        {"room_brain_exploration_3", ksl_RoomCC_room_brain_exploration_3_2014_Create, 1680, 945, 825, 444, 16, 2, 840, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        RoomCodeWorld world({.room = c.room, .width = c.width, .height = c.height});
        Worm worm = PlacedWorm(c.startX, c.startY);
        const size_t casters = size_t(world.CountOf(obj::obj_shadowcaster_8));
        c.entry(worm.head, worm.head);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
        EXPECT_EQ(worm.head->x, float(c.endX));
        EXPECT_EQ(worm.head->y, float(c.endY));
        ASSERT_EQ(Cell_Real(Self_Cell(worm.body, slot::maxCoords)), c.points);
        // In the second room (28 points, spacing 10) point 0 stays at y 1200, point 1 is at 1190,
        // point 26 at 940, and the newest, point 27, at 940 - 270 = 670. In the third room (16
        // points, spacing 2) point 14 is at 1172 and point 15 at 1172 - 30 = 1142.
        for (int i = 0; i < c.points; ++i) {
            EXPECT_NEAR(Element(worm.body, slot::XX, i), 1000, 1e-9) << i;
            // Every point but the newest stands `spacing` above the one before; the newest its
            // number times `spacing` above the one before it.
            const double y = i < c.points - 1 ? 1200 - c.spacing * i : 1200 - c.spacing * (c.points - 2) - c.spacing * (c.points - 1);
            EXPECT_NEAR(Element(worm.body, slot::QM, i), y, 1e-9) << i;
        }
        // The 8 old points keep their casters and only the added ones get new ones: 20 more in the
        // second room and 8 more in the third.
        EXPECT_EQ(size_t(world.CountOf(obj::obj_shadowcaster_8)), casters + size_t(c.points - 8));
        for (int i = 0; i < c.points; ++i) {
            const double id = Element(worm.body, slot::shadow_body, i);
            CInstance* caster = nullptr;
            // The array holds only an id, so the room's active instances are searched for it. The
            // assert below fails when the id names no instance that is there.
            for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
                if (instance->id == int32_t(id)) caster = instance;
            ASSERT_NE(caster, nullptr) << i;
            EXPECT_EQ(SlotText(caster, slot::color), "0") << i;
            // The old casters are recoloured but get no player value, while the ones made for the
            // new points get 1.
            EXPECT_EQ(SlotText(caster, slot::player), i < 8 ? "unset" : "1") << i;
        }
        EXPECT_EQ(SlotText(worm.headCaster, slot::color), "0");
    }
}

// The worm's code is bound to its own room: run in another one, it must leave the position, the
// point count and the casters' colour as they were placed.
TEST(RoomCodeWorm, TheSecondRoomsWormCodeDoesNothingInTheThirdRoom)
{
    RoomCodeWorld world({.room = "room_brain_exploration_3", .width = 1680, .height = 945});
    Worm worm = PlacedWorm(825, 444);
    ksl_RoomCC_room_brain_exploration_2_2009_Create(worm.head, worm.head);
    EXPECT_EQ(worm.head->x, 825);
    EXPECT_EQ(worm.head->y, 444);
    EXPECT_EQ(Cell_Real(Self_Cell(worm.body, slot::maxCoords)), 8);
    EXPECT_EQ(SlotText(worm.headCaster, slot::color), "5");
}

TEST(RoomCodePlaced, PlacedInstancesTakeTheirOwnValues)
{
    {
        RoomCodeWorld world({.room = "room_brain_exploration_2", .width = 1984, .height = 1984, .speed = 30});
        CInstance* lights = Command_CreateInstance(obj::obj_light_control, 0, -80);
        Cell_Set(Self_Cell(lights, slot::fade_in_alpha_shrink), 1.0 / 90);
        ksl_RoomCC_room_brain_exploration_2_2008_Create(lights, lights);
        EXPECT_DOUBLE_EQ(Cell_Real(Self_Cell(lights, slot::fade_in_alpha_shrink)), 1.0 / 300);
    }
    {
        RoomCodeWorld world({.room = "room_niceslowline", .width = 1920, .height = 1080});
        CInstance* turret = Command_CreateInstance(obj::obj_aim_multi, 960, 540);
        Cell_Set(Self_Cell(turret, slot::shot_speed), 8.0);
        ksl_RoomCC_room_niceslowline_1952_Create(turret, turret);
        EXPECT_EQ(SlotText(turret, slot::shot_speed), "6");
    }
    {
        RoomCodeWorld world({.room = "room_teodricshermits_ngp", .width = 1984, .height = 1984});
        // Two instances of one object on the same spot with the same direction. Only the second
        // runs its code, so the check on the first shows that the code turns nothing but its own
        // instance.
        CInstance* first = Command_CreateInstance(obj::obj_line_enemy, 992, 992);
        CInstance* second = Command_CreateInstance(obj::obj_line_enemy, 992, 992);
        Builtin_SetReal(first, var::direction, 90);
        Builtin_SetReal(second, var::direction, 90);
        ksl_RoomCC_room_teodricshermits_ngp_2000_Create(second, second);
        EXPECT_EQ(Builtin_Real(first, var::direction), 90);
        EXPECT_EQ(Builtin_Real(second, var::direction), 0);
    }
}

TEST(RoomCodePlaced, TheDetachPromptSitsHigherInEveryLanguageButEnglish)
{
    struct Case {
        const char* language;   // null: a number
        float y;
    };
    // The match is exact, case included: "English" with a capital and a number both count as
    // another language and give 540. The prompt is placed at 570, so for "english" the check means
    // that it was not moved.
    const Case cases[] = {{"english", 570}, {"french", 540}, {"English", 540}, {nullptr, 540}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "a number");
        RoomCodeWorld world({.room = "room_detach_ghost"});
        if (c.language)
            Cell_Set(Global_Cell(global::language), c.language);
        else
            Cell_Set(Global_Cell(global::language), 3.0);
        CInstance* prompt = Command_CreateInstance(obj::obj_tut_detach, 640, 570);
        ksl_RoomCC_room_detach_ghost_1899_Create(prompt, prompt);
        EXPECT_EQ(prompt->y, c.y);
        EXPECT_EQ(prompt->x, 640);
    }
}

}  // namespace

namespace {

// A worm whose own set-up has not given it a body is only moved.
TEST(RoomCodeWorm, AWormWithoutABodyIsOnlyMoved)
{
    // PlacedWorm is not used here, so the test gives the worm no body and no casters. The end
    // point is the same as with a body, and no caster may be made for the missing points.
    RoomCodeWorld world({.room = "room_brain_exploration_2", .width = 1984, .height = 1984});
    CInstance* worm = Command_CreateInstance(obj::obj_player_worm, 1248, 992);
    ksl_RoomCC_room_brain_exploration_2_2009_Create(worm, worm);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    EXPECT_EQ(worm->x, 992);
    EXPECT_FLOAT_EQ(worm->y, 788.4416f);
    EXPECT_EQ(world.CountOf(obj::obj_shadowcaster_8), 0);
}

}  // namespace
