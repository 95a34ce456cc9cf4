// obj_electric_rectangle: a one-shot zap. Born warming up (with its sound), it fires a second later,
// hits every body inside the 320-pixel square centred on it in that one step, draws the square's
// outline and destroys itself in the same frame's draw.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/lethal_lines/electric_family.h"
#include "game/lethal_lines/hazard_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;
using namespace hazard_code;

// Tests a single point of the body, BodyX and BodyY, against a square of half side rad about the
// instance: at x 500 with rad 160 it spans 340 to 660. The caller checks that the body exists
// first.
bool InsideSquare(GameCode& code, int32_t body)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double rad = code.Real(slot::rad);
    return code.Call(fn::point_in_rectangle, BodyX(body), BodyY(body), x - rad, y - rad, x + rad, y + rad).True();
}

}  // namespace

// The shared ring setup runs first and the state is then set to "warmup", so this zap needs no
// touch to set it off.
void ksl_Object_obj_electric_rectangle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electric_rectangle_Create_0");
    electric_family::CreateFenceRing(code, 160.0);
    code.Line(6);
    // One second counted in steps, 60 at a room_speed of 60. Alarm 0 is loaded with it below, and
    // its event starts the firing.
    code.Set(slot::firing_timer, code.BuiltinReal(var::room_speed) * 1.0);
    code.Line(7);
    code.Set(slot::state, "warmup");
    code.Line(8);
    code.SetBuiltin(var::alarm, code.Real(slot::firing_timer), Element(0));
    code.Line(9);
    code.Set(slot::audio,
             code.Call(fn::audio_play_sound, code.Call(fn::choose, lethal_asset::snd_bullet, snd::snd_bullet2), 10, 0).value);
    code.Line(10);
    // The pitch is picked between 0.6 and 1.6 and applied to the handle just stored in audio, so
    // the sound has to be started before this call.
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.6, 1.6));
}

void ksl_Object_obj_electric_rectangle_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electric_rectangle_Alarm_0");
    electric_family::StartFiringWithFlashCircle(code);
}

void ksl_Object_obj_electric_rectangle_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electric_rectangle_Alarm_1");
    electric_family::Rearm(code);
}

// The hit tests run in the step where state is "firing", ahead of the draw that destroys the
// instance. If the game state is not "active" in that step the early return skips the hits, while
// the draw still removes the instance.
void ksl_Object_obj_electric_rectangle_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electric_rectangle_Step_0");
    code.Line(1);
    if (!GameStateIs("active") || !Cell_TextIs(code.Var(slot::state), "firing")) return;
    code.Line(2);
    if (Exists(code, obj::obj_player) && InsideSquare(code, obj::obj_player)) {
        code.Line(3);
        code.Set(slot::player, double(obj::obj_player));
        code.Line(4);
        HitHead(code);
    }
    code.Line(6);
    // The three bodies are tested independently, so one step can hit several of them.
    if (Exists(code, obj::obj_gelShape_2) && InsideSquare(code, obj::obj_gelShape_2)) HitHardBody(code);
    code.Line(8);
    if (Exists(code, obj::obj_player2) && InsideSquare(code, obj::obj_player2)) HitSecondBodies(code, false);
}

void ksl_Object_obj_electric_rectangle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electric_rectangle_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global_slot::first_colour + palette::dots_lines_color));
    code.Line(2);
    // The state picks the alpha slot: 1.0 while firing or warming up, 0.3 otherwise. The outline
    // belongs to firing alone.
    if (Cell_TextIs(code.Var(slot::state), "firing")) {
        code.Set(slot::alpha, 1.0);
        const double x = code.BuiltinReal(var::x);
        const double y = code.BuiltinReal(var::y);
        const double rad = code.Real(slot::rad);
        code.Call(fn::draw_rectangle, x - rad, y - rad, x + rad, y + rad, 1);
        // Marked for removal; the event goes on and draws the ring.
        code.Call(fn::instance_destroy);
    } else if (Cell_TextIs(code.Var(slot::state), "warmup")) {
        code.Set(slot::alpha, 1.0);
    } else {
        code.Set(slot::alpha, 0.3);
    }
    // Comes after the branches because the ticks are drawn at the alpha they have just chosen.
    electric_family::DrawTicksAtAlpha(code, electric_family::FenceRing());
}
