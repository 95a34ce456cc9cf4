/*
 * Keeps the runner's state for one run of a game in a single heap object and points a global slot
 * at each part of it, which is how other code reaches that state. GamePass_Begin ends the living
 * pass and makes a fresh one; GamePass_End releases what the state holds, destroys it and then
 * resets the areas below the runner. Reading a slot while no pass lives makes one on demand. The
 * pointer to the living pass is kept in the process record, outside the pass, so it outlasts each
 * one.
 */
#include "runner/app/game_pass.h"

#include "core/instance.h"
#include "io/ini_file.h"
#include "runner/app/engine_state.h"
#include "runner/app/frame_tick_state.h"
#include "runner/app/main_loop.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_layer_state.h"
#include "runner/instances/collision_tree.h"
#include "runner/instances/instances_state.h"
#include "runner/instances/motion_grid.h"
#include "runner/load/game_options.h"
#include "runner/load/load_state.h"
#include "runner/load/runner_process.h"
#include "runner/load/frame_timer.h"
#include "runner/objects/objects_state.h"
#include "runner/rooms/game_save.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_records.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/rooms_state.h"
#include "runner/rooms/tile_maps.h"
#include "runner/rooms/view_cameras.h"
#include "runner/rooms/window_ops_views.h"

namespace {

// Made when a slot is read with no pass living; the program and tests begin passes explicitly.
void MakePassIfNone();

}  // namespace

// constinit has each slot ready before dynamic initialisation starts, so static objects in other
// files don't depend on this file's being initialised first.
constinit PassSlot<FrameTickState> FrameTickPass{MakePassIfNone};
constinit PassSlot<CFrameTimer> FrameTimerPass{MakePassIfNone};
constinit PassSlot<MainLoopState> MainLoopPass{MakePassIfNone};
constinit PassSlot<LoadState> LoadPass{MakePassIfNone};
constinit PassSlot<LayerModelState> LayerModelPass{MakePassIfNone};
constinit PassSlot<DialogState> DialogPass{MakePassIfNone};
constinit PassSlot<TileMapState> TileMapsPass{MakePassIfNone};
constinit PassSlot<ViewCameraScriptState> ViewCameraScriptPass{MakePassIfNone};
constinit PassSlot<GameOptions> GameOptionsPass{MakePassIfNone};
constinit PassSlot<InstancesState> InstancesPass{MakePassIfNone};
constinit PassSlot<RoomsState> RoomsPass{MakePassIfNone};
constinit PassSlot<ObjectsState> ObjectsPass{MakePassIfNone};
constinit PassSlot<InputLayerState> InputLayerPass{MakePassIfNone};
constinit PassSlot<RoomRenderState> RoomRenderPass{MakePassIfNone};
constinit PassSlot<CollisionTreeState> CollisionTreePass{MakePassIfNone};
constinit PassSlot<GameSaveState> GameSavePass{MakePassIfNone};
constinit PassSlot<HighScoreState> HighScorePass{MakePassIfNone};
constinit PassSlot<SplashSettings> SplashPass{MakePassIfNone};
constinit PassSlot<ActionParticleState> ActionParticlesPass{MakePassIfNone};
constinit PassSlot<WindowViewState> WindowViewsPass{MakePassIfNone};

// A new part needs four matching entries: its slot above, a member here, a Bind in the constructor
// and a Bind(nullptr) in the destructor. Members are destroyed in reverse order of declaration,
// windowViews first and frameTick last.
struct GamePass {
    FrameTickState frameTick;
    CFrameTimer frameTimer;
    MainLoopState mainLoop;
    LoadState load;
    LayerModelState layerModel;
    DialogState dialogs;
    TileMapState tileMaps;
    ViewCameraScriptState viewCameraScript;
    GameOptions options;
    InstancesState instances;
    RoomsState rooms;
    ObjectsState objects;
    InputLayerState input;
    RoomRenderState roomRender;
    CollisionTreeState collisionTree;
    GameSaveState gameSave;
    HighScoreState highScores;
    SplashSettings splash;
    ActionParticleState actionParticles;
    WindowViewState windowViews;

