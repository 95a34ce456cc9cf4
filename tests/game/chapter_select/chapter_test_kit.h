#pragma once
// What the chapter select tests share: the title room with its own input off, making an instance,
// globals, alarms, held keys and a virtual gamepad 0.
#include <SDL2/SDL.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"

namespace chapter_test {

// The 60-point fonts of the selects' captions and level numbers are drawn 80 pixels per em: a line
// of them drawn from y inks its capitals, digits and arrows from y + 19 down to y + 76, their baseline.
inline menu_test::Band CaptionInk(int left, int lineTop, int right) { return {left, lineTop + 19, right, lineTop + 76}; }

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkSpace = 32;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkDown = 40;

using game_test::CallNamed;
using menu_test::Var;

inline void Press(CInstance* any, int32_t key) { CallNamed(any, "keyboard_key_press", key); }
inline void Release(CInstance* any, int32_t key) { CallNamed(any, "keyboard_key_release", key); }
inline void SetGlobal(int32_t slot, double value) { Cell_Set(Global_Cell(slot), value); }
inline void SetVar(CInstance* self, int32_t slot, double value) { Cell_Set(Self_Cell(self, slot), value); }
inline double Alarm(CInstance* self, int alarm) { return Builtin_Real(self, game_variable::alarm, Element(alarm)); }
inline double ElementOf(CInstance* self, int32_t slot, double index) { return Cell_ElementReal(Self_Cell(self, slot), Element(index)); }

inline CInstance* Make(CInstance* creator, int32_t object, double x = 0, double y = 0)
{
    return Instance_FindById(int32_t(CallNamed(creator, "instance_create", x, y, object).Real()));
}

// A cell that was never written (unset) as 0, else its number.
inline double Flag(CInstance* self, int32_t slot)
{
    const ScriptValue& cell = Self_Cell(self, slot);
    return cell.Kind() == ValueKind::Unset ? 0.0 : Cell_Real(cell);
}

using menu_test::Fill;

// The level select drawing[index] of a hub names.
inline CInstance* SelectOf(CInstance* hub, int index) { return Instance_FindById(int32_t(ElementOf(hub, instance_slot::drawing, index))); }

// The title room with the title's and the new-game menu's input off, so that only the screens
// under test read keys.
inline CInstance* QuietTitle(game_test::GameChild& game)
{
    if (!game_test::EnterIntro(game)) return nullptr;
    CInstance* title = game.Find(game_object::obj_title);
    CInstance* newgame = game.Find(game_object::obj_newgame_select);
    if (!title || !newgame) return game.Check(false, "the title and the new-game menu exist"), nullptr;
    game.RunFrames(25);
    SetVar(title, instance_slot::controls, 0.0);
    SetVar(newgame, instance_slot::controls, 0.0);
    return title;
}

// The new-game menu ready for keys: the chapter notices a save file may have queued are marked
// shown and any open notice box is closed, as its own ending does.
inline void ClearNotices(game_test::GameChild& game, CInstance* menu)
{
    for (int32_t notice : {global_slot::unlock_1_notice, global_slot::unlock_2_notice, global_slot::unlock_3_notice})
        SetGlobal(notice, 1.0);
    if (CInstance* box = game.Find(game_object::obj_notification_controller)) CallNamed(box, "instance_destroy");
    SetVar(menu, instance_slot::notice_spawn, 1.0);
    SetVar(menu, instance_slot::controls, 1.0);
}

inline void Unlock(double chapter1, double chapter2, double chapter3)
{
    SetGlobal(global_slot::chapter1_unlocked, chapter1);
    SetGlobal(global_slot::chapter2_unlocked, chapter2);
    SetGlobal(global_slot::chapter3_unlocked, chapter3);
}

// Every chapter open, `lastChapter` the last one played, and the new-game menu's chapter select
// chosen with Enter; the hub it makes within 20 frames, or null.
inline CInstance* ChooseChapterSelect(game_test::GameChild& game, CInstance* menu, double lastChapter)
{
    Unlock(1, 1, 1);
    SetGlobal(global_slot::last_chapter, lastChapter);
    ClearNotices(game, menu);
    SetVar(menu, instance_slot::check_unlocks, 1.0);
    game.RunFrames(1);
    SetVar(menu, instance_slot::current_pos, 1.0);
    menu_test::Tap(game, menu, kVkEnter);
    for (int frame = 0; frame < 20 && game.CountOf(game_object::obj_softmode_chapter_controller) == 0; ++frame) game.RunFrames(1);
    return game.Find(game_object::obj_softmode_chapter_controller);
}

// The lit cells of a chapter 1 select's preview, "x,y " each, in list order.
inline std::string Chapter1Preview(CInstance* select)
{
    const auto size = [&](int32_t list) { return int(CallNamed(select, "ds_list_size", Self_Cell(select, list)).Real()); };
    const auto at = [&](int32_t list, int index) { return int(CallNamed(select, "ds_list_find_value", Self_Cell(select, list), index).Real()); };
    std::string cells;
    for (int cell = 0; cell < size(instance_slot::grid_active_x); ++cell)
        cells += std::to_string(at(instance_slot::grid_active_x, cell)) + "," + std::to_string(at(instance_slot::grid_active_y, cell)) + " ";
    return cells;
}

// The preview the shipped text gives a level, read by a select made for it and removed again.
inline std::string ShippedChapter1Preview(CInstance* creator, double level)
{
    CInstance* select = Make(creator, chapter_asset::obj_softgame_chapter1_select);
    if (!select) return "no select";
    SetVar(select, instance_slot::current_marker_pos, level);
    ScriptValue result = ScriptValue::MakeUndefined();
    ksl_Script_chapter1_grid_active_controller(select, select, result, 0, nullptr);
    const std::string cells = Chapter1Preview(select);
    CallNamed(select, "instance_destroy");
    return cells;
}

// Runs frames one by one and gives the steps after which the variable changed, with the sign of
// the change: "16 32 " or "-11 ".
inline std::string ChangesOver(game_test::GameChild& game, CInstance* self, int32_t slot, int steps)
{
    std::string changes;
    double before = Var(self, slot);
    for (int step = 1; step <= steps; ++step) {
        game.RunFrames(1);
        const double now = Var(self, slot);
        if (now != before) changes += std::to_string(now > before ? step : -step) + " ";
        before = now;
    }
    return changes;
}

using menu_test::AttachPad;

// A confirmed level as it starts, 90 frames after the confirm: the title room until then, and then
// `room` (named `roomName`) with the chapter and level as the current and the last ones, and hard
// mode and new game plus both `newGamePlus`.
inline void CheckLevelStartsAt90(game_test::GameChild& game, int32_t room, const char* roomName, double chapter, double level,
                                 double newGamePlus)
{
    game.RunFrames(88);
    game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "the title room until the 90th frame");
    game.RunFrames(2);
    game.CheckEqual(game.CurrentRoom(), room, roomName);
    game.CheckEqual(Global_Real(global_slot::current_chapter), chapter, "current_chapter");
    game.CheckEqual(Global_Real(global_slot::last_chapter), chapter, "last_chapter");
    game.CheckEqual(Global_Real(global_slot::current_level), level, "current_level");
    game.CheckEqual(Global_Real(global_slot::last_level), level, "last_level");
    game.CheckEqual(Global_Real(global_slot::hard_mode), newGamePlus, "hard_mode");
    game.CheckEqual(Global_Real(global_slot::ngp_active), newGamePlus, "ngp_active");
}

// A push of the left stick across and the steps (as ChangesOver gives them) it should move in.
struct StickPush {
    int16_t axis;
    const char* moves;
};

// Each push held for three frames with the repeat counter full, checked against its moves (named by
// the axis value the game reads), then let go for a frame and `slot` put back at 1.
inline void CheckStickPushes(game_test::GameChild& game, SDL_Joystick* pad, CInstance* self, int32_t slot,
                             std::initializer_list<StickPush> pushes)
{
    for (const StickPush& stick : pushes) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, stick.axis);
        SetVar(self, instance_slot::counter, 100);
        const std::string moves = ChangesOver(game, self, slot, 3);
        const double value = CallNamed(self, "gamepad_axis_value", 0, 32785).Real();
        game.CheckEqual(moves, std::string(stick.moves), "stick at " + std::to_string(value));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
        game.RunFrames(1);
        SetVar(self, slot, 1);
    }
}

}  // namespace chapter_test
