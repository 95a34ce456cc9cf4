// The obstacles in the game itself, in one child run on fixture levels: the seeker placed in
// room_stareatthecircle grows and turns active, its disc pops a hard body by its mask only once
// active; the crosses' masks reach 540 from their centre (past the drawn arms of the wall cross)
// and let the head through; the rings of room_checkboxes leave their placed positions for their
// orbit and keep their alpha while the level runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/obstacles/obstacle_assets.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace oa = obstacle_asset;
namespace var = game_variable;
using game_test::CallNamed;
using game_test::GameChild;
using level_road::LevelWithHeadAt;
using level_road::Made;
using level_road::ScriptCallLog;

double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }

void Put(CInstance* instance, double x, double y)
{
    Builtin_SetReal(instance, var::x, x);
    Builtin_SetReal(instance, var::y, y);
}

// Keeps a body from reacting to hits, so repeated contacts are all counted by their calls.
void Shield(CInstance* body)
{
    Cell_Set(Self_Cell(body, slot::invulnerability), 1.0);
    Cell_Set(Self_Cell(body, slot::death_delay), 1.0);
}

void TheSeekerGrowsAndPopsByMask(GameChild& game)
{
    const std::string level = LevelWithHeadAt(640, 360, 1200, 700);
    level_road::WriteSaveFile("room_stareatthecircle.ini", &level);
    game.Check(game.EnterRoom(oa::room_stareatthecircle), "entered room_stareatthecircle");
    CInstance* seeker = game.Find(oa::obj_lethal_circle_seeker);
    if (!seeker) return game.Check(false, "the placed seeker");
    int frames = 0;   // since the room was entered
    for (; frames < 60 && !game.Find(obj::obj_player); ++frames) game.RunFrames(1);
    CInstance* head = game.Find(obj::obj_player);
    if (!head) return game.Check(false, "the level's head");
    game.CheckEqual(double(seeker->x), 640.0, "seeker x");
    game.CheckEqual(double(seeker->y), 360.0, "seeker y");
    CInstance* hard = game.Find(obj::obj_gelShape_2);
    if (!hard) hard = Made(game, seeker, 1000, 600, obj::obj_gelShape_2);
    if (!hard) return game.Check(false, "a hard body");
    Shield(head);
    Shield(hard);
    ScriptCallLog log;
    // Growing: a hard body in the disc is not tested.
    Put(hard, 660, 360);
    game.RunFrames(20);
    game.CheckEqual(log.CountOf(ksl_Script_hardbody_popcollision), 0, "no pop while growing");
    Put(hard, 1200, 100);
    game.RunFrames(80 - frames);
    game.CheckEqual(Var(seeker, slot::rad), 192.0, "full after 100 frames");
    game.CheckEqual(Var(seeker, slot::active), 1.0, "active after 100 frames");
    // Active: the disc against the body's precise mask, a 7-pixel disc around its position.
    Builtin_SetReal(seeker, var::speed, 0);
    const double cx = Builtin_Real(seeker, var::x), cy = Builtin_Real(seeker, var::y);
    log.Clear();
    Put(hard, cx + 194, cy);
    ksl_Object_obj_lethal_circle_seeker_Step_0(seeker, seeker);
    game.CheckEqual(log.CountOf(ksl_Script_hardbody_popcollision), 1, "popped before its position reaches the rim");
    Put(hard, cx + 200, cy);
    Put(seeker, cx, cy);
    Builtin_SetReal(seeker, var::speed, 0);
    log.Clear();
    ksl_Object_obj_lethal_circle_seeker_Step_0(seeker, seeker);
    game.CheckEqual(log.CountOf(ksl_Script_hardbody_popcollision), 0, "clear of the disc");
    CallNamed(seeker, "instance_destroy");
    game.RunFrames(1);
}

// The wall cross's plus mask reaches 540 from the centre (its drawn arms 270); the head passes
// through it. The homing cross's mask ends where its arms do.
void TheCrossesTouchAlongTheirMasks(GameChild& game)
{
    CInstance* head = game.Find(obj::obj_player);
    CInstance* hard = game.Find(obj::obj_gelShape_2);
    if (!head || !hard) return game.Check(false, "the bodies");
    Put(head, 100, 100);
    Put(hard, 100, 100);
    CInstance* cross = Made(game, head, 640, 360, obj::obj_obst_cross_540);
    if (!cross) return game.Check(false, "the wall cross");
    ScriptCallLog log;
    Put(hard, 640 + 400, 360);
    game.RunFrames(1);
    game.Check(log.CountOf(ksl_Script_hardbody_popcollision) >= 1, "a hard body 400 along an arm, transparent cross");
    game.CheckEqual(Var(cross, slot::alpha) < 0.01 ? 1 : 0, 1, "the cross is still nearly transparent");
    Put(hard, 100, 100);
    Put(head, 640 + 400, 360);
    log.Clear();
    game.RunFrames(2);
    game.CheckEqual(log.CountOf(ksl_Script_player_death), 0, "the head passes through");
    CallNamed(cross, "instance_destroy");
    Put(head, 100, 100);
    game.RunFrames(1);

    CInstance* anchor = Made(game, head, 640, 360, oa::obj_lethal_cross1);
    CInstance* homing = game.Find(oa::obj_lethal_cross2);
    if (!anchor || !homing) return game.Check(false, "the homing cross");
    Cell_Set(Self_Cell(anchor, slot::move_speed), 0.0);   // the anchor, and so its cross, stay put
    game.RunFrames(1);
    Builtin_SetReal(homing, var::direction, 0);
    Builtin_SetReal(homing, var::image_angle, 0);
    Cell_Set(Self_Cell(homing, slot::rot), 0.0);
    log.Clear();
    Put(hard, 640 + 530, 360);
    game.RunFrames(1);
    game.Check(log.CountOf(ksl_Script_hardbody_popcollision) >= 1, "the homing cross at 530 along an arm");
    Put(hard, 640 + 560, 360);
    log.Clear();
    game.RunFrames(1);
    game.CheckEqual(log.CountOf(ksl_Script_hardbody_popcollision), 0, "past the end of the homing cross's arm");
    Put(hard, 640, 360 + 300);
    log.Clear();
    game.RunFrames(1);
    game.Check(log.CountOf(ksl_Script_hardbody_popcollision) >= 1, "along the other arm");
    Put(hard, 640 + 200, 360 + 8);
    log.Clear();
    game.RunFrames(1);
    game.CheckEqual(log.CountOf(ksl_Script_hardbody_popcollision), 0, "beside an arm: 4 thick");
    CallNamed(homing, "instance_destroy");
    CallNamed(anchor, "instance_destroy");
    game.RunFrames(1);
}

