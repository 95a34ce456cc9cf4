// The first ending in room_ending: its set-up, the keyboard steering scripts, the climb of the two
// nested circles, the heartbeat ring, the finale's timeline and its three ways out.
#include <gtest/gtest.h>

#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/input_codes.h"
#include "game/story/story_assets.h"
#include "core/pending_room_change.h"
#include "story_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = story_asset;
namespace var = game_variable;
namespace pb = player_bodies;
using namespace story_test;

// Takes slot numbers rather than coordinates, so it reads the instance's values at the moment of
// the call; each point is given as its x slot, then its y slot.
double Distance(CInstance* e, int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return std::hypot(Var(e, ax) - Var(e, bx), Var(e, ay) - Var(e, by));
}

// The two decorations must exist before the ending does, because creating the ending is what dims
// them. The expected centre follows from the 1920 x 1080 view at (320, 4680): 320 + 960 = 1280 and
// 4680 + 540 = 5220.
TEST(EndingSetUp, PlacesBothCirclesAtTheViewCentreAndTheSquaresAboveTheView)
{
    StoryWorld world;
    CInstance* lit = world.Make(obj::obj_bgCircles);
    SetVar(lit, slot::alpha, 0.6);
    CInstance* unlit = world.Make(obj::obj_bgCircles);
    SetVar(unlit, slot::alpha, 0);
    CInstance* e = world.Make(asset::obj_ending1);
    for (const int32_t s : {slot::x1, slot::x2}) EXPECT_EQ(Var(e, s), 1280);
    for (const int32_t s : {slot::y1, slot::y2, slot::y2_start}) EXPECT_EQ(Var(e, s), 5220);
    EXPECT_EQ(BuiltinOf(e, var::x), 1280);
    EXPECT_EQ(BuiltinOf(e, var::y), 5220);
    EXPECT_EQ(Var(e, slot::y2_dist_to_goal), 4680);
    // 115 is the outer radius 120 less the inner radius 5, the largest distance between the
    // centres at which circle 2 still lies inside circle 1.
    EXPECT_EQ(Var(e, slot::coll_dist), 115);
    // Index 239 is the last of a worm's 240 points, so a fill that stopped early would show here.
    EXPECT_EQ(Element(e, slot::xx1, 239), 1280);
    EXPECT_EQ(Element(e, slot::qm2, 239), 5220);
    EXPECT_EQ(Element(e, slot::square_y, 0), -5759);
    for (const int32_t s : {slot::square_x, slot::square_speed, slot::square_rot_val, slot::square_alpha})
        EXPECT_EQ(Element(e, s, 0), 0) << "square 0 keeps everything but its height at 0";
    for (int i = 1; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(Element(e, slot::square_y, i), 4680 - 720);
        EXPECT_LE(Element(e, slot::square_y, i), 4680);
        // A negative alpha works as a delay. The draw event raises it by 1/240 each time, so -1.5
        // takes 360 drawn frames to reach 0 and -9 takes 2160, which staggers the squares.
        EXPECT_GE(Element(e, slot::square_alpha, i), -9);
        EXPECT_LT(Element(e, slot::square_alpha, i), -1.5);
        EXPECT_GE(Element(e, slot::square_speed, i), -0.6);
        EXPECT_LT(Element(e, slot::square_speed, i), -0.2);
        EXPECT_NEAR(Element(e, slot::square_x, i), 1280, 5);
    }
    EXPECT_EQ(Var(lit, slot::alpha), 0.13);
    EXPECT_EQ(Var(unlit, slot::alpha), 0) << "a decoration at 0 is left alone";
    // The ring already has its first step behind it: 5 is 2000 * 0.0025, and 0.174125 is 0.175 *
    // 0.995.
    EXPECT_DOUBLE_EQ(Var(e, slot::heart_length), 5);
    EXPECT_DOUBLE_EQ(Var(e, slot::heart_alpha), 0.174125);
    EXPECT_EQ(Var(e, slot::heart_x), 1280);
    EXPECT_EQ(Var(e, slot::heart_y), 5220);
    EXPECT_EQ(Alarm(e, 0), 120);
    EXPECT_EQ(Alarm(e, 5), 270);
    EXPECT_EQ(TakeError(), "");
}

