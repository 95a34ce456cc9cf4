// obj_turret_evenshot_mult: the even-shot turret. It aims at the nearer body for three seconds, then
// jumps its barrel 30 degrees to one side and sweeps back across in 6-degree steps for 0.9 seconds,
// one bullet every tenth step run. Its step runs twice a frame outside rooms of speed 120.
#include "game/foundation/compiled_entries.h"
#include "game/turrets/even_shot_code.h"

void ksl_Object_obj_turret_evenshot_mult_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_mult_Create_0");
    turret_code::EvenShotCreate(code);
}

void ksl_Object_obj_turret_evenshot_mult_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_mult_Alarm_1");
    turret_code::EvenShotStartFiring(code);
}

void ksl_Object_obj_turret_evenshot_mult_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_mult_Alarm_0");
    turret_code::EvenShotStopFiring(code);
}

void ksl_Object_obj_turret_evenshot_mult_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_mult_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_turret_evenshot_mult_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_mult_Step_0");
    turret_code::EvenShotStep(code, {.wrapSeconds = 35, .shotSpeed = 1});
}

void ksl_Object_obj_turret_evenshot_mult_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_evenshot_mult_Draw_0");
    turret_code::EvenShotDraw(code);
}
