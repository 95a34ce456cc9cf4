#include "runner/app/frame_tick.h"
#include "runner/app/frame_tick_state.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/console.h"
#include "core/error_report.h"
#include "core/event_numbers.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_device.h"
#include "graphics/texture_objects.h"
#include "io/net/socket_table.h"
#include "runner/instances/instance_motion.h"
#include "runner/instances/instance_path.h"
#include "runner/instances/sprite_service.h"
#include "runner/objects/async_events.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/frame_events.h"
#include "runner/input/keyboard_event_pass.h"
#include "runner/rooms/mouse_event_pass.h"
#include "runner/rooms/outside_event_pass.h"
#include "runner/load/frame_timer.h"
#include "runner/load/game_header.h"
#include "runner/load/game_options.h"
#include "runner/app/main_loop.h"
#include "runner/app/virtual_key_drawing.h"
#include "runner/app/services/audio_tick_service.h"
#include "runner/load/drawing_service.h"
#include "core/clock.h"
#include "runner/instances/collision_events_service.h"
#include "runner/load/object_model_service.h"
#include "runner/app/services/service_layer.h"
#include "runner/app/services/window_focus_service.h"
#include "runner/builtins/frame_measure_service.h"
#include "services/steam/steam_link.h"
#include "runner/rooms/game_save_service.h"
#include "runner/input/input_builtins.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_pump.h"
#include "core/pending_room_change.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/rooms/room_switch.h"
#include "runner/rooms/physics_world_service.h"
#include "runner/objects/timeline_run.h"
#include "runner/instances/instance_changes.h"
#include "runner/instances/instance_geometry.h"
#include "runner/load/load_state.h"
#include "services/debug_overlay.h"
#include "services/profiler.h"
#include "services/service_builtins.h"
#include "services/system_queries.h"

