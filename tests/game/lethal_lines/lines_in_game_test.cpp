// The lines and fences in the game itself, in one child run on fixture levels: the placed line of
// room_evil_line fading in and turning, the head it touches hit through the collision stage, the
// ring-bound line's box test, the two placed fences of room_electricfence resting, then set off by
// the head's touch and hitting it in consecutive steps, and the one-shot rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/lethal_lines/lethal_line_assets.h"
#include "game/obstacles/obstacle_assets.h"
#include "game/level_flow/level_road_kit.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using game_test::CallNamed;
using game_test::GameChild;
using level_road::LevelWithHeadAt;
using level_road::Made;
using level_road::ScriptCallLog;

bool Active() { return Cell_TextIs(Global_Cell(global::gameState), "active"); }
double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }
std::string State(CInstance* self) { return game_test::ValueText(Self_Cell(self, slot::state)); }

void EnterLevel(GameChild& game, int32_t room, const char* file, double headX, double headY)
{
    const std::string level = LevelWithHeadAt(headX, headY, 1800, 1000);
    level_road::WriteSaveFile(file, &level);
    game.Check(game.EnterRoom(room), std::string("entered the room of ") + file);
    // The projectile controller's create is not written yet: the head's step reads its two contact
    // lists, which are given here, empty, before the level places the head.
    CInstance* projectiles = game.Find(obj::obj_projectile_controller);
    if (!projectiles) return game.Check(false, "the projectile controller");
    for (int32_t list : {slot::projs_collision_list, slot::projs_collision2_list})
        Cell_Set(Self_Cell(projectiles, list), CallNamed(projectiles, "ds_list_create").Real());
}

