// The drawn texts that end by themselves (3.5 seconds after creation, with a string sound) and the
// titles' silent variant, which also draws its sprite through the ripple shader at the top of
// view 0 in its draw end event.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using namespace text_kit;

}  // namespace

void ksl_Object_obj_drawnText_fadeOut_parent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnText_fadeOut_parent_Create_0");
    code.Line(1);
    // Comes first because the inherited event sets defaults, text_active and sound among them,
    // which the lines after it and the title variant replace.
    code.Call(fn::event_inherited);
    code.Line(2);
    // 210 steps at 60 steps a second, counted from creation, so the delay and the fade-in are part
    // of the 3.5 seconds.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 3.5, Element(1));
    code.Line(3);
    code.Set(slot::text_active, 0.0);
}

void ksl_Object_obj_drawnText_fadeOut_parent_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnText_fadeOut_parent_Alarm_1");
    code.Line(1);
    // Only raises the flag. The inherited step event does the fading and then destroys the
    // instance and its ripple controller.
    code.Set(slot::fade_out, 1.0);
    code.Line(2);
    if (code.True(slot::sound))
        code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_string1_6, 100, false).value);
}

void ksl_Object_obj_drawnText_fadeOut_parent_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnText_fadeOut_parent_Step_0");
    code.Line(1);
    code.Call(fn::event_inherited);
}

void ksl_Object_obj_drawnTitle_fadeOut_parent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnTitle_fadeOut_parent_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    // Must follow the inherited call, as obj_drawnText_parent's create event sets sound to 1. Both
    // alarm events test this flag when they fire, so clearing it here silences the opening and the
    // closing sound.
    code.Set(slot::sound, 0.0);
}

void ksl_Object_obj_drawnTitle_fadeOut_parent_Draw_73(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_drawnTitle_fadeOut_parent_Draw_73");
    code.Line(1);
    code.Call(fn::shader_set, shd_ripple);
    code.Line(2);
    SetRippleUniformsWithCentre(code, code.Real(slot::con), code.Real(slot::alpha));
    code.Line(3);
    const double viewWidth = code.BuiltinReal(var::view_wview, Element(0));
    const double viewHeight = code.BuiltinReal(var::view_hview, Element(0));
    // The place is worked out from view 0 in each draw, so the title stays put on screen while the
    // view scrolls. With the view at x = 400 and 1280 wide, the sprite is drawn at x = 1040 and
    // scaled by 0.44. The 150 is a distance in room units from the view's top edge and is not
    // scaled.
    code.Call(fn::draw_sprite_ext, code.Builtin(var::sprite_index), 0,
              code.BuiltinReal(var::view_xview, Element(0)) + viewWidth / 2,
              code.BuiltinReal(var::view_yview, Element(0)) + 150, 0.66 * viewWidth / 1920, 0.66 * viewHeight / 1080, 0,
              c_white, code.Var(slot::alpha));
    code.Line(4);
    code.Call(fn::shader_reset);
}
