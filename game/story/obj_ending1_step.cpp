// obj_ending1's step event: the climb of the two nested circles (steering, the rule that keeps
// circle 2 inside circle 1, the room's side and bottom edges, the growth of circle 2 with its
// height), the opening's fade-in and the merge; then the heartbeat ring or the slow growth, the
// growth to the disc, the worms' set-up, the drifting squares, the closing cover and the way out
// to the fourth chapter in hard mode, and the two worms kept inside the disc.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/input_codes.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = story_asset;
namespace pb = player_bodies;
using namespace story_code;

// Puts a pulled point slightly inside the limit, so that rounding does not leave it just outside
// and trigger another pull.
constexpr double kMargin = 0.1;
constexpr double kNoone = -4;

// A point held in two variables, or in element 0 of two array variables.
struct Point {
    int32_t xSlot;
    int32_t ySlot;
    bool element0 = false;

    double X(GameCode& code) const { return element0 ? At(code, xSlot, 0) : code.Real(xSlot); }
    double Y(GameCode& code) const { return element0 ? At(code, ySlot, 0) : code.Real(ySlot); }
    void SetX(GameCode& code, double value) const { element0 ? Put(code, xSlot, 0, value) : code.Set(xSlot, value); }
    void SetY(GameCode& code, double value) const { element0 ? Put(code, ySlot, 0, value) : code.Set(ySlot, value); }
};

const Point kCircle1{slot::x1, slot::y1};
const Point kCircle2{slot::x2, slot::y2};
// The heads are element 0 of the trails, so moving a head moves the start of its trail.
const Point kHead1{slot::xx1, slot::qm1, true};
const Point kHead2{slot::xx2, slot::qm2, true};

double Distance(GameCode& code, const Point& a, const Point& b)
{
    return code.Call(fn::point_distance, a.X(code), a.Y(code), b.X(code), b.Y(code)).Real();
}

// Moves `moved` straight towards `towards` by excess + 0.1.
void Pull(GameCode& code, const Point& moved, const Point& towards, double excess)
{
    // The direction is taken before either coordinate is written, as changing x first would bend
    // it. Subtracting a step in the opposite direction moves the point forwards: with moved at (0,
    // 0), towards at (120, 0) and a limit of 115, the excess is 5, x becomes 5.1 and the distance
    // 114.9.
    const double direction =
        code.Call(fn::point_direction, moved.X(code), moved.Y(code), towards.X(code), towards.Y(code)).Real();
    const double length = excess + kMargin;
    moved.SetX(code, moved.X(code) - code.Call(fn::lengthdir_x, length, direction + 180).Real());
    moved.SetY(code, moved.Y(code) - code.Call(fn::lengthdir_y, length, direction + 180).Real());
}

// When `moved` is further than `limit` from `towards`, pulls it back 0.1 inside the limit.
void KeepWithin(GameCode& code, const Point& moved, const Point& towards, double limit)
{
    const double distance = Distance(code, moved, towards);
    // A point exactly on the limit is left where it is.
    if (Real_Above(distance, limit)) Pull(code, moved, towards, distance - limit);
}

bool PadConnected(GameCode& code) { return code.Call(fn::gamepad_is_connected, 0).True(); }

double Axis(GameCode& code, int32_t axis) { return code.Call(fn::gamepad_axis_value, 0, axis).Real(); }

// One circle's move (steps 6 to 8): by the stick or the keys; cut short at the rule's limit, or
// undone when the centres were already too far apart before it.
void MoveCircle(GameCode& code, const Point& moved, const Point& still, int32_t axisH, int32_t axisV,
                int32_t speedSlot, GameScriptEntry keyboardScript, bool wasd)
{
    // The distance and the position are saved before the move, because the choice at the end
    // depends on where the circle stood and may have to put it back.
    const double before = Distance(code, moved, still);
    const double savedX = moved.X(code);
    const double savedY = moved.Y(code);
    if (PadConnected(code)) {
        // A stick pushed fully over moves the circle by the whole speed, 2 pixels a step.
        moved.SetX(code, moved.X(code) + Axis(code, axisH) * code.Real(speedSlot));
        moved.SetY(code, moved.Y(code) + Axis(code, axisV) * code.Real(speedSlot));
    } else {
        // The script's result is not used, so the circle moves only if the script itself writes
        // the instance's variables. The last two arguments are 1, 0 for circle 1 and 0, 1 for
        // circle 2.
        code.Run(keyboardScript, code.Var(moved.xSlot), code.Var(moved.ySlot), code.Var(speedSlot), wasd ? 1 : 0,
                 wasd ? 0 : 1);
    }
    // With a limit of 115, a start at 110 that ends at 118 is pulled back to 114.9. A start at 120
    // is undone whichever way the circle moved.
    if (!Real_Above(before, code.Real(slot::coll_dist))) {
        KeepWithin(code, moved, still, code.Real(slot::coll_dist));
    } else {
        moved.SetX(code, savedX);
        moved.SetY(code, savedY);
    }
}

