// obj_level_complete_controller, made beside the death message, owns four audio emitters for as
// long as it lives and frees them when it goes or its room ends. Its two alarms run one after the
// other and start no sound; it draws nothing.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr int32_t kEmitters[] = {slot::s_emit1, slot::s_emit1 + 1, slot::s_emit1 + 2, slot::s_emit1 + 3};

void FreeEmitters(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    for (const int32_t emitter : kEmitters) code.Call(fn::audio_emitter_free, code.Var(emitter));
}

}  // namespace

void ksl_Object_obj_level_complete_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_complete_controller_Create_0");
    code.Line(1);
    for (const int32_t emitter : kEmitters) code.Set(emitter, code.Call(fn::audio_emitter_create).value);
    code.Line(2);
    const double speed = code.BuiltinReal(var::room_speed);
    code.SetBuiltin(var::alarm, code.Call(fn::random_range, speed * 30.0, speed * 50.0).Real(), Element(0));
}

void ksl_Object_obj_level_complete_controller_Destroy_0(CInstance* self, CInstance* other)
{
    FreeEmitters(self, other, "ksl_Object_obj_level_complete_controller_Destroy_0");
}

void ksl_Object_obj_level_complete_controller_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_complete_controller_Alarm_0");
    code.Line(1);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 4.0, Element(1));
}

// The second alarm, the step and the draw have no statements: the object only holds its emitters.
void ksl_Object_obj_level_complete_controller_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_complete_controller_Alarm_1");
    code.Line(1);
}

void ksl_Object_obj_level_complete_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_complete_controller_Step_0");
    code.Line(1);
}

void ksl_Object_obj_level_complete_controller_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_complete_controller_Draw_0");
    code.Line(1);
}

void ksl_Object_obj_level_complete_controller_Other_5(CInstance* self, CInstance* other)
{
    FreeEmitters(self, other, "ksl_Object_obj_level_complete_controller_Other_5");
}
