// Chapter 3's select screen: its set-up by progress, the barriers' masks, the markers found under
// the cursor, the stick's dead zone, the hard-game discovery, the heartbeat's end, the exit to the
// thunder room, the rooster level's start, hard mode and the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/game_state.h"
#include "graphics/capture.h"
#include "game/foundation/instance_slots.h"
#include "game/chapter_select/chapter_assets.h"
#include "game/chapter_select/chapter_test_kit.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_world.h"

namespace {

using namespace chapter_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Tap;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr int32_t kPlainBarrier = 107;
constexpr int32_t kRoosterBarrier = 108;
constexpr int kRoomWidth = 1920, kRoomHeight = 1080;
constexpr double kRoosterMarker = 100;

CInstance* MakeScreen(GameChild& game, CInstance* title, double complete, double dmg, double unlocked)
{
    SetGlobal(global::softgame_chapter3_levels_complete, complete);
    SetGlobal(global::dmg, dmg);
    SetGlobal(global::unlock_hardgame, unlocked);
    for (int32_t barrier : {kPlainBarrier, kRoosterBarrier})
        while (CInstance* old = game.Find(barrier)) {
            CallNamed(old, "instance_destroy");
            game.RunFrames(1);
        }
    return Make(title, obj::obj_softgame_chapter3_select);
}

void SetUpByProgress(GameChild& game, CInstance* title)
{
    const struct {
        double complete, dmg, unlocked;
        int32_t barrier;
        double gridImage, markers, squares, hardgameEvent;
    } rows[] = {{7, -1, 0, kRoosterBarrier, 1, 10, 50, 0}, {6, 1, 0, kPlainBarrier, 0, 10, 50, 0},
                {6, 0, 0, kPlainBarrier, 0, 2, 2, 0},       {7, 0, 1, kRoosterBarrier, 1, 1, 1, 1},
                {10, -1, 1, kRoosterBarrier, 1, 10, 50, 1}};
    for (const auto& row : rows) {
        const std::string what = std::to_string(int(row.complete)) + " complete, dmg " + std::to_string(int(row.dmg)) + ": ";
        CInstance* screen = MakeScreen(game, title, row.complete, row.dmg, row.unlocked);
        if (!screen) return game.Check(false, what + "made");
        CInstance* barrier = game.Find(row.barrier);
        game.Check(barrier && barrier->objectIndex == row.barrier, what + "the barrier");
        game.CheckEqual(game.CountOf(kPlainBarrier) + game.CountOf(kRoosterBarrier), 1, what + "one barrier");
        if (barrier) {
            game.CheckEqual(Builtin_Real(barrier, var::x), 960.0, what + "the barrier's x");
            game.CheckEqual(Builtin_Real(barrier, var::y), 498.0, what + "the barrier's y");
            game.CheckEqual(Builtin_Real(barrier, var::image_alpha), 0.0, what + "the barrier is invisible");
        }
        game.CheckEqual(Var(screen, slot::rooster_grid_image), row.gridImage, what + "rooster_grid_image");
        game.CheckEqual(Var(screen, slot::rooster_locked), 1.0 - row.gridImage, what + "rooster_locked");
        game.CheckEqual(Var(screen, slot::max_marker), row.markers, what + "max_marker");
        game.CheckEqual(Var(screen, slot::max_squares), row.squares, what + "max_squares");
        game.CheckEqual(Var(screen, slot::hardgame_event), row.hardgameEvent, what + "hardgame_event");
        game.CheckEqual(Builtin_Real(screen, var::x), 745.0, what + "the cursor's x");
        game.CheckEqual(Builtin_Real(screen, var::y), 280.0, what + "the cursor's y");
        CallNamed(screen, "instance_destroy");
    }
    game.Check(!Error_Occurred(), "no runtime error in the set-up: " + Error_LastText());
}

// Whether a pixel of a barrier mask lies at the room point.
bool Blocked(CInstance* any, double x, double y)
{
    return CallNamed(any, "collision_point", x, y, kPlainBarrier, true, false).Real() >= 0;
}

// Points reachable from the start by unit steps through open pixels, on a 2-pixel lattice.
std::vector<std::vector<bool>> Reachable(CInstance* any)
{
    const int left = 680, top = 220, width = 560, height = 560;
    std::vector<std::vector<bool>> seen(width / 2, std::vector<bool>(height / 2, false));
    std::vector<std::pair<int, int>> queue{{(745 - left) / 2, (280 - top) / 2}};
    seen[queue[0].first][queue[0].second] = true;
    for (size_t at = 0; at < queue.size(); ++at) {
        const auto [cx, cy] = queue[at];
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            const int nx = cx + step[0], ny = cy + step[1];
            if (nx < 0 || ny < 0 || nx >= width / 2 || ny >= height / 2 || seen[nx][ny]) continue;
            if (Blocked(any, left + nx * 2, top + ny * 2)) continue;
            seen[nx][ny] = true;
            queue.push_back({nx, ny});
        }
    }
    return seen;
}

