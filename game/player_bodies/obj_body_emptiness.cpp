// obj_body_emptiness: what the player sees of a body. It keeps a ring of 60 segments laid down
// where its owner (ID) is, runs its step twice per frame (its begin step performs it once more),
// and draws the listed segments in the owner's colour: as filled circles, as one closed outline
// in the brain-exploration room, hollow for the second and third bodies in palette kinds 8 and 9.
#include "core/event_numbers.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using player_bodies::At;
using player_bodies::SetAt;

// Ring size: segment numbers run from 0 to 59.
constexpr double kBodyMax = 60.0;
constexpr double kStartCharge = 4.0;
constexpr double kHollowRim = 2.0;
constexpr int32_t kLineStrip = 3;
constexpr double kBlendNormal = 0.0;
constexpr double kBlendSubtract = 3.0;
constexpr double kBlack = 0.0;
constexpr double kWhite = 16777215.0;

// The global blend mode the game keeps for the room's palette.
double RoomBlendMode() { return Global_Real(global_slot::global_blend_mode); }

// Draws a filled circle of radius charge[j] + grow over every listed segment j.
void CirclesOverList(GameCode& code, double grow)
{
    // The size is read once, so the list must not change during the loop. The loop uses the
    // instance's own i and j and leaves them changed, so a caller must not rely on either across
    // this call.
    const double n = code.Call(fn::ds_list_size, code.Var(slot::draw_list)).Real();
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), n); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        // The list holds segment numbers, not coordinates. Each entry is an index into body_x,
        // body_y and charge.
        code.Set(slot::j, code.Call(fn::ds_list_find_value, code.Var(slot::draw_list), code.Var(slot::i)).value);
        const double j = code.Real(slot::j);
        code.Call(fn::draw_circle, At(code, slot::body_x, j), At(code, slot::body_y, j), At(code, slot::charge, j) + grow, 0);
    }
}

// The outline point of segment k at angle a on its rim.
void RimVertex(GameCode& code, double k, double angle)
{
    // Angles are in degrees, counter-clockwise from the right, with y growing downwards. A segment
    // at (100, 100) with charge 10 and angle 90 gives the point (100, 90).
    const double charge = At(code, slot::charge, k);
    code.Call(fn::draw_vertex, At(code, slot::body_x, k) + code.Call(fn::lengthdir_x, charge, angle).Real(),
              At(code, slot::body_y, k) + code.Call(fn::lengthdir_y, charge, angle).Real());
}

double ListValue(GameCode& code, double position)
{
    return code.Call(fn::ds_list_find_value, code.Var(slot::draw_list), position).Real();
}

// One closed line strip around the listed segments: the newest one's head, down one side from
// the newest to position 2, up the other from position 0 to the one before the newest.
void DrawOutline(GameCode& code, double n)
{
    // An empty list has no newest segment: there is nothing to outline.
    if (n < 1.0) return;
    // The last list entry is taken as the newest segment, and its direction is where the outline
    // starts and ends.
    code.Set(slot::t, ListValue(code, n - 1.0));
    const double t = code.Real(slot::t);
    const double head = At(code, slot::dir, t);
    code.Call(fn::draw_primitive_begin, kLineStrip);
    RimVertex(code, t, head);
    RimVertex(code, t, head - 30.0);
    RimVertex(code, t, head - 60.0);
    // Starts at the newest segment, whose -90 point carries on the 0, -30, -60 arc above. With
    // four entries this loop visits positions 3 and 2, and the next one visits 0, 1 and 2. With
    // one entry neither loop runs and only the head's arc is drawn.
    for (code.Set(slot::i, n - 1.0); !Real_Less(code.Real(slot::i), 2.0); code.Set(slot::i, code.Real(slot::i) - 1.0)) {
        const double k = ListValue(code, code.Real(slot::i));
        RimVertex(code, k, At(code, slot::dir, k) - 90.0);
    }
    for (code.Set(slot::i, 0.0); !Real_Above(code.Real(slot::i), n - 2.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double k = ListValue(code, code.Real(slot::i));
        RimVertex(code, k, At(code, slot::dir, k) + 90.0);
    }
    RimVertex(code, t, head + 60.0);
    RimVertex(code, t, head + 30.0);
    // Repeats the first vertex; a line strip does not close by itself.
    RimVertex(code, t, head);
    code.Call(fn::draw_primitive_end);
}

}  // namespace

