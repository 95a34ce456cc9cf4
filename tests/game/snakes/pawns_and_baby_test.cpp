// The triangle prince's pawns (painting, drawing, fading and leaving with their prince), the baby
// snakes a popped prince hatches (their burst, fading and tail) and the string-note object.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/snake_assets.h"
#include "game/triangles/triangle_assets.h"
#include "runner/instances/instance_commands.h"
#include "snake_world.h"

namespace snake_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using triangle_asset::obj_pawn_down;
using triangle_asset::obj_pawn_up;
using triangle_asset::obj_snake_baby;

constexpr double kPi = 3.14159265358979323846;
constexpr double kHeight = 38.97114317029974;

// A world that makes a prince needs both pawn objects too, since the prince creates its 22 pawns
// from the two of them.
std::vector<int32_t> PawnObjects() { return {obj::obj_triangle_prince_multi, obj_pawn_up, obj_pawn_down}; }

// The prince keeps only the ids of its pawns, and a pawn may be of either object, so both are
// searched. The result is null when no live instance has the id; the callers use it unchecked and
// so must ask for an index from 0 to 21 of a pawn that still lives.
CInstance* PawnOf(SnakeWorld& world, CInstance* prince, int index)
{
    const double id = Cell_ElementReal(Self_Cell(prince, slot::pawn), Element(index));
    for (int32_t object : {obj_pawn_up, obj_pawn_down})
        for (CInstance* pawn : world.Instances(object))
            if (pawn->id == int32_t(id)) return pawn;
    return nullptr;
}

// A pawn of the prince, placed by one of its steps, with its mask.
CInstance* PlacedPawn(SnakeWorld& world, CInstance* prince, int index)
{
    // The prince's step runs before the pawn's own, so the pawn steps with what its prince has
    // just set.
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    CInstance* pawn = PawnOf(world, prince, index);
    // The sprite is given by hand, one number for each of the two pawn objects. The box computed
    // for the earlier sprite no longer holds, hence the dirty mark before the pawn's step.
    pawn->spriteIndex = pawn->objectIndex == obj_pawn_up ? 13 : 14;
    pawn->bboxDirty = true;
    if (pawn->objectIndex == obj_pawn_up)
        ksl_Object_obj_pawn_up_Step_0(pawn, pawn);
    else
        ksl_Object_obj_pawn_down_Step_0(pawn, pawn);
    return pawn;
}

// Runs the collision event directly, so no body has to overlap the pawn. Each pawn object has its
// own compiled event, so the entry is chosen by object index; the pawn itself is passed for both
// instances.
void Touch(CInstance* pawn)
{
    if (pawn->objectIndex == obj_pawn_up)
        ksl_Object_obj_pawn_up_Collision_152(pawn, pawn);
    else
        ksl_Object_obj_pawn_down_Collision_152(pawn, pawn);
}

// Calls the draw event by hand, which lets a test clear the records first and then count the
// drawing calls of a single pawn.
void DrawPawn(CInstance* pawn)
{
    if (pawn->objectIndex == obj_pawn_up)
        ksl_Object_obj_pawn_up_Draw_0(pawn, pawn);
    else
        ksl_Object_obj_pawn_down_Draw_0(pawn, pawn);
}

TEST(Pawns, ThePrincesPawnsStartUnpaintedAndUnmorphed)
{
    SnakeWorld world(PawnObjects());
    CInstance* prince = world.Make(obj::obj_triangle_prince_multi, 640, 400);
    ASSERT_EQ(world.CountOf(obj_pawn_up) + world.CountOf(obj_pawn_down), 22);
    for (int i = 0; i < 22; ++i) {
        CInstance* pawn = PawnOf(world, prince, i);
        EXPECT_EQ(VarOf(pawn, slot::morphed), 0) << i;
        EXPECT_EQ(VarOf(pawn, slot::painted), 0) << i;
        EXPECT_EQ(VarOf(pawn, slot::alpha), 1) << i;
        EXPECT_EQ(VarOf(pawn, slot::totalObjects), prince->id) << "the prince's presets follow the create";
        // The expected value depends on the index: pawns 0, 9 and 19 must start with xx at 800.
        EXPECT_EQ(VarOf(pawn, slot::xx), i == 0 || i == 9 || i == 19 ? 800 : VarOf(pawn, slot::xx));
    }
    CInstance* down = PawnOf(world, prince, 10);
    // The two angles lie 60 degrees apart, so corners set 45 out from a common point along them
    // make an equilateral triangle.
    EXPECT_EQ(VarOf(down, slot::paint_angle_1), 240);
    EXPECT_EQ(VarOf(down, slot::paint_angle_2), 300);
    // The prince's count of unmorphed pawns now reads values, and finds all 22.
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    EXPECT_EQ(BuiltinOf(PawnOf(world, prince, 3), var::visible), 1);
}