void BarrierMasks(GameChild& game, CInstance* title)
{
    const double markers[][2] = {{844, 398}, {894, 448}, {844, 497}, {927, 580}, {894, 614}, {844, 630},
                                 {1010, 533}, {1010, 431}, {993, 349}, {927, 316}};
    for (const double complete : {6.0, 7.0}) {
        CInstance* screen = MakeScreen(game, title, complete, -1, 1);
        const std::string what = complete < 7 ? "the plain barrier: " : "the rooster barrier: ";
        CInstance* barrier = game.Find(complete < 7 ? kPlainBarrier : kRoosterBarrier);
        if (!barrier) return game.Check(false, what + "exists");
        const double sprite = complete < 7 ? 160 : 161;
        game.CheckEqual(Builtin_Real(barrier, var::sprite_index), sprite, what + "its mask");
        game.CheckEqual(CallNamed(title, "sprite_get_width", sprite).Real(), 528.0, what + "width");
        game.CheckEqual(CallNamed(title, "sprite_get_height", sprite).Real(), 528.0, what + "height");
        game.CheckEqual(CallNamed(title, "sprite_get_xoffset", sprite).Real(), 264.0, what + "x origin");
        game.CheckEqual(CallNamed(title, "sprite_get_yoffset", sprite).Real(), 264.0, what + "y origin");
        // The two blocks in which the masks differ.
        game.CheckEqual(Blocked(title, 960, 498), complete < 7, what + "the centre block");
        game.CheckEqual(Blocked(title, 926, 350), complete >= 7, what + "the block left of the rooster marker");
        const auto reach = Reachable(title);
        for (const auto& marker : markers) {
            bool near = false;
            for (int dx = -4; dx <= 4 && !near; dx += 2)
                for (int dy = -4; dy <= 4 && !near; dy += 2) {
                    const int gx = (int(marker[0]) + dx - 680) / 2, gy = (int(marker[1]) + dy - 220) / 2;
                    near = reach[gx][gy];
                }
            game.Check(near, what + "a marker at " + std::to_string(int(marker[0])) + "," + std::to_string(int(marker[1])) + " is reachable");
        }
        bool centre = false;
        for (int dx = -8; dx <= 8; dx += 2)
            for (int dy = -8; dy <= 8; dy += 2)
                if (dx * dx + dy * dy < 81) centre = centre || reach[(960 + dx - 680) / 2][(498 + dy - 220) / 2];
        game.CheckEqual(centre, complete >= 7, what + "the centre marker within 9 pixels");
        CallNamed(screen, "instance_destroy");
    }
}

// Holds a key for a number of steps, or until `done` holds; gives the steps run.
template <typename Done>
int HoldKey(GameChild& game, CInstance* screen, int32_t key, int steps, Done done)
{
    Press(screen, key);
    int step = 0;
    while (step < steps && !done()) {
        game.RunFrames(1);
        ++step;
    }
    Release(screen, key);
    game.RunFrames(1);
    return step;
}

// A player steers the cursor with held keys from its start along the paths the grid shows: the
// walls of the paths stop it, and down the path past marker 0 the cursor finds that marker, whose
// level Enter then starts.
void KeysKeepTheCursorOnThePaths(GameChild& game, CInstance* title)
{
    constexpr int32_t kKeyW = 87, kKeyA = 65, kKeyS = 83, kKeyD = 68;
    constexpr double kTopPathTop = 234 + 38, kTopPathBottom = 234 + 54;           // rows of the path the start lies on
    constexpr double kStemLeft = 696 + 140, kStemRight = 696 + 156;              // columns of the path past marker 0
    CInstance* screen = MakeScreen(game, title, 6, -1, 1);
    if (!screen) return game.Check(false, "the screen is made");
    SetVar(screen, slot::active, 1);
    SetVar(screen, slot::chapter, 1);
    const auto x = [&] { return Builtin_Real(screen, var::x); };
    const auto y = [&] { return Builtin_Real(screen, var::y); };
    const auto never = [] { return false; };
    HoldKey(game, screen, kKeyS, 60, never);
    game.Check(y() < kTopPathBottom && x() == 745, "S held at the start: the path's lower wall stops the cursor at " + std::to_string(y()));
    HoldKey(game, screen, kKeyW, 60, never);
    game.Check(y() >= kTopPathTop, "W held: the path's upper wall stops it at " + std::to_string(y()));
    HoldKey(game, screen, kKeyD, 200, [&] { return x() >= 844; });
    game.CheckEqual(x(), 844.0, "D held along the path to the stem past marker 0");
    HoldKey(game, screen, kKeyS, 300, [&] { return Var(screen, slot::collision) == 1.0; });
    game.CheckEqual(Var(screen, slot::collision), 1.0, "S held down the stem: the cursor is on a marker");
    game.CheckEqual(Var(screen, slot::current_marker_pos), 0.0, "marker 0");
    HoldKey(game, screen, kKeyA, 30, never);
    game.Check(x() >= kStemLeft && x() < kStemRight, "A held on the stem: its wall stops the cursor at " + std::to_string(x()));
    HoldKey(game, screen, kKeyD, 20, [&] { return Var(screen, slot::collision) == 1.0; });
    game.CheckEqual(Var(screen, slot::collision), 1.0, "D held: back on marker 0");
    Press(screen, kVkEnter);
    game.RunFrames(1);
    Release(screen, kVkEnter);
    game.CheckEqual(Alarm(screen, 0), 90.0, "Enter on the marker starts its level in 90 steps");
    CallNamed(screen, "instance_destroy");
    game.RunFrames(1);
}

void Place(CInstance* screen, double x, double y)
{
    Builtin_SetReal(screen, var::x, x);
    Builtin_SetReal(screen, var::y, y);
}

// A player's hold of one arrow key: held until the cursor stops (a wall, or the end of a path where a
// marker sits) or, with `passed`, until it has passed that point and the player's reaction time has
// gone by as well; then let go.
constexpr int kReactionSteps = 21;   // 0.35 seconds at 60 steps per second
constexpr int kStillSteps = 3;       // steps without a move that tell the player the cursor stopped
constexpr int kLongestHold = 600;

template <typename Passed>
void PlayerHolds(GameChild& game, CInstance* screen, int32_t key, Passed passed)
{
    Press(screen, key);
    int still = 0, after = -1;
    for (int step = 0; step < kLongestHold && still < kStillSteps && after < kReactionSteps; ++step) {
        const double x = Builtin_Real(screen, var::x), y = Builtin_Real(screen, var::y);
        game.RunFrames(1);
        const bool moved = Builtin_Real(screen, var::x) != x || Builtin_Real(screen, var::y) != y;
        still = moved ? 0 : still + 1;
        if (after >= 0 || passed()) ++after;
    }
    Release(screen, key);
    game.RunFrames(1);
}

