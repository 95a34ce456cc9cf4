/*
 * Connects the core to the runner through two interface objects, so that core code can ask for
 * event names, end the run or pump window messages by calling an interface the runner implements.
 * Nearly every override forwards to one runner function or sets one field of the game state.
 */
#include "runner/app/core_services.h"

#include "core/error_host_service.h"
#include "core/timing.h"
#include "platform/sdl_input.h"
#include "core/game_state.h"
#include "runner/load/game_options.h"
#include "runner/input/input_pump.h"
#include "runner/input/input_state.h"
#include "runner/objects/event_names.h"
#include "runner/objects/object_table.h"
#include "runner/objects/timeline_table.h"
#include "core/pending_room_change.h"
#include "script/bytecode/source_line.h"

namespace {

class RunnerErrorHost final : public ErrorHostService {
public:
    std::string EventName(int32_t eventType, int32_t eventNumber) override
    {
        return Event_Describe(eventType, eventNumber);
    }
    std::string ObjectName(int32_t objectIndex) override { return Object_GetName(objectIndex); }
    std::string TimelineName(int32_t timelineIndex) override { return TimeLine_GetName(timelineIndex); }
    bool RunningCode(RunningCodePosition& position) override { return VM_RunningCodePosition(position); }
    void ClearInput() override { IO_ClearAll(); }
    // Stores the request without switching rooms: the frame tick acts on it after the frame's
    // update, and its stage checks cut the update short once a change is pending.
    void SetPendingRoomChange(int32_t roomChange) override { GameState_Get().pendingRoomChange = roomChange; }
    // What the message pump does with a request to quit: the main loop stops.
    void PostQuit() override { GameState_Get().runState = 0; }
    bool EveryErrorAborts() override { return GameOptions_Get().Has(kOptionEveryErrorAborts); }
};

class WindowSleep final : public SystemSleep {
public:
    void Pump() override { IO_ProcessMessages(); }
    void WaitForMessages(int64_t us) override { Platform_WaitForInputEvents(us); }
};

// Install receives bare addresses, so both objects have static storage.
RunnerErrorHost g_errorHost;
WindowSleep g_windowSleep;

}  // namespace

void CoreServices_Install()
{
    ErrorHosts.Install(&g_errorHost);
    Sleepers.Install(&g_windowSleep);
}
