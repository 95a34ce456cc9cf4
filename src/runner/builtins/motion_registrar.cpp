#include "runner/builtins/game_registrar.h"
#include "runner/builtins/motion_builtins.h"

// move_random .. path_end, then mp_linear_step .. mp_grid_to_ds_grid.
void Motion_RegisterBuiltins()
{
    MotionBuiltins_Register();
    MotionPlanningBuiltins_Register();
}
