// The electric objects: the warm-up scripts, the following circle, the circle fences, the one-shot
// rectangle and the straight fences' set-up, stepped by hand in a playing room.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "lethal_world.h"
#include "runner/gamepad_test_support.h"
#include "runner/input/gamepads.h"
#include "runner/load/load_state.h"

namespace {

using namespace lethal_test;
namespace obj = game_object;
namespace slot = instance_slot;
namespace snd = game_sound;
namespace var = game_variable;
namespace global = global_slot;

using Entry = void (*)(CInstance*, CInstance*);

// The discharge sound may be any one of nine, so tests that check a firing ask for membership here
// instead of one fixed index. The argument is a double because it is read from a recorded call's
// argument list; an index outside the nine gives false.
bool IsFader(double sound)
{
    for (int32_t fader : {snd::snd_fader1, snd::snd_fader2, snd::snd_fader3, snd::snd_fader4, snd::snd_fader5,
                          snd::snd_fader6, snd::snd_fader7, snd::snd_fader8, snd::snd_fader9})
        if (sound == fader) return true;
    return false;
}

void RunScriptOn(GameScriptEntry script, CInstance* self) { enemy_test::RunScript(script, self); }

// Checks that the delay is counted in steps, not frames of a fixed length: the first script waits
// one second, the halfsec one half of it. At speed 120 that is 120 and 60 steps, at speed 60 it is
// 60 and 30.
TEST(ElectricScripts, ATouchWhileArmedStartsOneWarmUpAtTheRoomsSpeed)
{
    const struct {
        int speed;
        GameScriptEntry script;
        double alarm;
    } rows[] = {
        {60, ksl_Script_electricfence_playercollision, 60},
        {60, ksl_Script_electricfence_halfsec_playercollision, 30},
        {120, ksl_Script_electricfence_playercollision, 120},
        {120, ksl_Script_electricfence_halfsec_playercollision, 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.speed));
        // A new world for each row starts the recorded sounds and pitches from nothing, which the
        // counts of exactly one below depend on.
        LethalWorld world({.speed = row.speed});
        CInstance* fence = world.Make(obj::obj_electricfence_circle, 400, 400);
        // Never touched in this test. It shows at the end that a touch arms the touched fence
        // alone while the global switch is off; its alarm still reads -1, which means not set.
        CInstance* bystander = world.Make(obj::obj_electricfence_horiz, 0, 700);
        EXPECT_EQ(Text(fence, slot::state), "active");
        RunScriptOn(row.script, fence);
        RunScriptOn(row.script, fence);   // a second body in the same step
        EXPECT_EQ(Text(fence, slot::state), "warmup");
        EXPECT_EQ(Alarm(fence, 0), row.alarm);
        ASSERT_EQ(world.Sounds().size(), 1u);
        // The recorded arguments follow audio_play_sound: sound index, priority, loop. Either of
        // two sounds is accepted, while priority 10 and no looping are fixed.
        const std::vector<double> sound = world.Sounds()[0].arguments;
        EXPECT_TRUE(sound[0] == lethal_asset::snd_bullet || sound[0] == snd::snd_bullet2) << sound[0];
        EXPECT_EQ(sound[1], 10.0);
        EXPECT_EQ(sound[2], 0.0);
        EXPECT_EQ(Var(fence, slot::audio), 1.0) << "the voice it started";
        ASSERT_EQ(world.Pitches().size(), 1u);
        // The pitch is held to a half-open range, 0.6 included and 1.6 excluded, and not to one
        // value.
        EXPECT_GE(world.Pitches()[0].arguments[1], 0.6);
        EXPECT_LT(world.Pitches()[0].arguments[1], 1.6);
        // Later touches, in warm-up and while firing, change nothing.
        Builtin_SetReal(fence, var::alarm, 7, Element(0));
        // The 7 just put into alarm 0 is a marker. A touch that restarted the warm-up would
        // overwrite it with 30, 60 or 120, so finding 7 afterwards proves that neither warmup nor
        // firing lets a touch through.
        RunScriptOn(row.script, fence);
        SetText(fence, slot::state, "firing");
        RunScriptOn(row.script, fence);
        EXPECT_EQ(Alarm(fence, 0), 7.0);
        EXPECT_EQ(world.Sounds().size(), 1u);
        EXPECT_EQ(Text(bystander, slot::state), "active");
        EXPECT_EQ(Alarm(bystander, 0), -1.0);
    }
}

