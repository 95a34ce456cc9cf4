/*
 * Builds, fires, re-arms and draws a ring of short ticks around an electric object. The state text
 * ties the parts together: a touch script moves "active" to "warmup" and sets alarm 0, the
 * discharge moves it to "firing" and sets alarm 1, and that alarm returns it to "active". Drawing
 * reads the state to choose alpha, while the hit test reads only positions and rad.
 */
#include "game/lethal_lines/electric_family.h"

#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/lethal_lines/hazard_code.h"

namespace electric_family {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace hazard_code;

RingArrays FenceRing() { return {slot::xx1, slot::yy1, slot::xx2, slot::yy2}; }
RingArrays FollowerRing() { return {slot::xx1, slot::qm1, slot::xx2, slot::qm2}; }

void LayOutTick(GameCode& code, const RingArrays& ring, double i, double dir)
{
    const int32_t at = Element(i);
    const double rad = code.Real(slot::rad);
    const double length = code.Real(slot::line_length);
    Cell_SetElement(code.Var(ring.innerX), at, code.BuiltinReal(var::x) + LengthdirX(code, rad, dir));
    Cell_SetElement(code.Var(ring.innerY), at, code.BuiltinReal(var::y) + LengthdirY(code, rad, dir));
    // The outer end is built from the inner end just stored, so the inner pair has to be written
    // first. rad and line_length must also be set before the call.
    Cell_SetElement(code.Var(ring.outerX), at, Cell_ElementReal(code.Var(ring.innerX), at) + LengthdirX(code, length, dir));
    Cell_SetElement(code.Var(ring.outerY), at, Cell_ElementReal(code.Var(ring.innerY), at) + LengthdirY(code, length, dir));
}

void CreateFenceRing(GameCode& code, double rad)
{
    code.Line(1);
    code.Set(slot::state, "active");
    code.Line(2);
    code.Set(slot::line_length, 6.0);
    code.Set(slot::rad, rad);
    code.Set(slot::line_spacing, 2.0);
    // Needs rad and line_spacing from the lines above. A rad of 160 gives 160 / 2 = 80 ticks, laid
    // 360 / 80 = 4.5 degrees apart; a rad below 2 gives none, and the loop does not run.
    code.Set(slot::max_lines, std::floor(code.Real(slot::rad) / code.Real(slot::line_spacing)));
    code.Line(3);
    const RingArrays ring = FenceRing();
    for (double i = 0; Real_Less(i, code.Real(slot::max_lines)); i += 1.0)
        LayOutTick(code, ring, i, 360.0 * i / code.Real(slot::max_lines));
    code.Line(4);
    code.Set(slot::firing_active_timer, code.BuiltinReal(var::room_speed) / 8.0);
    code.Line(5);
    code.Set(slot::alpha, 0.3);
}

void StartFiringWithFlashCircle(GameCode& code)
{
    code.Line(1);
    code.SetBuiltin(var::alarm, code.Real(slot::firing_active_timer), Element(1));
    code.Line(2);
    code.Set(slot::state, "firing");
    code.Line(3);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, ChooseFaderSound(code), 10, 0).value);
    code.Line(4);
    code.Set(slot::circ,
             code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_flashCircle).value);
    code.Line(5);
    // instance_create runs the new circle's create event before it returns, so this size replaces
    // one set there. A rad of 160 gives 162.
    Target_SetReal(code.Real(slot::circ), slot::size, code.Real(slot::rad) + 2.0);
}

void Rearm(GameCode& code)
{
    code.Line(1);
    code.Set(slot::state, "active");
}

void HitBodiesInside(GameCode& code)
{
    const double rad = code.Real(slot::rad);
    // The existence test comes first because the distance reads the body's position. The
    // comparison is strict, so a body exactly at rad is not hit, and the three tests are
    // independent: one call can hit all three kinds.
    if (Exists(code, obj::obj_player) && Real_Less(DistanceTo(code, obj::obj_player), rad)) {
        // The death script finds the head through the caller's player variable, so it is filled in
        // before HitHead.
        code.Set(slot::player, double(obj::obj_player));
        HitHead(code);
    }
    if (Exists(code, obj::obj_gelShape_2) && Real_Less(DistanceTo(code, obj::obj_gelShape_2), rad)) HitHardBody(code);
    if (Exists(code, obj::obj_player2) && Real_Less(DistanceTo(code, obj::obj_player2), rad)) HitSecondBodies(code, false);
}

void DrawRingByState(GameCode& code, const RingArrays& ring)
{
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::dots_lines_color));
    code.Line(2);
    if (Cell_TextIs(code.Var(slot::state), "firing")) {
        // The chosen alpha is stored on the instance, not passed along; DrawTicksAtAlpha reads it
        // back from there.
        code.Set(slot::alpha, 1.0);
        code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::rad), 1);
    } else if (Cell_TextIs(code.Var(slot::state), "warmup")) {
        code.Set(slot::alpha, 1.0);
    } else {
        code.Set(slot::alpha, 0.3);
    }
    DrawTicksAtAlpha(code, ring);
}

void DrawTicksAtAlpha(GameCode& code, const RingArrays& ring)
{
    code.Line(3);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(4);
    for (double i = 0; Real_Less(i, code.Real(slot::max_lines)); i += 1.0) {
        const int32_t at = Element(i);
        code.Call(fn::draw_line, Cell_ElementReal(code.Var(ring.innerX), at), Cell_ElementReal(code.Var(ring.innerY), at),
                  Cell_ElementReal(code.Var(ring.outerX), at), Cell_ElementReal(code.Var(ring.outerY), at));
    }
}

}  // namespace electric_family
