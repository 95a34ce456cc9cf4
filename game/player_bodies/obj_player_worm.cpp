// obj_player_worm: the worm's head in the brain-exploration rooms, steered by both key sets or
// pad 0's left stick (a connected pad turns the keys off) and moved back by moveSpeed at the
// room's bounds (view 0's in room_brain_exploration_3, where shadow walls push it too and it draws
// itself as a black square). Each music piece it touches becomes a white note and one more
// segment of its body.
#include "core/instance.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "game/player_bodies/input_codes.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace pb = player_bodies;

constexpr double kWhite = 16777215.0;
// The margin is added only on the right and bottom; the left and top compare the bare position. In
// a room 640 wide the head is sent back once x passes 632, but on the left only once x falls below
// 0.
constexpr double kRoomMargin = 8.0;
constexpr double kViewMargin = 4.0;

bool InRoom(GameCode& code, int32_t room) { return Real_Equal(code.BuiltinReal(var::room), room); }

// Reads and writes the live coordinate, so successive calls add up and a later test sees the
// earlier move.
void MoveX(GameCode& code, double delta) { code.SetBuiltin(var::x, code.BuiltinReal(var::x) + delta); }
void MoveY(GameCode& code, double delta) { code.SetBuiltin(var::y, code.BuiltinReal(var::y) + delta); }

// Each bound reads the position the one before left; passing it moves the head back by one step.
void KeepInside(GameCode& code, double left, double top, double right, double bottom, double margin)
{
    // The correction has the same size as a full step of movement, so a step that crosses a bound
    // is undone by one call.
    const double step = code.Real(slot::moveSpeed);
    // With a right bound of 640, margin 8 and step 4, x = 634 gives 642 and goes back to 630. This
    // is no clamp: from x = 650 the head only reaches 646 and needs further calls to come inside.
    if (Real_Above(code.BuiltinReal(var::x) + margin, right)) MoveX(code, -step);
    if (Real_Less(code.BuiltinReal(var::x), left)) MoveX(code, step);
    if (Real_Above(code.BuiltinReal(var::y) + margin, bottom)) MoveY(code, -step);
    if (Real_Less(code.BuiltinReal(var::y), top)) MoveY(code, step);
}

}  // namespace

void ksl_Object_obj_player_worm_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_worm_Create_0");
    code.Line(1);
    // One value drives the stick and key movement, the bounds and the shadow wall pushes, so
    // changing it keeps the corrections matched to the movement.
    code.Set(slot::moveSpeed, 4.0);
    code.Set(slot::alpha, 1.0);
    // The full edge of the drawn square; Draw halves it.
    code.Set(slot::size, 8.0);
    code.Line(2);
    // The body starts at the head's position and stays there as an object. The handle is kept
    // because the music piece collision grows the body through it.
    code.Set(slot::worm_body, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                        game_object::obj_wormBody)
                                  .value);
    code.Line(3);
    code.SetBuiltin(var::gravity, 0.0);
}

void ksl_Object_obj_player_worm_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_worm_Step_0");
    code.Line(1);
    // The pad is tested on every step, so plugging it in or pulling it out switches the controls
    // on the next one.
    if (code.Call(fn::gamepad_is_connected, 0).True()) {
        code.Line(2);
        // The axis runs from -1 to 1, so a stick pushed halfway right at moveSpeed 4 moves the
        // head by 2.
        MoveX(code, code.Call(fn::gamepad_axis_value, 0, pb::gp_axislh).Real() * code.Real(slot::moveSpeed));
        MoveY(code, code.Call(fn::gamepad_axis_value, 0, pb::gp_axislv).Real() * code.Real(slot::moveSpeed));
    } else {
        code.Line(4);
        code.Run(ksl_Script_keyboard_controls_movement, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                 code.Var(slot::moveSpeed), 1, 1);
    }
    code.Line(6);
    if (InRoom(code, game_room::room_brain_exploration_3)) {
        // The view's edges are read anew each step, since a view can move. With the view at 100
        // and 320 wide the right bound is 420, and the head is sent back once x passes 416.
        const double left = code.BuiltinReal(var::view_xview, Element(0));
        const double top = code.BuiltinReal(var::view_yview, Element(0));
        KeepInside(code, left, top, left + code.BuiltinReal(var::view_wview, Element(0)),
                   top + code.BuiltinReal(var::view_hview, Element(0)), kViewMargin);
    } else {
        code.Line(11);
        KeepInside(code, 0.0, 0.0, code.BuiltinReal(var::room_width), code.BuiltinReal(var::room_height), kRoomMargin);
    }
}