void TheLineTurnsAndHitsTheHeadItTouches(GameChild& game)
{
    ScriptCallLog log;
    EnterLevel(game, lethal_asset::room_evil_line, "room_evil_line.ini", 960, 300);
    CInstance* line = game.Find(obj::obj_line_enemy);
    if (!line) return game.Check(false, "the placed line");
    game.CheckEqual(Builtin_Real(line, var::x), 960.0, "line x");
    game.CheckEqual(Builtin_Real(line, var::y), 540.0, "line y");
    for (int k = 0; k < 10 && log.CountOf(ksl_Script_player_death) == 0; ++k) game.RunFrames(1);
    game.Check(log.CountOf(ksl_Script_player_death) > 0, "the head on the waiting, unseen line is hit");
    game.CheckEqual(Var(line, slot::active), 0.0, "still waiting");
    CInstance* head = game.Find(obj::obj_player);
    if (!head) return game.Check(false, "the head");
    // Out of the line's sweep for the rest of the check, and hurt no more.
    Builtin_SetReal(head, var::x, 200);
    Builtin_SetReal(head, var::y, 1000);
    Cell_Set(Self_Cell(head, slot::invulnerability), 1.0);
    game.RunFrames(100);
    game.Check(Var(line, slot::alpha) > 1.0, "alpha above 1 after 100 frames");
    for (int k = 0; k < 600 && !Real_IsTrue(Var(line, slot::active)); ++k) game.RunFrames(1);
    game.Check(Real_IsTrue(Var(line, slot::active)), "the line turns active");
    game.RunFrames(1);
    double before = Builtin_Real(line, var::direction);
    for (int k = 0; k < 5; ++k) {
        game.RunFrames(1);
        const double now = Builtin_Real(line, var::direction);
        game.CheckNear(now - before, 0.3, 1e-4, "a turn of 0.3 a frame");
        before = now;
    }

    // The ring-bound line measures box to box: a head exactly 270 away is spared, one further is hit.
    CInstance* follow = Made(game, line, 0, 0, lethal_asset::obj_lethal_line_follow_hard);
    if (!follow) return game.Check(false, "the ring-bound line");
    const auto stepLevel = [&] {
        Builtin_SetReal(follow, var::direction, 0.5);   // the step makes it level
        ksl_Object_obj_lethal_line_follow_hard_Step_0(follow, follow);
    };
    stepLevel();
    Builtin_SetReal(head, var::x, 960);
    Builtin_SetReal(head, var::y, 900);
    const double gap = CallNamed(follow, "distance_to_object", obj::obj_player).Real();
    Builtin_SetReal(head, var::y, 900 + 270 - gap);
    game.CheckEqual(CallNamed(follow, "distance_to_object", obj::obj_player).Real(), 270.0, "a gap of 270");
    log.Clear();
    stepLevel();
    game.CheckEqual(log.CountOf(ksl_Script_player_death), 0, "at exactly 270");
    Builtin_SetReal(head, var::y, 900 + 271 - gap);
    stepLevel();
    stepLevel();
    game.CheckEqual(log.CountOf(ksl_Script_player_death), 2, "beyond 270, every step");
    CallNamed(follow, "instance_destroy");
    Builtin_SetReal(head, var::x, 200);
    Builtin_SetReal(head, var::y, 1000);

    // The line's band, read back from a surface: 5 wide about its centre, reaching across.
    {
        const double keepX = Builtin_Real(line, var::x), keepY = Builtin_Real(line, var::y);
        const double keepDirection = Builtin_Real(line, var::direction), keepAlpha = Var(line, slot::alpha);
        Builtin_SetReal(line, var::x, 32);
        Builtin_SetReal(line, var::y, 32);
        Builtin_SetReal(line, var::direction, 0);
        Cell_Set(Self_Cell(line, slot::alpha), 1.0);
        Builtin_SetReal(line, var::view_xview, 0.0, Element(0));
        Builtin_SetReal(line, var::view_yview, 0.0, Element(0));
        const HeldValue surface = CallNamed(line, "surface_create", 64, 64);
        CallNamed(line, "surface_set_target", surface);
        CallNamed(line, "draw_clear", 0);
        ksl_Object_obj_line_enemy_Draw_0(line, line);
        CallNamed(line, "surface_reset_target");
        const double colour = Cell_Real(Global_Cell(global::first_colour + palette::bulletColor));
        const auto pixel = [&](int x, int y) { return CallNamed(line, "surface_getpixel", surface, x, y).Real(); };
        for (int x : {1, 32, 62})
            for (int y : {31, 32, 33}) game.CheckEqual(pixel(x, y), colour, "on the band");
        for (int y : {27, 37}) game.CheckEqual(pixel(32, y), 0.0, "beside the band");
        CallNamed(line, "surface_free", surface);
        Builtin_SetReal(line, var::x, keepX);
        Builtin_SetReal(line, var::y, keepY);
        Builtin_SetReal(line, var::direction, keepDirection);
        Cell_Set(Self_Cell(line, slot::alpha), keepAlpha);
    }

    // The rectangle hits in the one step of its discharge, a second after it is made, and is gone
    // after that frame's draw.
    CInstance* rectangle = Made(game, line, 200, 1000, lethal_asset::obj_electric_rectangle);
    if (!rectangle) return game.Check(false, "the rectangle");
    const double speed = Builtin_Real(line, var::room_speed);
    int frames = 0, hitFrame = -1, hits = 0;
    while (frames < 400 && game.CountOf(lethal_asset::obj_electric_rectangle) > 0) {
        log.Clear();
        game.RunFrames(1);
        ++frames;
        if (log.CountOf(ksl_Script_player_death) > 0) {
            ++hits;
            hitFrame = frames;
        }
    }
    // Destroyed in the draw of its firing frame, it is gone from the room by the next frame.
    game.Check(frames == speed || frames == speed + 1, "the rectangle lasts a second: " + std::to_string(frames));
    game.CheckEqual(double(hits), 1.0, "frames in which it hits");
    game.CheckEqual(double(hitFrame), speed, "it hits in its last frame");
}

