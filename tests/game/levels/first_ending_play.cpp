#include "first_ending_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "autoplayer_kit.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/levels/level_autoplayer.h"
#include "game/story/story_assets.h"

namespace first_ending {

namespace {

using autoplayer_kit::Call;
using autoplayer_kit::ElementOf;
using game_test::GameChild;
namespace slot = instance_slot;
namespace var = game_variable;
namespace obj = game_object;
namespace asset = story_asset;

constexpr int32_t kKeyW = 87;
constexpr int32_t kKeyD = 68;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkUp = 38;

// Frames, at the room's 60 steps a second.
constexpr int kRightHandAlone = 90;
constexpr int kLeftHandAlone = 30;
constexpr int kMostClimbFrames = 3000;
// After the merge: the slow growth a second later, the growth five seconds later, the worms' set-up
// when the black disc reaches radius 350 (240 steps of 0.3 in the slow growth, then 927 more), the
// worms a second after the set-up and the ending's music two seconds after it.
constexpr int kSlowGrowthAfterMerge = 60;
constexpr int kGrowthAfterMerge = 300;
constexpr int kWormsSetUpAfterMerge = 300 + 927;
constexpr int kWormsAfterSetUp = 60;
// The closing cover rises 1 / (60 x 75) a step to 1.04 from the worms' start: 78 seconds.
constexpr int kClosingFrames = 78 * 60;
constexpr int kSteerFrames = 60;
constexpr int kRimFrames = 400;
constexpr double kMoveSpeed = 2.0;
// The merge fires once circle 2, whose radius follows its height, is at most this high.
constexpr double kMergeHeight = 740.85;
constexpr double kNoone = -4;
constexpr double kTiny = 1e-6;

double Real(CInstance* ending, int32_t variable) { return Self_Real(ending, variable); }

double Gap(CInstance* ending)
{
    return std::hypot(Real(ending, slot::x1) - Real(ending, slot::x2), Real(ending, slot::y1) - Real(ending, slot::y2));
}

double Head(CInstance* ending, int32_t coordinate, int point = 0) { return ElementOf(ending, coordinate, point).value_or(NAN); }

// Each worm's head is tethered to the disc's centre: worm 1's to circle 2's, worm 2's to circle 1's.
double HeadOneFromCentre(CInstance* ending)
{
    return std::hypot(Head(ending, slot::xx1) - Real(ending, slot::x2), Head(ending, slot::qm1) - Real(ending, slot::y2));
}
double HeadTwoFromCentre(CInstance* ending)
{
    return std::hypot(Head(ending, slot::xx2) - Real(ending, slot::x1), Head(ending, slot::qm2) - Real(ending, slot::y1));
}

// The keys the player holds down; all let go when it is done.
class Hands {
public:
    explicit Hands(CInstance* any) : m_any(any) {}
    ~Hands() { LetGo(); }
    void Hold(std::initializer_list<int32_t> keys)
    {
        for (int32_t key : keys) {
            Call(m_any, "keyboard_key_press", key);
            m_held.push_back(key);
        }
    }
    void LetGo()
    {
        for (int32_t key : m_held) Call(m_any, "keyboard_key_release", key);
        m_held.clear();
    }

private:
    CInstance* m_any;
    std::vector<int32_t> m_held;
};

// One frame, the views following as the drawing stage has them follow: the camera goes up the
// tall room with circle 1, as a player sees it.
CInstance* Frame(GameChild& game)
{
    game.RunFrames(1);
    level_play::FollowViews();
    return game.Find(asset::obj_ending1);
}

// Runs frames until the ending's flag is set; the frames run, or -1 when the bound ran out or the
// ending went.
int WaitFor(GameChild& game, int32_t flag, int bound)
{
    CInstance* ending = game.Find(asset::obj_ending1);
    for (int frames = 0; ending && frames <= bound; ++frames) {
        if (Real(ending, flag) > 0.5) return frames;
        ending = Frame(game);
    }
    return -1;
}

bool Fail(GameChild& game, const std::string& what)
{
    game.Check(false, what);
    return false;
}

// The climb: each hand alone, then both, until circle 2 fills circle 1. False when no merge.
bool Climb(GameChild& game, Hands& hands)
{
    CInstance* ending = game.Find(asset::obj_ending1);
    const double startY = Real(ending, slot::y1);
    hands.Hold({kVkUp});
    for (int frame = 0; ending && frame < kRightHandAlone; ++frame) ending = Frame(game);
    if (!ending) return Fail(game, "the ending holds while the arrow keys climb");
    game.CheckEqual(Real(ending, slot::y1), startY, "circle 1 stays while only the arrow keys are held");
    game.Check(Real(ending, slot::y2) < startY - 100, "circle 2 rises with the up arrow: at " + std::to_string(Real(ending, slot::y2)));
    game.CheckNear(Gap(ending), Real(ending, slot::coll_dist) - 0.1, 0.01, "circle 2 is stopped 0.1 inside circle 1's rim");

    hands.LetGo();
    hands.Hold({kKeyW});
    const double y1 = Real(ending, slot::y1), y2 = Real(ending, slot::y2);
    for (int frame = 0; ending && frame < kLeftHandAlone; ++frame) ending = Frame(game);
    if (!ending) return Fail(game, "the ending holds while W climbs");
    game.CheckEqual(Real(ending, slot::y2), y2, "circle 2 stays while only W is held");
    game.CheckNear(y1 - Real(ending, slot::y1), kMoveSpeed * kLeftHandAlone, kTiny, "circle 1 rises 2 pixels a step with W");

    hands.Hold({kVkUp});
    double overreach = -1e9;
    bool keptToCircleOne = true;
    int frames = 0;
    while (ending && Real(ending, slot::controls) > 0.5 && frames < kMostClimbFrames) {
        ending = Frame(game);
        ++frames;
        if (!ending) break;
        overreach = std::max(overreach, Gap(ending) - Real(ending, slot::coll_dist));
        // The built-in position is held in single precision.
        keptToCircleOne = keptToCircleOne && ending->x == float(Real(ending, slot::x1)) && ending->y == float(Real(ending, slot::y1));
    }
    hands.LetGo();
    if (!ending || Real(ending, slot::controls) > 0.5)
        return Fail(game, "the circles merge within " + std::to_string(kMostClimbFrames) + " frames of both hands climbing" +
                              (ending ? " (circle 2 at " + std::to_string(Real(ending, slot::y2)) + ")" : ""));
    game.Check(overreach <= kTiny, "circle 2 stays inside circle 1 on the climb: over by " + std::to_string(overreach));
    game.Check(keptToCircleOne, "the instance, which the view follows, keeps to circle 1 on the climb");
    const double mergedAt = Real(ending, slot::y2);
    game.Check(mergedAt <= kMergeHeight && mergedAt > kMergeHeight - 3 * kMoveSpeed,
               "the merge comes as circle 2 reaches the top: at " + std::to_string(mergedAt));
    game.CheckEqual(Real(ending, slot::rad_2), 120.0, "circle 2 takes circle 1's radius at the merge");
    game.CheckEqual(Real(ending, slot::rad_1), 0.0, "circle 1 closes at the merge");
    const double viewY = Builtin_Real(ending, var::view_yview, Element(0));
    game.Check(viewY <= Real(ending, slot::y1) && Real(ending, slot::y1) <= viewY + Builtin_Real(ending, var::view_hview, Element(0)),
               "the view has followed circle 1 up the room: the view at " + std::to_string(viewY));
    std::fprintf(stderr, "the first ending's climb: %d frames with both hands, merged at y %.2f\n", frames, mergedAt);
    return true;
}

// From the merge to the worms, by the alarms and the disc's growth.
bool GrowToTheWorms(GameChild& game)
{
    const int slowGrowth = WaitFor(game, slot::slow_grow, kSlowGrowthAfterMerge + 10);
    game.CheckNear(slowGrowth, kSlowGrowthAfterMerge, 1, "the slow growth a second after the merge");
    const int growth = WaitFor(game, slot::growing, kGrowthAfterMerge);
    game.CheckNear(slowGrowth + growth, kGrowthAfterMerge, 1, "the growth five seconds after the merge");
    const int setUp = WaitFor(game, slot::phase_4, 2 * kWormsSetUpAfterMerge);
    if (slowGrowth < 0 || growth < 0 || setUp < 0) return Fail(game, "the disc grows to the worms' set-up");
    game.CheckNear(slowGrowth + growth + setUp, kWormsSetUpAfterMerge, 3, "the worms' set-up as the disc reaches 350");
    CInstance* ending = game.Find(asset::obj_ending1);
    game.CheckEqual(Builtin_Real(ending, var::view_object, Element(0)), kNoone, "the view lets go at the worms' set-up");
    const int worms = WaitFor(game, slot::phase_3, kWormsAfterSetUp + 10);
    if (worms < 0) return Fail(game, "the worms come a second after their set-up");
    game.CheckNear(worms, kWormsAfterSetUp, 1, "the worms a second after their set-up");
    return true;
}

// The worms: D steers worm 1 right and the left arrow worm 2 left; held on, each head meets the
// disc's rim and stays inside it.
bool SteerTheWorms(GameChild& game, Hands& hands, CInstance* any)
{
    CInstance* ending = game.Find(asset::obj_ending1);
    const double x1 = Head(ending, slot::xx1), y1 = Head(ending, slot::qm1);
    const double x2 = Head(ending, slot::xx2), y2 = Head(ending, slot::qm2);
    hands.Hold({kKeyD, kVkLeft});
    for (int frame = 0; ending && frame < kSteerFrames; ++frame) ending = Frame(game);
    if (!ending) return Fail(game, "the ending holds while the worms are steered");
    game.CheckNear(Head(ending, slot::xx1) - x1, kMoveSpeed * kSteerFrames, 0.5, "D takes worm 1's head right");
    game.CheckNear(Head(ending, slot::qm1), y1, 0.5, "worm 1's head keeps its height");
    game.CheckNear(Head(ending, slot::xx2) - x2, -kMoveSpeed * kSteerFrames, 0.5, "the left arrow takes worm 2's head left");
    game.CheckNear(Head(ending, slot::qm2), y2, 0.5, "worm 2's head keeps its height");
    const int last = int(Real(ending, slot::max_coords)) - 1;
    game.Check(Head(ending, slot::xx1, last) < Head(ending, slot::xx1), "worm 1's trail follows behind its head");

    double outside = -1e9;
    for (int frame = 0; ending && frame < kRimFrames; ++frame) {
        ending = Frame(game);
        if (ending)
            outside = std::max({outside, HeadOneFromCentre(ending) - Real(ending, slot::rad_3),
                                HeadTwoFromCentre(ending) - Real(ending, slot::rad_3)});
    }
    hands.LetGo();
    if (!ending) return Fail(game, "the ending holds while the worms meet the rim");
    game.Check(outside <= kTiny, "the worms' heads stay inside the disc: out by " + std::to_string(outside));
    game.CheckNear(HeadOneFromCentre(ending), Real(ending, slot::rad_3) - 0.1, 0.01, "worm 1's head held at the rim");
    game.CheckNear(HeadTwoFromCentre(ending), Real(ending, slot::rad_3) - 0.1, 0.01, "worm 2's head held at the rim");
    const double music = Cell_ElementReal(Global_Cell(global_slot::music_track), Element(18));
    game.Check(Call(any, "audio_is_playing", music).True(), "the ending's music plays");
    return true;
}

}  // namespace

bool Play(GameChild& game)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any || !game.Find(asset::obj_ending1)) return Fail(game, "the first ending's scene is there");
    Hands hands(any);
    if (!Climb(game, hands) || !GrowToTheWorms(game)) return false;
    if (!SteerTheWorms(game, hands, any)) return false;
    // The frames since the worms came, until the cover closes and the room changes.
    const int32_t room = game.CurrentRoom();
    int frames = kSteerFrames + kRimFrames;
    for (; frames < kClosingFrames + 10 && game.CurrentRoom() == room; ++frames) Frame(game);
    if (game.CurrentRoom() == room)
        return Fail(game, "the closing cover ends the room within " + std::to_string(kClosingFrames) + " frames of the worms");
    game.CheckNear(frames, kClosingFrames, 2, "the closing cover's 78 seconds");
    return true;
}

}  // namespace first_ending
