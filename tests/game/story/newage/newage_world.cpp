#include "newage_world.h"

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/room_code_world.h"
#include "game/story/story_newage_assets.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_state.h"
#include "runner/objects/frame_events.h"
#include "core/game_state.h"

namespace newage_test {

namespace {

namespace obj = game_object;
namespace asset = newage_asset;
namespace var = game_variable;
namespace ev = EventType;

constexpr int32_t kObjectCount = 337;

struct Binding {
    int32_t object;
    int32_t type;
    int32_t number;
    void (*entry)(CInstance*, CInstance*);
};

const Binding kBindings[] = {
    {asset::obj_whoami, ev::Create, 0, ksl_Object_obj_whoami_Create_0},
    {asset::obj_whoami, ev::Alarm, 1, ksl_Object_obj_whoami_Alarm_1},
    {asset::obj_whoami, ev::Alarm, 2, ksl_Object_obj_whoami_Alarm_2},
    {asset::obj_whoami, ev::Step, 0, ksl_Object_obj_whoami_Step_0},
    {asset::obj_control_whoami, ev::Create, 0, ksl_Object_obj_control_whoami_Create_0},
    {asset::obj_control_whoami, ev::Alarm, 0, ksl_Object_obj_control_whoami_Alarm_0},
    {asset::obj_control_whoami, ev::Alarm, 1, ksl_Object_obj_control_whoami_Alarm_1},
    {asset::obj_control_whoami, ev::Step, 0, ksl_Object_obj_control_whoami_Step_0},
    {obj::obj_spooky_control, ev::Create, 0, ksl_Object_obj_spooky_control_Create_0},
    {obj::obj_spooky_control, ev::Alarm, 0, ksl_Object_obj_spooky_control_Alarm_0},
    {obj::obj_spooky_control, ev::Alarm, 1, ksl_Object_obj_spooky_control_Alarm_1},
    {obj::obj_spooky_control, ev::Alarm, 2, ksl_Object_obj_spooky_control_Alarm_2},
    {obj::obj_spooky_control, ev::Alarm, 3, ksl_Object_obj_spooky_control_Alarm_3},
    {obj::obj_spooky_control, ev::Step, 0, ksl_Object_obj_spooky_control_Step_0},
    {asset::obj_spooky_control_2, ev::Create, 0, ksl_Object_obj_spooky_control_2_Create_0},
    {asset::obj_spooky_control_2, ev::Step, 0, ksl_Object_obj_spooky_control_2_Step_0},
    {asset::obj_newage_complete, ev::Create, 0, ksl_Object_obj_newage_complete_Create_0},
    {asset::obj_newage_complete, ev::Step, 0, ksl_Object_obj_newage_complete_Step_0},
};

}  // namespace

NewAgeWorld::NewAgeWorld(const Place& place)
{
    std::vector<container_writer::ObjectRecord> objects;
    for (int32_t index = 0; index < kObjectCount; ++index)
        objects.push_back(event_test::Object("object_" + std::to_string(index)));
    for (const Binding& binding : kBindings)
        event_test::On(objects[binding.object], binding.type, binding.number, m_world.Bind(binding.entry));
    // Walls with sizes: a 32 x 16 box for the square walls, a 64 x 16 box for the circular ones.
    objects[obj::obj_wall].spriteIndex = 1;
    objects[obj::obj_circWall64].spriteIndex = 3;
    objects[obj::obj_circWall128].spriteIndex = 3;
    m_world.Load(objects);
    std::vector<room_test::RoomRecord> rooms;
    for (const std::string& name : room_world::kRoomNames) {
        room_test::RoomRecord record;
        record.name = name;
        rooms.push_back(record);
    }
    std::vector<int32_t> order;
    for (int32_t index = 0; index < int32_t(room_world::kRoomNames.size()); ++index) order.push_back(index);
    m_world.LoadRooms(rooms, order);
    RoomsState_Get().currentRoomIndex = room_world::RoomIndex(place.room);
    m_world.room.width = place.width;
    m_world.room.height = place.height;
    m_world.room.speed = place.speed;
    m_world.room.viewsEnabled = 1;
    RoomView& view = m_world.room.views[0];
    view.visible = 1;
    view.viewX = place.viewX;
    view.viewY = place.viewY;
    view.viewWidth = place.viewWidth;
    view.viewHeight = place.viewHeight;
    Gamepad_Init(false);
    IO_ClearAll();
    g_RunnerOptions.showErrorDialogs = false;
    Cell_Set(Global_Cell(global_slot::gameState), "active");
    Cell_Set(Global_Cell(global_slot::game_window_width), 1280.0);
    Cell_Set(Global_Cell(global_slot::game_window_height), 720.0);
    Cell_Set(Global_Cell(global_slot::global_blend_mode), 1.0);
    Cell_Set(Global_Cell(global_slot::room_type), 0.0);
    Cell_Set(Global_Cell(global_slot::first_colour + palette::player1Color), 0x62EAFF + 0.0);
    m_reader = Make(obj::obj_load_save_old, -64, -64);
}

NewAgeWorld::~NewAgeWorld()
{
    IO_ClearAll();
    Gamepad_Shutdown();
}

CInstance* NewAgeWorld::Make(int32_t object, double x, double y)
{
    return Command_CreateInstance(object, float(x), float(y));
}

void NewAgeWorld::Frame()
{
    HandleAlarm();
    HandleStep(0);
    m_world.room.RemoveDestroyedInstances();
    std::fill(std::begin(IO_FrameInput().keyPressed), std::end(IO_FrameInput().keyPressed), uint8_t(0));
}

void NewAgeWorld::Frames(int count)
{
    for (int frame = 0; frame < count; ++frame) Frame();
}

double NewAgeWorld::View(const GameLinkName& variable) const { return Builtin_Real(m_reader, variable, ::Element(0)); }

void NewAgeWorld::SetView(const GameLinkName& variable, double value)
{
    Builtin_SetReal(m_reader, variable, value, ::Element(0));
}

void NewAgeWorld::Press(int32_t key) { IO_FrameInput().keyPressed[key] = 1; }

void NewAgeWorld::Pad(const std::vector<PadButton>& held)
{
    GamepadRecord* pad = Gamepad_Get(0);
    pad->SetConnected(true);
    float buttons[16] = {};
    for (const PadButton button : held) buttons[button] = 1.0f;
    const float axes[4] = {};
    pad->Update(buttons, 16, axes, 4);
}

int NewAgeWorld::CountOf(int32_t object) const
{
    int count = 0;
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        count += instance->objectIndex == object && instance->IsLive() ? 1 : 0;
    return count;
}

CInstance* NewAgeWorld::FirstOf(int32_t object) const
{
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->objectIndex == object && instance->IsLive()) return instance;
    return nullptr;
}