// The global that sends every electric object into warm-up: nothing in the game sets it, and the
// parent's room end clears it.
TEST(ElectricScripts, EngagingAllArmsEveryElectricObjectForASecond)
{
    LethalWorld world({.speed = 60});
    CInstance* fence = world.Make(obj::obj_electricfence_vert, 300, 0);
    CInstance* big = world.Make(lethal_asset::obj_electricfence_circle_big, 900, 500);
    CInstance* circle = world.Make(obj::obj_electriccircle_follows, 100, 100);
    Cell_Set(Global_Cell(global::engage_all_electric_objects), 1.0);
    // Run alone at speed 60 this script would set 30 steps. With the global on, the caller gets 60
    // like the others, and the two objects nobody touched are armed by the same call.
    RunScriptOn(ksl_Script_electricfence_halfsec_playercollision, fence);
    for (CInstance* each : {fence, big, circle}) {
        EXPECT_EQ(Text(each, slot::state), "warmup");
        EXPECT_EQ(Alarm(each, 0), 60.0) << "one second for all, the caller too";
    }
    // Three objects were armed but one sound was started, so the sound belongs to the call and not
    // to each armed object.
    EXPECT_EQ(world.Sounds().size(), 1u);
    Event(ksl_Object_obj_electric_parent_Other_5, big);
    EXPECT_EQ(Cell_Real(Global_Cell(global::engage_all_electric_objects)), 0.0);
}

// The circles of all four rows stay in one world, so the order of the rows is part of the test:
// the second and third circle get their own sizes, and the fourth falls back to the values of the
// first. The line count is half the radius in each row, for example 96 / 2 = 48.
TEST(ElectricCircle, ItsSizeComesFromHowManyThereAre)
{
    LethalWorld world;
    const struct {
        double rad, lines, top, turn;
    } rows[] = {{160, 80, 2, 5}, {96, 48, 3.5, 2}, {128, 64, 3, 2}, {160, 80, 2, 5}};
    for (const auto& row : rows) {
        CInstance* circle = world.Make(obj::obj_electriccircle_follows, 500, 500);
        EXPECT_EQ(Var(circle, slot::rad), row.rad);
        EXPECT_EQ(Var(circle, slot::max_lines), row.lines);
        EXPECT_EQ(Var(circle, slot::move_speed_max), row.top);
        EXPECT_EQ(Var(circle, slot::turn_speed), row.turn);
        EXPECT_EQ(Var(circle, slot::follows), 1.0);
        EXPECT_EQ(Var(circle, slot::firing_active_timer), 7.5);
        EXPECT_EQ(Text(circle, slot::state), "active");
        // The starting direction is not fixed, so just its range is checked: 0 up to, but not
        // including, 360.
        const double d = BuiltinOf(circle, var::direction);
        EXPECT_TRUE(d >= 0 && d < 360) << d;
        // Tick 0 stands on the ring at angle 0 and points out.
        EXPECT_NEAR(Cell_ElementReal(Self_Cell(circle, slot::xx1), Element(0)), 500 + row.rad, 1e-9);
        // A tick is 6 long and lies outside the ring. For the second circle, with rad 96, it runs
        // from x 596 to x 602.
        EXPECT_NEAR(Cell_ElementReal(Self_Cell(circle, slot::xx2), Element(0)), 500 + row.rad + 6, 1e-9);
        EXPECT_NEAR(Cell_ElementReal(Self_Cell(circle, slot::qm2), Element(0)), 500, 1e-9);
    }
}

