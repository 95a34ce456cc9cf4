// obj_straightshot_multi in a playing room: its creation and aim point, the grow-in, cruising and
// the charge with its cue and homing shot, the turns at the room's edges and the recovery, the
// head's contact with the outer diamond, the second bodies that destroy it, and its drawing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "turtle_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
namespace fn = game_function;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turtle_test::TurtleWorld;

// Exercises the shooter by running its compiled create, step, end-step and draw events and
// comparing instance variables, recorded script calls and recorded engine calls with worked
// numbers. A test builds a TurtleWorld, places the bodies it needs, then overwrites variables to
// reach the wanted state, which has to come after creation because creation fills them in. Step on
// its own changes the behaviour variables but leaves the position alone; the world's Frame also
// carries the shooter along its speed. Instances and recorded engine calls pile up in a world, so
// tests clear the recording or build a new world where counts matter.
constexpr int32_t kShooter = obj::obj_straightshot_multi;

void Step(CInstance* shooter) { ksl_Object_obj_straightshot_multi_Step_0(shooter, shooter); }
// Runs the contact rules, both the harm to the head and the shooter's own destruction. The contact
// tests call it without a Step, so the bodies are still exactly where the case placed them.
void EndStep(CInstance* shooter) { ksl_Object_obj_straightshot_multi_Step_2(shooter, shooter); }
void Draw(CInstance* shooter) { ksl_Object_obj_straightshot_multi_Draw_0(shooter, shooter); }

CInstance* ReadyShooter(TurtleWorld& world, double x, double y)
{
    CInstance* shooter = world.Make(kShooter, x, y);
    SetVar(shooter, slot::spawnGrow, 0);
    return shooter;
}

// Counts the flashes of size 30 at exactly this point. Positions are compared without tolerance,
// which works because the callers pass the same whole coordinates the shooter was created with.
int FlashesAt(TurtleWorld& world, double x, double y)
{
    int count = 0;
    for (CInstance* flash : world.Instances(obj::obj_flashWall))
        count += flash->x == x && flash->y == y && VarOf(flash, slot::size) == 30;
    return count;
}

// A head with the values its own create gives the ones read here, and no second body.
CInstance* Head(TurtleWorld& world, double x, double y)
{
    CInstance* head = world.Make(obj::obj_player, x, y, 0);
    for (int32_t cleared : {slot::stun, slot::player2_powerup, slot::invulnerability}) SetVar(head, cleared, 0);
    // -4 is GameMaker's noone, the same value a shooter holds in player when there is no head.
    SetVar(head, slot::player2, -4);
    SetVar(head, slot::life, 3);
    return head;
}

// Palette positions are offsets from first_colour in the global table, so the expected colour is
// read from the live palette and follows any change a test makes to it.
double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

