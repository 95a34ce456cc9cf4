// The triangle family's four-mode movement as the goon, the triangle projectile and the spinning
// triangle marker run it: the turn's folding and snapping, the loss of the last side, the
// regrowth's pace, the triangle chase outside "active", the goon's and the projectile's timers
// by room speed, their drawing and their ends.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/triangles/triangle_path_code.h"
#include "game/triangles/triangle_assets.h"
#include "triangle_world.h"

namespace triangle_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
namespace fn = game_function;
using enemy_test::BuiltinOf;
using enemy_test::CallReal;
using enemy_test::SetBuiltin;
using triangle_asset::obj_triangle_projectile;

using Entry = void (*)(CInstance*, CInstance*);

// The path id is read from the slot on every call, so after a step has rebuilt the polygon and
// stored a new id, the helper reads the new path and not the old one.
double PathPoints(CInstance* self) { return CallReal(self, fn::path_get_number, {VarOf(self, slot::path)}); }
double PathX(CInstance* self, double n) { return CallReal(self, fn::path_get_point_x, {VarOf(self, slot::path), n}); }

// Makes a player that can be hurt at once: no stun, no invulnerability and 3 lives, so one contact
// shows as life 2. Its player slot names itself.
CInstance* Head(TriangleWorld& world, double x, double y)
{
    CInstance* head = world.Make(obj::obj_player, x, y);
    SetVar(head, slot::player, head->id);
    SetVar(head, slot::life, 3);
    SetVar(head, slot::stun, 0);
    SetVar(head, slot::invulnerability, 0);
    return head;
}

// The head's offset is in room coordinates, where y grows downwards: headDy of 100 puts the head
// below the goon, in direction 270. The rate is in degrees per turn; diff is the target direction
// less the image angle, after folding.
struct TurnCase {
    const char* name;
    double imageAngle, headDx, headDy, rate;
    double diff, imageAngleAfter;
};

// The goon at (640, 360); the head 100 pixels away in the direction the case gives.
const TurnCase kTurnCases[] = {
    {"a difference of exactly 180 stays 180", 0, -100, 0, 10, 180, 10},
    {"a difference of exactly -180 stays -180", 360, -100, 0, 10, -180, 350},
    {"540 folds to 180", -360, -100, 0, 10, 180, -350},
    {"a target within the rate snaps", 40, 100 * 0.7071067811865476, -100 * 0.7071067811865476, 10, 5, 45},
    {"a target beyond the rate turns by the rate", 0, 0, 100, 10, -90, -10},
};

// In the last case the head lies in direction 270 and the image angle is 0, so the difference of
// 270 folds to -90 and the goon turns 10 degrees the short way, to -10. In the snapping case 45 -
// 40 = 5 is within the rate of 10, so the angle lands on 45 exactly instead of overshooting to 50.
TEST(TrianglePath, TheTurnFoldsTheDifferenceAndSnapsWithinTheRate)
{
    for (const TurnCase& c : kTurnCases) {
        SCOPED_TRACE(c.name);
        TriangleWorld world;
        CInstance* goon = world.Make(obj::obj_triangle_goon_multi, 640, 360);
        CInstance* head = Head(world, 640 + c.headDx, 360 + c.headDy);
        // Turn is called directly, with no step before it, so the goon has to be given its head by
        // hand.
        SetVar(goon, slot::player, head->id);
        SetBuiltin(goon, var::image_angle, c.imageAngle);
        GameCode code(goon, goon, "turn");
        triangle_path::Turn(code, c.rate);
        EXPECT_NEAR(VarOf(goon, slot::diff), c.diff, 1e-9);
        EXPECT_NEAR(BuiltinOf(goon, var::image_angle), c.imageAngleAfter, 1e-4);
        // The image angle may leave the range 0 to 360, but direction is read back folded into it.
        // Adding 720 keeps fmod's operand positive: -350 becomes 370 and then 10, -10 becomes 710
        // and then 350.
        EXPECT_NEAR(BuiltinOf(goon, var::direction), std::fmod(c.imageAngleAfter + 720, 360), 1e-4);
    }
}