TEST(Pawns, APaintedPawnIgnoresEveryFurtherTouch)
{
    // One pawn of each object, since the two run separate collision events that must behave alike.
    for (int index : {3, 12}) {
        SCOPED_TRACE(index);
        SnakeWorld world(PawnObjects());
        CInstance* prince = world.Make(obj::obj_triangle_prince_multi, 640, 400);
        CInstance* pawn = PlacedPawn(world, prince, index);
        const double pitch = VarOf(prince, slot::pitch);
        // Cleared after the placing steps, so that the sounds counted below come from the two
        // touches alone.
        world.ClearRecords();
        Touch(pawn);
        Touch(pawn);   // a second segment in the same step
        EXPECT_EQ(VarOf(prince, slot::collision_mask), 20);
        EXPECT_EQ(VarOf(pawn, slot::painted), 1);
        // The pitch goes up by a varying amount, so only its range can be checked. Two small
        // raises could also fit below 0.1; that the second touch did nothing is shown by the
        // single sound and the eight particles.
        const double raised = VarOf(prince, slot::pitch) - pitch;
        EXPECT_GE(raised, 0.02);
        EXPECT_LT(raised, 0.1);
        const auto sounds = world.CallsTo("audio_play_sound");
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].arguments[0], game_sound::snd_hum_2);
        EXPECT_EQ(sounds[0].arguments[1], 5);
        const auto pitches = world.CallsTo("audio_sound_pitch");
        ASSERT_EQ(pitches.size(), 1u);
        // The sound is given the prince's pitch after the raise, not the one before it.
        EXPECT_EQ(pitches[0].arguments[1], VarOf(prince, slot::pitch));
        const std::vector<CInstance*> particles = world.Instances(obj::obj_wallParticles);
        ASSERT_EQ(particles.size(), 8u);
        for (CInstance* particle : particles) {
            // The burst is set off from the pawn's position by 22.5, half of the triangle's side
            // of 45. Both sides are compared in single precision.
            EXPECT_FLOAT_EQ(BuiltinOf(particle, var::x), float(BuiltinOf(pawn, var::x) + 22.5));
            EXPECT_FLOAT_EQ(BuiltinOf(particle, var::y), float(BuiltinOf(pawn, var::y) + 22));
        }
        EXPECT_EQ(BuiltinOf(pawn, var::alarm, Element(0)), 180);
        EXPECT_EQ(BuiltinOf(pawn, var::alarm, Element(1)), 120);
        // The two alarms run side by side, not one after the other. After 120 frames the shorter
        // one has set lerp_amt while morphed is still 0, and 60 more frames complete the 180 of
        // the longer one.
        for (int n = 0; n < 120; ++n) world.Frame();
        EXPECT_EQ(VarOf(pawn, slot::lerp_amt), 0.03);
        EXPECT_EQ(VarOf(pawn, slot::morphed), 0);
        for (int n = 0; n < 60; ++n) world.Frame();
        EXPECT_EQ(VarOf(pawn, slot::morphed), 1);
    }
}

