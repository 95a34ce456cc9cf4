// The four-way turret in a whole level, in a game child: a fixture level of room_aim_multi whose
// first group holds the turret (enemy type 109, kept as code 209) away from the middle, where the
// head starts, and a square wall nobody reaches, played at 60 steps a second. Its volleys land in
// the projectile pool. In the same run, aiming turrets made and destroyed in that room free their
// emitters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/error_report.h"
#include "core/event_numbers.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_reader/level_text.h"
#include "game/turrets/turret_assets.h"
#include "io/save_area.h"
#include "runner/app/frame_tick.h"
#include "runner/objects/event_dispatch.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace {

namespace fs = std::filesystem;
namespace slot = instance_slot;
namespace obj = game_object;
using game_test::GameChild;

// Type codes as they are written into the level text, not object indices.
constexpr double kSquareType = 0;
constexpr double kFourWayType = 109;

// One wall and one turret. The wall is left unpainted for the whole run, so the level is not won
// while the test is counting frames.
std::string FourWayLevel()
{
    level_kit::LevelText text;
    text.RoomType(0, 0);
    text.Walls(0, 0, {{1152, 640, kSquareType}});
    text.Enemies(0, 0, {{300, 200, kFourWayType}});
    return text.Build();
}

// A copy of one pool entry at the moment of reading; it does not follow the shot afterwards. Speed
// is in pixels per step, and the direction is in degrees and may exceed 360.
struct Shot {
    double x, y, speed, dir;
};

// The pool keeps shots in parallel arrays, one index per shot, so the four reads for a shot must
// share the same k. Results come in pool order, which says nothing about direction.
std::vector<Shot> ActiveShots(CInstance* pool)
{
    std::vector<Shot> shots;
    const double max = Cell_Real(Self_Cell(pool, slot::projs_max));
    for (int k = 0; k < int(max); ++k) {
        // Entries that are not in flight are skipped, since their other fields do not describe a
        // current shot.
        if (!Real_IsTrue(Cell_ElementReal(Self_Cell(pool, slot::projs_active), Element(k)))) continue;
        shots.push_back({Cell_ElementReal(Self_Cell(pool, slot::projs_x), Element(k)),
                         Cell_ElementReal(Self_Cell(pool, slot::projs_y), Element(k)),
                         Cell_ElementReal(Self_Cell(pool, slot::projs_speed), Element(k)),
                         Cell_ElementReal(Self_Cell(pool, slot::projs_dir), Element(k))});
    }
    return shots;
}

// The shots fired since the last look: directions (reduced to 0..360) and their start 30 pixels
// out along them, less what the pool has moved them since.
void CheckVolley(GameChild& game, const std::vector<Shot>& shots, double cx, double cy, double first, const char* which)
{
    // A wrong count is reported but does not stop the function, so the code below must cope with
    // fewer or more than four shots.
    game.CheckEqual(double(shots.size()), 4.0, std::string(which) + ": four shots");
    std::vector<double> directions;
    for (const Shot& shot : shots) {
        directions.push_back(std::fmod(shot.dir, 360.0));
        game.CheckNear(shot.speed, 0.8, 1e-9, std::string(which) + ": speed 0.8");
        // Two steps of travel are allowed on top of the starting distance, so 30 to 31.6 pixels
        // passes.
        const double out = std::hypot(shot.x - cx, shot.y - cy);
        game.Check(out >= 30 - 1e-3 && out <= 30 + 2 * 0.8 + 1e-3, std::string(which) + ": started 30 pixels out");
        // Room y grows downwards while angles run anticlockwise, hence cy minus the shot's y: a
        // shot 30 pixels above the centre gives 90 degrees.
        const double along = std::atan2(cy - shot.y, shot.x - cx) * 180 / M_PI;
        // atan2 answers from -180 to 180; adding 720 before the remainder makes it positive, so
        // -90 becomes 630 and then 270.
        game.CheckNear(std::fmod(along + 720, 360), std::fmod(shot.dir, 360), 1e-2,
                       std::string(which) + ": out along its direction");
    }
    // Sorting lets the shots be compared with the cross whatever order the pool holds them in:
    // first 45 expects 45, 135, 225 and 315.
    std::sort(directions.begin(), directions.end());
    for (int n = 0; n < 4 && n < int(directions.size()); ++n)
        game.CheckNear(directions[size_t(n)], first + 90 * n, 1e-3, std::string(which) + ": the cross");
}

// A destroyed instance can stay linked in the room's list until a frame has run, so IsLive is
// checked too. The object index must match exactly; children of the object are not counted.
std::vector<CInstance*> LiveInstances(int32_t object)
{
    std::vector<CInstance*> found;
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->objectIndex == object && instance->IsLive()) found.push_back(instance);
    return found;
}

bool EmitterExists(CInstance* caller, double emitter)
{
    return Game_Call(caller, caller, game_function::audio_emitter_exists, emitter).True();
}

