#include "runner/app/services/debugger_runner.h"

#include "core/debugger_link_service.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/runner_options.h"
#include "core/clock.h"
#include "debugger/debug_game_view.h"
#include "debugger/debug_link.h"
#include "platform/main_window.h"
#include "runner/app/frame_tick.h"
#include "runner/app/services/service_layer.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/builtins/physics_variable_access.h"
#include "runner/input/input_pump.h"
#include "runner/input/input_state.h"
#include "runner/load/game_data.h"
#include "runner/load/load_state.h"
#include "runner/load/runner_process.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_collision.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/sprite_service.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/objects/timeline.h"
#include "runner/objects/timeline_table.h"
#include "core/pending_room_change.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_switch.h"
#include "runner/rooms/room_table.h"
#include "script/bytecode/vm_debug.h"
#include "script/code.h"
#include "services/debug_overlay.h"

namespace {

constexpr int32_t kLeftButton = 1;

class RunnerDebugGame final : public DebugGameView {
public:
    void ProcessMessages() override { IO_ProcessMessages(); }
    void BringWindowToFront() override { MainWindow_Raise(); }
    void SetFramePacing(bool on) override { FrameTick_SetWaiting(on); }
    void RequestRestart() override { GameState_Get().pendingRoomChange = kRoomChangeRestart; }
    void StartFirstRoom() override { Run_EnterFirstRoom(); }
    float RealFrameRate() override { return DebugOverlay_State().realFps; }
    // The pick runs while the game is held, when no frame copies the window's input into the
    // frame's: it reads the window's side, which the paused loop keeps pumping.
    bool LeftButtonDown() override { return IO_MessageInput().mouseHeld[kLeftButton - 1] != 0; }

    int32_t InstanceUnderMouse() override
    {
        const InputState& window = IO_MessageInput();
        int32_t x = window.mouseX;
        int32_t y = window.mouseY;
        if (Room_Current() != nullptr) Window_ViewsToRoom(window.mouseX, window.mouseY, x, y);
        InstanceList* list = RoomInstances_CurrentList();
        for (CInstance* instance = list ? list->first : nullptr; instance; instance = instance->next) {
            if (!instance->IsLive())
                continue;
            if (Instance_CollidePoint(*instance, static_cast<float>(x), static_cast<float>(y), true))
                return instance->id;
        }
        return -1;
    }

    void PrepareInstance(CInstance& instance, DebugSpriteFields& out) override
    {
        if (instance.bboxDirty)
            Compute_BoundingBox(instance, false);
        out = DebugSpriteFields{};
        out.imageNumber = Instance_ImageNumber(instance);
        InstanceSpriteInfo sprite;
        if (instance.spriteIndex < 0 || !Sprites().Find(instance.spriteIndex, sprite))
            return;
        out.width = static_cast<float>(sprite.width) * instance.imageXScale;
        out.height = static_cast<float>(sprite.height) * instance.imageYScale;
        out.xOffset = static_cast<float>(sprite.originX) * instance.imageXScale;
        out.yOffset = static_cast<float>(sprite.originY) * instance.imageYScale;
    }

    bool PhysicsBody(CInstance& instance, DebugPhysicsBody& out) override
    {
        out = DebugPhysicsBody{};
        PhysicsVariableAccess& access = PhysicsAccess();
        CPhysicsObject* body = access.Body(instance);
        if (!body)
            return false;
        out.active = access.IsActive(*body);
        out.fixedRotation = access.IsFixedRotation(*body);
        out.bullet = access.IsBullet(*body);
        out.awake = access.IsAwake(*body);
        out.type = access.BodyType(*body);
        out.angularVelocity = access.AngularVelocity(*body);
        out.angle = access.Angle(*body);
        out.inertia = access.Inertia(*body);
        out.mass = access.Mass(*body);
        return true;
    }