// No head is made here. The angle starts at 33, so both a turn and a reset to zero would show.
TEST(TrianglePath, WithNoBodyTheTurnsChangeNothingAndRaiseNoError)
{
    TriangleWorld world;
    CInstance* goon = world.Make(obj::obj_triangle_goon_multi, 640, 360);
    SetVar(goon, slot::mode, 3);
    SetBuiltin(goon, var::image_angle, 33);
    SetBuiltin(goon, var::direction, 33);
    for (int n = 0; n < 20; ++n) world.Frame();
    EXPECT_EQ(BuiltinOf(goon, var::image_angle), 33);
    EXPECT_FALSE(Error_Occurred());
}

// A projectile with 4 sides whose count passes count_end in mode 1: the loss of the last side, the
// rebuild with 3 corners and the mode-2 block in the same run.
TEST(TrianglePath, WithFourSidesThePolygonBecomesATriangleInOneRun)
{
    // At room speed 120 the projectile's count_end is 4, so a count of 4 becomes 5 in the next run
    // and passes it.
    TriangleWorld world(120);
    CInstance* projectile = world.Make(obj_triangle_projectile, 640, 360);
    SetVar(projectile, slot::sides, 4);
    SetVar(projectile, slot::count, 4);
    SetVar(projectile, slot::moveSpeed, 1);
    const double pitch = VarOf(projectile, slot::pitch);
    const double length = VarOf(projectile, slot::length);
    // Drops what the creation recorded, so that the sounds counted below all come from the single
    // step.
    world.ClearRecords();
    ksl_Object_obj_triangle_projectile_Step_0(projectile, projectile);
    EXPECT_EQ(VarOf(projectile, slot::sides), 3);
    EXPECT_EQ(VarOf(projectile, slot::mode), 2);
    EXPECT_EQ(VarOf(projectile, slot::triangle_lock), 1);
    EXPECT_EQ(VarOf(projectile, slot::count), 0);
    // A polygon's path has two points more than it has sides: 5 for the triangle, 26 for the full
    // 24 sides.
    EXPECT_EQ(PathPoints(projectile), 5);
    // Going from 24 sides to 3 takes 21 losses, which share the shrinking by 15. This one loss
    // takes 15 / 21, and the pitch below rises by the same fraction of pitch_change.
    EXPECT_NEAR(VarOf(projectile, slot::length), length - 15.0 / 21, 1e-12);
    EXPECT_NEAR(VarOf(projectile, slot::moveSpeed), 1 + 0.0052 + 0.018, 1e-12) << "the mode-2 block ran too";
    const auto sounds = world.CallsTo("audio_play_sound");
    // Two sounds are expected because this loss is also the one that completes the triangle. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].arguments[0], game_sound::snd_blipBlop1);
    EXPECT_EQ(sounds[1].arguments[0], VarOf(projectile, slot::snd_low));
    EXPECT_EQ(world.CallsTo("audio_sound_pitch")[0].arguments[1], pitch) << "the pitch from before the rise";
    EXPECT_NEAR(VarOf(projectile, slot::pitch), pitch + VarOf(projectile, slot::pitch_change) / 21, 1e-12);
    EXPECT_EQ(world.CountOf(obj::obj_line_drawing), 2);
}

// A goon in mode 3 with its count_end at 2: a side comes back in every run with an even count past
// count_end, the 21 sides over 41 runs from the first to the last.
TEST(TrianglePath, InModeThreeASideComesBackAtEveryEvenCountPastCountEnd)
{
    // The values set by hand are those of a finished triangle chase: three sides, the lock on and
    // the length down to 15. Count starts at 0 and rises by one per run.
    TriangleWorld world;
    CInstance* goon = world.Make(obj::obj_triangle_goon_multi, 640, 360);
    for (const auto& [variable, value] : {std::pair{slot::mode, 3.0}, std::pair{slot::triangle_lock, 1.0},
                                          std::pair{slot::sides, 3.0}, std::pair{slot::count_end, 2.0},
                                          std::pair{slot::moveSpeed, 6.0}, std::pair{slot::length, 15.0}})
        SetVar(goon, variable, value);
    std::vector<double> sides;
    for (int n = 0; n < 44; ++n) {
        ksl_Object_obj_triangle_goon_multi_Step_0(goon, goon);
        sides.push_back(VarOf(goon, slot::sides));
    }
    // Entry n holds the sides after count n + 1. Count 2 equals count_end and gives nothing;
    // counts 4, 6 and 8 give the sides 4, 5 and 6. By the same pace count 44 gives 3 + (44 - 2) /
    // 2 = 24, the full polygon.
    EXPECT_EQ(std::vector<double>(sides.begin(), sides.begin() + 8), (std::vector<double>{3, 3, 3, 4, 4, 5, 5, 6}));
    EXPECT_EQ(sides[42], 23) << "count 43";
    EXPECT_EQ(sides[43], 24) << "count 44";
    EXPECT_EQ(VarOf(goon, slot::triangle_lock), 0);
    // The 21 regained sides give back 15 / 21 of length each, which brings 15 up to 30 again.
    EXPECT_NEAR(VarOf(goon, slot::length), 30, 1e-9);
    EXPECT_EQ(PathPoints(goon), 26);
}

