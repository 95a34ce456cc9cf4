// The story's rooms in the whole game, with keys pressed as a player presses them: the title's N
// into the level editor's room and the paint-all controller's count and R there; the new game's
// hard-game item through the vibrating square into the hard mode and the save that follows; the
// big snake fight in room_shmupsnake; the opera scene's figure, veil and sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "audio/audio_voice.h"
#include "audio/voice_source.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_test_kit.h"
#include "game/story/story_assets.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using level_road::IniValue;
using level_road::SaveFileText;
using menu_test::Tap;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace asset = story_asset;
namespace var = game_variable;

constexpr int32_t kVkEnter = 13;
// The opera scene's veil alpha (`fade_alpha`).
constexpr int32_t kFadeAlpha = 2839;

void HoldForOneFrame(GameChild& game, CInstance* any, int32_t key)
{
    CallNamed(any, "keyboard_key_press", key);
    game.RunFrames(1);
    CallNamed(any, "keyboard_key_release", key);
}

// N on the title leads to the level editor's room; its paint-all controller counts down on its
// alarm, and R held for one frame starts the room again with a new controller.
void TheEditorRoomsCountAndRestart(GameChild& game, CInstance* globals)
{
    HoldForOneFrame(game, globals, 'N');
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_level_editor), "N on the title");
    if (game.CurrentRoom() != game_room::room_level_editor) return;
    CInstance* control = game.Find(obj::obj_control_paintAllSurfaces);
    if (!control) return game.Check(false, "the paint-all controller is there");
    game.CheckEqual(Var(control, slot::counter), 3.0, "the count before the room's first frame");
    game.RunFrames(1);
    game.CheckEqual(Var(control, slot::counter), 2.0, "the count after the first frame");
    game.RunFrames(59);
    game.CheckEqual(Var(control, slot::counter), 2.0, "the count after frame 60");
    game.RunFrames(1);
    game.CheckEqual(Var(control, slot::counter), 1.0, "the count after frame 61");
    game.RunFrames(60);
    game.CheckEqual(Var(control, slot::counter), 0.0, "the count after frame 121");
    const int32_t first = control->id;
    HoldForOneFrame(game, globals, 'R');
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_level_editor), "R keeps the room");
    CInstance* again = game.Find(obj::obj_control_paintAllSurfaces);
    if (!again) return game.Check(false, "a paint-all controller after R");
    game.Check(again->id != first, "R makes a new paint-all controller");
    game.CheckEqual(Var(again, slot::counter), 3.0, "the new controller's count");
    game.CheckEqual(game.CountOf(obj::obj_control_paintAllSurfaces), 1, "one paint-all controller");
}

// With chapters 1 and 3 open and the hard-game opening not seen, the new game's third item plays
// the vibrating square for 24 seconds and goes on to the hard mode; the save then records that
// the opening was seen.
void TheHardGameOpensThroughTheVibratingSquare(GameChild& game)
{
    if (!game.EnterRoom(game_room::room_intro)) return game.Check(false, "the title room again");
    CInstance* title = game.Find(obj::obj_title);
    if (!title) return game.Check(false, "the title exists");
    CInstance* menu = Instance_FindById(int32_t(Var(title, slot::newgame_select)));
    if (!menu) return game.Check(false, "the new-game menu exists");
    game.RunFrames(25);
    Tap(game, title, kVkEnter);
    game.RunFrames(35);
    game.Check(Var(menu, slot::active) == 1.0 && Var(menu, slot::controls) == 1.0, "the new-game menu is open");
    Cell_Set(Global_Cell(global::chapter1_unlocked), 1.0);
    Cell_Set(Global_Cell(global::chapter3_unlocked), 1.0);
    Cell_Set(Global_Cell(global::hard_game_opening), 0.0);
    Cell_Set(Self_Cell(menu, slot::check_unlocks), 1.0);
    game.RunFrames(1);
    Cell_Set(Self_Cell(menu, slot::current_pos), 2.0);
    Tap(game, menu, kVkEnter);
    // The choice's frame and the next are the tap's.
    game.RunFrames(87);
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_intro), "still the title 89 frames after the choice");
    game.RunFrames(1);
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_intro), "still the title 90 frames after the choice");
    game.RunFrames(1);
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_vibrating_square), "the vibrating square next");
    if (game.CurrentRoom() != game_room::room_vibrating_square) return;
    level_road::RemoveSaveFile();
    game.RunFrames(1439);
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_vibrating_square), "the square's 1,439th frame");
    game.CheckEqual(Global_Real(global::hard_game_opening), 0.0, "the opening not yet seen");
    game.RunFrames(1);
    game.CheckEqual(game.CurrentRoom(), int32_t(asset::room_hardmode), "the hard mode 24 s after the square");
    game.CheckEqual(Global_Real(global::hard_game_opening), 1.0, "the opening seen");
    // The hard mode's room asks for no save of its own: the next request (a level's start, the
    // pause menu, the title) writes it.
    game.RunFrames(10);
    CInstance* saves = game.Find(obj::obj_load_save);
    if (!saves) return game.Check(false, "the save object");
    Cell_Set(Self_Cell(saves, slot::game_saving), 1.0);
    bool written = false;
    for (int frame = 0; frame < 60 && !written; ++frame) {
        game.RunFrames(1);
        written = level_road::SaveFileWritten();
    }
    game.Check(written, "the save file is written");
    game.CheckEqual(IniValue(SaveFileText(), "cutscenes", "hardgame"), std::string("\"1.000000\""),
                    "the save's cutscenes/hardgame");
}

