#include "title_roads.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "game/menus/menu_test_kit.h"
#include "map_cursor.h"

namespace title_roads {

namespace {

using game_test::GameChild;
using menu_person::Person;
using menu_test::Var;
namespace obj = game_object;
namespace slot = instance_slot;
using namespace menu_input;

// The title's main menu: "new game", "options", "quit".
constexpr double kNewGameLine = 0;
constexpr double kOptionsLine = 1;
// The unlock box's answers: "no", "yes".
constexpr double kYes = 1;
// A menu's text is legible from this alpha on (it fades in by a hundredth a frame).
constexpr double kLegible = 0.5;
// The title's own menu text is drawn at 1.25 above its alpha.
constexpr double kTitleTextOffset = 1.25;
// The hub's strips have slid in when they have no width left.
constexpr double kStripsIn = 0;
// A confirmed level starts 1.5 s after the confirm; the room change follows.
constexpr double kSecondsToStart = 3;
// Chapter 3's select is a cursor steered along drawn paths: from where it starts on the top path,
// the way down to the first marker opens below the path from x 814 to 879.
constexpr double kWayDownOpens = 814;
constexpr double kWayDownCloses = 879;
// Where chapter 3's cursor starts, and how near it a person sees it there.
constexpr double kCursorStartX = 745, kCursorStartY = 280;
constexpr double kSeenNear = 2;
// From the first marker on to the second: the path right, its turn down, and right to its end.
constexpr int32_t kFirstToSecondMarker[] = {vk_right, vk_down, vk_right};
// The pause menu is legible from this alpha on.
constexpr double kPauseLegible = 0.5;
// The cursor is seen to have stopped when it has not moved for this long.
constexpr double kStillSeconds = 0.1;
constexpr double kLongestHoldSeconds = 15;

bool Fail(Person& person, const std::string& what)
{
    person.Game().Check(false, what);
    return false;
}

CInstance* Title(Person& person) { return person.Game().Find(obj::obj_title); }
CInstance* Held(CInstance* holder, int32_t variable) { return holder ? Instance_FindById(int32_t(Var(holder, variable))) : nullptr; }
CInstance* HubSelect(CInstance* hub, int index)
{
    return Instance_FindById(int32_t(Cell_ElementReal(Self_Cell(hub, slot::drawing), Element(index))));
}

// The title's main menu is drawn: its own screen shows and its text has faded in.
bool TitleMenuDrawn(Person& person)
{
    CInstance* title = Title(person);
    return title && Cell_TextIs(Self_Cell(title, slot::currentScreen), "title") &&
           Var(title, slot::alpha) + kTitleTextOffset >= kLegible && person.Game().CountOf(obj::obj_unlock_everything) == 0;
}

// A menu the title holds is drawn and no notice box stands over it.
bool MenuDrawn(Person& person, int32_t menuSlot)
{
    CInstance* menu = Held(Title(person), menuSlot);
    return menu && Var(menu, slot::active) == 1 && Var(menu, slot::alpha) >= kLegible &&
           person.Game().CountOf(obj::obj_notification_controller) == 0 && person.Game().CountOf(obj::obj_unlock_everything) == 0;
}

bool TitleLine(Person& person, double line, const std::string& name)
{
    if (!person.See([&] { return TitleMenuDrawn(person); }, "the title's menu")) return false;
    const auto highlighted = [&] { return Title(person) ? Var(Title(person), slot::posNum) : -1.0; };
    const int32_t key = highlighted() > line ? vk_up : vk_down;
    if (!person.MoveHighlight(key, highlighted, line, "the title's \"" + name + "\"")) return false;
    person.Press(vk_enter);
    return true;
}

// The line of that item in a menu that lists its items in `pos` (the options' "unlock", the pause
// menu's "Level Select", ...), or -1.
double LineOf(CInstance* menu, const char* item)
{
    for (int line = 0; line < int(Var(menu, slot::max_pos)); ++line)
        if (Cell_TextIs(Cell_Element(Self_Cell(menu, slot::pos), Element(line)), item)) return line;
    return -1;
}

// Chapter 3's cursor where the person sees it on the hub's map; nullopt while it is not seen.
using SeenCursor = std::function<std::optional<autoplayer_kit::Point>()>;

SeenCursor CursorOnTheMap(Person& person)
{
    return [&person] { return map_cursor::Seen(person.Game().Find(obj::obj_softmode_chapter_controller)); };
}

std::string Where(const std::optional<autoplayer_kit::Point>& at)
{
    return at ? std::to_string(int(std::lround(at->x))) + "," + std::to_string(int(std::lround(at->y))) : std::string("nowhere");
}

// Holds the key until the cursor is seen to stand still (against a wall, or at a path's end, where a
// marker sits).
bool HoldUntilStill(Person& person, const SeenCursor& cursor, int32_t key)
{
    std::optional<autoplayer_kit::Point> last = cursor();
    int still = 0;
    const int stillFrames = person.Frames(kStillSeconds);
    return person.HoldUntil(key, [&] {
        const std::optional<autoplayer_kit::Point> now = cursor();
        const bool same = now && last && now->x == last->x && now->y == last->y;
        still = same ? still + 1 : 0;
        last = now;
        return still >= stillFrames;
    }, kLongestHoldSeconds);
}

bool OnMarker(CInstance* select, double marker)
{
    return Var(select, slot::collision) == 1 && Var(select, slot::current_marker_pos) == marker;
}

// Chapter 3's select: Right held along the top path until the way down is seen under the cursor,
// then Down held to where the cursor stops on the first marker.
bool ToChapterThreesFirstMarker(Person& person, CInstance* select)
{
    const SeenCursor cursor = CursorOnTheMap(person);
    if (!person.See([&] { return cursor().has_value(); }, "chapter 3's cursor on the map")) return false;
    if (!person.HoldUntil(vk_right, [&] {
            const std::optional<autoplayer_kit::Point> at = cursor();
            return at && at->x >= kWayDownOpens;
        }, kLongestHoldSeconds))
        return Fail(person, "chapter 3's cursor held right reaches the way down");
    const std::optional<autoplayer_kit::Point> letGo = cursor();
    person.Game().Check(letGo && letGo->x <= kWayDownCloses,
                        "Right let go a reaction time after the way down is seen leaves the cursor over it (at " + Where(letGo) + ")");
    HoldUntilStill(person, cursor, vk_down);
    return person.See([&] { return OnMarker(select, 0); }, "chapter 3's cursor on the first marker (at " + Where(cursor()) + ")");
}

}  // namespace

bool UnlockEverything(Person& person)
{
    GameChild& game = person.Game();
    if (!TitleLine(person, kOptionsLine, "options")) return false;
    if (!person.See([&] { return MenuDrawn(person, slot::options_select); }, "the options menu")) return false;
    CInstance* options = Held(Title(person), slot::options_select);
    const double unlock = LineOf(options, "unlock");
    if (unlock < 0) return Fail(person, "the options menu offers \"Unlock everything\"");
    const auto highlighted = [&] { return Var(options, slot::current_pos); };
    // The list wraps: "Unlock everything" is second from the foot, nearer going up.
    if (!person.MoveHighlight(vk_up, highlighted, unlock, "the options' \"Unlock everything\"")) return false;
    person.Press(vk_enter);
    const auto box = [&] { return game.Find(obj::obj_unlock_everything); };
    if (!person.See([&] { return box() && Cell_TextIs(Self_Cell(box(), slot::state), "active"); }, "the unlock box's question"))
        return false;
    if (!person.MoveHighlight(vk_right, [&] { return box() ? Var(box(), slot::current_pos) : -1.0; }, kYes, "the unlock box's yes"))
        return false;
    person.Press(vk_enter);
    if (!person.See([&] { return !box() && MenuDrawn(person, slot::options_select); }, "the options menu after the unlock box"))
        return false;
    game.CheckEqual(Global_Real(global_slot::chapter3_unlocked), 1.0, "\"Unlock everything\" opens chapter 3");
    person.Press(vk_escape);
    return true;
}

bool ChooseNewGameItem(Person& person, int item)
{
    if (!TitleLine(person, kNewGameLine, "new game")) return false;
    if (!person.See([&] { return MenuDrawn(person, slot::newgame_select); }, "the new-game menu")) return false;
    CInstance* menu = Held(Title(person), slot::newgame_select);
    const auto highlighted = [&] { return Var(menu, slot::current_pos); };
    const int32_t key = highlighted() > item ? vk_up : vk_down;
    if (!person.MoveHighlight(key, highlighted, item, "the new-game menu's item " + std::to_string(item))) return false;
    person.Press(vk_enter);
    return true;
}

bool FirstLevelOfChapter(Person& person, int chapter)
{
    GameChild& game = person.Game();
    const auto hub = [&] { return game.Find(obj::obj_softmode_chapter_controller); };
    if (!person.See([&] { return hub() && Var(hub(), slot::active) == 1 && Var(hub(), slot::grow) == kStripsIn; }, "the chapter hub"))
        return false;
    const double index = chapter - 1;
    if (!person.MoveHighlight(vk_right, [&] { return Var(hub(), slot::current_pos); }, index, "the hub's chapter " + std::to_string(chapter)))
        return false;
    person.Press(vk_enter);
    CInstance* select = HubSelect(hub(), int(index));
    if (!select) return Fail(person, "chapter " + std::to_string(chapter) + "'s select is there");
    if (!person.See([&] { return Var(select, slot::active) == 1 && Var(select, slot::alpha) >= 1; },
                    "chapter " + std::to_string(chapter) + "'s select"))
        return false;
    const bool onFirstMarker =
        chapter == 3 ? ToChapterThreesFirstMarker(person, select)
                     : person.MoveHighlight(vk_left, [&] { return Var(select, slot::current_marker_pos); }, 0,
                                            "chapter " + std::to_string(chapter) + "'s first marker");
    if (!onFirstMarker) return false;
    person.Press(vk_enter);
    return level_play::WaitToLeave(game, game_room::room_intro, person.Frames(kSecondsToStart)) ||
           Fail(person, "chapter " + std::to_string(chapter) + "'s select starts its first level");
}

bool BackToTheLevelSelect(Person& person)
{
    GameChild& game = person.Game();
    const int32_t level = game.CurrentRoom();
    const auto pause = [&] { return game.Find(obj::obj_pause_control); };
    person.Press(vk_escape);
    if (!person.See([&] { return pause() && Global_Real(global_slot::vita) == 1 && Var(pause(), slot::alpha) >= kPauseLegible; },
                    "the pause menu"))
        return false;
    const double line = LineOf(pause(), "Level Select");
    if (line < 0) return Fail(person, "the pause menu offers \"Level Select\"");
    if (!person.MoveHighlight(vk_down, [&] { return Var(pause(), slot::current_pos); }, line, "the pause menu's \"Level Select\""))
        return false;
    person.Press(vk_enter);
    return level_play::WaitToLeave(game, level, person.Frames(kSecondsToStart)) || Fail(person, "\"Level Select\" leaves the level");
}

bool SecondLevelOfChapterThree(Person& person)
{
    GameChild& game = person.Game();
    const auto chapterThree = [&]() -> CInstance* {
        CInstance* hub = game.Find(obj::obj_softmode_chapter_controller);
        return hub ? HubSelect(hub, 2) : nullptr;
    };
    const SeenCursor cursor = CursorOnTheMap(person);
    if (!person.See([&] {
            CInstance* shown = chapterThree();
            return shown && Var(shown, slot::active) == 1 && Var(shown, slot::alpha) >= 1 && cursor();
        }, "chapter 3's map with its cursor, back from its level"))
        return false;
    CInstance* select = chapterThree();
    const std::optional<autoplayer_kit::Point> start = cursor();
    game.Check(start && std::abs(start->x - kCursorStartX) <= kSeenNear && std::abs(start->y - kCursorStartY) <= kSeenNear,
               "back at the map, the cursor is seen at its start (at " + Where(start) + ")");
    if (!ToChapterThreesFirstMarker(person, select)) return false;
    for (const int32_t key : kFirstToSecondMarker) HoldUntilStill(person, cursor, key);
    if (!person.See([&] { return OnMarker(select, 1); }, "chapter 3's cursor on the second marker (at " + Where(cursor()) + ")"))
        return false;
    person.Press(vk_enter);
    return level_play::WaitToLeave(game, game_room::room_intro, person.Frames(kSecondsToStart)) ||
           Fail(person, "chapter 3's select starts its second level");
}

}  // namespace title_roads
