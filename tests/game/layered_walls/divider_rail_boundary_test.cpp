// The divider (its fade, its quarter turns on face button 4 and its turret shape), the rail wall
// (armed after five seconds, gone when a path walker comes within 32 pixels, with its note) and the
// quadrant boundary (its cross through the room's centre, its collision bands that move with it,
// and the layered walls' variables read over it).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/layered_walls/layered_test_kit.h"
#include "runner/input/gamepads.h"

namespace {

using namespace layered_test::names;

constexpr int32_t kFace4StandardButton = 15;

// The pad in slot 0 as it reads in the step: face button 4 pressed (or only held) this frame.
void Face4(bool pressed, bool heldBefore = false)
{
    GamepadRecord* pad = Gamepad_Get(0);
    if (!pad) return;
    pad->SetConnected(true);
    float buttons[16] = {};
    const float axes[4] = {};
    buttons[kFace4StandardButton] = heldBefore ? 1.0f : 0.0f;
    pad->Update(buttons, 16, axes, 4);
    buttons[kFace4StandardButton] = pressed || heldBefore ? 1.0f : 0.0f;
    pad->Update(buttons, 16, axes, 4);
}

// The step in which the divider sees the press (frames read no pad here: none is plugged in).
void PressedStep(CInstance* divider)
{
    Face4(true);
    Perform(divider, EventType::Step, 0);
    Gamepad_Get(0)->SetConnected(false);
}

void DividerFadesAndTurnsAQuarterOnEachPressAtRest(GameChild& game, CInstance* globals)
{
    if (!Gamepad_Get(0)) return game.Check(false, "pad slot 0 exists");
    Cell_Set(Global_Cell(global::gameState), "active");
    CInstance* divider = Make(globals, obj::obj_divider, 17, 23);
    if (!divider) return game.Check(false, "the divider exists");
    game.Check(Var(divider, slot::time_to_rot) == 120 && Var(divider, slot::rot) == 0.75, "at 60: 120 steps a turn, 0.75 a step");
    game.Check(Builtin_Real(divider, var::x) == 960 && Builtin_Real(divider, var::y) == 540, "at the room's centre");
    game.Check(Builtin_Real(divider, var::direction) == 90 && Builtin_Real(divider, var::image_angle) == 90, "upright");
    game.Check(Var(divider, slot::length) == 1920 && Var(divider, slot::alpha) == 0 && Var(divider, slot::num) == 0 &&
                   Var(divider, slot::goal_max) == 4 && Var(divider, slot::rotating) == 0,
               "length, alpha, num, goal_max, rotating");
    std::string goals;
    for (int i = 0; i < 4; ++i) goals += std::to_string(int(Cell_ElementReal(Self_Cell(divider, slot::rot_goal), Element(i)))) + " ";
    game.CheckEqual(goals, std::string("90 180 270 0 "), "the goals");

    // No press: it stays upright while it fades in by 0.01 a step, up to 1.
    game.RunFrames(50);
    game.CheckNear(Var(divider, slot::alpha), 0.5, 1e-9, "alpha after 50 steps");
    game.RunFrames(70);
    game.CheckNear(Var(divider, slot::alpha), 1.0, 1e-9, "alpha stops at 1");
    game.CheckEqual(Builtin_Real(divider, var::direction), 90.0, "no press: still at 90");
    Face4(false, true);   // held, not pressed
    Perform(divider, EventType::Step, 0);
    Gamepad_Get(0)->SetConnected(false);
    game.CheckEqual(Var(divider, slot::rotating), 0.0, "a held button is no press");

    // A press at rest: the turn starts in the next step, takes 119 steps, and alarm 0 sets the exact goal.
    PressedStep(divider);
    game.Check(Var(divider, slot::rotating) == 1 && Var(divider, slot::num) == 1 && AlarmSteps(divider, 0) == 120 &&
                   Builtin_Real(divider, var::direction) == 90,
               "the press: rotating, num 1, alarm 0 at 120, no turn yet");
    game.RunFrames(119);
    game.CheckNear(Builtin_Real(divider, var::direction), 179.25, 1e-9, "119 turning steps");
    game.CheckEqual(Var(divider, slot::rotating), 1.0, "still turning");
    game.RunFrames(1);
    game.Check(Var(divider, slot::rotating) == 0 && Builtin_Real(divider, var::direction) == 180, "alarm 0: at rest at 180");
    game.CheckNear(Builtin_Real(divider, var::image_angle), 179.25, 1e-4, "the shape stays one rot short");

    // Presses during a turn count for nothing; the goals run 270, 0 (not 360), 90 and num back to 0.
    PressedStep(divider);
    game.RunFrames(10);
    PressedStep(divider);
    game.CheckEqual(Var(divider, slot::num), 2.0, "a press during the turn changes no goal");
    game.RunFrames(120);
    game.Check(Var(divider, slot::rotating) == 0 && Builtin_Real(divider, var::direction) == 270, "the second turn ends at 270");
    std::vector<double> ends;
    for (int turn = 0; turn < 2; ++turn) {
        PressedStep(divider);
        game.RunFrames(120);
        ends.push_back(Builtin_Real(divider, var::direction));
    }
    game.Check(ends == std::vector<double>{0, 90}, "the third turn ends at 0, the fourth at 90");
    game.CheckEqual(Var(divider, slot::num), 0.0, "four turns bring num back to 0");

    // Once complete it fades out by 0.01 a step; at alpha 0 its shape still meets the players' tests.
    Cell_Set(Global_Cell(global::gameState), "complete");
    SetVar(divider, slot::alpha, 0.5);
    game.RunFrames(20);
    game.CheckNear(Var(divider, slot::alpha), 0.3, 1e-9, "fading out");
    game.RunFrames(40);
    game.CheckNear(Var(divider, slot::alpha), 0.0, 1e-9, "stops at 0");
    CInstance* probe = Make(globals, obj::obj_wallParent_multi, 0, 0);
    game.Check(CallNamed(probe, "collision_point", 960, 100, obj::obj_turret_parent, false, true).Real() == divider->id,
               "the upright bar is a turret at (960, 100) at alpha 0");
    game.Check(CallNamed(probe, "collision_point", 900, 100, obj::obj_turret_parent, false, true).Real() < 0,
               "and not beside it");
    Cell_Set(Global_Cell(global::gameState), "active");

    // Its line: 4 wide through the centre at its direction, in bulletColor at its alpha.
    SetVar(divider, slot::alpha, 1);
    effects_test::Canvas canvas(globals, 1000, 600);
    for (const double direction : {90.0, 180.0}) {
        Builtin_SetReal(divider, var::direction, direction);
        canvas.Draw([&] { Draw(divider); });
        const bool upright = direction == 90;
        const double bullet = Colour(palette::bulletColor);
        int across = 0;
        for (int i = -6; i < 6; ++i) across += canvas.Pixel(upright ? 960 + i : 100, upright ? 100 : 540 + i) == bullet ? 1 : 0;
        game.CheckEqual(across, 4, "the line at " + std::to_string(int(direction)) + " is 4 wide in bulletColor");
        game.CheckEqual(canvas.Pixel(upright ? 100 : 960, upright ? 540 : 100), 0.0, "and only along its direction");
    }
}

void RailWallArmsAfterFiveSecondsAndLeavesWithANoteWhenAWalkerComesNear(GameChild& game, CInstance* globals)
{
    Builtin_SetReal(globals, var::room_speed, 60);
    CInstance* near = Make(globals, obj::obj_rail_wall, 300, 300);
    CInstance* far = Make(globals, obj::obj_rail_wall, 700, 300);
    if (!near || !far) return game.Check(false, "the rail walls exist");
    game.Check(Var(near, slot::active) == 0 && AlarmSteps(near, 0) == 300 && Var(near, slot::spawn_spot) == 0,
               "unarmed, alarm 0 at 300, spawn_spot 0");
    const double nearId = IdOf(near), farId = IdOf(far);
    Make(globals, obj::obj_path_multi, 320, 310);   // 22.4 away
    Make(globals, obj::obj_path_multi, 733, 300);   // 33 away
    std::vector<GameScriptCall> calls;
    GameScriptCalls_Record(&calls);
    StopAllSounds();
    game.RunFrames(299);
    game.Check(effects_test::Alive(nearId) && Var(near, slot::active) == 0, "a walker before arming counts for nothing");
    game.RunFrames(1);
    GameScriptCalls_Record(nullptr);
    game.Check(!effects_test::Alive(nearId), "armed at step 300, it leaves when a walker is within 32");
    game.Check(effects_test::Alive(farId) && Var(far, slot::active) == 1, "a walker 33 away leaves it armed and standing");
    int bookings = 0;
    for (const GameScriptCall& call : calls) bookings += call.script == ksl_Script_enemy_wall_destroy_logic ? 1 : 0;
    game.CheckEqual(bookings, 1, "its destruction runs enemy_wall_destroy_logic once");
    game.CheckEqual(VoicesOf(snd::snd_hornet_highG), 1, "and plays snd_hornet_highG");
    game.CheckEqual(PriorityOf(snd::snd_hornet_highG), 5.0, "at priority 5");

    // The note's pitch is one of the eleven values.
    const std::set<float> pitches = {1.0f, 1.125f, 1.2f, 1.25f, float(1.33333333333333), 1.5f, float(1.66666666666667), 1.6f,
                                     float(1.77777777777778), 2.0f};
    bool allListed = true;
    std::set<float> seen;
    for (int n = 0; n < 40; ++n) {
        StopAllSounds();
        CInstance* rail = Make(globals, obj::obj_rail_wall, 100, 100);
        CallNamed(rail, "instance_destroy");
        for (const auto& voice : AudioState_Get().voices)
            if (voice && Audio_VoiceIsActive(*voice) && voice->soundId == snd::snd_hornet_highG) {
                allListed = allListed && pitches.count(voice->pitch) == 1;
                seen.insert(voice->pitch);
            }
    }
    game.Check(allListed, "every pitch is one of the listed values");
    game.Check(seen.size() > 3, "the pitch is chosen afresh: " + std::to_string(seen.size()) + " values in 40 notes");
    game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
}

void QuadrantBoundaryDrawsItsCrossAtTheRoomsCentreAndIsPassedOverByLayeredWallReads(GameChild& game, CInstance* globals)
{
    CInstance* boundary = Make(globals, obj::obj_quadrant_boundary, 0, 0);
    if (!boundary) return game.Check(false, "the boundary exists");
    game.Check(Visible(boundary), "visible");
    const double colour = Colour(palette::turretBaseColor);
    effects_test::Canvas canvas(globals, 1920, 1080);
    for (const double x : {0.0, 300.0}) {
        Builtin_SetReal(boundary, var::x, x);
        Builtin_SetReal(boundary, var::y, x / 2);
        const std::string what = "at (" + std::to_string(int(x)) + ", " + std::to_string(int(x / 2)) + "): ";
        canvas.Draw([&] {
            CallNamed(globals, "draw_set_alpha", 0.3);
            Draw(boundary);
        });
        // 16 rows and 16 columns through the room's centre, in turretBaseColor at alpha 1 after an alpha of 0.3.
        int rows = 0, columns = 0;
        for (int i = 520; i < 560; ++i) {
            rows += canvas.Pixel(100, i) == colour ? 1 : 0;
            columns += canvas.Pixel(i + 420, 100) == colour ? 1 : 0;
        }
        game.Check(rows == 16 && canvas.Pixel(100, 533) == colour && canvas.Pixel(100, 547) == colour,
                   what + "a band of 16 rows about row 540: " + std::to_string(rows));
        game.Check(columns == 16 && canvas.Pixel(953, 100) == colour && canvas.Pixel(967, 100) == colour,
                   what + "a band of 16 columns about column 960: " + std::to_string(columns));
        if (x != 0) game.CheckEqual(canvas.Pixel(int(x + 100), int(x / 2 + 540)), 0.0, what + "the cross does not move with it");
        // The collision bands: rows 536 to 543 and columns 956 to 963 of the sprite, moved with it.
        const double dy = x / 2;
        const auto hits = [&](double px, double py) {
            return CallNamed(globals, "collision_point", px, py, obj::obj_quadrant_boundary, true, false).Real() == boundary->id;
        };
        game.Check(hits(x + 100, dy + 536) && hits(x + 100, dy + 543) && !hits(x + 100, dy + 535) && !hits(x + 100, dy + 544),
                   what + "the horizontal band");
        game.Check(hits(x + 956, dy + 100) && hits(x + 963, dy + 100) && !hits(x + 955, dy + 100) && !hits(x + 964, dy + 100),
                   what + "the vertical band");
    }

    // Reads of the layered walls' variables over a boundary: the palettes and the first body's contact.
    CInstance* segment = Make(globals, obj::obj_body, -500, -500);
    Game_RunScript(ksl_Script_color_palettes, globals, globals);
    Collide(segment, obj::obj_wallParent_multi, boundary);
    game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    game.Check(Visible(boundary), "the body's contact leaves it as it was");
}

// One game child runs every section in turn.
TEST(DividerRailWallQuadrantBoundary, TurnArmAndDrawTheirCross)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        DividerFadesAndTurnsAQuarterOnEachPressAtRest(game, globals);
        RailWallArmsAfterFiveSecondsAndLeavesWithANoteWhenAWalkerComesNear(game, globals);
        QuadrantBoundaryDrawsItsCrossAtTheRoomsCentreAndIsPassedOverByLayeredWallReads(game, globals);
    });
}

}  // namespace
