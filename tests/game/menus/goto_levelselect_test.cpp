// The passage into level select, in the title room: without the pause menu's request it removes
// itself three frames after its creation; with it, it clears the request and opens the new-game
// page, and for the hard game's chapters opens the hard-game select on the level played last, made
// anew or reopened as it stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_assets.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Quoted;
using menu_test::Text;
using menu_test::Var;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

struct TitleScreens {
    CInstance* title;
    CInstance* newgame;
    CInstance* picture;
};

void SetVar(CInstance* self, int32_t variable, double value) { Cell_Set(Self_Cell(self, variable), value); }

// The title page as it shows before any menu opens.
void BackToTitlePage(const TitleScreens& screens)
{
    SetVar(screens.title, slot::screenPos, 0);
    Cell_Set(Self_Cell(screens.title, slot::currentScreen), "title");
    SetVar(screens.newgame, slot::active, 0);
    SetVar(screens.newgame, slot::chapter_active, 0);
    SetVar(screens.picture, slot::fade_out, 0);
}

CInstance* MakePassage(CInstance* creator)
{
    return Instance_FindById(int32_t(CallNamed(creator, "instance_create", 0, 0, obj::obj_goto_levelselect).Real()));
}

void Remove(GameChild& game, int32_t object)
{
    for (CInstance* instance = game.Find(object); instance; instance = instance->next)
        if (instance->objectIndex == object) CallNamed(instance, "instance_destroy");
    game.RunFrames(1);
}

TEST(LevelSelectPassage, WithoutTheRequestItGoesAndWithItOpensTheNewGamePageOrTheHardGameSelect)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        TitleScreens screens{game.Find(obj::obj_title), game.Find(obj::obj_newgame_select), game.Find(obj::obj_gelshape_title)};
        if (!screens.title || !screens.newgame || !screens.picture) return game.Check(false, "the title's screens");
        game.RunFrames(25);
        SetVar(screens.title, slot::controls, 0);
        SetVar(screens.newgame, slot::controls, 0);
        game.CheckEqual(game.CountOf(obj::obj_goto_levelselect), 0, "the title's own passage is gone");

        // No request: the passage removes itself three frames after its creation, touching nothing.
        BackToTitlePage(screens);
        Cell_Set(Global_Cell(global::goto_levelselect), 0.0);
        MakePassage(screens.title);
        game.RunFrames(2);
        game.CheckEqual(game.CountOf(obj::obj_goto_levelselect), 1, "the passage two frames after its creation");
        game.RunFrames(1);
        game.CheckEqual(game.CountOf(obj::obj_goto_levelselect), 0, "gone after three");
        game.CheckEqual(Text(screens.title, slot::currentScreen), Quoted("title"), "the title page stays");
        game.CheckEqual(Var(screens.newgame, slot::active), 0.0, "the new-game menu stays closed");

        // The request with a chapter the passage has no screen for: the request is taken, the
        // new-game page opens, the title picture fades out, and nothing more.
        for (const double chapter : {0.0, -1.0, 6.0, 1e12}) {
            const std::string what = "chapter " + std::to_string(chapter) + ": ";
            BackToTitlePage(screens);
            Cell_Set(Global_Cell(global::goto_levelselect), 1.0);
            Cell_Set(Global_Cell(global::last_chapter), chapter);
            MakePassage(screens.title);
            game.RunFrames(3);
            game.CheckEqual(Global_Real(global::goto_levelselect), 0.0, what + "the request is taken");
            game.CheckEqual(Var(screens.newgame, slot::active), 1.0, what + "the new-game menu is open");
            game.CheckEqual(Var(screens.newgame, slot::chapter_active), 0.0, what + "no screen over it");
            game.CheckEqual(Var(screens.title, slot::screenPos), 1.0, what + "screenPos");
            game.CheckEqual(Text(screens.title, slot::currentScreen), Quoted("new game"), what + "the new-game page");
            game.CheckEqual(Var(screens.picture, slot::fade_out), 1.0, what + "the title picture fades out");
            game.CheckEqual(game.CountOf(obj::obj_hardgame_select) + game.CountOf(obj::obj_softmode_chapter_controller), 0,
                            what + "no chapter screen");
            game.CheckEqual(game.CountOf(obj::obj_goto_levelselect), 1, what + "the passage stays, idle");
            Remove(game, obj::obj_goto_levelselect);
        }

        // The hard game's chapters: a new select opens on the level played last, in new game
        // plus for chapter 5; a save's level outside the list opens the first entry.
        const struct {
            double chapter, level, entry, ngp;
        } hard[] = {{4, 3, 3, 0}, {5, 7, 7, 1}, {4, 99, 0, 0}, {5, -1, 0, 1}};
        for (const auto& row : hard) {
            const std::string what = "chapter " + std::to_string(int(row.chapter)) + ", level " + std::to_string(int(row.level)) + ": ";
            BackToTitlePage(screens);
            Cell_Set(Global_Cell(global::goto_levelselect), 1.0);
            Cell_Set(Global_Cell(global::last_chapter), row.chapter);
            Cell_Set(Global_Cell(global::last_level), row.level);
            MakePassage(screens.title);
            game.RunFrames(3);
            CInstance* select = game.Find(obj::obj_hardgame_select);
            if (!select) return game.Check(false, what + "a hard-game select is made");
            game.CheckEqual(game.CountOf(obj::obj_hardgame_select), 1, what + "one select");
            game.CheckEqual(Var(select, slot::current_pos), row.entry, what + "its entry");
            game.CheckEqual(Var(select, slot::ngp), row.ngp, what + "its mode");
            game.CheckEqual(Text(screens.title, slot::currentScreen), Quoted("nothing2"), what + "the title's page");
            game.CheckEqual(Var(screens.newgame, slot::active), 0.0, what + "the new-game menu hands over");
            game.CheckEqual(Var(screens.newgame, slot::chapter_active), 1.0, what + "a screen over the new-game menu");
            game.CheckEqual(Global_Real(global::goto_levelselect), 0.0, what + "the request is taken");
            Remove(game, obj::obj_goto_levelselect);
            if (&row != &hard[std::size(hard) - 1]) Remove(game, obj::obj_hardgame_select);
        }

        // A select already in the room is reopened as it stands: its own mode sets the room type.
        CInstance* select = game.Find(obj::obj_hardgame_select);
        if (!select) return;
        SetVar(select, slot::active, 0);
        SetVar(select, slot::current_pos, 11);
        BackToTitlePage(screens);
        Cell_Set(Global_Cell(global::goto_levelselect), 1.0);
        Cell_Set(Global_Cell(global::last_chapter), 4.0);
        Cell_Set(Global_Cell(global::last_level), 2.0);
        MakePassage(screens.title);
        game.RunFrames(3);
        game.CheckEqual(game.CountOf(obj::obj_hardgame_select), 1, "no second select");
        game.CheckEqual(Var(select, slot::active), 1.0, "the select reopened");
        game.CheckEqual(Var(select, slot::current_pos), 11.0, "on its own entry");
        game.CheckEqual(Global_Real(global::room_type), 9.0, "the room type of its new-game-plus mode");
        game.CheckEqual(Text(screens.title, slot::currentScreen), Quoted("nothing2"), "the title's page");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace

