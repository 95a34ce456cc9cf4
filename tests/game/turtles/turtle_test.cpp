// obj_turtle in a playing room: its creation and death, the spawn-in, the scoring of its quarters
// and the panic, the frenzy, the charge, the room edges, the corner probes and separation, and its
// contacts with the player's head and second body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/turtles/turtle_assets.h"
#include "turtle_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turtle_test::TurtleWorld;
using world_kit::Element;

// Writes one entry of an array held in an instance slot, to put a turtle in a chosen state without
// playing up to it. The leading :: is required: the unqualified Element here is world_kit's
// reader, which hides the global function that makes an array index. The parameter named slot
// likewise hides the namespace alias inside this body.
void SetElement(CInstance* instance, int32_t slot, int index, double value)
{
    Cell_SetElement(Self_Cell(instance, slot), ::Element(index), value);
}

// Runs one Step event directly, with the turtle as both arguments. Alarms don't count down here,
// so a test that needs the alarm's effect calls Alarm_0 itself.
void Step(CInstance* turtle) { ksl_Object_obj_turtle_Step_0(turtle, turtle); }

// A body segment whose 16 x 16 box has its top-left corner at (x, y).
CInstance* Segment(TurtleWorld& world, double x, double y) { return world.Make(obj::obj_body, x, y, 0); }

// Counts the instances of an object whose position equals (x, y) exactly. Exact comparison works
// because the expected points are whole numbers. Comparing the result with CountOf shows that no
// instance lies elsewhere.
int CountAt(TurtleWorld& world, int32_t object, double x, double y)
{
    int count = 0;
    for (CInstance* instance : world.Instances(object)) count += instance->x == x && instance->y == y;
    return count;
}

TEST(Turtle, CreationLaysOutTheShellAndCountsTheEnemy)
{
    TurtleWorld world;
    std::set<double> directions;
    // Creation draws a direction and a colour merge, so one turtle proves little. With four
    // equally likely directions, the chance that 40 draws miss one of them is about 4 x 0.75^40,
    // or 1 in 25000.
    for (int n = 0; n < 40; ++n) {
        // Each pass starts again from 3, because the turtles of earlier passes are still in the
        // world and have raised the count.
        Cell_Set(Global_Cell(global::totalEnemies), 3.0);
        CInstance* turtle = world.Make(obj::obj_turtle, 100, 200);
        EXPECT_EQ(Global_Real(global::totalEnemies), 4);
        // Quarters are numbered row by row: q % 2 is the column, q / 2 the row, each 64 pixels
        // wide. Quarter 3 therefore starts at (100 + 64, 200 + 64) = (164, 264).
        const double corners[4][2] = {{100, 200}, {164, 200}, {100, 264}, {164, 264}};
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(Element(turtle, slot::shellX, q), corners[q][0]);
            EXPECT_EQ(Element(turtle, slot::shellY, q), corners[q][1]);
            EXPECT_EQ(Element(turtle, slot::shellScored, q), 0);
        }
        EXPECT_EQ(VarOf(turtle, slot::grow), 32);
        EXPECT_EQ(BuiltinOf(turtle, var::speed), 0);
        // -4 is GameMaker's noone: no head exists yet when these turtles are created.
        EXPECT_EQ(VarOf(turtle, slot::player), -4);
        // The slot holds the emitter's handle. The same 7 comes back below as the first argument
        // of the emitter calls.
        EXPECT_EQ(VarOf(turtle, slot::audioPitch), 7);
        const double merge = VarOf(turtle, slot::colorMerge);
        EXPECT_TRUE(merge >= 0.005 && merge < 0.995) << merge;
        directions.insert(BuiltinOf(turtle, var::direction));
    }
    // Comparing whole sets checks both ways: each of the four directions turned up, and no other
    // value did.
    EXPECT_EQ(directions, (std::set<double>{0, 90, 180, 270}));
    // The head must exist before the turtle, since creation is what looks it up and stores its id.
    CInstance* head = world.Make(obj::obj_player, 900, 600);
    CInstance* turtle = world.Make(obj::obj_turtle, 100, 200);
    EXPECT_EQ(VarOf(turtle, slot::player), head->id);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Runs the Destroy event through the normal destroy command and checks what it leaves behind. With