void PlayerHolds(GameChild& game, CInstance* screen, int32_t key) { PlayerHolds(game, screen, key, [] { return false; }); }

void CheckOnMarker(GameChild& game, CInstance* screen, double marker, const std::string& what)
{
    const std::string at = " (cursor at " + std::to_string(Builtin_Real(screen, var::x)) + "," + std::to_string(Builtin_Real(screen, var::y)) + ")";
    game.CheckEqual(Var(screen, slot::collision), 1.0, what + ": the cursor rests on a marker" + at);
    game.CheckEqual(Var(screen, slot::current_marker_pos), marker, what + ": the marker" + at);
}

// From the start along the top path to the way down past marker 0: Right held until the cursor is
// past the way's middle and the player has seen it, then Down held.
void PlayerGoesDownToMarker0(GameChild& game, CInstance* screen)
{
    PlayerHolds(game, screen, kVkRight, [&] { return Builtin_Real(screen, var::x) >= 844; });
    PlayerHolds(game, screen, kVkDown);
}

// A player who comes from the hub, as the title's menus bring one there with everything unlocked:
// Right twice in the hub and Enter, then only held arrow keys, each let go once the cursor is seen
// to stop or to have passed the turn the player wants. Every level marker is met at the end or the
// corner of its path, where the held key leaves the cursor on it; the way down from the top path is
// found after a reaction time's overshoot; Enter on the first marker starts its level.
TEST(ChapterThreeSelect, APlayerFromTheHubReachesTheLevelsWithHeldArrowKeys)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        CInstance* title = game.Find(obj::obj_title);
        CInstance* menu = title ? Instance_FindById(int32_t(Var(title, slot::newgame_select))) : nullptr;
        if (!menu) return game.Check(false, "the title's new-game menu");
        game.RunFrames(40);
        Tap(game, title, kVkEnter);
        game.RunFrames(35);
        Game_RunScript(ksl_Script_unlock_everything, title, title);
        CInstance* hub = ChooseChapterSelect(game, menu, 0);
        CInstance* screen = hub ? SelectOf(hub, 2) : nullptr;
        if (!screen) return game.Check(false, "the hub and its chapter 3 select");
        constexpr int kHubRepeatSteps = 16;
        for (int press = 0; press < 2; ++press) {
            game.RunFrames(kHubRepeatSteps);
            Tap(game, hub, kVkRight);
        }
        Tap(game, hub, kVkEnter);
        game.RunFrames(2);
        game.CheckEqual(Var(screen, slot::active), 1.0, "Right twice and Enter in the hub hand chapter 3's select the keys");
        game.CheckEqual(Var(screen, slot::rooster_grid_image), 1.0, "everything unlocked: the rooster grid");

        PlayerGoesDownToMarker0(game, screen);
        CheckOnMarker(game, screen, 0, "down from the top path");
        const struct {
            std::vector<int32_t> keys;
            double marker;
        } walk[] = {{{kVkRight, kVkDown, kVkRight}, 1}, {{kVkLeft, kVkDown}, 2},  {{kVkRight, kVkDown, kVkRight}, 4},
                    {{kVkUp, kVkRight}, 3},           {{kVkLeft, kVkDown, kVkLeft, kVkDown}, 5}};
        for (const auto& leg : walk) {
            for (const int32_t key : leg.keys) PlayerHolds(game, screen, key);
            CheckOnMarker(game, screen, leg.marker, "on to marker " + std::to_string(int(leg.marker)));
        }
        // The paths on the right, from the start again.
        const struct {
            std::vector<int32_t> keys;
            double marker;
        } right[] = {{{kVkRight, kVkDown}, kRoosterMarker}, {{kVkRight, kVkDown}, 8}, {{kVkLeft, kVkDown, kVkRight}, 7},
                     {{kVkDown, kVkRight, kVkDown, kVkLeft}, 6}};
        Place(screen, 745, 280);
        for (const auto& leg : right) {
            for (const int32_t key : leg.keys) PlayerHolds(game, screen, key);
            CheckOnMarker(game, screen, leg.marker, "on the right to marker " + std::to_string(int(leg.marker)));
        }
        // Wherever the player lets go of Right within the way down's mouth (the moment seen late or
        // early), Down leads the cursor into it and on to marker 0.
        for (const double letGo : {814.0, 844.0, 865.0, 879.0}) {
            Place(screen, letGo, 280);
            PlayerHolds(game, screen, kVkDown);
            CheckOnMarker(game, screen, 0, "Right let go at x " + std::to_string(int(letGo)) + ", then Down");
        }
        Place(screen, 745, 280);
        PlayerGoesDownToMarker0(game, screen);
        Tap(game, screen, kVkEnter);
        CheckLevelStartsAt90(game, chapter_asset::room_prayinghands, "room_prayinghands", 3, 0, 0);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(ChapterThreeSelect, ItsSetUpByProgressAndItsBarriers)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        SetUpByProgress(game, title);
        BarrierMasks(game, title);
        KeysKeepTheCursorOnThePaths(game, title);
    });
}

