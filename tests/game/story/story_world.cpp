/*
 * Builds the room the story tests play in: the constructor hands the event table to the base
 * world, then writes the globals and creates two helper instances. The order counts, since the
 * music list script runs as m_reader and the three lists are stored on m_globals, so both must
 * exist by then. A test then makes its story objects, lets frames fire the events bound here, and
 * may change single globals between frames. View and Pad serve a running test, one reading the
 * view through m_reader and the other passing stick and button values to m_pad.
 */
#include "story_world.h"

#include <map>
#include <utility>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/room_code_world.h"
#include "game/story/story_assets.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_state.h"
#include "runner/objects/frame_events.h"
#include "core/game_state.h"

namespace story_test {

namespace {

namespace obj = game_object;
namespace asset = story_asset;
namespace var = game_variable;

namespace ev = EventType;

// A row ties an object and an event to the compiled entry that runs for it. The number is the
// alarm's index, and 0 for Create, Step and Destroy, so it has to agree with the suffix of the
// entry's name: obj_ending1 has alarms 0, 1, 2, 4, 5 and 7 here and no row for 3 or 6. The vector
// is filled during static initialisation, so a StoryWorld must not be built by a static
// initialiser of another source file, which could run first and find it empty.
const std::vector<world_kit::EventBinding> kBindings = {
    {asset::obj_ending1, ev::Create, 0, ksl_Object_obj_ending1_Create_0},
    {asset::obj_ending1, ev::Alarm, 0, ksl_Object_obj_ending1_Alarm_0},
    {asset::obj_ending1, ev::Alarm, 1, ksl_Object_obj_ending1_Alarm_1},
    {asset::obj_ending1, ev::Alarm, 2, ksl_Object_obj_ending1_Alarm_2},
    {asset::obj_ending1, ev::Alarm, 4, ksl_Object_obj_ending1_Alarm_4},
    {asset::obj_ending1, ev::Alarm, 5, ksl_Object_obj_ending1_Alarm_5},
    {asset::obj_ending1, ev::Alarm, 7, ksl_Object_obj_ending1_Alarm_7},
    {asset::obj_ending1, ev::Step, 0, ksl_Object_obj_ending1_Step_0},
    {asset::obj_circle_ender, ev::Create, 0, ksl_Object_obj_circle_ender_Create_0},
    {asset::obj_circle_ender, ev::Alarm, 0, ksl_Object_obj_circle_ender_Alarm_0},
    {asset::obj_circle_ender, ev::Alarm, 1, ksl_Object_obj_circle_ender_Alarm_1},
    {asset::obj_circle_ender, ev::Alarm, 2, ksl_Object_obj_circle_ender_Alarm_2},
    {asset::obj_circle_ender, ev::Alarm, 3, ksl_Object_obj_circle_ender_Alarm_3},
    {asset::obj_circle_ender, ev::Step, 0, ksl_Object_obj_circle_ender_Step_0},
    {asset::obj_banging_end, ev::Create, 0, ksl_Object_obj_banging_end_Create_0},
    {asset::obj_banging_end, ev::Alarm, 1, ksl_Object_obj_banging_end_Alarm_1},
    {asset::obj_banging_end, ev::Step, 0, ksl_Object_obj_banging_end_Step_0},
    {asset::obj_banging_end, ev::Destroy, 0, ksl_Object_obj_banging_end_Destroy_0},
    {asset::obj_hardgame_ending_fadeout, ev::Create, 0, ksl_Object_obj_hardgame_ending_fadeout_Create_0},
    {asset::obj_growing_triangle, ev::Create, 0, ksl_Object_obj_growing_triangle_Create_0},
    {asset::obj_growing_triangle, ev::Alarm, 0, ksl_Object_obj_growing_triangle_Alarm_0},
    {asset::obj_growing_triangle, ev::Alarm, 1, ksl_Object_obj_growing_triangle_Alarm_1},
    {asset::obj_growing_triangle, ev::Step, 0, ksl_Object_obj_growing_triangle_Step_0},
    {asset::obj_drawn_vibrating_square, ev::Create, 0, ksl_Object_obj_drawn_vibrating_square_Create_0},
    {asset::obj_drawn_vibrating_square, ev::Alarm, 0, ksl_Object_obj_drawn_vibrating_square_Alarm_0},
    {asset::obj_drawn_vibrating_square, ev::Alarm, 1, ksl_Object_obj_drawn_vibrating_square_Alarm_1},
    {asset::obj_drawn_vibrating_square, ev::Alarm, 2, ksl_Object_obj_drawn_vibrating_square_Alarm_2},
    {asset::obj_drawn_vibrating_square, ev::Alarm, 3, ksl_Object_obj_drawn_vibrating_square_Alarm_3},
    {asset::obj_drawn_vibrating_square, ev::Alarm, 4, ksl_Object_obj_drawn_vibrating_square_Alarm_4},
    {asset::obj_drawn_vibrating_square, ev::Alarm, 5, ksl_Object_obj_drawn_vibrating_square_Alarm_5},
    {asset::obj_drawn_vibrating_square, ev::Step, 0, ksl_Object_obj_drawn_vibrating_square_Step_0},
    {asset::obj_brain2, ev::Create, 0, ksl_Object_obj_brain2_Create_0},
    {asset::obj_brain2, ev::Alarm, 1, ksl_Object_obj_brain2_Alarm_1},
    {asset::obj_brain2, ev::Alarm, 3, ksl_Object_obj_brain2_Alarm_3},
    {asset::obj_brain2, ev::Step, 0, ksl_Object_obj_brain2_Step_0},
    {asset::obj_brain_message, ev::Create, 0, ksl_Object_obj_brain_message_Create_0},
    {asset::obj_brain_message, ev::Alarm, 0, ksl_Object_obj_brain_message_Alarm_0},
    {asset::obj_brain_message, ev::Step, 0, ksl_Object_obj_brain_message_Step_0},
    {asset::obj_path_lerp_animation, ev::Create, 0, ksl_Object_obj_path_lerp_animation_Create_0},
    {asset::obj_path_lerp_animation, ev::Alarm, 0, ksl_Object_obj_path_lerp_animation_Alarm_0},
    {asset::obj_path_lerp_animation, ev::Step, 0, ksl_Object_obj_path_lerp_animation_Step_0},
    {obj::obj_control_paintAllSurfaces, ev::Create, 0, ksl_Object_obj_control_paintAllSurfaces_Create_0},
    {obj::obj_control_paintAllSurfaces, ev::Alarm, 2, ksl_Object_obj_control_paintAllSurfaces_Alarm_2},
    {obj::obj_control_paintAllSurfaces, ev::Step, 0, ksl_Object_obj_control_paintAllSurfaces_Step_0},
    {asset::obj_egg_large, ev::Create, 0, ksl_Object_obj_egg_large_Create_0},
    {asset::obj_egg_large, ev::Alarm, 0, ksl_Object_obj_egg_large_Alarm_0},
    {asset::obj_egg_large, ev::Step, 0, ksl_Object_obj_egg_large_Step_0},
    {obj::obj_control_rooster, ev::Create, 0, ksl_Object_obj_control_rooster_Create_0},
    {obj::obj_control_rooster, ev::Alarm, 0, ksl_Object_obj_control_rooster_Alarm_0},
    {obj::obj_control_rooster, ev::Alarm, 1, ksl_Object_obj_control_rooster_Alarm_1},
    {obj::obj_control_rooster, ev::Alarm, 2, ksl_Object_obj_control_rooster_Alarm_2},
    {obj::obj_control_rooster, ev::Step, 0, ksl_Object_obj_control_rooster_Step_0},
    {obj::obj_circleEnemy, ev::Create, 0, ksl_Object_obj_circleEnemy_Create_0},
    {asset::obj_big_shmupsnake_controller, ev::Create, 0, ksl_Object_obj_big_shmupsnake_controller_Create_0},
    {asset::obj_big_shmupsnake_controller, ev::Alarm, 0, ksl_Object_obj_big_shmupsnake_controller_Alarm_0},
    {asset::obj_big_shmupsnake_controller, ev::Step, 0, ksl_Object_obj_big_shmupsnake_controller_Step_0},
    {asset::obj_shmupsnake, ev::Create, 0, ksl_Object_obj_shmupsnake_Create_0},
    {asset::obj_opera_scene1, ev::Create, 0, ksl_Object_obj_opera_scene1_Create_0},
    {asset::obj_opera_scene1, ev::Alarm, 0, ksl_Object_obj_opera_scene1_Alarm_0},
    {asset::obj_opera_scene1, ev::Alarm, 1, ksl_Object_obj_opera_scene1_Alarm_1},
    {asset::obj_opera_scene1, ev::Alarm, 2, ksl_Object_obj_opera_scene1_Alarm_2},
    {asset::obj_opera_scene1, ev::Alarm, 3, ksl_Object_obj_opera_scene1_Alarm_3},
    {asset::obj_opera_scene1, ev::Alarm, 4, ksl_Object_obj_opera_scene1_Alarm_4},
    {asset::obj_opera_scene1, ev::Alarm, 5, ksl_Object_obj_opera_scene1_Alarm_5},
    {asset::obj_opera_scene1, ev::Alarm, 6, ksl_Object_obj_opera_scene1_Alarm_6},
    {asset::obj_opera_scene1, ev::Alarm, 7, ksl_Object_obj_opera_scene1_Alarm_7},
    {asset::obj_opera_scene1, ev::Step, 0, ksl_Object_obj_opera_scene1_Step_0},
    {asset::obj_woman, ev::Create, 0, ksl_Object_obj_woman_Create_0},
    {asset::obj_woman, ev::Step, 0, ksl_Object_obj_woman_Step_0},
    {asset::obj_blackhole_new, ev::Create, 0, ksl_Object_obj_blackhole_new_Create_0},
    {asset::obj_blackhole_new, ev::Step, 0, ksl_Object_obj_blackhole_new_Step_0},
    {asset::obj_stars, ev::Create, 0, ksl_Object_obj_stars_Create_0},
    {asset::obj_stars, ev::Alarm, 0, ksl_Object_obj_stars_Alarm_0},
    {asset::obj_stars, ev::Step, 0, ksl_Object_obj_stars_Step_0},
    {asset::obj_tri, ev::Create, 0, ksl_Object_obj_tri_Create_0},
    {asset::obj_tri, ev::Alarm, 0, ksl_Object_obj_tri_Alarm_0},
    {asset::obj_tri, ev::Step, 0, ksl_Object_obj_tri_Step_0},
    {asset::obj_houses, ev::Create, 0, ksl_Object_obj_houses_Create_0},
    {asset::obj_houses, ev::Step, 0, ksl_Object_obj_houses_Step_0},
    {asset::obj_chand, ev::Create, 0, ksl_Object_obj_chand_Create_0},
    {asset::obj_chand, ev::Alarm, 0, ksl_Object_obj_chand_Alarm_0},
    {asset::obj_chand, ev::Step, 0, ksl_Object_obj_chand_Step_0},
};

}  // namespace

// The test world has few code ids, so each event kind gets one, which runs the entry of the
// instance's own object.
StoryWorld::StoryWorld(const Place& place)
    : GameRoomWorld(world_kit::RoomPlaceOf(place), kBindings, world_kit::Codes::PerEventKind)
{
    // Keeps an error from halting an unattended run at a dialog; the tests ask TakeError()
    // afterwards instead.
    g_RunnerOptions.showErrorDialogs = false;
    // This and the next global are written before the first Make and the music list script, so
    // whatever those run already finds 0 in both.
    Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    Cell_Set(Global_Cell(global_slot::hard_game_opening), 0.0);
    // The negative position puts the instance left of and above the room's origin, outside the
    // default view, which starts at 320, 4680.
    m_reader = Make(obj::obj_load_save_old, -64, -64);
    // The reader is both self and other for the script, so it has to be made first.
    Game_RunScript(ksl_Script_music_list, m_reader, m_reader);
    // Written after the list script, so that 1.0 stands whatever the script leaves in it.
    Cell_Set(Global_Cell(global_slot::music_volume), 1.0);
    // The globals the story objects read, at the set-up object's start values.
    for (const auto& [global, value] : {std::pair{global_slot::time_mode, 0.0}, {global_slot::rooster100, 0.0},
                                        {global_slot::dmg, -1.0}, {global_slot::no_trophy, 0.0},
                                        {global_slot::dt_steady, 1.0 / 60}, {global_slot::totalUnpaintedObjects, 0.0},
                                        {global_slot::fullscreen_mode, 0.0}, {global_slot::current_chapter, 0.0},
                                        {global_slot::current_level, 0.0}, {global_slot::coop_mode, 0.0},
                                        {global_slot::outline, 0.0}})
        Cell_Set(Global_Cell(global), value);
    // A text, so it can't join the loop above, whose pairs all carry a double. A test that changes
    // it, say to "dead", does so after construction.
    Cell_Set(Global_Cell(global_slot::gameState), "active");
    // With the height below this is the 16:9 shape of the default view: 1920 / 1280 and 1080 / 720
    // are both 1.5.
    Cell_Set(Global_Cell(global_slot::game_window_width), 1280.0);
    Cell_Set(Global_Cell(global_slot::game_window_height), 720.0);
    Cell_Set(Global_Cell(global_slot::global_blend_mode), 1.0);
    // Relies on the colour globals having consecutive slots from first_colour on. Slots
    // first_colour to first_colour + kColourCount - 1 are written, so no palette colour is left
    // unset.
    for (int32_t colour = 0; colour < palette::kColourCount; ++colour)
        Cell_Set(Global_Cell(global_slot::first_colour + colour), 0.0);
    // Has to follow the loop, which would otherwise set this first colour back to 0. Adding 0.0
    // turns the integer literal into a double, the type the other numeric writes here pass.
    Cell_Set(Global_Cell(global_slot::first_colour), 0x62EAFF + 0.0);
    // Asset indices start at 0, so -1 can't be mistaken for a track.
    Cell_Set(Global_Cell(global_slot::music_current_track), -1.0);
    // The set-up object as its create event leaves what the music and the palettes use of it.
    m_globals = Make(obj::obj_globalvars, -128, -128);
    // ds_list_create is called once per pass, so the three variables hold separate lists and an
    // entry added to one doesn't appear in the others. The call's result is a temporary that lasts
    // until the end of the statement, long enough for Cell_Set to read its value.
    for (const int32_t list : {instance_slot::sound_list, instance_slot::sound_list_timer, instance_slot::sound_list_count})
        Cell_Set(Self_Cell(m_globals, list), Game_Call(m_globals, m_globals, game_function::ds_list_create).value);
    // A variable of the instance and not a global, hence Self_Cell; it can be set only once
    // m_globals has been made.
    Cell_Set(Self_Cell(m_globals, instance_slot::current_room_type), 0.0);
}

// Reads element 0 of a built-in view array, which belongs to view 0, the view this world enables.
// With the default Place the view's left edge gives 320 until something moves it. The read goes
// through m_reader, so that instance must still be alive. The leading :: is needed because the
// header brings world_kit::Element into this namespace, and a plain Element would find that one.
double StoryWorld::View(const GameLinkName& variable) const { return Builtin_Real(m_reader, variable, ::Element(0)); }

// The button's state is passed on in each call, and the parameter defaults to false, so a test
// that wants button 1 held over several calls has to give true every time.
void StoryWorld::Pad(float lh, float lv, float rh, float rv, bool faceButton1)
{
    // The button goes in before Update, so that one update covers the sticks and the button
    // together.
    m_pad.HoldFace(1, faceButton1);
    m_pad.Update(lh, lv, rh, rv);
}

}  // namespace story_test
