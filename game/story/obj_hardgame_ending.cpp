// obj_hardgame_ending: the hard game's closing scene in room_hardgame_ending. 350 nested squares
// turn round the room's centre while the picture fades in; from 5 seconds a bright outline over
// the outermost square shrinks to the centre (2,100 steps), turns inside out and opens again
// upright; 30 seconds later the picture fades to black and the game goes on to
// room_brain_exploration_3. Its sound is the emitter object it creates.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_endings_assets.h"
#include "game/story/story_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace room = game_room;
using namespace story_code;

constexpr double kWhite = 16777215;
constexpr int32_t kLineStrip = 3;

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }

double LengthX(GameCode& code, double length, double angle) { return code.Call(fn::lengthdir_x, length, angle).Real(); }
double LengthY(GameCode& code, double length, double angle) { return code.Call(fn::lengthdir_y, length, angle).Real(); }

// Square i's outline: a closed strip through its four corners at distance size from its centre.
void Square(GameCode& code, double i, double size)
{
    const double cx = At(code, slot::xx, i);
    const double cy = At(code, slot::qm, i);
    const double rot = At(code, slot::rot, i);
    code.Call(fn::draw_primitive_begin, kLineStrip);
    // At rot 0 the corners lie right, above, left and below, so the square stands on its point; at
    // 45 it is upright. The repeated 0 closes the strip.
    for (const double corner : {0.0, 90.0, 180.0, 270.0, 0.0})
        code.Call(fn::draw_vertex, cx + LengthX(code, size, rot + corner), cy + LengthY(code, size, rot + corner));
    code.Call(fn::draw_primitive_end);
}

}  // namespace

void ksl_Object_obj_hardgame_ending_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_Create_0");
    code.Line(1);
    code.Call(fn::audio_listener_position, 0, 0, 0);
    code.Line(2);
    Create(code, 0, 0, endings_asset::obj_hardgame_ending_emitter);
    code.Line(3);
    code.Set(slot::shrink, 0.0);
    code.Set(slot::blackout, 0.0);
    code.Line(4);
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 5, Element(0));
    code.Line(5);
    code.Set(slot::change_track, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::max_squares, 350.0);
    code.Set(slot::square_spacing, 3.0);
    code.Set(slot::square_size, 1.0);
    // 349, the last valid index of the arrays and the outermost square, whose centre and angle the
    // bright outline borrows.
    code.Set(slot::current_pos, code.Real(slot::max_squares) - 1);
    code.Line(6);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Put(code, slot::xx, i, code.BuiltinReal(var::room_width) * 0.5);
        Put(code, slot::qm, i, code.BuiltinReal(var::room_height) * 0.5);
        Put(code, slot::rot, i, 0);
        // Inner squares turn faster: 0.05 degrees a step at i = 0, 0.025 at 175 and about 0.00014
        // at 349. All speeds are positive, which Step's one-sided wrap relies on.
        Put(code, slot::rot_speed, i, (1 - i / code.Real(slot::max_squares)) * 0.05);
    }
    code.Line(7);
    // 3 * 350 = 1050, just outside the outermost square, which Draw puts at 1 + 349 * 3 = 1048.
    // The emitter object works out the same start; change both together or sound and picture drift
    // apart.
    code.Set(slot::grow_square_size, code.Real(slot::square_spacing) * code.Real(slot::max_squares));
}

// The scene keeps nothing that needs freeing: its destroy and room-start events are empty.
void ksl_Object_obj_hardgame_ending_Destroy_0(CInstance*, CInstance*) {}
void ksl_Object_obj_hardgame_ending_Other_4(CInstance*, CInstance*) {}

// Create's five-second alarm finds shrink clear and starts the outline moving. Step then sets the
// alarm once more, and with shrink already set that second call starts the blackout.
void ksl_Object_obj_hardgame_ending_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_Alarm_0");
    code.Line(1);
    if (code.True(slot::shrink))
        code.Set(slot::blackout, 1.0);
    else
        code.Set(slot::shrink, 1.0);
}

void ksl_Object_obj_hardgame_ending_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_Alarm_1");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

