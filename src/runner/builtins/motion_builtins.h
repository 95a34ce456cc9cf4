#pragma once
// The motion built-ins of the calling instance (move_*, place_snapped, motion_* and path_*) and
// the motion-planning built-ins (mp_*). A handler called without self, or with fewer arguments
// than it reads, does nothing.

// Registers move_random up to path_end in the family's fixed order (with the query family's
// place_free, place_empty, place_meeting, distance_to_point and distance_to_object among them).
void MotionBuiltins_Register();
// Registers mp_linear_step up to mp_grid_to_ds_grid in the family's fixed order.
void MotionPlanningBuiltins_Register();
