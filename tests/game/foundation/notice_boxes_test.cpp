// The confirmation box before everything is unlocked and the chapter notice box: they grow open,
// take their answer only once open, and shrink away; the confirmation unlocks only on its second
// answer; the notice box shows the chapter-2 notice once and leaves at once with nothing to show.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using game_test::ValueText;
namespace global = global_slot;
namespace slot = instance_slot;

constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkRight = 39;

double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }

// One step with the key pressed, then one with it released.
void Tap(GameChild& game, CInstance* self, int32_t key)
{
    CallNamed(self, "keyboard_key_press", key);
    game.RunFrames(1);
    CallNamed(self, "keyboard_key_release", key);
    game.RunFrames(1);
}

CInstance* OpenBox(GameChild& game, CInstance* globals)
{
    Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_unlock_everything);
    return game.Find(game_object::obj_unlock_everything);
}

TEST(NoticeBoxes, TheConfirmationUnlocksOnlyOnItsSecondAnswer)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        Cell_Set(Global_Cell(global::no_trophy), 0.0);

        // Cancelled: the box closes and nothing is unlocked.
        CInstance* box = OpenBox(game, globals);
        if (!box) return game.Check(false, "the box exists");
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"growing\""), "state at creation");
        game.Check(Var(box, slot::grow_max_w) > 100.0, "grow_max_w holds the question's width");
        Tap(game, box, kVkEscape);   // not open yet: ignored
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"growing\""), "escape while growing");
        game.RunFrames(30);
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"active\""), "open after half a second");
        game.Check(Var(box, slot::grow_w) > 0.9 * Var(box, slot::grow_max_w), "grown nearly to its width");
        Tap(game, box, kVkEscape);
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"shrinking\""), "escape when open");
        game.Check(CallNamed(box, "audio_is_playing", game_sound::snd_gong).True(), "the gong sounds");
        game.RunFrames(16);
        game.CheckEqual(game.CountOf(game_object::obj_unlock_everything), 0, "the box is gone");
        game.CheckEqual(Global_Real(global::no_trophy), 0.0, "nothing unlocked after cancelling");

        // The selection stays within the two answers; the first answer only closes.
        box = OpenBox(game, globals);
        if (!box) return game.Check(false, "the second box exists");
        Tap(game, box, kVkLeft);
        game.CheckEqual(Var(box, slot::current_pos), 0.0, "left at the first answer");
        Tap(game, box, kVkRight);
        Tap(game, box, kVkRight);
        game.CheckEqual(Var(box, slot::current_pos), 1.0, "right twice");
        Tap(game, box, kVkLeft);
        game.RunFrames(30);
        Tap(game, box, kVkEnter);
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"shrinking\""), "enter on the first answer");
        game.CheckEqual(Global_Real(global::no_trophy), 0.0, "the first answer unlocks nothing");
        game.RunFrames(16);

        // The second answer unlocks everything with the chime.
        box = OpenBox(game, globals);
        if (!box) return game.Check(false, "the third box exists");
        game.RunFrames(30);
        Tap(game, box, kVkRight);
        Tap(game, box, kVkEnter);
        game.CheckEqual(Global_Real(global::no_trophy), 1.0, "no_trophy after unlocking");
        game.CheckEqual(Global_Real(global::chapter2_unlocked), 1.0, "chapter 2 open");
        game.Check(CallNamed(globals, "audio_is_playing", game_sound::snd_chimechord).True(), "the chime sounds");
        game.RunFrames(16);
        game.CheckEqual(game.CountOf(game_object::obj_unlock_everything), 0, "the last box is gone");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(NoticeBoxes, TheChapterNoticeIsQueuedOnceAndAnEmptyBoxLeavesAtOnce)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        Cell_Set(Global_Cell(global::unlock_1_notice), 0.0);
        Cell_Set(Global_Cell(global::chapter2_unlocked), 1.0);
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_notification_controller);
        CInstance* box = game.Find(game_object::obj_notification_controller);
        if (!box) return game.Check(false, "the notice box exists");
        game.CheckEqual(Global_Real(global::unlock_1_notice), 1.0, "unlock_1_notice");
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"growing\""), "state");
        game.CheckEqual(Var(box, slot::list_size), 1.0, "queued notices");
        game.CheckEqual(Var(box, slot::current_value), 0.0, "the chapter-2 notice");
        game.CheckEqual(ValueText(Cell_Element(Self_Cell(box, slot::title), Element(0))), std::string("\"New levels are open\""),
                        "its title");
        game.RunFrames(30);
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"active\""), "open after half a second");
        game.CheckEqual(game.CountOf(game_object::obj_notification_controller), 1, "it waits for the pad");

        // Already shown: the second box has nothing to show and leaves after a step.
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_notification_controller);
        game.CheckEqual(game.CountOf(game_object::obj_notification_controller), 2, "a second box");
        game.RunFrames(3);
        game.CheckEqual(game.CountOf(game_object::obj_notification_controller), 1, "the empty box left");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