namespace {

constexpr int64_t kSecond = 1000000;
constexpr uint32_t kTimingWaitColour = 0xFF804040u;

FrameTickState& Tick() { return FrameTickPass.Get(); }

int64_t Now() { return Clock().Now(); }

void CountSecond(int32_t fps)
{
    if (Tick().secondsCounted == 0) {
        Tick().stats.minFps = fps;
        Tick().stats.maxFps = fps;
    } else {
        Tick().stats.minFps = std::min(Tick().stats.minFps, fps);
        Tick().stats.maxFps = std::max(Tick().stats.maxFps, fps);
    }
    ++Tick().secondsCounted;
    Tick().fpsSum += fps;
    Tick().stats.avgFps = static_cast<int32_t>(Tick().fpsSum / Tick().secondsCounted);
}

// Applies the instance changes queued during a stage: object changes re-filed, depth changes
// re-inserted by depth, queued activations applied.
void UpdateActiveLists()
{
    ProfileScope profile(ProfileRoutine::UpdateActiveLists);
    CGameRoom* room = Room_Current();
    InstanceChanges_Apply(room);
    if (room) room->ApplyActivation();
}

// After a stage that runs events: destroyed instances go, queued changes apply; true when the
// frame must stop because a room change was asked for.
bool Check()
{
    if (CGameRoom* room = Room_Current()) room->RemoveDestroyedInstances();
    UpdateActiveLists();
    return Room_ChangePending();
}

// The step's advance of the image: image_speed frames, or in the layer model image_speed times the
// sprite's playback speed over the frame timer's rate (nothing without a sprite or a rate).
double AnimationStep(const CInstance& instance)
{
    if (!LoadState_Get().layerModelActive) return instance.imageSpeed;
    float playbackSpeed = 0.0f;
    const double fps = Runner_FrameTimer().CurrentFps();
    if (!Sprites().PlaybackSpeed(instance.spriteIndex, playbackSpeed) || fps == 0.0) return 0.0;
    return double(playbackSpeed) / fps * double(instance.imageSpeed);
}

// An image run past either end of its sprite wraps round and performs the animation end event,
// which reaches no handler when no object has one (`anyHandler` false): the event is then left out.
void Animate(CInstance* instance, bool anyHandler)
{
    instance->imageIndex = static_cast<float>(double(instance->imageIndex) + AnimationStep(*instance));
    // A negative sprite index names no sprite, which has no images: the sprites are not asked.
    const int32_t count = instance->spriteIndex < 0 ? 0 : Instance_ImageNumber(*instance);
    // The whole part is compared as a real: an index past the 32-bit range (a game may set one) is
    // past the images too, where a conversion to a 32-bit integer would have no value for it.
    if (std::trunc(double(instance->imageIndex)) >= double(count)) {
        instance->imageIndex -= static_cast<float>(count);
        if (anyHandler) Event_Perform(instance, instance, EventType::Other, OtherEvent::AnimationEnd);
    } else if (instance->imageIndex < 0.0f) {
        instance->imageIndex += static_cast<float>(count);
        if (anyHandler) Event_Perform(instance, instance, EventType::Other, OtherEvent::AnimationEnd);
    }
}

// True when the room's physics world took the stage (its collision events come from the contacts).
bool HandleInstanceMovement(CGameRoom& room, bool anyPathInstance)
{
    ProfileScope profile(ProfileRoutine::HandleInstanceMovement);
    if (PhysicsWorlds().Update(room, anyPathInstance)) return true;
    // The stamp comes from the counter the event passes take theirs from and whose value an
    // instance keeps at its creation; a count of motion passes alone falls behind that value, and
    // an instance made after the first frames would never get its end-of-path event.
    const auto stamp = static_cast<int64_t>(EventPass_Begin());
    // Every instance of the active list moves, also one that an end-of-path event before it has
    // destroyed or deactivated: the list changes only after the stage.
    room.activeInstances.WalkNextBefore([stamp](CInstance* instance) {
        // Each call is left out where it would find nothing to do (no friction or gravity, no
        // path, the same place): most instances of a room stand still.
        if (instance->friction != 0.0f || instance->gravity != 0.0f) Instance_ApplyFrictionAndGravity(*instance);
        if (instance->pathIndex >= 0 && Instance_AdvancePath(*instance) && instance->creationStamp <= stamp)
            Event_Perform(instance, instance, EventType::Other, OtherEvent::EndOfPath);
        const float x = instance->x + instance->hspeed;
        const float y = instance->y + instance->vspeed;
        if (x != instance->x || y != instance->y) Instance_SetPosition(*instance, x, y);
    }, [](const CInstance* instance) {
        // From its flags to its speeds, in a row.
        __builtin_prefetch(&instance->markedForDestruction);
        __builtin_prefetch(&instance->creationStamp);
        __builtin_prefetch(&instance->pathIndex);
        __builtin_prefetch(&instance->vspeed);
    });
    return false;
}

// A frame stage as one section of the profiler while it records.
template <typename Stage>
void Timed(ProfileRoutine routine, Stage&& stage)
{
    ProfileScope profile(routine);
    stage();
}

// A stage's bar on the debug overlay, recorded only while the bars are shown; a switch during the
// stage does not unbalance it.
class OverlayBar {
public:
    OverlayBar(uint32_t colour, const char* name) : m_recorded(DebugOverlay_BarsShown())
    {
        if (m_recorded) DebugOverlay_BeginTiming(colour, name, Now());
    }
    ~OverlayBar()
    {
        if (m_recorded) DebugOverlay_EndTiming(Now());
    }
    OverlayBar(const OverlayBar&) = delete;
    OverlayBar& operator=(const OverlayBar&) = delete;

private:
    bool m_recorded;
};

// What fps_real and delta_time read: the overlay's measure and the tick's time between bodies.
class TickMeasures final : public FrameMeasureService {
public:
    int32_t Fps() override { return Tick().fps; }
    float FpsReal() override { return DebugOverlay_State().realFps; }
    int64_t DeltaMicroseconds() override { return Tick().delta; }
};
TickMeasures g_measures;

}  // namespace

int32_t FrameTick_Rate(CGameRoom* room)
{
    if (!room) return 60;
    if (room->speed <= 0) room->speed = 1;
    return room->speed;
}

int64_t FrameTick_Wait(int64_t elapsed, int32_t rate)
{
    if (rate <= 0) rate = 1;
    return std::clamp<int64_t>(kSecond / rate - elapsed, 0, kSecond);
}

FramePacing FrameTick_PacingNow(CGameRoom* room)
{
    if (!LoadState_Get().layerModelActive) return FramePacing{FrameTick_Rate(room), true};
    const CFrameTimer& timer = Runner_FrameTimer();
    if (!(timer.TargetFps() > 0.0)) return FramePacing{60, false};
    // A target beyond what a 32-bit rate holds paces as fast as it can (no wait).
    const double fps = timer.CurrentFps();
    return FramePacing{fps >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(fps), true};
}