// a rooster controller the sound is replaced by a screen shake and a lower rooster total.
TEST(Turtle, DestroyBurstsAtTheCentreAndTellsTheRoosterLevel)
{
    struct Case {
        double paint;
        bool rooster;
        int particles;
    };
    // The particle counts fit four per unit of paint with the fraction dropped: 4 x 2.6 = 10.4
    // gives 10, 4 x 1 gives 4, and 0 gives none.
    for (const Case& c : {Case{0, false, 0}, Case{2.6, false, 10}, Case{1, true, 4}}) {
        SCOPED_TRACE(::testing::Message() << "paint " << c.paint << (c.rooster ? " with" : " without") << " rooster");
        TurtleWorld world;
        Cell_Set(Global_Cell(global::numParticlePaint), c.paint);
        CInstance* rooster = c.rooster ? world.Make(obj::obj_control_rooster, -100, -100) : nullptr;
        if (rooster) SetVar(rooster, slot::total_rooster_enemies, 12);
        CInstance* turtle = world.Make(obj::obj_turtle, 100, 200);
        // Read after creation, which has already added this turtle to the total.
        const double enemies = Global_Real(global::totalEnemies);
        // Forgets the calls made during creation, so that the sounds and emitter calls checked
        // below come from the destruction.
        world.enemies.builtins.clear();
        Command_DestroyInstance(turtle);
        EXPECT_EQ(Global_Real(global::totalEnemies), enemies - 1);
        // The centre is the corner plus half the 128-pixel shell: (100 + 64, 200 + 64). The total
        // on the next line then rules out particles at other places.
        EXPECT_EQ(CountAt(world, obj::obj_wallParticles, 164, 264), c.particles);
        EXPECT_EQ(world.CountOf(obj::obj_wallParticles), c.particles);
        // An ASSERT, because the next line indexes the first flash and would read past an empty
        // list.
        ASSERT_EQ(CountAt(world, obj::obj_flashWall, 164, 264), 1);
        EXPECT_EQ(VarOf(world.Instances(obj::obj_flashWall)[0], slot::size), 32);
        ASSERT_EQ(world.CallsTo("audio_emitter_free").size(), 1u);
        EXPECT_EQ(world.CallsTo("audio_emitter_free")[0].arguments[0], 7);
        const auto sounds = world.CallsTo("audio_play_sound");
        if (c.rooster) {
            EXPECT_TRUE(sounds.empty());
            EXPECT_EQ(VarOf(rooster, slot::total_rooster_enemies), 11);
            const auto shakes = world.Instances(obj::obj_screenShake);
            ASSERT_EQ(shakes.size(), 1u);
            // The shake is created at the turtle's own corner, unlike the flash and the particles,
            // which use the centre.
            EXPECT_EQ(shakes[0]->x, 100);
            EXPECT_EQ(shakes[0]->y, 200);
            EXPECT_EQ(BuiltinOf(shakes[0], var::alarm, ::Element(0)), 8);
            EXPECT_EQ(VarOf(shakes[0], slot::shakeAmt), 7);
        } else {
            ASSERT_EQ(sounds.size(), 1u);
            // The sound is drawn from a range of four ids, 8 to 11, so the test accepts the range
            // and not one value.
            EXPECT_GE(sounds[0].arguments[0], 8);
            EXPECT_LE(sounds[0].arguments[0], 11);
            EXPECT_EQ(sounds[0].arguments[1], 10);
            EXPECT_EQ(world.CountOf(obj::obj_screenShake), 0);
        }
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(Turtle, AlarmStartsTheFrenzyAndRoomEndChangesNothing)
{
    TurtleWorld world;
    CInstance* turtle = world.Make(obj::obj_turtle, 300, 300, turtle_asset::spr_turtle);
    // Values other than the starting ones, so that a reset of the counter or the speed by either
    // event would show.
    SetVar(turtle, slot::counter, 17);
    SetVar(turtle, slot::moveSpeed, 0.3);
    // Other_5 is GameMaker's Room End event. The mode must still be 0 after it, before the alarm
    // sets it to 2.
    ksl_Object_obj_turtle_Other_5(turtle, turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 0);
    ksl_Object_obj_turtle_Alarm_0(turtle, turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 2);
    // Built-in variables such as image_speed and speed are held in single precision, so the
    // expected value is rounded to float first. A plain 0.08 would not compare equal. The slot
    // variables are doubles and are compared with plain literals such as 0.3.
    EXPECT_EQ(BuiltinOf(turtle, var::image_speed), float(0.08));
    EXPECT_EQ(VarOf(turtle, slot::counter), 17);
    EXPECT_EQ(VarOf(turtle, slot::moveSpeed), 0.3);
}

TEST(Turtle, SpawnInHoldsItStillFor159StepsAndKeepsTheEmitterWithoutAHead)
{
    TurtleWorld world;
    CInstance* turtle = world.Make(obj::obj_turtle, 400, 300, turtle_asset::spr_turtle);
    Segment(world, 420, 320);   // inside quarter 0: not scored during the spawn-in
    // Steps 1 to 159 must leave speed and counter at 0. The ASSERTs end the test at the first step
    // that breaks this and print its number.
    for (int step = 1; step < 160; ++step) {
        Step(turtle);
        ASSERT_EQ(BuiltinOf(turtle, var::speed), 0) << step;
        ASSERT_EQ(VarOf(turtle, slot::counter), 0) << step;
    }
    EXPECT_EQ(Element(turtle, slot::shellScored, 0), 0);
    // The 160th Step ends the spawn-in. Movement, the counter and the scoring of the segment that
    // has been waiting in quarter 0 all begin in this same Step.
    Step(turtle);
    EXPECT_EQ(BuiltinOf(turtle, var::speed), float(0.2));
    EXPECT_EQ(VarOf(turtle, slot::counter), 1);
    EXPECT_EQ(Element(turtle, slot::shellScored, 0), 1);
    EXPECT_TRUE(world.CallsTo("audio_emitter_position").size() == 1u);   // only Create's
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();

    // This head appears long after the turtle was created with no player, yet the next Step
    // already places the emitter on it. The lookup at creation is thus not the only chance to find
    // a head.
    CInstance* head = world.Make(obj::obj_player, 900, 650);
    Step(turtle);
    const auto placed = world.CallsTo("audio_emitter_position");
    // Two calls in total: the one from creation and the one from the last Step.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].arguments, (std::vector<double>{7, head->x, head->y, 0}));
}

// Places one segment per case and runs two Steps: the first scores the quarter, the second shows
// that it is not scored again and that the count catches up.
TEST(Turtle, ABodySegmentScoresAQuarterOnlyInsideItsInsetOnce)
{
    struct Case {
        double x, y;   // the segment's top-left corner; the turtle is at (400, 300)
        int quarter;   // -1: none
    };
    // A 16-pixel box at x covers x to x + 15, and a quarter counts a hit from 4 pixels inside its
    // border. Quarter 0 begins at 400, so its inset begins at 404: a segment at 386 ends at 401
    // and misses, one at 389 ends at 404 and just hits. Quarter 2 ends at 428, so its inset ends
    // at 424 and a segment from 425 down misses.
    const Case cases[] = {
        {386, 300, -1},   // reaches 401: inside the 4-pixel band of quarter 0 only
        {420, 425, -1},   // from 425 down: the bottom band of quarter 2
        {389, 320, 0},    // reaches 404: inside the inset
        {500, 330, 1},
        {420, 380, 2},
        {480, 420, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "segment at " << c.x << ", " << c.y);
        TurtleWorld world;
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 400, 300);
        // Taken before the Step, which raises the pitch when a quarter is scored.
        const double pitch = VarOf(turtle, slot::pitch);
        Segment(world, c.x, c.y);
        Step(turtle);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(Element(turtle, slot::shellScored, q), q == c.quarter ? 1 : 0) << q;
        // Still 0 even when a quarter was just scored: Step counts the scored quarters before it
        // tests for segments, so the total lags by one Step.
        EXPECT_EQ(VarOf(turtle, slot::wallsDestroyed), 0);
        if (c.quarter < 0) {
            EXPECT_EQ(world.CountOf(obj::obj_wallParticles), 0);
            continue;
        }
        // Centre of the quarter: the remainder gives the column and the integer division the row.
        // Quarter 3 gives 400 + 64 + 32 = 496 and 300 + 64 + 32 = 396.
        const double cx = 400 + 64 * (c.quarter % 2) + 32;
        const double cy = 300 + 64 * (c.quarter / 2) + 32;
        EXPECT_EQ(CountAt(world, obj::obj_bulletWall, cx, cy), 1);
        EXPECT_EQ(CountAt(world, obj::obj_growing_note, cx, cy), 1);
        EXPECT_EQ(CountAt(world, obj::obj_wallParticles, cx, cy), 12);
        EXPECT_EQ(world.CountOf(obj::obj_wallParticles), 12);
        CInstance* wall = world.Instances(obj::obj_bulletWall)[0];
        EXPECT_EQ(VarOf(wall, slot::size), 32);
        EXPECT_EQ(VarOf(wall, slot::growRate), 0.5);
        EXPECT_EQ(VarOf(wall, slot::growMax), 3);
        CInstance* note = world.Instances(obj::obj_growing_note)[0];
        EXPECT_EQ(VarOf(note, slot::size), 64);
        EXPECT_EQ(VarOf(note, slot::alpha_fade), 0.025);
        EXPECT_EQ(VarOf(note, slot::jitter), 1);
        EXPECT_EQ(VarOf(note, slot::growing), 1);
        EXPECT_EQ(VarOf(note, slot::sound_activated), 0);
        EXPECT_EQ(VarOf(turtle, slot::pitch), pitch + VarOf(turtle, slot::pitchStep));
        ASSERT_EQ(world.CallsTo("audio_play_sound_on").size(), 1u);
        // The arguments are emitter, sound, loop and priority: sound 0 on emitter 7, not looped,
        // priority 10.
        EXPECT_EQ(world.CallsTo("audio_play_sound_on")[0].arguments, (std::vector<double>{7, 0, 0, 10}));
        ASSERT_EQ(world.CallsTo("audio_emitter_pitch").size(), 1u);
        // The emitter receives the pitch after the increase, so successive quarters sound at
        // successive steps of pitch.
        EXPECT_EQ(world.CallsTo("audio_emitter_pitch")[0].arguments[1], VarOf(turtle, slot::pitch));
        // The segment still lies in the quarter, but its scored flag is set: no new particles or
        // sound follow, while the count now reaches 1.
        Step(turtle);
        EXPECT_EQ(VarOf(turtle, slot::wallsDestroyed), 1);
        EXPECT_EQ(world.CountOf(obj::obj_wallParticles), 12);
        EXPECT_EQ(world.CallsTo("audio_play_sound_on").size(), 1u);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(Turtle, TheFourthQuarterGivesThePanicInTheNextStepAndTheFrenzyLater)
{
    for (bool rooster : {false, true}) {
        SCOPED_TRACE(rooster ? "with rooster" : "without rooster");
        TurtleWorld world;
        if (rooster) world.Make(obj::obj_control_rooster, -100, -100);
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 400, 300);
        // Three quarters are marked by hand and the segment lies in quarter 3, so the next Step
        // scores the last one.
        for (int q = 0; q < 3; ++q) SetElement(turtle, slot::shellScored, q, 1);
        Segment(world, 480, 420);
        Step(turtle);
        // The count was taken before the segment was tested, so it is still 3 and the panic has to
        // wait for the next Step.
        EXPECT_EQ(VarOf(turtle, slot::wallsDestroyed), 3);
        EXPECT_EQ(VarOf(turtle, slot::panic), 0);
        EXPECT_EQ(world.CallsTo("audio_play_sound_on").size(), rooster ? 0u : 1u);
        // Drops the sound of the scored quarter, leaving the panic's own calls for the sequence
        // below.
        world.enemies.builtins.clear();
        Step(turtle);
        EXPECT_EQ(VarOf(turtle, slot::wallsDestroyed), 4);
        EXPECT_EQ(VarOf(turtle, slot::panic), 1);
        // 90 steps are one and a half seconds at 60 steps a second. When this alarm fires, Alarm_0
        // sets mode 2.
        EXPECT_EQ(BuiltinOf(turtle, var::alarm, ::Element(0)), 90);
        EXPECT_EQ(BuiltinOf(turtle, var::image_speed), float(0.01));
        // Keeps the audio calls in order, as the order matters: the pitch of sound 43 goes up to
        // 2.7 before it is played and back to 1 afterwards, so that later plays of that sound are
        // not raised too. std::to_string prints six decimals, hence the long numbers. With the
        // rooster the panic starts just the same, but silently.
        std::vector<std::string> sequence;
        for (const auto& call : world.enemies.builtins)
            if (call.function.rfind("audio_", 0) == 0 && call.function != "audio_emitter_position")
                sequence.push_back(call.function + " " + std::to_string(call.arguments[0]) + " " +
                                   std::to_string(call.arguments[1]));
        if (rooster)
            EXPECT_TRUE(sequence.empty());
        else
            EXPECT_EQ(sequence, (std::vector<std::string>{"audio_sound_pitch 43.000000 2.700000",
                                                          "audio_play_sound 43.000000 10.000000",
                                                          "audio_sound_pitch 43.000000 1.000000"}));
        Step(turtle);
        EXPECT_EQ(VarOf(turtle, slot::panic), 1);
        EXPECT_EQ(BuiltinOf(turtle, var::alarm, ::Element(0)), 90);
    }
}

TEST(Turtle, FrenzyTurnsEveryHalfSecondAndFiresARingEverySecond)
{
    TurtleWorld world;
    world.Make(obj::obj_player, 600, 400, 0);
    CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 400, 300);
    // Sets up the state that a panic leaves behind, with four scored quarters, the matching count
    // and the panic flag, before the alarm switches to the frenzy.
    for (int q = 0; q < 4; ++q) SetElement(turtle, slot::shellScored, q, 1);
    SetVar(turtle, slot::wallsDestroyed, 4);
    SetVar(turtle, slot::panic, 1);
    ksl_Object_obj_turtle_Alarm_0(turtle, turtle);
    std::vector<int> turns;
    for (int step = 1; step <= 61; ++step) {
        // A turn could draw the direction the turtle already has and go unnoticed. Resetting it to
        // 45, which is not one of the four directions, makes each turn visible.
        SetBuiltin(turtle, var::direction, 45);
        Step(turtle);
        if (BuiltinOf(turtle, var::direction) != 45) turns.push_back(step);
        // The ring belongs to step 61, one step after the second turn at 60, so there must be no
        // projectile up to then.
        if (step < 61) {
            ASSERT_EQ(world.CountOf(obj::obj_smallProjectile), 0) << step;
        }
    }
    EXPECT_EQ(turns, (std::vector<int>{30, 60}));
    // The step that fires also sets the counter back to 0, which starts the next round of turns
    // and shots.
    EXPECT_EQ(VarOf(turtle, slot::counter), 0);
    EXPECT_EQ(VarOf(turtle, slot::moveSpeed), 1);
    const auto shots = world.Instances(obj::obj_smallProjectile);
    ASSERT_EQ(shots.size(), 6u);
    for (size_t n = 0; n < shots.size(); ++n) {
        EXPECT_EQ(shots[n]->x, 464);
        EXPECT_EQ(shots[n]->y, 364);
        // Six shots, 60 degrees apart in the order they were made: 0, 60, 120, 180, 240 and 300.
        // All start at the shell's centre, (400 + 64, 300 + 64).
        EXPECT_EQ(BuiltinOf(shots[n], var::direction), 60.0 * double(n));
        EXPECT_EQ(BuiltinOf(shots[n], var::speed), float(0.3));
        EXPECT_EQ(BuiltinOf(shots[n], var::alarm, ::Element(0)), 420);
        EXPECT_EQ(BuiltinOf(shots[n], var::depth), -5);
        EXPECT_EQ(VarOf(shots[n], slot::partMax), 2);
    }
    // Near an edge the turn points back into the room whatever it drew.
    SetVar(turtle, slot::counter, 29);
    turtle->x = 1200;
    // x was written directly, so the cached collision box has to be marked stale or it would still
    // describe the old place.
    turtle->bboxDirty = true;
    SetVar(turtle, slot::mode, 2);
    Step(turtle);
    // 1200 lies beyond 1152, the last x at which the shell still fits the room, so the result is
    // 180, to the left.
    EXPECT_EQ(BuiltinOf(turtle, var::direction), 180);
}

TEST(Turtle, TheChargeSwellsFiresAfterSixtyStepsAndLeavesGrowthBelowZero)
{
    TurtleWorld world;
    // The shell spans 400 to 528, so a head at 828 is 300 pixels from its right side.
    world.Make(obj::obj_player, 400 + 128 + 300, 300, 0);   // 300 pixels from the shell's right edge
    CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 400, 300);
    SetVar(turtle, slot::counter, 107);   // block 11 sees 108 = room_speed x 1.8: no charge
    Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 0);
    EXPECT_EQ(VarOf(turtle, slot::counter), 108);
    // The counter goes to 109, above 108, and the charge begins. It is reset and, in the same
    // Step, already advanced to 1, with one growth increment added.
    Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 1);
    EXPECT_NEAR(VarOf(turtle, slot::growth), 0.1333, 1e-12);
    EXPECT_EQ(VarOf(turtle, slot::counter), 1);
    EXPECT_EQ(VarOf(turtle, slot::moveSpeed), 0);
    for (int step = 1; step < 60; ++step) {
        Step(turtle);
        ASSERT_EQ(world.CountOf(obj::obj_smallProjectile), 0) << step;
    }
    // While charging, the counter rises by 2 a Step: 1 + 59 x 2 = 119. That is why the charge
    // takes about sixty Steps.
    EXPECT_EQ(VarOf(turtle, slot::counter), 119);
    // A tolerance is needed, since sixty repeated additions of 0.1333 need not equal the product
    // to the last bit.
    EXPECT_NEAR(VarOf(turtle, slot::growth), 60 * 0.1333, 1e-9);
    Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 0);
    EXPECT_EQ(VarOf(turtle, slot::counter), 0);
    // Worked out: 61 x 0.1333 = 8.1313. Firing takes off 8, leaving 0.1313, and as that is still
    // above 0 the shrinking takes 2 more in the same Step, which gives -1.8687.
    EXPECT_NEAR(VarOf(turtle, slot::growth), 61 * 0.1333 - 8 - 2, 1e-9);
    const auto shots = world.Instances(obj::obj_smallProjectile);
    ASSERT_EQ(shots.size(), 6u);
    // The charge's ring is faster than the frenzy's (0.5 against 0.3) and its alarm longer (498
    // against 420), while the spread is the same: the sixth shot heads for 5 x 60 = 300.
    EXPECT_EQ(BuiltinOf(shots[5], var::speed), float(0.5));
    EXPECT_EQ(BuiltinOf(shots[5], var::alarm, ::Element(0)), 498);
    EXPECT_EQ(BuiltinOf(shots[5], var::direction), 300);
    // Growth is now negative, so the shrinking no longer applies and the value stays at -1.8687.
    Step(turtle);
    EXPECT_NEAR(VarOf(turtle, slot::growth), 61 * 0.1333 - 10, 1e-9);
}