// Runs only while controls is set. The corrections come before the moves so that MoveCircle
// normally starts with the centres within the limit, and the new radius is ready for the merge
// test that follows in the step event.
void Climb(GameCode& code)
{
    const double roomWidth = code.BuiltinReal(var::room_width);
    const double roomHeight = code.BuiltinReal(var::room_height);
    code.Line(1);
    // Uses the radius saved before the last recalculation, so the limit follows circle 2's growth
    // one step late.
    code.Set(slot::coll_dist, code.Real(slot::rad_1) - code.Real(slot::rad_2_old));
    code.Line(2);
    // Circle 1 gives way first and is then held at the edges. That can take it away from circle 2
    // again, so circle 2 is pulled after it further down.
    KeepWithin(code, kCircle1, kCircle2, code.Real(slot::coll_dist));
    code.Line(3);
    const double rad1 = code.Real(slot::rad_1);
    // The top edge has no test here, since the climb leads upwards and ends in the merge.
    if (Real_Above(code.Real(slot::x1) + rad1, roomWidth)) code.Set(slot::x1, roomWidth - rad1);
    if (Real_Less(code.Real(slot::x1) - rad1, 0)) code.Set(slot::x1, rad1);
    if (Real_Above(code.Real(slot::y1) + rad1, roomHeight)) code.Set(slot::y1, roomHeight - rad1);
    code.Line(4);
    KeepWithin(code, kCircle2, kCircle1, code.Real(slot::coll_dist));
    code.Line(5);
    code.Set(slot::rad_2_old, code.Real(slot::rad_2));
    const double toGoal = code.Real(slot::y2_dist_to_goal);
    // Turns height into radius. With a toGoal of 4000 each pixel climbed adds 0.03: y2 at 4540
    // gives 5, at 2540 gives 65 and at 540 gives 125. The merge needs 119.85, so it comes at about
    // y2 = 712, before the goal itself.
    code.Set(slot::rad_2, 5 + (toGoal - (code.Real(slot::y2) - 540)) * (code.Real(slot::rad_2_max) / toGoal));
    // Below the starting height the formula falls under 5 and could turn negative, so the starting
    // radius is the floor.
    if (Real_Less(code.Real(slot::rad_2), code.Real(slot::rad_2_start))) code.Set(slot::rad_2, code.Real(slot::rad_2_start));
    code.Line(6);
    MoveCircle(code, kCircle1, kCircle2, pb::gp_axislh, pb::gp_axislv, slot::move_speed_1,
               ksl_Script_keyboard_controls_movement_ending1, true);
    code.Line(8);
    // Circle 2 moves second and is measured against circle 1's new position, so the order of the
    // two moves affects the result.
    MoveCircle(code, kCircle2, kCircle1, pb::gp_axisrh, pb::gp_axisrv, slot::move_speed_2,
               ksl_Script_keyboard_controls_movement_ending2, false);
    code.Line(9);
    // The draw event and Grow work from the built-in position, so it has to follow circle 1.
    code.SetBuiltin(var::x, code.Real(slot::x1));
    code.SetBuiltin(var::y, code.Real(slot::y1));
}

// Every decoration of the object whose alpha is above 0 loses 1 / room_speed.
void FadeDecorations(GameCode& code, int32_t object, double roomSpeed)
{
    // Inside the block, alpha belongs to the decoration and not to the ending. At a room speed of
    // 60, an alpha of 0.13 is gone after 8 steps and ends just below 0, where the test leaves it.
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next())
        if (Real_Above(code.Real(slot::alpha), 0)) code.Set(slot::alpha, code.Real(slot::alpha) - 1 / roomSpeed);
}

