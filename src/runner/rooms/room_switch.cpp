#include "runner/rooms/room_switch.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/audio_voices.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/event_numbers.h"
#include "core/core_settings.h"
#include "core/game_state.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "debugger/debug_link.h"
#include "draw/effects.h"
#include "io/ext/extension_packages.h"
#include "platform/process_exit.h"
#include "graphics/texture_objects.h"
#include "graphics/window_ops.h"
#include "runner/load/game_options.h"
#include "runner/load/object_model_service.h"
#include "runner/rooms/presentation_fit.h"
#include "runner/input/input_state.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/rooms/game_session_service.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/frame_events.h"
#include "runner/load/game_header.h"
#include "runner/objects/game_object.h"
#include "runner/instances/motion_grid.h"
#include "runner/objects/object_table.h"
#include "core/pending_room_change.h"
#include "runner/rooms/idle_memory.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_page_decodes.h"
#include "runner/rooms/view_cameras.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/rooms_state.h"
#include "runner/input/virtual_buttons.h"
#include "script/code.h"
#include "runner/load/load_state.h"

namespace {

class ProcessExit final : public HeadlessExit {
public:
    void Exit(int code) override { Platform_ExitProcess(code); }
};

ProcessExit g_processExit;

std::vector<CGameRoom*>& KeptRooms() { return RoomsState_Get().keptRooms; }
std::vector<CInstance*>& Carried() { return RoomsState_Get().carried; }

void SetCurrent(int32_t index, CGameRoom* room)
{
    RoomsState_Get().currentRoomIndex = index;
    GameState_SetCurrentRoom(room);
}

// Runs (type, number) on every live instance of the current room, each under the pending-room rule.
void PerformForAll(int32_t type, int32_t number)
{
    CGameRoom* room = Room_Current();
    if (!room) return;
    CInstance* next = nullptr;
    for (CInstance* instance = room->activeInstances.first; instance; instance = next) {
        next = instance->next;
        if (!instance->IsLive()) continue;
        Event_Perform(instance, instance, type, number);
    }
}

void RemoveDestroyed()
{
    if (CGameRoom* room = Room_Current()) room->RemoveDestroyedInstances();
}

// A persistent instance leaves the room whole: the same record (id, variables, and every reference
// held to it) goes on into the next room, in no list meanwhile.
void CarryOut(CGameRoom& room, CInstance* instance)
{
    room.activeInstances.Remove(instance);
    RoomLayers().DetachInstance(room, instance);
    InstanceIdMap.Remove(instance);
    Instance_Suspend(*instance, &room);
    Carried().push_back(instance);
}

void PlaceCarriedInstances(CGameRoom& room)
{
    for (CInstance* carried : Carried()) {
        // A room that already holds an instance of this id (kept from an earlier entry, or placed
        // again by its template) gives it up for the carried one, which comes with the state it has
        // now and goes onto a layer of its depth. Copying the carried state into the one held
        // would leave its layer element bound to an instance whose layer id is -1: no removal
        // finds that element, which would go on drawing the instance after it is destroyed.
        if (CInstance* kept = InstanceIdMap.Find(carried->id)) room.DeleteInstance(kept);
        Instance_Resume(*carried, &room);
        room.activeInstances.InsertByDepth(carried);
        InstanceIdMap.Insert(carried->id, carried);
        RoomLayers().PlaceInstance(room, carried);
        carried->noCreateAtRoomStart = true;
    }
    Carried().clear();
}

void RunCreationEvents(CGameRoom& room)
{
    const std::vector<int32_t> ids = std::move(room.pendingCreateIds);
    room.pendingCreateIds.clear();
    for (int32_t id : ids) {
        CInstance* instance = InstanceIdMap.Find(id);
        if (!instance) continue;
        if (instance->noCreateAtRoomStart) {
            instance->noCreateAtRoomStart = false;
            instance->createEventPerformed = true;
            continue;
        }
        if (instance->markedForDestruction) continue;
        instance->createEventPerformed = true;
        Event_Perform(instance, instance, EventType::Create, 0);
        if (instance->creationCode) {
            ScriptValue result;
            Code_RunChecked(instance, instance, instance->creationCode, &result, 0);
        }
    }
}

void RunRoomCreationCode(CGameRoom& room)
{
    if (!room.creationCode) return;
    ScriptValue result;
    if (CoreSettings_Get().objectModelMode) {
        // The code runs on the global object: what it sets on self, the game reads as globals.
        auto* global = reinterpret_cast<CInstance*>(GlobalVar_Object());
        Code_RunChecked(global, global, room.creationCode, &result, 0);
    } else {
        // The code runs on a stand-in instance that no list knows.
        CInstance* standIn = Instance_Create(0.0f, 0.0f, 0, 0, false);
        Code_RunChecked(standIn, standIn, room.creationCode, &result, 0);
        Instance_Delete(standIn);
    }
    // A headless run ends once the code has run; a fatal error the code raised (in a built-in
    // too) ends it as a failure, as every other run a fatal error ends.
    if (g_RunnerOptions.headless) HeadlessExits().Exit(ErrorState_Get().endedByError ? 1 : 0);
}

}  // namespace