// Touching a music piece: the piece becomes a white note (lower in the second room) and the body
// grows a segment at its starting point with a new caster of the player's.
void ksl_Object_obj_player_worm_Collision_81(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_worm_Collision_81");
    code.Line(1);
    // Without a body there is nothing to grow, so the piece is left untouched too; the guard must
    // stay ahead of the block that destroys it.
    if (!code.Call(fn::instance_exists, game_object::obj_wormBody).True()) return;
    code.Line(2);
    // Inside this block the code runs as the touched piece: instance_destroy, x, y and slot::a are
    // all the piece's, not the head's.
    for (WithBlock with(code.other->id, code.self, code.other); with.Active(); with.Next()) {
        code.Line(3);
        // Destroying an instance does not stop its running code, so the piece's position can still
        // be read below to place the note.
        code.Call(fn::instance_destroy);
        code.Line(4);
        code.Set(slot::a, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                    game_object::obj_growing_note)
                              .value);
        const double note = code.Real(slot::a);
        Target_SetReal(note, slot::color, kWhite);
        code.Line(5);
        const bool lowRoom = InRoom(code, game_room::room_brain_exploration_2);
        // Only the chosen branch runs, so one random number is drawn for each note.
        Target_Set(note, slot::pitch, lowRoom ? code.Call(fn::random_range, 0.2, 0.4).value
                                              : code.Call(fn::random_range, 0.6, 1.4).value);
    }
    code.Line(8);
    // Here the code runs as the worm body, so maxCoords, the point arrays and x and y belong to
    // it.
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::worm_body)), code.self, code.other); with.Active(); with.Next()) {
        code.Line(9);
        // The count grows first and the new entry is the last index: 8 becomes 9 and entry 8 is
        // filled. The body's Step walks up to maxCoords, so both coordinates and the caster must
        // be stored before this event ends.
        code.Set(slot::maxCoords, code.Real(slot::maxCoords) + 1.0);
        const double last = code.Real(slot::maxCoords) - 1.0;
        // These are the body object's own coordinates, so the new segment begins there and the
        // body's Step then draws it towards the segment before it.
        const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
        pb::SetAt(code, slot::XX, last, x);
        pb::SetAt(code, slot::QM, last, y);
        code.Line(10);
        // The body's Step moves a caster for each segment from entry 6 up, so a segment without
        // one would give it no valid target.
        pb::SetAt(code, slot::shadow_body, last,
                  code.Call(fn::instance_create, x, y, game_object::obj_shadowcaster_8).Real());
        Target_SetReal(pb::At(code, slot::shadow_body, last), slot::player, 1.0);
    }
}

void ksl_Object_obj_player_worm_Collision_76(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_worm_Collision_76");
    code.Line(1);
    if (!InRoom(code, game_room::room_brain_exploration_3)) return;
    code.Line(2);
    // The wall object is stored in a slot that the probes below read, so it has to be set before
    // the first of them.
    code.Set(slot::obj, double(game_object::obj_shadow_wall));
    const double step = code.Real(slot::moveSpeed);
    // Tests the head's mask at an offset from where it is now, not from where the event began.
    auto meets = [&](double dx, double dy) {
        return code.Call(fn::place_meeting, code.BuiltinReal(var::x) + dx, code.BuiltinReal(var::y) + dy, code.Var(slot::obj))
            .True();
    };
    code.Line(3);
    // A wall one step to the right sends the head one step left. With step 4 and x = 100, a hit at
    // 104 moves it to 96, and the next test then looks at 92. If that hits as well, the head
    // returns to 100.
    if (meets(step, 0)) MoveX(code, -step);
    code.Line(4);
    if (meets(-step, 0)) MoveX(code, step);
    code.Line(5);
    if (meets(0, step)) MoveY(code, -step);
    code.Line(6);
    if (meets(0, -step)) MoveY(code, step);
}

void ksl_Object_obj_player_worm_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_worm_Draw_0");
    code.Line(1);
    // A Draw event replaces the engine's own sprite drawing, so returning here leaves the head
    // undrawn in the other rooms.
    if (!InRoom(code, game_room::room_brain_exploration_3)) return;
    code.Line(2);
    code.Call(fn::draw_set_colour, 0);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    // With size 8 the half is 4, so a head at (100, 100) covers 96 to 104 on both axes. The final
    // 0 in the rectangle call asks for a filled shape.
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y), half = code.Real(slot::size) * 0.5;
    code.Call(fn::draw_rectangle, x - half, y - half, x + half, y + half, 0);
}