// The following circle measures to the head's 8 x 8 box: hurt once the box is inside 384.
void TheFollowingCircleMeasuresToTheHeadsBox(GameChild& game)
{
    CInstance* head = game.Find(obj::obj_player);
    CInstance* hard = game.Find(obj::obj_gelShape_2);
    if (!head || !hard) return game.Check(false, "the bodies");
    CInstance* circle = Made(game, head, 640, 360, oa::obj_circ_follows_soft);
    if (!circle) return game.Check(false, "the following circle");
    ScriptCallLog log;
    Put(head, 640 + 387, 360);
    ksl_Object_obj_circ_follows_soft_Step_0(circle, circle);
    game.CheckEqual(log.CountOf(ksl_Script_player_death), 1, "the box's near edge 3 or 4 pixels nearer than the centre");
    Put(head, 640 + 392, 360);
    log.Clear();
    ksl_Object_obj_circ_follows_soft_Step_0(circle, circle);
    game.CheckEqual(log.CountOf(ksl_Script_player_death), 0, "the box outside 384");
    CallNamed(circle, "instance_destroy");
    game.RunFrames(1);
}

// The growing circle on the head tests the hard body's mask against its disc, and only once its
// alarm has put it on the head.
void TheGrowingCirclePopsByMaskOnceOnTheHead(GameChild& game)
{
    CInstance* head = game.Find(obj::obj_player);
    CInstance* hard = game.Find(obj::obj_gelShape_2);
    if (!head || !hard) return game.Check(false, "the bodies");
    Put(head, 640, 360);
    Put(hard, 640, 360);
    CInstance* circle = Made(game, head, 640, 360, obj::obj_lethal_circle);
    if (!circle) return game.Check(false, "the growing circle");
    ScriptCallLog log;
    Cell_Set(Self_Cell(circle, slot::rad), 192.0);
    ksl_Object_obj_lethal_circle_Step_0(circle, circle);
    game.CheckEqual(log.CountOf(ksl_Script_hardbody_popcollision), 0, "no test while it waits for its alarm");
    Put(hard, 100, 600);
    game.RunFrames(70);
    game.CheckEqual(Var(circle, slot::rad), 192.0, "full");
    Put(hard, 640 + 194, 360);
    log.Clear();
    ksl_Object_obj_lethal_circle_Step_0(circle, circle);
    game.CheckEqual(log.CountOf(ksl_Script_hardbody_popcollision), 1, "its mask reaches the disc before its position");
    Put(hard, 640 + 200, 360);
    log.Clear();
    ksl_Object_obj_lethal_circle_Step_0(circle, circle);
    game.CheckEqual(log.CountOf(ksl_Script_hardbody_popcollision), 0, "clear of the disc");
    CallNamed(circle, "instance_destroy");
    game.RunFrames(1);
}

void TheRingsOrbitInCheckboxes(GameChild& game)
{
    const std::string level = LevelWithHeadAt(690, 540, 1200, 700);
    level_road::WriteSaveFile("room_checkboxes.ini", &level);
    game.Check(game.EnterRoom(game_room::room_checkboxes), "entered room_checkboxes");
    CInstance* gel = game.Find(oa::obj_obst_rot_circle_gelshape);
    CInstance* hard = game.Find(oa::obj_obst_rot_circle_hardbody);
    if (!gel || !hard) return game.Check(false, "the two placed rings");
    game.RunFrames(200);
    for (CInstance* ring : {gel, hard}) {
        const double rot = Var(ring, slot::rot) * M_PI / 180;
        game.CheckNear(Builtin_Real(ring, var::x), 960 + std::sin(rot) * 270, 1e-3, "ring x on its orbit");
        game.CheckNear(Builtin_Real(ring, var::y), 540 + std::cos(rot) * 270, 1e-3, "ring y on its orbit");
        game.CheckEqual(Var(ring, slot::alpha), 1.0, "alpha while the level runs");
        game.CheckEqual(Var(ring, slot::active), 1.0, "moving");
    }
    game.Check(Var(gel, slot::rot) > 270.0, "the gel ring has turned");
}

TEST(ObstaclesInGame, SeekerCrossesAndRingsInTheirRooms)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (game_test::EnterIntro(game) == nullptr) return;
        TheSeekerGrowsAndPopsByMask(game);
        TheCrossesTouchAlongTheirMasks(game);
        TheFollowingCircleMeasuresToTheHeadsBox(game);
        TheGrowingCirclePopsByMaskOnceOnTheHead(game);
        TheRingsOrbitInCheckboxes(game);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