TEST(ElectricCircle, AStandingCircleIsSetOffWithinReachAndThenChases)
{
    LethalWorld world;
    // The first circle made has rad 160 and its reach is rad + 8, so a head 168 away stands
    // exactly on the limit. The comparison is strict: 168 does nothing, 167.9 starts the warm-up.
    CInstance* head = world.Make(obj::obj_player, 500 + 168, 500);
    CInstance* circle = world.Make(obj::obj_electriccircle_follows, 500, 500);
    SetVar(circle, slot::follows, 0.0);
    for (int k = 0; k < 3; ++k) Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
    EXPECT_EQ(BuiltinOf(circle, var::speed), 0.0);
    EXPECT_EQ(Text(circle, slot::state), "active") << "exactly rad + 8 sets nothing off";
    EXPECT_EQ(Var(circle, slot::dir_rot), 0.0) << "a ring at rest does not turn";
    SetBuiltin(circle, var::x, 500);
    SetBuiltin(head, var::x, 500 + 167.9);
    Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
    EXPECT_EQ(Text(circle, slot::state), "warmup");
    EXPECT_EQ(Var(circle, slot::follows), 1.0);
    EXPECT_EQ(Alarm(circle, 0), 60.0);
    EXPECT_EQ(BuiltinOf(circle, var::speed), 0.0) << "the speed of this step was set before the touch";
    // Chasing starts one step after the touch, because the step sets its speed before it looks for
    // a touch. From then on move_speed grows by 1/60 a step: 1/60 here, 2/60 after the next one.
    Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
    EXPECT_NEAR(Var(circle, slot::move_speed), 1.0 / 60, 1e-12);
    EXPECT_NEAR(BuiltinOf(circle, var::speed), 1.0 / 60, 1e-7);
    Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
    EXPECT_NEAR(BuiltinOf(circle, var::speed), 2.0 / 60, 1e-7);
    // At top speed the ring turns a quarter degree a step.
    SetVar(circle, slot::move_speed, 2.0);
    // Starting from 10 instead of 0 shows that the turn is added to the angle: 10 + 0.25 = 10.25.
    // The 2.0 set above is the top speed of the first circle.
    SetVar(circle, slot::dir_rot, 10.0);
    Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
    EXPECT_NEAR(Var(circle, slot::dir_rot), 10.25, 1e-12);
}

// Places one body exactly on the radius of 160 and one at 159.9, so a change from a strict to an
// inclusive comparison would show at once as an additional player_death call.
TEST(ElectricCircle, TheDischargeHitsOnlyBodiesInsideItsRadius)
{
    for (int speed : {60, 120}) {
        LethalWorld world({.speed = speed});
        CInstance* head = world.Make(obj::obj_player, 500 + 160, 500);
        CInstance* hard = world.Make(obj::obj_gelShape_2, 500, 500 + 159.9);
        CInstance* circle = world.Make(obj::obj_electriccircle_follows, 500, 500);
        SetVar(circle, slot::move_speed_max, 1e9);   // keeps it where it is
        Event(ksl_Object_obj_electriccircle_follows_Alarm_0, circle);
        EXPECT_EQ(Text(circle, slot::state), "firing");
        // The 7.5 held in firing_active_timer counts steps at speed 60 and comes out as 8 in the
        // alarm; at speed 120 it doubles to 15.
        EXPECT_EQ(Alarm(circle, 1), speed == 60 ? 8.0 : 15.0);
        ASSERT_EQ(world.Sounds().size(), 1u);
        EXPECT_TRUE(IsFader(world.Sounds()[0].arguments[0]));
        EXPECT_EQ(Var(circle, slot::move_speed_max), 1e9);
        CInstance* flash = world.enemies.Instances(obj::obj_flashCircle).at(0);
        EXPECT_EQ(Var(circle, slot::circ), double(flash->id));
        // The flash is drawn 2 larger than the circle's radius, 160 + 2, and the circle keeps the
        // flash's instance id in circ.
        EXPECT_EQ(Var(flash, slot::size), 162.0);

        // Speed, player_speed and follows are all cleared so that neither way of moving shifts the
        // circle in the next step; the distances of 160 and 159.9 must still hold when it tests
        // for hits.
        SetBuiltin(circle, var::speed, 0);
        SetVar(circle, slot::player_speed, 0);
        SetVar(circle, slot::follows, 0);
        Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
        EXPECT_EQ(world.CallsOf(ksl_Script_player_death), 0) << "exactly rad is not hit";
        EXPECT_EQ(world.CallsOf(ksl_Script_hardbody_popcollision), 1);
        EXPECT_EQ(Var(hard, slot::death_delay), 1.0);
        EXPECT_EQ(world.CallsOf(ksl_Script_player2_collision_projectiles), 1) << "the hard body read as obj_player2";
        // The calls were not cleared since the step before, so a total of 1 means that step added
        // none and this one added one. The player slot ends up with the object index, not with an
        // instance id.
        SetBuiltin(head, var::x, 500 + 159);
        Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
        EXPECT_EQ(world.CallsOf(ksl_Script_player_death), 1);
        EXPECT_EQ(Var(circle, slot::player), double(obj::obj_player));

        // Not in play: nothing is hit, nothing turns it.
        world.ClearCalls();
        SetGameState("complete");
        // A speed of 1.5 is a marker: outside play the step leaves it alone, where a missing head
        // would make it 0. Alarm 1 has no such condition and still ends the discharge, returning
        // the state to active.
        SetBuiltin(circle, var::speed, 1.5);
        Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
        EXPECT_EQ(world.calls.size(), 0u);
        EXPECT_EQ(BuiltinOf(circle, var::speed), 1.5);
        Event(ksl_Object_obj_electriccircle_follows_Alarm_1, circle);
        EXPECT_EQ(Text(circle, slot::state), "active");
    }
}

