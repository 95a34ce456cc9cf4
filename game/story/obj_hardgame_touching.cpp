// obj_hardgame_touching runs room_hardgame_touch: two worms of 500 points slide in from the left
// and right edges while the player steers their heads up and down; walls close in from 30 seconds
// (segments inside them turn black and thicker), the screen fades to black from 58 seconds, and
// when the heads meet (step 3,601 at 60, whatever the input) the game goes to the credits.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/input_codes.h"
#include "game/story/story_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace room = game_room;
namespace pb = player_bodies;
using namespace story_code;

constexpr double kWhite = 16777215;
constexpr double kBlack = 0;
// Pixels a step for a held key, equal to what a gamepad stick at full tilt gives in Step: about
// 10.7 pixels a second at 60.
constexpr double kKeyStep = 0.1777;
constexpr int32_t kOsPs4 = 14;

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }
bool Held(GameCode& code, int32_t key) { return code.Call(fn::keyboard_check, key).True(); }
bool OnPs4(GameCode& code) { return Real_TruncateToInt32(code.BuiltinReal(var::os_type)) == kOsPs4; }

// Element 0 is a worm's head. Step moves only heads through here; the rest of the body gets its
// motion from Follow.
void AddAt0(GameCode& code, int32_t array, double delta) { Put(code, array, 0, At(code, array, 0) + delta); }

// Point i of an array follows point i - 1 (already moved this step) by lerpAmt.
void Follow(GameCode& code, int32_t array, double i)
{
    // With 0.9 a point keeps nine tenths of its distance from the one ahead: point i - 1 at 10 and
    // point i at 0 gives 1. A lerpAmt nearer to 1 makes the body trail further behind.
    Put(code, array, i, Lerp(At(code, array, i - 1), At(code, array, i), code.Real(slot::lerpAmt)));
}

// A worm's segments: black and 2 wide where the next point lies inside the wall, else white.
template <typename InsideWall>
void Worm(GameCode& code, int32_t xs, int32_t ys, InsideWall insideWall)
{
    // Stops one short because each segment reads point i + 1: 500 points make 499 segments.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords) - 1);
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        const double x1 = At(code, xs, i), y1 = At(code, ys, i), x2 = At(code, xs, i + 1), y2 = At(code, ys, i + 1);
        if (insideWall(x2)) {
            code.Call(fn::draw_set_colour, kBlack);
            code.Call(fn::draw_line_width, x1, y1, x2, y2, 2);
        } else {
            code.Call(fn::draw_set_colour, kWhite);
            code.Call(fn::draw_line, x1, y1, x2, y2);
        }
    }
}

}  // namespace

void ksl_Object_obj_hardgame_touching_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_touching_Create_0");
    const double width = code.BuiltinReal(var::room_width);
    const double middle = code.BuiltinReal(var::room_height) * 0.5;
    code.Line(1);
    code.Set(slot::rect_left_x, 0.0);
    code.Set(slot::rect_right_x, width);
    code.Line(2);
    code.Set(slot::x_speed_worm, 0.177777);
    // Twice the worms' speed makes up for the walls' 30-second delay. At 60 a second a head is 320
    // pixels in when its wall starts, and after 3,600 steps both are near 640, the middle of a
    // 1,280-wide room.
    code.Set(slot::x_speed_rect, code.Real(slot::x_speed_worm) * 2);
    code.Line(3);
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 30, Element(0));
    code.Line(4);
    code.Set(slot::rect_active, 0.0);
    code.Line(5);
    code.Set(slot::max_coords, 500.0);
    code.Set(slot::lerpAmt, 0.9);
    code.Line(6);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // All points start stacked on the head, so the body has no length until the head pulls it
        // out.
        Put(code, slot::worm_left_x, i, 0);
        Put(code, slot::worm_left_y, i, middle);
        Put(code, slot::worm_right_x, i, width);
        Put(code, slot::worm_right_y, i, middle);
    }
    code.Line(7);
    code.Set(slot::fade_in, 1.0);
    // Above 1 the cover is simply opaque. Falling by 1 a second from 2, it stays black for one
    // second, clears during the next and runs on to about -1.
    code.Set(slot::fade_alpha, 2.0);
}

void ksl_Object_obj_hardgame_touching_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_touching_Alarm_0");
    code.Line(1);
    // Tested before rect_active is set, so the alarm at 30 seconds only starts the walls and the
    // one at 58 begins the fade. With the two lines swapped the screen would darken from 30
    // seconds.
    if (code.True(slot::rect_active)) code.Set(slot::fade_in, 0.0);
    code.Line(2);
    code.Set(slot::rect_active, 1.0);
    code.Line(3);
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 28, Element(0));
}

