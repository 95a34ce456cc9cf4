// The trail-laying turret run frame by frame: three seconds of turning, one shot of 38 trail dots
// and two rings, the cap on the trail, the hard body erasing exactly the dots it touches, the
// dots killing the gel body, and its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/event_numbers.h"
#include "enemy_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_road_kit.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
namespace fn = game_function;
using enemy_test::BuiltinOf;
using enemy_test::CallReal;
using enemy_test::EnemyWorld;
using enemy_test::EventBinding;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;

// These bindings let world.Frame() run the turret's real events. Draw is not among them; the
// drawing test calls that event itself.
std::vector<EventBinding> TurretEvents()
{
    const int32_t turret = obj::obj_tracker_turret_parent;
    return {
        {turret, EventType::Create, 0, ksl_Object_obj_tracker_turret_parent_Create_0},
        {turret, EventType::Destroy, 0, ksl_Object_obj_tracker_turret_parent_Destroy_0},
        {turret, EventType::Alarm, 0, ksl_Object_obj_tracker_turret_parent_Alarm_0},
        {turret, EventType::Step, 0, ksl_Object_obj_tracker_turret_parent_Step_0},
    };
}

// The tests add one entry to each of two lists for a dot, its x to this one and its y to the
// other, so the two must stay equally long. The size of this one serves as the number of dots.
double Dots(CInstance* turret) { return CallReal(turret, fn::ds_list_size, {VarOf(turret, slot::xx)}); }
double DotX(CInstance* turret, double n) { return CallReal(turret, fn::ds_list_find_value, {VarOf(turret, slot::xx), n}); }

// Centres a 16 pixel box on (x, y): a body asked for at 300 covers 292 to 308. The sprite is
// written straight into the field, so the box has to be marked dirty to be worked out again before
// the next collision test.
CInstance* Box(EnemyWorld& world, int32_t object, double x, double y)
{
    CInstance* body = world.Make(object, x - 8, y - 8);
    body->spriteIndex = 0;
    body->bboxDirty = true;
    return body;
}