TEST(StoryRoad, FromTheTitleIntoTheEditorRoomAndThroughTheVibratingSquareIntoTheHardMode)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = menu_test::EnterIntroLoaded(game);
        if (!globals) return;
        level_road::WriteSaveFile("room_hardmode.ini", nullptr);
        const std::string level = level_road::FixtureLevel({0});
        level_road::WriteSaveFile("room_hardmode.ini", &level);
        TheEditorRoomsCountAndRestart(game, globals);
        TheHardGameOpensThroughTheVibratingSquare(game);
        level_road::WriteSaveFile("room_hardmode.ini", nullptr);
    });
}

// The pitches the sound device plays the voices of a sound at.
std::vector<float> PlayedPitches(int32_t sound)
{
    std::vector<float> pitches;
    for (const auto& voice : AudioState_Get().voices) {
        if (!voice || !voice->active || voice->soundId != sound) continue;
        float pitch = 0;
        Sound().GetSourceFloat(Voice_Source(*voice), snd::kPitch, &pitch);
        pitches.push_back(pitch);
    }
    return pitches;
}

// room_shmupsnake's creation code makes the controller at its stored speed of 120: the snakes come
// 48 frames later. A death shows the notice with the two rattles and leaves the rattle's pitch at
// 1: the asset's pitch retunes its playing voices, so the first rattle, started at 0.5, and the
// second, started at 2, both play at 1. Enter starts the fight again.
void TheBigSnakeFight(GameChild& game, CInstance* globals)
{
    if (!game.EnterRoom(game_room::room_shmupsnake)) return game.Check(false, "room_shmupsnake");
    CInstance* controller = game.Find(asset::obj_big_shmupsnake_controller);
    if (!controller) return game.Check(false, "the big snake controller is there");
    const double wait = Builtin_Real(controller, var::alarm, Element(0));
    game.CheckEqual(wait, 48.0, "the snakes' alarm as the room starts");
    game.Check(CallNamed(globals, "audio_is_playing", asset::snd_growl_1).True(), "the first growl as the room starts");
    game.RunFrames(int(wait) - 1);
    game.CheckEqual(game.CountOf(asset::obj_shmupsnake), 0, "no snake a frame before the alarm");
    game.RunFrames(1);
    game.CheckEqual(game.CountOf(asset::obj_shmupsnake), 2, "two snakes");
    game.Check(CallNamed(globals, "audio_is_playing", asset::snd_growl_3).True(), "the second growl");
    Cell_Set(Global_Cell(global::gameState), "dead");
    game.RunFrames(1);
    game.CheckEqual(game.CountOf(obj::obj_youDied), 1, "the death notice");
    game.Check(CallNamed(globals, "audio_is_playing", game_sound::snd_elecRattle).True(), "the rattles");
    game.CheckEqual(CallNamed(globals, "audio_sound_get_pitch", game_sound::snd_elecRattle).Real(), 1.0,
                    "the rattle's pitch left at 1");
    const std::vector<float> rattles = PlayedPitches(game_sound::snd_elecRattle);
    game.CheckEqual(double(rattles.size()), 2.0, "two rattles play");
    for (const float pitch : rattles) game.CheckEqual(double(pitch), 1.0, "a rattle played at");
    const int32_t first = controller->id;
    Tap(game, globals, kVkEnter);
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_shmupsnake), "Enter starts the fight again");
    CInstance* again = game.Find(asset::obj_big_shmupsnake_controller);
    game.Check(again && again->id != first, "a new big snake controller");
}