// Room end: the picture goes with its room, while the sound lives on in the separate emitter
// object.
void ksl_Object_obj_hardgame_ending_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_Other_5");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_hardgame_ending_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_Step_0");
    code.Line(1);
    if (!Real_Equal(code.BuiltinReal(var::room), story_asset::room_hardgame_ending)) return;
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Put(code, slot::rot, i, At(code, slot::rot, i) + At(code, slot::rot_speed, i));
        if (Real_Above(At(code, slot::rot, i), 360)) Put(code, slot::rot, i, At(code, slot::rot, i) - 360);
    }
    code.Line(3);
    // A full fade-in takes 40 seconds. This line also runs during the blackout: at 60 a second
    // Draw takes 1/1200 a frame and this gives back 1/2400, so with one draw per step alpha falls
    // by 1/2400 net.
    if (Real_Less(code.Real(slot::alpha), 1)) code.Set(slot::alpha, code.Real(slot::alpha) + 1 / (RoomSpeed(code) * 40));
    code.Line(4);
    if (!code.True(slot::shrink)) return;
    code.Line(5);
    // 1050 and 0.5 are exact in binary, so the size lands on 0 itself after 2,100 steps, 35
    // seconds at 60. The lerp below only makes it negative, so this branch is not taken again.
    if (Real_Above(code.Real(slot::grow_square_size), 0)) {
        code.Set(slot::grow_square_size, code.Real(slot::grow_square_size) - 0.5);
        return;
    }
    code.Line(6);
    // change_track lets this run once; without it the alarm would be pushed back at every step and
    // never fire.
    if (!code.True(slot::change_track)) {
        code.Set(slot::change_track, 1.0);
        code.SetBuiltin(var::alarm, RoomSpeed(code) * 30, Element(0));
    }
    code.Line(7);
    // Moves a thousandth of the remaining way to -200: 0, -0.2, -0.3998 and so on, ever slower.
    // When the 30 seconds are over, 1,800 steps at 60, it stands near -167.
    code.Set(slot::grow_square_size, Lerp(code.Real(slot::grow_square_size), -200, 0.001));
    code.Line(8);
    // Written again at every step because the loop above keeps adding rot_speed to this square
    // too.
    Put(code, slot::rot, code.Real(slot::current_pos), 45);
}

void ksl_Object_obj_hardgame_ending_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    double size = code.Real(slot::square_size);
    code.Line(3);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        code.Line(4);
        // An even square sets the alpha and the odd one after it shares it. At alpha 0.5 square
        // 100 gets 0.5 - 100 / 350, about 0.21, and square 176 is already below zero, so the
        // picture appears from the centre outwards.
        if (int64_t(i) % 2 == 0) code.Call(fn::draw_set_alpha, code.Real(slot::alpha) - i / code.Real(slot::max_squares));
        code.Line(5);
        Square(code, i, size);
        code.Line(6);
        size += code.Real(slot::square_spacing);
    }
    code.Line(7);
    // The outline takes the scene's alpha without the falloff by index, so it stands out against
    // the faint outer squares.
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(8);
    double offset = 0;
    code.Set(slot::_size, code.Real(slot::grow_square_size));
    code.Line(9);
    // Each side joins two corners 90 degrees apart. Once the size is negative a corner lands
    // opposite: -100 at 45 degrees is the same point as 100 at 225.
    for (int side = 0; side < 4; ++side) {
        const double c = code.Real(slot::current_pos);
        const double cx = At(code, slot::xx, c);
        const double cy = At(code, slot::qm, c);
        const double rot = At(code, slot::rot, c);
        const double length = code.Real(slot::_size);
        code.Call(fn::draw_line, cx + LengthX(code, length, rot + offset), cy + LengthY(code, length, rot + offset),
                  cx + LengthX(code, length, rot + offset + 90), cy + LengthY(code, length, rot + offset + 90));
        offset += 90;
    }
    code.Line(10);
    if (!code.True(slot::blackout)) return;
    code.Line(11);
    if (Real_Above(code.Real(slot::alpha), -1)) code.Set(slot::alpha, code.Real(slot::alpha) - 1 / (RoomSpeed(code) * 20));
    code.Line(12);
    // Waiting for -0.1 rather than 0 holds the black for a moment: about 240 frames, four seconds
    // at 60, at the net rate left by Step.
    if (Real_Less(code.Real(slot::alpha), -0.1)) code.Call(fn::room_goto, room::room_brain_exploration_3);
}
