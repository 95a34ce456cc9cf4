// The new-game menu, obj_newgame_select: the tutorial, the chapter select of the normal game and
// the hard game, each offered once the progress that opens it is there. It shows the pending
// notices first, moves its highlight with the stick, the pad and the arrow keys, and starts a
// game or opens a sub-screen after a short delay.
#include "core/value_convert.h"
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

// Values for the global `room_type`, which alarm 2 writes before it has the palette worked out
// again.
constexpr double kHardRoomType = 8.0;
constexpr double kHardPlusRoomType = 9.0;

// Exactly 1 counts as set; 0 or any other number leaves the item closed.
bool GlobalIsOne(int32_t global) { return Real_Equal(Global_Real(global), 1.0); }

// Item 1 needs chapter 1 open, item 2 chapter 3 as well.
void WorkOutAvailableItems(GameCode& code)
{
    // `max_pos` is a count, so the highlight runs from 0 to one less. The tests are nested: with
    // chapter 3 open but chapter 1 closed, the count stays 1.
    code.Set(slot::max_pos, 1.0);
    if (GlobalIsOne(global::chapter1_unlocked)) {
        code.Set(slot::max_pos, 2.0);
        if (GlobalIsOne(global::chapter3_unlocked)) code.Set(slot::max_pos, 3.0);
    }
}

void Move(GameCode& code, bool down)
{
    // Starting the count again makes `ready()` false at once, which spaces out the moves of a held
    // stick and blocks a second gated move in the same step.
    code.Set(slot::counter, 0.0);
    code.Set(slot::current_pos, Wrapped(code.Real(slot::current_pos), down ? 1.0 : -1.0, code.Real(slot::max_pos)));
    PlaySound(code, game_sound::snd_blipBlop2, 0);
}

// A game start: the blur, the sound, and no more input here or on the title.
void StartGame(GameCode& code, int32_t startAlarm)
{
    // `startAlarm` is 0 for the tutorial or 3 for the hard game. Alarm 5 comes first, 0.7 s before
    // the room changes.
    SetAlarm(code, startAlarm, RoomSpeed(code) * 1.5);
    SetAlarm(code, 5, RoomSpeed(code) * 0.8);
    code.Call(fn::instance_create, 0, 0, obj::obj_radial_blur_completion);
    PlaySound(code, game_sound::snd_ender, 1);
    code.Set(slot::controls, 0.0);
    Target_SetReal(obj::obj_title, slot::controls, 0.0);
}

// Inside the loop `code` works on the visited instance, so `fade_out` is set on each title picture
// and not on this menu.
void FadeTitlePicture(GameCode& code)
{
    for (WithBlock with(obj::obj_gelshape_title, code.self, code.other); with.Active(); with.Next()) code.Set(slot::fade_out, 1.0);
}

// The title names the sub-screen's entry of `screen`; this menu hides until the sub-screen hands
// control back.
void HideBehind(GameCode& code, int32_t screen)
{
    // `screen` is the item's own position, 1 or 2, and picks the name that Create stored there.
    // The title has it before the delayed alarm wakes or creates the sub-screen.
    Target_Set(obj::obj_title, slot::currentScreen, Cell_Element(code.Var(slot::screen), Element(screen)));
    code.Set(slot::active, 0.0);
}

// Acts on the highlighted item. The unlock tests are repeated here because Create places the
// highlight by `last_chapter` without looking at `max_pos`, so it can rest on a closed item;
// choosing that does nothing.
void Choose(GameCode& code)
{
    code.Line(10);
    if (Real_Equal(code.Real(slot::current_pos), 0.0)) {
        code.Line(11);
        StartGame(code, 0);
    } else if (Real_Equal(code.Real(slot::current_pos), 1.0)) {
        code.Line(12);
        if (!GlobalIsOne(global::chapter1_unlocked)) return;
        code.Line(13);
        SetAlarm(code, 1, code.Real(slot::alarm_timer));
        FadeTitlePicture(code);
        HideBehind(code, 1);
        PlaySound(code, game_sound::snd_elecRattle, 0);
    } else if (Real_Equal(code.Real(slot::current_pos), 2.0)) {
        code.Line(14);
        if (!GlobalIsOne(global::chapter3_unlocked)) return;
        code.Line(15);
        // With the flag at 1 the hard game has its own level select, opened by alarm 2. Otherwise
        // the hard game starts directly through alarm 3.
        if (GlobalIsOne(global::hard_game_opening)) {
            code.Line(16);
            SetAlarm(code, 2, code.Real(slot::alarm_timer));
            FadeTitlePicture(code);
            PlaySound(code, game_sound::snd_elecRattle, 0);
            HideBehind(code, 2);
        } else {
            code.Line(17);
            StartGame(code, 3);
        }
    }
}