constinit ServiceSlot<HeadlessExit> HeadlessExits{"HeadlessExits", g_processExit, ServiceFallback::TheService};
const ServiceListing g_headlessExitsListed{HeadlessExits};

void Run_StartRoom(int32_t index, bool first)
{
    GameState_Get().pendingRoomChange = kRoomChangeNone;
    if (first) IO_ClearAll();
    if (Room_Get(index) == nullptr) {
        // No such room (a game without rooms): nothing to enter; a fatal error, and the game stops
        // at the end of the frame.
        char message[64];
        std::snprintf(message, sizeof message, "Unexisting room number: %d", index);
        Error_ReportRuntime(message, true);
        GameState_Get().pendingRoomChange = kRoomChangeAbort;
        return;
    }
    // A new round of texture use: the pages the rooms before drew with go once the room has started
    // (below) or as this room's pages are made, unless this room uses them.
    GRTexture_StartUseRound();
    if (index >= static_cast<int32_t>(KeptRooms().size())) KeptRooms().resize(index + 1, nullptr);
    CGameRoom* room = KeptRooms()[index];
    const bool kept = room != nullptr;
    if (kept) {
        for (CInstance* instance = room->activeInstances.first; instance; instance = instance->next) {
            if (instance->object) instance->object->AddInstance(instance);
            InstanceIdMap.Insert(instance->id, instance);
        }
        SetCurrent(index, room);
    } else {
        room = new CGameRoom();
        KeptRooms()[index] = room;
        SetCurrent(index, room);
        room->CopyFrom(Room_Get(index), true);
    }
    Effect_Clear();
    RoomLayers().RoomStart();
    ViewCameras_EnsureScriptInstance();
    Window_FitToRoom();
    PlaceCarriedInstances(*room);
    if (!kept) RunCreationEvents(*room);
    RemoveDestroyed();
    if (first) {
        // The game start reaches every instance of the first room even when one of their creation
        // events has already asked for another room: that change waits until the event has run (a
        // change the game start asks for itself replaces it).
        const int32_t asked = GameState_Get().pendingRoomChange;
        GameState_Get().pendingRoomChange = kRoomChangeNone;
        PerformForAll(EventType::Other, OtherEvent::GameStart);
        if (GameState_Get().pendingRoomChange == kRoomChangeNone) GameState_Get().pendingRoomChange = asked;
        RemoveDestroyed();
    }
    if (!kept) RunRoomCreationCode(*room);
    PerformForAll(EventType::Other, OtherEvent::RoomStart);
    RemoveDestroyed();
    Room_StartPageDecodes(*room);
    // The pages the rooms before drew with and this room's instances do not go before its first
    // frame, so that they are never held beside the pages that frame makes (a page it draws after
    // all is made again when bound), and so does the memory the rooms before left idle, so that a
    // screen's first frames do not add what they touch to it. A room that is left at once leaves
    // both to the next.
    if (GameState_Get().pendingRoomChange == kRoomChangeNone) {
        GRTexture_ReleaseUnusedInRound();
        Runner_GiveBackIdlePages();
    }
}

