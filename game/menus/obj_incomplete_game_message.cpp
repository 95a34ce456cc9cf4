// The unfinished-game message, obj_incomplete_game_message: a full-screen picture that fades in
// slowly (invisible for a second, opaque after three), a chime after one second, and any key or
// the first or third face button of gamepad 0 back to the title room, from the first step on.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using namespace menu_input;

constexpr int32_t vk_anykey = 1;
constexpr int32_t gp_face3 = 32771;

}  // namespace

void ksl_Object_obj_incomplete_game_message_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_incomplete_game_message_Create_0");
    code.Line(1);
    SetAlarm(code, 0, RoomSpeed(code) * 1.0);
    code.Line(2);
    code.Set(slot::alpha, -0.5);
}

void ksl_Object_obj_incomplete_game_message_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_incomplete_game_message_Alarm_0");
    code.Line(1);
    PlaySound(code, game_sound::snd_chimechord, 0);
}

void ksl_Object_obj_incomplete_game_message_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_incomplete_game_message_Step_0");
    code.Line(1);
    if (KeyPressed(code, vk_anykey) || PadPressed(code, gp_face1) || PadPressed(code, gp_face3)) {
        code.Line(2);
        code.Call(fn::room_goto, game_room::room_intro);
    }
}

// The fade advances here, once per drawn frame.
void ksl_Object_obj_incomplete_game_message_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_incomplete_game_message_Draw_0");
    code.Line(1);
    code.Set(slot::alpha, code.Real(slot::alpha) + 1.0 / (RoomSpeed(code) * 2.0));
    code.Line(2);
    code.SetBuiltin(var::image_alpha, code.Real(slot::alpha));
    code.Line(3);
    code.Call(fn::draw_self);
}
