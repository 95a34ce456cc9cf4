// obj_secret_gradient_controller: the black veil of the tall secret rooms, as dark as the player is
// deep (y / 4500); at full darkness room_art2 leads to the first brain room and room_art3 to the
// second. In room_art2 it also fades out the path spawner's emitter over six seconds once the
// spawner has started it.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace room = game_room;
using namespace story_code;

// Compares the current room, so one controller object can serve both secret rooms with different
// exits.
bool InRoom(GameCode& code, int32_t index) { return Real_Equal(code.BuiltinReal(var::room), index); }

}  // namespace

void ksl_Object_obj_secret_gradient_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_secret_gradient_controller_Create_0");
    code.Line(1);
    code.Set(slot::alpha, 0.0);
    // gain is this controller's own copy of the emitter's volume. It is lowered from 1 and then
    // passed on, and is not read back from the emitter.
    code.Set(slot::gain, 1.0);
    code.Set(slot::emitter_spawned, 0.0);
}

void ksl_Object_obj_secret_gradient_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_secret_gradient_controller_Step_0");
    code.Line(1);
    // With no player in the room the alpha keeps its last value and the veil stays as dark as it
    // was. A player at y 2250 gives 2250 / 4500 = 0.5.
    if (code.Call(fn::instance_exists, obj::obj_player).True())
        code.Set(slot::alpha, Target_GetBuiltin(obj::obj_player, var::y).Real() / 4500);
    code.Line(2);
    // Full darkness means a depth of 4500 or more. In rooms other than these two the screen is
    // simply black and nothing is left.
    if (!Real_Less(code.Real(slot::alpha), 1)) {
        code.Line(3);
        if (InRoom(code, room::room_art2)) code.Call(fn::room_goto, room::room_brain_exploration_1);
        code.Line(4);
        if (InRoom(code, room::room_art3)) code.Call(fn::room_goto, room::room_brain_exploration_2);
    }
    code.Line(5);
    // The spawner's emitter slot is read only after emitter_spawned says it has been started, and
    // the emitter is then checked for existence before its gain is touched.
    if (!InRoom(code, room::room_art2) || !code.True(slot::emitter_spawned)) return;
    const HeldValue emitter = Target_Get(obj::obj_path_multi, slot::s_emit);
    if (!code.Call(fn::audio_emitter_exists, emitter).True()) return;
    code.Line(6);
    if (Real_Above(code.Real(slot::gain), 0)) {
        // A six-second fade: 1/360 per step at 60 steps per second. The last step may land a
        // little under zero, after which the test above ends the fade.
        code.Set(slot::gain, code.Real(slot::gain) - 1 / (code.BuiltinReal(var::room_speed) * 6));
        code.Call(fn::audio_emitter_gain, Target_Get(obj::obj_path_multi, slot::s_emit), code.Var(slot::gain));
    }
}

void ksl_Object_obj_secret_gradient_controller_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_secret_gradient_controller_Draw_0");
    code.Line(1);
    // The veil needs normal blending to darken by its alpha, whatever mode the game is using. The
    // global mode and an alpha of 1 are put back at the end, so later drawing is not affected.
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::draw_set_colour, 0);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    const double left = View(code, var::view_xview);
    const double top = View(code, var::view_yview);
    // The rectangle is built from the view's corner and size, so it covers what is visible at any
    // depth in the tall room.
    code.Call(fn::draw_rectangle, left, top, left + View(code, var::view_wview), top + View(code, var::view_hview), false);
    code.Line(3);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Call(fn::draw_set_alpha, 1);
}