// Each aiming turret destroyed in play frees its own emitter and no other; one whose room-end
// event has freed its emitter already frees nothing when destroyed later, even when another
// turret's emitter has taken that emitter's number since.
void CheckAimingTurretsFreeTheirEmitters(GameChild& game, CInstance* caller)
{
    const int32_t kinds[] = {obj::obj_aim_multi, turret_asset::obj_aimOrb};
    for (int32_t kind : kinds) {
        const std::string name = kind == obj::obj_aim_multi ? "obj_aim_multi" : "obj_aimOrb";
        std::vector<CInstance*> made;
        const auto make = [&] {
            Game_Call(caller, caller, game_function::instance_create, 600, 600, kind);
            // Relies on a new instance being linked at the end of the room's active list, so the
            // last match is the one just made.
            made.push_back(LiveInstances(kind).back());
            return made.back();
        };
        const auto emitter = [](CInstance* turret) { return Self_Real(turret, slot::s_emit); };
        const auto destroy = [](CInstance* turret) { Game_Call(turret, turret, game_function::instance_destroy); };
        CInstance* first = make();
        CInstance* second = make();
        const double firstEmitter = emitter(first), secondEmitter = emitter(second);
        game.Check(firstEmitter != secondEmitter && EmitterExists(caller, firstEmitter) &&
                       EmitterExists(caller, secondEmitter),
                   name + ": each turret has an emitter of its own");
        destroy(first);
        game.Check(!EmitterExists(caller, firstEmitter), name + ": the destroyed turret's emitter is freed");
        game.Check(EmitterExists(caller, secondEmitter), name + ": the other turret's emitter stays");
        // The second turret stays alive after this, but its emitter number is free for others to
        // take.
        Event_Perform(second, second, EventType::Other, 5);
        game.Check(!EmitterExists(caller, secondEmitter), name + ": the room-end event frees it");
        CInstance* heir = nullptr;
        // Two numbers are free by now, the first turret's and the second's, so the first new
        // turret may take the other one. New turrets are made until one holds the wanted number,
        // 64 at most.
        for (int n = 0; n < 64 && heir == nullptr; ++n)
            if (CInstance* turret = make(); emitter(turret) == secondEmitter) heir = turret;
        if (heir == nullptr) {
            game.Check(false, name + ": a new turret takes the freed emitter number");
            return;
        }
        // The point of the search above: the old holder goes while its former number belongs to
        // the heir.
        destroy(second);
        game.Check(EmitterExists(caller, secondEmitter), name + ": destroying the first holder leaves the heir's emitter");
        // The list still holds the two turrets destroyed earlier, and IsLive keeps them from being
        // destroyed twice.
        for (CInstance* turret : made)
            if (turret->IsLive()) destroy(turret);
        game.Check(!EmitterExists(caller, secondEmitter), name + ": the heir frees it in turn");
        game.RunFrames(1);
        game.CheckEqual(double(LiveInstances(kind).size()), 0.0, name + ": all gone");
    }
}

TEST(TurretsInPlay, FourWayTurretFillsThePoolWithTurningCrosses)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        // Frames run without waiting for the clock, so the timings below are counted in steps and
        // not in real time.
        FrameTick_SetWaiting(false);
        if (game_test::EnterIntro(game) == nullptr) return;
        // The process number keeps test processes running side by side out of each other's
        // directory.
        const fs::path root = fs::path(::testing::TempDir()) / ("turrets_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        SaveArea_SetSaveRoot(root.string());
        // The temporary stream is closed at the end of this statement, so the level is complete on
        // disk before the room is entered. Binary mode keeps the line ends as built.
        std::ofstream(root / "room_aim_multi.ini", std::ios::binary) << FourWayLevel();
        if (!game.EnterRoom(game_room::room_aim_multi)) {
            game.Check(false, "room_aim_multi entered");
            return;
        }
        int frames = 0;
        // One frame at a time, so the count below starts on the very frame the turret appears. The
        // limit of 900 is 15 seconds at 60 steps a second.
        while (game.Find(obj::obj_turret_4way_multi) == nullptr && frames < 900) {
            game.RunFrames(1);
            ++frames;
        }
        CInstance* turret = game.Find(obj::obj_turret_4way_multi);
        if (turret == nullptr) {
            game.Check(false, "the four-way turret is spawned");
            return;
        }
        CInstance* pool = game.Find(obj::obj_projectile_controller);
        if (pool == nullptr) {
            game.Check(false, "the pool is there");
            return;
        }
        game.CheckEqual(Builtin_Real(turret, game_variable::room_speed), 60.0, "room speed");
        // The centre is read from the spawned turret, so the checks do not depend on how level
        // coordinates become room positions.
        const double cx = turret->x, cy = turret->y;
        // 1.8 seconds at 60 steps is 108 frames: 107 must stay silent and the next one fires.
        game.RunFrames(107);
        game.CheckEqual(double(ActiveShots(pool).size()), 0.0, "nothing before 1.8 s");
        game.RunFrames(1);
        CheckVolley(game, ActiveShots(pool), cx, cy, 0, "first volley");
        game.RunFrames(107);
        game.CheckEqual(double(ActiveShots(pool).size()), 4.0, "nothing more before 3.6 s");
        game.RunFrames(1);
        std::vector<Shot> second;
        // The first volley is still in flight. Its directions are multiples of 90 and leave a
        // remainder of 0, while the turned cross leaves 45, so the remainder separates the two.
        for (const Shot& shot : ActiveShots(pool))
            if (std::fmod(shot.dir, 90.0) > 1) second.push_back(shot);
        CheckVolley(game, second, cx, cy, 45, "second volley");
        CheckAimingTurretsFreeTheirEmitters(game, turret);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        fs::remove_all(root);
    });
}

}  // namespace