// The four scripts on a bare instance: which keys move which pair by how much.
TEST(EndingSteering, MovesItsOwnPairByTheKeysItIsGiven)
{
    // The wasd and arrows fields are passed to the script as its two key-set switches; dx and dy
    // are the movement expected from one call at speed 3.
    struct Case {
        const char* what;
        std::vector<int32_t> keys;
        double wasd, arrows;
        double dx, dy;
    };
    // Each axis gets 2.1288 on a diagonal. The factor is 0.7096 and not 1/sqrt(2), about 0.7071,
    // and the 1e-12 tolerance below tells the two apart.
    const double diagonal = 0.7096 * 3;
    // y grows downwards, so W gives a negative dy. The diagonal factor depends on the net
    // direction, not on the number of keys held: A and D cancel, which leaves W its full 3. Keys
    // from both sets add up to one direction, so A with the up arrow is a diagonal too.
    const Case cases[] = {
        {"D right", {pb::key_d}, 1, 0, 3, 0},
        {"W and A diagonal", {pb::key_w, pb::key_a}, 1, 0, -diagonal, -diagonal},
        {"S and D diagonal", {pb::key_s, pb::key_d}, 1, 0, diagonal, diagonal},
        {"A and D cancel, W goes full speed", {pb::key_a, pb::key_d, pb::key_w}, 1, 0, 0, -3},
        {"all four keys", {pb::key_a, pb::key_d, pb::key_w, pb::key_s}, 1, 0, 0, 0},
        {"arrows off", {pb::vk_left, pb::vk_up}, 1, 0, 0, 0},
        {"arrows on", {pb::vk_left, pb::vk_down}, 0, 1, -diagonal, diagonal},
        {"W/A/S/D off", {pb::key_s}, 0, 1, 0, 0},
        {"both sets, one key of each", {pb::key_a, pb::vk_up}, 1, 1, -diagonal, -diagonal},
        {"both sets off", {pb::key_a, pb::vk_up}, 0, 0, 0, 0},
    };
    // With element0 set, h and v name arrays and the script moves element 0, a worm's head;
    // otherwise they are plain variables holding a circle's centre.
    struct Script {
        GameScriptEntry entry;
        int32_t h, v;
        bool element0;
    };
    const Script scripts[] = {
        {ksl_Script_keyboard_controls_movement_ending1, slot::x1, slot::y1, false},
        {ksl_Script_keyboard_controls_movement_ending1_1, slot::xx1, slot::qm1, true},
        {ksl_Script_keyboard_controls_movement_ending2, slot::x2, slot::y2, false},
        {ksl_Script_keyboard_controls_movement_ending2_2, slot::xx2, slot::qm2, true},
    };
    StoryWorld world;
    for (const Script& script : scripts) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A fresh instance for each case keeps one case's position and scratch values out of
            // the next. The scripts work on the slots of whatever instance they are given, so no
            // ending is needed.
            CInstance* e = world.Make(obj::obj_load_save_old);
            auto read = [&](int32_t s) { return script.element0 ? Element(e, s, 0) : Var(e, s); };
            for (const int32_t s : {script.h, script.v}) {
                if (script.element0)
                    Cell_SetElement(Self_Cell(e, s), ::Element(0), 100.0);
                else
                    SetVar(e, s, 100);
            }
            // 5 is a value the script would not leave behind, so finding 1 afterwards proves that
            // it wrote the variable.
            SetVar(e, slot::_adj, 5);
            for (const int32_t key : c.keys) world.Key(key, true);
            Game_RunScript(script.entry, e, e, 0, 0, 3, c.wasd, c.arrows);
            // The world is shared by all 40 combinations of script and case, so a key left down
            // would steer the following ones.
            for (const int32_t key : c.keys) world.Key(key, false);
            EXPECT_NEAR(read(script.h) - 100, c.dx, 1e-12);
            EXPECT_NEAR(read(script.v) - 100, c.dy, 1e-12);
            EXPECT_EQ(Var(e, slot::_move_speed), 3);
            EXPECT_EQ(Var(e, slot::_adjvar), 0.7096);
            if (c.dx == 0 || c.dy == 0) {
                EXPECT_EQ(Var(e, slot::_adj), 1) << "written even when nothing moves";
            }
        }
    }
    EXPECT_EQ(TakeError(), "");
}