void MarkersStickAndHeartbeat(GameChild& game, CInstance* screen, SDL_Joystick* pad)
{
    // A marker is found within 9 pixels only; its arrival plays the cue once. The cursor stands on
    // the path past marker 0, above the marker.
    SetVar(screen, slot::collision, 0);
    Cell_SetElement(Self_Cell(screen, slot::markery), Element(0), 406.99);
    Place(screen, 844, 398);
    game.RunFrames(1);
    game.CheckEqual(Var(screen, slot::collision), 1.0, "found at 8.99 pixels");
    game.CheckEqual(Var(screen, slot::current_marker_pos), 0.0, "marker 0");
    game.Check(CallNamed(screen, "audio_is_playing", game_sound::snd_hornet_highG).True(), "the arrival cue");
    Cell_SetElement(Self_Cell(screen, slot::markery), Element(0), 407.0);
    Place(screen, 844, 398);
    game.RunFrames(1);
    game.CheckEqual(Var(screen, slot::collision), 0.0, "not found at 9 pixels");
    Cell_SetElement(Self_Cell(screen, slot::markery), Element(0), 398.0);
    // The rooster marker, and marker 9 only with the rooster grid.
    Place(screen, 927, 316);
    game.RunFrames(1);
    game.CheckEqual(Var(screen, slot::current_marker_pos), 100.0, "the rooster marker");
    SetVar(screen, slot::rooster_locked, 1);
    Place(screen, 960, 498);
    game.RunFrames(1);
    game.CheckEqual(Var(screen, slot::collision), 0.0, "marker 9 is not looked at while locked");
    SetVar(screen, slot::rooster_locked, 0);
    Place(screen, 960, 498);
    game.RunFrames(1);
    game.CheckEqual(Var(screen, slot::current_marker_pos), 9.0, "marker 9 with the rooster grid");

    // The stick: 0.2 on both axes is inside the dead zone; just past it on one axis moves on both
    // (on the path from the cursor's start, clear of its walls).
    Place(screen, 760, 280);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 6553);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 6553);
    game.RunFrames(1);
    game.CheckEqual(Builtin_Real(screen, var::x), 760.0, "0.2 on both axes: x");
    game.CheckEqual(Builtin_Real(screen, var::y), 280.0, "0.2 on both axes: y");
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 6554);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 3277);
    game.RunFrames(1);
    const double h = CallNamed(screen, "gamepad_axis_value", 0, 32785).Real(), v = CallNamed(screen, "gamepad_axis_value", 0, 32786).Real();
    game.CheckNear(Builtin_Real(screen, var::x), 760 + h, 1e-9, "past the dead zone: x");
    game.CheckNear(Builtin_Real(screen, var::y), 280 + v, 1e-9, "past the dead zone on one axis: y");
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    game.RunFrames(1);

    // The heartbeat ends for good when it fires with the screen neither shown nor in use.
    SetVar(screen, slot::active, 0);
    SetVar(screen, slot::chapter, 0);
    Builtin_SetReal(screen, var::alarm, 1, Element(3));
    game.RunFrames(2);
    SetVar(screen, slot::active, 1);
    SetVar(screen, slot::chapter, 1);
    game.RunFrames(1);
    game.CheckEqual(Alarm(screen, 3), -1.0, "no heartbeat after it stopped");
}

void Discovery(GameChild& game, CInstance* screen)
{
    SetVar(screen, slot::hardgame_event, 0);
    SetGlobal(global::unlock_hardgame, 0);
    Place(screen, 700, 300);
    game.RunFrames(1);
    game.CheckEqual(Global_Real(global::unlock_hardgame), 0.0, "outside the diamond");
    Place(screen, 844, 398);
    game.RunFrames(1);
    game.CheckEqual(Global_Real(global::unlock_hardgame), 1.0, "the hard game is unlocked");
    game.CheckEqual(Alarm(screen, 5), 60 * 16.5, "the markers are blocked for 16.5 seconds");
    game.CheckEqual(Var(screen, slot::collision), 0.0, "no marker during the message");
    game.Check(CallNamed(screen, "audio_is_playing", game_sound::snd_hardgame_hum).True(), "the hum");
    game.CheckEqual(game.CountOf(obj::obj_radial_blur_moving), 1, "a moving blur");
    game.CheckEqual(game.CountOf(obj::obj_screenShake), 1, "a shake");
    CInstance* flash = Instance_FindById(int32_t(Var(screen, slot::f_diamond)));
    game.Check(flash && flash->objectIndex == obj::obj_flash_diamond, "the diamond flash");
    if (flash) game.CheckEqual(Var(flash, slot::size), 264.0, "the flash's size");
    game.RunFrames(1);
    game.CheckEqual(Alarm(screen, 5), 60 * 16.5 - 1, "the discovery happens once");
    game.CheckEqual(game.CountOf(obj::obj_flash_diamond), 1, "one diamond flash");
    SetVar(screen, slot::hardgame_text, 0);
}

void SecretExit(GameChild& game, CInstance* screen)
{
    // x 0 is inside; outside the darkness rises by 1/300 a step and comes back down by 1/60.
    Place(screen, 0, 300);
    game.RunFrames(3);
    game.CheckEqual(Var(screen, slot::secret_alpha), 0.0, "x 0 is inside");
    for (int step = 0; step < 30; ++step) {
        Place(screen, -1, 300);
        game.RunFrames(1);
    }
    game.CheckNear(Var(screen, slot::secret_alpha), 30.0 / 300, 1e-9, "30 steps outside");
    Place(screen, 5, 300);
    game.RunFrames(3);
    game.CheckNear(Var(screen, slot::secret_alpha), 30.0 / 300 - 3.0 / 60, 1e-9, "3 steps back inside");
    SetVar(screen, slot::secret_alpha, 0);
    for (int step = 0; step < 300; ++step) {
        Place(screen, -1, 300);
        game.RunFrames(1);
    }
    game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "still the title room after 5 seconds");
    Place(screen, -1, 300);
    game.RunFrames(2);
    game.CheckEqual(game.CurrentRoom(), chapter_asset::room_thunder, "room_thunder on the next step");
    game.CheckEqual(Var(game.Find(obj::obj_globalvars), slot::from_title_to_rain_room), 1.0, "the thunder room returns to the title");
}