    // The members are already built when this body binds them. Their own constructors must not
    // read a slot: the living pointer is still null then, so the read would start making another
    // pass.
    GamePass()
    {
        FrameTickPass.Bind(&frameTick);
        FrameTimerPass.Bind(&frameTimer);
        MainLoopPass.Bind(&mainLoop);
        LoadPass.Bind(&load);
        LayerModelPass.Bind(&layerModel);
        DialogPass.Bind(&dialogs);
        TileMapsPass.Bind(&tileMaps);
        ViewCameraScriptPass.Bind(&viewCameraScript);
        GameOptionsPass.Bind(&options);
        InstancesPass.Bind(&instances);
        RoomsPass.Bind(&rooms);
        ObjectsPass.Bind(&objects);
        InputLayerPass.Bind(&input);
        RoomRenderPass.Bind(&roomRender);
        CollisionTreePass.Bind(&collisionTree);
        GameSavePass.Bind(&gameSave);
        HighScorePass.Bind(&highScores);
        SplashPass.Bind(&splash);
        ActionParticlesPass.Bind(&actionParticles);
        WindowViewsPass.Bind(&windowViews);
    }
    // The slots hold the addresses of this object's members, and a copy's destructor would clear
    // them while the original still lives.
    GamePass(const GamePass&) = delete;
    GamePass& operator=(const GamePass&) = delete;
    // Runs before the members are destroyed, so no slot is left pointing at a part that is going
    // away.
    ~GamePass()
    {
        FrameTickPass.Bind(nullptr);
        FrameTimerPass.Bind(nullptr);
        MainLoopPass.Bind(nullptr);
        LoadPass.Bind(nullptr);
        LayerModelPass.Bind(nullptr);
        DialogPass.Bind(nullptr);
        TileMapsPass.Bind(nullptr);
        ViewCameraScriptPass.Bind(nullptr);
        GameOptionsPass.Bind(nullptr);
        InstancesPass.Bind(nullptr);
        RoomsPass.Bind(nullptr);
        ObjectsPass.Bind(nullptr);
        InputLayerPass.Bind(nullptr);
        RoomRenderPass.Bind(nullptr);
        CollisionTreePass.Bind(nullptr);
        GameSavePass.Bind(nullptr);
        HighScorePass.Bind(nullptr);
        SplashPass.Bind(nullptr);
        ActionParticlesPass.Bind(nullptr);
        WindowViewsPass.Bind(nullptr);
    }
};

namespace {

void MakePassIfNone()
{
    GamePass*& living = RunnerProcess_Get().gamePass;
    if (living != nullptr) return;
    // `living` is a reference into the process record, so this stores the new pass there. It has
    // to precede InstancesState_Begin, which then finds the slots bound and a pass living.
    living = new GamePass;
    InstancesState_Begin();
}

// What the pass holds that reaches into other areas is released before its state is destroyed, in
// the order the areas need.
void ReleasePass()
{
    // The slots are still bound and the living pointer still set throughout these calls, so each
    // can reach the state it releases.
    IO_Shutdown();
    LoadState_Release();
    Option_Free();
    // Rooms before objects: deleting a room's instances takes them out of their objects' lists.
    RoomsState_Release();
    ViewCameras_FreeScriptInstance();
    LayerModel_ResetState();
    // After the rooms: deleting their instances takes them out of the tree's lists.
    CollisionTreeState_Reset();
    ObjectsState_Release();
    DialogState_Reset();
}

}  // namespace

void GamePass_Begin()
{
    // Without this, MakePassIfNone would see a living pass and return at once, leaving the old
    // game's state in place.
    GamePass_End();
    MakePassIfNone();
}

// With no pass living, only the reset of the areas below runs. That reset has to follow
// ReleasePass, since the rooms' physics worlds still take their joints and bodies out of tables it
// clears.
void GamePass_End()
{
    GamePass*& living = RunnerProcess_Get().gamePass;
    if (living != nullptr) {
        ReleasePass();
        GamePass* ending = living;
        // Cleared before the delete, so the record never names a pass whose destructor is running.
        living = nullptr;
        delete ending;
    }
    // The areas below end the passes of their own that live, made alongside this one or alone.
    Engine_ResetState();
}