TEST(Pawns, TheOwnTriangleTurnsWithRotButTheFlyingOutlineDoesNot)
{
    SnakeWorld world(PawnObjects());
    CInstance* prince = world.Make(obj::obj_triangle_prince_multi, 640, 400);
    CInstance* up = PlacedPawn(world, prince, 3);
    CInstance* down = PlacedPawn(world, prince, 12);
    for (CInstance* pawn : {up, down}) {
        SCOPED_TRACE(pawn->objectIndex);
        // The rotation is in radians while the corner angles are in degrees, so 0.5 turns the
        // triangle by about 28.65 degrees.
        SetVar(pawn, slot::rot, 0.5);
        world.ClearRecords();
        DrawPawn(pawn);
        auto begins = world.CallsTo("draw_primitive_begin");
        ASSERT_EQ(begins.size(), 1u);
        EXPECT_EQ(begins[0].arguments[0], 5) << "a filled triangle";
        auto vertices = world.CallsTo("draw_vertex");
        // An unpainted pawn draws its three filled corners and nothing else, which is the base the
        // painted case below is compared with.
        ASSERT_EQ(vertices.size(), 3u);
        const double x = VarOf(pawn, slot::xx);
        const double y = VarOf(pawn, slot::qm);
        const double turned = VarOf(pawn, slot::angle_1) + 0.5 * 180 / kPi;
        EXPECT_NEAR(vertices[1].arguments[0], x + 45 * std::cos(turned * kPi / 180), 1e-3);
        // The sine is subtracted because y grows downwards in the room while angles run
        // counterclockwise.
        EXPECT_NEAR(vertices[1].arguments[1], y - 45 * std::sin(turned * kPi / 180), 1e-3);

        Touch(pawn);
        // The flying outline starts where the pawn's last step left it.
        const double x0 = VarOf(pawn, slot::xx_painted);
        const double y0 = VarOf(pawn, slot::qm_painted);
        world.ClearRecords();
        DrawPawn(pawn);
        begins = world.CallsTo("draw_primitive_begin");
        ASSERT_EQ(begins.size(), 2u);
        EXPECT_EQ(begins[0].arguments[0], 3) << "an outline";
        vertices = world.CallsTo("draw_vertex");
        // Four vertices for the pawn's own triangle, now an outline, followed by four for the
        // flying one. The indices below rely on that order.
        ASSERT_EQ(vertices.size(), 8u);
        // A line strip joins only neighbouring vertices, so the third side appears only if the
        // first corner is sent again as a fourth.
        EXPECT_EQ(vertices[3].arguments, vertices[0].arguments) << "closed";
        // The flying outline: 1 % of the way to the prince's target, corners not turned.
        const double targetY = 400 - VarOf(prince, slot::s_emit) * 0.666666666666667;
        // A hundredth of the remaining gap is closed in one draw: from x0 = 540 the outline would
        // go to 541, and by less each time after that.
        const double fx = x0 + (640 - x0) * 0.01;
        const double fy = y0 + (targetY - y0) * 0.01;
        EXPECT_NEAR(vertices[4].arguments[0], fx, 1e-6);
        EXPECT_NEAR(vertices[4].arguments[1], fy, 1e-6);
        // The rotation is still 0.5 here but is left out of these angles. The down pawn uses the
        // fixed 240 and 300 instead of its angle_1 and angle_2.
        const double a1 = pawn == up ? VarOf(pawn, slot::angle_1) : 240;
        const double a2 = pawn == up ? VarOf(pawn, slot::angle_2) : 300;
        // For the down pawn at 240 degrees this corner lies 22.5 to the left of the outline's
        // first point and about 38.97 below it.
        EXPECT_NEAR(vertices[5].arguments[0], fx + 45 * std::cos(a1 * kPi / 180), 1e-3);
        EXPECT_NEAR(vertices[5].arguments[1], fy - 45 * std::sin(a1 * kPi / 180), 1e-3);
        EXPECT_NEAR(vertices[6].arguments[0], fx + 45 * std::cos(a2 * kPi / 180), 1e-3);
        EXPECT_NEAR(vertices[6].arguments[1], fy - 45 * std::sin(a2 * kPi / 180), 1e-3);
        // The pawn has been drawn twice by now, yet alpha has dropped by one sixtieth only: the
        // draw before the touch left it at 1.
        EXPECT_NEAR(VarOf(pawn, slot::alpha), 1 - 1.0 / 60, 1e-12) << "fades once painted";
    }
}