// Movement here is 2 pixels a step: one frame of W takes circle 1 from 5220 to 5218, and one frame
// of the left arrow takes circle 2 from 1280 to 1278.
TEST(EndingClimb, TheKeysMoveOneCircleEachAndAPadTakesThemOver)
{
    StoryWorld world;
    CInstance* e = world.Make(asset::obj_ending1);
    world.Key(pb::key_w, true);
    world.Frame();
    world.Key(pb::key_w, false);
    EXPECT_EQ(Var(e, slot::y1), 5218);
    EXPECT_EQ(Var(e, slot::y2), 5220);
    EXPECT_EQ(BuiltinOf(e, var::y), 5218) << "the instance (and so the view) goes with circle 1";
    world.Key(pb::vk_left, true);
    world.Frame();
    world.Key(pb::vk_left, false);
    EXPECT_EQ(Var(e, slot::x1), 1280);
    EXPECT_EQ(Var(e, slot::x2), 1278);
    // A connected pad with both sticks at rest is enough to shut the keys out. D and the right
    // arrow stay held until the end of the test.
    world.Pad(0, 0, 0, 0);
    world.Key(pb::key_d, true);
    world.Key(pb::vk_right, true);
    world.Frame();
    EXPECT_EQ(Var(e, slot::x1), 1280) << "with pad 0 connected the keys move nothing";
    EXPECT_EQ(Var(e, slot::x2), 1278);
    // The sticks scale the same speed of 2: 0.5 moves circle 1 by +1 to 1281, and -1 moves circle
    // 2 by -2 to 1276. The held keys would push both to the right, so these numbers also show them
    // ignored.
    world.Pad(0.5f, 0, -1, 0);
    world.Frame();
    EXPECT_NEAR(Var(e, slot::x1), 1281, 1e-6);
    EXPECT_NEAR(Var(e, slot::x2), 1276, 1e-6);
    EXPECT_EQ(TakeError(), "");
}

TEST(EndingClimb, AMovePastTheRimStopsATenthInsideAndTheOtherCircleStays)
{
    StoryWorld world;
    CInstance* e = world.Make(asset::obj_ending1);
    world.Key(pb::vk_right, true);
    // At 2 pixels a step 70 steps would cover 140, well past the limit of 115, so circle 2 has to
    // be stopped on the way.
    for (int step = 0; step < 70; ++step) world.Frame();
    EXPECT_EQ(Var(e, slot::x1), 1280);
    EXPECT_EQ(Var(e, slot::y1), 5220);
    EXPECT_NEAR(Distance(e, slot::x1, slot::y1, slot::x2, slot::y2), 115 - 0.1, 1e-3);
    world.Key(pb::vk_right, false);
    // Circle 1 steered left until circle 2 holds it back: the same limit from the other side.
    world.Key(pb::key_a, true);
    for (int step = 0; step < 120; ++step) world.Frame();
    EXPECT_NEAR(Distance(e, slot::x1, slot::y1, slot::x2, slot::y2), 115 - 0.1, 1e-3);
    // Circle 2 is still where the first half left it: circle 1 is held at the limit and does not
    // drag it along.
    EXPECT_NEAR(Var(e, slot::x2), 1280 + 114.9, 1e-3);
    EXPECT_EQ(TakeError(), "");
}