void ksl_Object_obj_hardgame_touching_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_touching_Step_0");
    const double fadeStep = 1 / (RoomSpeed(code) * 1);
    code.Line(1);
    if (code.True(slot::fade_in) && Real_Above(code.Real(slot::fade_alpha), -1))
        code.Set(slot::fade_alpha, code.Real(slot::fade_alpha) - fadeStep);
    // Starting from about -1, the cover shows nothing for the first second and is opaque after the
    // next, so a fade begun at 58 seconds is black at about 60, as the heads meet.
    if (!code.True(slot::fade_in) && Real_Less(code.Real(slot::fade_alpha), 1))
        code.Set(slot::fade_alpha, code.Real(slot::fade_alpha) + fadeStep);
    code.Line(2);
    if (code.True(slot::rect_active)) {
        code.Set(slot::rect_left_x, code.Real(slot::rect_left_x) + code.Real(slot::x_speed_rect));
        code.Set(slot::rect_right_x, code.Real(slot::rect_right_x) - code.Real(slot::x_speed_rect));
    }
    code.Line(3);
    AddAt0(code, slot::worm_left_x, code.Real(slot::x_speed_worm));
    AddAt0(code, slot::worm_right_x, -code.Real(slot::x_speed_worm));
    code.Line(4);
    // While pad 0 is connected the keys are not read; its left stick steers the left worm and its
    // right stick the right one.
    if (code.Call(fn::gamepad_is_connected, 0).True()) {
        AddAt0(code, slot::worm_left_y, code.Call(fn::gamepad_axis_value, 0, pb::gp_axislv).Real() * 0.1777);
        AddAt0(code, slot::worm_right_y, code.Call(fn::gamepad_axis_value, 0, pb::gp_axisrv).Real() * 0.1777);
    } else {
        code.Line(5);
        if (Held(code, pb::key_w)) AddAt0(code, slot::worm_left_y, -kKeyStep);
        if (Held(code, pb::key_s)) AddAt0(code, slot::worm_left_y, kKeyStep);
        if (Held(code, pb::vk_up)) AddAt0(code, slot::worm_right_y, -kKeyStep);
        if (Held(code, pb::vk_down)) AddAt0(code, slot::worm_right_y, kKeyStep);
    }
    code.Line(6);
    // Only x is compared, and steering changes only y, so the player cannot delay the end. Testing
    // for "not less" also catches heads that pass each other without ever being equal.
    if (!Real_Less(At(code, slot::worm_left_x, 0), At(code, slot::worm_right_x, 0)))
        code.Call(fn::room_goto, room::room_menu_credits);
    code.Line(7);
    // Starts at 1 because point 0 is the head, already moved above, and Follow reads point i - 1.
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Follow(code, slot::worm_left_x, i);
        Follow(code, slot::worm_left_y, i);
        Follow(code, slot::worm_right_x, i);
        Follow(code, slot::worm_right_y, i);
    }
}

void ksl_Object_obj_hardgame_touching_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_touching_Other_4");
    code.Line(1);
    // On PS4 this room runs without anti-aliasing; the room-end event puts the game's own setting
    // back.
    if (OnPs4(code)) code.Call(fn::display_reset, 0, 0);
}

void ksl_Object_obj_hardgame_touching_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_touching_Other_5");
    code.Line(1);
    if (OnPs4(code)) code.Call(fn::display_reset, Global_Cell(global::anti_aliasing), 0);
}

void ksl_Object_obj_hardgame_touching_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_touching_Draw_0");
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    if (code.True(slot::rect_active)) {
        code.Call(fn::draw_set_colour, kWhite);
        code.Call(fn::draw_rectangle, 0, 0, code.Var(slot::rect_left_x), height, false);
        code.Call(fn::draw_rectangle, width, 0, code.Var(slot::rect_right_x), height, false);
    }
    code.Line(3);
    code.Call(fn::draw_set_colour, kWhite);
    code.Line(4);
    const double leftWall = code.Real(slot::rect_left_x);
    // Before the walls start the left edge is 0 and the test is strict, so the worm is drawn white
    // all over. Afterwards black keeps it visible on the white wall.
    Worm(code, slot::worm_left_x, slot::worm_left_y, [&](double x) { return Real_Less(x, leftWall); });
    code.Line(5);
    const double rightWall = code.Real(slot::rect_right_x);
    Worm(code, slot::worm_right_x, slot::worm_right_y, [&](double x) { return Real_Above(x, rightWall); });
    code.Line(6);
    // Drawn last so that it covers walls and worms alike; the margin of 10 runs past every edge of
    // the room.
    code.Call(fn::draw_set_alpha, code.Var(slot::fade_alpha));
    code.Call(fn::draw_set_colour, kBlack);
    code.Call(fn::draw_rectangle, -10, -10, width + 10, height + 10, false);
}