TEST(TrackerTurret, FiresAfterThreeSecondsOfTurningAndLays38TrailDotsThenTwoRings)
{
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        EnemyWorld world({.room = "room_art", .width = 1920, .height = 1080, .speed = speed, .controller = false}, {}, {}, {},
                         TurretEvents());
        CInstance* head = Box(world, obj::obj_player, 900, 500);
        CInstance* turret = world.Make(obj::obj_tracker_turret_parent, 500, 500);
        world.Frame();
        EXPECT_TRUE(Cell_TextIs(Self_Cell(turret, slot::state), "warmup"));
        // The body leaves at once; the shot comes all the same, along the barrel's last direction.
        head->x = 5000;
        // Writing x directly leaves the old bounding box in place until it is marked, and the
        // turret could still meet the body where it used to stand.
        head->bboxDirty = true;
        // The frame already run above counts as the first. The limit of 10 seconds makes a turret
        // that does not fire fail the check below instead of looping for ever.
        int frames = 1;
        while (frames < 10 * speed && !Cell_TextIs(Self_Cell(turret, slot::state), "firing")) {
            world.Frame();
            ++frames;
        }
        // At speed 60 this is frame 181 and at 120 frame 361: one frame to enter the warmup, then
        // three seconds.
        EXPECT_EQ(frames, 1 + 3 * speed);
        EXPECT_EQ(Dots(turret), 1) << "the head already moved and laid its first dot";
        while (Cell_TextIs(Self_Cell(turret, slot::state), "firing") && frames < 20 * speed) {
            // The count is taken before the frame because the last frame does two things at once.
            // It finds 37 dots, lays the 38th and adds both rings, so what is left after
            // subtracting 38 is the rings alone, 23 to 45 dots.
            const double before = Dots(turret);
            world.Frame();
            ++frames;
            if (Cell_TextIs(Self_Cell(turret, slot::state), "firing")) {
                EXPECT_EQ(Dots(turret), before + 1);
            } else {
                EXPECT_EQ(before, 37);
                EXPECT_GE(Dots(turret) - 38, 23);
                EXPECT_LE(Dots(turret) - 38, 45);
            }
        }
        EXPECT_TRUE(Cell_TextIs(Self_Cell(turret, slot::state), "active"));
        EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The cap takes the oldest dot only when a trail dot brings the count to exactly 600.
TEST(TrackerTurret, CapRemovesTheOldestDotOnlyAtExactly600)
{
    struct Case {
        int before;
        int after;
    };
    // One frame of firing adds one dot. 599 becomes 600 and loses the oldest, ending at 599 again;
    // 598 becomes 599 and loses none; 630 is already past the cap and simply grows to 631.
    for (const Case c : {Case{599, 599}, Case{630, 631}, Case{598, 599}}) {
        EnemyWorld world({.room = "room_art", .width = 1920, .height = 1080, .speed = 60, .controller = false}, {}, {}, {},
                         TurretEvents());
        CInstance* turret = world.Make(obj::obj_tracker_turret_parent, 500, 500);
        for (int n = 0; n < c.before; ++n) {
            // Each dot gets its own x, counting down from -1000, so the first entry tells whether
            // the oldest was taken: -1001 after a removal, -1000 otherwise. They lie far outside
            // the room, away from the dot being laid.
            CallReal(turret, fn::ds_list_add, {VarOf(turret, slot::xx), double(-1000 - n)});
            CallReal(turret, fn::ds_list_add, {VarOf(turret, slot::qm), -1000});
        }
        // Setting the state by hand skips the warmup, so a single frame is enough to lay a trail
        // dot.
        Cell_Set(Self_Cell(turret, slot::state), "firing");
        world.Frame();
        EXPECT_EQ(Dots(turret), c.after) << c.before;
        EXPECT_EQ(DotX(turret, 0), c.before == 599 ? -1001 : -1000) << c.before;
    }
}

TEST(TrackerTurret, HardBodyErasesExactlyTheDotsItTouchesKeepingTheOthersInOrder)
{
    EnemyWorld world({.room = "room_art", .width = 1920, .height = 1080, .speed = 60, .controller = false}, {}, {}, {},
                     TurretEvents());
    CInstance* turret = world.Make(obj::obj_tracker_turret_parent, 1800, 1000);
    const double xs[] = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    for (double x : xs) {
        CallReal(turret, fn::ds_list_add, {VarOf(turret, slot::xx), x});
        CallReal(turret, fn::ds_list_add, {VarOf(turret, slot::qm), 100});
    }
    // Both kinds of hard body erase. Each stands 30 pixels above or below one dot, at x = 400 and
    // x = 600, while the neighbouring dots are 100 pixels further along and out of reach.
    Box(world, obj::obj_gelShape_2, 400, 130);
    Box(world, obj::obj_player2, 600, 70);
    world.Frame();
    ASSERT_EQ(Dots(turret), 8);
    // The contents matter as well as the count. The touched dots have indices 3 and 5; once 3 is
    // removed, 600 moves to index 4, and removing 5 next would take 700 by mistake.
    const double kept[] = {100, 200, 300, 500, 700, 800, 900, 1000};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(DotX(turret, n), kept[n]) << n;
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 2);
    int chirps = 0;
    // Other sounds may be recorded too, so only calls with this sound are counted: one for each
    // erased dot, like the flash circles.
    for (const auto& call : world.CallsTo("audio_play_sound")) chirps += call.arguments[0] == game_sound::snd_blipBlop1;
    EXPECT_EQ(chirps, 2);
    // The list is empty again at the end of the step, so no entry is carried over into the next
    // frame, where the indices of the dots have changed.
    EXPECT_EQ(CallReal(turret, fn::ds_list_size, {VarOf(turret, slot::delete_list)}), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Every dot within 3 pixels of the gel body calls the death script; the first kills (one life,
// stun, invulnerability, dmg), the second finds the body invulnerable. A dot the hard body also
// reaches kills and is erased in the same step; a dot 15 pixels clear of the box kills nothing.
TEST(TrackerTurret, DotsTouchingTheGelBodyCallItsDeathAndKillItOnce)
{
    EnemyWorld world({.room = "room_art", .width = 1920, .height = 1080, .speed = 60, .controller = false}, {}, {}, {},
                     TurretEvents());
    CInstance* turret = world.Make(obj::obj_tracker_turret_parent, 1800, 1000);
    CInstance* head = Box(world, obj::obj_player, 300, 300);
    // These values let the first touch kill. With invulnerability already at 1 the life would stay
    // at 3, as it does for the second touch.
    SetVar(head, slot::life, 3);
    SetVar(head, slot::stun, 0);
    SetVar(head, slot::invulnerability, 0);
    Box(world, obj::obj_player2, 300, 340);
    // In the head's box, 38 from the hard body's; 15 right of the head's box; in the head's box and
    // 32 from the hard body's.
    const double dots[][2] = {{305, 294}, {323, 290}, {300, 300}};
    for (const auto& dot : dots) {
        CallReal(turret, fn::ds_list_add, {VarOf(turret, slot::xx), dot[0]});
        CallReal(turret, fn::ds_list_add, {VarOf(turret, slot::qm), dot[1]});
    }
    // Starting from 0 makes the 1 expected after the frame a sure sign that the death wrote it.
    Cell_Set(Global_Cell(global_slot::dmg), 0.0);
    // The log has to exist before the frame runs, since it is what the calls are counted from
    // afterwards.
    level_road::ScriptCallLog log;
    world.Frame();
    int deaths = 0;
    for (const GameScriptCall& call : log.calls) deaths += call.script == ksl_Script_player_death;
    // The first and third dots touch the gel body and each calls the script; the middle one does
    // not. Life still drops only from 3 to 2.
    EXPECT_EQ(deaths, 2);
    // The hard body is slightly nearer to the turret, about 1639 pixels against 1655, so the slot
    // names the body that was touched and not the nearest one.
    EXPECT_EQ(VarOf(turret, slot::player), obj::obj_player);
    EXPECT_EQ(VarOf(head, slot::life), 2) << "the second touch finds the body invulnerable";
    EXPECT_EQ(VarOf(head, slot::stun), 1);
    EXPECT_EQ(VarOf(head, slot::invulnerability), 1);
    EXPECT_EQ(Global_Real(global_slot::dmg), 1);
    ASSERT_EQ(Dots(turret), 2) << "the killing dot the hard body reaches is erased";
    EXPECT_EQ(DotX(turret, 0), 305);
    EXPECT_EQ(DotX(turret, 1), 323);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The turret's Draw: its dots in its colour as shimmering discs of radius 3 +- 1, the head's two
// rings only while firing, then the base disc and the barrel of width 10 along its direction.
TEST(TrackerTurret, DrawsDotsHeadBaseAndBarrelInThatOrder)
{
    for (const char* state : {"active", "firing"}) {
        SCOPED_TRACE(state);
        EnemyWorld world({.room = "room_art", .width = 1920, .height = 1080, .speed = 60, .controller = false}, {}, {}, {},
                         TurretEvents());
        CInstance* turret = world.Make(obj::obj_tracker_turret_parent, 500, 400);
        for (double x : {100.0, 200.0}) {
            CallReal(turret, fn::ds_list_add, {VarOf(turret, slot::xx), x});
            CallReal(turret, fn::ds_list_add, {VarOf(turret, slot::qm), 50});
        }
        Cell_Set(Self_Cell(turret, slot::state), state);
        SetVar(turret, slot::proj_x, 700);
        SetVar(turret, slot::proj_y, 300);
        SetVar(turret, slot::grow, 1.5);
        SetBuiltin(turret, var::direction, 90);
        // The spy must be in place before the event is called. It is given four function names,
        // and the positions in calls used below count on just these being recorded.
        enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_circle", "draw_line_width"});
        ksl_Object_obj_tracker_turret_parent_Draw_0(turret, turret);
        const bool firing = std::string(state) == "firing";
        // Two calls set colour and alpha, two draw the dots, and four draw the base and barrel
        // with their colours, which makes 8. Firing adds the two rings, 10 in all.
        ASSERT_EQ(spy.calls.size(), firing ? 10u : 8u);
        // A palette constant is a position counted from the first colour's global slot, not a
        // colour, so it has to be looked up there.
        const auto colour = [](int32_t position) { return Global_Real(global_slot::first_colour + position); };
        EXPECT_EQ(spy.calls[0].arguments, (std::vector<double>{VarOf(turret, slot::color)}));
        EXPECT_EQ(spy.calls[1].arguments, (std::vector<double>{1}));
        for (size_t n = 0; n < 2; ++n) {
            const auto& dot = spy.calls[2 + n].arguments;
            ASSERT_EQ(dot.size(), 4u);
            EXPECT_EQ(dot[0], 100.0 * double(n + 1));
            EXPECT_EQ(dot[1], 50);
            // The radius shimmers, so it is held to the range 3 - 1 to 3 + 1 and not to one value.
            EXPECT_GE(dot[2], 2);
            EXPECT_LE(dot[2], 4);
            EXPECT_EQ(dot[3], 0) << "filled";
        }
        // Calls 0 to 3 are checked by now. From here the index moves along with each check,
        // because the rings shift what follows by two while firing.
        size_t next = 4;
        if (firing) {
            // The outer ring's radius is 9 plus grow, here 10.5, while the inner one stays at 6.
            // The last argument, 1, asks for an outline, where the dots and the base pass 0 for a
            // filled disc.
            EXPECT_EQ(spy.calls[next++].arguments, (std::vector<double>{700, 300, 9 + 1.5, 1}));
            EXPECT_EQ(spy.calls[next++].arguments, (std::vector<double>{700, 300, 6, 1}));
        }
        EXPECT_EQ(spy.calls[next++].arguments, (std::vector<double>{colour(palette::turretBaseColor)}));
        EXPECT_EQ(spy.calls[next++].arguments, (std::vector<double>{500, 400, 32, 0}));
        EXPECT_EQ(spy.calls[next++].arguments, (std::vector<double>{colour(palette::turretColor)}));
        const auto& barrel = spy.calls[next].arguments;
        ASSERT_EQ(barrel.size(), 5u);
        EXPECT_EQ(barrel[0], 500);
        EXPECT_EQ(barrel[1], 400);
        // The barrel runs from the turret's centre to a point 32 pixels along its direction, the
        // same length as the base's radius. At 90 degrees that is (500, 368), compared with a
        // tolerance because the cosine is not exactly zero.
        EXPECT_NEAR(barrel[2], 500, 1e-9);
        EXPECT_NEAR(barrel[3], 400 - 32, 1e-9) << "90 degrees is up";
        EXPECT_EQ(barrel[4], 10);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

}  // namespace
