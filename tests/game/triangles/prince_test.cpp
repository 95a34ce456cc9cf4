// The triangle prince: its pawns and outlines at creation, the push-out of the bodies, its death
// effects and bookkeeping, and its step through "active", "prince", "prince_active" and "third".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/triangles/triangle_assets.h"
#include "triangle_world.h"

namespace triangle_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using triangle_asset::obj_pawn_down;
using triangle_asset::obj_pawn_up;

constexpr double kPi = 3.14159265358979323846;
// The height of a small triangle of side 45: 45 x sqrt(3) / 2.
constexpr double kHeight = 38.97114317029974;

// Looks up the id in the prince's pawn array among the active instances. The result is null when
// no active instance has that id, and most callers use it unchecked, so the pawn must still be in
// the room.
CInstance* PawnOf(CInstance* prince, int index)
{
    const double id = Cell_ElementReal(Self_Cell(prince, slot::pawn), Element(index));
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->id == int32_t(id)) return instance;
    return nullptr;
}

// A prince with its mask; its pawns start unpainted and unmorphed, as their own create leaves them.
CInstance* Prince(TriangleWorld& world, double x = 640, double y = 400)
{
    CInstance* prince = world.Make(obj::obj_triangle_prince_multi, x, y);
    // The collision events need a box, so the sprite is set by hand and the old box is marked
    // stale.
    prince->spriteIndex = game_sprite::spr_triangle_prince;
    prince->bboxDirty = true;
    for (int i = 0; i < 22; ++i) SetVar(PawnOf(prince, i), slot::morphed, 0);
    return prince;
}

// Gives a body the fields that the collision and step events look at, in a neutral state: alive,
// not stunned, not invulnerable and without the power-up. Tests change only what they are about.
CInstance* Body(TriangleWorld& world, int32_t object, double x, double y)
{
    CInstance* body = world.Make(object, x, y);
    body->spriteIndex = 0;
    body->bboxDirty = true;
    SetVar(body, slot::player, body->id);
    SetVar(body, slot::life, 3);
    SetVar(body, slot::stun, 0);
    SetVar(body, slot::invulnerability, 0);
    SetVar(body, slot::moveSpeed, 4);
    SetVar(body, slot::player2_powerup, 0);
    return body;
}

// A point k small sides from (px, py) along direction a (degrees, rot 0).
std::pair<double, double> Step(double px, double py, double k, double a)
{
    // The sine is subtracted because y grows downwards, so directions turn counter-clockwise here:
    // 240 degrees leads down and to the left, by (-22.5, +38.97) for one side.
    return {px + 45 * k * std::cos(a * kPi / 180), py - 45 * k * std::sin(a * kPi / 180)};
}