FramePacing FrameTick_Pacing(CGameRoom* room)
{
    if (LoadState_Get().layerModelActive) Runner_FrameTimer().Advance();
    return FrameTick_PacingNow(room);
}

int32_t FrameTick_Fps() { return Tick().fps; }
FrameRateStats FrameTick_Stats() { return Tick().stats; }

void Run_EnterMainLoop()
{
    Tick().frameStart = Now();
    Tick().fpsSecondStart = Tick().frameStart;
    Tick().fps = 0;
    Tick().framesThisSecond = 0;
    Tick().stats = FrameRateStats{};
    Tick().secondsCounted = 0;
    Tick().fpsSum = 0;
    IO_ProcessMessages();
    DebugConsole.Output("**********************************.\n");
    DebugConsole.Output("Entering main loop.\n");
    DebugConsole.Output("**********************************.\n");
    // The first body's delta runs from here.
    Tick().bodyStart = Now();
}

void Run_Update()
{
    if (!Room_Current()) return;
    {
        OverlayBar bar(0xFF808080u, "Garbage Collector");
        ObjectModel().CollectGarbage();
    }
    // A saved game loaded here replaces the current room, so the room is taken after it.
    GameSave().ApplyQueuedLoad();
    CGameRoom* room = Room_Current();
    if (!room) return;
    {
        OverlayBar bar(0xFF00FF00u, "IO&Qumo");
        IO_Update();
        // A loss of focus since the last frame is this frame's pause event.
        if (WindowFocus().TakeActivationLost()) Services_NotePauseEvent();
        Services_Step();
    }
    if (GameOptions_Get().Has(kOptionPauseWhileInactive) && !WindowFocus().MainWindowActive()) return;
    std::optional<OverlayBar> update(std::in_place, 0xFF0000FFu, "Update");

    bool anyTimeline = false;
    bool anyPathInstance = false;
    // The object lists name every object with a handler; without one, no game code runs in this
    // walk, so none can give an object one during it.
    const bool animationEndHandled = Object_Lists_Get(EventType::Other, OtherEvent::AnimationEnd).count > 0;
    room->activeInstances.WalkNextAfter([&](CInstance* instance) {
        instance->xPrevious = instance->x;
        instance->yPrevious = instance->y;
        instance->SetPathPositionPrevious(instance->pathPosition);
        Animate(instance, animationEndHandled);
        anyTimeline = anyTimeline || instance->timelineRunning;
        anyPathInstance = anyPathInstance || instance->pathIndex >= 0;
    }, [](const CInstance* instance) {
        // From its timeline flag to its path position, in a row.
        __builtin_prefetch(&instance->timelineRunning);
        __builtin_prefetch(&instance->pathPositionPrevious);
    });
    RoomLayers().Update();
    Timed(ProfileRoutine::HandleStep, [] { HandleStep(1); });
    if (Check()) return;
    Network_PollSockets();
    StoreStats();
    if (Check()) return;
    if (anyTimeline) {
        HandleTimelines();
        if (Check()) return;
    }
    Timed(ProfileRoutine::HandleAlarm, [] { HandleAlarm(); });
    if (Check()) return;
    HandleKeyboard();
    if (Check()) return;
    HandleJoystick();
    if (Check()) return;
    Timed(ProfileRoutine::HandleMouse, [] { HandleMouse(); });
    if (Check()) return;
    Timed(ProfileRoutine::HandleStep, [] { HandleStep(0); });
    if (Check()) return;
    const bool physicsStage = HandleInstanceMovement(*room, anyPathInstance);
    if (Check()) return;
    Timed(ProfileRoutine::HandleOther, [] { HandleOther(); });
    if (Check()) return;
    Run_ProcessAsyncRequests();
    if (Check()) return;
    if (!physicsStage) {
        Timed(ProfileRoutine::HandleCollision, [] { CollisionEvents().Run(); });
        if (Check()) return;
    }
    Timed(ProfileRoutine::HandleStep, [] { HandleStep(2); });
    if (Check()) return;
    Timed(ProfileRoutine::ParticleSystemUpdateAll, [] { Drawing().StepParticles(); });
    room->RemoveDestroyedInstances();
    update.reset();
    if (GameState_Get().drawEnabled) {
        OverlayBar bar(0xFF00FFFFu, "Draw");
        Timed(ProfileRoutine::DrawRoom, [] { Drawing().DrawRoom(); });
        GRTexture_EndRoundFrame();
        UpdateActiveLists();
    }
    {
        OverlayBar bar(0xFF008080u, "Scroll");
        room->ScrollBackgrounds();
        UpdateActiveLists();
    }
    ++GameState_Get().stepCounter;
}

