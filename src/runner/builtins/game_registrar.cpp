/*
 * Enters the motion, collision, instance, room, game and containment built-ins into the function
 * table. Two constant tables here hold the name, handler and argument count of the middle part,
 * while the outer blocks come from their own registration functions. One entry depends on the
 * loaded game, so the load state is read between the two tables. The sequence of calls in the
 * registration function is what fixes the order of the rows.
 */
#include "runner/builtins/game_registrar.h"

#include "core/builtin_registry.h"
#include "runner/instances/activation_changes.h"
#include "runner/load/game_header.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/builtins/deactivation_builtins.h"
#include "runner/builtins/instance_builtins.h"
#include "runner/builtins/room_game_builtins.h"
#include "runner/load/load_state.h"

namespace {

// The rows between the motion and the containment blocks, in their fixed order. instance_create
// is left out in version-2 mode, where scripts create instances on layers or at a depth.
constexpr BuiltinRow kQueryRows[] = {
    {"collision_point", Builtin_collision_point, 5},
    {"collision_rectangle", Builtin_collision_rectangle, 7},
    {"collision_circle", Builtin_collision_circle, 6},
    {"collision_ellipse", Builtin_collision_ellipse, 7},
    {"collision_line", Builtin_collision_line, 7},
    {"instance_find", Builtin_instance_find, 2},
    {"instance_exists", Builtin_instance_exists, 1},
    {"instance_number", Builtin_instance_number, 1},
    {"instance_position", Builtin_instance_position, 3},
    {"instance_nearest", Builtin_instance_nearest, 3},
    {"instance_furthest", Builtin_instance_furthest, 3},
    {"instance_place", Builtin_instance_place, 3},
};

// These rows follow the place of instance_create, which is why they are a table of their own: the
// conditional row goes between instance_place and instance_create_depth.
constexpr BuiltinRow kInstanceRows[] = {
    {"instance_create_depth", Builtin_instance_create_depth, 4},
    {"instance_create_layer", Builtin_instance_create_layer, 4},
    {"instance_copy", Builtin_instance_copy, 1},
    {"instance_change", Builtin_instance_change, 2},
    {"instance_destroy", Builtin_instance_destroy, 0},
    {"instance_sprite", Builtin_instance_sprite, 1},
    {"position_empty", Builtin_position_empty, 2},
    {"position_meeting", Builtin_position_meeting, 3},
    {"position_destroy", Builtin_position_destroy, 2},
    {"position_change", Builtin_position_change, 4},
    {"instance_id_get", Builtin_instance_id_get, 1},
    {"instance_deactivate_all", Builtin_instance_deactivate_all, 1},
    {"instance_deactivate_object", Builtin_instance_deactivate_object, 1},
    {"instance_deactivate_region", Builtin_instance_deactivate_region, 6},
    {"instance_activate_all", Builtin_instance_activate_all, 0},
    {"instance_activate_object", Builtin_instance_activate_object, 1},
    {"instance_activate_region", Builtin_instance_activate_region, 5},
    {"room_goto", Builtin_room_goto, 1},
    {"room_goto_previous", Builtin_room_goto_previous, 0},
    {"room_goto_next", Builtin_room_goto_next, 0},
    {"room_previous", Builtin_room_previous, 1},
    {"room_next", Builtin_room_next, 1},
    {"room_restart", Builtin_room_restart, 0},
    {"game_end", Builtin_game_end, 0},
    {"game_restart", Builtin_game_restart, 0},
    {"game_load", Builtin_game_load, 1},
    {"game_save", Builtin_game_save, 1},
    {"game_save_buffer", Builtin_game_save_buffer, 1},
    {"game_load_buffer", Builtin_game_load_buffer, 1},
    {"transition_define", Builtin_transition_define, 2},
    {"transition_exists", Builtin_transition_exists, 1},
    {"sleep", Builtin_sleep, 1},
};

}  // namespace

// Must run after the load state has its final layerModelActive value, because the choice made here
// is not revisited later in this function.
void Game_RegisterBuiltins()
{
    ActivationChanged_Connect();
    Motion_RegisterBuiltins();
    Code_Function_RegisterRows(kQueryRows);
    // With the layer model active the name is not registered here at all, and
    // instance_create_depth and instance_create_layer remain. Otherwise it becomes the thirteenth
    // row after the motion block, behind the twelve query rows.
    if (!LoadState_Get().layerModelActive)
        Code_Function_Register("instance_create", Builtin_instance_create, 3);
    Code_Function_RegisterRows(kInstanceRows);
    Containment_RegisterBuiltins();
}