// In mode 2 outside "active" the path is neither rebuilt nor turned; the goon flies on and
// accelerates.
TEST(TrianglePath, InModeTwoOutsideActiveThePathIsNeitherRebuiltNorTurned)
{
    // The two states share every other setting, so a difference in the path or the angle comes
    // from gameState alone. The head stands straight above the goon, in direction 90.
    for (const char* state : {"active", "pause"}) {
        SCOPED_TRACE(state);
        TriangleWorld world;
        Cell_Set(Global_Cell(global_slot::gameState), state);
        CInstance* goon = world.Make(obj::obj_triangle_goon_multi, 640, 360);
        Head(world, 640, 100);
        SetVar(goon, slot::mode, 2);
        SetVar(goon, slot::moveSpeed, 1);
        // Read before the step, as the rebuild replaces the path this corner belongs to.
        const double corner = PathX(goon, 1);
        ksl_Object_obj_triangle_goon_multi_Step_0(goon, goon);
        const bool active = std::string(state) == "active";
        // The move comes before both the acceleration and the turn. With the raised speed of 1.036
        // the goon would reach 642.072, and along direction 2.3 it would fall short of 642 by more
        // than the tolerance.
        EXPECT_NEAR(goon->x, 642, 1e-4) << "moved 2 x moveSpeed along direction 0";
        if (active)
            EXPECT_GT(std::fabs(PathX(goon, 1) - corner), 20) << "rebuilt and turned a quarter towards the head";
        else
            EXPECT_EQ(PathX(goon, 1), corner);
        // The head is 90 degrees away, far beyond the rate, so one active run turns by the full
        // rate of 2.3.
        EXPECT_NEAR(BuiltinOf(goon, var::image_angle), active ? 2.3 : 0, 1e-6);
        EXPECT_NEAR(VarOf(goon, slot::moveSpeed), 1.036, 1e-12);
    }
}

TEST(TriangleGoon, TimersByRoomSpeed)
{
    for (const auto& [roomSpeed, circling, firstLosses] :
         {std::tuple{60, 120.0, std::vector<int>{3, 6}}, std::tuple{120, 480.0, std::vector<int>{9, 18}}}) {
        SCOPED_TRACE(roomSpeed);
        TriangleWorld world(roomSpeed);
        std::set<double> ends;
        // The chase length is picked at creation from three values, at room speed 60 these are
        // 213, 240 and 273 runs. Forty goons make it very likely that each turns up, and the set
        // drops the repeats.
        for (int n = 0; n < 40; ++n) ends.insert(VarOf(world.Make(obj::obj_triangle_goon_multi, 640, 360), slot::mode_2_end));
        EXPECT_EQ(ends, (std::set<double>{roomSpeed * 3.55, roomSpeed * 4.0, roomSpeed * 4.55}));
        CInstance* goon = world.Make(obj::obj_triangle_goon_multi, 640, 360);
        EXPECT_EQ(VarOf(goon, slot::mode_1_count_end), circling);
        // Enters the side-losing mode directly, without running through the circling first.
        SetVar(goon, slot::mode, 1);
        std::vector<int> losses;
        // The loop stops at the last expected loss, so a loss that comes too late is missing from
        // the list and one that comes too early is an extra or wrong entry.
        for (int run = 1; run <= firstLosses.back(); ++run) {
            const double before = VarOf(goon, slot::sides);
            ksl_Object_obj_triangle_goon_multi_Step_0(goon, goon);
            if (VarOf(goon, slot::sides) < before) losses.push_back(run);
        }
        EXPECT_EQ(losses, firstLosses);
    }
}

