/*
 * Steers the hard body, one frame per call, so that the first seeker found is drawn toward the
 * head's goal. With no goal, or one well inside the circle, the body holds its position; otherwise
 * it makes for a point past the rim, on the line from the circle's middle through the goal.
 */
#include "seeker_lead.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"

namespace seeker_lead {

namespace {

using namespace autoplayer_kit;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// How far beyond the rim the hard body waits, and how far inside the rim a wall must lie for the
// head to reach it without leaving the circle.
constexpr double kBeyondRim = 96.0;
constexpr double kWithinRim = 48.0;
constexpr double kEdgeMargin = 24.0;

std::vector<CInstance*> Seekers(game_test::GameChild& game)
{
    static std::vector<double> objects;
    std::vector<CInstance*> found;
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return found;
    // The names are looked up once and their indices kept for later calls; a negative index means
    // no such object, and the loop below skips it.
    if (objects.empty())
        for (const char* name : kSeekerNames) objects.push_back(Call(any, "asset_get_index", name).Real());
    for (double object : objects)
        if (object >= 0)
            for (CInstance* seeker : InstancesOf(game, int32_t(object))) found.push_back(seeker);
    return found;
}

}  // namespace

const char* const kSeekerNames[3] = {"obj_lethal_circle_seeker", "obj_lethal_seeker_slow", "obj_lethal_circle_seeker_line"};

bool SeekersPresent(game_test::GameChild& game) { return !Seekers(game).empty(); }

bool LeadSeekers(game_test::GameChild& game, CInstance* hardBody, std::optional<Point> headGoal,
                 const level_play::BodyMoves& moves)
{
    const std::vector<CInstance*> seekers = Seekers(game);
    if (seekers.empty()) return false;
    CInstance* seeker = seekers.front();
    const double rad = Self_Real(seeker, slot::rad);
    const Point centre = {seeker->x, seeker->y};
    // With rad 200, a goal less than 152 from the middle needs no move of the circle, so the body
    // glides to where it already is.
    if (!headGoal || std::hypot(headGoal->x - centre.x, headGoal->y - centre.y) < rad - kWithinRim) {
        moves.glide(hardBody, {hardBody->x, hardBody->y});
        return true;
    }
    const double dx = headGoal->x - centre.x, dy = headGoal->y - centre.y;
    const double distance = std::hypot(dx, dy);
    const double width = Builtin_Real(hardBody, var::room_width), height = Builtin_Real(hardBody, var::room_height);
    // A circle at (400, 300) with rad 100 and a goal 200 to its right puts the lure at (596, 300).
    // The clamp keeps it inside the room, so near the room's edge it can lie closer to the rim.
    const Point lure = {std::clamp(centre.x + dx / distance * (rad + kBeyondRim), kEdgeMargin, width - kEdgeMargin),
                        std::clamp(centre.y + dy / distance * (rad + kBeyondRim), kEdgeMargin, height - kEdgeMargin)};
    if (moves.safe(hardBody, lure))
        Place(hardBody, lure);
    else
        moves.glide(hardBody, lure);
    return true;
}

}  // namespace seeker_lead