TEST(StraightShooter, CreationCountsItFlashesAndAimsBesideTheNearestHead)
{
    TurtleWorld world;
    // The burst size is 4 times this setting, so 2.5 gives the 10 expected below. A fraction shows
    // that the setting is not rounded first, which would give 8 or 12.
    Cell_Set(Global_Cell(global::numParticlePaint), 2.5);
    Head(world, 1200, 700);
    // About 71 pixels from the shooters, against about 1098 for the first head. It is made second,
    // so taking simply the first head found would fail the player check.
    CInstance* nearest = Head(world, 300, 200);
    std::set<double> sides;
    // The side and the aim offset are random, so one creation proves little; 40 of them check the
    // ranges repeatedly and let both sides turn up. No shooter is destroyed in between, which is
    // why the enemy count and the flashes at the shared point both reach n + 1.
    for (int n = 0; n < 40; ++n) {
        CInstance* shooter = nullptr;
        const auto calls = world_kit::ScriptCallsDuring([&] { shooter = world.Make(kShooter, 250, 150); });
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].script, ksl_Script_create_enemy);
        EXPECT_EQ(world_kit::ScriptArguments(calls, ksl_Script_particle_burst),
                  (std::vector<std::vector<double>>{{250, 150, 32, 10, Colour(palette::player1Color)}}));
        EXPECT_EQ(VarOf(world.enemies.Controller(), slot::enemy_count), n + 1);
        EXPECT_EQ(FlashesAt(world, 250, 150), n + 1);
        EXPECT_EQ(VarOf(shooter, slot::player), nearest->id);
        EXPECT_EQ(VarOf(shooter, slot::moveSpeed), 1);
        EXPECT_EQ(VarOf(shooter, slot::move_accel), 0.01);
        EXPECT_EQ(VarOf(shooter, slot::counter), 120);
        EXPECT_EQ(VarOf(shooter, slot::mode), 0);
        EXPECT_EQ(VarOf(shooter, slot::grow), 0);
        EXPECT_EQ(VarOf(shooter, slot::spawnGrow), 30);
        EXPECT_EQ(VarOf(shooter, slot::spawnShrink), 0.3);
        for (int32_t merge : {slot::colorMerge, slot::colorMerge2}) {
            const double amount = VarOf(shooter, merge);
            EXPECT_TRUE(amount >= 0.001 && amount <= 0.995) << amount;
        }
        // These four sounds, 8 to 11, are the range the destruction test later accepts for the
        // sound played.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Cell_ElementReal(Self_Cell(shooter, slot::sound), Element(k)), 8 + k);
        // The aim point lies below-right of the head on the line x + y = 500, or above-left on
        // y = -(500 + |x|).
        const double thing = VarOf(shooter, slot::thing);
        const double xpos = VarOf(shooter, slot::xpos);
        const double ypos = VarOf(shooter, slot::ypos);
        sides.insert(thing);
        // For example, xpos 120 needs ypos 380 here. On the other side xpos -120 needs ypos -620,
        // since the distance from 0 is added to 500 there rather than taken from it.
        if (thing == 1) {
            EXPECT_TRUE(xpos >= 0 && xpos < 500) << xpos;
            EXPECT_EQ(ypos, 500 - xpos);
        } else {
            EXPECT_EQ(thing, -1);
            EXPECT_TRUE(xpos > -500 && xpos <= 0) << xpos;
            EXPECT_EQ(ypos, -(500 + std::fabs(xpos)));
        }
    }
    // Both sides must have occurred, otherwise one of the two branches above was never checked.
    EXPECT_EQ(sides, (std::set<double>{-1, 1}));
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The 100 steps come from spawnGrow 30 falling by spawnShrink 0.3. Two room speeds are run because
// the counter's limits are in seconds while the grow-in is a fixed number of steps.
TEST(StraightShooter, ItGrowsInOver100StepsStandingStillThenTravelsAtTheRoomSpeedsRate)
{
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        TurtleWorld world(speed);
        CInstance* head = Head(world, 1200, 650);
        CInstance* shooter = world.Make(kShooter, 600, 360);
        // The counter is held below its cap even while growing in.
        CInstance* capped = world.Make(kShooter, 100, 600);
        // Far above the cap of 5 seconds, so 900 must come down to 300 at 60 steps a second, and
        // 1800 to 600 at 120.
        SetVar(capped, slot::counter, 15 * speed);
        for (int step = 1; step < 100; ++step) {
            world.enemies.Frame();
            ASSERT_GT(VarOf(shooter, slot::spawnGrow), 0) << step;
            ASSERT_EQ(shooter->x, 600) << step;
            ASSERT_EQ(shooter->y, 360) << step;
            // The created counter is also two seconds, 120 or 240, and it must not rise before the
            // grow-in ends.
            ASSERT_EQ(VarOf(shooter, slot::counter), 2 * speed) << step;
        }
        EXPECT_EQ(VarOf(capped, slot::counter), 5 * speed);
        // Step 100 brings spawnGrow to about 0 and already counts and travels in the same step.
        // The subtraction of 0.3 leaves a rounding remainder, hence the tolerance below.
        world.enemies.Frame();
        EXPECT_NEAR(VarOf(shooter, slot::spawnGrow), 0, 1e-9);
        EXPECT_EQ(VarOf(shooter, slot::counter), 2 * speed + 1);
        // The head is 666 pixels away: it heads for the aim point at the last step's moveSpeed,
        // doubled below 120 steps a second.
        const double expectedSpeed = speed == 120 ? 1 : 2;
        // 2 pixels at 60 steps and 1 pixel at 120 both make 120 pixels a second. The speed is
        // taken from moveSpeed 1 before this step raises it to 1.01, so the order of those two
        // actions is pinned here.
        EXPECT_EQ(BuiltinOf(shooter, var::speed), expectedSpeed);
        EXPECT_NEAR(VarOf(shooter, slot::moveSpeed), 1.01, 1e-12);
        const double aimX = head->x + VarOf(shooter, slot::xpos);
        const double aimY = head->y + VarOf(shooter, slot::ypos);
        // Room y grows downward while directions turn counter-clockwise, so the y difference is
        // negated. With xpos 100 and ypos 400 the aim is (1300, 1050), which gives about -44.6
        // degrees and, after the wrap, 315.4.
        double aim = std::atan2(-(aimY - 360), aimX - 600) * 180 / M_PI;
        if (aim < 0) aim += 360;
        EXPECT_NEAR(BuiltinOf(shooter, var::direction), aim, 1e-4);   // kept in single precision
        EXPECT_NEAR(std::hypot(shooter->x - 600, shooter->y - 360), expectedSpeed, 1e-4);
        // The counter is past 1.8 seconds, yet no charge starts because the head is too far away.
        EXPECT_EQ(VarOf(shooter, slot::mode), 0);
    }
}