TEST(ChapterThreeSelect, MarkersStickHardGameDiscoveryAndTheThunderExit)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        SDL_Joystick* pad = AttachPad(game, title);
        if (!pad) return;
        SetGlobal(global::hard_mode, 0);
        CInstance* screen = MakeScreen(game, title, 7, -1, 1);
        if (!screen) return game.Check(false, "the screen is made");
        SetVar(screen, slot::active, 1);
        SetVar(screen, slot::chapter, 1);
        MarkersStickAndHeartbeat(game, screen, pad);
        Discovery(game, screen);
        SecretExit(game, screen);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// The rooster marker starts the rooster level; in hard mode it is never found and the GUI layer
// shows the view inverted; the surface goes with the room.
TEST(ChapterThreeSelect, TheRoosterLevelAndHardMode)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        SetGlobal(global::hard_mode, 1);
        CInstance* screen = MakeScreen(game, title, 7, -1, 1);
        if (!screen) return game.Check(false, "the screen is made");
        SetVar(screen, slot::active, 1);
        game.CheckEqual(Var(screen, slot::the_ngp), 1.0, "the_ngp in hard mode");
        const double surface = Var(screen, slot::surf);
        game.Check(CallNamed(screen, "surface_exists", surface).True(), "the hard-mode surface");
        game.CheckEqual(Builtin_Real(screen, var::view_surface_id, Element(0)), surface, "view 0 draws into it");
        Place(screen, 927, 316);
        game.RunFrames(1);
        game.CheckEqual(Var(screen, slot::collision), 0.0, "no rooster marker in hard mode");
        // The GUI draw: the view's picture inverted at full strength.
        CallNamed(screen, "surface_set_target", surface);
        Fill(screen, 200 + 100 * 256 + 50 * 65536);
        CallNamed(screen, "surface_reset_target");
        menu_test::Picture picture(screen, 64, 64);
        picture.Draw([&] { ksl_Object_obj_softgame_chapter3_select_Draw_64(screen, screen); });
        const int pixel = int(picture.Pixel(10, 10));
        game.Check(std::abs((pixel & 255) - 55) <= 1 && std::abs(((pixel >> 8) & 255) - 155) <= 1 && std::abs(((pixel >> 16) & 255) - 205) <= 1,
                   "inverted at full strength: " + std::to_string(pixel));

        SetGlobal(global::hard_mode, 0);
        SetVar(screen, slot::the_ngp, 0);
        Place(screen, 927, 316);
        game.RunFrames(1);
        game.CheckEqual(Var(screen, slot::current_marker_pos), 100.0, "the rooster marker");
        Press(screen, kVkEnter);
        game.RunFrames(1);
        Release(screen, kVkEnter);
        game.CheckEqual(Alarm(screen, 0), 90.0, "the start in 90 frames");
        game.RunFrames(89);
        game.CheckEqual(Alarm(screen, 0), 1.0, "the start due in the next frame");
        // The start run here, so that what it writes is read before the rooster room's controller
        // (which sets the current chapter and level to 0 in the 100-enemy variant) is made.
        Builtin_SetReal(screen, var::alarm, -1, Element(0));
        ksl_Object_obj_softgame_chapter3_select_Alarm_0(screen, screen);
        game.CheckEqual(Global_Real(global::current_level), 1.0, "current_level");
        game.CheckEqual(Global_Real(global::rooster100), 1.0, "rooster100");
        game.CheckEqual(Global_Real(global::current_chapter), 3.0, "current_chapter");
        game.CheckEqual(Global_Real(global::last_level), 100.0, "last_level");
        game.RunFrames(1);
        game.CheckEqual(game.CurrentRoom(), game_room::rooster, "the rooster room");
        game.CheckEqual(Global_Real(global::current_level), 0.0, "the 100-enemy rooster's controller sets current_level 0");
        game.CheckEqual(Global_Real(global::current_chapter), 0.0, "and current_chapter 0");
        game.Check(!CallNamed(game.Find(obj::obj_globalvars), "surface_exists", surface).True(), "the surface is freed at the room's end");
    });
}

void Drawing(GameChild& game, CInstance* screen)
{
    const double bullet = 250 + 20 * 256 + 120 * 65536;
    SetGlobal(global::first_colour + palette::bulletColor, bullet);
    menu_test::Picture picture(screen);
    const auto draw = [&] { ksl_Object_obj_softgame_chapter3_select_Draw_0(screen, screen); };
    SetVar(screen, slot::alpha, 1);
    SetVar(screen, slot::chapter, 1);
    SetVar(screen, slot::active, 1);
    SetVar(screen, slot::max_squares, 1);
    // The island at alpha - 0.93 outside the grid picture.
    picture.Draw(draw);
    game.Check(std::abs(int(picture.Pixel(640, 498)) % 256 - 18) <= 1, "the island at 0.07: " + std::to_string(picture.Pixel(640, 498)));
    game.CheckEqual(Var(screen, slot::sub_img), 2.0, "the rooster grid's marker frames");
    // Marker 9's texts: name at 710, number at 800, best time at 900 only when there is one.
    Cell_SetElement(Global_Cell(global::best_time), Element2(3, 9), 0.0);
    SetVar(screen, slot::collision, 1);
    SetVar(screen, slot::current_marker_pos, 9);
    SetVar(screen, slot::rooster_grid_image, 0);
    picture.Draw(draw);
    game.CheckEqual(Var(screen, slot::sub_img), 0.0, "the locked grid's marker frames");
    game.Check(picture.Count({600, 680, 1320, 740}, bullet) > 20, "the name at 710");
    game.Check(picture.Count(chapter_test::CaptionInk(800, 800, 1120), bullet) > 20, "the number at 800");
    game.CheckEqual(picture.Count({700, 885, 1220, 915}, bullet), 0, "no best time at 0");
    const int numberPixels = picture.Count(chapter_test::CaptionInk(800, 800, 1120), bullet);
    SetVar(screen, slot::current_marker_pos, 8);
    picture.Draw(draw);
    game.Check(picture.Count(chapter_test::CaptionInk(800, 800, 1120), bullet) < numberPixels, "\"3 - 9\" is narrower than \"3 - 10\"");
    Cell_SetElement(Global_Cell(global::best_time), Element2(3, 8), 31.0);
    picture.Draw(draw);
    game.Check(picture.Count({700, 885, 1220, 915}, bullet) > 10, "the best time at 900");
    // The rooster marker: its name without number or time.
    SetVar(screen, slot::current_marker_pos, 100);
    picture.Draw(draw);
    game.Check(picture.Count({600, 680, 1320, 740}, bullet) > 20, "the rooster marker's name");
    game.CheckEqual(picture.Count(chapter_test::CaptionInk(800, 800, 1120), bullet) + picture.Count({700, 885, 1220, 915}, bullet), 0,
                    "no number or time for the rooster marker");
    // Inactive but shown: the chapter's title with its arrow.
    SetVar(screen, slot::active, 0);
    picture.Draw(draw);
    game.Check(picture.Count(chapter_test::CaptionInk(620, 775, 720), bullet) > 10, "the arrow at 0.35 of the width");
}

