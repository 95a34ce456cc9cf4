// postprocess: renders the game at twice the window's size and draws the application surface to
// the window itself through the halving shader, in place of the runner's own copy; it also keeps
// an anti-aliasing switch and strength that three keys change.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

constexpr int32_t kHalfSizeShader = 1;     // sh_halfsize
constexpr int32_t kSharpenShader = 3;      // shd_smaa_sharper

}  // namespace

void ksl_Object_postprocess_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_postprocess_Create_0");
    code.Line(1);
    code.Call(fn::application_surface_draw_enable, false);
    code.Line(2);
    code.Set(slot::sha_rubyTextureSize, code.Call(fn::shader_get_uniform, kSharpenShader, "rubyTextureSize").value);
    code.Line(3);
    code.Set(slot::fxaa_on, 1.0);
    code.Line(4);
    code.Set(slot::fxaa_strength, 4.0);
}

void ksl_Object_postprocess_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_postprocess_Destroy_0");
    code.Line(1);
    code.Call(fn::application_surface_draw_enable, true);
}

void ksl_Object_postprocess_Draw_77(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_postprocess_Draw_77");
    const HeldValue surface = code.Builtin(var::application_surface);
    code.Line(1);
    code.Call(fn::surface_resize, surface, 2 * Global_Real(global::game_window_width),
              2 * Global_Real(global::game_window_height));
    code.Line(2);
    code.Call(fn::shader_set, kHalfSizeShader);
    code.Line(3);
    code.Call(fn::draw_surface, surface, 0, 0);
    code.Line(4);
    code.Call(fn::shader_reset);
}

// The GUI layer draws nothing of its own.
void ksl_Object_postprocess_Draw_64(CInstance*, CInstance*) {}

void ksl_Object_postprocess_KeyPress_39(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_postprocess_KeyPress_39");
    code.Line(1);
    code.Set(slot::fxaa_strength, code.Call(fn::min, 10, code.Real(slot::fxaa_strength) + 1).value);
}

void ksl_Object_postprocess_KeyPress_37(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_postprocess_KeyPress_37");
    code.Line(1);
    code.Set(slot::fxaa_strength, code.Call(fn::max, 0, code.Real(slot::fxaa_strength) - 1).value);
}

void ksl_Object_postprocess_KeyPress_32(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_postprocess_KeyPress_32");
    code.Line(1);
    code.Set(slot::fxaa_on, code.True(slot::fxaa_on) ? 0.0 : 1.0);
}