int32_t NewAgeWorld::PendingRoom() const { return GameState_Get().pendingRoomChange; }

void NewAgeWorld::ClearPendingRoom() { GameState_Get().pendingRoomChange = kRoomChangeNone; }

double Var(CInstance* instance, int32_t slot) { return Cell_Real(Self_Cell(instance, slot)); }
double Element(CInstance* instance, int32_t slot, int index)
{
    return Cell_ElementReal(Self_Cell(instance, slot), ::Element(index));
}
std::string Text(CInstance* instance, int32_t slot, int index)
{
    ScriptValue& cell = Self_Cell(instance, slot);
    const HeldValue value(index < 0 ? cell : Cell_Element(cell, ::Element(index)));
    return value.Text() ? value.Text() : "(not a string)";
}
void SetVar(CInstance* instance, int32_t slot, double value) { Cell_Set(Self_Cell(instance, slot), value); }
double Alarm(CInstance* instance, int alarm) { return Builtin_Real(instance, var::alarm, ::Element(alarm)); }
double BuiltinOf(CInstance* instance, const GameLinkName& variable) { return Builtin_Real(instance, variable); }
void SetState(const char* word) { Cell_Set(Global_Cell(global_slot::gameState), word); }
bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global_slot::gameState), word); }

std::string TakeError()
{
    const std::string text = Error_Occurred() ? Error_LastText() : std::string();
    Error_SetOccurred(false);
    Error_SetLastText("");
    return text;
}

}  // namespace newage_test