// The map shown in full with nothing over it (no falling square, marker text or cover); `active`:
// whether the select has the keys, and so draws its cursor.
void ShowMapAlone(CInstance* screen, double active)
{
    SetVar(screen, slot::alpha, 1);
    SetVar(screen, slot::chapter, 1);
    SetVar(screen, slot::active, active);
    SetVar(screen, slot::collision, 0);
    SetVar(screen, slot::max_squares, 0);
    SetVar(screen, slot::fade_in, 0);
    SetVar(screen, slot::secret_alpha, 0);
}

double Luminance(uint32_t colour)
{
    return (0.2126 * menu_test::Red(colour) + 0.7152 * menu_test::Green(colour) + 0.0722 * menu_test::Blue(colour)) / 255;
}

// The grid's paths, which the cursor follows from its start to the markers, stand out from the
// room's background (chapter 3's palette: red) and from the light diamond under the grid, in a
// mid-toned lavender on which the cursor's black trail shows.
void Paths(GameChild& game, CInstance* screen)
{
    const double background = 255;   // red
    menu_test::Picture picture(screen);
    ShowMapAlone(screen, 0);
    SetVar(screen, slot::rooster_grid_image, 0);
    const auto fillBackground = [&] {
        CallNamed(screen, "draw_set_alpha", 1);
        CallNamed(screen, "draw_set_colour", background);
        CallNamed(screen, "draw_rectangle", 0, 0, 1920, 1080, false);
    };
    picture.Draw(fillBackground,
                 [&] { ksl_Object_obj_softgame_chapter3_select_Draw_0(screen, screen); });
    const auto onPath = [&](int x, int y) {
        const uint32_t c = uint32_t(picture.Pixel(x, y));
        return Luminance(c) > 0.3 && menu_test::Blue(c) > 150 && menu_test::Green(c) < 160 && menu_test::Red(c) < 200;
    };
    const struct {
        int x, y;
        const char* where;
    } onPaths[] = {{760, 280, "the path from the cursor's start, over the background"},
                   {844, 450, "the path past markers 0 to 2, over the diamond"},
                   {1010, 470, "the path past markers 7 and 6"}};
    for (const auto& point : onPaths)
        game.Check(onPath(point.x, point.y), std::string(point.where) + " is drawn light enough for the cursor: " +
                                                 std::to_string(picture.Pixel(point.x, point.y)));
    game.Check(!onPath(760, 300), "the background beside the start's path is not the path: " + std::to_string(picture.Pixel(760, 300)));
    game.Check(!onPath(870, 480), "the diamond beside a path is not the path: " + std::to_string(picture.Pixel(870, 480)));
}

// A cursor at rest, its trail drawn in onto it, is still seen where it stands: dark at its middle
// in a light rim, on the path from its start and on the diamond beside the paths alike.
void RestingCursor(GameChild& game, CInstance* screen)
{
    menu_test::Picture picture(screen);
    ShowMapAlone(screen, 1);
    constexpr int kRim = 5;   // pixels from the cursor's middle to a point of its rim
    const struct {
        double x, y;
        const char* where;
    } rests[] = {{745, 280, "at its start on the top path"}, {900, 470, "on the diamond beside the paths"}};
    for (const auto& rest : rests) {
        Builtin_SetReal(screen, var::x, rest.x);
        Builtin_SetReal(screen, var::y, rest.y);
        for (int i = 0; i < int(Var(screen, slot::max_coords)); ++i) {
            Cell_SetElement(Self_Cell(screen, slot::xx), Element(i), rest.x);
            Cell_SetElement(Self_Cell(screen, slot::qm), Element(i), rest.y);
        }
        picture.Draw([&] { ksl_Object_obj_softgame_chapter3_select_Draw_0(screen, screen); });
        const int x = int(rest.x), y = int(rest.y);
        const uint32_t middle = uint32_t(picture.Pixel(x, y));
        game.Check(Luminance(middle) < 0.1, std::string("the cursor's middle ") + rest.where + " is dark: " + std::to_string(middle));
        const int rim[][2] = {{kRim, 0}, {-kRim, 0}, {0, kRim}, {0, -kRim}};
        for (const auto& at : rim) {
            const uint32_t c = uint32_t(picture.Pixel(x + at[0], y + at[1]));
            game.Check(Luminance(c) > 0.9, std::string("the cursor's rim ") + rest.where + " at " + std::to_string(at[0]) + "," +
                                               std::to_string(at[1]) + " is light: " + std::to_string(c));
        }
    }
}