TEST(TrianglePrince, RightAfterCreationThePawnsStandOnTheirPlaces)
{
    TriangleWorld world;
    CInstance* prince = Prince(world);
    EXPECT_EQ(VarOf(prince, slot::collision_mask), 21);
    EXPECT_EQ(VarOf(prince, slot::max_collision_mask), 22);
    // The distance from the centre to the tip of a triangle five small sides long: 2/3 of 5 x
    // 38.97.
    EXPECT_NEAR(VarOf(prince, slot::length), 129.9038105676658, 1e-9);
    // The same for the inner triangle, which is two small sides long: 2/3 of 2 x 38.97.
    EXPECT_NEAR(VarOf(prince, slot::length_2), 51.96152422706632, 1e-9);
    EXPECT_EQ(world.CountOf(obj_pawn_up), 12);
    EXPECT_EQ(world.CountOf(obj_pawn_down), 10);
    const double apexY = 400 - 5 * kHeight * 2 / 3;
    // The inner tip lies two rows below the outer one, which agrees with length - length_2 =
    // 77.94.
    const double innerY = apexY + 2 * kHeight;
    // Pawns 0, 9 and 19 aren't given a place below, so they are expected where they were created,
    // at (800, 500).
    std::vector<std::pair<double, double>> places(22, {800, 500});
    // Pawns 1 to 4 go down the left edge from the tip and 5 to 8 down the right one.
    for (int i = 1; i <= 4; ++i) places[i] = Step(640, apexY, i, 240);
    for (int k = 0; k < 4; ++k) places[5 + k] = Step(640, apexY, k + 1, 300);
    for (int k = 0; k < 3; ++k) places[10 + k] = Step(640, innerY, k + 1, 240);
    for (int k = 0; k < 3; ++k) places[13 + k] = Step(640, innerY, k + 1, 300);
    // The bottom row is measured from pawn 4, so its place has to be filled in first.
    for (int j = 0; j < 3; ++j) places[16 + j] = Step(places[4].first, places[4].second, j + 1, 0);
    // Starting at j = 1 leaves out pawn 19. Pawns 20 and 21 get the same places as 17 and 18; the
    // pairs differ in their object, one pointing up and one down.
    for (int j = 1; j < 3; ++j) places[19 + j] = Step(places[4].first, places[4].second, j + 1, 0);
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        CInstance* pawn = PawnOf(prince, i);
        ASSERT_NE(pawn, nullptr);
        // Indices 0 to 8 and 16 to 18 make the 12 pawns counted above as pointing up; the other 10
        // point down.
        const bool up = i <= 8 || (i >= 16 && i <= 18);
        EXPECT_EQ(pawn->objectIndex, up ? obj_pawn_up : obj_pawn_down);
        EXPECT_NEAR(VarOf(pawn, slot::xx), places[i].first, 1e-3);
        // The pawn's place is held in xx for x and in qm for y.
        EXPECT_NEAR(VarOf(pawn, slot::qm), places[i].second, 1e-3);
        EXPECT_EQ(VarOf(pawn, slot::totalObjects), prince->id);
        EXPECT_EQ(VarOf(pawn, slot::side_length), 45);
    }
    EXPECT_EQ(VarOf(PawnOf(prince, 0), slot::angle_1), 300);
    EXPECT_EQ(VarOf(PawnOf(prince, 9), slot::angle_2), 120);
    EXPECT_FALSE(Self_Cell(PawnOf(prince, 19), slot::angle_1).Is(ValueKind::Real)) << "pawn 19 gets no direction";
    EXPECT_EQ(VarOf(PawnOf(prince, 20), slot::angle_2), 180);
    EXPECT_EQ(VarOf(PawnOf(prince, 12), slot::angle_1), 120);
    // The first step places pawns 0 and 9, never 19.
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    // One step turns the prince by 0.0025 radians, so the tip pawn has already left the vertical
    // by that angle.
    EXPECT_NEAR(VarOf(PawnOf(prince, 0), slot::qm), 400 - 129.9038105676658 * std::cos(0.0025), 1e-9);
    EXPECT_NEAR(VarOf(PawnOf(prince, 9), slot::qm), 400 - 51.96152422706632 * std::cos(0.0025), 1e-9);
    EXPECT_EQ(VarOf(PawnOf(prince, 19), slot::xx), 800);
    EXPECT_EQ(VarOf(PawnOf(prince, 19), slot::rot), 0.0025) << "but turns it";
}

TEST(TrianglePrince, TheOutlinesCornersAtRotZero)
{
    TriangleWorld world;
    CInstance* prince = Prince(world);
    world.ClearRecords();
    // Drawn before any step has run, so rot is still 0 and the corners can be worked out by hand.
    ksl_Object_obj_triangle_prince_multi_Draw_0(prince, prince);
    const auto triangles = world.CallsTo("draw_triangle");
    ASSERT_EQ(triangles.size(), 2u);
    const std::vector<double>& inner = triangles[0].arguments;
    const std::vector<double>& outer = triangles[1].arguments;
    EXPECT_DOUBLE_EQ(inner[0], 640);
    EXPECT_DOUBLE_EQ(inner[1], 400 - 51.96152422706634);
    EXPECT_DOUBLE_EQ(outer[1], 400 - 129.9038105676658);
    // The outer side is 5 x 45 = 225, so the lower corners lie 112.5 to either side and 5 x 38.97
    // = 194.86 below the tip.
    EXPECT_NEAR(outer[2], 640 + 112.5, 1e-3);
    EXPECT_NEAR(outer[3], 400 - 129.9038105676658 + 194.8557158514987, 1e-3);
    EXPECT_NEAR(outer[4], 640 - 112.5, 1e-3);
    EXPECT_EQ(outer[6], 1) << "outlines";
    EXPECT_TRUE(world.CallsTo("draw_primitive_begin").empty()) << "no fill while active";
    // With no pawns left, one step takes the prince out of "active", and from then on the draw
    // also fills a triangle.
    SetVar(prince, slot::collision_mask, 0);
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    world.ClearRecords();
    ksl_Object_obj_triangle_prince_multi_Draw_0(prince, prince);
    EXPECT_EQ(world.CallsTo("draw_primitive_begin").size(), 1u);
    EXPECT_EQ(world.CallsTo("draw_vertex").size(), 3u);
}