// Runs once, in the step where the disc is first found at 350 or more; setting phase_4 here is
// what keeps Grow from calling it again.
void SetUpWorms(GameCode& code, double roomSpeed)
{
    const double viewX = View(code, var::view_xview);
    const double viewY = View(code, var::view_yview);
    const double viewW = View(code, var::view_wview);
    const double viewH = View(code, var::view_hview);
    code.Line(21);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // Scatters the squares over the width of the view, centred on the instance, and over its
        // whole height. They are not drawn until phase_3, so the change of place is not seen.
        Put(code, slot::square_x, i, code.BuiltinReal(var::x) + Random(code, -viewW * 0.5, viewW * 0.5));
        Put(code, slot::square_y, i, Random(code, viewY, viewY + viewH));
    }
    code.Line(22);
    // Alarm 1 raises phase_3 after one second and alarm 7 starts the music after two.
    code.SetBuiltin(var::alarm, roomSpeed * 1, Element(1));
    code.SetBuiltin(var::alarm, roomSpeed * 2, Element(7));
    code.Line(23);
    code.Set(slot::phase_4, 1.0);
    code.Line(24);
    // With no object to follow, the view stays where it is while the worms are steered.
    code.SetBuiltin(var::view_object, kNoone, Element(0));
    code.Line(25);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // The points of a trail start on one spot, so the worm has no length until its head moves.
        // In a view 1920 wide the heads stand at 864 and 1056 from its left edge.
        Put(code, slot::xx1, i, viewX + viewW * 0.45);
        Put(code, slot::qm1, i, viewY + viewH * 0.5);
        Put(code, slot::xx2, i, viewX + viewW * 0.55);
        Put(code, slot::qm2, i, viewY + viewH * 0.5);
    }
    code.Line(26);
    // The times are in milliseconds. The thunder sinks over 75 seconds, the time FadeOut needs to
    // reach an opaque cover, and the rain over 60.
    code.Call(fn::audio_sound_gain, asset::snd_thunder, 0.2, 75000);
    code.Call(fn::audio_sound_gain, asset::snd_rain, 0.4, 60000);
}

void Grow(GameCode& code, double roomSpeed)
{
    code.Line(18);
    // Closes 0.25 percent of the remaining distance each step, so 400 pixels off centre gives a
    // first move of 1 pixel and the drift slows as it nears the middle.
    code.SetBuiltin(var::x, Lerp(code.BuiltinReal(var::x),
                                 View(code, var::view_xview) + View(code, var::view_wview) * 0.5, 0.0025));
    code.SetBuiltin(var::y, Lerp(code.BuiltinReal(var::y),
                                 View(code, var::view_yview) + View(code, var::view_hview) * 0.5, 0.0025));
    // Both circles share one centre from here on, which is why SteerWorms can measure a head
    // against either of them.
    code.Set(slot::x1, code.BuiltinReal(var::x));
    code.Set(slot::x2, code.BuiltinReal(var::x));
    code.Set(slot::y1, code.BuiltinReal(var::y));
    code.Set(slot::y2, code.BuiltinReal(var::y));
    code.Line(19);
    if (Real_Less(code.Real(slot::rad_2), 800)) code.Set(slot::rad_2, code.Real(slot::rad_2) + 0.5);
    code.Line(20);
    // The early return holds back the worms until the disc is large enough. At 0.3 a step, growing
    // from 70 to 350 takes about 930 steps.
    if (Real_Less(code.Real(slot::rad_3), 350)) {
        code.Set(slot::rad_3, code.Real(slot::rad_3) + 0.3);
        return;
    }
    if (!code.True(slot::phase_3) && !code.True(slot::phase_4)) SetUpWorms(code, roomSpeed);
    code.Line(27);
    // Adds growth only in the second between SetUpWorms and alarm 1, about 15 pixels at a room
    // speed of 60. After that the disc keeps its size.
    if (code.True(slot::phase_4) && !code.True(slot::phase_3)) code.Set(slot::rad_3, code.Real(slot::rad_3) + 0.25);
}