TEST(StraightShooter, AChargeCuesOnceAndFiresOneHomingShot)
{
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        TurtleWorld world(speed);
        // 300 pixels away, near enough for the counter of two seconds to start a charge at the
        // first step.
        Head(world, 900, 400);
        CInstance* shooter = ReadyShooter(world, 600, 400);
        // An arbitrary heading that must survive the whole charge.
        SetBuiltin(shooter, var::direction, 33);
        std::vector<int> cues;
        int shotAt = 0;
        // The bound of three seconds ends the loop if no shot ever comes; shotAt then stays 0 and
        // the check on it fails.
        for (int step = 1; step <= 3 * speed && shotAt == 0; ++step) {
            const auto calls = world_kit::ScriptCallsDuring([&] { Step(shooter); });
            for (const auto& cue : world_kit::ScriptArguments(calls, ksl_Script_enemy_particle_shotcue)) {
                EXPECT_EQ(cue, (std::vector<double>{600, 400, 25, 1, 7}));
                // The counter is read after the step, so the list holds the value at which the cue
                // was given. Its single expected entry, 0.9 of a second, also proves that the cue
                // is not repeated.
                cues.push_back(int(VarOf(shooter, slot::counter)));
            }
            if (step == 1) {
                // Starting the charge resets the counter to 0 after it has risen, and the charge
                // then adds its first 0.4 to grow without waiting for the next step.
                EXPECT_EQ(VarOf(shooter, slot::mode), 1);   // the charge runs in the step that starts it
                EXPECT_EQ(VarOf(shooter, slot::grow), 0.4);
            }
            if (world.CountOf(obj::obj_projectileSeeking) > 0) shotAt = step;
        }
        EXPECT_EQ(cues, std::vector<int>{speed == 60 ? 54 : 108});
        // Step 1 ends with the counter at 0, so step n ends at n - 1. The shot needs more than one
        // second: at 60 the counter is 60 after step 61, which is not enough, and 61 after step
        // 62, which fires.
        EXPECT_EQ(shotAt, speed + 2);
        const auto shots = world.Instances(obj::obj_projectileSeeking);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(VarOf(shooter, slot::shot), shots[0]->id);
        EXPECT_EQ(shots[0]->x, 600);
        EXPECT_EQ(shots[0]->y, 400);
        EXPECT_EQ(VarOf(shots[0], slot::mode), 0);
        EXPECT_NEAR(VarOf(shooter, slot::grow), 0.4 * (speed + 2), 1e-9);   // 24.8 at 60, 48.8 at 120
        // The same value after 62 and after 122 steps shows that braking stops once the speed has
        // dropped below 0, rather than going on until the shot.
        EXPECT_NEAR(VarOf(shooter, slot::moveSpeed), -0.03, 1e-9);        // braked from 1.01 past 0
        EXPECT_EQ(VarOf(shooter, slot::mode), 0);
        EXPECT_EQ(VarOf(shooter, slot::counter), 0);
        EXPECT_EQ(BuiltinOf(shooter, var::direction), 33);   // a near head is not aimed at
        // Cruising again, grow falls by 1 a step.
        Step(shooter);
        EXPECT_NEAR(VarOf(shooter, slot::grow), 0.4 * (speed + 2) - 1, 1e-9);

        // A counter of exactly 1.8 seconds after its rise starts no charge.
        CInstance* waiting = ReadyShooter(world, 600, 300);
        // At 60 steps a second 107 rises to 108, and at 120 it is 215 to 216. The comparison is
        // strict, so the charge would need one step more.
        SetVar(waiting, slot::counter, 1.8 * speed - 1);
        Step(waiting);
        EXPECT_EQ(VarOf(waiting, slot::mode), 0);
        EXPECT_EQ(VarOf(waiting, slot::counter), 1.8 * speed);
    }
}