// The limits lie one outer radius of 120 inside x 0, x 2560 and y 5760, giving 120, 2440 and 5640.
// A height of -300 is left as it is, since the climb has to be able to leave by the top.
TEST(EndingClimb, CircleOneIsPutBackAtTheSidesAndBottomButNotTheTop)
{
    struct Case {
        double x1, y1;
        double wantX, wantY;
    };
    // Circle 2 sits on circle 1 so that the rule between them changes nothing.
    for (const Case c : {Case{50, 3000, 120, 3000}, Case{2530, 3000, 2440, 3000}, Case{1280, 5750, 1280, 5640},
                         Case{1280, -300, 1280, -300}}) {
        // The sum is just a label for failure messages; it differs for the four cases.
        SCOPED_TRACE(c.x1 + c.y1);
        StoryWorld world;
        CInstance* e = world.Make(asset::obj_ending1);
        SetVar(e, slot::x1, c.x1);
        SetVar(e, slot::y1, c.y1);
        SetVar(e, slot::x2, c.x1);
        SetVar(e, slot::y2, c.y1);
        world.Frame();
        EXPECT_EQ(Var(e, slot::x1), c.wantX);
        EXPECT_EQ(Var(e, slot::y1), c.wantY);
    }
}

// The merge depends on height. Both circles are moved together so that the rim rule between them
// stays out of it, and the last two cases pin the threshold between 741 and 740.8.
TEST(EndingClimb, CircleTwoGrowsOnlyAboveItsStartAndTheMergeComesAtAbout741)
{
    {
        StoryWorld world;
        CInstance* e = world.Make(asset::obj_ending1);
        // 5600 is below the start at 5220 but above the bottom limit of 5640, so circle 1 is not
        // put back and the radius is tested on its own.
        SetVar(e, slot::y1, 5600);
        SetVar(e, slot::y2, 5600);
        world.Frame();
        EXPECT_EQ(Var(e, slot::rad_2), 5) << "below its start circle 2 keeps radius 5";
    }
    struct Case {
        double y;
        bool merges;
    };
    for (const Case c : {Case{742, false}, Case{741, false}, Case{740.8, true}}) {
        SCOPED_TRACE(c.y);
        StoryWorld w;
        CInstance* ending = w.Make(asset::obj_ending1);
        SetVar(ending, slot::y1, c.y);
        SetVar(ending, slot::y2, c.y);
        w.Frame();
        EXPECT_EQ(Var(ending, slot::controls), c.merges ? 0 : 1);
        if (c.merges) {
            // At the merge circle 2 takes over the outer radius of 120 and circle 1 drops to 0.
            // The alarms read their full 60 and 300 after this frame, so they count from the merge
            // step.
            EXPECT_EQ(Var(ending, slot::rad_1), 0);
            EXPECT_EQ(Var(ending, slot::rad_2), 120);
            EXPECT_EQ(Alarm(ending, 4), 60);
            EXPECT_EQ(Alarm(ending, 2), 300);
        }
    }
    EXPECT_EQ(TakeError(), "");
}

// Puts both circles high enough for the merge to fire in the next step, and takes that step.
void Merge(StoryWorld& world, CInstance* e)
{
    // 700 lies above the merge height of about 741, and equal heights keep the distance between
    // the circles at 0.
    SetVar(e, slot::y1, 700);
    SetVar(e, slot::y2, 700);
    world.Frame();
    // ASSERT_EQ needs a function that returns void, and a failure leaves this helper, not the
    // calling test.
    ASSERT_EQ(Var(e, slot::controls), 0);
}

