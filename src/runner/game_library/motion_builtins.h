#pragma once
// The motion built-ins of the calling instance (move_*, place_*, motion_*, distance_* and path_*)
// and the motion-planning built-ins (mp_*). A handler called without self, or with fewer
// arguments than it reads, does nothing.
#include <cstdint>

class CInstance;

// Registers move_random up to path_end in the family's fixed order.
void MotionBuiltins_Register();
// Registers mp_linear_step up to mp_grid_to_ds_grid in the family's fixed order.
void MotionPlanningBuiltins_Register();

// The distance between two instances' bounding boxes (0 when they touch or overlap); 1000000 when
// a is missing, is b, or is marked for destruction or deactivated.
float Instance_BoxDistance(CInstance* a, CInstance& b);