    void Objects(std::vector<DebugObjectEntry>& out) override
    {
        out.clear();
        const Hash<CGameObject>* table = Object_Table();
        if (!table)
            return;
        auto walk = table->GetIterator();
        for (CGameObject* object = walk.Current(); object; object = walk.Next()) {
            DebugObjectEntry entry;
            entry.index = object->index;
            entry.flags = object->flags & (ObjectFlag::Solid | ObjectFlag::Visible | ObjectFlag::Persistent);
            entry.sprite = object->spriteIndex;
            entry.mask = object->maskIndex;
            entry.depth = object->depth;
            entry.parent = object->parentIndex;
            entry.name = object->Name();
            for (int32_t type = 0; type < DebugObjectEntry::kEventTypes; ++type) {
                for (int32_t number = 0; number < object->EventSlotCount(type); ++number) {
                    const CEvent* event = object->EventSlot(type, number);
                    if (event)
                        entry.events[type].push_back({number, event->code});
                }
            }
            out.push_back(std::move(entry));
        }
    }

    void Rooms(std::vector<DebugRoomEntry>& out) override
    {
        out.clear();
        for (int32_t i = 0; i < Room_Count(); ++i) {
            DebugRoomEntry entry;
            const CGameRoom* room = Room_Get(i);
            entry.name = Room_RecordName(i);
            if (room) {
                entry.creationCode = room->creationCode;
                for (const RoomInstanceRecord& placed : room->templateInstances)
                    entry.instances.push_back({Code_GetCodeObject(placed.creationCode), placed.objectIndex});
            }
            out.push_back(std::move(entry));
        }
    }

    const char* PlacedInstanceName(uint32_t n) override
    {
        const ByteSpan side = GameData_DebugInfoSpan();
        const ContainerList& list = LoadState_Get().gameData.debugInstanceList;
        uint32_t record = 0;
        uint32_t nameAt = 0;
        if (!side.data || n >= list.count || !side.ReadU32(list.firstEntry + 4 * size_t(n), record) || record == 0 ||
            !side.ReadU32(record, nameAt) || nameAt == 0)
            return nullptr;
        const char* name = side.TextAt(nameAt);
        return name && *name ? name : nullptr;
    }

    void Timelines(std::vector<DebugTimelineEntry>& out) override
    {
        out.clear();
        for (int32_t i = 0; i < TimeLine_Count(); ++i) {
            DebugTimelineEntry entry;
            entry.name = TimeLine_GetName(i);
            // A slot without a timeline is sent with no moments.
            if (const CTimeLine* timeline = TimeLine_Get(i)) {
                for (int32_t m = 0; m < timeline->GetMomentCount(); ++m) {
                    const CEvent* event = timeline->GetMomentEvent(m);
                    entry.moments.push_back({timeline->GetMomentTime(m), event ? event->code : nullptr});
                }
            }
            out.push_back(std::move(entry));
        }
    }
};

// The frame's debugger turn, the error report's and the consoles' link, and the loop's link.
class RunnerDebugger final : public ServiceLayer, public DebuggerLinkService, public VMDebugLink {
public:
    void DebuggerTurn() override { DebugLink_Tick(); }

    bool Connected() override { return DebugLink_Connected(); }
    void ShowError(const char* text) override { DebugLink_ShowError(text); }
    bool OwnsErrorOutput() override { return false; }
    void ConsoleLine(const char* text) override { DebugLink_AppendText(text); }

    void Tick() override { DebugLink_Tick(); }
    void WaitWhilePaused() override { DebugLink_WaitWhilePaused(); }
};

RunnerDebugGame g_game;
RunnerDebugger g_debugger;

}  // namespace

void Debugger_Wire()
{
    DebugGame.Install(&g_game);
    Services.Install(&g_debugger);
    VM_DebugLink.Install(&g_debugger);
}

void Debugger_StartFromOptions()
{
    VMDebug_ResetState();
    if (DebugLink_Options().port < 0 || !DebugLink_Start(DebugLink_Options()))
        return;
    // The link the error report and the consoles had is put back when the debugger link stops,
    // so that without a link they keep theirs.
    if (&DebuggerLinks() != &g_debugger) {
        RunnerProcess_Get().replacedDebuggerLink = &DebuggerLinks();
        DebuggerLinks.Install(&g_debugger);
    }
}

void Debugger_Stop()
{
    DebugLink_Stop();
    VMDebug_ResetState();
    if (&DebuggerLinks() == &g_debugger) {
        DebuggerLinkService*& replaced = RunnerProcess_Get().replacedDebuggerLink;
        DebuggerLinks.Install(replaced);
        replaced = nullptr;
    }
}