// The slow growth runs from alarm 4 at step 60 to alarm 2 at step 300. The end cases fix which
// alarm acts first: at 60 the growth has already begun, so the heartbeat stops, and at 300 it is
// already over, so the heartbeat goes on.
TEST(EndingHeartbeat, RingsRestartAtTheTopOfCircleTwoAndStopWhenAlarm5FallsInTheSlowGrowth)
{
    struct Case {
        int alarm5AfterMerge;
        bool stops;
    };
    // Alarm 4 fires 60 steps after the merge, alarm 2 300 steps after it.
    for (const Case c : {Case{30, false}, Case{60, true}, Case{200, true}, Case{300, false}, Case{400, false}}) {
        SCOPED_TRACE(c.alarm5AfterMerge);
        StoryWorld world;
        CInstance* e = world.Make(asset::obj_ending1);
        Merge(world, e);
        // Replaces what is left of the 270 armed at creation, so that the beat falls exactly the
        // chosen number of steps after the merge.
        Builtin_SetReal(e, var::alarm, c.alarm5AfterMerge, ::Element(5));
        world.Frames(c.alarm5AfterMerge);
        if (c.stops) {
            EXPECT_LE(Alarm(e, 5), 0) << "not armed again";
            // The ring never restarts: past alarm 2 it only widens.
            double before = Var(e, slot::heart_length);
            // 600 steps cover more than two intervals of 270, so a heartbeat that was still armed
            // would restart and make the length drop.
            for (int step = 0; step < 600; ++step) {
                world.Frame();
                ASSERT_GE(Var(e, slot::heart_length), before);
                before = Var(e, slot::heart_length);
            }
        } else {
            EXPECT_EQ(Alarm(e, 5), 270);
            EXPECT_EQ(Var(e, slot::heart_x), Var(e, slot::x2));
            // The ring has already taken this step's growth from radius 0 and opacity 0.175.
            EXPECT_DOUBLE_EQ(Var(e, slot::heart_length), 2000 * 0.0025);
            EXPECT_DOUBLE_EQ(Var(e, slot::heart_alpha), 0.175 * 0.98);
        }
    }
}

TEST(EndingFinale, GrowsSetsUpTheWormsOnceAndClosesOverTheNextRoom)
{
    StoryWorld world;
    CInstance* globals = world.Globals();
    CInstance* dots = world.Make(obj::obj_dots_drawing);
    SetVar(dots, slot::alpha, 1);
    CInstance* e = world.Make(asset::obj_ending1);
    Merge(world, e);
    // Alarm 2 stands at 300 after the merge, so 299 frames stop one short of it and the next frame
    // shows the change from slow growth to growth.
    world.Frames(299);
    EXPECT_EQ(Var(e, slot::slow_grow), 1);
    world.Frame();
    EXPECT_EQ(Var(e, slot::growing), 1);
    EXPECT_EQ(Var(e, slot::slow_grow), 0);
    // Between alarm 4 and alarm 2 lie 240 slow steps. At 0.1 a step circle 1 reaches 24 and circle
    // 2 goes from 120 to 144, before the extra 0.5.
    EXPECT_NEAR(Var(e, slot::rad_1), 24, 1e-9);
    EXPECT_NEAR(Var(e, slot::rad_2), 144.5, 1e-9) << "the first growth step adds its 0.5";
    // The disc gains 0.3 a step: 240 slow steps make 72, and the first growth step makes 72.3.
    EXPECT_NEAR(Var(e, slot::rad_3), 72.3, 1e-9);
    EXPECT_LE(Var(dots, slot::alpha), 0);
    EXPECT_GT(Var(dots, slot::alpha), -1.0 / 60);
    // Starts at 1 because the frame above was already the first growth step. From 72, 926 steps
    // give 349.8 and 927 give 350.1, the first value past 350.
    int growthSteps = 1;
    while (Var(e, slot::phase_4) == 0 && growthSteps < 2000) {
        world.Frame();
        ++growthSteps;
    }
    EXPECT_EQ(growthSteps, 928) << "927 steps bring the disc to 350, the next sets up the worms";
    // -4 is GameMaker's noone: the view stops following the ending.
    EXPECT_EQ(BuiltinOf(e, var::view_object), -4);
    EXPECT_EQ(Alarm(e, 1), 60);
    EXPECT_EQ(Alarm(e, 7), 120);
    // The worms start at 45 and 55 percent of the view's width, at 1184 and 1376, which is 96 to
    // either side of the centre.
    EXPECT_EQ(Element(e, slot::xx1, 0), 320 + 1920 * 0.45);
    EXPECT_EQ(Element(e, slot::xx2, 239), 320 + 1920 * 0.55);
    const double setUpSquare = Element(e, slot::square_x, 5);
    // Alarm 1 was set to 60, so this stops one frame before it falls and shows that nothing has
    // started yet.
    world.Frames(59);
    EXPECT_EQ(Var(e, slot::phase_3), 0);
    EXPECT_EQ(Element(e, slot::square_x, 5), setUpSquare) << "the set-up ran once";
    world.Frame();
    EXPECT_EQ(Var(e, slot::fading_out), 1);
    EXPECT_EQ(Var(e, slot::counter), 1);
    // Worm 1's head steered right runs into the rim and stays 0.1 inside it.
    world.Key(pb::key_d, true);
    world.Frames(400);
    world.Key(pb::key_d, false);
    const double rad3 = Var(e, slot::rad_3);
    // The disc is centred on circle 2, so the head's limit is measured from x2 and y2, against the
    // radius read after the last of the 400 frames.
    EXPECT_NEAR(std::hypot(Element(e, slot::xx1, 0) - Var(e, slot::x2), Element(e, slot::qm1, 0) - Var(e, slot::y2)),
                rad3 - 0.1, 1e-3);
    EXPECT_NEAR(Var(e, slot::worm_alpha), 1, 0.01);
    // Counts the step that began the fade and the 400 with the key held.
    int coverSteps = 401;
    bool paletteSwitched = false;
    while (world.PendingRoom() == kRoomChangeNone && coverSteps < 6000) {
        world.Frame();
        ++coverSteps;
        // The small margin keeps rounding in the sum of 4500 steps of 1/4500 from passing for a
        // step beyond 1. The flag limits the check to the first such frame.
        if (Var(e, slot::fading_out_alpha) > 1 + 1e-9 && !paletteSwitched) {
            paletteSwitched = true;
            EXPECT_EQ(Global(global::room_type), 0);
            EXPECT_EQ(Var(globals, slot::blackout), 1);
        }
    }
    EXPECT_TRUE(paletteSwitched);
    EXPECT_EQ(coverSteps, 4681) << "4680 steps of 1/4500 reach 1.04; the next step leaves";
    EXPECT_EQ(world.PendingRoom(), game_room::room_vibrating_square);
    EXPECT_EQ(Global(global::hard_mode), 1);
    EXPECT_EQ(Global(global::current_chapter), 4);
    EXPECT_EQ(TakeError(), "");
}