TEST(Pawns, OutsideActiveOnlyThePaintedPawnsFlyingOutlineIsDrawn)
{
    SnakeWorld world(PawnObjects());
    CInstance* prince = world.Make(obj::obj_triangle_prince_multi, 640, 400);
    CInstance* painted = PlacedPawn(world, prince, 3);
    CInstance* plain = PlacedPawn(world, prince, 4);
    Touch(painted);
    // The state belongs to the prince, but the pawns' draw depends on it. It is changed after
    // placing and touching, so both pawns are already set up when their own triangles stop being
    // drawn.
    Cell_Set(Self_Cell(prince, slot::state), "prince");
    world.ClearRecords();
    DrawPawn(plain);
    EXPECT_EQ(world.CallsTo("draw_vertex").size(), 0u);
    EXPECT_EQ(VarOf(plain, slot::alpha), 1);
    DrawPawn(painted);
    // Four vertices in one primitive are the flying outline alone; with the pawn's own triangle
    // there would be eight.
    EXPECT_EQ(world.CallsTo("draw_vertex").size(), 4u);
    EXPECT_EQ(world.CallsTo("draw_primitive_end").size(), 1u);
    // Once morphed the outline sits on its target.
    SetVar(painted, slot::morphed, 1);
    world.ClearRecords();
    DrawPawn(painted);
    EXPECT_EQ(VarOf(painted, slot::xx_painted), 640);
    EXPECT_NEAR(VarOf(painted, slot::qm_painted), 400 - VarOf(prince, slot::s_emit) * 0.666666666666667, 1e-12);
}

TEST(Pawns, WithTheirPrinceGoneVisiblePawnsRemoveThemselvesAtTheirDraw)
{
    SnakeWorld world(PawnObjects());
    CInstance* first = world.Make(obj::obj_triangle_prince_multi, 640, 400);
    CInstance* pawn = PlacedPawn(world, first, 3);
    // A second prince with 22 pawns of its own brings the total to 44. It keeps the prince object
    // populated while the first one's pawns have lost their owner.
    CInstance* second = world.Make(obj::obj_triangle_prince_multi, 200, 200);
    Command_DestroyInstance(first);
    world.Frame();
    world.ClearRecords();
    DrawPawn(pawn);   // another prince lives: no error, the pawn goes
    EXPECT_EQ(world.CallsTo("draw_vertex").size(), 0u);
    EXPECT_EQ(world.CallsTo("draw_set_alpha").size(), 1u) << "its alpha is set first";
    world.Frame();
    // 44 less the one drawn. The first prince's other 21 pawns are still there, because a pawn
    // removes itself in its own draw and not when its prince goes.
    EXPECT_EQ(world.CountOf(obj_pawn_up) + world.CountOf(obj_pawn_down), 43) << "only the drawn one went";
    Command_DestroyInstance(second);
    world.Frame();
    // Picked once neither prince is left, so this draw covers the case in which no instance of the
    // prince object exists at all.
    CInstance* last = world.Instances(obj_pawn_down)[0];
    DrawPawn(last);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_pawn_up) + world.CountOf(obj_pawn_down), 42);
}