// The woman's figure (a 13 x 44 placeholder, filled white) at her place with her image_alpha, and
// the veil over her while its alpha is above 1.
void TheWomanAndTheVeilDrawn(GameChild& game, CInstance* globals, CInstance* scene)
{
    CInstance* woman = game.Find(asset::obj_woman);
    if (!woman) return game.Check(false, "the woman is there");
    menu_test::Picture picture(globals, 960, 540);
    const menu_test::Band figure{462, 383, 475, 427}, beside{477, 383, 500, 427}, above{462, 360, 475, 381};
    const auto drawWoman = [woman] { ksl_Object_obj_woman_Draw_0(woman, woman); };
    const auto drawVeil = [scene] { ksl_Object_obj_opera_scene1_Draw_0(scene, scene); };
    Builtin_SetReal(woman, var::image_alpha, 1);
    picture.Draw(drawWoman);
    game.CheckEqual(picture.Count(figure, 0xFFFFFF), 7 * 22, "the figure at full alpha");
    game.CheckEqual(picture.Lit(beside) + picture.Lit(above), 0, "nothing beside or above the figure");
    Builtin_SetReal(woman, var::image_alpha, 0);
    picture.Draw(drawWoman);
    game.CheckEqual(picture.Lit(figure), 0, "the figure at alpha 0");
    Builtin_SetReal(woman, var::image_alpha, 1);
    picture.Draw(drawWoman, drawVeil);
    game.CheckEqual(picture.Lit(figure), 0, "the veil above 1 covers the figure");
    Cell_Set(Self_Cell(scene, kFadeAlpha), 0.0);
    picture.Draw(drawWoman, drawVeil);
    game.CheckEqual(picture.Count(figure, 0xFFFFFF), 7 * 22, "the veil at 0 leaves the figure");
    Builtin_SetReal(woman, var::image_alpha, 0);
}

// The first sound at 5 s; leaving the room stops it (a stopped voice still counts as playing until
// the next frame's audio update).
void TheOperaScenesSounds(GameChild& game, CInstance* globals)
{
    if (!game.EnterRoom(game_room::opera_scene1)) return game.Check(false, "opera_scene1");
    CInstance* scene = game.Find(asset::obj_opera_scene1);
    if (!scene) return game.Check(false, "the opera scene's controller is there");
    TheWomanAndTheVeilDrawn(game, globals, scene);
    const double wait = Builtin_Real(scene, var::alarm, Element(1));
    game.CheckEqual(wait, 300.0, "the first sound's alarm as the room starts");
    game.RunFrames(int(wait) - 1);
    game.Check(!CallNamed(globals, "audio_is_playing", asset::snd_opera0).True(), "no sound before 5 s");
    game.RunFrames(1);
    game.Check(CallNamed(globals, "audio_is_playing", asset::snd_opera0).True(), "the first sound at 5 s");
    game.Check(!CallNamed(globals, "audio_is_playing", asset::snd_opera1).True() &&
                   !CallNamed(globals, "audio_is_playing", asset::snd_opera2).True(),
               "the other two sounds wait for 50 and 55 s");
    game.CheckEqual(game.CountOf(asset::obj_woman), 1, "the woman");
    if (!game.EnterRoom(game_room::room_intro)) return game.Check(false, "the title room");
    game.RunFrames(1);
    game.Check(!CallNamed(globals, "audio_is_playing", asset::snd_opera0).True(), "leaving the scene stops its sound");
}

TEST(StoryRoad, TheBigSnakeFightAndTheOperaSceneInTheGame)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = menu_test::EnterIntroLoaded(game);
        if (!globals) return;
        TheBigSnakeFight(game, globals);
        TheOperaScenesSounds(game, globals);
    });
}

}  // namespace
