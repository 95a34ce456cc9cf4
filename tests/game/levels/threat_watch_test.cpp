// The fairness watch the walks run beside each level: a threat brought into a level where nothing
// else can hurt (the first tutorial), at a distance from the head that stands still, is found to
// reach the head's place within a person's reaction time, or not, as the game plays it. The kinds
// the watch plays forward from where they appear (the rings, a spoke, the crosses) are also left to
// run against the still bodies, which the game then hurts only where the watch said it would.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/threat_watch.h"
#include "game/levels/walk_road.h"

namespace {

using game_test::CallNamed;
using game_test::GameChild;
namespace obj = game_object;

struct Case {
    const char* object;
    double dx, dy;  // from the head
    bool reaches;
    // A hard body put down first, this far right of the head.
    bool hardBody = false;
    double hardBodyDx = 0;
    // The head moved this far right before anything is put down.
    double headDx = 0;
    // The bodies are put about the threat once its creation has placed it (a ring goes onto its
    // orbit): the head at (dx, dy) from it, the hard body at (hardBodyDx, hardBodyDy).
    bool aboutTheThreat = false;
    double hardBodyDy = 0;
    // A ghost put this far right of the head, with the head's ghost power-up on or off.
    bool ghost = false;
    double ghostDx = 0;
    bool ghostPowerUp = false;
};

constexpr Case kCases[] = {
    // A hunter chases the head: near, it comes; across the room, it cannot in the time.
    {"obj_orange_multi", 64, 0, true},
    {"obj_orange_multi", 900, 400, false},
    // A lethal line put down across the head's place is on it at once.
    {"obj_line_enemy", 0, 0, true},
    // An aimed turret charges for longer than the time before its first shot.
    {"obj_aim_multi", 200, 0, false},
    // A seeker the head must stay inside: come on the head, it holds it; come beyond its first
    // radius from the head, it leaves the head outside at once.
    {"obj_lethal_circle_seeker", 0, 0, false},
    {"obj_lethal_seeker_slow", 40, 0, false},
    {"obj_lethal_circle_seeker_line", 150, 0, true},
    // Full at the end of the time and chasing the hard body, a seeker on the head takes in a hard
    // body just beyond its full radius; not one twice as far.
    {"obj_lethal_circle_seeker", 0, 0, true, true, 200},
    {"obj_lethal_circle_seeker", 0, 0, false, true, 400},
    // A circle that grows on the head pops a hard body its disc comes over.
    {"obj_lethal_circle", 0, 0, true, true, 120},
    {"obj_lethal_circle", 0, 0, false, true, 400},
    // The circle midway between the bodies holds bodies near each other, not ones far apart.
    {"obj_lethal_circle_avg", 0, 0, false, true, 200},
    {"obj_lethal_circle_avg", 0, 0, true, true, 500},
    // A line through the room's middle comes on a hard body there, not on a head 400 px aside; nor
    // on a hard body 200 px aside in the time it turns.
    {"obj_line_enemy", 0, 0, true, true, -400, 400},
    {"obj_line_enemy", 0, 0, false, true, -200, 400},
    // An orb put down on the hard body, far from the head.
    {"obj_orb64_multi", -600, 0, true, true, -600, 400},
    // The tracker that chases the hard body lays the mines that pop it: near, it comes; across the
    // room, it cannot in the time.
    {"obj_tracker_2", -750, 0, true, true, -900, 500},
    {"obj_tracker_2", -450, 0, false, true, -950, 500},
    // A straight fence fires half a second after a body touches its line, over a band along it: on
    // the head's row it is set off and fires over the head; below the head's box, it stays quiet.
    {"obj_electricfence_horiz", 0, 0, true},
    {"obj_electricfence_horiz", 0, 200, false},
    // Set off by a hard body on its line, a fence far from the head fires over the hard body.
    {"obj_electricfence_vert", -600, 0, true, true, -600, 400},
    {"obj_electricfence_vert", -600, 0, false, true, -400, 400},
    // A ring is set off by a body inside it and fires a second later; one far from the bodies
    // stays quiet.
    {"obj_electricfence_circle", 0, 0, true},
    {"obj_electricfence_circle", -700, 0, false, false, 0, 400},
    // A ring that chases the head, set off by a head just beyond its radius, comes over it as it
    // warms up; one farther than what sets it off stays quiet.
    {"obj_electriccircle_follows", 165, 0, true},
    {"obj_electriccircle_follows", 300, 0, false},
    // The square zap comes warming up and fires a second later over the bodies inside it.
    {"obj_electric_rectangle", 100, 0, true},
    {"obj_electric_rectangle", -700, 0, false, false, 0, 400},
};

// The kinds that hold the bodies by where they stand, in the first tutorial's room (1280 x 720, 60
// steps a second: a ring waits 60 frames, then turns for the last 30 of the 90 watched).
constexpr Case kHoldingCases[] = {
    // The fast gel ring moves down as it starts: a head near its top edge is left outside, one at
    // its middle is not.
    {.object = "obj_obst_rot_circle_gelshape", .dx = 0, .dy = -130, .reaches = true, .aboutTheThreat = true},
    {.object = "obj_obst_rot_circle_gelshape", .dx = 0, .dy = 0, .reaches = false, .aboutTheThreat = true},
    // The fast hard ring keeps the head out and the hard body in; it moves up as it starts.
    {.object = "obj_obst_rot_circle_hardbody", .dx = 0, .dy = 0, .reaches = true, .aboutTheThreat = true},
    {.object = "obj_obst_rot_circle_hardbody", .dx = -200, .dy = 0, .reaches = false, .hardBody = true, .aboutTheThreat = true},
    {.object = "obj_obst_rot_circle_hardbody", .dx = -200, .dy = 0, .reaches = true, .hardBody = true, .aboutTheThreat = true, .hardBodyDy = 130},
    // The small ring turns clockwise from above the room centre, onto a head right of it, away from
    // one left of it; the large ring turns the other way, from above the room.
    {.object = "obj_small_lethal_circ", .dx = 150, .dy = 0, .reaches = true, .aboutTheThreat = true},
    {.object = "obj_small_lethal_circ", .dx = -150, .dy = 0, .reaches = false, .aboutTheThreat = true},
    {.object = "obj_large_lethal_circ", .dx = 60, .dy = 105, .reaches = true, .aboutTheThreat = true},
    {.object = "obj_large_lethal_circ", .dx = -60, .dy = 105, .reaches = false, .aboutTheThreat = true},
    // The new-game-plus small ring's inner circle, turning with it, leaves a hard body behind.
    {.object = "obj_small_lethal_circ_ngp", .dx = -300, .dy = 0, .reaches = true, .hardBody = true, .aboutTheThreat = true,
     .hardBodyDy = -67.5},
    // The following circles: the head's box inside the outer circle; a hard body outside the inner
    // circle, which turns towards the head (or away from it).
    {.object = "obj_circ_follows_soft", .dx = 380, .dy = 0, .reaches = true, .aboutTheThreat = true},
    {.object = "obj_circ_follows_soft", .dx = 400, .dy = 0, .reaches = false, .hardBody = true, .hardBodyDx = 192, .aboutTheThreat = true},
    {.object = "obj_circ_follows_soft", .dx = 400, .dy = 0, .reaches = true, .hardBody = true, .hardBodyDx = -100, .aboutTheThreat = true},
    {.object = "obj_circ_follows_soft180", .dx = 400, .dy = 0, .reaches = true, .hardBody = true, .hardBodyDx = 192, .aboutTheThreat = true},
    // A seeker's spoke, aimed at the hard body: over the head beside it, out to a hard body its
    // growing length reaches, not to one beyond.
    {.object = "obj_lethal_circle_seeker_line", .dx = 30, .dy = 0, .reaches = true, .hardBody = true, .hardBodyDx = -400},
    {.object = "obj_lethal_circle_seeker_line", .dx = 30, .dy = 0, .reaches = true, .hardBody = true, .hardBodyDx = 400},
    {.object = "obj_lethal_circle_seeker_line", .dx = 30, .dy = 0, .reaches = false, .hardBody = true, .hardBodyDx = 630},
    // A cross comes with an arm over the hard body, or beside it; over a ghost it hurts only while
    // the head carries the ghost power-up.
    {.object = "obj_obst_cross_540", .dx = 100, .dy = 0, .reaches = true, .hardBody = true, .hardBodyDx = 300},
    {.object = "obj_obst_cross_540_clockwise", .dx = 100, .dy = 100, .reaches = false, .hardBody = true, .hardBodyDx = 300},
    {.object = "obj_obst_cross_540", .dx = 100, .dy = 0, .reaches = true, .ghost = true, .ghostDx = 300, .ghostPowerUp = true},
    {.object = "obj_obst_cross_540", .dx = 100, .dy = 0, .reaches = false, .ghost = true, .ghostDx = 300},
};

TEST(ThreatWatch, AThreatIsFoundToReachTheStillHeadsPlaceOnlyWhenTheGamePlaysItSo)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        std::vector<Case> cases(std::begin(kCases), std::end(kCases));
        cases.insert(cases.end(), std::begin(kHoldingCases), std::end(kHoldingCases));
        for (size_t n = 0; n < cases.size(); ++n) {
            const Case& c = cases[n];
            // The holding kinds are played out as well: the game hurts the still bodies as the watch says.
            const bool playedOut = n >= std::size(kCases);
            const std::string which = std::string(c.object) + " at " + std::to_string(int(c.dx)) + "," + std::to_string(int(c.dy)) +
                                      (c.hardBody ? ", a hard body at " + std::to_string(int(c.hardBodyDx)) + "," + std::to_string(int(c.hardBodyDy)) : "") +
                                      (c.headDx != 0 ? ", the head moved " + std::to_string(int(c.headDx)) : "") +
                                      (c.ghost ? ", a ghost at " + std::to_string(int(c.ghostDx)) + (c.ghostPowerUp ? " (power-up)" : "") : "");
            if (!game.EnterRoom(game_room::room_paint_walls_tut) || !level_play::WaitForActive(game, 240)) {
                game.Check(false, which + ": the first tutorial comes into play");
                continue;
            }
            // No ghost rides on the head: a hunter is harm, not prey.
            Cell_Set(Global_Cell(global_slot::player_return_counter), 0.0);
            CInstance* head = game.Find(obj::obj_player);
            if (!head) {
                game.Check(false, which + ": a head");
                continue;
            }
            if (c.headDx != 0) autoplayer_kit::Place(head, {head->x + c.headDx, head->y});
            if (c.ghost) Cell_Set(Self_Cell(head, instance_slot::player2_powerup), c.ghostPowerUp ? 1.0 : 0.0);
            const double hardBody =
                c.hardBody ? CallNamed(any, "instance_create", head->x + c.hardBodyDx, head->y, double(obj::obj_gelShape_2)).Real() : -1;
            const double object = CallNamed(any, "asset_get_index", c.object).Real();
            const double made = CallNamed(any, "instance_create", head->x + (c.aboutTheThreat ? 0 : c.dx),
                                          head->y + (c.aboutTheThreat ? 0 : c.dy), object).Real();
            CInstance* threat = Instance_FindById(int32_t(made));
            const autoplayer_kit::Point about = c.aboutTheThreat && threat ? autoplayer_kit::Point{threat->x, threat->y}
                                                                             : autoplayer_kit::Point{head->x, head->y};
            if (c.aboutTheThreat) autoplayer_kit::Place(head, {about.x + c.dx, about.y + c.dy});
            // Put where the case says, whatever its creation does with it.
            if (CInstance* body = Instance_FindById(int32_t(hardBody))) autoplayer_kit::Place(body, {about.x + c.hardBodyDx, about.y + c.hardBodyDy});
            double ghost = -1;
            int32_t ghostId = -1;
            if (c.ghost) {
                CInstance* found = nullptr;
                for (CInstance* body : autoplayer_kit::InstancesOf(game, obj::obj_player2))
                    if (body->objectIndex == obj::obj_player2) found = body;
                if (!found) {
                    ghost = CallNamed(any, "instance_create", head->x, head->y, double(obj::obj_player2)).Real();
                    found = Instance_FindById(int32_t(ghost));
                }
                if (found) {
                    autoplayer_kit::Place(found, {head->x + c.ghostDx, head->y});
                    ghostId = found->id;
                }
                game.Check(found != nullptr, which + ": a ghost");
            }
            // A hit on the head or the hard body sets dmg; a ghost's stuns it.
            Cell_Set(Global_Cell(global_slot::dmg), 0.0);
            level_play::ThreatWatch watch(game);
            const int frames = int(level_play::kSecondsToReactToAThreat * Builtin_Real(any, game_variable::room_speed));
            for (int frame = 0; frame <= frames && game.Find(obj::obj_player); ++frame) {
                watch.Frame();
                game.RunFrames(1);
            }
            game.CheckEqual(watch.Seen().size(), size_t(1), which + ": seen");
            CInstance* stillGhost = Instance_FindById(ghostId);
            const bool hurt = Cell_True(Global_Cell(global_slot::dmg)) || (stillGhost && Cell_True(Self_Cell(stillGhost, instance_slot::stun)));
            if (playedOut) game.CheckEqual(hurt, c.reaches, which + ": the still bodies are hurt in play");
            for (const double put : {made, hardBody, ghost})
                if (CInstance* instance = Instance_FindById(int32_t(put))) CallNamed(instance, "instance_destroy");
            if (CInstance* still = game.Find(obj::obj_player); still && c.ghost) Cell_Set(Self_Cell(still, instance_slot::player2_powerup), 0.0);
            std::string found;
            for (const std::string& line : watch.Unfair()) found += line + "; ";
            game.CheckEqual(!watch.Unfair().empty(), c.reaches, which + ": reaches the head's place (" + found + ")");
        }
    });
}

}  // namespace
