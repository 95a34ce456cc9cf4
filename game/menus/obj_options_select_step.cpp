// The options menu's input, obj_options_select's step: the cursor over the items, and the change
// of the setting under it, written straight into its game global. One-shot changes wait for the
// stick to come back to its centre (moved_stick); the volumes and dead zones repeat on the timed
// gate while the input is held. "unlock" hands the input to the unlock box, "credits" fades out
// and leaves for the credits room.
#include <cstring>

#include "core/value_convert.h"
#include "core/value_string.h"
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

constexpr int32_t audiogroup_music = 1;
// An index into the music_track global's array, not a sound itself.
constexpr int32_t kCreditsTrack = 10;


// The counter must be above the limit, not equal to it. It grows by one a step, and an action
// shuts the gate by setting it back to 0.
bool TimedGateOpen(GameCode& code) { return Real_Above(code.Real(slot::counter), code.Real(slot::counter_time)); }
// Open while moved_stick is 0. One-shot changes set it to 1, and the end of the step event clears
// it once the stick is centred.
bool LatchOpen(GameCode& code) { return Real_IsZero(code.Real(slot::moved_stick)); }

// Stick, pad and keyboard count alike, the stick only beyond half its travel. There is no gate
// here; each caller adds the one its item needs.
bool Previous(GameCode& code)
{
    return Real_Less(StickHorizontal(code), -0.5) || PadPressed(code, gp_padl) || KeyPressed(code, vk_left);
}
bool Next(GameCode& code)
{
    return Real_Above(StickHorizontal(code), 0.5) || PadPressed(code, gp_padr) || KeyPressed(code, vk_right);
}
// Rows with a list of values treat this as a step forward, so they can be changed without a
// direction.
bool Confirm(GameCode& code)
{
    return PadPressed(code, gp_face1) || PadPressed(code, gp_start) || KeyPressed(code, vk_enter);
}

void Blip(GameCode& code) { PlaySound(code, game_sound::snd_blipBlop2, 0); }

// Setting the counter to 0 shuts the timed gate for the checks that follow in the same step, and
// also delays the first change of a volume or dead zone after the cursor arrives on it.
void MoveCursor(GameCode& code, double step)
{
    code.Set(slot::counter, 0.0);
    code.Set(slot::current_pos, Wrapped(code.Real(slot::current_pos), step, code.Real(slot::max_pos)));
    Blip(code);
}

void StepResolution(GameCode& code, double step)
{
    // The index moves first, because both globals below are read from the tables with it. Width
    // and height are written together so that they stay a pair.
    code.Set(slot::current_res, Wrapped(code.Real(slot::current_res), step, code.Real(slot::max_res)));
    code.Set(slot::moved_stick, 1.0);
    Cell_Set(Global_Cell(global::game_window_width), Cell_Element(code.Var(slot::res_w), Element(code.Real(slot::current_res))));
    Cell_Set(Global_Cell(global::game_window_height), Cell_Element(code.Var(slot::res_h), Element(code.Real(slot::current_res))));
    // Tells alarm 1 that a display change is waiting; the window mode is not touched here.
    code.Set(slot::resolution_changed, 1.0);
}

void StepAntiAliasing(GameCode& code, double step)
{
    code.Set(slot::aa_current, Wrapped(code.Real(slot::aa_current), step, code.Real(slot::aa_max)));
    code.Set(slot::moved_stick, 1.0);
    // The global receives the level, not the index: index 3 stores 8.
    Cell_Set(Global_Cell(global::anti_aliasing), Cell_Element(code.Var(slot::aa), Element(code.Real(slot::aa_current))));
    Blip(code);
}

// A dead zone moves by 0.01 within [0, 0.5]; the global is written and the blip plays even when
// the value stays at its limit.
void StepDeadZone(GameCode& code, int32_t current, int32_t deadZone, double step)
{
    // The first parameter is an instance slot and the second a global slot, so one function serves
    // both sticks. They must belong to the same stick, since the first is copied into the second.
    const double value = code.Real(current);
    if (step < 0 ? Real_Above(value, 0.0) : Real_Less(value, 0.5)) code.Set(current, value + step * 0.01);
    Cell_Set(Global_Cell(deadZone), code.Var(current));
    code.Set(slot::counter, 0.0);
    Blip(code);
}