// A second body stands on the centre of a firing circle and still is not hit, since the step ends
// early when there is no obj_player. Stopping the circle is the one thing it does first.
TEST(ElectricCircle, WithoutTheHeadItStopsAndDoesNothingElse)
{
    LethalWorld world;
    CInstance* second = world.Make(obj::obj_player2, 500, 500);
    CInstance* circle = world.Make(obj::obj_electriccircle_follows, 500, 500);
    SetBuiltin(circle, var::speed, 2.0);
    SetText(circle, slot::state, "firing");
    SetVar(circle, slot::dir_rot, 5.0);
    const double tick = Cell_ElementReal(Self_Cell(circle, slot::xx1), Element(3));
    // Moving the circle by 100 would shift tick 3 by as much if the step laid the ring out again,
    // so the unchanged value shows that this part was not reached.
    SetBuiltin(circle, var::x, 600);
    Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
    EXPECT_EQ(BuiltinOf(circle, var::speed), 0.0);
    EXPECT_EQ(Var(circle, slot::dir_rot), 5.0);
    EXPECT_EQ(Cell_ElementReal(Self_Cell(circle, slot::xx1), Element(3)), tick) << "the ring is not laid out again";
    EXPECT_EQ(world.calls.size(), 0u);
    EXPECT_EQ(Var(second, slot::stun), 0.0);
}

// With player_speed at 1 and follows at 0 the speed closes a tenth of the gap to the top speed of
// 2. From 0 it becomes 0.2, then 0.2 + (2 - 0.2) x 0.1 = 0.38. The head stands 1000 away, far out
// of reach, so no warm-up interferes.
TEST(ElectricCircle, TheStickModeApproachesTopSpeedATenthOfTheGapAStep)
{
    LethalWorld world;
    world.Make(obj::obj_player, 1500, 500);
    CInstance* circle = world.Make(obj::obj_electriccircle_follows, 500, 500);
    SetVar(circle, slot::player_speed, 1.0);
    SetVar(circle, slot::follows, 0.0);
    Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
    EXPECT_NEAR(BuiltinOf(circle, var::speed), 0.2, 1e-6);
    Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
    EXPECT_NEAR(BuiltinOf(circle, var::speed), 0.38, 1e-6);
    EXPECT_EQ(Var(circle, slot::stickInput), 0.0);
}