void Run_EndRoom(bool ending)
{
    RoomLayers().RoomEnd();
    ViewCameras_FreeScriptInstance();
    CGameRoom* room = Room_Current();
    if (!room) return;
    room->RemoveDestroyedInstances();
    const int32_t pending = GameState_Get().pendingRoomChange;
    GameState_Get().pendingRoomChange = kRoomChangeNone;
    PerformForAll(EventType::Other, OtherEvent::RoomEnd);
    room->RemoveDestroyedInstances();
    if (ending) {
        PerformForAll(EventType::Other, OtherEvent::GameEnd);
        room->RemoveDestroyedInstances();
    }
    GameState_Get().pendingRoomChange = pending;

    for (CInstance* carried : Carried()) Instance_Delete(carried);
    Carried().clear();
    Carried().reserve(10);
    CInstance* next = nullptr;
    for (CInstance* instance = room->activeInstances.first; instance; instance = next) {
        next = instance->next;
        if (!instance->persistent || !instance->IsLive()) continue;
        CarryOut(*room, instance);
    }

    const int32_t index = RoomsState_Get().currentRoomIndex;
    if (room->persistent) {
        // Every instance left on the active list goes, also one deactivated in the room-end event
        // (its flag set, its list not yet switched): entering the room again gives each instance of
        // that list back to its object and the id map, so one left in them would be filed twice,
        // and the second node would outlive the instance.
        for (CInstance* instance = room->activeInstances.first; instance; instance = instance->next) {
            if (instance->object) instance->object->RemoveInstance(instance);
            RoomLayers().DetachInstance(*room, instance);
            InstanceIdMap.Remove(instance);
        }
    } else {
        if (index >= 0 && index < static_cast<int32_t>(KeptRooms().size())) KeptRooms()[index] = nullptr;
        SetCurrent(index, nullptr);
        delete room;
    }
    // Virtual keys live until their room ends.
    IO_ClearVirtualButtons();
    // The queue of switched instances is not emptied: an instance of a persistent room switched in
    // its room-end event moves between the room's lists when the room is entered again. Emptied
    // here, the switch would wait for the next one in that room, and an instance activated there
    // would meanwhile take no events and not be drawn.
}

void SwitchRoom(int32_t index)
{
    MemoryManager::LogEvent("SwitchRoom to %s", Room_GetName(index) ? Room_GetName(index) : "");
    Run_EndRoom(false);
    Run_StartRoom(index, false);
}

void Run_StartGame()
{
    Object_Lists_Build();
    GameState_Get().score = 0;
    GameState_Get().lives = -1;
    GameState_Get().cursorSprite = -1;
    GameState_Get().stepCounter = 0;
    GameState_Get().transitionKind = 0;
    // An extension that cannot start has ended the game: its first room is not entered.
    if (!Extension_CallInitFunctions()) return;
    Window_SetCursor(GameOptions_Get().Has(kOptionShowCursor) ? kCursorDefault : kCursorNone);
    GameSession().GameStart();
    KeptRooms().assign(Room_Count() > 0 ? Room_Count() : 0, nullptr);
    // A game held for the remote debugger enters its first room when the debugger resumes it.
    if (!DebugLink_WaitingForDebugger()) Run_EnterFirstRoom();
    MemoryManager::DumpMemory();
}

void Run_EnterFirstRoom()
{
    const int32_t firstRoom = LoadState_Get().header.roomOrder.empty() ? 0 : LoadState_Get().header.roomOrder.front();
    GameState_Get().pendingRoomChange = firstRoom;
    Run_StartRoom(firstRoom, true);
    if (GameState_Get().pendingRoomChange >= 0) SwitchRoom(GameState_Get().pendingRoomChange);
}

void Run_EndGame()
{
    Run_EndRoom(true);
    CGameRoom* current = Room_Current();
    for (CGameRoom*& kept : KeptRooms()) {
        if (kept && kept != current) delete kept;
        kept = nullptr;
    }
    delete current;
    KeptRooms().clear();
    SetCurrent(-1, nullptr);
    Motion_Grid_FreeAll();
    // An extension that cannot finish has ended the game with its error: the rest of the end
    // (cursor, sounds, drawing state, collection) is left as it stands.
    if (!Extension_CallFinalFunctions()) return;
    // With the room gone only what the global object reaches survives.
    ObjectModel().CollectGarbage();
    Audio_StopAll(true);
    GameSession().GameEnd();
}

void Run_FreeCarriedInstances()
{
    for (CInstance* carried : Carried()) Instance_Delete(carried);
    Carried().clear();
}