void ksl_Object_obj_body_emptiness_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_emptiness_Create_0");
    code.Line(1);
    code.Set(slot::move_per_sec_delta, code.BuiltinReal(var::room_speed) * Global_Real(global_slot::dt_steady));
    code.Line(2);
    code.Set(slot::body_max, kBodyMax);
    code.Set(slot::num, 0.0);
    code.Line(3);
    code.Set(slot::chargeAmount, 0.5);
    code.Set(slot::negCharge, -1.1);
    code.Set(slot::dyingCharge, -1.1);
    code.Set(slot::alarm0Time, 15.0);
    code.Line(4);
    // These defaults, with ID below, make it the first player's body. The colour is kept as text
    // because the draw both looks it up and compares it by name.
    code.Set(slot::color, "player1");
    code.Set(slot::wall_collision, 0.0);
    code.Set(slot::destroyed, 0.0);
    code.Set(slot::outline, 0.0);
    code.Line(5);
    // Chosen once at creation; the draw uses it to pick between the outline and the circles.
    code.Set(slot::triangle, Real_Equal(code.BuiltinReal(var::room), game_room::room_brain_exploration_3) ? 1.0 : 0.0);
    code.Line(6);
    // An object index, not one particular instance. The step uses it to test for the owner and
    // read its position.
    code.Set(slot::ID, double(game_object::obj_player));
    code.Line(7);
    // Fills the whole ring up front, so every segment number has values before any step or draw
    // uses it. All segments start inactive.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::body_max));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double k = code.Real(slot::i);
        SetAt(code, slot::body_x, k, 0.0);
        SetAt(code, slot::body_y, k, 0.0);
        SetAt(code, slot::charge, k, kStartCharge);
        for (const int32_t flag : {slot::shrink, slot::shrinkTrigger, slot::randomDir, slot::dying, slot::active})
            SetAt(code, flag, k, 0.0);
        SetAt(code, slot::count, k, 0.0);
        // A whole number of degrees from 0 to 360, both ends included.
        SetAt(code, slot::dir, k, code.Call(fn::irandom, 360).Real());
        SetAt(code, slot::dead_speed_x, k, code.Call(fn::random_range, -10, 10).Real());
        SetAt(code, slot::stun_speed_x, k, code.Call(fn::random_range, -2, 2).Real());
        SetAt(code, slot::alarm0, k, -1.0);
    }
    code.Line(8);
    // The list belongs to this instance. GameMaker does not free it along with the instance, so
    // the Destroy event has to.
    code.Set(slot::draw_list, code.Call(fn::ds_list_create).value);
}

void ksl_Object_obj_body_emptiness_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_emptiness_Destroy_0");
    code.Line(1);
    code.Call(fn::ds_list_destroy, code.Var(slot::draw_list));
    code.Line(2);
    // Keeps the draw's first pass off the list that has just been freed.
    code.Set(slot::destroyed, 1.0);
}

void ksl_Object_obj_body_emptiness_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_emptiness_Step_1");
    code.Line(1);
    // With wall_collision set, the step runs once a frame instead. Otherwise the ring moves on two
    // segments a frame, so while segments are being laid a full turn of 60 takes 30 frames.
    if (!code.True(slot::wall_collision)) code.Call(fn::event_perform, EventType::Step, 0);
}

void ksl_Object_obj_body_emptiness_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_emptiness_Step_0");
    code.Line(1);
    // Without a player the body removes itself. The return matters because the scripts below would
    // otherwise go on working for a destroyed body.
    if (!code.Call(fn::instance_exists, game_object::obj_player).True()) {
        code.Line(2);
        code.Call(fn::instance_destroy);
        return;
    }
    code.Line(3);
    // While this is false num stands still, so the position writes at the end keep moving the same
    // segment along with the owner.
    if (Cell_TextIs(Global_Cell(global_slot::gameState), "active") &&
        !Real_Equal(code.BuiltinReal(var::room), game_room::room_egg_large)) {
        code.Line(4);
        // Steps through the ring: 58 goes to 59, and 59 goes back to 0. As num starts at 0 and
        // moves before it is used, the first segment laid is number 1, and 0 has its turn after
        // the wrap.
        if (Real_Less(code.Real(slot::num), code.Real(slot::body_max) - 1.0))
            code.Set(slot::num, code.Real(slot::num) + 1.0);
        else
            code.Set(slot::num, 0.0);
        code.Line(5);
        // Must follow the change of num, so that the script and the position writes below work on
        // the same segment.
        code.Run(ksl_Script_body_emptiness_respawn);
    }
    code.Line(6);
    code.Run(ksl_Script_body_emptiness_control);
    code.Line(7);
    code.Run(ksl_Script_body_emptiness_alarms);
    code.Line(8);
    // An owner that is gone leaves the newest segment where it was last put.
    const double owner = code.Real(slot::ID);
    if (!code.Call(fn::instance_exists, owner).True()) return;
    // Comes after the scripts, so the newest segment ends the step exactly at its owner's
    // position.
    SetAt(code, slot::body_x, code.Real(slot::num), player_bodies::TargetBuiltin(owner, var::x));
    SetAt(code, slot::body_y, code.Real(slot::num), player_bodies::TargetBuiltin(owner, var::y));
}