// The shapes and texts of the draw event call by call (the pictures are read as pixels above):
// the falling squares, the heartbeat diamond, the cursor's trail, the two covers, the title of a
// shown screen and the hard-game message, with the colours and alphas set before each.
void RecordedDrawing(GameChild& game, CInstance* title, CInstance* screen)
{
    using enemy_test::BuiltinCall;
    const std::vector<std::string> names = {"draw_set_colour", "draw_set_alpha",  "draw_primitive_begin", "draw_vertex",
                                            "draw_primitive_end", "draw_line_width", "draw_rectangle", "draw_set_font",
                                            "draw_set_halign", "draw_set_valign", "draw_text", "draw_text_transformed"};
    const double white = 16777215, bullet = Global_Real(global::first_colour + palette::bulletColor);
    const double width = Builtin_Real(screen, var::room_width), height = Builtin_Real(screen, var::room_height);
    const double cx = width * 0.5, cy = height * 0.5 - 42;
    const double big = Target_Real(obj::obj_languages, slot::font2_60);
    const auto along = [](double length, double degrees) {
        return std::vector<double>{length * std::cos(degrees * M_PI / 180), -length * std::sin(degrees * M_PI / 180)};
    };
    const auto compare = [&](const std::vector<BuiltinCall>& actual, const std::vector<BuiltinCall>& expected, const std::string& what) {
        game.CheckEqual(double(actual.size()), double(expected.size()), what + ": calls");
        for (size_t n = 0; n < std::min(actual.size(), expected.size()); ++n) {
            bool same = actual[n].function == expected[n].function && actual[n].arguments.size() == expected[n].arguments.size();
            for (size_t a = 0; same && a < expected[n].arguments.size(); ++a)
                same = std::isnan(expected[n].arguments[a]) ? std::isnan(actual[n].arguments[a])
                                                            : std::abs(actual[n].arguments[a] - expected[n].arguments[a]) < 1e-3;
            game.Check(same, what + ": call " + std::to_string(n) + " " + actual[n].function + " differs from " + expected[n].function);
        }
    };
    const double squares[2][3] = {{700, 300, 10}, {1000, 600, 75}};
    for (int i = 0; i < 2; ++i) {
        Cell_SetElement(Self_Cell(screen, slot::square_x), Element(i), squares[i][0]);
        Cell_SetElement(Self_Cell(screen, slot::square_y), Element(i), squares[i][1]);
        Cell_SetElement(Self_Cell(screen, slot::square_rot), Element(i), squares[i][2]);
    }
    for (int i = 0; i < 4; ++i) {
        Cell_SetElement(Self_Cell(screen, slot::xx), Element(i), 100.0 + 50 * i);
        Cell_SetElement(Self_Cell(screen, slot::qm), Element(i), 200.0 + 7 * i * i);
    }
    SetVar(screen, slot::max_squares, 2);
    SetVar(screen, slot::square_size, 12);
    SetVar(screen, slot::max_coords, 4);
    SetVar(screen, slot::alpha, 0.9);
    const auto squareCalls = [&](double alpha) {
        std::vector<BuiltinCall> calls = {{"draw_set_colour", {white}}, {"draw_set_alpha", {alpha}}};
        for (const auto& square : squares) {
            calls.push_back({"draw_primitive_begin", {6}});
            for (const double corner : {90.0, 180.0, 270.0, 0.0}) {
                const auto d = along(12, square[2] + corner);
                calls.push_back({"draw_vertex", {square[0] + d[0], square[1] + d[1]}});
            }
            calls.push_back({"draw_primitive_end", {}});
        }
        return calls;
    };

    // In use, on the locked grid, with both covers and the hard-game message up.
    SetVar(screen, slot::active, 1);
    SetVar(screen, slot::collision, 0);
    SetVar(screen, slot::rooster_grid_image, 0);
    SetVar(screen, slot::fade_in, 1);
    SetVar(screen, slot::fade_alpha, 0.4);
    SetVar(screen, slot::secret_alpha, 0.3);
    CInstance* blur = Make(title, obj::obj_radial_blur_moving);
    if (!blur) return game.Check(false, "a moving blur is made");
    SetVar(blur, slot::completed, 0);
    Builtin_SetReal(screen, var::view_xview, 30, Element(0));
    Builtin_SetReal(screen, var::view_yview, 20, Element(0));
    std::vector<BuiltinCall> expected = squareCalls(1);
    expected.push_back({"draw_set_colour", {0}});
    expected.push_back({"draw_set_alpha", {1}});
    for (int i = 1; i < 4; ++i)
        expected.push_back({"draw_line_width", {100.0 + 50 * (i - 1), 200.0 + 7 * (i - 1) * (i - 1), 100.0 + 50 * i, 200.0 + 7 * i * i, 3}});
    for (const double cover : {0.4, 0.3}) {
        expected.push_back({"draw_set_colour", {0}});
        expected.push_back({"draw_set_alpha", {cover}});
        expected.push_back({"draw_rectangle", {-10, -10, width + 10, height + 10, 0}});
    }
    const double views[] = {Builtin_Real(screen, var::view_wview, Element(0)), Builtin_Real(screen, var::view_hview, Element(0))};
    for (const BuiltinCall& call : std::vector<BuiltinCall>{
             {"draw_set_colour", {0}},
             {"draw_set_font", {big}},
             {"draw_set_alpha", {0.9}},
             {"draw_set_halign", {1}},
             {"draw_set_valign", {1}},
             {"draw_text_transformed",
              {30 + views[0] / 2, 20 + views[1] * 0.5 - 42, NAN, Global_Real(global::game_window_width) / 1920,
               Global_Real(global::game_window_height) / 1080, 0}}})
        expected.push_back(call);
    {
        enemy_test::BuiltinSpy spy(names);
        ksl_Object_obj_softgame_chapter3_select_Draw_0(screen, screen);
        compare(spy.calls, expected, "in use");
    }

    // Shown but not in use, on the rooster grid: the squares at half alpha, the heartbeat diamond,
    // the chapter's title with its arrow; no cover, the blur completed.
    SetVar(screen, slot::active, 0);
    SetVar(screen, slot::chapter, 1);
    SetVar(screen, slot::rooster_grid_image, 1);
    SetVar(screen, slot::heart_alpha, 0.35);
    SetVar(screen, slot::heart_length, 40);
    SetVar(screen, slot::heart_grow, 6);
    SetVar(screen, slot::fade_in, 0);
    SetVar(screen, slot::secret_alpha, 0);
    SetVar(blur, slot::completed, 1);
    expected = squareCalls(0.5);
    expected.push_back({"draw_set_colour", {white}});
    expected.push_back({"draw_set_alpha", {0.35}});
    expected.push_back({"draw_primitive_begin", {3}});
    for (const double corner : {90.0, 180.0, 270.0, 0.0, 90.0}) {
        const auto d = along(46, corner);
        expected.push_back({"draw_vertex", {cx + d[0], cy + d[1]}});
    }
    expected.push_back({"draw_primitive_end", {}});
    for (const BuiltinCall& call : std::vector<BuiltinCall>{{"draw_set_alpha", {0.9}},
                                                             {"draw_set_colour", {bullet}},
                                                             {"draw_set_halign", {1}},
                                                             {"draw_set_font", {big}},
                                                             {"draw_text", {width * 0.5, 775, NAN}},
                                                             {"draw_text", {width * 0.35, 775, NAN}}})
        expected.push_back(call);
    {
        enemy_test::BuiltinSpy spy(names);
        ksl_Object_obj_softgame_chapter3_select_Draw_0(screen, screen);
        compare(spy.calls, expected, "shown, rooster grid");
    }
    Game_Call(blur, blur, game_function::instance_destroy);
}

