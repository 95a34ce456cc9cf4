/*
 * Runs an electric fence that spans the room along one axis, the Axis argument choosing between
 * the level and the upright form. Create has to run first, as it fills the spacing, the tick
 * positions, the half width and the firing time that the rest read. After that the state text
 * drives everything: StartFiring writes "firing", Rearm goes back to "active", and Step hits
 * bodies only while it reads "firing". LethalBand supplies the rectangle for the hit test, the
 * flash and the drawn outline, so what is shown and what kills agree.
 */
#include "game/lethal_lines/straight_fences.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/lethal_lines/electric_family.h"
#include "game/lethal_lines/hazard_code.h"

namespace straight_fences {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace hazard_code;

namespace {

struct Band {
    double x1, y1, x2, y2;
};

// slot::height is half the band's width: at 16, a horizontal fence at y = 300 is lethal from 284
// to 316 over the whole room width.
Band LethalBand(GameCode& code, Axis axis)
{
    const double height = code.Real(slot::height);
    if (axis == Axis::Horizontal) {
        const double y = code.BuiltinReal(var::y);
        return {0.0, y - height, code.BuiltinReal(var::room_width), y + height};
    }
    const double x = code.BuiltinReal(var::x);
    return {x - height, 0.0, x + height, code.BuiltinReal(var::room_height)};
}

bool BandHolds(GameCode& code, const Band& band, int32_t body)
{
    // The closing 0 and 1 ask GameMaker for a bounding-box test instead of a precise one, and
    // leave the calling fence itself out.
    return code.Call(fn::collision_rectangle, band.x1, band.y1, band.x2, band.y2, body, 0, 1).True();
}

int32_t Ticks(Axis axis) { return axis == Axis::Horizontal ? slot::line_xx : slot::line_yy; }

void DrawTicks(GameCode& code, Axis axis, double width)
{
    const int32_t ticks = Ticks(axis);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    for (double i = 0; Real_Less(i, code.Real(slot::max_lines)); i += 1.0) {
        const double at = Cell_ElementReal(code.Var(ticks), Element(i));
        // Width 0 picks the plain one-pixel line; the warm-up passes 3 to make the ticks stand
        // out.
        if (width > 0.0) {
            if (axis == Axis::Horizontal)
                code.Call(fn::draw_line_width, at, y - 4.0, at, y + 4.0, width);
            else
                code.Call(fn::draw_line_width, x - 4.0, at, x + 4.0, at, width);
        } else if (axis == Axis::Horizontal) {
            code.Call(fn::draw_line, at, y - 4.0, at, y + 4.0);
        } else {
            code.Call(fn::draw_line, x - 4.0, at, x + 4.0, at);
        }
    }
}

}  // namespace

void Create(GameCode& code, Axis axis)
{
    code.Line(1);
    code.Set(slot::state, "active");
    code.Line(2);
    code.Set(slot::height, 16.0);
    if (axis == Axis::Vertical) {
        code.Line(3);
        code.SetBuiltin(var::image_angle, 90.0);
    }
    code.Line(4);
    code.Set(slot::line_spacing, 5.0);
    code.Line(5);
    const double size = code.BuiltinReal(axis == Axis::Horizontal ? var::room_width : var::room_height);
    // Rounded up so that a last part-gap still gets its tick: a width of 1366 gives 273.2, so 274
    // ticks from 0 to 1365. The spacing must be set before this.
    code.Set(slot::max_lines, code.Call(fn::ceil, size / code.Real(slot::line_spacing)).value);
    code.Line(6);
    code.Set(slot::firing_active_timer, code.BuiltinReal(var::room_speed) / 8.0);
    code.Line(7);
    code.Set(slot::alpha, 0.3);
    code.Line(8);
    const int32_t ticks = Ticks(axis);
    for (double i = 0; Real_Less(i, code.Real(slot::max_lines)); i += 1.0)
        Cell_SetElement(code.Var(ticks), Element(i), i * code.Real(slot::line_spacing));
}

void Arm(GameCode& code)
{
    code.Line(1);
    code.Run(ksl_Script_electricfence_halfsec_playercollision);
}

void StartFiring(GameCode& code, Axis axis)
{
    code.Line(1);
    code.SetBuiltin(var::alarm, code.Real(slot::firing_active_timer), Element(1));
    code.Line(2);
    code.Set(slot::state, "firing");
    code.Line(3);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, ChooseFaderSound(code), 10, 0).value);
    code.Line(4);
    code.Set(slot::flash,
             code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_flash_rect).value);
    code.Line(5);
    const Band band = LethalBand(code, axis);
    // The corners are written after instance_create because the new instance's Create event has
    // already run inside that call and could not know them.
    const double flash = code.Real(slot::flash);
    Target_SetReal(flash, slot::x1, band.x1);
    Target_SetReal(flash, slot::y1, band.y1);
    Target_SetReal(flash, slot::x2, band.x2);
    Target_SetReal(flash, slot::y2, band.y2);
}

void Rearm(GameCode& code)
{
    code.Line(1);
    code.Set(slot::state, "active");
}

void Step(GameCode& code, Axis axis)
{
    code.Line(1);
    // This is the game's own state; the test below reads the fence's, where "active" means idle. A
    // fence still firing when the game leaves "active" hits nobody.
    if (!GameStateIs("active")) return;
    code.Line(2);
    if (!Cell_TextIs(code.Var(slot::state), "firing")) return;
    const Band band = LethalBand(code, axis);
    code.Line(3);
    if (BandHolds(code, band, obj::obj_player)) {
        code.Line(4);
        // Create leaves this slot unset, so it is filled before HitHead runs.
        code.Set(slot::player, double(obj::obj_player));
        code.Line(5);
        HitHead(code);
    }
    code.Line(7);
    if (BandHolds(code, band, obj::obj_gelShape_2)) HitHardBody(code);
    code.Line(9);
    if (BandHolds(code, band, obj::obj_player2)) HitSecondBodies(code, false);
}

void Draw(GameCode& code, Axis axis)
{
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::bulletColor));
    code.Line(2);
    if (Cell_TextIs(code.Var(slot::state), "firing")) {
        code.Set(slot::alpha, 1.0);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        DrawTicks(code, axis, 0.0);
        const Band band = LethalBand(code, axis);
        code.Call(fn::draw_rectangle, band.x1, band.y1, band.x2, band.y2, 1);
    } else if (Cell_TextIs(code.Var(slot::state), "warmup")) {
        code.Set(slot::alpha, 1.0);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        DrawTicks(code, axis, 3.0);
    } else {
        // Each branch rewrites alpha, so the 0.3 from Create lasts only until the first draw.
        code.Set(slot::alpha, 0.4);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        DrawTicks(code, axis, 0.0);
    }
}

}  // namespace straight_fences