struct PushCase {
    const char* name;
    int32_t body;
    const char* state;
    // The event first puts the body back to this place and probes from there. From x 511 the
    // body's box ends at 527; the probe 4 further right reaches 531, past the prince's left edge
    // at 529, so the body goes left to 507. From y 467 the probe 4 higher starts at 463, the
    // prince's bottom edge, so the body goes down to 471.
    double previousX, previousY;
    double x, y;
};

// The prince at (640, 400): its box runs from (529, 271) to (751, 463); a body's box is 16 x 16
// from its position; moveSpeed 4.
const PushCase kPushCases[] = {
    {"the probe to the right meets: left by moveSpeed", obj::obj_player, "active", 511, 400, 507, 400},
    {"only the probe above meets: down by moveSpeed", obj::obj_player, "active", 640, 467, 640, 471},
    {"no probe meets: back at its previous place", obj::obj_player, "active", 300, 100, 300, 100},
    {"the head is pushed in every state", obj::obj_player, "prince", 511, 400, 507, 400},
    {"the second body is pushed while active", obj::obj_player2, "active", 511, 400, 507, 400},
    {"the second body is not moved otherwise", obj::obj_player2, "prince_active", 511, 400, 600, 400},
};

TEST(TrianglePrince, PushOutOfTheBodies)
{
    for (const PushCase& c : kPushCases) {
        SCOPED_TRACE(c.name);
        TriangleWorld world;
        CInstance* prince = Prince(world);
        Cell_Set(Self_Cell(prince, slot::state), c.state);
        // The body overlaps the prince at (600, 400). Only the row where nothing is moved may
        // leave it there.
        CInstance* body = Body(world, c.body, 600, 400);
        SetBuiltin(body, var::xprevious, c.previousX);
        SetBuiltin(body, var::yprevious, c.previousY);
        // The two kinds of body have separate collision events, and only the one for the second
        // body depends on the prince's state.
        if (c.body == obj::obj_player)
            ksl_Object_obj_triangle_prince_multi_Collision_161(prince, body);
        else
            ksl_Object_obj_triangle_prince_multi_Collision_162(prince, body);
        EXPECT_DOUBLE_EQ(body->x, c.x);
        EXPECT_DOUBLE_EQ(body->y, c.y);
    }
}

TEST(TrianglePrince, DeathEffectsAndBookkeeping)
{
    for (double wall : {0.0, 1.0}) {
        SCOPED_TRACE(wall);
        TriangleWorld world;
        CInstance* walls = world.WallGrid();
        world.AddWall({64, 64}, {});
        Cell_SetElement(Self_Cell(walls, slot::group_num), Element(0), 2.0);
        SetVar(walls, slot::active_walls, 5);
        CInstance* prince = Prince(world);
        // This flag decides whether the prince's death also takes a wall away.
        SetVar(prince, slot::triangle_wall, wall);
        world.ClearRecords();
        ksl_Object_obj_triangle_prince_multi_Destroy_0(prince, prince);
        std::vector<GameScriptEntry> order;
        // Other scripts may run in between; only the order of these two counts. With a wall, the
        // wall logic comes before the enemy is destroyed.
        for (const GameScriptCall& call : world.scripts)
            if (call.script == ksl_Script_enemy_wall_destroy_logic || call.script == ksl_Script_destroy_enemy)
                order.push_back(call.script);
        if (wall > 0.5)
            EXPECT_EQ(order, (std::vector<GameScriptEntry>{ksl_Script_enemy_wall_destroy_logic, ksl_Script_destroy_enemy}));
        else
            EXPECT_EQ(order, (std::vector<GameScriptEntry>{ksl_Script_destroy_enemy}));
        EXPECT_EQ(world.CountOf(obj::obj_growing_triangle), 1);
        EXPECT_EQ(world.CountOf(obj::obj_wallParticles), 4) << "numParticlePaint x 4";
        const auto sounds = world.CallsTo("audio_play_sound");
        ASSERT_EQ(sounds.size(), 1u);
        // Which of the death sounds plays may vary, so a range of sound numbers is accepted.
        EXPECT_GE(sounds[0].arguments[0], game_sound::snd_enemyDeath1);
        EXPECT_LE(sounds[0].arguments[0], game_sound::snd_enemyDeath4);
        EXPECT_EQ(world.CallsTo("audio_emitter_free").size(), 1u);
        // Only a prince that belongs to a wall lowers the number of active walls, from 5 to 4.
        EXPECT_EQ(VarOf(walls, slot::active_walls), wall > 0.5 ? 4 : 5);
    }
}

