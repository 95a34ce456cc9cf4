// obj_bouncing_circ: a hollow circle of radius 128 drifting diagonally at 1.6 pixels a step and
// bouncing off the playing area (the room while view 0 follows the head or the player camera,
// view 0 otherwise); the head must stay inside it.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/obstacles/obstacle_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

// PlayingArea fills this by position, so changing the order of the members would swap sides
// without any compile error.
struct Area {
    double top, bottom, left, right;
};

// Gives the four sides in room coordinates, read afresh each step. A view at x = 320 that is 1024
// wide gives left = 320 and right = 1344.
Area PlayingArea(GameCode& code)
{
    // A view that follows something moves along with it, and its edges would carry the bouncing
    // sides with them; the room's fixed edges are used then.
    const double follows = code.BuiltinReal(var::view_object, Element(0));
    if (Real_Equal(follows, double(obj::obj_player)) || Real_Equal(follows, double(obj::obj_player_camera)))
        return {0.0, code.BuiltinReal(var::room_height), 0.0, code.BuiltinReal(var::room_width)};
    const double left = code.BuiltinReal(var::view_xview, Element(0));
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    return {top, top + code.BuiltinReal(var::view_hview, Element(0)), left,
            left + code.BuiltinReal(var::view_wview, Element(0))};
}

// The speed is negated, not forced away from the side, so `push` has to point back inside and end
// the overlap; otherwise the next step would turn the circle towards the side again. At 1.6 a step
// a side that stands still is passed by at most 1.6, which a push of 2 clears: with bottom = 768
// and rad = 128, y = 640.4 becomes 638.4.
void Bounce(GameCode& code, const GameLinkName& axis, double push, const GameLinkName& speed)
{
    code.SetBuiltin(axis, code.BuiltinReal(axis) + push);
    code.SetBuiltin(speed, -code.BuiltinReal(speed));
    code.Run(ksl_Script_bouncingcirc_audio);
}

}  // namespace

void ksl_Object_obj_bouncing_circ_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bouncing_circ_Create_0");
    code.Line(1);
    code.Set(slot::move_speed, 1.6);
    // Each axis draws its sign separately, which gives four possible diagonals. The 1.6 applies to
    // each axis, so the path itself covers about 2.26 pixels a step.
    code.SetBuiltin(var::hspeed, code.Call(fn::choose, code.Var(slot::move_speed), -code.Real(slot::move_speed)).Real());
    code.SetBuiltin(var::vspeed, code.Call(fn::choose, code.Var(slot::move_speed), -code.Real(slot::move_speed)).Real());
    code.Line(4);
    code.Set(slot::count, 0.0);
    code.Set(slot::rad, 128.0);
    code.Line(6);
    code.Set(slot::a, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_flashWall)
                          .Real());
    // instance_create has already run the new instance's Create event, so this size replaces
    // whatever that event set.
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(8);
    code.Run(ksl_Script_particle_burst, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::rad),
             4.0 * Global_Real(global::numParticlePaint), Global_Cell(global::first_colour + palette::player1Color));
    code.Line(9);
    code.Set(slot::player, double(obj::obj_player));
}

// The head's test is skipped while there is no head, as every other hazard's is.
void ksl_Object_obj_bouncing_circ_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bouncing_circ_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(2);
    // The head is tested before the bounces, so against the position the circle had before any
    // push of this step.
    TestHead(code, code.Real(slot::rad), Side::Outside);
    code.Line(6);
    const Area area = PlayingArea(code);
    const double rad = code.Real(slot::rad);
    code.Line(16);
    // The four tests are independent: in a corner one vertical and one horizontal bounce can
    // happen in the same step, each running the audio script. Position is read again for every
    // test, so a later one sees an earlier push, while area and rad stay as read above.
    if (Real_Above(code.BuiltinReal(var::y) + rad, area.bottom)) Bounce(code, var::y, -2.0, var::vspeed);
    code.Line(21);
    if (Real_Less(code.BuiltinReal(var::y), area.top + rad)) Bounce(code, var::y, 2.0, var::vspeed);
    code.Line(26);
    if (Real_Above(code.BuiltinReal(var::x) + rad, area.right)) Bounce(code, var::x, -2.0, var::hspeed);
    code.Line(31);
    if (Real_Less(code.BuiltinReal(var::x), area.left + rad)) Bounce(code, var::x, 2.0, var::hspeed);
}

void ksl_Object_obj_bouncing_circ_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bouncing_circ_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_blend_mode, obstacle_asset::bm_normal);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::dots_lines_color));
    code.Line(4);
    // random(3) adds from 0 to 3 pixels anew on each draw, so the outline flickers between 128 and
    // 131. Only the picture changes, as the head's test uses the plain rad.
    code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
              code.Real(slot::rad) + code.Call(fn::random, 3).Real(), 1);
    code.Line(5);
    // Draw state outlasts the event, so the game's shared blend mode is put back for whatever
    // draws next.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
