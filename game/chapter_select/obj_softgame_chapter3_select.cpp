// The level select of chapter 3, obj_softgame_chapter3_select: a free cursor over the chapter's
// grid picture with ten level markers and the rooster marker. This file holds its set-up (the
// cursor's start, the barrier it keeps out of, the level table, the falling squares, the hard-mode
// surface), the level's start, the hand-back to the hub, the heartbeat and the room's end.
#include "game/chapter_select/chapter_code.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/chapter_select/chapter3_levels.h"
#include "game/chapter_select/level_select_input.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;

constexpr double kStartX = 745;
constexpr double kStartY = 280;

// Gives each falling square a random place, angle, turning rate and speed. It also resets surf, so
// it must run before the hard-mode part of Create, which stores the real surface there.
void Squares(GameCode& code)
{
    const double height = code.BuiltinReal(var::room_height);
    const double width = code.BuiltinReal(var::room_width);
    code.Set(slot::max_squares, 50.0);
    code.Set(slot::square_size, 3.0);
    // Entry 0 gets only this fixed height; the loop starts at 1 and fills entries 1 to 49
    // completely.
    Cell_SetElement(code.Var(slot::square_y), Element(0), 1.0 - height);
    code.Set(slot::surf, 0.0);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t square = Element(code.Real(slot::i));
        const double top = code.BuiltinReal(var::view_yview, Element(0));
        Cell_SetElement(code.Var(slot::square_x), square, width * 0.5 + code.Call(fn::random_range, -5, 5).Real());
        // Spreads the squares over one room height above the view's top edge: with the view at 0
        // and a height of 1080 they start between -1080 and 0, so they do not all come in at once.
        Cell_SetElement(code.Var(slot::square_y), square, code.Call(fn::random_range, top, top - height).Real());
        Cell_SetElement(code.Var(slot::square_rot), square, code.Call(fn::random, 360).Real());
        Cell_SetElement(code.Var(slot::square_rot_val), square, code.Call(fn::random_range, 1, 3).Real());
        Cell_SetElement(code.Var(slot::square_speed), square, code.Call(fn::random_range, 0.1, 0.4).Real());
    }
}

}  // namespace