TEST(Turtle, RoomEdgesSendItBackInAtThreeTenths)
{
    struct Case {
        double x, y;
        double direction;
    };
    // Directions are in degrees with 0 right, 90 up, 180 left and 270 down. Each position is one
    // pixel past a limit. In the two corner cases the left or right edge decides: (-1, -1) gives 0
    // and not 270, (1153, 593) gives 180 and not 90.
    for (const Case& c : {Case{-1, 300, 0}, Case{-1, -1, 0}, Case{300, -1, 270}, Case{300, 593, 90},
                          Case{1153, 300, 180}, Case{1153, 593, 180}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        TurtleWorld world;
        CInstance* turtle = world.Make(obj::obj_turtle, c.x, c.y, turtle_asset::spr_turtle);
        SetVar(turtle, slot::counter, 0);
        // Neither 4 nor the counter's 5 is what an edge leaves behind, so the 3 and the 0 below
        // must come from this Step.
        SetVar(turtle, slot::mode, 4);
        SetVar(turtle, slot::counter, 5);
        Step(turtle);   // during the spawn-in too
        EXPECT_EQ(BuiltinOf(turtle, var::direction), c.direction);
        EXPECT_EQ(VarOf(turtle, slot::moveSpeed), 0.3);
        EXPECT_EQ(VarOf(turtle, slot::mode), 3);
        EXPECT_EQ(VarOf(turtle, slot::counter), 0);
    }
    TurtleWorld world;
    // Exactly at the limit: the 128-pixel shell ends at 1280 and 720. Touching the edge does not
    // count as crossing it, so the mode stays 0.
    CInstance* inside = world.Make(obj::obj_turtle, 1152, 592, turtle_asset::spr_turtle);
    Step(inside);
    EXPECT_EQ(VarOf(inside, slot::mode), 0);
}

TEST(Turtle, CornerProbesTurnItByTheLastProbeThatHits)
{
    struct Wall {
        double x, y;
    };
    struct Case {
        const char* name;
        std::vector<Wall> walls;   // 16 x 16 walls; the turtle is at (400, 300), corners +128
        double direction;          // -1: nothing changes
    };
    // The corners are (400, 300), (528, 300), (400, 428) and (528, 428). A wall at (392, 420)
    // covers 392 to 407 and 420 to 435 and so contains the lower left one. The wall at (460, 292)
    // overlaps the top side but contains no corner. Both lower corners give 90, yet adding the
    // upper two gives 270: a later probe overwrites the answer of an earlier one.
    const Case cases[] = {
        {"both lower corners", {{392, 420}, {520, 420}}, 90},
        {"all four", {{392, 292}, {520, 292}, {392, 420}, {520, 420}}, 270},
        {"top-left and bottom-left", {{392, 292}, {392, 420}}, 90},
        {"the middle of an edge", {{460, 292}}, -1},
    };
    struct Handler {
        const char* name;
        void (*entry)(CInstance*, CInstance*);
        int32_t object;
        int32_t parent;
        double speed;   // -1: a turn only
    };
    // The three handlers share the probes but differ in the result: wall and mask also set a
    // speed, mode 3 and counter 0, while the turret handler changes the direction alone.
    const Handler handlers[] = {
        {"wall", ksl_Object_obj_turtle_Collision_184, obj::obj_wall, obj::obj_wallParent, 1},
        {"mask", ksl_Object_obj_turtle_Collision_147, turtle_asset::obj_pathEnemy_mask, -1, 0.5},
        {"turret", ksl_Object_obj_turtle_Collision_150, turtle_asset::obj_turretParent, -1, -1},
    };
    for (const Handler& handler : handlers)
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << handler.name << ": " << c.name);
            TurtleWorld world;
            CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 400, 300);
            // Direction, speed, mode and counter get values that no expected bounce produces, so
            // that whatever the handler leaves alone can be told from what it writes.
            SetBuiltin(turtle, var::direction, 45);
            SetBuiltin(turtle, var::speed, 0.2);
            SetVar(turtle, slot::mode, 2);
            SetVar(turtle, slot::counter, 33);
            for (const Wall& wall : c.walls) world.Make(handler.object, wall.x, wall.y, 0);
            // The handler is called even where no corner is covered. The first wall is passed as
            // the other instance, but the answer depends on all the walls found at the corners.
            handler.entry(turtle, world.Instances(handler.object)[0]);
            const bool hit = c.direction >= 0;
            // A bounce needs both a corner hit and a handler that sets a speed. Without it, speed,
            // mode and counter must keep the values given above.
            const bool bounce = hit && handler.speed >= 0;
            EXPECT_EQ(BuiltinOf(turtle, var::direction), hit ? c.direction : 45);
            EXPECT_EQ(BuiltinOf(turtle, var::speed), float(bounce ? handler.speed : 0.2));
            EXPECT_EQ(VarOf(turtle, slot::mode), bounce ? 3 : 2);
            EXPECT_EQ(VarOf(turtle, slot::counter), bounce ? 0 : 33);
        }
}