// Runs color_palettes on the set-up object, so that the palette follows room_type.
void FollowRoomType(GameCode& code)
{
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next()) code.Run(ksl_Script_color_palettes);
}

}  // namespace

void ksl_Object_obj_newgame_select_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Create_0");
    code.Line(1);
    code.Set(slot::font_16, Target_Get(obj::obj_languages, slot::font_16).value);
    code.Set(slot::font_60, Target_Get(obj::obj_languages, slot::font_60).value);
    code.Line(2);
    // The menu starts dormant: Step takes no input until `active` is set.
    code.Set(slot::active, 0.0);
    code.Set(slot::controls, 1.0);
    code.Set(slot::counter, 0.0);
    // A sixth of a second, or 10 steps at a room speed of 60. `ready()` asks for more than that,
    // so a held stick moves the highlight every 11 steps.
    code.Set(slot::counter_time, RoomSpeed(code) * 0.166666666666667);
    code.Set(slot::notice_spawn, 0.0);
    code.Set(slot::chapter_active, 0.0);
    code.Set(slot::current_pos, 0.0);
    code.Line(3);
    WorkOutAvailableItems(code);
    code.Set(slot::check_unlocks, 0.0);
    code.Line(4);
    code.Set(slot::text, double(obj::obj_languages));
    // Indexed like the items, so the order must match the positions tested in Choose.
    Cell_SetElement(code.Var(slot::screen), Element(0), "new game");
    Cell_SetElement(code.Var(slot::screen), Element(1), "nothing");
    Cell_SetElement(code.Var(slot::screen), Element(2), "nothing2");
    code.Set(slot::alpha, 0.0);
    code.Set(slot::alarm_timer, RoomSpeed(code) * 0.2);
    code.Line(5);
    const double lastChapter = Global_Real(global::last_chapter);
    // Puts the highlight where the player last was: a `last_chapter` of 1 to 3 gives item 1, 4 or
    // more gives item 2, and 0 leaves it on the tutorial.
    if (Real_Above(lastChapter, 0.0)) code.Set(slot::current_pos, Real_Less(lastChapter, 4.0) ? 1.0 : 2.0);
}

void ksl_Object_obj_newgame_select_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Step_0");
    code.Line(1);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    // Keeps the count bounded. At 60 steps a second it drops from 900 to 240, still far above
    // `counter_time`, so input stays ready.
    if (!Real_Less(code.Real(slot::counter), RoomSpeed(code) * 15.0)) code.Set(slot::counter, RoomSpeed(code) * 4.0);
    code.Line(2);
    if (Integral(code, slot::active) && Integral(code, slot::controls)) {
        // Reads the counter anew at each call, so a Move earlier in this step is taken into
        // account by the tests after it.
        const auto ready = [&code] { return Real_Above(code.Real(slot::counter), code.Real(slot::counter_time)); };
        code.Line(3);
        // Spawned once in this menu's life, on the first step it takes input. Clearing `controls`
        // shuts input off from the next step; the tests below still run in this one.
        if (!code.Call(fn::instance_exists, obj::obj_notification_controller).True() && Real_IsZero(code.Real(slot::notice_spawn))) {
            code.Line(4);
            code.Call(fn::instance_create, 0, 0, obj::obj_notification_controller);
            code.Set(slot::notice_spawn, 1.0);
            code.Set(slot::controls, 0.0);
        }
        code.Line(5);
        if (Real_Above(StickVertical(code), 0.5) && ready()) Move(code, true);
        code.Line(6);
        if (Real_Less(StickVertical(code), -0.5) && ready()) Move(code, false);
        code.Line(7);
        // A pad press moves at once, while the arrow key must also wait for `ready()`. The
        // brackets keep that wait off the pad.
        if (PadPressed(code, gp_padd) || (KeyPressed(code, vk_down) && ready())) Move(code, true);
        code.Line(8);
        if (PadPressed(code, gp_padu) || (KeyPressed(code, vk_up) && ready())) Move(code, false);
        code.Line(9);
        // Comes after the moves, so a press in the same step chooses the item just reached.
        if (PadPressed(code, gp_face1) || PadPressed(code, gp_start) || KeyPressed(code, vk_enter)) Choose(code);
    }
    code.Line(18);
    // Marks that the menu has been hidden. The next active step then works out the items once,
    // which picks up anything unlocked in the meantime.
    if (!code.True(slot::active) && !code.True(slot::check_unlocks)) code.Set(slot::check_unlocks, 1.0);
    code.Line(19);
    if (code.True(slot::active) && code.True(slot::check_unlocks)) {
        WorkOutAvailableItems(code);
        code.Set(slot::check_unlocks, 0.0);
    }
}