namespace {

// The frame between the profiler's frame begin and end: the wait for the frame time, the sound
// tick and the frame's update and drawing, then the pending room change. Answers the frame rate;
// `ended` when the run stopped in it.
int32_t FrameBody(bool& ended)
{
    ended = false;
    int64_t now = Now();
    if (now < Tick().frameStart) Tick().frameStart = now;
    const FramePacing pacing = FrameTick_Pacing(Room_Current());
    const int32_t rate = pacing.rate;
    // The profiler's own cost in the last frame is not the game's.
    const int64_t overhead = Profiler_Active() ? static_cast<int64_t>(Profiler_Get().PreviousOverhead()) : 0;
    int64_t wait = pacing.waits ? FrameTick_Wait(now - Tick().frameStart - overhead, rate) : 0;
    if (Tick().waits) {
        // The alternate synchronisation paces against the display when presenting instead.
        if (DeviceSetup_State().alternateSync) wait = 0;
        OverlayBar bar(kTimingWaitColour, "TimingWait");
        Timed(ProfileRoutine::RoomSpeedSync, [wait] { Clock().Sleep(wait); });
    }
    if (GameState_Get().runState == 0) {
        ended = true;
        return 60;
    }

    now = Now();
    Tick().frameStart = now;
    Tick().delta = Tick().bodyStart >= 0 ? now - Tick().bodyStart : 0;
    Tick().bodyStart = now;
    if (now < Tick().fpsSecondStart) Tick().fpsSecondStart = now;
    if (now / kSecond > Tick().fpsSecondStart / kSecond) {
        Tick().fps = Tick().framesThisSecond;
        CountSecond(Tick().fps);
        Tick().framesThisSecond = 0;
        Tick().fpsSecondStart = now;
    }
    ++Tick().framesThisSecond;

    // Sound keeps going while the debugger holds the game; the display changes wait for it.
    Timed(ProfileRoutine::SoundTick, [] { AudioTick().Tick(); });
    if (GameState_Get().debuggerPaused) return rate;
    DeviceSetup_FrameTick();
    Timed(ProfileRoutine::StartFrame, [] { Start_Frame(); });
    DebugOverlay_StartFrame(Now());
    const bool stepTimed = Profiler_Active();
    if (stepTimed) Profiler_Get().BeginStep();
    Run_Update();
    if (stepTimed && Profiler_Active()) Profiler_Get().EndStep();
    const bool present = GameState_Get().drawEnabled && GameState_Get().pendingRoomChange < 0;
    const bool drawOnWindow = present && Graphics_Device().IsInitialised();
    if (drawOnWindow) VirtualKeys_Draw();
    DebugOverlay_EndFrame(Now(), DeviceLayer_State().presentMicroseconds, drawOnWindow);
    Timed(ProfileRoutine::EndFrame, [present] { End_Frame(present); });
    if (Runner_GameRequested()) GameState_Get().pendingRoomChange = kRoomChangeAbort;
    switch (GameState_Get().pendingRoomChange) {
    case kRoomChangeNone:
        break;
    case kRoomChangeEndGame:
    case kRoomChangeAbort:
        GameState_Get().runState = 0;
        ended = true;
        return 60;
    case kRoomChangeRestart:
        Run_RestartGame();
        break;
    default:
        SwitchRoom(GameState_Get().pendingRoomChange);
        break;
    }
    return rate;
}

}  // namespace

FrameMeasureService& FrameMeasures_Tick() { return g_measures; }

void FrameTick_SetWaiting(bool waits) { Tick().waits = waits; }

int32_t Run_FrameTick()
{
    CProfiler& profiler = Profiler_Get();
    profiler.FrameBegin();
    bool ended = false;
    const int32_t rate = FrameBody(ended);
    profiler.FrameEnd();
    // A frame that ends the run gives the debugger no turn: the game it would serve is over.
    if (!ended) Services().DebuggerTurn();
    return rate;
}
