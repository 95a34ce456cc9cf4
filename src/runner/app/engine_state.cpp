#include "runner/app/engine_state.h"

#include "audio/audio_recording.h"
#include "audio/audio_state.h"
#include "audio/legacy/legacy_sounds.h"
#include "core/core_state.h"
#include "core/instance_record_state.h"
#include "draw/background_table.h"
#include "draw/draw_flags.h"
#include "draw/path_table.h"
#include "draw/effects.h"
#include "draw/particle_state.h"
#include "draw/font_table.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"
#include "graphics/graphics_state.h"
#include "graphics/texture_pages.h"
#include "io/async_request.h"
#include "io/buffer_table.h"
#include "io/ext/extension_packages.h"
#include "io/file_state.h"
#include "io/net/http_requests.h"
#include "io/net/socket_table.h"
#include "io/save_area.h"
#include "library/library_state.h"
#include "runner/app/frame_tick.h"
#include "runner/app/game_options.h"
#include "runner/app/main_loop.h"
#include "runner/app/window_ops_views.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/input/input_frame.h"
#include "runner/instances/collision_tree.h"
#include "runner/instances/instances_state.h"
#include "runner/load/load_state.h"
#include "runner/objects/objects_state.h"
#include "runner/rooms/game_save.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/rooms_state.h"
#include "runner/rooms/view_cameras.h"
#include "runner/rooms/tile_maps.h"
#include "runner/rooms/layer_model.h"
#include "script/script_state.h"
#include "services/profiler.h"
#include "services/service_builtins.h"

void Engine_ResetState()
{
    FrameTick_Reset();
    MainLoop_ResetState();
    Input_ResetState();
    Load_ResetState();
    Option_SetDefaults();
    InstanceRecordState_Reset();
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
    // After the rooms and objects, which own code objects of their own.
    Script_ResetState();
    // Requests before the library: one may still hold a data-structure map.
    Io_ResetState();
    DialogState_Reset();
    Http_ResetState();
    // Before the library: the sockets' event map is a data-structure map.
    Network_ResetState();
    Buffers_ResetState();
    Files_ResetState();
    Ext_ResetState();
    SaveArea_ResetState();
    Library_ResetState();
    TexturePages_ResetState();
    SpriteTable_Reset();
    BackgroundTable_Reset();
    PathTable_Reset();
    FontTable_Reset();
    DrawFlags_Reset();
    Text_ResetState();
    AudioRecording_ResetState();
    LegacySound_ResetState();
    Audio_ResetState();
    // Before the graphics: the shape textures are the texture objects' to release.
    ParticleState_Reset();
    EffectState_Reset();
    Graphics_ResetState();
    WindowViews_ResetState();
    Services_ResetState();
    Profiler_ResetState();
    // Last: the rooms, objects and data structures above may still release values into the core.
    Core_ResetState();
}
