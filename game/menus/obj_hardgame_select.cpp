// The hard-game level select, obj_hardgame_select: the 25 levels of the hard game in their normal
// form (chapter 4) and their new-game-plus form (chapter 5). The cursor moves left and right
// without wrap, paced by a step counter; confirming starts the level 1.5 seconds later with the
// chapter and level globals set; cancel hands the input back to the new-game menu and leaves the
// screen dormant, ready to reopen as it was; the toggle switches new game plus and its palette.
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

constexpr int32_t gp_face4 = 32772;
constexpr int32_t vk_space = 32;
constexpr double kHardRoomType = 8.0;
constexpr double kHardPlusRoomType = 9.0;
constexpr int32_t kLevelCount = 25;

// Each level's room in the normal hard game and in new game plus.
constexpr struct {
    int32_t normal;
    int32_t newGamePlus;
} kLevelRooms[kLevelCount] = {
    {67, 93},    // room_hardmode, room_hardmode_ngp
    {68, 94},    // room_totheleft_easier, room_totheleft_easier_ngp
    {69, 95},    // room_niceslowline, room_niceslowline_ngp
    {70, 96},    // room_turnthecrystal_easy, room_turnthecrystal_ngp
    {71, 97},    // room_four_humors, room_four_humors_ngp
    {72, 98},    // room_slowrot_circs, room_slowrot_circs_ngp
    {73, 99},    // room_four_horsemen, room_four_horsemen_ngp
    {74, 100},   // room_insidetwocircles, room_insidetwocircles_ngp
    {75, 101},   // room_essentialpedagogy, room_essentialpedagogy_ngp
    {76, 102},   // room_evil_line, room_evil_line_ngp
    {77, 103},   // room_lethal_circle, room_lethal_circle_ngp
    {78, 104},   // room_spitter_split_tut, room_spitter_split_tut_ngp
    {79, 105},   // room_soughtafter, room_soughtafter_ngp
    {80, 106},   // room_fat_ball, room_fat_ball_ngp
    {81, 107},   // room_evil_lines_3against5, room_evil_lines_3against5_ngp
    {82, 108},   // room_pizza, room_pizza_ngp
    {83, 109},   // room_snakemate, room_snakemate_ngp
    {84, 110},   // room_checkboxes, room_checkboxes_ngp
    {85, 111},   // room_machine_water, room_machine_water_ngp
    {86, 112},   // room_quotingourselves, room_quotingourselves_ngp
    {87, 113},   // room_stareatthecircle, room_stareatthecircle_ngp
    {88, 114},   // room_threecircles, room_threecircles_ngp
    {89, 115},   // room_teodricshermits, room_teodricshermits_ngp
    {90, 116},   // room_goodlovin, room_goodlovin_ngp
    {91, 117},   // room_electricfence, room_electricfence_ngp
};

void RunPalettes(GameCode& code)
{
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_color_palettes);
}

void CopyDescriptions(GameCode& code)
{
    for (int32_t entry = 0; entry < kLevelCount; ++entry)
        Cell_SetElement(code.Var(slot::chapter_description), Element(entry),
                        Target_Get(obj::obj_languages, slot::hardgame_level_0 + entry).value);
}

// An entry the save file gave: levels outside the list open on the first entry.
double EntryFromSave(double lastLevel)
{
    if (Real_Less(lastLevel, 0.0) || !Real_Less(lastLevel, kLevelCount)) return 0.0;
    return lastLevel;
}

void Move(GameCode& code, double step)
{
    code.Set(slot::current_pos, code.Real(slot::current_pos) + step);
    code.Set(slot::counter, 0.0);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_blipBlop1, 5, false).value);
    const double reached = (code.Real(slot::current_pos) + 1.0) / code.Real(slot::max_levels);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 2.0 + 2.0 * (reached - 1.0));
}

bool Held(GameCode& code, double stickSign, int32_t padButton, int32_t key)
{
    const double stick = StickHorizontal(code);
    const bool pushed = stickSign > 0 ? Real_Above(stick, 0.4) : Real_Less(stick, -0.4);
    return pushed || PadHeld(code, padButton) || code.Call(fn::keyboard_check, key).True();
}