// An edge overrides whatever the shooter was doing: it picks a random direction into the room,
// drops the speed and the counter to 0 and enters mode 2, the recovery. The table holds points
// just past each edge, the corners, and points exactly on the lines, which do not count as
// outside.
TEST(StraightShooter, AtAnEdgeItTurnsBackInFromAStandstillAndACutChargeFiresNothing)
{
    struct Case {
        const char* name;
        double x, y;
        bool turns;
        double low, high;   // the direction's range; low above high is the arc through 0
    };
    // Directions are in degrees with 90 up and 270 down, so the top row allows 15 degrees either
    // side of straight down and the bottom row 60 either side of straight up. In a corner the left
    // or right range must hold, so the horizontal edge has the last word over the vertical one.
    const Case cases[] = {
        {"top", 600, 39.9, true, 255, 285},
        {"bottom", 600, 710.1, true, 30, 150},
        {"right", 1280.1, 360, true, 150, 230},
        {"left", -0.1, 360, true, 330, 40},
        {"top-right corner: right stands", 1300, 20, true, 150, 230},
        {"bottom-right corner: right stands", 1300, 715, true, 150, 230},
        {"bottom-left corner: left stands", -5, 715, true, 330, 40},
        {"top-left corner: left stands", -5, 20, true, 330, 40},
        {"on the top line", 600, 40, false, 0, 0},
        {"on the bottom line", 600, 710, false, 0, 0},
        {"on the right line", 1280, 360, false, 0, 0},
        {"on the left line", 0, 360, false, 0, 0},
    };
    TurtleWorld world;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        bool belowZero = false;
        bool aboveZero = false;
        // The new direction is random, so each row is repeated to sample its range.
        for (int n = 0; n < 60; ++n) {
            CInstance* shooter = ReadyShooter(world, row.x, row.y);
            SetVar(shooter, slot::mode, 1);
            // Half a second into the charge, below both the cue at 54 and the shot, so only the
            // edge can end it here.
            SetVar(shooter, slot::counter, 30);
            SetVar(shooter, slot::grow, 5);
            SetVar(shooter, slot::moveSpeed, 0.8);
            // A heading outside the top, bottom and right ranges. It does lie inside the left arc,
            // so there the belowZero check is what proves that new directions were chosen.
            SetBuiltin(shooter, var::direction, 7);
            Step(shooter);
            // The charge still adds its 0.4 in the step that meets the edge, so it runs before the
            // turn.
            EXPECT_NEAR(VarOf(shooter, slot::grow), 5.4, 1e-12);
            if (!row.turns) {
                EXPECT_EQ(VarOf(shooter, slot::mode), 1);
                EXPECT_EQ(VarOf(shooter, slot::counter), 31);
                EXPECT_EQ(BuiltinOf(shooter, var::direction), 7);
                Command_DestroyInstance(shooter);
                // Nothing is random when no turn happens, so one pass is enough.
                break;
            }
            EXPECT_EQ(VarOf(shooter, slot::mode), 2);
            EXPECT_EQ(VarOf(shooter, slot::counter), 0);
            EXPECT_EQ(VarOf(shooter, slot::moveSpeed), 0.01);   // the recovery's first rise, same step
            const double direction = BuiltinOf(shooter, var::direction);
            if (row.low < row.high) {
                EXPECT_TRUE(direction >= row.low && direction <= row.high) << direction;
            } else {
                EXPECT_TRUE(direction >= row.low || direction <= row.high) << direction;
                belowZero |= direction >= row.low;
                aboveZero |= direction <= row.high;
            }
            Command_DestroyInstance(shooter);
        }
        // An arc through 0 must have been hit on both sides; a range that ignored the wrap would
        // reach only one of them.
        if (row.turns && row.low > row.high) {
            EXPECT_TRUE(belowZero);
            EXPECT_TRUE(aboveZero);
        }
    }
    // The cut charge never fires: the recovery runs a second, then cruising lowers grow.
    CInstance* shooter = ReadyShooter(world, 600, 39);
    SetVar(shooter, slot::mode, 1);
    // The counter rises to 60 in this step, one short of firing, and the edge then resets it.
    SetVar(shooter, slot::counter, 59);
    Step(shooter);
    // Step does not move the shooter by itself, so it is put back inside the room by hand for the
    // recovery to run undisturbed.
    shooter->y = 300;
    for (int step = 1; step <= 61; ++step) {
        Step(shooter);
        // The counter starts from 0 and must exceed 60, so the recovery lasts through 60 steps and
        // ends in the 61st.
        ASSERT_EQ(VarOf(shooter, slot::mode), step == 61 ? 0 : 2) << step;
    }
    // 0.01 from the step that turned it, plus 61 rises of 0.01.
    EXPECT_NEAR(VarOf(shooter, slot::moveSpeed), 0.62, 1e-9);
    EXPECT_NEAR(VarOf(shooter, slot::grow), 0.4, 1e-12);
    Step(shooter);
    // The fall of 1 a step is not clamped at 0, so 0.4 becomes -0.6.
    EXPECT_NEAR(VarOf(shooter, slot::grow), -0.6, 1e-12);
    EXPECT_EQ(world.CountOf(obj::obj_projectileSeeking), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// With gameState other than "active", the counter, the charge, the edges and the steering all
// stop, while a recovery still raises moveSpeed and can end. The state is changed after creation,
// and both shooters are set up so that a step in play would visibly differ.
TEST(StraightShooter, OutsidePlayItDriftsAndOnlyTheRecoveryRuns)
{
    TurtleWorld world;
    Head(world, 620, 400);
    CInstance* recovering = ReadyShooter(world, 600, 39);
    SetVar(recovering, slot::mode, 2);
    // Already past the limit of 60, so the recovery can finish although the counter no longer
    // rises.
    SetVar(recovering, slot::counter, 61);
    SetVar(recovering, slot::moveSpeed, 0.5);
    SetBuiltin(recovering, var::speed, 1.7);
    CInstance* charging = ReadyShooter(world, 600, 400);
    SetVar(charging, slot::mode, 1);
    // Far enough to fire on the next step if play were active.
    SetVar(charging, slot::counter, 61);
    Cell_Set(Global_Cell(global::gameState), "complete");
    Step(recovering);
    Step(charging);
    EXPECT_NEAR(BuiltinOf(recovering, var::speed), 1.7, 1e-6);
    EXPECT_EQ(VarOf(recovering, slot::counter), 61);
    // A rise from 0.5 rather than a restart at 0.01 shows that the top edge, which y 39 is past,
    // did not turn it.
    EXPECT_NEAR(VarOf(recovering, slot::moveSpeed), 0.51, 1e-12);
    EXPECT_EQ(VarOf(recovering, slot::mode), 0);
    EXPECT_EQ(VarOf(charging, slot::mode), 1);
    EXPECT_EQ(VarOf(charging, slot::grow), 0);
    EXPECT_EQ(world.CountOf(obj::obj_projectileSeeking), 0);
    // A gameState that is no text is not "active" either.
    Cell_Set(Global_Cell(global::gameState), 1.0);
    Step(charging);
    EXPECT_EQ(VarOf(charging, slot::counter), 61);
}

// The outer diamond contains a point when its horizontal and vertical offsets add up to no more
// than the half-diagonal, 45 when fully grown. That separates (630, 414), with 30 + 14 = 44, from
// (630, 416), with 46. With grow 60 the half-diagonal is 15, so offsets of 10 + 4 hit and 10 + 6
// miss.
TEST(StraightShooter, TheHeadIsHurtByTheOuterDiamondUnlessStunnedShieldedOrOutOfPlay)
{
    struct Case {
        const char* name;
        const char* gameState;
        double stun, powerup;
        const char* secondState;
        double grow;
        double headX, headY;
        int deaths;   // calls of player_death
    };
    // The shield needs both a power-up and a second body that is not free; either one alone still
    // lets the head be hurt.
    const Case cases[] = {
        {"inside, both tests hold: the first stuns the head", "active", 0, 0, "free", 0, 630, 414, 1},
        {"past the diamond's edge, inside its square", "active", 0, 0, "free", 0, 630, 416, 0},
        {"powered up, second body free", "active", 0, 1, "free", 0, 600, 400, 1},
        {"powered up, second body not free", "active", 0, 1, "touchingPlayer", 0, 600, 400, 0},
        {"no power-up, second body not free", "active", 0, 0, "touchingPlayer", 0, 600, 400, 1},
        {"stunned", "active", 1, 0, "free", 0, 600, 400, 0},
        {"level complete", "complete", 0, 0, "free", 0, 600, 400, 0},
        {"contracted past a point: half-diagonal 15", "active", 0, 0, "free", 60, 610, 404, 1},
        {"contracted past a point, outside", "active", 0, 0, "free", 60, 610, 406, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A hit lowers life and stuns the head, so each case starts from a new world.
        TurtleWorld world;
        CInstance* head = Head(world, row.headX, row.headY);
        // Kept far from the shooter, because a second body touching it would destroy it and spoil
        // the check that it is still live.
        CInstance* second = world.Make(obj::obj_player2, 100, 100, 0);
        SetVar(head, slot::player2, second->id);
        SetVar(head, slot::stun, row.stun);
        SetVar(head, slot::player2_powerup, row.powerup);
        Cell_Set(Self_Cell(second, slot::state), row.secondState);
        CInstance* shooter = ReadyShooter(world, 600, 400);
        SetVar(shooter, slot::grow, row.grow);
        Cell_Set(Global_Cell(global::gameState), row.gameState);
        const auto calls = world_kit::ScriptCallsDuring([&] { EndStep(shooter); });
        EXPECT_EQ(world_kit::ScriptArguments(calls, ksl_Script_player_death).size(), size_t(row.deaths));
        EXPECT_EQ(VarOf(head, slot::life), row.deaths > 0 ? 2 : 3);
        EXPECT_TRUE(shooter->IsLive());
    }
}

// hard_mode chooses which body counts, and the other one may overlap the shooter without effect.
// The touching body stands 40 pixels to the side, inside the half-diagonal of 45. Unlike harm to
// the head, destruction also works once the level is complete.
TEST(StraightShooter, TheSecondBodyDestroysItAndInHardModeOnlyTheHardBody)
{
    struct Case {
        const char* name;
        double hardMode;
        bool secondOn, hardBodyOn;
        const char* gameState;
        bool destroyed;
    };
    const Case cases[] = {
        {"easy, second body on it", 0, true, false, "active", true},
        {"easy, hard body on it", 0, false, true, "active", false},
        {"hard, second body on it", 1, true, false, "active", false},
        {"hard, hard body on it", 1, false, true, "active", true},
        {"easy, level complete", 0, true, false, "complete", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TurtleWorld world;
        Cell_Set(Global_Cell(global::hard_mode), row.hardMode);
        // With a setting of 1 the burst holds 4 particles, against 10 for 2.5 in the creation
        // test.
        Cell_Set(Global_Cell(global::numParticlePaint), 1.0);
        // The second body is the first instance its object's variables are read from.
        world.Make(obj::obj_player2, row.secondOn ? 640 : 100, 400, 0);
        world.Make(obj::obj_gelShape_2, row.hardBodyOn ? 640 : 1000, 400, 0);
        CInstance* shooter = ReadyShooter(world, 600, 400);
        Cell_Set(Global_Cell(global::gameState), row.gameState);
        // Drops the engine calls made while setting up, so the sounds counted below come from the
        // end step alone.
        world.enemies.builtins.clear();
        const auto calls = world_kit::ScriptCallsDuring([&] { EndStep(shooter); });
        EXPECT_EQ(shooter->IsLive(), !row.destroyed);
        EXPECT_EQ(VarOf(world.enemies.Controller(), slot::enemy_count), row.destroyed ? 0 : 1);
        const auto sounds = world.CallsTo("audio_play_sound");
        if (!row.destroyed) {
            EXPECT_TRUE(sounds.empty());
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(sounds.size(), 1u);
        // The sound is picked at random from the shooter's four, so only the range can be checked.
        EXPECT_TRUE(sounds[0].arguments[0] >= 8 && sounds[0].arguments[0] <= 11) << sounds[0].arguments[0];
        EXPECT_EQ(sounds[0].arguments[1], 3);
        EXPECT_EQ(sounds[0].arguments[2], 0);
        EXPECT_EQ(FlashesAt(world, 600, 400), 2);   // its arrival and its end
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].script, ksl_Script_particle_burst);
        EXPECT_EQ(world_kit::ScriptArguments(calls, ksl_Script_particle_burst),
                  (std::vector<std::vector<double>>{{600, 400, 32, 4, Colour(palette::player1Color)}}));
        // destroy_enemy comes after the burst, which still needs the shooter's position.
        EXPECT_EQ(calls[1].script, ksl_Script_destroy_enemy);
    }
}

// Without a head the aim offset is taken from (0, 0), so it becomes a room position: (600, 0) seen
// from (600, 400) is straight up, direction 90. The counter passes 1.8 seconds here as well, and
// mode 0 at the end shows that no charge starts without a target.
TEST(StraightShooter, WithNoHeadItAimsAtTheRoomCornerAndRaisesNoError)
{
    TurtleWorld world;
    world.Make(obj::obj_player2, 100, 100, 0);
    CInstance* shooter = ReadyShooter(world, 600, 400);
    EXPECT_EQ(VarOf(shooter, slot::player), -4);
    SetVar(shooter, slot::xpos, 600);
    SetVar(shooter, slot::ypos, 0);
    for (int frame = 0; frame < 5; ++frame) world.enemies.Frame();
    EXPECT_NEAR(BuiltinOf(shooter, var::direction), 90, 1e-9);
    EXPECT_LT(shooter->y, 400);
    EXPECT_TRUE(shooter->IsLive());
    EXPECT_EQ(VarOf(shooter, slot::mode), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The outer diamond is drawn first and the inner one over it, each with its own pair of colours
// and its own sweeping amount. The amounts advance by 0.005 a draw, so Draw changes state and the
// number of calls matters throughout this test.
TEST(StraightShooter, DrawsTwoDiamondsInTheSeekerColoursAndSweepsTheirAmounts)
{
    TurtleWorld world;
    Cell_Set(Global_Cell(global::global_blend_mode), 1.0);
    // Black to white, so an amount read after its sweep gives another colour.
    Cell_Set(Global_Cell(global::first_colour + palette::seeker_color1), 0.0);
    Cell_Set(Global_Cell(global::first_colour + palette::seeker_color2), 16777215.0);
    Cell_Set(Global_Cell(global::first_colour + palette::seeker_color3), 16777215.0);
    Cell_Set(Global_Cell(global::first_colour + palette::seeker_color4), 0.0);
    CInstance* shooter = ReadyShooter(world, 600, 400);
    // colorMerge2 drives the outer diamond and rises while its switch is 0; colorMerge drives the
    // inner one and falls while its switch is 1. Opposite directions keep the two from being
    // confused.
    SetVar(shooter, slot::colorMerge2, 0.5);
    SetVar(shooter, slot::colorSwitch2, 0);
    SetVar(shooter, slot::colorMerge, 0.25);
    SetVar(shooter, slot::colorSwitch, 1);
    world.enemies.builtins.clear();
    Draw(shooter);
    std::vector<std::string> order;
    for (const turtle_test::BuiltinCall& call : world.enemies.builtins) order.push_back(call.function);
    const std::vector<std::string> expected = {
        "draw_set_alpha", "draw_set_colour", "draw_set_blend_mode", "draw_primitive_begin", "draw_vertex",
        "draw_vertex",    "draw_vertex",     "draw_vertex",         "draw_primitive_end",   "draw_set_colour",
        "draw_primitive_begin", "draw_vertex", "draw_vertex",       "draw_vertex",          "draw_vertex",
        "draw_primitive_end"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(world.CallsTo("draw_set_alpha")[0].arguments, std::vector<double>{1});
    EXPECT_EQ(world.CallsTo("draw_set_blend_mode")[0].arguments, std::vector<double>{1});
    EXPECT_EQ(world.CallsTo("draw_primitive_begin")[0].arguments, std::vector<double>{6});
    const auto colours = world.CallsTo("draw_set_colour");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].arguments[0], enemy_test::CallReal(shooter, fn::merge_color, {0, 16777215, 0.5}));
    EXPECT_EQ(colours[1].arguments[0], enemy_test::CallReal(shooter, fn::merge_color, {16777215, 0, 0.25}));
    // 0.5 gives 127.5 a channel and 0.505 gives 128.775, which round to different levels, so a
    // colour taken after the sweep would be caught.
    EXPECT_NE(colours[0].arguments[0], enemy_test::CallReal(shooter, fn::merge_color, {0, 16777215, 0.505}));
    EXPECT_NEAR(VarOf(shooter, slot::colorMerge2), 0.505, 1e-12);
    EXPECT_NEAR(VarOf(shooter, slot::colorMerge), 0.245, 1e-12);
    // Corners at 90, 180, 270 and 0 degrees of half-diagonals -45 and -27 when fully grown: the
    // first corner is the bottom one.
    const double corners[8][2] = {{600, 445}, {645, 400}, {600, 355}, {555, 400},
                                  {600, 427}, {627, 400}, {600, 373}, {573, 400}};
    const auto vertices = world.CallsTo("draw_vertex");
    ASSERT_EQ(vertices.size(), 8u);
    // A negative half-diagonal mirrors the corner: at 90 degrees, which points up, -45 gives y =
    // 400 + 45 = 445.
    for (int n = 0; n < 8; ++n) {
        EXPECT_NEAR(vertices[size_t(n)].arguments[0], corners[n][0], 1e-9) << n;
        EXPECT_NEAR(vertices[size_t(n)].arguments[1], corners[n][1], 1e-9) << n;
    }
    // Growing in (spawnGrow 30): half-diagonals -15 and 3; charged (grow 60): 15 and 33, the
    // outer one turned through a point.
    for (const auto& [grow, spawn, outer, inner] : {std::array<double, 4>{0, 30, -15, 3}, {60, 0, 15, 33}}) {
        SetVar(shooter, slot::grow, grow);
        SetVar(shooter, slot::spawnGrow, spawn);
        world.enemies.builtins.clear();
        Draw(shooter);
        const auto drawn = world.CallsTo("draw_vertex");
        ASSERT_EQ(drawn.size(), 8u);
        // The half-diagonals are -45 and -27 plus grow plus spawnGrow. For the growing pair the
        // first corners lie at y 415 and 397, for the charged pair at 385 and 367.
        EXPECT_NEAR(drawn[0].arguments[1], 400 - outer, 1e-9);
        EXPECT_NEAR(drawn[4].arguments[1], 400 - inner, 1e-9);
    }
    // The sweeps: past 1 for one frame before falling, reset to 0.005 below 0.
    SetVar(shooter, slot::colorMerge2, 0.998);
    SetVar(shooter, slot::colorSwitch2, 0);
    SetVar(shooter, slot::colorMerge, 0.003);
    SetVar(shooter, slot::colorSwitch, 1);
    Draw(shooter);
    // The upper end is not clamped: 0.998 + 0.005 is kept as 1.003 and only the switch turns. The
    // lower end is replaced instead, since 0.003 - 0.005 would be negative.
    EXPECT_NEAR(VarOf(shooter, slot::colorMerge2), 1.003, 1e-12);
    EXPECT_EQ(VarOf(shooter, slot::colorSwitch2), 1);
    EXPECT_EQ(VarOf(shooter, slot::colorMerge), 0.005);
    EXPECT_EQ(VarOf(shooter, slot::colorSwitch), 0);
    Draw(shooter);
    EXPECT_NEAR(VarOf(shooter, slot::colorMerge2), 0.998, 1e-12);
    EXPECT_NEAR(VarOf(shooter, slot::colorMerge), 0.01, 1e-12);
}

}  // namespace
