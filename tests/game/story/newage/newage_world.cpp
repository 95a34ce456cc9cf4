/*
 * Builds a small room in which the new-age objects' compiled events run frame by frame without the
 * whole game. The constructor binds those events and fills the globals, then makes a helper
 * instance through which the view is read and written. A test sets keys or pad buttons first and
 * then runs a frame, since input is taken up by the frame that follows it. Key presses are wiped
 * after that frame, while pad buttons stay as set until the next Pad call.
 */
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

// Create, alarm and step events are bound, but no draw events, so tests on this world check
// variables and the view, not pictures. The number after the event type tells alarms apart; an
// alarm a test relies on needs its own row.
const std::vector<world_kit::EventBinding> kBindings = {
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

// Walls with sizes: a 32 x 16 box for the square walls, a 64 x 16 box for the circular ones.
NewAgeWorld::NewAgeWorld(const Place& place)
    : GameRoomWorld(world_kit::RoomPlaceOf(place), kBindings, world_kit::Codes::PerBinding,
                    [](std::vector<container_writer::ObjectRecord>& objects) {
                        objects[obj::obj_wall].spriteIndex = 1;
                        objects[obj::obj_circWall64].spriteIndex = 3;
                        objects[obj::obj_circWall128].spriteIndex = 3;
                    })
{
    g_RunnerOptions.showErrorDialogs = false;
    Cell_Set(Global_Cell(global_slot::gameState), "active");
    Cell_Set(Global_Cell(global_slot::game_window_width), 1280.0);
    Cell_Set(Global_Cell(global_slot::game_window_height), 720.0);
    Cell_Set(Global_Cell(global_slot::global_blend_mode), 1.0);
    Cell_Set(Global_Cell(global_slot::room_type), 0.0);
    // Adding 0.0 turns the integer colour into a double, so the cell is set to a real like the
    // other numbers here.
    Cell_Set(Global_Cell(global_slot::first_colour + palette::player1Color), 0x62EAFF + 0.0);
    // View and SetView use this instance as the one whose built-in variables they access, so it
    // has to stay alive as long as the world; it stands outside the room.
    m_reader = Make(obj::obj_load_save_old, -64, -64);
}

void NewAgeWorld::Frame()
{
    GameRoomWorld::Frame();
    // Cleared after the frame, not before it, so that a Press made ahead of Frame is seen by
    // exactly that frame.
    std::fill(std::begin(IO_FrameInput().keyPressed), std::end(IO_FrameInput().keyPressed), uint8_t(0));
}

// Element 0 is the first view. The leading :: picks the global Element over a function of that
// name in this namespace.
double NewAgeWorld::View(const GameLinkName& variable) const { return Builtin_Real(m_reader, variable, ::Element(0)); }

void NewAgeWorld::SetView(const GameLinkName& variable, double value)
{
    Builtin_SetReal(m_reader, variable, value, ::Element(0));
}

// The key is used directly as an index, so it has to lie within the keyPressed array.
void NewAgeWorld::Press(int32_t key) { IO_FrameInput().keyPressed[key] = 1; }

void NewAgeWorld::Pad(const std::vector<PadButton>& held)
{
    // Releasing everything first makes held the complete state: a button left out goes up, and an
    // empty list lets go of all. Update comes last so that it takes in the finished state.
    m_pad.ReleaseAll();
    for (const PadButton button : held) m_pad.Hold(button, true);
    m_pad.Update();
}

// A negative index reads the variable itself, any other index an element of the array it holds.
std::string Text(CInstance* instance, int32_t slot, int index)
{
    ScriptValue& cell = Self_Cell(instance, slot);
    const HeldValue value(index < 0 ? cell : Cell_Element(cell, ::Element(index)));
    // A std::string must not be built from a null pointer, so a value without text gives a marker
    // that shows up in the failed comparison.
    return value.Text() ? value.Text() : "(not a string)";
}

}  // namespace newage_test
