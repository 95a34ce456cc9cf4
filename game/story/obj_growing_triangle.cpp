// obj_growing_triangle closes the triangle prince's level: a turning triangle outline grows from
// where the prince fell; once the level controller arms it, it shrinks view 0 step by step and
// moves on to room_lineplay, where it regrows at the room's centre with spokes and moves on to
// room_art3 when the completion sound has stopped. At any other room start it removes itself.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = story_asset;
using namespace story_code;

constexpr double kPrLinestrip = 3;
constexpr double kPrTrianglefan = 6;
constexpr double kBmNormal = 0;
constexpr double kRed = 255;

// The distance is the instance's current length, so shapes built from this pair grow with it.
// Angles are degrees counter-clockwise from the right: length 200 at angle 90 leaves x unchanged,
// and VertexY gives y - 200, straight above.
double VertexX(GameCode& code, double angle)
{
    return code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, code.Var(slot::length), angle).Real();
}

double VertexY(GameCode& code, double angle)
{
    return code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, code.Var(slot::length), angle).Real();
}

void Vertex(GameCode& code, double angle) { code.Call(fn::draw_vertex, VertexX(code, angle), VertexY(code, angle)); }

void Spoke(GameCode& code, double angle)
{
    code.Call(fn::draw_line, code.BuiltinReal(var::x), code.BuiltinReal(var::y), VertexX(code, angle),
              VertexY(code, angle));
}

// With Create's 3 vertices the step is 120 degrees. It is called only inside loops that run while
// n is below max_vertices, so the divisor is above zero there.
double AngleStep(GameCode& code) { return 360 / code.Real(slot::max_vertices); }

bool InRoom(GameCode& code, int32_t room) { return Real_Equal(code.BuiltinReal(var::room), room); }

HeldValue Player1Colour() { return HeldValue(Global_Cell(global::first_colour + palette::player1Color)); }

}  // namespace

void ksl_Object_obj_growing_triangle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_triangle_Create_0");
    code.Line(1);
    code.Set(slot::length, 0.0);
    code.Set(slot::grow_max, 200.0);
    // At 60 steps a second this is 200 / 600, a third of a pixel per step, so full size takes ten
    // seconds. It is worked out once; the regrowth in room_lineplay uses the same value.
    code.Set(slot::grow_increment, code.Real(slot::grow_max) / (code.BuiltinReal(var::room_speed) * 10));
    code.Set(slot::rot, 0.0);
    code.Set(slot::rot_speed, 0.4);
    code.Set(slot::max_vertices, 3.0);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::tri_outline, 0.0);
    code.Set(slot::complete, 0.0);
    code.Line(2);
    code.Set(slot::zoom_multiplier, 1.0);
    // 0.08 to 0.045 is the 16:9 ratio of 1920 to 1080, so the view keeps its shape while it
    // shrinks. Changing one number of a pair would stretch the picture.
    code.Set(slot::width_growth, 0.08 * code.Real(slot::zoom_multiplier));
    code.Set(slot::height_growth, 0.045 * code.Real(slot::zoom_multiplier));
    code.Set(slot::wv, 1920.0);
    code.Set(slot::hv, 1080.0);
    code.Line(3);
    code.Set(slot::rad, 0.0);
    code.Set(slot::merge_val, 0.0);
    code.Set(slot::alpha_fill, 0.0);
}

void ksl_Object_obj_growing_triangle_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_triangle_Step_0");
    code.Line(1);
    if (Real_Less(code.Real(slot::length), code.Real(slot::grow_max)))
        code.Set(slot::length, code.Real(slot::length) + code.Real(slot::grow_increment));
    code.Line(2);
    code.Set(slot::rot, code.Real(slot::rot) + code.Real(slot::rot_speed));
    // Keeps rot between -360 and 360: 359.8 + 0.4 becomes 360.2 and wraps to 0.2. With the
    // positive speed from Create only this test can fire; the next one serves a negative speed.
    if (!Real_Less(code.Real(slot::rot), 360)) code.Set(slot::rot, code.Real(slot::rot) - 360);
    if (!Real_Above(code.Real(slot::rot), -360)) code.Set(slot::rot, code.Real(slot::rot) + 360);
    code.Line(3);
    // The growth values are taken before the multiplier rises, so the first armed step cuts 0.08
    // from the width, the second 0.08 * 1.026, and the zoom gathers speed. The view is written
    // before wv and hv are reduced, so that first step still shows 1920 by 1080. The width falls
    // below 5 after about 1,320 steps, 22 seconds at 60 a second.
    if (code.True(slot::complete) && InRoom(code, game_room::room_triangleprince)) {
        code.Line(4);
        code.Set(slot::width_growth, 0.08 * code.Real(slot::zoom_multiplier));
        code.Set(slot::height_growth, 0.045 * code.Real(slot::zoom_multiplier));
        code.Line(5);
        code.Set(slot::zoom_multiplier, code.Real(slot::zoom_multiplier) + 0.026);
        code.Line(6);
        code.SetBuiltin(var::view_wview, code.Real(slot::wv), Element(0));
        code.SetBuiltin(var::view_hview, code.Real(slot::hv), Element(0));
        code.Line(7);
        code.Set(slot::wv, code.Real(slot::wv) - code.Real(slot::width_growth));
        code.Set(slot::hv, code.Real(slot::hv) - code.Real(slot::height_growth));
        code.Line(8);
        if (Real_Less(View(code, var::view_wview), 5)) code.Call(fn::room_goto_next);
    }
    code.Line(9);
    // Alarm 0 starts the sound unlooped, so it ends by itself. It must already be playing when
    // room_lineplay begins, because the first step that finds it silent moves on.
    if (InRoom(code, asset::room_lineplay) && !code.Call(fn::audio_is_playing, asset::snd_trianglecompletion).True())
        code.Call(fn::room_goto_next);
}