void Confirm(GameCode& code)
{
    code.Set(slot::controls, 0.0);
    SetAlarm(code, 0, RoomSpeed(code) * 1.5);
    SetAlarm(code, 3, RoomSpeed(code) * 0.8);
    code.Call(fn::instance_create, 0, 0, obj::obj_radial_blur_completion);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_ender, 1, false).value);
}

void Cancel(GameCode& code)
{
    for (WithBlock with(obj::obj_title, code.self, code.other); with.Active(); with.Next()) code.Set(slot::currentScreen, "new game");
    Target_SetReal(obj::obj_newgame_select, slot::active, 1.0);
    Target_SetReal(obj::obj_gelshape_title, slot::fade_out, 0.0);
    for (WithBlock with(obj::obj_newgame_select, code.self, code.other); with.Active(); with.Next()) SetAlarm(code, 4, 1);
    code.Set(slot::active, 0.0);
    Cell_Set(Global_Cell(global::room_type), 0.0);
    RunPalettes(code);
}

void ToggleNewGamePlus(GameCode& code)
{
    if (!code.True(slot::ngp)) {
        code.Set(slot::ngp, 1.0);
        Cell_Set(Global_Cell(global::room_type), kHardPlusRoomType);
    } else {
        code.Set(slot::ngp, 0.0);
        Cell_Set(Global_Cell(global::room_type), kHardRoomType);
    }
    RunPalettes(code);
}

void Input(GameCode& code)
{
    code.Line(10);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    if (Real_Above(code.Real(slot::counter), 1000.0)) code.Set(slot::counter, code.Var(slot::moved_stick));
    code.Line(11);
    if (!code.True(slot::check_levels)) {
        CopyDescriptions(code);
        code.Set(slot::check_levels, 1.0);
    }
    const auto ready = [&code] { return Real_Above(code.Real(slot::counter), code.Real(slot::moved_stick)); };
    code.Line(12);
    if (Held(code, 1, gp_padr, vk_right) && ready() && Real_Less(code.Real(slot::current_pos), code.Real(slot::max_levels) - 1.0))
        Move(code, 1.0);
    code.Line(13);
    if (Held(code, -1, gp_padl, vk_left) && ready() && Real_Above(code.Real(slot::current_pos), 0.0)) Move(code, -1.0);
    code.Line(14);
    if (PadPressed(code, gp_face1) || KeyPressed(code, vk_enter)) Confirm(code);
    code.Line(15);
    if (PadPressed(code, gp_face2) || KeyPressed(code, vk_escape)) Cancel(code);
    code.Line(16);
    if (PadPressed(code, gp_face4) || KeyPressed(code, vk_space)) ToggleNewGamePlus(code);
}

// Each square eases 5 % of the way to its target per step: the selected one to its own size,
// those before it wide, those after it small.
void AnimateSquares(GameCode& code)
{
    const double current = code.Real(slot::current_pos);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_levels)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double entry = code.Real(slot::i);
        double target = code.Real(slot::current_level_grow_value);
        if (Real_Less(entry, current)) target = code.Real(slot::previous_level_grow_value);
        if (Real_Above(entry, current)) target = code.Real(slot::future_level_grow_value);
        const double grow = Cell_ElementReal(code.Var(slot::grow), Element(entry));
        const double amount = Cell_ElementReal(code.Var(slot::lerp_amt), Element(entry));
        Cell_SetElement(code.Var(slot::grow), Element(entry), grow + (target - grow) * amount);
    }
}

void StartLevel(GameCode& code, bool newGamePlus)
{
    const double entry = code.Real(slot::current_pos);
    code.Call(fn::room_goto, Cell_Element(code.Var(newGamePlus ? slot::level_ngp : slot::level), Element(entry)));
    Cell_Set(Global_Cell(global::current_level), entry);
    Cell_Set(Global_Cell(global::current_chapter), newGamePlus ? 5.0 : 4.0);
    Cell_Set(Global_Cell(global::last_level), entry);
    Cell_Set(Global_Cell(global::last_chapter), newGamePlus ? 5.0 : 4.0);
    Cell_Set(Global_Cell(global::hard_mode), newGamePlus ? 1.0 : 0.0);
    Cell_Set(Global_Cell(global::ngp_active), newGamePlus ? 1.0 : 0.0);
}

}  // namespace