// A volume moves by 0.05 and ends within [0, 1].
void StepVolume(int32_t volume, double step)
{
    const double value = Global_Real(volume);
    // Starts at the limit in the direction of travel, which is the result when the volume is
    // already there or beyond. Otherwise 0.05 is applied and cut off: 0.98 going up gives 1.03 and
    // ends at 1, 0.03 going down ends at 0.
    double changed = step < 0 ? 0.0 : 1.0;
    if (step < 0 && Real_Above(value, 0.0)) {
        changed = value - 0.05;
        if (!Real_Above(changed, 0.0)) changed = 0.0;
    } else if (step > 0 && Real_Less(value, 1.0)) {
        changed = value + 0.05;
        if (!Real_Less(changed, 1.0)) changed = 1.0;
    }
    Cell_Set(Global_Cell(volume), changed);
}

void StepMusic(GameCode& code, double step)
{
    // The global has to change first, because the gain calls below read the new volume from it.
    StepVolume(global::music_volume, step);
    code.Set(slot::counter, 0.0);
    Blip(code);
    // Lowering turns down the music's audio group, raising the playing track itself. Most tracks
    // are not in that group, so lowering turns the playing track down as well: the music follows
    // the setting both ways.
    if (step < 0) code.Call(fn::audio_group_set_gain, audiogroup_music, Global_Cell(global::music_volume), 0);
    code.Call(fn::audio_sound_gain, Global_Cell(global::music_current_track), Global_Cell(global::music_volume), 0);
}

void StepEffects(GameCode& code, double step)
{
    // As with the music, the volume is stored before the gain is set. The blip plays in between,
    // and the master gain then applies to all sounds.
    StepVolume(global::effects_volume, step);
    code.Set(slot::counter, 0.0);
    Blip(code);
    code.Call(fn::audio_master_gain, Global_Cell(global::effects_volume));
}

void StepDifficulty(GameCode& code, double step)
{
    const double difficulty = Global_Real(global::difficulty);
    // Difficulty runs from 1 to 3 and wraps at both ends: 3 goes up to 1, and 1 goes down to 3.
    // The range starts at 1, so the value is not an index like those of the other lists.
    if (step > 0)
        Cell_Set(Global_Cell(global::difficulty), Real_Less(difficulty, 3.0) ? difficulty + 1.0 : 1.0);
    else
        Cell_Set(Global_Cell(global::difficulty), Real_Above(difficulty, 1.0) ? difficulty - 1.0 : 3.0);
    Blip(code);
    code.Set(slot::moved_stick, 1.0);
}

void StepLanguage(GameCode& code, double step)
{
    // The index is moved and the language stored before the refresh runs, so the refresh finds the
    // new language in the global.
    code.Set(slot::current_language, Wrapped(code.Real(slot::current_language), step, code.Real(slot::max_languages)));
    Cell_Set(Global_Cell(global::language), Cell_Element(code.Var(slot::languages), Element(code.Real(slot::current_language))));
    for (WithBlock with(obj::obj_languages, code.self, code.other); with.Active(); with.Next()) code.Run(ksl_Script_language_refresh);
    code.Set(slot::moved_stick, 1.0);
    Blip(code);
}

void ToggleFullscreen(GameCode& code)
{
    // Only the wish is recorded here, in the instance and in the global. Alarm 1 makes the actual
    // switch when it finds this flag.
    code.Set(slot::resolution_changed, 1.0);
    code.Set(slot::fullscreen, code.True(slot::fullscreen) ? 0.0 : 1.0);
    Blip(code);
    Cell_Set(Global_Cell(global::fullscreen_mode), code.Var(slot::fullscreen));
    code.Set(slot::moved_stick, 1.0);
}