// The chase ends when count exceeds mode_2_end, not when it equals it: run 213 still leaves mode
// 2, run 214 ends it.
TEST(TriangleGoon, ATriangleChaseOfTwoHundredThirteenRunsEndsWhenCountReachesTwoHundredFourteen)
{
    TriangleWorld world;
    CInstance* goon = world.Make(obj::obj_triangle_goon_multi, 640, 360);
    SetVar(goon, slot::mode, 2);
    SetVar(goon, slot::mode_2_end, 213);
    int runs = 0;
    // The cap of 300 keeps a chase that fails to end from hanging the test.
    while (VarOf(goon, slot::mode) == 2 && runs < 300) {
        ksl_Object_obj_triangle_goon_multi_Step_0(goon, goon);
        ++runs;
    }
    EXPECT_EQ(runs, 214);
}

TEST(TriangleGoon, ItDoesNotMoveInItsFirstRunAndDrawsItsFirstPolygonBeforeIt)
{
    TriangleWorld world;
    CInstance* goon = world.Make(obj::obj_triangle_goon_multi, 640, 360);
    EXPECT_EQ(PathPoints(goon), 26);
    EXPECT_NEAR(PathX(goon, 0), 640 + 30.0 / 24, 1e-4) << "the anchor right of the position";
    EXPECT_NEAR(PathX(goon, 1), 670, 1e-4);
    ksl_Object_obj_triangle_goon_multi_Draw_73(goon, goon);
    EXPECT_EQ(world.ScriptCalls(ksl_Script_draw_path_triangle_goon),
              (std::vector<std::vector<double>>{{VarOf(goon, slot::path), 640, 360}}));
    // A run moves with the speed the run before it left behind. The first moves by nothing and
    // sets 0.3; the second moves by 2 x 0.3, to 640.6.
    world.Frame();
    EXPECT_EQ(goon->x, 640);
    EXPECT_EQ(VarOf(goon, slot::moveSpeed), 0.3);
    world.Frame();
    EXPECT_NEAR(goon->x, 640.6, 1e-4);
    SetVar(goon, slot::mode, 0);
    // The view now spans x from 1000 to 1280, which leaves the goon near 640 outside it.
    PlaceView(1000, 0, 280, 720);
    world.Frame();
    EXPECT_EQ(VarOf(goon, slot::moveSpeed), 1.5) << "off screen";
}

// Only the near head touches the goon, yet both lose a life. Afterwards the goon's player slot
// holds the object index, not the id of one head.
TEST(TriangleGoon, ItsContactHurtsEveryHeadAndTheLevelsEndDestroysIt)
{
    TriangleWorld world;
    CInstance* near = Head(world, 650, 360);
    CInstance* far = Head(world, 100, 100);
    CInstance* goon = world.Make(obj::obj_triangle_goon_multi, 640, 360);
    ksl_Object_obj_triangle_goon_multi_Step_0(goon, goon);
    EXPECT_EQ(VarOf(near, slot::life), 2);
    EXPECT_EQ(VarOf(far, slot::life), 2);
    EXPECT_EQ(VarOf(goon, slot::player), obj::obj_player);
    // Kept before the goon goes, so that the check afterwards asks about the very path it owned.
    const double path = VarOf(goon, slot::path);
    Cell_Set(Global_Cell(global_slot::gameState), "complete");
    ksl_Object_obj_triangle_goon_multi_Step_0(goon, goon);
    EXPECT_FALSE(goon->IsLive());
    EXPECT_FALSE(CallReal(goon, fn::path_exists, {path}) > 0.5) << "its destroy deleted the path";
}

// Of the values checked here, count_end alone depends on the room speed. The chase length is drawn
// at random from 426 up to but not including 546, hence the thirty samples. A projectile starts in
// mode 1 and so skips the circling.
TEST(TriangleProjectile, TimersByRoomSpeedAndItsPolygon)
{
    for (int roomSpeed : {60, 120}) {
        SCOPED_TRACE(roomSpeed);
        TriangleWorld world(roomSpeed);
        for (int n = 0; n < 30; ++n) {
            CInstance* projectile = world.Make(obj_triangle_projectile, 640, 360);
            EXPECT_EQ(VarOf(projectile, slot::count_end), roomSpeed == 120 ? 4 : 8);
            EXPECT_EQ(VarOf(projectile, slot::mode_1_count_end), 240);
            EXPECT_GE(VarOf(projectile, slot::mode_2_end), 426);
            EXPECT_LT(VarOf(projectile, slot::mode_2_end), 546);
            EXPECT_EQ(VarOf(projectile, slot::mode), 1);
            EXPECT_EQ(PathPoints(projectile), 26);
            EXPECT_NEAR(PathX(projectile, 0), 640 - 30.0 / 24, 1e-4) << "the anchor left of the position";
        }
    }
}