void ksl_Object_obj_hardgame_select_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_select_Create_0");
    code.Line(1);
    code.Set(slot::moved_stick, 10.0);
    code.Set(slot::counter, 0.0);
    code.Set(slot::active, 1.0);
    code.Set(slot::check_levels, 0.0);
    code.Set(slot::current_pos, 0.0);
    code.Set(slot::controls, 1.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::current_level_grow_value, 280.0);
    code.Set(slot::previous_level_grow_value, 384.0);
    code.Set(slot::future_level_grow_value, 0.0);
    code.Set(slot::ngp, 0.0);
    code.Line(2);
    Cell_Set(Global_Cell(global::room_type), kHardRoomType);
    RunPalettes(code);
    code.Line(3);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) * 0.5);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) * 0.5);
    code.Line(4);
    code.Set(slot::max_levels, double(kLevelCount));
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_levels)); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t entry = Element(code.Real(slot::i));
        Cell_SetElement(code.Var(slot::size), entry, 5.0 + code.Real(slot::i) * 5.0);
        Cell_SetElement(code.Var(slot::grow), entry, 0.0);
        Cell_SetElement(code.Var(slot::lerp_amt), entry, 0.05);
    }
    code.Line(5);
    const double lastChapter = Global_Real(global::last_chapter);
    if (Real_Equal(lastChapter, 4.0)) code.Set(slot::current_pos, EntryFromSave(Global_Real(global::last_level)));
    code.Line(6);
    if (Real_Equal(lastChapter, 5.0)) {
        code.Set(slot::current_pos, EntryFromSave(Global_Real(global::last_level)));
        code.Set(slot::ngp, 1.0);
        Cell_Set(Global_Cell(global::room_type), kHardPlusRoomType);
        RunPalettes(code);
    }
    code.Line(7);
    for (int32_t entry = 0; entry < kLevelCount; ++entry) {
        Cell_SetElement(code.Var(slot::level), Element(entry), double(kLevelRooms[entry].normal));
        Cell_SetElement(code.Var(slot::chapter_description), Element(entry),
                        Target_Get(obj::obj_languages, slot::hardgame_level_0 + entry).value);
        Cell_SetElement(code.Var(slot::level_ngp), Element(entry), double(kLevelRooms[entry].newGamePlus));
    }
}

void ksl_Object_obj_hardgame_select_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_select_Step_0");
    code.Line(1);
    if (Integral(code, slot::active) && Integral(code, slot::controls)) {
        Input(code);
    } else if (code.True(slot::check_levels)) {
        code.Line(17);
        CopyDescriptions(code);
        code.Set(slot::check_levels, 0.0);
    }
    code.Line(18);
    if (code.True(slot::active)) AnimateSquares(code);
    code.Line(19);
    if (code.True(slot::active)) {
        if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + 1.0 / (RoomSpeed(code) * 10.0));
    } else if (Real_Above(code.Real(slot::alpha), 0.0)) {
        code.Set(slot::alpha, code.Real(slot::alpha) - 1.0 / (RoomSpeed(code) * 0.25));
    }
}

// Reads the mode as it is when the alarm fires: a toggle in the confirming step counts.
void ksl_Object_obj_hardgame_select_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_select_Alarm_0");
    code.Line(1);
    StartLevel(code, code.True(slot::ngp));
}

// The console systems black the screen out ahead of the room change; elsewhere nothing happens.
void ksl_Object_obj_hardgame_select_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_select_Alarm_3");
    code.Line(1);
    const double system = code.BuiltinReal(var::os_type);
    if (Real_Equal(system, os_ps4) || Real_Equal(system, os_psvita))
        Target_SetReal(obj::obj_globalvars, slot::blackout, 1.0);
}