void ksl_Object_obj_body_emptiness_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_body_emptiness_Draw_0");
    code.Line(1);
    // Copied once, so the blend choice and the later palette test use the same room type.
    code.Set(slot::g_room_type, Global_Cell(global_slot::room_type));
    const double roomType = code.Real(slot::g_room_type);
    code.Line(2);
    if (Real_Equal(roomType, 0.0) || Real_Equal(roomType, 1.0)) {
        code.Call(fn::draw_set_blend_mode, kBlendNormal);
        code.Set(slot::outline, 0.0);
    } else if (Real_Equal(roomType, 2.0) || Real_Equal(roomType, 3.0)) {
        code.Call(fn::draw_set_blend_mode, RoomBlendMode());
        code.Set(slot::outline, 0.0);
    } else if (Real_Equal(roomType, 8.0) || Real_Equal(roomType, 9.0)) {
        // These two kinds set no blend mode here, so the one already in force stays. For "player1"
        // outline also keeps its earlier value.
        if (!Cell_TextIs(code.Var(slot::color), "player1")) code.Set(slot::outline, 1.0);
    } else {
        code.Call(fn::draw_set_blend_mode, kBlendNormal);
        code.Set(slot::outline, 0.0);
    }
    code.Line(3);
    // Has to come after the room type choice, which it overrides.
    if (Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) code.Call(fn::draw_set_blend_mode, kBlendSubtract);
    code.Line(4);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(5);
    code.Call(fn::draw_set_colour, player_bodies::PlayerColour(code.Var(slot::color)));
    code.Line(6);
    // First pass: the full shape in the owner's colour. The hollow look comes from a second pass
    // painted over it.
    if (!code.True(slot::destroyed)) {
        if (!code.True(slot::triangle))
            CirclesOverList(code, 0.0);
        else
            DrawOutline(code, code.Call(fn::ds_list_size, code.Var(slot::draw_list)).Real());
    }
    code.Line(7);
    code.Call(fn::draw_set_colour, kBlack);
    code.Line(8);
    const bool paletteWhite = Real_Equal(code.Real(slot::g_room_type), 9.0);
    if (Cell_TextIs(code.Var(slot::color), "player2") && code.True(slot::outline)) {
        const HeldValue state = Target_Get(code.Real(slot::ID), slot::state);
        // While touching, full-size circles cover the coloured pass completely, so the body shows
        // in plain black or white.
        if (Cell_TextIs(state.value, "touchingPlayer")) {
            code.Call(fn::draw_set_colour, paletteWhite ? kWhite : kBlack);
            CirclesOverList(code, 0.0);
        } else {
            // Every coloured circle is already down, so the smaller black ones leave a rim only
            // around the joined shape, not around each segment. A charge of 12 is covered out to
            // 10, leaving 2 of colour.
            CirclesOverList(code, -kHollowRim);
        }
    } else if (Cell_TextIs(code.Var(slot::color), "player3") && code.True(slot::outline)) {
        // White in palette kind 9, otherwise black, again over circles 2 smaller than the coloured
        // ones.
        code.Call(fn::draw_set_colour, paletteWhite ? kWhite : kBlack);
        CirclesOverList(code, -kHollowRim);
    }
    code.Line(9);
    // Puts the room's blend mode back for whatever is drawn next.
    code.Call(fn::draw_set_blend_mode, RoomBlendMode());
}