namespace {

constexpr double kRoomWidth = 1920;

// From a level of chapter 1 the passage opens the chapter hub, whose view is drawn into a surface
// of its own and laid over the screen in the GUI pass. The screen underneath keeps the last frame
// drawn before the hub took the view, with the title's menu at full strength, so the hub's picture
// must cover it wherever the menu stood (the title's background picture must not empty its alpha).
void ChapterOneHubCoversTheScreen(GameChild& game, const std::string& fixture)
{
    level_road::WriteSaveFile("room_niceslowline.ini", &fixture);
    Cell_Set(Global_Cell(global::last_chapter), 1.0);
    Cell_Set(Global_Cell(global::last_level), 3.0);
    Cell_Set(Global_Cell(global::current_chapter), 1.0);
    Cell_Set(Global_Cell(global::current_level), 3.0);
    if (!game.EnterRoom(menu_asset::room_niceslowline)) return game.Check(false, "chapter 1: the level is entered");
    game.RunFrames(5);
    CInstance* pause = game.Find(obj::obj_pause_control);
    if (!pause) return game.Check(false, "chapter 1: the pause control came along");
    for (const int32_t key : {27, 40, 40}) menu_test::Tap(game, pause, key);
    // Only the title room's frames are drawn, from its first.
    GameState_Get().drawEnabled = 1;
    menu_test::Tap(game, pause, 13);
    game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "chapter 1: the title room");
    game.RunFrames(4 + 30);
    GameState_Get().drawEnabled = 0;
    CInstance* hub = game.Find(obj::obj_softmode_chapter_controller);
    if (!hub) return game.Check(false, "chapter 1: the passage opened the chapter hub");
    const double surface = Var(hub, slot::surf);
    if (!CallNamed(hub, "surface_exists", surface).True()) return game.Check(false, "chapter 1: the hub's view surface");
    // The title's three menu lines, centred, from 80 pixels below the room's middle, where the
    // window-size surface holds them: the save file other tests leave may hold a smaller window.
    const double share = Global_Real(global::game_window_width) / kRoomWidth;
    const auto at = [share](int roomPixels) { return int(roomPixels * share); };
    const menu_test::Band menu{at(760), at(620), at(1160), at(900)};
    const GRTextureHandle texture = Texture_GetDeviceTexture(Surface_GetTexture(int32_t(surface)));
    const std::vector<uint32_t> pixels =
        GRTexture_ReadPixels(texture, menu.left, menu.top, menu.right - menu.left, menu.bottom - menu.top);
    int seeThrough = 0;
    // The select's own words blend at their edges; the screen underneath must nowhere show at half
    // strength or more.
    for (const uint32_t p : pixels) seeThrough += (p >> 24) < 0x80u ? 1 : 0;
    game.Check(!pixels.empty(), "chapter 1: the hub's picture is read");
    game.CheckEqual(seeThrough, 0, "chapter 1: pixels of the hub's picture over the title's menu that let the screen under it through");
}

