// The scripts every enemy family shares and the small movement, view and sound scripts.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "enemy_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "library/ds_native.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::EnemyWorld;
using enemy_test::RunScript;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;

// The edge tables further down are worked out from this view of 1024 by 768: a margin of 32 pixels
// ends at -32 and 1056 across, and at -32 and 800 down. Change a size here and those rows must
// change with it.
room_world::Place Room(int speed = 60)
{
    return {.room = "room_art", .width = 1280, .height = 720, .speed = speed, .viewWidth = 1024, .viewHeight = 768};
}

TEST(EnemyCount, CreatesAndDestroysMoveEveryControllerAndRoomEndClearsIt)
{
    EnemyWorld world(Room());
    CInstance* first = world.Controller();
    CInstance* second = world.Make(obj::obj_level_controller, 0, 0);
    // The 7 shows which controller the count is read from. Three creates and one destroy give 0 +
    // 3 - 1 = 2 from the first controller; counting from the second would give 9.
    SetVar(second, slot::enemy_count, 7);
    CInstance* enemy = world.Make(obj::obj_circleEnemy, 100, 100);
    for (int n = 0; n < 3; ++n) RunScript(ksl_Script_create_enemy, enemy);
    RunScript(ksl_Script_destroy_enemy, enemy);
    // Read from the first controller, written to both.
    EXPECT_EQ(VarOf(first, slot::enemy_count), 2);
    EXPECT_EQ(VarOf(second, slot::enemy_count), 2);
    for (int n = 0; n < 3; ++n) RunScript(ksl_Script_destroy_enemy, enemy);
    // Three more destroys take the count from 2 to -1, so the scripts themselves put no floor
    // under it.
    EXPECT_EQ(VarOf(first, slot::enemy_count), -1) << "not clamped";
    SetVar(first, slot::max_layers, 0);
    SetVar(first, slot::wall_list, DsList_Create());
    // The event is called directly, with no frame run. The count stands at -1 here, so the 0
    // expected next can come only from the reset and not from a count that was left alone.
    ksl_Object_obj_level_controller_Other_5(first, first);
    EXPECT_EQ(VarOf(first, slot::enemy_count), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(EnemyCount, WithoutALevelControllerNothingChanges)
{
    room_world::Place place = Room();
    // The flag must be cleared before the world is built from the place. The scripts then find no
    // controller to read or write, and must neither create one nor raise an error.
    place.controller = false;
    EnemyWorld world(place);
    CInstance* enemy = world.Make(obj::obj_circleEnemy, 100, 100);
    RunScript(ksl_Script_create_enemy, enemy);
    RunScript(ksl_Script_destroy_enemy, enemy);
    EXPECT_EQ(world.CountOf(obj::obj_level_controller), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// One body of a table row. It has no y because both tests place their bodies at y = 0, which makes
// the distance to the enemy simply the absolute value of x.
struct Body {
    int32_t object;
    double x;
};

TEST(NearestPlayer, ChoosesTheNearerBodyAndPrefersTheHardVariant)
{
    struct Case {
        const char* what;
        std::vector<Body> bodies;   // on the line y = 0, the enemy at the origin
        double player;
    };
    // The expected number tells which kind of body won: 161 the gel body, 162 the hard body, 163
    // the variant. An existing variant takes the hard body's place before distances are compared,
    // so with 300, 50 and 400 the contest is 400 against 300 and the gel body wins although the
    // hard body is at 50. The challenger must be strictly nearer, so 100 against -100 stays 161.
    const Case cases[] = {
        {"only the gel body", {{obj::obj_player, 300}}, 161},
        {"a nearer hard body", {{obj::obj_player, 300}, {obj::obj_player2, 100}}, 162},
        {"a farther hard body", {{obj::obj_player, 100}, {obj::obj_player2, 300}}, 161},
        {"a nearer variant beats a still nearer hard body",
         {{obj::obj_player, 300}, {obj::obj_player2, 50}, {obj::obj_gelShape_2, 200}}, 163},
        {"a farther variant hides a nearer hard body",
         {{obj::obj_player, 300}, {obj::obj_player2, 50}, {obj::obj_gelShape_2, 400}}, 161},
        {"a tie keeps the gel body", {{obj::obj_player, 100}, {obj::obj_player2, -100}}, 161},
        {"a tie with the variant keeps the gel body", {{obj::obj_player, 100}, {obj::obj_gelShape_2, -100}}, 161},
        {"no gel body, a hard body", {{obj::obj_player2, 900}}, 162},
        {"no bodies at all", {}, 161},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row keeps the bodies of earlier rows out of the search.
        EnemyWorld world(Room());
        for (const Body& body : c.bodies) world.Make(body.object, body.x, 0);
        CInstance* enemy = world.Make(obj::obj_circleEnemy, 0, 0);
        // No row expects 999, so a script that left the slot untouched would fail in each of them,
        // including the one with no bodies.
        SetVar(enemy, slot::player, 999);
        RunScript(ksl_Script_nearest_player, enemy);
        EXPECT_EQ(VarOf(enemy, slot::player), c.player);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(NearestPlayer, SoftHardGivesTheNearestGelBodyInstanceOrTheVariant)
{
    struct Case {
        const char* what;
        std::vector<Body> bodies;
        int expectedBody;   // index into bodies of the expected instance, or -1 for the value below
        double value;
    };
    // Unlike the script tested above, this one stores the id of a single gel body instance, so two
    // gel bodies at 300 and -120 must give the second. The variant is still reported as the number
    // 163, and -4, the runtime's "noone", stands for neither being there.
    const Case cases[] = {
        {"no gel body, no variant", {{obj::obj_player2, 10}}, -1, -4},
        {"the nearer of two gel bodies", {{obj::obj_player, 300}, {obj::obj_player, -120}}, 1, 0},
        {"a nearer variant", {{obj::obj_player, 300}, {obj::obj_gelShape_2, 200}}, -1, 163},
        {"a farther variant", {{obj::obj_player, 100}, {obj::obj_gelShape_2, 200}}, 0, 0},
        {"only a variant", {{obj::obj_gelShape_2, 900}}, -1, 163},
        {"a hard body is never chosen", {{obj::obj_player, 300}, {obj::obj_player2, 10}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyWorld world(Room());
        std::vector<CInstance*> made;
        // Instances are kept in the order of the row's bodies, which is what lets expectedBody
        // index them. Their ids exist only once they are made, so the table cannot hold them.
        for (const Body& body : c.bodies) made.push_back(world.Make(body.object, body.x, 0));
        CInstance* enemy = world.Make(obj::obj_circleEnemy, 0, 0);
        RunScript(ksl_Script_nearest_player_softhard, enemy);
        const double expected = c.expectedBody >= 0 ? double(made[size_t(c.expectedBody)]->id) : c.value;
        EXPECT_EQ(VarOf(enemy, slot::player), expected);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(TurnTowardsDirection, TurnsTheShorterWayByAtMostOneStep)
{
    struct Case {
        double from, target, step, result;
    };
    // From 350 to 10 the short way is 20 degrees up through zero, so a step of 4 gives 354. From
    // 358 to 1 only 3 degrees are left, and the turn stops on the target instead of passing it.
    // 356 + 4 wraps to 0, not 360. An exact half turn follows the sign of target minus start: 0
    // towards 180 goes up to 4, 200 towards 20 goes down to 196.
    const Case cases[] = {
        {350, 10, 4, 354}, {10, 350, 4, 6},  {358, 1, 4, 1},   {2, 359, 4, 359}, {0, 180, 4, 4},
        {2, 0, 4, 0},      {2, 300, 4, 358}, {90, 100, 4, 94}, {100, 90, 4, 96}, {90, 92, 4, 92},
        {359, 3, 4, 3},    {1, 357, 4, 357}, {356, 2, 4, 0},   {200, 20, 4, 196},
    };
    EnemyWorld world(Room());
    CInstance* enemy = world.Make(obj::obj_circleEnemy, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " towards " << c.target);
        SetBuiltin(enemy, var::direction, c.from);
        RunScript(ksl_Script_turn_towards_direction, enemy, {c.target, c.step});
        EXPECT_EQ(BuiltinOf(enemy, var::direction), c.result);
    }
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(DrawCheckBoundaries, ClearsOutsideTheMarginAndSetsInsideIt)
{
    struct Case {
        double x, y, drawBefore, drawAfter;
    };
    // Each edge has three outcomes. Half a pixel outside clears the flag, half a pixel inside sets
    // it, and exactly on the edge it keeps its old value, which is why the edge rows come in pairs
    // starting from 1 and from 0. For the pair of coordinates, being outside on one axis is enough
    // to clear it.
    const Case cases[] = {
        {-32, 300, 1, 1},   {-32.5, 300, 1, 0},  {-32, 300, 0, 0},   {-31.5, 300, 0, 1},
        {1056, 300, 1, 1},  {1056.5, 300, 1, 0}, {1056, 300, 0, 0},  {1055.5, 300, 0, 1},
        {500, -32, 1, 1},   {500, -32.5, 1, 0},  {500, -32, 0, 0},   {500, -31.5, 0, 1},
        {500, 800, 1, 1},   {500, 800.5, 1, 0},  {500, 800, 0, 0},   {500, 799.5, 0, 1},
        {-100, -100, 1, 0}, {2000, 2000, 1, 0},  {-100, -100, 0, 0}, {512, 384, 0, 1},
    };
    EnemyWorld world(Room());
    CInstance* caller = world.Make(obj::obj_circleEnemy, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ") draw " << c.drawBefore);
        SetBuiltin(caller, var::x, c.x);
        SetBuiltin(caller, var::y, c.y);
        SetVar(caller, slot::draw, c.drawBefore);
        RunScript(ksl_Script_draw_check_boundaries, caller);
        EXPECT_EQ(VarOf(caller, slot::draw), c.drawAfter);
    }
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(DrawCheckBoundaries, TheMarginFollowsAMovedView)
{
    room_world::Place place = Room();
    place.viewX = 200;
    place.viewY = 100;
    EnemyWorld world(place);
    // With the view at (200, 100) the margin runs from 168 to 1256 across and from 68 to 900 down.
    // 167.5 is just outside it, yet well inside the margin of an unmoved view.
    CInstance* caller = world.Make(obj::obj_circleEnemy, 167.5, 300);
    SetVar(caller, slot::draw, 1);
    RunScript(ksl_Script_draw_check_boundaries, caller);
    EXPECT_EQ(VarOf(caller, slot::draw), 0);
    // This point is just inside the moved margin but beyond 1056 and 800, the limits of an unmoved
    // view. The flag is 0 from the call before, so the script has to set it.
    SetBuiltin(caller, var::x, 1255.5);
    SetBuiltin(caller, var::y, 899.5);
    RunScript(ksl_Script_draw_check_boundaries, caller);
    EXPECT_EQ(VarOf(caller, slot::draw), 1);
}

TEST(DrawCheckBoundaries, AnUnsetDrawFlagIsTheRuntimesError)
{
    EnemyWorld world(Room());
    event_test::ErrorsReturn errorsReturn;
    // The position is well inside the view, where the flag would end as 1 whatever it was before.
    // The error still comes, so callers must give draw a value before the first call.
    CInstance* caller = world.Make(obj::obj_circleEnemy, 100, 100);
    RunScript(ksl_Script_draw_check_boundaries, caller);
    EXPECT_TRUE(Error_Occurred());
    EXPECT_NE(Error_LastText().find("REAL argument is unset"), std::string::npos) << Error_LastText();
}

TEST(ObjectOffscreen, AnEdgeOfTheViewCountsAsOnScreen)
{
    struct Case {
        double x, y, offscreen;
    };
    // There is no margin here, and both edges belong to the screen: 0 and 1024 give 0, while -0.5
    // and 1024.5 give 1.
    const Case cases[] = {
        {1024, 300, 0}, {1024.5, 300, 1}, {0, 300, 0},     {-0.5, 300, 1}, {500, -0.5, 1},
        {500, 0, 0},    {500, 768, 0},    {500, 768.5, 1}, {-5, -5, 1},
    };
    EnemyWorld world(Room());
    CInstance* caller = world.Make(obj::obj_circleEnemy, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        SetBuiltin(caller, var::x, c.x);
        SetBuiltin(caller, var::y, c.y);
        // The slot starts at the opposite of the expected value, so the script must write both
        // results and cannot pass by leaving one alone.
        SetVar(caller, slot::offscreen, 1 - c.offscreen);
        RunScript(ksl_Script_object_offscreen, caller);
        EXPECT_EQ(VarOf(caller, slot::offscreen), c.offscreen);
    }
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(BouncingCircleAudio, BlipsAtALowPitchOnlyPastTenSteps)
{
    EnemyWorld world(Room());
    CInstance* circle = world.Make(obj::obj_circleEnemy, 0, 0);
    // The limit is strict: at 10 nothing is played and the count stays as it is, which also shows
    // that this script does not advance the count itself. At 11 it plays and starts again from 0.
    SetVar(circle, slot::count, 10);
    RunScript(ksl_Script_bouncingcirc_audio, circle);
    EXPECT_EQ(VarOf(circle, slot::count), 10);
    EXPECT_TRUE(world.builtins.empty());
    SetVar(circle, slot::count, 11);
    RunScript(ksl_Script_bouncingcirc_audio, circle);
    EXPECT_EQ(VarOf(circle, slot::count), 0);
    const auto plays = world.CallsTo("audio_play_sound");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].arguments, (std::vector<double>{game_sound::snd_blipBlop4, 5, 0}));
    const auto pitches = world.CallsTo("audio_sound_pitch");
    ASSERT_EQ(pitches.size(), 1u);
    // The pitch goes to the voice returned by the play call, not to the sound asset, so other
    // voices of the same sound keep theirs. Its value is checked as a range from 0.2 to 0.4, not
    // as one number.
    EXPECT_EQ(pitches[0].arguments[0], 1) << "the new voice";
    EXPECT_GE(pitches[0].arguments[1], 0.2);
    EXPECT_LE(pitches[0].arguments[1], 0.4);
}

TEST(DirectionalMovement, MovesByMoveSpeedAlongTheDirection)
{
    struct Case {
        double direction, dx, dy;
    };
    // Directions are in degrees, counter-clockwise, while y grows downwards, so 90 moves up by 4
    // and y falls from 100 to 96.
    const Case cases[] = {{0, 4, 0}, {90, 0, -4}, {180, -4, 0}, {270, 0, 4}};
    EnemyWorld world(Room());
    CInstance* mover = world.Make(obj::obj_circleEnemy, 0, 0);
    SetVar(mover, slot::move_speed, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // The position is put back for each row, otherwise the moves would add up. The comparison
        // allows 1e-9 because the cosine of 90 degrees does not come out as exactly zero in
        // floating point.
        SetBuiltin(mover, var::x, 100);
        SetBuiltin(mover, var::y, 100);
        SetBuiltin(mover, var::direction, c.direction);
        RunScript(ksl_Script_directional_movement, mover);
        EXPECT_NEAR(BuiltinOf(mover, var::x), 100 + c.dx, 1e-9);
        EXPECT_NEAR(BuiltinOf(mover, var::y), 100 + c.dy, 1e-9);
    }
}

TEST(ShotCue, AGrowFadeTunedAfterItsOwnCreateFadingInOneSecond)
{
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        // Binding the cue's real create event lets it write its own starting values first. The
        // checks below then hold only if the script's values are written after it.
        EnemyWorld world(Room(speed), {{obj::obj_wall_growfade, ksl_Object_obj_wall_growfade_Create_0}});
        CInstance* enemy = world.Make(obj::obj_circleEnemy, 0, 0);
        RunScript(ksl_Script_enemy_particle_shotcue, enemy, {300, 200, 25, 1, 7});
        const auto cues = world.Instances(obj::obj_wall_growfade);
        ASSERT_EQ(cues.size(), 1u);
        CInstance* cue = cues[0];
        EXPECT_EQ(VarOf(enemy, slot::shot_cue), cue->id);
        EXPECT_EQ(cue->x, 300);
        EXPECT_EQ(cue->y, 200);
        EXPECT_EQ(VarOf(cue, slot::size), 25);
        EXPECT_EQ(VarOf(cue, slot::grow_size), 1);
        EXPECT_EQ(BuiltinOf(cue, var::speed), 0);
        // The fade per step depends on the room speed, 1/60 or 1/120, so an alpha of 1 is used up
        // after one second at either speed.
        EXPECT_DOUBLE_EQ(VarOf(cue, slot::alpha_fade), 1.0 / speed);
        EXPECT_EQ(VarOf(cue, slot::shape), 7);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

}  // namespace