// Hard mode ends at 1 in every case, yet a start with it off never leads to room_hardmode. The
// room must therefore be chosen from the old value before the new one is written; the other order
// would send the second case to the wrong room.
TEST(EndingFinale, GoesToTheHardModeOnlyWhenHardModeIsOnAndItsOpeningWasSeen)
{
    struct Case {
        double hardMode, opening;
        int32_t room;
    };
    for (const Case c : {Case{0, 0, game_room::room_vibrating_square}, Case{0, 1, game_room::room_vibrating_square},
                         Case{1, 0, game_room::room_vibrating_square}, Case{1, 1, asset::room_hardmode}}) {
        SCOPED_TRACE(c.hardMode * 2 + c.opening);
        StoryWorld world;
        CInstance* e = world.Make(asset::obj_ending1);
        // Jumps to the last moment of the fade: with alpha already at 1.04, one frame is enough to
        // leave the room.
        SetVar(e, slot::controls, 0);
        SetVar(e, slot::fading_out, 1);
        SetVar(e, slot::fading_out_alpha, 1.04);
        SetGlobal(global::hard_mode, c.hardMode);
        SetGlobal(global::hard_game_opening, c.opening);
        // Starts at something other than 0 so that the check below proves the level was reset.
        SetGlobal(global::current_level, 5);
        world.Frame();
        EXPECT_EQ(world.PendingRoom(), c.room);
        EXPECT_EQ(Global(global::hard_mode), 1);
        EXPECT_EQ(Global(global::current_chapter), 4);
        EXPECT_EQ(Global(global::current_level), 0);
        EXPECT_EQ(TakeError(), "");
    }
}

}  // namespace
