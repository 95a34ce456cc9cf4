/*
 * Joins the runner's implementations to the hooks that other layers call, in one straight list
 * without a branch, a failure result or an early return. Chunk loaders are connected so that
 * loading can hand data to the tables, and services are installed by address, so each object must
 * stay alive for as long as its slot may be called. Subsystems such as audio, physics and the
 * debugger are wired through functions of their own. Runner_StartUp relies on the finished list
 * when it loads data, opens the window and draws.
 */
#include "runner/app/wiring.h"

#include "core/builtin_registry.h"
#include "core/constants.h"
#include "core/current_builtin.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "io/async_request.h"
#include "io/buffer_surfaces.h"
#include "io/buffer_vertex_buffers.h"
#include "io/net/network_event_service.h"
#include "io/save_area.h"
#include "core/file_name_resolver.h"
#include "graphics/capture_files.h"
#include "graphics/flush_section_service.h"
#include "graphics/frame_rate_service.h"
#include "library/ds_async_maps.h"
#include "library/json_text.h"
#include "platform/error_dialog.h"
#include "platform/typed_file_dialog.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/memory_log_frames.h"
#include "script/bytecode_entry_service.h"
#include "core/object_runtime.h"
#include "script/object/runtime_service.h"
#include "script/script_table.h"
#include "script/profiler_service.h"
#include "script/object/lib/json_regexp.h"
#include "services/profiler.h"
#include "services/service_host.h"

#include "runner/app/audio_wiring.h"
#include "runner/app/builtin_registrars.h"
#include "runner/app/core_services.h"
#include "runner/app/frame_tick.h"
#include "runner/load/game_options.h"
#include "runner/app/runner_constants.h"
#include "runner/app/services/buffer_surfaces_graphics.h"
#include "runner/app/services/buffer_vertex_buffers_graphics.h"
#include "runner/app/services/capture_files_save_area.h"
#include "runner/app/services/debugger_runner.h"
#include "runner/app/services/file_directories.h"
#include "runner/app/services/draw_sections_runner.h"
#include "runner/app/services/flush_sections_profiler.h"
#include "runner/app/services/frame_rate_tick.h"
#include "runner/app/services/game_session_runner.h"
#include "runner/app/services/grid_drawing_runner.h"
#include "runner/app/services/object_model_runtime.h"
#include "runner/load/object_model_service.h"
#include "runner/app/services/service_host_runner.h"
#include "runner/builtins/frame_measure_service.h"
#include "runner/builtins/game_directory_service.h"
#include "runner/rooms/game_save_service.h"
#include "runner/builtins/particle_builtins_room.h"
#include "runner/builtins/skeleton_builtins_events.h"
#include "runner/dialogs/dialog_service.h"
#include "draw/draw_sections.h"
#include "draw/effects.h"
#include "draw/particle_layer_service.h"
#include "draw/skeleton/skeleton_events.h"
#include "runner/load/builtin_families_service.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/path_chunk_loader.h"
#include "runner/load/shader_chunk_loader.h"
#include "runner/app/services/interpreter_host_runner.h"
#include "runner/load/code_chunk_loaders.h"
#include "runner/load/extension_loading.h"
#include "runner/load/sound_chunk_loaders.h"
#include "runner/load/sprite_chunk_loader.h"
#include "runner/load/background_chunk_loader.h"
#include "runner/load/font_chunk_loader.h"
#include "runner/rooms/background_table_service.h"
#include "runner/instances/sprite_table_service.h"
#include "runner/instances/collision_events.h"
#include "runner/instances/collision_tree.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/game_save.h"
#include "runner/objects/event_names.h"
#include "runner/input/input_pump.h"
#include "runner/input/input_state.h"
#include "runner/input/input_messages.h"
#include "runner/objects/async_sources.h"
#include "runner/objects/network_event_runner.h"
#include "runner/instances/object_instances_service.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room_render_service.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/layer_services.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/instances/instance_layer_service.h"
#include "runner/rooms/view_camera_service.h"
#include "runner/rooms/view_cameras.h"
#include "runner/load/drawing_service.h"
#include "runner/objects/timeline_table.h"
#include "runner/builtins/physics_wiring.h"

