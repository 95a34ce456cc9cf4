#include "rail_sight.h"

#include <cmath>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace rail_sight {

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// A head that moves less than this in a frame stands still; one standing still this many frames in
// a row has stopped (a head on its way never pauses that long).
constexpr double kStill = 0.5;
constexpr int kFramesToStop = 6;
// How near its start square a head is at the start (a pushed head stops within 20 pixels of it).
constexpr double kAtTheStart = 32.0;

}  // namespace

void RailsSeen::Frame(game_test::GameChild& game)
{
    for (auto& [id, seen] : m_rails) seen.drawn = false;
    for (CInstance* rail : autoplayer_kit::InstancesOf(game, obj::obj_path_multi)) {
        // Nothing of a rail is drawn before it has come in, nor while it is not visible.
        if (Self_Real(rail, slot::spawned) < 0.5 || Builtin_Real(rail, var::visible) < 0.5) continue;
        const autoplayer_kit::Point at = {rail->x, rail->y};
        const autoplayer_kit::Point start = {Self_Real(rail, slot::pathStartX), Self_Real(rail, slot::pathStartY)};
        const bool atTheStart = std::hypot(at.x - start.x, at.y - start.y) <= kAtTheStart;
        auto [entry, first] = m_rails.try_emplace(rail->id);
        Seen& seen = entry->second;
        seen.stillFrames = !first && std::hypot(at.x - seen.at.x, at.y - seen.at.y) < kStill ? seen.stillFrames + 1 : 0;
        seen.at = at;
        seen.drawn = true;
        if (!seen.waiting && seen.stillFrames >= kFramesToStop && !atTheStart) seen.waiting = true;
        if (seen.waiting && atTheStart) seen.done = true;
        // A rail that sets out again is seen afresh.
        if (seen.done && !atTheStart) seen = {at, 0, false, false, true};
    }
}

std::vector<autoplayer_kit::Point> RailsSeen::Waiting() const
{
    std::vector<autoplayer_kit::Point> heads;
    for (const auto& [id, seen] : m_rails)
        if (seen.drawn && seen.waiting && !seen.done) heads.push_back(seen.at);
    return heads;
}

}  // namespace rail_sight
