#include "runner/app/game_pass.h"

#include "runner/app/engine_state.h"
#include "runner/app/frame_tick.h"
#include "runner/load/game_options.h"
#include "runner/app/main_loop.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/input/input_frame.h"
#include "runner/instances/collision_tree.h"
#include "runner/rooms/game_save.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/tile_maps.h"
#include "runner/rooms/view_cameras.h"
#include "io/ini_file.h"
#include "runner/instances/instances_state.h"
#include "runner/instances/motion_grid.h"
#include "runner/load/load_state.h"
#include "runner/objects/objects_state.h"
#include "runner/rooms/rooms_state.h"

namespace {

struct GamePass;
GamePass* g_pass = nullptr;   // the pass that lives; null between passes

// Made when a slot is read with no pass living; the program and tests begin passes explicitly.
void MakePassIfNone();

}  // namespace

constinit PassSlot<LoadState> LoadPass{MakePassIfNone};
constinit PassSlot<InstancesState> InstancesPass{MakePassIfNone};
constinit PassSlot<RoomsState> RoomsPass{MakePassIfNone};
constinit PassSlot<ObjectsState> ObjectsPass{MakePassIfNone};

namespace {

struct GamePass {
    LoadState load;
    InstancesState instances;
    RoomsState rooms;
    ObjectsState objects;

    GamePass()
    {
        LoadPass.Bind(&load);
        InstancesPass.Bind(&instances);
        RoomsPass.Bind(&rooms);
        ObjectsPass.Bind(&objects);
    }
    GamePass(const GamePass&) = delete;
    GamePass& operator=(const GamePass&) = delete;
    ~GamePass()
    {
        LoadPass.Bind(nullptr);
        InstancesPass.Bind(nullptr);
        RoomsPass.Bind(nullptr);
        ObjectsPass.Bind(nullptr);
    }
};

void MakePassIfNone()
{
    if (g_pass != nullptr) return;
    g_pass = new GamePass;
    InstancesState_Begin();
}

// What the pass holds that reaches into other areas is released first, in the order the areas
// need, beside the runner areas whose state is not yet the pass's.
void ReleasePass()
{
    FrameTick_Reset();
    MainLoop_ResetState();
    Input_ResetState();
    LoadState_Release();
    Option_SetDefaults();
    // Rooms before objects: deleting a room's instances takes them out of their objects' lists.
    RoomsState_Release();
    RoomRender_ResetState();
    ViewCameras_ResetState();
    TileMaps_ResetState();
    LayerModel_ResetState();
    // After the rooms: deleting their instances takes them out of the tree's lists.
    CollisionTreeState_Reset();
    GameSaveState_Reset();
    HighScoreState_Reset();
    SplashSettings_Reset();
    ObjectsState_Release();
    DialogState_Reset();
    WindowViews_ResetState();
}

}  // namespace

void GamePass_Begin()
{
    GamePass_End();
    MakePassIfNone();
}

void GamePass_End()
{
    // Reading the pass's state makes a pass when none lives, so the releases always find one.
    ReleasePass();
    GamePass* ending = g_pass;
    g_pass = nullptr;
    delete ending;
    Engine_ResetState();
}

bool GamePass_Live() { return g_pass != nullptr; }