void ToggleTimer(GameCode& code)
{
    Blip(code);
    code.Set(slot::moved_stick, 1.0);
    // Time mode also decides anti-aliasing: switching it off sets level 4, while switching it on
    // sets 0 on the PS4 and leaves the level alone elsewhere. A level chosen before can therefore
    // be replaced.
    if (Cell_True(Global_Cell(global::time_mode))) {
        Cell_Set(Global_Cell(global::time_mode), 0.0);
        Cell_Set(Global_Cell(global::anti_aliasing), 4.0);
    } else {
        Cell_Set(Global_Cell(global::time_mode), 1.0);
        if (Real_Equal(code.BuiltinReal(var::os_type), os_ps4)) Cell_Set(Global_Cell(global::anti_aliasing), 0.0);
    }
}

void UnlockEverything(GameCode& code)
{
    // With controls at 0 the step event returns early, so neither this menu nor the title reacts
    // until controls is set again.
    code.Set(slot::controls, 0.0);
    Target_SetReal(obj::obj_title, slot::controls, 0.0);
    code.Call(fn::instance_create, 0, 0, obj::obj_unlock_everything);
    Blip(code);
}

void LeaveForCredits(GameCode& code)
{
    // Taking the controls away first also keeps a second confirm from restarting the alarm and the
    // fade.
    code.Set(slot::controls, 0.0);
    PlaySound(code, game_sound::snd_rattler4, 10);
    // One and a half seconds, 90 steps at a room speed of 60, before alarm 2 opens the credits
    // room.
    SetAlarm(code, 2, RoomSpeed(code) * 1.5);
    // Inside this block the Set calls reach the title picture, not the menu. Its cover must start
    // at 0, because the menu's draw event only adds to it.
    for (WithBlock with(obj::obj_gelshape_title, code.self, code.other); with.Active(); with.Next()) {
        code.Set(slot::b_alpha, 0.0);
        code.Set(slot::b_alpha_cue, 0.0);
        code.Set(slot::fade_from_black, 1.0);
    }
    Target_SetReal(obj::obj_title, slot::controls, 0.0);
    // Back on the menu itself: from now on its draw event darkens the cover a step at a time.
    code.Set(slot::blacking_out, 1.0);
    code.Run(ksl_Script_music_change_track, Cell_Element(Global_Cell(global::music_track), Element(kCreditsTrack)), 1500, 1, 0);
}

bool KeyIs(const ScriptValue& key, const char* name)
{
    // A key that is not a string, or has no text, matches no item; strcmp must not be given a null
    // pointer.
    const char* text = key.Is(ValueKind::String) ? ScriptValue_GetText(key) : nullptr;
    return text && std::strcmp(text, name) == 0;
}

// The row of the item table that matches the key and whose input and gate are given; each acting
// row closes its own gate, so a step changes one item at most.
void ActOnItem(GameCode& code, const ScriptValue& key)
{
    if (KeyIs(key, "res")) {
        code.Line(20);
        // If both directions come in the same step, this one wins: it sets moved_stick, so the
        // forward check below finds the latch shut.
        if (Previous(code) && LatchOpen(code)) StepResolution(code, -1);
        code.Line(21);
        if ((Next(code) || Confirm(code)) && LatchOpen(code)) StepResolution(code, 1);
    } else if (KeyIs(key, "fullscreen")) {
        code.Line(22);
        if ((Previous(code) || Next(code) || Confirm(code)) && LatchOpen(code)) ToggleFullscreen(code);
    } else if (KeyIs(key, "timer")) {
        code.Line(23);
        if ((Previous(code) || Next(code) || Confirm(code)) && LatchOpen(code)) ToggleTimer(code);
    } else if (KeyIs(key, "aa")) {
        code.Line(24);
        if ((Next(code) || Confirm(code)) && LatchOpen(code)) StepAntiAliasing(code, 1);
        code.Line(25);
        if (Previous(code) && LatchOpen(code)) StepAntiAliasing(code, -1);
    } else if (KeyIs(key, "left_dz") || KeyIs(key, "right_dz")) {
        // The two dead-zone rows differ only in the slots they change, which are chosen here as a
        // matching pair.
        const bool left = KeyIs(key, "left_dz");
        const int32_t current = left ? slot::deadzone_left_current : slot::deadzone_right_current;
        const int32_t deadZone = left ? global::left_stick_deadzone : global::right_stick_deadzone;
        code.Line(26);
        // Uses the timed gate, not the latch, so a stick held to one side goes on changing the
        // value about six times a second. The change zeroes the counter, which shuts the check
        // below.
        if (Previous(code) && TimedGateOpen(code)) StepDeadZone(code, current, deadZone, -1);
        code.Line(27);
        if (Next(code) && TimedGateOpen(code)) StepDeadZone(code, current, deadZone, 1);
    } else if (KeyIs(key, "music")) {
        code.Line(28);
        if (Previous(code) && TimedGateOpen(code)) StepMusic(code, -1);
        code.Line(29);
        if (Next(code) && TimedGateOpen(code)) StepMusic(code, 1);
    } else if (KeyIs(key, "effects")) {
        code.Line(30);
        if (Previous(code) && TimedGateOpen(code)) StepEffects(code, -1);
        code.Line(31);
        if (Next(code) && TimedGateOpen(code)) StepEffects(code, 1);
    } else if (KeyIs(key, "difficulty")) {
        code.Line(32);
        if ((Next(code) || Confirm(code)) && LatchOpen(code)) StepDifficulty(code, 1);
        code.Line(33);
        if (Previous(code) && LatchOpen(code)) StepDifficulty(code, -1);
    } else if (KeyIs(key, "language")) {
        code.Line(34);
        if ((Next(code) || Confirm(code)) && LatchOpen(code)) StepLanguage(code, 1);
        code.Line(35);
        if (Previous(code) && LatchOpen(code)) StepLanguage(code, -1);
    } else if (KeyIs(key, "unlock")) {
        code.Line(36);
        // No gate is needed: the action sets controls to 0, so the next step returns before it
        // gets here.
        if (Confirm(code)) UnlockEverything(code);
    } else if (KeyIs(key, "credits")) {
        code.Line(37);
        if (Confirm(code)) LeaveForCredits(code);
    }
}

}  // namespace