void ksl_Object_obj_growing_triangle_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_triangle_Alarm_0");
    code.Line(1);
    code.Call(fn::audio_play_sound, asset::snd_trianglecompletion, 50, false);
    code.Line(2);
    code.Call(fn::instance_create, 0, 0, game_object::obj_radial_blur_completion);
}

void ksl_Object_obj_growing_triangle_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_triangle_Alarm_1");
    code.Line(1);
    // From here on Draw adds a spoke for each vertex inside its outline loop. The room-start event
    // sets this alarm for five seconds into room_lineplay.
    code.Set(slot::tri_outline, 1.0);
}

void ksl_Object_obj_growing_triangle_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_triangle_Other_4");
    code.Line(1);
    if (!InRoom(code, asset::room_lineplay)) {
        code.Call(fn::instance_destroy);
        // instance_destroy does not end the running event; without this return the instance would
        // still be moved and its alarm set.
        return;
    }
    code.Line(2);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) * 0.5);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) * 0.5);
    // Only length starts over. rot turns on from its last value, and complete, rad, merge_val and
    // alpha_fill carry over, so Draw goes on with the fill if it was armed.
    code.Set(slot::length, 0.0);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 5, Element(1));
}

void ksl_Object_obj_growing_triangle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_growing_triangle_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, Player1Colour());
    code.Line(2);
    code.Call(fn::draw_primitive_begin, kPrLinestrip);
    // i is the running angle and n the vertex count. A spoke drawn after the increment uses 120,
    // 240 and 360, which still meets all three corners.
    code.Set(slot::i, 0.0);
    for (int n = 0; Real_Less(n, code.Real(slot::max_vertices)); ++n) {
        Vertex(code, code.Real(slot::i) + code.Real(slot::rot));
        code.Set(slot::i, code.Real(slot::i) + AngleStep(code));
        if (code.True(slot::tri_outline)) Spoke(code, code.Real(slot::i) + code.Real(slot::rot));
    }
    // A line strip does not close itself, so the first corner is sent again.
    Vertex(code, code.Real(slot::rot));
    code.Call(fn::draw_primitive_end);
    code.Line(3);
    if (InRoom(code, asset::room_lineplay)) {
        code.Set(slot::i, 0.0);
        for (int n = 0; Real_Less(n, code.Real(slot::max_vertices)); ++n) {
            Spoke(code, code.Real(slot::i) + code.Real(slot::rot));
            code.Set(slot::i, code.Real(slot::i) + AngleStep(code));
        }
    }
    code.Line(4);
    if (code.True(slot::complete)) {
        code.Call(fn::draw_set_blend_mode, kBmNormal);
        code.Call(fn::draw_set_alpha, 1);
        code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Var(slot::rad), true);
        code.Call(fn::draw_set_colour, code.Call(fn::merge_color, Player1Colour(), kRed, code.Var(slot::merge_val)));
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha_fill));
        // A fan needs no repeated corner: three vertices already make the filled triangle.
        code.Call(fn::draw_primitive_begin, kPrTrianglefan);
        code.Set(slot::i, 0.0);
        for (int n = 0; Real_Less(n, code.Real(slot::max_vertices)); ++n) {
            Vertex(code, code.Real(slot::i) + code.Real(slot::rot));
            code.Set(slot::i, code.Real(slot::i) + AngleStep(code));
        }
        code.Call(fn::draw_primitive_end);
        // The whole view is tinted at a quarter of the fill's opacity: 0.8 on the triangle gives
        // 0.2 here.
        code.Call(fn::draw_set_alpha, code.Real(slot::alpha_fill) / 4);
        const double viewX = View(code, var::view_xview);
        const double viewY = View(code, var::view_yview);
        code.Call(fn::draw_rectangle, viewX - 30, viewY - 30, viewX + View(code, var::view_wview) + 30,
                  viewY + View(code, var::view_hview) + 30, false);
    }
    code.Line(5);
    // Puts back the game's blend mode, which the complete branch replaced with normal blending.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