TEST(Turtle, SeparationStepsTwoPixelsAwayAndStopsTheOther)
{
    struct Case {
        double otherX, otherY;
        double x, y, direction;
    };
    // The first case puts both turtles on the same spot, with no side to prefer. The tie goes to
    // the right: x becomes 402 and the direction 0.
    for (const Case& c : {Case{400, 300, 402, 300, 0}, Case{400, 200, 400, 302, 90}, Case{500, 300, 398, 300, 180},
                          Case{400, 400, 400, 298, 270}}) {
        SCOPED_TRACE(::testing::Message() << "other at " << c.otherX << ", " << c.otherY);
        TurtleWorld world;
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 400, 300);
        CInstance* another = world.ReadyTurtle(obj::obj_turtle, c.otherX, c.otherY);
        // Moving at first, so that the 0 checked below shows the handler stopping it.
        SetBuiltin(another, var::speed, 0.7);
        ksl_Object_obj_turtle_Collision_146(turtle, another);
        EXPECT_EQ(turtle->x, c.x);
        EXPECT_EQ(turtle->y, c.y);
        EXPECT_EQ(BuiltinOf(turtle, var::direction), c.direction);
        EXPECT_EQ(BuiltinOf(turtle, var::speed), 1);
        EXPECT_EQ(BuiltinOf(another, var::speed), 0);
        EXPECT_EQ(another->x, c.otherX);
    }
}