void ksl_Object_obj_softgame_chapter3_select_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Create_0");
    // Used to express times in steps, so they last equally long at any room speed.
    const double roomSpeed = RoomSpeed(code);
    code.Line(1);
    code.Set(slot::fade_in, 0.0);
    code.Set(slot::fade_alpha, 1.0);
    code.Set(slot::check_unlocks, 0.0);
    code.Set(slot::check_levels, 0.0);
    // The fade-in is switched on only when the select is created in this one room.
    if (Real_Equal(code.BuiltinReal(var::room), game_room::room_softgame_chapter3)) code.Set(slot::fade_in, 1.0);
    code.Line(2);
    code.Set(slot::lengthh, 264.0);
    code.Line(3);
    code.Set(slot::secret_alpha, 0.0);
    code.Set(slot::heart_length, 0.0);
    code.Set(slot::heart_length_max, 2000.0);
    code.Set(slot::heart_length_min, 0.0);
    // 4.5 seconds between beats, which is 270 steps at a room speed of 60.
    code.Set(slot::heart_alarm, roomSpeed * 4.5);
    code.Set(slot::heart_alpha_start, 0.25);
    code.Set(slot::heart_alpha, code.Var(slot::heart_alpha_start));
    code.Set(slot::heart_grow, 0.0);
    // Starts the first beat; from then on Alarm 3 has to set itself again.
    SetAlarm(code, 3, code.Real(slot::heart_alarm));
    code.Line(4);
    code.Set(slot::controls, 1.0);
    code.Set(slot::active, 0.0);
    code.Set(slot::chapter, 0.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::counter, 0.0);
    // A fifth of a second, or 12 steps at a room speed of 60.
    code.Set(slot::moved_stick, roomSpeed * 0.2);
    code.Set(slot::move_speed, 1.0);
    code.Set(slot::max_coords, 60.0);
    code.Line(5);
    // The position must be set before the loop below, which reads it back.
    code.SetBuiltin(var::x, kStartX);
    code.SetBuiltin(var::y, kStartY);
    // Fills all 60 entries with the start position, so that a reader finds no unset entry before
    // the cursor has moved. Here xx and qm are arrays, unlike the single numbers of the same name
    // in the chapter 2 select.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        Cell_SetElement(code.Var(slot::xx), Element(code.Real(slot::i)), code.BuiltinReal(var::x));
        Cell_SetElement(code.Var(slot::qm), Element(code.Real(slot::i)), code.BuiltinReal(var::y));
    }
    code.Set(slot::lerp_amt, 0.8);
    code.Set(slot::current_marker_pos, 0.0);
    code.Line(6);
    code.Set(slot::levels_completed, Global_Cell(global::softgame_chapter3_levels_complete));
    code.Set(slot::rooster_locked, 0.0);
    code.Set(slot::rooster_grid_image, 0.0);
    const double centreX = chapter3::CentreX(code), centreY = chapter3::CentreY(code);
    // Seven completed levels open the rooster: with 6 the locked barrier is created, with 7 the
    // other one along with the second grid image. Exactly one barrier exists either way.
    if (Real_Less(code.Real(slot::levels_completed), 7.0)) {
        code.Call(fn::instance_create, centreX, centreY, chapter_asset::obj_softgame_chapter3_gridcollision);
        code.Set(slot::rooster_locked, 1.0);
    } else {
        code.Set(slot::rooster_grid_image, 1.0);
        code.Call(fn::instance_create, centreX, centreY, chapter_asset::obj_softgame_chapter3_gridcollision_rooster);
        code.Set(slot::rooster_locked, 0.0);
    }
    code.Line(7);
    code.Set(slot::collision, 0.0);
    // Has to be set before the loop below, which uses it as its limit.
    code.Set(slot::max_marker, 10.0);
    code.Line(8);
    const double width = code.BuiltinReal(var::room_width);
    const bool wideRoom = Real_Equal(width, 1920.0);
    // Half of what the room has beyond 1920 by 1080, that is, the margin on each side. A room of
    // 2560 by 1440 gives 320 and 180; a width of exactly 1920 gives zero for both without looking
    // at the height.
    code.Set(slot::room_size_x, wideRoom ? 0.0 : (width - 1920.0) / 2.0);
    code.Set(slot::room_size_y, wideRoom ? 0.0 : (code.BuiltinReal(var::room_height) - 1080.0) / 2.0);
    code.Line(9);
    // Stores one beaten flag per level of chapter 3, for levels 0 to 9.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_marker)); code.Set(slot::i, code.Real(slot::i) + 1.0))
        Cell_SetElement(code.Var(slot::level_complete), Element(code.Real(slot::i)), chapter_code::BeatenFlag(3, code.Real(slot::i)));
    code.Line(10);
    chapter3::PlaceMarkers(code);
    chapter3::FillLevels(code);
    chapter3::FillDescriptions(code);
    code.Line(11);
    Squares(code);
    code.Line(12);
    code.Set(slot::hardgame_text, 0.0);
    code.Set(slot::hardgame_event, Real_IsZero(Global_Real(global::unlock_hardgame)) ? 0.0 : 1.0);
    code.Line(13);
    if (Cell_True(Global_Cell(global::hard_mode))) {
        // The surface is as large as the game window and becomes the output of view 0, so that
        // view no longer draws straight to the screen. It belongs to this instance and is freed at
        // the room's end.
        code.Set(slot::surf, code.Call(fn::surface_create, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height)).value);
        code.SetBuiltin(var::view_surface_id, code.Real(slot::surf), Element(0));
        // The handle is looked up once here instead of on each draw. It is set only in hard mode,
        // so code that uses it must check the_ngp first.
        code.Set(slot::uni_shader_strength, code.Call(fn::shader_get_uniform, chapter_asset::shd_invert, "strength").value);
        code.Set(slot::the_ngp, 1.0);
    } else {
        code.Set(slot::the_ngp, 0.0);
    }
    code.Line(14);
    code.Set(slot::text, double(obj::obj_languages));
    // Comes last because it replaces the limits of 50 squares and 10 markers set above. The arrays
    // are already filled at full length, so only the counts shrink.
    if (Real_IsZero(Global_Real(global::dmg))) {
        const double count = Real_IsZero(code.Real(slot::rooster_locked)) ? 1.0 : 2.0;
        code.Set(slot::max_squares, count);
        code.Set(slot::max_marker, count);
    }
}

