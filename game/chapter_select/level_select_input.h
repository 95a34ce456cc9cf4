#pragma once
// What the level selects of chapters 1 and 2 share: their held directions (the stick beyond 0.4,
// the d-pad or the arrow keys held), the blip of a marker move, the level's start with the hub's
// new-game-plus switch and the hand-back of the input to the hub.
#include <cstdint>

#include "game/chapter_select/chapter_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace level_select {

inline bool KeyHeld(GameCode& code, int32_t key) { return code.Call(game_function::keyboard_check, key).True(); }

inline bool RightHeld(GameCode& code)
{
    using namespace menu_input;
    return Real_Above(StickHorizontal(code), 0.4) || PadHeld(code, gp_padr) || KeyHeld(code, vk_right);
}

inline bool LeftHeld(GameCode& code)
{
    using namespace menu_input;
    return Real_Less(StickHorizontal(code), -0.4) || PadHeld(code, gp_padl) || KeyHeld(code, vk_left);
}

// The blip rises with the marker: 2 × (marker + 1) / max_marker.
inline void PlayMoveBlip(GameCode& code)
{
    namespace slot = instance_slot;
    code.Set(slot::audio, code.Call(game_function::audio_play_sound, game_sound::snd_blipBlop1, 5, false).value);
    const double pitch = 2.0 + 2.0 * ((code.Real(slot::current_marker_pos) + 1.0) / code.Real(slot::max_marker) - 1.0);
    code.Call(game_function::audio_sound_pitch, code.Var(slot::audio), pitch);
}

// The confirm: no more input here, the blur and the closing sound; alarm 0 starts the level.
inline void Confirm(GameCode& code, int32_t blackoutAlarm)
{
    namespace slot = instance_slot;
    using namespace menu_input;
    code.Set(slot::controls, 0.0);
    SetAlarm(code, 0, RoomSpeed(code) * 1.5);
    SetAlarm(code, blackoutAlarm, RoomSpeed(code) * 0.8);
    code.Call(game_function::instance_create, 0, 0, game_object::obj_radial_blur_completion);
    code.Set(slot::audio, code.Call(game_function::audio_play_sound, game_sound::snd_ender, 1, false).value);
}

// A level started while the hub is in new game plus is played in hard mode.
inline void SetModeFromHub()
{
    const bool plus = Cell_True(Target_Get(game_object::obj_softmode_chapter_controller, instance_slot::ngp).value);
    Cell_Set(Global_Cell(global_slot::hard_mode), plus ? 1.0 : 0.0);
    Cell_Set(Global_Cell(global_slot::ngp_active), plus ? 1.0 : 0.0);
}

inline void StartLevel(GameCode& code, double chapter)
{
    namespace slot = instance_slot;
    namespace global = global_slot;
    SetModeFromHub();
    code.Call(game_function::room_goto, Cell_Element(code.Var(slot::level), Element(code.Real(slot::current_marker_pos))));
    Cell_Set(Global_Cell(global::current_level), code.Var(slot::current_marker_pos));
    Cell_Set(Global_Cell(global::current_chapter), chapter);
    Cell_Set(Global_Cell(global::last_level), code.Var(slot::current_marker_pos));
    Cell_Set(Global_Cell(global::last_chapter), chapter);
}

inline void GiveInputBackToHub(GameCode& code)
{
    for (WithBlock with(game_object::obj_softmode_chapter_controller, code.self, code.other); with.Active(); with.Next())
        code.Set(instance_slot::active, 1.0);
}

// On the consoles a confirm blacks the screen out; nowhere else.
inline void ConsoleBlackout(GameCode& code)
{
    using namespace menu_input;
    const double os = code.BuiltinReal(game_variable::os_type);
    if (!Real_Equal(os, os_ps4) && !Real_Equal(os, os_psvita)) return;
    for (WithBlock with(game_object::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Set(instance_slot::blackout, 1.0);
}

// The page fades in over a fifth of a second while its chapter is shown, out otherwise.
inline void FadePage(GameCode& code)
{
    namespace slot = instance_slot;
    const double step = 1.0 / (menu_input::RoomSpeed(code) * 0.2);
    if (code.True(slot::chapter)) {
        if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + step);
    } else if (Real_Above(code.Real(slot::alpha), 0.0)) {
        code.Set(slot::alpha, code.Real(slot::alpha) - step);
    }
}

// The level titles of the languages object, from its first title variable on.
inline void CopyTitles(GameCode& code, int32_t firstTitle, int count)
{
    for (int level = 0; level < count; ++level)
        Cell_SetElement(code.Var(instance_slot::chapter_description), Element(level),
                        chapter_code::Languages(firstTitle + level).value);
}

}  // namespace level_select
