// The fairness watch the walks run beside each level: a threat brought into a level where nothing
// else can hurt (the first tutorial), at a distance from the head that stands still, is found to
// reach the head's place within a person's reaction time, or not, as the game plays it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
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

TEST(ThreatWatch, AThreatIsFoundToReachTheStillHeadsPlaceOnlyWhenTheGamePlaysItSo)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        for (const Case& c : kCases) {
            const std::string which = std::string(c.object) + " at " + std::to_string(int(c.dx)) + "," + std::to_string(int(c.dy)) +
                                      (c.hardBody ? ", a hard body at " + std::to_string(int(c.hardBodyDx)) : "") +
                                      (c.headDx != 0 ? ", the head moved " + std::to_string(int(c.headDx)) : "");
            // Entered again from inside it, the room starts afresh only at the next frame: the
            // case's threat must not be put down before then.
            const bool entered = game.EnterRoom(game_room::room_paint_walls_tut);
            game.RunFrames(1);
            if (!entered || !level_play::WaitForActive(game, 240)) {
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
            const double hardBody =
                c.hardBody ? CallNamed(any, "instance_create", head->x + c.hardBodyDx, head->y, double(obj::obj_gelShape_2)).Real() : -1;
            // Put where the case says, whatever its creation does with it.
            if (CInstance* body = Instance_FindById(int32_t(hardBody))) {
                body->x = head->x + c.hardBodyDx;
                body->y = head->y;
            }
            const double object = CallNamed(any, "asset_get_index", c.object).Real();
            const double made = CallNamed(any, "instance_create", head->x + c.dx, head->y + c.dy, object).Real();
            level_play::ThreatWatch watch(game);
            const int frames = int(level_play::kSecondsToReactToAThreat * Builtin_Real(any, game_variable::room_speed));
            for (int frame = 0; frame <= frames && game.Find(obj::obj_player); ++frame) {
                watch.Frame();
                game.RunFrames(1);
            }
            game.CheckEqual(watch.Seen().size(), size_t(1), which + ": seen");
            for (const double put : {made, hardBody})
                if (CInstance* instance = Instance_FindById(int32_t(put))) CallNamed(instance, "instance_destroy");
            std::string found;
            for (const std::string& line : watch.Unfair()) found += line + "; ";
            game.CheckEqual(!watch.Unfair().empty(), c.reaches, which + ": reaches the head's place (" + found + ")");
        }
    });
}

}  // namespace