// A baby does not move by itself: it makes an invisible seeking projectile, keeps its id and
// trails its tail behind it.
TEST(BabySnake, StartsCoiledOnItsCarrier)
{
    SnakeWorld world({obj_snake_baby});
    CInstance* baby = world.Make(obj_snake_baby, 300, 200);
    for (int i = 0; i < 120; ++i) {
        ASSERT_EQ(At(baby, slot::XX, i), 300);
        ASSERT_EQ(At(baby, slot::QM, i), 200);
    }
    // This is two thirds, the share of the gap that each tail point closes in the step checked
    // below.
    EXPECT_DOUBLE_EQ(VarOf(baby, slot::lerpAmt), 40.0 / 60);
    EXPECT_EQ(VarOf(baby, slot::spawn), 0);
    const std::vector<CInstance*> carriers = world.Instances(obj::obj_projectileSeeking);
    ASSERT_EQ(carriers.size(), 1u);
    CInstance* carrier = carriers[0];
    EXPECT_EQ(VarOf(baby, slot::projectile), carrier->id);
    EXPECT_EQ(BuiltinOf(carrier, var::visible), 0);
    EXPECT_EQ(VarOf(carrier, slot::trail_draw), 0);
    EXPECT_EQ(VarOf(carrier, slot::mode), 1);
    EXPECT_EQ(VarOf(carrier, slot::maxSpeed), 1.2);
    // The carrier's lifetime in steps. It covers the 120 steps a bursting baby lives and the 72 by
    // which the carrier outlasts it.
    EXPECT_EQ(BuiltinOf(carrier, var::alarm, Element(0)), 192);
    // Each tail point closes two thirds of its gap to the point ahead in a step.
    world.Frame();
    // Point 5 sits exactly on the carrier, and the tail trails from there towards higher indices.
    const double x5 = At(baby, slot::XX, 5);
    EXPECT_EQ(x5, BuiltinOf(carrier, var::x));
    EXPECT_NEAR(At(baby, slot::XX, 6), 300 + (x5 - 300) * 2 / 3, 1e-9);
    // Point 7 closes in on the place point 6 has already reached in this same step, so the points
    // must be updated in rising order. With the carrier at 300.9, point 6 comes to 300.6 and point
    // 7 to 300.4.
    EXPECT_NEAR(At(baby, slot::XX, 7), 300 + (At(baby, slot::XX, 6) - 300) * 2 / 3, 1e-9);
    EXPECT_EQ(BuiltinOf(baby, var::direction), BuiltinOf(carrier, var::direction));
    world.ClearRecords();
    ksl_Object_obj_snake_baby_Draw_0(baby, baby);
    // The 115 points from 5 to 119 are joined by 114 lines.
    EXPECT_EQ(world.CallsTo("draw_line").size(), 114u);
    const auto vertices = world.CallsTo("draw_vertex");
    ASSERT_EQ(vertices.size(), 7u);
    // The first three vertices are the filled triangle and the other four its closed outline, so
    // vertex 4 is the outline's second corner and must fall on the second corner of the fill.
    EXPECT_EQ(vertices[1].arguments, vertices[4].arguments) << "outline on the fill";
}

// A baby made on its own has spawn at 0. It does not burst after 120 steps like a prince's babies
// but lives until its carrier's alarm at step 192.
TEST(BabySnake, ABabyWhoseCarrierEndsFirstFadesAndLeavesNothing)
{
    SnakeWorld world({obj_snake_baby});
    CInstance* baby = world.Make(obj_snake_baby, 300, 200);
    for (int n = 0; n < 191; ++n) world.Frame();
    EXPECT_EQ(VarOf(baby, slot::alpha), 1);
    world.Frame();   // the carrier's alarm: the first fading step
    EXPECT_EQ(world.CountOf(obj::obj_projectileSeeking), 0);
    // Fading takes 0.025 a step and starts in the very step in which the carrier goes.
    EXPECT_NEAR(VarOf(baby, slot::alpha), 0.975, 1e-12);
    // With the first one this makes 40 fading steps, which bring alpha down to about zero. The
    // baby is still there and is removed only in the step after.
    for (int n = 0; n < 39; ++n) world.Frame();
    EXPECT_EQ(world.CountOf(obj_snake_baby), 1);
    world.ClearRecords();
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_snake_baby), 0) << "gone in the 41st step";
    EXPECT_EQ(world.CountOf(obj::obj_projectileSeeking), 0);
    // No sound in the last step: the baby fades out without the rattle of a burst.
    EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 0u);
}