TEST(ChapterThreeSelect, ItDrawsItsPicturesMarkersAndTexts)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* title = QuietTitle(game);
        if (!title) return;
        Cell_Set(Global_Cell(global::language), "english");
        SetGlobal(global::hard_mode, 0);
        CInstance* screen = MakeScreen(game, title, 7, -1, 1);
        if (!screen) return game.Check(false, "the screen is made");
        Drawing(game, screen);
        Paths(game, screen);
        RestingCursor(game, screen);
        RecordedDrawing(game, title, screen);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}


int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 255u); }

// The select opened from the title as a player opens it: the title's words shown, the new-game
// menu's level select chosen with chapter 3 played last. The hub's view surface, which the hub lays
// over the window, is opaque but where the faint island lowered its alpha; there the window must
// show the map over black alone: nothing the title screen drew before the hub took view 0 shows
// through.
TEST(ChapterThreeSelect, TheTitleScreenDoesNotShowThroughTheMap)
{
    ExpectInGameChild(
        [](GameChild& game) {
            if (!game_test::EnterIntro(game)) return;
            CInstance* title = game.Find(obj::obj_title);
            CInstance* menu = title ? Instance_FindById(int32_t(Var(title, slot::newgame_select))) : nullptr;
            CInstance* words = game.Find(obj::obj_gelshape_title);
            if (!menu || !words) return game.Check(false, "the title's menu and words");
            game.RunFrames(40);
            game.Check(Var(words, slot::alpha) > 0.9, "the title's words are shown");
            Tap(game, title, kVkEnter);
            game.RunFrames(35);
            CInstance* hub = ChooseChapterSelect(game, menu, 3);
            CInstance* select = hub ? SelectOf(hub, 2) : nullptr;
            if (!select) return game.Check(false, "the hub and its chapter 3 select");
            for (int frame = 0; frame < 200 && Var(select, slot::alpha) < 1; ++frame) game.RunFrames(1);
            game.CheckEqual(Var(select, slot::alpha), 1.0, "chapter 3's select is shown in full");

            const menu_test::DrawnWindow drawn = menu_test::DrawWindow();
            const std::vector<uint32_t>& window = drawn.pixels;
            const double surface = Var(hub, slot::surf);
            const std::vector<uint32_t> map = GRTexture_ReadPixels(
                Texture_GetDeviceTexture(Surface_GetTexture(int32_t(surface))), 0, 0, kRoomWidth, kRoomHeight);
            if (drawn.width != kRoomWidth || drawn.height != kRoomHeight || map.size() != window.size())
                return game.Check(false, "the window and the map are read");
            int faint = 0, shownThrough = 0;
            for (int y = 0; y < kRoomHeight; y += 3)
                for (int x = 0; x < kRoomWidth; x += 3) {
                    const size_t at = size_t(y) * kRoomWidth + size_t(x);
                    const int alpha = Channel(map[at], 24);
                    if (alpha == 255) continue;
                    ++faint;
                    bool alone = true;
                    for (const int shift : {0, 8, 16})
                        alone = alone && std::abs(Channel(window[at], shift) - Channel(map[at], shift) * alpha / 255) <= 2;
                    shownThrough += alone ? 0 : 1;
                }
            game.Check(faint > 1000, "the island lowers the map's alpha: " + std::to_string(faint) + " points");
            game.CheckEqual(shownThrough, 0, "points where something under the map shows through it");
            game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        },
        {.drawsFrames = true});   // the hub's view surface and the window are drawn by the frames
}

}  // namespace
