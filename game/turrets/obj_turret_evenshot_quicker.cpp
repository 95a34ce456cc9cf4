// obj_turret_evenshot_quicker: the even-shot turret with faster bullets (speed 2) and a step count
// that wraps at room_speed x 15 instead of x 35; otherwise as obj_turret_evenshot_mult.
#include "game/foundation/compiled_entries.h"
#include "game/turrets/even_shot_code.h"

// The events of this turret hold no logic of their own: each wraps the instance in a GameCode
// under its event's name and hands it to the shared even-shot code.
void ksl_Object_obj_turret_evenshot_quicker_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_quicker_Create_0");
    turret_code::EvenShotCreate(code);
}

// Alarm 1 opens the firing phase and alarm 0 closes it, so the numbers run against the order of
// the phases.
void ksl_Object_obj_turret_evenshot_quicker_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_quicker_Alarm_1");
    turret_code::EvenShotStartFiring(code);
}

void ksl_Object_obj_turret_evenshot_quicker_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_quicker_Alarm_0");
    turret_code::EvenShotStopFiring(code);
}

void ksl_Object_obj_turret_evenshot_quicker_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_quicker_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_turret_evenshot_quicker_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_quicker_Step_0");
    // At room speed 60 the count wraps at 60 x 15 = 900 step runs; with two runs a frame that is
    // about 7.5 seconds. These two values are what sets this turret apart.
    turret_code::EvenShotStep(code, {.wrapSeconds = 15, .shotSpeed = 2});
}

void ksl_Object_obj_turret_evenshot_quicker_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_quicker_Draw_0");
    turret_code::EvenShotDraw(code);
}