void ksl_Object_obj_softgame_chapter3_select_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Alarm_0");
    code.Line(1);
    // Either the controller's flag or an already active hard mode is enough, and the result goes
    // into both globals, so the two always agree when the level starts.
    const bool plus = Cell_True(Target_Get(obj::obj_softmode_chapter_controller, slot::ngp).value) ||
                      Cell_True(Global_Cell(global::hard_mode));
    Cell_Set(Global_Cell(global::hard_mode), plus ? 1.0 : 0.0);
    Cell_Set(Global_Cell(global::ngp_active), plus ? 1.0 : 0.0);
    code.Line(2);
    const double marker = code.Real(slot::current_marker_pos);
    // The room changes only at the end of the event, so the globals written below are in place
    // before the new room's objects are created.
    code.Call(fn::room_goto, Cell_Element(code.Var(slot::level), Element(marker)));
    code.Line(3);
    Cell_Set(Global_Cell(global::current_level), marker);
    Cell_Set(Global_Cell(global::current_chapter), 3.0);
    Cell_Set(Global_Cell(global::last_level), marker);
    Cell_Set(Global_Cell(global::last_chapter), 3.0);
    code.Line(4);
    // The rooster is an extra marker, not a numbered level, so current_level is replaced by 1 and
    // rooster100 tells the two apart. This must follow the writes above; last_level keeps the
    // marker itself.
    if (Real_Equal(marker, chapter3::kRoosterMarker)) {
        Cell_Set(Global_Cell(global::rooster100), 1.0);
        Cell_Set(Global_Cell(global::current_level), 1.0);
    }
}

void ksl_Object_obj_softgame_chapter3_select_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Alarm_2");
    code.Line(1);
    level_select::GiveInputBackToHub(code);
}

// The heartbeat: while the screen is shown it beats again every heart_alarm steps; once it fires
// with the screen neither shown nor in use it is not set again.
void ksl_Object_obj_softgame_chapter3_select_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Alarm_3");
    code.Line(1);
    // Leaving before SetAlarm is what ends the beat.
    if (!code.True(slot::active) && !code.True(slot::chapter)) return;
    code.Line(2);
    // Puts the length and the alpha back to their starting values, so each beat grows and fades
    // from the same point.
    code.Set(slot::heart_length, code.Var(slot::heart_length_min));
    SetAlarm(code, 3, code.Real(slot::heart_alarm));
    code.Set(slot::heart_alpha, code.Var(slot::heart_alpha_start));
    code.Line(3);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, chapter_asset::snd_heartsound, 10, false).value);
    // The pitch applies to the sound instance just started, not to the asset; 0.5 plays it at half
    // speed, an octave lower.
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 0.5);
}

void ksl_Object_obj_softgame_chapter3_select_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Alarm_5");
    code.Line(1);
    code.Set(slot::hardgame_text, 0.0);
}

// The blackout uses alarm 6 here because alarm 3, which does this job in the chapter 2 select, is
// taken by the heartbeat.
void ksl_Object_obj_softgame_chapter3_select_Alarm_6(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Alarm_6");
    code.Line(1);
    level_select::ConsoleBlackout(code);
}

void ksl_Object_obj_softgame_chapter3_select_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_select_Other_5");
    code.Line(1);
    // Sounds play on across a room change, so the rain and the thunder have to be stopped by hand.
    if (code.Call(fn::audio_is_playing, chapter_asset::snd_rain).True()) code.Call(fn::audio_stop_sound, chapter_asset::snd_rain);
    code.Line(2);
    if (code.Call(fn::audio_is_playing, chapter_asset::snd_thunder).True()) code.Call(fn::audio_stop_sound, chapter_asset::snd_thunder);
    code.Line(3);
    // Surfaces are not released with the instance, and they can vanish on their own, for example
    // when the display is reset, so existence is checked before freeing.
    if (code.Call(fn::surface_exists, code.Var(slot::surf)).True()) code.Call(fn::surface_free, code.Var(slot::surf));
}