TEST(TrianglePrince, EachLivingPrinceLowersTotalEnemiesAtRoomEnd)
{
    TriangleWorld world;
    Cell_Set(Global_Cell(global_slot::totalEnemies), 5.0);
    // Both princes lower the total whatever their state, 5 - 1 - 1 = 3.
    for (const char* state : {"active", "prince_active"}) {
        CInstance* prince = Prince(world);
        Cell_Set(Self_Cell(prince, slot::state), state);
        ksl_Object_obj_triangle_prince_multi_Other_5(prince, prince);
    }
    EXPECT_EQ(Global_Real(global_slot::totalEnemies), 3);
}

struct VolleyCase {
    // The step raises the counter by one before testing it, so a volley at 20 needs 19 here. 119
    // becomes 120 and -1 becomes 0, the two excluded ends; 20 becomes 21, which is no multiple;
    // 139 becomes 140, a multiple beyond the end.
    double counterBefore;
    size_t shots;
};

// timer_end 120 at 60: volleys at 20, 40, ..., 100, none at 0 or 120.
const VolleyCase kVolleyCases[] = {{19, 3}, {99, 3}, {119, 0}, {-1, 0}, {20, 0}, {139, 0}};

TEST(TrianglePrince, AVolleyLeavesAtExactMultiplesOfTwentyBetweenZeroAndTimerEnd)
{
    for (const VolleyCase& c : kVolleyCases) {
        SCOPED_TRACE(c.counterBefore);
        TriangleWorld world;
        CInstance* prince = Prince(world);
        SetVar(prince, slot::counter, c.counterBefore);
        world.ClearRecords();
        ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
        const auto shots = world.ScriptCalls(ksl_Script_projectile_spawn);
        ASSERT_EQ(shots.size(), c.shots);
        if (c.shots == 3) {
            // The first shot leaves from the outer tip, already turned by this step's 0.0025.
            EXPECT_NEAR(shots[0][0], 640 - 129.9038105676658 * std::sin(0.0025), 1e-9);
            EXPECT_EQ(shots[0][2], 0.4);
            // rot is in radians and the shot directions are in degrees: 0.0025 is about 0.143
            // degrees. The three directions, 270, 390 and 510 plus this turn, are 120 degrees
            // apart.
            const double turn = 0.0025 * 180 / kPi;
            EXPECT_NEAR(shots[0][3], turn + 270, 1e-6);
            EXPECT_NEAR(shots[1][3], turn + 390, 1e-6);
            EXPECT_NEAR(shots[2][3], turn + 510, 1e-6);
        }
    }
}

TEST(TrianglePrince, TheRingLeavesOnceWhenThePawnsAreUsedUp)
{
    TriangleWorld world;
    CInstance* prince = Prince(world);
    SetVar(prince, slot::collision_mask, 0);
    // The step makes this 6, which is no multiple of 20, so no volley can mix with the ring.
    SetVar(prince, slot::counter, 5);
    world.ClearRecords();
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    EXPECT_TRUE(Cell_TextIs(Self_Cell(prince, slot::state), "prince"));
    const auto ring = world.ScriptCalls(ksl_Script_projectile_spawn);
    // Ten shots from the prince's centre, 360 / 10 = 36 degrees apart.
    ASSERT_EQ(ring.size(), 10u);
    for (size_t n = 0; n < 10; ++n) {
        EXPECT_EQ(ring[n][0], 640);
        EXPECT_EQ(ring[n][2], 0.25);
        EXPECT_NEAR(ring[n][3], 36.0 * double(n), 1e-9);
    }
    EXPECT_EQ(VarOf(prince, slot::rot), 0.0025) << "the spin-down starts in the next frame";
    world.ClearRecords();
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    // The ring belongs to the change from "active" to "prince", so the next step, already in
    // "prince", doesn't repeat it.
    EXPECT_TRUE(world.ScriptCalls(ksl_Script_projectile_spawn).empty());
    // The spin adds 0.1 in this frame, forty times the usual turn of 0.0025.
    EXPECT_NEAR(VarOf(prince, slot::rot), 0.1025, 1e-12);
    // The side starts at 90 and loses 45 / 60 = 0.75 per frame at 60 steps a second.
    EXPECT_NEAR(VarOf(prince, slot::prince_side_length), 90 - 45.0 / 60, 1e-12);
}