// A head (16 x 16) with its second body.
struct Player {
    CInstance* head;
    CInstance* second;
};
Player MakePlayer(TurtleWorld& world, double x, double y, const char* state)
{
    // The second body waits at (-300, -300), far from the turtles, so it can't take part in a
    // contact by accident. The head refers to it by id, and its state string is what a handler can
    // read to tell attached from free.
    Player player{world.Make(obj::obj_player, x, y, 0), world.Make(obj::obj_player2, -300, -300, 0)};
    // This speed is also the distance of a push: the handlers probe and move a body by its own
    // moveSpeed.
    SetVar(player.head, slot::moveSpeed, 4);
    for (int32_t cleared : {slot::stun, slot::player2_powerup, slot::invulnerability}) SetVar(player.head, cleared, 0);
    SetVar(player.head, slot::life, 3);
    SetVar(player.head, slot::player2, player.second->id);
    SetVar(player.second, slot::moveSpeed, 4);
    Cell_Set(Self_Cell(player.second, slot::state), state);
    return player;
}

TEST(Turtle, TheHeadIsHurtInTheMiddleSquareUnlessSparedByItsState)
{
    struct Case {
        const char* name;
        double x, y;   // the head's top-left corner; the turtle is at (100, 200)
        double stun, powerup;
        const char* state;
        const char* gameState;
        int deaths;
    };
    // With power-up 1 the head is spared only while the second body is attached; with power-up 0
    // the attachment doesn't help. The last two cases bracket the rectangle, which starts 32
    // pixels inside the shell, at (132, 232): a head at (117, 217) ends at 132 and 232 and touches
    // it, one at (115, 215) ends at 130 and 230 and doesn't.
    const Case cases[] = {
        {"inside, power-up 0", 140, 240, 0, 0, "touchingPlayer", "active", 1},
        {"inside, power-up 1, free", 140, 240, 0, 1, "free", "active", 1},
        {"inside, power-up 1, attached", 140, 240, 0, 1, "touchingPlayer", "active", 0},
        {"stunned", 140, 240, 1, 0, "free", "active", 0},
        {"not playing", 140, 240, 0, 0, "free", "dead", 0},
        {"touching the rectangle's corner", 117, 217, 0, 0, "free", "active", 1},
        {"outside it", 115, 215, 0, 0, "free", "active", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurtleWorld world;
        Player player = MakePlayer(world, c.x, c.y, c.state);
        SetVar(player.head, slot::stun, c.stun);
        SetVar(player.head, slot::player2_powerup, c.powerup);
        Cell_Set(Global_Cell(global::gameState), c.gameState);
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 100, 200);
        for (int q = 0; q < 4; ++q) SetElement(turtle, slot::shellScored, q, 1);
        SetVar(turtle, slot::wallsDestroyed, 4);   // no push: the head stays where it is
        std::vector<GameScriptCall> calls;
        // The recorder keeps a pointer to this local vector. It must be cleared before the vector
        // goes out of scope, or later script calls would be written to a dead object.
        GameScriptCalls_Record(&calls);
        ksl_Object_obj_turtle_Collision_161(turtle, player.head);
        GameScriptCalls_Record(nullptr);
        // Filters by script, so other scripts called by the handler don't affect the number.
        const auto deaths = std::count_if(calls.begin(), calls.end(), [](const GameScriptCall& call) {
            return call.script == ksl_Script_player_death;
        });
        EXPECT_EQ(deaths, c.deaths);
        EXPECT_EQ(player.head->x, c.x);
        EXPECT_EQ(player.head->y, c.y);
    }
}