void TheFencesRestThenFireOnTheHead(GameChild& game)
{
    EnterLevel(game, game_room::room_electricfence, "room_electricfence.ini", 960, 540);
    // The room's seeking circle hunts the head as well; the fences are watched alone.
    std::vector<CInstance*> seekers;
    for (CInstance* seeker = game.Find(obstacle_asset::obj_lethal_circle_seeker); seeker; seeker = seeker->next)
        if (seeker->objectIndex == obstacle_asset::obj_lethal_circle_seeker) seekers.push_back(seeker);
    game.CheckEqual(double(seekers.size()), 1.0, "the room's seeking circle");
    for (CInstance* seeker : seekers) CallNamed(seeker, "instance_destroy");
    std::vector<CInstance*> fences;
    for (CInstance* fence = game.Find(obj::obj_electricfence_vert); fence; fence = fence->next)
        if (fence->objectIndex == obj::obj_electricfence_vert) fences.push_back(fence);
    if (fences.size() != 2) return game.Check(false, "two vertical fences");
    for (int k = 0; k < 300 && !Active(); ++k) game.RunFrames(1);
    game.RunFrames(30);
    for (CInstance* fence : fences) {
        game.CheckEqual(Var(fence, slot::max_lines), 216.0, "ticks");
        game.CheckEqual(State(fence), std::string("\"active\""), "a fence nobody comes near");
    }
    CInstance* head = game.Find(obj::obj_player);
    if (!head) return game.Check(false, "the head");
    const double speed = Builtin_Real(head, var::room_speed);
    CInstance* left = fences[0]->x < fences[1]->x ? fences[0] : fences[1];
    CInstance* right = left == fences[0] ? fences[1] : fences[0];
    game.CheckEqual(double(left->x), 690.0, "the left fence");

    // The head touches the left fence's bar: half a second's warm-up, then hits in consecutive steps.
    ScriptCallLog log;
    Cell_Set(Self_Cell(head, slot::invulnerability), 1.0);
    Builtin_SetReal(head, var::x, 692);
    Builtin_SetReal(head, var::y, 540);
    Builtin_SetReal(head, var::speed, 0);
    game.RunFrames(1);
    game.CheckEqual(double(head->x), 692.0, "head x after a frame");
    game.CheckEqual(double(head->y), 540.0, "head y after a frame");
    game.CheckEqual(State(left), std::string("\"warmup\""), "armed by the touch");
    game.CheckEqual(State(right), std::string("\"active\""), "the other fence");
    game.CheckEqual(Builtin_Real(left, var::alarm, Element(0)), speed * 0.5, "half a second");
    int framesToFire = 0;
    while (framesToFire < 200 && State(left) != "\"firing\"") {
        game.RunFrames(1);
        ++framesToFire;
    }
    game.CheckEqual(double(framesToFire), speed * 0.5, "frames to the discharge");
    game.CheckEqual(double(game.CountOf(obj::obj_flash_rect)), 1.0, "its flash");
    // The step of the frame that starts the discharge already hits; then one hit a step until the
    // frame of alarm 1, whose collision stage arms the fence again.
    int hitFrames = log.CountOf(ksl_Script_player_death) > 0 ? 1 : 0;
    for (int k = 0; k < 40; ++k) {
        log.Clear();
        Builtin_SetReal(head, var::x, 692);
        Builtin_SetReal(head, var::y, 540);
        game.RunFrames(1);
        if (log.CountOf(ksl_Script_player_death) == 0) break;
        ++hitFrames;
    }
    // Alarm 1 takes the firing time the fence worked out at its creation (an eighth of the room
    // speed then) to the nearest step, and is counted down once in the frame that sets it.
    game.CheckEqual(double(hitFrames), std::floor(Var(left, slot::firing_active_timer) + 0.5) - 1.0, "steps of hits");
    game.CheckEqual(State(left), std::string("\"warmup\""), "re-armed by the resting head");

    // Firing, both straight fences draw at alpha 1 whatever alpha was in force.
    CInstance* across = Made(game, left, 960, 200, obj::obj_electricfence_horiz);
    if (!across) return game.Check(false, "a horizontal fence");
    game.CheckEqual(Var(across, slot::max_lines), 384.0, "ticks across the room");
    const HeldValue surface = CallNamed(left, "surface_create", 64, 64);
    for (CInstance* fence : {left, across}) {
        Cell_Set(Self_Cell(fence, slot::state), "firing");
        CallNamed(fence, "surface_set_target", surface);
        CallNamed(fence, "draw_set_alpha", 0.2);
        if (fence == left)
            ksl_Object_obj_electricfence_vert_Draw_0(fence, fence);
        else
            ksl_Object_obj_electricfence_horiz_Draw_0(fence, fence);
        CallNamed(fence, "surface_reset_target");
        game.CheckEqual(CallNamed(fence, "draw_get_alpha").Real(), 1.0, "the firing draw's alpha");
        game.CheckEqual(CallNamed(fence, "draw_get_colour").Real(),
                        Cell_Real(Global_Cell(global::first_colour + palette::bulletColor)), "in the bullet colour");
    }
    CallNamed(left, "surface_free", surface);
}

TEST(LethalLinesInGame, LinesAndFencesInTheirRooms)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (game_test::EnterIntro(game) == nullptr) return;
        TheLineTurnsAndHitsTheHeadItTouches(game);
        TheFencesRestThenFireOnTheHead(game);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    }, {.drawsFrames = true});
}

}  // namespace