void ksl_Object_obj_newgame_select_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Alarm_0");
    code.Line(1);
    code.Call(fn::room_goto, game_room::room_paint_walls_tut);
    code.Line(2);
    // The room changes after this event ends, so the new room already finds these values when it
    // starts.
    Cell_Set(Global_Cell(global::hard_mode), 0.0);
    Cell_Set(Global_Cell(global::current_chapter), 0.0);
    Cell_Set(Global_Cell(global::current_level), 0.0);
}

void ksl_Object_obj_newgame_select_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Alarm_1");
    code.Line(1);
    // A controller left from an earlier visit is woken and shown its last chapter; otherwise one
    // is created and left to its own set-up.
    if (code.Call(fn::instance_exists, obj::obj_softmode_chapter_controller).True()) {
        code.Line(2);
        for (WithBlock with(obj::obj_softmode_chapter_controller, code.self, code.other); with.Active(); with.Next()) {
            // The loop runs as the controller, so `active`, `current_pos`, `drawing` and
            // `chap_room_type` are its slots, not the menu's of the same name.
            code.Set(slot::active, 1.0);
            code.Line(3);
            // The hub keeps its chapters' level selects in `drawing`; each select shows itself while
            // its own `chapter` is set.
            const HeldValue select(Cell_Element(code.Var(slot::drawing), Element(code.Real(slot::current_pos))));
            Target_SetReal(select.Real(), slot::chapter, 1.0);
            code.Line(4);
            Cell_Set(Global_Cell(global::room_type), Cell_Element(code.Var(slot::chap_room_type), Element(code.Real(slot::current_pos))));
        }
        code.Line(5);
        // Must follow the loop, since the palette is worked out from the `room_type` written
        // there.
        FollowRoomType(code);
    } else {
        code.Line(6);
        code.Call(fn::instance_create, 0, 0, obj::obj_softmode_chapter_controller);
    }
    code.Line(7);
    // Outside the loop `code` is the menu again, so this is its own flag; alarm 4 clears it.
    code.Set(slot::chapter_active, 1.0);
}

// Works like alarm 1 for the hard game's select. An existing one is woken and its own `ngp` picks
// the room type, 9 when set and 8 when not, before the palette is redone.
void ksl_Object_obj_newgame_select_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Alarm_2");
    code.Line(1);
    if (code.Call(fn::instance_exists, obj::obj_hardgame_select).True()) {
        code.Line(2);
        for (WithBlock with(obj::obj_hardgame_select, code.self, code.other); with.Active(); with.Next()) {
            code.Set(slot::active, 1.0);
            code.Line(3);
            Cell_Set(Global_Cell(global::room_type), code.True(slot::ngp) ? kHardPlusRoomType : kHardRoomType);
        }
        code.Line(4);
        FollowRoomType(code);
    } else {
        code.Line(5);
        code.Call(fn::instance_create, 0, 0, obj::obj_hardgame_select);
    }
    code.Line(6);
    code.Set(slot::chapter_active, 1.0);
}

void ksl_Object_obj_newgame_select_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Alarm_3");
    code.Line(1);
    code.Call(fn::room_goto, game_room::room_vibrating_square);
    code.Line(2);
    Cell_Set(Global_Cell(global::hard_mode), 1.0);
    // The hard game begins at chapter 4, level 0, with `hard_mode` telling it apart from the
    // tutorial start in alarm 0.
    Cell_Set(Global_Cell(global::current_chapter), 4.0);
    Cell_Set(Global_Cell(global::current_level), 0.0);
}

void ksl_Object_obj_newgame_select_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Alarm_4");
    code.Line(1);
    code.Set(slot::chapter_active, 0.0);
}

// Set by StartGame for 0.8 s after the choice. It sets `blackout` on PS Vita and PS4, and on other
// systems does nothing.
void ksl_Object_obj_newgame_select_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Alarm_5");
    code.Line(1);
    const double os = code.BuiltinReal(var::os_type);
    if (Real_Equal(os, os_psvita) || Real_Equal(os, os_ps4)) {
        code.Line(2);
        for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next()) code.Set(slot::blackout, 1.0);
    }
}