// The mode is set without a step, so the path keeps its 24 sides in both passes and only the
// drawing differs. The outline script runs in both modes.
TEST(TriangleProjectile, TheFillIsDrawnOutsideModeTwoOnly)
{
    TriangleWorld world;
    CInstance* projectile = world.Make(obj_triangle_projectile, 640, 360);
    for (double mode : {1.0, 2.0}) {
        SCOPED_TRACE(mode);
        SetVar(projectile, slot::mode, mode);
        // Without this the second pass would still find the vertices of the first.
        world.ClearRecords();
        ksl_Object_obj_triangle_projectile_Draw_0(projectile, projectile);
        const auto vertices = world.CallsTo("draw_vertex");
        EXPECT_EQ(world.CallsTo("draw_primitive_begin").size(), mode == 2 ? 0u : 1u);
        ASSERT_EQ(vertices.size(), mode == 2 ? 0u : 24u) << "corners 1 to 23 and the anchor";
        if (mode != 2) {
            EXPECT_NEAR(vertices[0].arguments[0], 670, 1e-4);
            EXPECT_NEAR(vertices[23].arguments[0], 640 - 30.0 / 24, 1e-4);
        }
        EXPECT_EQ(world.ScriptCalls(ksl_Script_draw_path_circular_geometry),
                  (std::vector<std::vector<double>>{{VarOf(projectile, slot::path), 640, 360, 0}}));
    }
}

// Count goes from 100 to 101 and passes mode_2_end. That run still rebuilds the path and tests the
// contact, then sets mode 3 and destroys the projectile, whose slots stay readable here
// afterwards.
TEST(TriangleProjectile, ItDestroysItselfAtTheEndOfItsTriangleChase)
{
    TriangleWorld world(120);
    CInstance* near = Head(world, 650, 360);
    CInstance* projectile = world.Make(obj_triangle_projectile, 640, 360);
    SetVar(projectile, slot::mode, 2);
    SetVar(projectile, slot::triangle_lock, 1);
    SetVar(projectile, slot::count, 100);
    SetVar(projectile, slot::mode_2_end, 100);
    const double path = VarOf(projectile, slot::path);
    ksl_Object_obj_triangle_projectile_Step_0(projectile, projectile);
    EXPECT_FALSE(projectile->IsLive());
    EXPECT_EQ(VarOf(projectile, slot::mode), 3);
    // The slot now names the rebuilt path, so this shows that the destroy deleted the newest one
    // and not just the path from creation.
    EXPECT_FALSE(CallReal(projectile, fn::path_exists, {VarOf(projectile, slot::path)}) > 0.5);
    EXPECT_NE(VarOf(projectile, slot::path), path) << "rebuilt in mode 2 before it went";
    EXPECT_EQ(VarOf(near, slot::life), 2) << "its last run still tests the contact";
}

// Creation raises totalEnemies from 5 to 6 and the destroy takes it back to 5, so the marker
// counts for exactly as long as it lives.
TEST(TriangleSpin, TheMarkerCountsAsOneEnemyForThreeSeconds)
{
    for (int roomSpeed : {60, 120}) {
        SCOPED_TRACE(roomSpeed);
        TriangleWorld world(roomSpeed);
        Cell_Set(Global_Cell(global_slot::totalEnemies), 5.0);
        world.Make(triangle_asset::obj_triangle_spin, 640, 360);
        EXPECT_EQ(Global_Real(global_slot::totalEnemies), 6);
        // Runs one frame fewer than three seconds, 179 at room speed 60, so the marker must still
        // be there; the next frame ends it.
        for (int n = 1; n < roomSpeed * 3; ++n) world.Frame();
        EXPECT_EQ(world.CountOf(triangle_asset::obj_triangle_spin), 1);
        world.Frame();
        EXPECT_EQ(world.CountOf(triangle_asset::obj_triangle_spin), 0);
        EXPECT_EQ(Global_Real(global_slot::totalEnemies), 5);
    }
}

}  // namespace
}  // namespace triangle_test