// A new service needs its line here as well as its slot. Slots such as Services and WindowFocus
// are built with a fallback, so a forgotten install still compiles and the fallback simply
// answers. WindowFocus has no line here because the window layer installs itself.
void Runner_Wire()
{
    // Loaders have to be connected before any game data is read. Runner_StartUp calls
    // RunnerLoadGame and Runner_ScanHeaderChunks after the wiring, and a loader connected later
    // than that would miss its chunk.
    TimeLine_ConnectChunkLoader();
    Object_ConnectChunkLoader();
    Room_ConnectChunkLoader();
    // The extension loader is tied to its chunk tag right here, while the other loaders are
    // connected by a function of their module.
    Runner_SetChunkLoader("EXTN", Extension_LoadChunk);
    Bytecode_ConnectChunkLoaders();
    Audio_ConnectChunkLoaders();
    Sprite_ConnectChunkLoader();
    // Connecting the loader and installing the table are separate links: the first serves loading,
    // the second gives users of Sprites the table object. Backgrounds below needs the same pair.
    Sprites.Install(&Sprites_Table());
    Background_ConnectChunkLoader();
    Path_ConnectChunkLoader();
    Shader_ConnectChunkLoader();
    Backgrounds.Install(&Backgrounds_Table());
    Font_ConnectChunkLoader();
    CollisionTree.Install(&CollisionTree_Runner());
    CollisionEvents.Install(&CollisionEvents_Runner());
    VM_Host.Install(&InterpreterHost_Runner());
    MemoryLogFrames.Install(&VM_MemoryLogFrameService());
    // Start-up registers the built-ins during the header scan, so the registrars have to be in
    // place before Runner_ScanHeaderChunks runs.
    BuiltinFamilies.Install(&BuiltinFamilies_Registrars());
    Debugger_Wire();
    BytecodeEntries.Install(&Bytecode_RunnerEntries());
    FunctionNames.Install(&Runner_FunctionNames());
    Constants.Install(&Runner_Constants());
    EffectRoom.Install(&EffectRoom_Runner());

    Rooms_Connect();
    ObjectInstances.Install(&ObjectInstances_Runner());
    // Window input is connected before there is a window. Runner_StartUp creates the window later
    // and then calls IO_Init and IO_ProcessMessages, which come too late for wiring.
    IO_ConnectWindowInput();
    // Asynchronous results reach scripts as data-structure maps.
    AsyncMaps.Install(&DataStructures_AsyncMaps());
    // This goes in ahead of ObjectRuntime further down. The order does not matter to scripts,
    // since no game code runs until the whole list is done.
    JS_JsonConverters.Install(&Json_ObjectRuntimeConverters());
    AsyncSources.Install(&AsyncSources_Runner());
    NetworkEvents.Install(&NetworkEvents_Runner());
    ErrorDesktop.Install(&ErrorDesktop_Sdl());
    CoreServices_Install();
    // Script file names lead into the save area or the game's own files, nowhere else.
    FileNames.Install(&SaveArea_Resolver());
    GameDirectories.Install(&GameDirectories_Files());
    CaptureFiles.Install(&CaptureFiles_SaveArea());
    BufferSurfaces.Install(&BufferSurfaces_Graphics());
    BufferVertexBuffers.Install(&BufferVertexBuffers_Graphics());
    FrameRates.Install(&FrameRates_Tick());
    FrameMeasures.Install(&FrameMeasures_Tick());
    GameSave.Install(&GameSave_Runner());
    // Audio is wired in two steps, its chunk loaders with the other loaders above and the rest
    // here; both calls are needed.
    Audio_Wire();
    ViewCameras.Install(&ViewCameras_Runner());
    // Start-up itself draws on this slot: Runner_InitGraphics makes the background, sprite and
    // font textures through Drawing(), and the particle textures follow after the first
    // Start_Frame.
    Drawing.Install(&RoomDrawing());
    GridDrawing.Install(&GridDrawing_Runner());
    GameSession.Install(&GameSession_Runner());
    Dialogs.Install(&DesktopDialogs());
    FileDialogs.Install(&TypedFileDialogs());
    ServicesHost.Install(&ServiceHost_Runner());
    Profiler.Install(&Profiler_Get());
    FlushSections.Install(&FlushSections_Profiler());
    DrawSections.Install(&DrawSections_Runner());
    // Layers are served through three slots, for rooms, instances and particles. Each install
    // stands alone, so dropping one leaves the other two working and only its own callers without
    // the layer model.
    RoomLayers.Install(&LayerModel_RoomService());
    InstanceLayers.Install(&LayerModel_InstanceService());
    ParticleLayers.Install(&LayerModel_ParticleService());
    SkeletonEvents.Install(&SkeletonEvents_Runner());
    Physics_Wire();
    // The script-object runtime answers the text and number of object values in every game; games
    // of the object model also build their objects through it and collect them each frame.
    ObjectRuntime.Install(&JS_ObjectRuntime());
    ObjectModel.Install(&ObjectModel_Runtime());
}