TEST(BabySnake, APrincesThreeBabiesBurstTogetherAndRattleOnce)
{
    SnakeWorld world({obj::obj_triangle_prince_multi, obj_pawn_up, obj_pawn_down, obj_snake_baby});
    CInstance* prince = world.Make(obj::obj_triangle_prince_multi, 640, 400);
    Cell_Set(Self_Cell(prince, slot::state), "prince_active");
    // The player's body is put 8 pixels from the prince on both axes, close enough for the
    // prince's next step to pop it and hatch the babies.
    world.Body(obj::obj_player2, 632, 392);
    ksl_Object_obj_triangle_prince_multi_Step_0(prince, prince);
    world.Frame();
    const std::vector<CInstance*> babies = world.Instances(obj_snake_baby);
    ASSERT_EQ(babies.size(), 3u);
    for (CInstance* baby : babies) EXPECT_EQ(VarOf(baby, slot::spawn), 1);
    // With the frame above this makes 119, the last one in which the babies still live.
    for (int n = 0; n < 118; ++n) world.Frame();
    EXPECT_EQ(world.CountOf(obj_snake_baby), 3);
    // Cleared just before the 120th frame, so that the spawns and sounds counted below all belong
    // to the burst itself.
    world.ClearRecords();
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_snake_baby), 0);
    // The totals are for three babies: 8 of these and 13 small ones for each.
    EXPECT_EQ(world.ScriptCalls(ksl_Script_projectile_spawn).size(), 24u);
    EXPECT_EQ(world.ScriptCalls(ksl_Script_projectile_spawn_small).size(), 39u);
    const auto rattles = world.CallsTo("audio_play_sound");
    ASSERT_EQ(rattles.size(), 1u);
    EXPECT_EQ(rattles[0].arguments[0], game_sound::snd_rattler5);
    // Released seekers and carriers are the same object, so only visibility tells them apart. The
    // burst adds three visible ones and leaves the three hidden carriers alive.
    int released = 0;
    int carriers = 0;
    for (CInstance* seeker : world.Instances(obj::obj_projectileSeeking)) {
        if (BuiltinOf(seeker, var::visible) > 0.5) {
            ++released;
            EXPECT_EQ(VarOf(seeker, slot::mode), 1);
        } else {
            ++carriers;
        }
    }
    EXPECT_EQ(released, 3);
    EXPECT_EQ(carriers, 3);
    // Counted from the hatching this reaches frame 191, one short of the carriers' alarm at 192.
    // Only invisible seekers are counted, as the released ones may still be flying.
    for (int n = 0; n < 71; ++n) world.Frame();
    int invisible = 0;
    for (CInstance* seeker : world.Instances(obj::obj_projectileSeeking)) invisible += BuiltinOf(seeker, var::visible) < 0.5;
    EXPECT_EQ(invisible, 3) << "the carriers outlive their babies by 72 steps";
    world.Frame();
    invisible = 0;
    for (CInstance* seeker : world.Instances(obj::obj_projectileSeeking)) invisible += BuiltinOf(seeker, var::visible) < 0.5;
    EXPECT_EQ(invisible, 0);
}

TEST(StringNotes, NeverTheFirstNoteTwiceInARow)
{
    SnakeWorld world({snake_asset::obj_snd_baby});
    CInstance* notes = world.Make(snake_asset::obj_snd_baby, 100, 100);
    const double first = BuiltinOf(notes, var::alarm, Element(0));
    EXPECT_GE(first, 300);
    EXPECT_LE(first, 660);
    EXPECT_EQ(BuiltinOf(notes, var::image_speed), 0.5);
    // The rule must hold for the first note too: it is compared with snd_string1_6, so the object
    // may not open with that one.
    double previous = game_sound::snd_string1_6;
    for (int n = 0; n < 200; ++n) {
        world.ClearRecords();
        // The alarm is run directly instead of waiting hundreds of frames for it. The choice
        // varies, so many rounds are needed for a repeated note to show.
        ksl_Object_obj_snd_baby_Alarm_0(notes, notes);
        const auto played = world.CallsTo("audio_play_sound");
        ASSERT_EQ(played.size(), 1u);
        const double note = played[0].arguments[0];
        ASSERT_NE(note, previous) << n;
        // The bounds assume that the ids of the seven notes lie in order, so that any id between
        // the first and the last is one of them.
        ASSERT_GE(note, game_sound::snd_string1_1);
        ASSERT_LE(note, game_sound::snd_string1_7);
        // The alarm has to set itself again each time, within the same range as at creation, or
        // the notes would stop after one.
        const double next = BuiltinOf(notes, var::alarm, Element(0));
        ASSERT_GE(next, 300);
        ASSERT_LE(next, 660);
        previous = note;
    }
}

}  // namespace
}  // namespace snake_test
