#include "runner/app/runner_state.h"

#include "runner/app/frame_tick.h"
#include "runner/load/game_options.h"
#include "runner/app/main_loop.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/input/input_frame.h"
#include "runner/instances/collision_tree.h"
#include "runner/instances/instances_state.h"
#include "runner/load/load_state.h"
#include "runner/objects/objects_state.h"
#include "runner/rooms/game_save.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/rooms_state.h"
#include "runner/rooms/tile_maps.h"
#include "runner/rooms/view_cameras.h"

void Runner_ResetState()
{
    FrameTick_Reset();
    MainLoop_ResetState();
    Input_ResetState();
    Load_ResetState();
    Option_SetDefaults();
    InstancesState_Reset();
    // Rooms before objects: deleting a room's instances takes them out of their objects' lists.
    RoomsState_Reset();
    RoomRender_ResetState();
    ViewCameras_ResetState();
    TileMaps_ResetState();
    LayerModel_ResetState();
    // After the rooms: deleting their instances takes them out of the tree's lists.
    CollisionTreeState_Reset();
    GameSaveState_Reset();
    HighScoreState_Reset();
    SplashSettings_Reset();
    ObjectsState_Reset();
    DialogState_Reset();
    WindowViews_ResetState();
}