struct LethalCase {
    const char* name;
    const char* state;
    double stun, powerup;
    const char* secondState;
    // The number of calls of the death script in one step. Two separate tests can each call it, so
    // 2 means that both held; the power-up or a second body that isn't "free" switches off one of
    // them, while a stun or the "active" state switches off both.
    int deaths;
};

const LethalCase kLethalCases[] = {
    {"never while active", "active", 0, 0, "free", 0},
    {"twice when both tests hold", "prince", 0, 0, "free", 2},
    {"once with the power-up on", "prince_active", 0, 1, "free", 1},
    {"once with the second body not free", "prince_active", 0, 0, "stuck", 1},
    {"never when stunned", "prince", 1, 0, "free", 0},
};

TEST(TrianglePrince, TheLethalTests)
{
    for (const LethalCase& c : kLethalCases) {
        SCOPED_TRACE(c.name);
        TriangleWorld world;
        CInstance* prince = Prince(world);
        Cell_Set(Self_Cell(prince, slot::state), c.state);
        SetVar(prince, slot::prince_rot, 0.01);
        // Ten pixels from the prince's centre, while the second body is kept far away so that it
        // plays no part by its position.
        CInstance* head = Body(world, obj::obj_player, 640, 390);
        CInstance* second = Body(world, obj::obj_player2, 100, 100);
        Cell_Set(Self_Cell(second, slot::state), c.secondState);
        // The head knows its second body by id, and the second body's state matters to one of the
        // tests.
        SetVar(head, slot::player2, second->id);
        SetVar(head, slot::stun, c.stun);
        SetVar(head, slot::player2_powerup, c.powerup);
        SetVar(head, slot::invulnerability, 1);   // the death script then leaves stun as it is
        world.ClearRecords();
        ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
        EXPECT_EQ(world.ScriptCalls(ksl_Script_player_death).size(), size_t(c.deaths));
    }
}

// The lethal tests look for a head, and a room without one must neither call the death script nor
// raise an error.
TEST(TrianglePrince, WithNoHeadTheLethalTestsChangeNothing)
{
    TriangleWorld world;
    CInstance* prince = Prince(world);
    Cell_Set(Self_Cell(prince, slot::state), "prince_active");
    world.ClearRecords();
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    EXPECT_TRUE(world.ScriptCalls(ksl_Script_player_death).empty());
    EXPECT_FALSE(Error_Occurred());
}

TEST(TrianglePrince, TheFrameOfItsDeathStillRunsTheLethalTestsAndThePawnLayout)
{
    TriangleWorld world;
    CInstance* prince = Prince(world);
    Cell_Set(Self_Cell(prince, slot::state), "prince_active");
    SetVar(prince, slot::prince_rot, 0.01);
    CInstance* head = Body(world, obj::obj_player, 640, 390);
    // Here the second body stands on the prince's centre instead of far off, and the step is
    // expected to end in "third".
    CInstance* second = Body(world, obj::obj_player2, 640, 400);
    Cell_Set(Self_Cell(second, slot::state), "free");
    SetVar(head, slot::player2, second->id);
    SetVar(head, slot::invulnerability, 1);
    world.ClearRecords();
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    EXPECT_TRUE(Cell_TextIs(Self_Cell(prince, slot::state), "third"));
    // The prince is already gone when the step returns. The checks that follow show that the rest
    // of the step ran all the same.
    EXPECT_FALSE(prince->IsLive());
    EXPECT_EQ(world.CountOf(triangle_asset::obj_triangle_spin), 1);
    const auto babies = world.Instances(triangle_asset::obj_snake_baby);
    ASSERT_EQ(babies.size(), 3u);
    for (CInstance* baby : babies) {
        EXPECT_EQ(VarOf(baby, slot::spawn), 1);
        EXPECT_EQ(BuiltinOf(baby, var::alarm, Element(0)), 120);
        // The three babies start on a circle of radius 100 around the prince's centre.
        EXPECT_NEAR(std::hypot(baby->x - 640, baby->y - 400), 100, 1e-3);
    }
    EXPECT_EQ(world.ScriptCalls(ksl_Script_player_death).size(), 2u) << "the lethal tests of that frame";
    // The expected place uses the rot the step left behind, as the pawns are laid out after the
    // turn. The dead prince's fields can still be read here.
    EXPECT_NEAR(VarOf(PawnOf(prince, 0), slot::qm), 400 - 129.9038105676658 * std::cos(VarOf(prince, slot::rot)), 1e-9)
        << "and the pawn layout";
    EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 2u) << "the step's death sound and the destroy event's";
}

}  // namespace
}  // namespace triangle_test