void ksl_Object_obj_options_select_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_options_select_Step_0");
    code.Line(1);
    // Counts even while the menu is inactive, so the timed gate is usually open by the time the
    // menu takes input.
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    // Keeps the counter from growing without end. It falls back to four seconds, far above the
    // sixth of a second the gate needs, so the gate stays open: at 60 steps a second, 900 becomes
    // 240.
    if (!Real_Less(code.Real(slot::counter), RoomSpeed(code) * 15.0)) code.Set(slot::counter, RoomSpeed(code) * 4.0);
    code.Line(2);
    // Returning here also skips the clearing of moved_stick at the end, so a shut latch stays shut
    // while the menu is inactive.
    if (!Integral(code, slot::active) || !Integral(code, slot::controls)) return;
    code.Line(3);
    // A move sets the counter to 0, so the later stick and key checks in this step fail and a held
    // stick moves one item at a time.
    if (Real_Above(StickVertical(code), 0.5) && TimedGateOpen(code)) MoveCursor(code, 1);
    code.Line(4);
    if (Real_Less(StickVertical(code), -0.5) && TimedGateOpen(code)) MoveCursor(code, -1);
    code.Line(5);
    // The pad's button skips the timed gate, so quick presses all count; the key has to wait for
    // it.
    if (PadPressed(code, gp_padd) || (KeyPressed(code, vk_down) && TimedGateOpen(code))) MoveCursor(code, 1);
    code.Line(6);
    if (PadPressed(code, gp_padu) || (KeyPressed(code, vk_up) && TimedGateOpen(code))) MoveCursor(code, -1);
    code.Line(7);
    {
        // Read after the cursor has moved, so a setting changed in this step is the one now under
        // the cursor.
        HeldValue key(Cell_Element(code.Var(slot::pos), Element(code.Real(slot::current_pos))));
        ActOnItem(code, key.value);
    }
    code.Line(40);
    // Both axes must be inside the half-way range before the latch opens, so a stick held at 0.8
    // makes one change per push. With the stick at rest, a change made by key or pad is released
    // in the same step, and the next press works at once.
    const double vertical = StickVertical(code);
    const double horizontal = StickHorizontal(code);
    if (Real_Above(vertical, -0.5) && Real_Less(vertical, 0.5) && Real_Above(horizontal, -0.5) && Real_Less(horizontal, 0.5))
        code.Set(slot::moved_stick, 0.0);
}