// Gamepad 0's left stick, deflected on a virtual pad: its deflection is the length of the two
// axes' magnitudes, and the circle closes a tenth of the gap to top + deflection x top a step,
// never above its top speed.
TEST(ElectricCircle, TheStickModeFollowsARealDeflectionOfTheLeftStick)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    struct Case {
        const char* name;
        int16_t horizontal, vertical;
        double deflection;
    };
    // Axis values are signed 16-bit, so 16384 is half and -32768 is full deflection. The length is
    // not capped at 1: half left with full down gives the root of 0.25 + 1, about 1.118, and a
    // full diagonal about 1.414. The 32767 falls just short of full, which the tolerance of 1e-3
    // absorbs.
    const Case cases[] = {
        {"at rest", 0, 0, 0},
        {"half right", 16384, 0, 0.5},
        {"full up", 0, -32768, 1},
        {"half left, full down", -16384, 32767, std::sqrt(1.25)},
        {"full up-left", -32768, -32768, std::sqrt(2.0)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LethalWorld world;
        // The game's container has the runner scan the standard pad slots (feature bit 2).
        LoadState_Get().header.featureSet |= 0x4;
        gamepad_test::ConnectionLog connections;
        // Comes after the feature bit is set and before the pad is attached, so the pad arrives as
        // a newly connected device and is picked up by the update that follows.
        Gamepad_Init(false);
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        Gamepad_Update();   // opens the device
        // SDL finds a joystick by instance id only once it has been opened, so the update above
        // has to come first; otherwise this returns null.
        SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(pad, nullptr);
        SDL_JoystickSetVirtualAxis(pad, 0, row.horizontal);
        SDL_JoystickSetVirtualAxis(pad, 1, row.vertical);
        // SDL hands virtual axis values on at its next joystick update, so without this second
        // call the circle would still read the stick at rest.
        Gamepad_Update();
        world.Make(obj::obj_player, 1500, 500);
        CInstance* circle = world.Make(obj::obj_electriccircle_follows, 500, 500);
        SetVar(circle, slot::player_speed, 1.0);
        SetVar(circle, slot::follows, 0.0);
        const double top = Var(circle, slot::move_speed_max);
        ASSERT_EQ(top, 2.0);
        double speed = 0;
        for (int step = 1; step <= 30; ++step) {
            Event(ksl_Object_obj_electriccircle_follows_Step_0, circle);
            // Repeats the expected rule beside the game's own step. Half right aims at 2 + 0.5 x 2
            // = 3, giving 0.3, then 0.57, and is cut off at 2 in step 11. At rest the aim is 2
            // itself, and 30 steps reach only about 1.915.
            speed = std::min(speed + (top + row.deflection * top - speed) * 0.1, top);
            EXPECT_NEAR(BuiltinOf(circle, var::speed), speed, 1e-3) << step;
        }
        EXPECT_NEAR(Var(circle, slot::stickInput), row.deflection, 1e-3);
        // Any deflection here brings it to the cap within 30 steps; none leaves it short.
        EXPECT_EQ(BuiltinOf(circle, var::speed) == top, row.deflection > 0.4);
        // The runner lets go of its pads before the virtual one is detached. Doing both in each
        // pass leaves the next case with a single new pad.
        Gamepad_Shutdown();
        SDL_JoystickDetachVirtual(device);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST(CircleFences, AreArmedWithinRadPlus8AndHitStrictlyInsideRad)
{
    const struct {
        int32_t object;
        Entry step, alarm0;
        double rad, lines;
    } fences[] = {
        {obj::obj_electricfence_circle, ksl_Object_obj_electricfence_circle_Step_0,
         ksl_Object_obj_electricfence_circle_Alarm_0, 160, 80},
        {lethal_asset::obj_electricfence_circle_big, ksl_Object_obj_electricfence_circle_big_Step_0,
         ksl_Object_obj_electricfence_circle_big_Alarm_0, 256, 128},
    };
    for (const auto& row : fences) {
        SCOPED_TRACE(row.object);
        LethalWorld world;
        CInstance* fence = world.Make(row.object, 700, 500);
        EXPECT_EQ(Var(fence, slot::max_lines), row.lines);
        CInstance* head = world.Make(obj::obj_player, 700 + row.rad + 8, 500);
        // The second body stands straight above the centre and the head straight to the right, so
        // both axes of the distance are covered.
        CInstance* second = world.Make(obj::obj_player2, 700, 500 - row.rad - 8);
        Event(row.step, fence);
        EXPECT_EQ(Text(fence, slot::state), "active");
        // Both bodies come within reach in one step: one warm-up, one sound.
        SetBuiltin(head, var::x, 700 + row.rad + 7.9);
        SetBuiltin(second, var::y, 500 - row.rad - 7.9);
        Event(row.step, fence);
        EXPECT_EQ(Text(fence, slot::state), "warmup");
        EXPECT_EQ(world.CallsOf(ksl_Script_electricfence_playercollision), 1);
        EXPECT_EQ(world.Sounds().size(), 1u);

        // Calls the alarm's event directly, with the fence as both self and other, instead of
        // letting the 60 steps of warm-up run down.
        row.alarm0(fence, fence);
        EXPECT_EQ(Alarm(fence, 1), 8.0);
        EXPECT_TRUE(IsFader(world.Sounds().back().arguments[0]));
        CInstance* flash = world.enemies.Instances(obj::obj_flashCircle).at(0);
        EXPECT_EQ(Var(flash, slot::size), row.rad + 2);
        EXPECT_EQ(Var(fence, slot::circ), double(flash->id));
        // Firing: at exactly rad nobody is hit; inside, every step.
        world.ClearCalls();
        SetBuiltin(head, var::x, 700 + row.rad);
        SetBuiltin(second, var::y, 500 - row.rad);
        Event(row.step, fence);
        EXPECT_EQ(world.calls.size(), 0u);
        SetBuiltin(head, var::x, 700 + row.rad - 0.1);
        SetBuiltin(second, var::y, 500 - row.rad + 0.1);
        for (int k = 0; k < 3; ++k) Event(row.step, fence);
        // Three steps give three calls for each body: a firing fence hits again in every step and
        // keeps no record of whom it has hit. The count for hard bodies stays 0 because this world
        // holds none.
        EXPECT_EQ(world.CallsOf(ksl_Script_player_death), 3);
        EXPECT_EQ(world.CallsOf(ksl_Script_player2_collision_projectiles), 3);
        EXPECT_EQ(world.CallsOf(ksl_Script_hardbody_popcollision), 0);
    }
}

TEST(CircleFences, TheBigCircleTakesTheHardBodyOnlyAsTheSecondBody)
{
    const struct {
        int32_t object;
        Entry step;
        bool armedByHardBody;
    } rows[] = {{obj::obj_electricfence_circle, ksl_Object_obj_electricfence_circle_Step_0, true},
                {lethal_asset::obj_electricfence_circle_big, ksl_Object_obj_electricfence_circle_big_Step_0, false}};
    // The hard body lies on the centre, but an obj_player2 made before it stands far away. The
    // small fence also looks for hard bodies as such and is armed; the big one looks just for the
    // second body, gets the far one and stays active.
    for (const auto& row : rows) {
        LethalWorld world;
        CInstance* fence = world.Make(row.object, 700, 500);
        world.Make(obj::obj_player2, 1800, 1000);   // read as obj_player2: far away
        world.Make(obj::obj_gelShape_2, 700, 500);
        Event(row.step, fence);
        EXPECT_EQ(Text(fence, slot::state), row.armedByHardBody ? "warmup" : "active") << row.object;
    }
}

// The game state is changed between warm-up and discharge. The alarm does not look at it, so the
// fader and the flash still come, making two sounds with the warm-up's; the step does look, so the
// head on the centre is spared.
TEST(CircleFences, ADeadLevelStillFiresButHitsNobody)
{
    LethalWorld world;
    CInstance* fence = world.Make(obj::obj_electricfence_circle, 700, 500);
    world.Make(obj::obj_player, 700, 500);
    Event(ksl_Object_obj_electricfence_circle_Step_0, fence);
    ASSERT_EQ(Text(fence, slot::state), "warmup");
    SetGameState("dead");
    Event(ksl_Object_obj_electricfence_circle_Alarm_0, fence);
    EXPECT_EQ(Text(fence, slot::state), "firing");
    EXPECT_EQ(world.Sounds().size(), 2u);
    EXPECT_EQ(world.enemies.CountOf(obj::obj_flashCircle), 1);
    Event(ksl_Object_obj_electricfence_circle_Step_0, fence);
    EXPECT_EQ(world.CallsOf(ksl_Script_player_death), 0);
}

TEST(CircleFences, SegmentsStandOnTheRingAndPointOut)
{
    LethalWorld world;
    CInstance* fence = world.Make(obj::obj_electricfence_circle, 700, 500);
    // Reads one element of one of the fence's tick arrays. With 80 ticks they are 4.5 degrees
    // apart, so tick 20 is at 90 degrees, straight up. As y grows downwards, it starts at 500 -
    // 160 = 340 and ends at 334.
    const auto at = [&](int32_t array, int i) { return Cell_ElementReal(Self_Cell(fence, array), Element(i)); };
    EXPECT_NEAR(at(slot::xx1, 0), 860, 1e-9);
    EXPECT_NEAR(at(slot::yy1, 0), 500, 1e-9);
    EXPECT_NEAR(at(slot::xx2, 0), 866, 1e-9);
    EXPECT_NEAR(at(slot::xx1, 20), 700, 1e-9);
    EXPECT_NEAR(at(slot::yy1, 20), 340, 1e-9);
    EXPECT_NEAR(at(slot::yy2, 20), 334, 1e-9);
    EXPECT_NEAR(at(slot::xx2, 20), 700, 1e-9);
}

// Unlike the fences, the rectangle needs no touch: creating it already sets the warm-up, its alarm
// and its sound, before a body exists.
TEST(ElectricRectangle, WarmsUpFromItsCreationAndHitsItsWholeSquareOnce)
{
    LethalWorld world;
    CInstance* rect = world.Make(lethal_asset::obj_electric_rectangle, 700, 500);
    EXPECT_EQ(Text(rect, slot::state), "warmup");
    EXPECT_EQ(Alarm(rect, 0), 60.0);
    ASSERT_EQ(world.Sounds().size(), 1u);
    EXPECT_TRUE(world.Sounds()[0].arguments[0] == lethal_asset::snd_bullet || world.Sounds()[0].arguments[0] == snd::snd_bullet2);
    EXPECT_EQ(Var(rect, slot::max_lines), 80.0);
    CInstance* head = world.Make(obj::obj_player, 700 + 160, 500);
    // At 150 on both axes the body is about 212 from the centre, beyond a radius of 160, yet
    // inside a square reaching 160 each way. A round hit test would miss it.
    CInstance* hard = world.Make(obj::obj_gelShape_2, 700 + 150, 500 + 150);
    Event(ksl_Object_obj_electric_rectangle_Step_0, rect);
    EXPECT_EQ(world.calls.size(), 0u) << "nothing while warming up";
    Event(ksl_Object_obj_electric_rectangle_Alarm_0, rect);
    EXPECT_TRUE(IsFader(world.Sounds().back().arguments[0]));
    Event(ksl_Object_obj_electric_rectangle_Step_0, rect);
    EXPECT_EQ(world.CallsOf(ksl_Script_player_death), 1) << "the edge is inside";
    EXPECT_EQ(world.CallsOf(ksl_Script_hardbody_popcollision), 1) << "outside the ring, inside the square";
    EXPECT_EQ(world.CallsOf(ksl_Script_player2_collision_projectiles), 1);
    world.ClearCalls();
    // The head at exactly 160 was hit, so here the limit is inclusive, the opposite of the
    // circles; half a unit further out is a miss. The hard body is moved away as well, or its
    // calls would spoil the check for none.
    SetBuiltin(head, var::x, 700 + 160.5);
    SetBuiltin(hard, var::x, 2000);
    Event(ksl_Object_obj_electric_rectangle_Step_0, rect);
    EXPECT_EQ(world.calls.size(), 0u);
}

// Ticks are 5 apart and start at 0 whatever the fence's own position. A width of 1920 gives 384
// ticks, the last at 383 x 5 = 1915. A width of 1984 does not divide evenly: 396.8 becomes 397,
// with the last at 1980. Horizontal fences use the room's width, vertical ones its height.
TEST(StraightFences, TicksCoverTheRoomFromItsEdge)
{
    const struct {
        int width, height;
        int32_t object;
        int32_t ticks;
        double count, last;
    } rows[] = {
        {1920, 1080, obj::obj_electricfence_horiz, slot::line_xx, 384, 1915},
        {1920, 1080, obj::obj_electricfence_vert, slot::line_yy, 216, 1075},
        {1984, 1984, obj::obj_electricfence_horiz, slot::line_xx, 397, 1980},
    };
    for (const auto& row : rows) {
        LethalWorld world({.width = row.width, .height = row.height});
        CInstance* fence = world.Make(row.object, 700, 300);
        EXPECT_EQ(Var(fence, slot::max_lines), row.count);
        EXPECT_EQ(Cell_ElementReal(Self_Cell(fence, row.ticks), Element(0)), 0.0);
        EXPECT_EQ(Cell_ElementReal(Self_Cell(fence, row.ticks), Element(1)), 5.0);
        EXPECT_EQ(Cell_ElementReal(Self_Cell(fence, row.ticks), Element(row.count - 1)), row.last);
        EXPECT_EQ(BuiltinOf(fence, var::image_angle), row.object == obj::obj_electricfence_vert ? 90.0 : 0.0);
        EXPECT_EQ(Var(fence, slot::height), 16.0);
        EXPECT_EQ(Text(fence, slot::state), "active");
    }
}

TEST(StraightFences, TouchesArmHalfASecondAndFiringMakesTheBandsFlash)
{
    LethalWorld world({.speed = 120});
    CInstance* fence = world.Make(obj::obj_electricfence_vert, 690, 540);
    CInstance* head = world.Make(obj::obj_player, 690, 100);
    // The collision events are called directly, fence first and the touching body second. The
    // second event arrives during warm-up and must start no further sound. At speed 120, half a
    // second is 60 steps.
    ksl_Object_obj_electricfence_vert_Collision_161(fence, head);
    EXPECT_EQ(Text(fence, slot::state), "warmup");
    EXPECT_EQ(Alarm(fence, 0), 60.0);
    ksl_Object_obj_electricfence_vert_Collision_162(fence, head);
    EXPECT_EQ(world.Sounds().size(), 1u);
    Event(ksl_Object_obj_electricfence_vert_Alarm_0, fence);
    EXPECT_EQ(Alarm(fence, 1), 15.0);
    EXPECT_EQ(Text(fence, slot::state), "firing");
    CInstance* flash = world.enemies.Instances(obj::obj_flash_rect).at(0);
    EXPECT_EQ(Var(fence, slot::flash), double(flash->id));
    // The flash spans 16 to either side of the fence's x, from 674 to 706, and the room's full
    // height from 0 to 1080, not just the part near the fence's own y of 540.
    EXPECT_EQ(Var(flash, slot::x1), 690.0 - 16);
    EXPECT_EQ(Var(flash, slot::y1), 0.0);
    EXPECT_EQ(Var(flash, slot::x2), 690.0 + 16);
    EXPECT_EQ(Var(flash, slot::y2), 1080.0);
    // The end of the discharge returns the fence to active, the state in which a touch can arm it
    // again.
    Event(ksl_Object_obj_electricfence_vert_Alarm_1, fence);
    EXPECT_EQ(Text(fence, slot::state), "active");
}

}  // namespace