void DriftSquares(GameCode& code)
{
    const double viewY = View(code, var::view_yview);
    const double viewH = View(code, var::view_hview);
    code.Line(28);
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    code.Line(29);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // The speeds chosen in the create event are negative, so those squares rise.
        Put(code, slot::square_y, i, At(code, slot::square_y, i) + At(code, slot::square_speed, i));
        Put(code, slot::square_rot, i, At(code, slot::square_rot, i) + At(code, slot::square_rot_val, i));
    }
    code.Line(30);
    // Looking every fifth step is enough, as a square rises at most 3 pixels in that time. One
    // that is more than 10 above the view comes back 100 below it, with its x unchanged.
    if (Real_IsZero(std::fmod(code.Real(slot::counter), 5))) {
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
             code.Set(slot::i, code.Real(slot::i) + 1)) {
            const double i = code.Real(slot::i);
            if (Real_Less(At(code, slot::square_y, i), viewY - 10)) Put(code, slot::square_y, i, viewY + viewH + 100);
        }
    }
    code.Line(31);
    // At up to 1.5 degrees a step a square turns at most 90 between two checks, so it has not
    // passed 450 and a single subtraction brings it back into range.
    if (Real_IsZero(std::fmod(code.Real(slot::counter), 60))) {
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
             code.Set(slot::i, code.Real(slot::i) + 1)) {
            const double i = code.Real(slot::i);
            if (Real_Above(At(code, slot::square_rot, i), 360))
                Put(code, slot::square_rot, i, At(code, slot::square_rot, i) - 360);
        }
    }
}

void LeaveForChapterFour(GameCode& code, int32_t room, bool fadeMusic)
{
    // The room changes only after the current event has ended, so the globals below are still set
    // and the rest of the step still runs.
    code.Call(fn::room_goto, room);
    Cell_Set(Global_Cell(global::hard_mode), 1.0);
    Cell_Set(Global_Cell(global::current_chapter), 4.0);
    Cell_Set(Global_Cell(global::current_level), 0.0);
    if (fadeMusic) code.Call(fn::audio_sound_gain, GlobalAt(global::music_track, 18), 0, 2000);
}

void FadeOut(GameCode& code, double roomSpeed)
{
    code.Line(32);
    // The cover gains 1 in 75 seconds and the room is left at 1.04, so the screen stays fully
    // black for about three seconds more.
    if (Real_Less(code.Real(slot::fading_out_alpha), 1.04)) {
        code.Set(slot::fading_out_alpha, code.Real(slot::fading_out_alpha) + 1 / (roomSpeed * 75));
    } else {
        code.Line(33);
        // Both values are read before LeaveForChapterFour, which sets hard_mode to 1 and would
        // otherwise spoil the choice. Only a game already in hard mode with its opening flag set
        // goes to room_hardmode, and there the music is not faded.
        const bool hardMode = Cell_True(Global_Cell(global::hard_mode));
        const bool openingSeen = !Real_IsZero(Global_Real(global::hard_game_opening));
        if (!hardMode || !openingSeen)
            LeaveForChapterFour(code, game_room::room_vibrating_square, true);
        else
            LeaveForChapterFour(code, asset::room_hardmode, false);
    }
    code.Line(34);
    // Applies from the moment the cover is opaque, so the palette changes behind black. It repeats
    // each step until the room is left.
    if (Real_Above(code.Real(slot::fading_out_alpha), 1)) {
        Cell_Set(Global_Cell(global::room_type), 0.0);
        for (WithBlock with(game_object::obj_globalvars, code.self, code.other); with.Active(); with.Next()) {
            code.Run(ksl_Script_color_palettes);
            // Inside the block, blackout is a variable of obj_globalvars and not of the ending.
            code.Set(slot::blackout, 1.0);
        }
    }
}

void SteerWorms(GameCode& code)
{
    code.Line(35);
    if (Real_Less(code.Real(slot::worm_alpha), 1)) code.Set(slot::worm_alpha, code.Real(slot::worm_alpha) + 0.008);
    code.Line(36);
    const double amount = code.Real(slot::lerpAmt);
    const int32_t trails[] = {slot::xx1, slot::qm1, slot::xx2, slot::qm2};
    const int count = int(code.Real(slot::max_coords));
    // Runs from the head backwards, so each point follows a neighbour that has already moved in
    // this step. With a head at 10 and the others at 0, point 1 goes to 2 and point 2 to 0.4. The
    // heads move only afterwards, so the trails follow last step's positions.
    for (int i = 1; i < count; ++i) {
        code.Set(slot::i, double(i));
        for (const int32_t trail : trails) Put(code, trail, i, Lerp(At(code, trail, i - 1), At(code, trail, i), amount));
    }
    // Leaves the instance's i as a loop counting with it would, at 240 here, or at 1 when there
    // are no points to move.
    code.Set(slot::i, double(count > 1 ? count : 1));
    code.Line(37);
    code.Set(slot::_ms, 2.0);
    if (PadConnected(code)) {
        const double speed = code.Real(slot::_ms);
        kHead1.SetX(code, kHead1.X(code) + Axis(code, pb::gp_axislh) * speed);
        kHead1.SetY(code, kHead1.Y(code) + Axis(code, pb::gp_axislv) * speed);
        kHead2.SetX(code, kHead2.X(code) + Axis(code, pb::gp_axisrh) * speed);
        kHead2.SetY(code, kHead2.Y(code) + Axis(code, pb::gp_axisrv) * speed);
    } else {
        // These scripts get the heads' coordinates as plain values. The results are not used, so a
        // head moves only if the script writes the array itself.
        code.Run(ksl_Script_keyboard_controls_movement_ending1_1, kHead1.X(code), kHead1.Y(code), code.Var(slot::_ms), 1, 0);
        code.Run(ksl_Script_keyboard_controls_movement_ending2_2, kHead2.X(code), kHead2.Y(code), code.Var(slot::_ms), 0, 1);
    }
    code.Line(38);
    // Only the heads are held inside the disc, and the trails follow them. The two circles named
    // here have the same centre, set by Grow earlier in the step.
    KeepWithin(code, kHead1, kCircle2, code.Real(slot::rad_3));
    code.Line(39);
    KeepWithin(code, kHead2, kCircle1, code.Real(slot::rad_3));
}

}  // namespace