TEST(Turtle, AnUnscoredShellPushesTheHeadOutByItsOwnSpeed)
{
    TurtleWorld world;
    CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 100, 200);
    // The head's box ends at 98 + 15 = 113... placed so that 4 pixels right meets the shell only.
    Player player = MakePlayer(world, 81, 300, "free");
    // A stunned head is not hurt, which leaves the push as the one effect under test.
    SetVar(player.head, slot::stun, 1);
    ksl_Object_obj_turtle_Collision_161(turtle, player.head);
    // The box at 81 ends at 96, and 4 pixels further right it reaches 100, the shell's left side.
    // That probe hits and the other three miss, so the head goes 4 pixels left, to 77.
    EXPECT_EQ(player.head->x, 77);
    EXPECT_EQ(player.head->y, 300);
    // Inside the shell every probe meets it: right, left, down and up cancel out.
    player.head->x = 150;
    player.head->y = 250;
    // Needed after writing x and y directly, so that the probes use the new place and not the old
    // box.
    player.head->bboxDirty = true;
    ksl_Object_obj_turtle_Collision_161(turtle, player.head);
    EXPECT_EQ(player.head->x, 150);
    EXPECT_EQ(player.head->y, 250);
    EXPECT_EQ(VarOf(player.head, slot::stun), 1);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(Turtle, TheSecondBodyBreaksOnlyAFullyScoredShellThroughItsMiddle)
{
    struct Case {
        const char* name;
        int scored;
        double x, y;   // the second body's corner; the turtle is at (100, 200)
        bool rooster;
        bool broken;
        double pushedX;
    };
    // With three quarters scored the shell still pushes, from 81 to 77 as for the head. With four
    // it no longer pushes, and it breaks if the body reaches the middle, which starts at 132: a
    // body at 150 does, one at 101 ends at 116 and neither breaks the shell nor is moved.
    const Case cases[] = {
        {"three scored", 3, 81, 240, false, false, 77},
        {"four, in the middle", 4, 150, 250, false, true, 150},
        {"four, in the middle, rooster", 4, 150, 250, true, true, 150},
        {"four, on the shell only", 4, 101, 201, false, false, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurtleWorld world;
        if (c.rooster) SetVar(world.Make(obj::obj_control_rooster, -100, -100), slot::total_rooster_enemies, 4);
        CInstance* turtle = world.ReadyTurtle(obj::obj_turtle, 100, 200);
        for (int q = 0; q < c.scored; ++q) SetElement(turtle, slot::shellScored, q, 1);
        // The count is normally taken in Step, which doesn't run here, so it is set to agree with
        // the flags.
        SetVar(turtle, slot::wallsDestroyed, c.scored);
        CInstance* second = world.Make(obj::obj_gelShape_2, c.x, c.y, 0);
        SetVar(second, slot::moveSpeed, 4);
        world.enemies.builtins.clear();
        ksl_Object_obj_turtle_Collision_162(turtle, second);
        // The turtle is read after a possible destruction: the instance is then no longer live,
        // but can still be asked.
        EXPECT_EQ(turtle->IsLive(), !c.broken);
        EXPECT_EQ(second->x, c.pushedX);
        const auto sounds = world.CallsTo("audio_play_sound");
        // The handler's death sound at priority 3, then the Destroy's at 10 (none with the rooster).
        std::vector<double> priorities;
        // Collected in call order, so the comparison below checks the sequence of the two sounds
        // as well as their number.
        for (const auto& sound : sounds) priorities.push_back(sound.arguments[1]);
        if (!c.broken || c.rooster)
            EXPECT_TRUE(priorities.empty());
        else
            EXPECT_EQ(priorities, (std::vector<double>{3, 10}));
    }
}

}  // namespace