// From a level of the hard game: the pause menu's Level Select unpauses, asks for the passage and
// goes to the title room with the save file written; there the passage opens the hard-game select
// on the level played. The chapter and level are set once the start-up load has applied the save
// file (with none, its defaults of -1), as they would be by the time a level is played.
TEST(LevelSelectPassage, ThePauseMenusLevelSelectComesBackToTheHardGameSelectOnTheLevelPlayed)
{
    ExpectInGameChild([](GameChild& game) {
        if (!menu_test::EnterIntroLoaded(game)) return;
        const std::string fixture = level_road::FixtureLevel({0});
        level_road::WriteSaveFile("room_niceslowline.ini", &fixture);
        Cell_Set(Global_Cell(global::last_chapter), 4.0);
        Cell_Set(Global_Cell(global::last_level), 2.0);
        Cell_Set(Global_Cell(global::current_chapter), 4.0);
        Cell_Set(Global_Cell(global::current_level), 2.0);
        if (!game.EnterRoom(menu_asset::room_niceslowline)) return game.Check(false, "room_niceslowline is entered");
        game.RunFrames(5);
        CInstance* pause = game.Find(obj::obj_pause_control);
        if (!pause) return game.Check(false, "the pause control came along");
        game.CheckEqual(game.CountOf(obj::obj_level_controller), 1, "a level controller");
        menu_test::Tap(game, pause, 27);
        game.CheckEqual(Global_Real(global::vita), 1.0, "paused");
        game.CheckEqual(Var(pause, slot::max_pos), 4.0, "four lines in a level of a chapter");
        game.CheckEqual(game_test::ValueText(Cell_Element(Self_Cell(pause, slot::pos), Element(2))), Quoted("Level Select"),
                        "the third line");
        level_road::RemoveSaveFile();
        menu_test::Tap(game, pause, 40);
        menu_test::Tap(game, pause, 40);
        menu_test::Tap(game, pause, 13);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "the title room");
        game.CheckEqual(Global_Real(global::vita), 0.0, "unpaused");
        bool written = false;
        for (int frame = 0; frame < 60 && !written; ++frame) {
            game.RunFrames(1);
            written = level_road::SaveFileWritten();
        }
        game.Check(written, "the save file is written");
        // The title's alarm 10 makes the passage one frame after the room starts; it acts three
        // frames later.
        game.RunFrames(4);
        CInstance* select = game.Find(obj::obj_hardgame_select);
        CInstance* title = game.Find(obj::obj_title);
        if (!select || !title) return game.Check(false, "the passage opened the hard-game select");
        game.CheckEqual(Var(select, slot::current_pos), 2.0, "on the level played");
        game.CheckEqual(Var(select, slot::active), 1.0, "with the input");
        game.CheckEqual(Text(title, slot::currentScreen), Quoted("nothing2"), "the title's page");
        game.CheckEqual(Global_Real(global::goto_levelselect), 0.0, "the request is taken");
        // The title's menu makes way for the select: screenPos 1 fades its text out within 15
        // frames (drawn at 1.25 + alpha, so alpha -1.25 is gone) and keeps it out.
        game.CheckEqual(Var(title, slot::screenPos), 1.0, "the title's screenPos");
        game.RunFrames(15);
        game.Check(Var(title, slot::alpha) <= -1.25 + 1e-9,
                   "the title's text is gone 15 frames after the select opened: alpha " + std::to_string(Var(title, slot::alpha)));
        game.RunFrames(60);
        game.Check(Var(title, slot::alpha) <= -1.25 + 1e-9 && Var(title, slot::screenPos) == 1.0,
                   "and stays gone: alpha " + std::to_string(Var(title, slot::alpha)));
        ChapterOneHubCoversTheScreen(game, fixture);
        level_road::WriteSaveFile("room_niceslowline.ini", nullptr);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