// The order matters: Climb sets the radius that the merge tests, and Grow settles the centre and
// the disc's size before SteerWorms uses them as the worms' limit.
void ksl_Object_obj_ending1_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Step_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    if (code.True(slot::controls)) Climb(code);
    code.Line(10);
    if (code.True(slot::fade_in)) {
        // Takes two seconds, or 120 steps at a room speed of 60. The flag is cleared in the step
        // after the alpha has reached 0 or less.
        if (Real_Above(code.Real(slot::fade_in_alpha), 0))
            code.Set(slot::fade_in_alpha, code.Real(slot::fade_in_alpha) - 1 / (roomSpeed * 2));
        else
            code.Set(slot::fade_in, 0.0);
    }
    code.Line(11);
    // The 0.15 lets the merge happen at 119.85 against 120. The test of controls makes it happen
    // once, since with rad_1 at 0 the comparison would hold from then on.
    if (!Real_Less(code.Real(slot::rad_2) + 0.15, code.Real(slot::rad_1)) && code.True(slot::controls)) {
        // Circle 2 must take over rad_1 before rad_1 is cleared, or both radii would end at 0.
        code.Set(slot::rad_2, code.Real(slot::rad_1));
        code.Set(slot::rad_1, 0.0);
        code.Set(slot::controls, 0.0);
        code.SetBuiltin(var::alarm, roomSpeed * 1, Element(4));
        code.SetBuiltin(var::alarm, roomSpeed * 5, Element(2));
    }
    code.Line(12);
    // One branch or the other runs: the ring is not advanced while the circles slowly grow. Over
    // four seconds at a room speed of 60, rad_1 and rad_2 gain about 24 and rad_3 about 72.
    if (code.True(slot::slow_grow)) {
        code.Set(slot::rad_1, code.Real(slot::rad_1) + 0.1);
        code.Set(slot::rad_2, code.Real(slot::rad_2) + 0.1);
        code.Set(slot::rad_3, code.Real(slot::rad_3) + 0.3);
        FadeDecorations(code, game_object::obj_bgCircles, roomSpeed);
        FadeDecorations(code, game_object::obj_dots_drawing, roomSpeed);
    } else {
        // The ring covers a fixed share of what is left, 5 pixels in a step from 0 and less later,
        // while its alpha loses 2 percent a step.
        code.Set(slot::heart_length, Lerp(code.Real(slot::heart_length), code.Real(slot::heart_length_max), 0.0025));
        code.Set(slot::heart_alpha, Lerp(code.Real(slot::heart_alpha), 0, 0.02));
    }
    code.Line(13);
    if (code.True(slot::growing)) Grow(code, roomSpeed);
    if (code.True(slot::phase_3)) DriftSquares(code);
    if (code.True(slot::fading_out)) FadeOut(code, roomSpeed);
    if (code.True(slot::phase_4) && code.True(slot::phase_3)) SteerWorms(code);
    code.Line(40);
    // Wraps the counter so that it does not grow without end. At a room speed of 60 it goes from
    // 2100 to 240, both multiples of 60, so the checks every 5 and 60 steps in DriftSquares keep
    // their rhythm.
    if (!Real_Less(code.Real(slot::counter), roomSpeed * 35)) code.Set(slot::counter, roomSpeed * 4);
}
