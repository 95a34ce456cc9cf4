// The fifth tutorial, room_kill_enemies, as a person meets it: each layer painted at the body's
// pace, wall after nearest wall, by a player who knows nothing of what beats a hunter and who goes
// on doing what they did for half a second after the screen changes. The first hunters come as
// layer 0's last wall is painted, and one must burst on the body before such a player can have
// moved away from it (the move shown before anything can hurt), whichever way the player came into
// the pocket and whatever they went on doing; layer 2's the same way. Having seen it, the player
// goes for the hunters left at the body's own speed and wins the level (played to the end for some
// of the ways in).
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/paced_head.h"
#include "game/levels/walk_road.h"

namespace {

using autoplayer_kit::Point;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

// A person sees a change on the screen and acts on it this long after.
constexpr double kSecondsToReact = 0.5;
constexpr int kMostFramesToTheNextHunter = 4000;
constexpr int kMostFramesToMeet = 900;
constexpr int kMostFramesToFinish = 4000;
constexpr double kDiagonal = 0.7096;
// A hunter is an entry of kind 100 in its layer's records.
constexpr double kHunterKind = 100;

// The level's pockets, near the top right and top left corners, where layers 0 and 1 end: the
// slot's far end (its last wall comes in the cell before it), the place before its mouth from where
// a person walks in along the slot, and the places round the block's outside, below, beyond and
// above it, from where a person paints the walls there. `side` points from the slot's middle to
// its ceiling, which a person may press against on the way in.
constexpr size_t kPlacesRound = 5;
struct Pocket {
    Point last, beforeTheMouth;
    Point round[kPlacesRound];
    Point side;
};
constexpr Pocket kPockets[] = {
    {{1168, 112}, {1022, 112}, {{1104, 216}, {1250, 216}, {1250, 14}, {1104, 14}, {1022, 14}}, {0, -1}},
    {{112, 112}, {258, 112}, {{176, 216}, {30, 216}, {30, 14}, {176, 14}, {258, 14}}, {0, -1}},
};
// Pressed against the ceiling, the head is this far from the slot's middle (it is held a step
// below the wall).
constexpr double kPastTheSide = 12;
constexpr double kInLine = 14;
constexpr double kSlotHalf = 16;  // a slot is one cell high
constexpr double kPocketReach = 120;  // a pocket's walls lie this close to its slot's far end
// One who holds the key along the slot's ceiling from afar sets out this far from the pocket's end.
constexpr double kKeyHeldFrom = 464;

// How the player comes to a pocket, and what they do from the moment a layer's last wall is
// painted until they react: go on holding the key (or the key and down as well, towards the
// pocket's deeper walls) for a while, then let go. One who holds the key itself along the slot's
// ceiling from afar (the game's own step moves the body, faster than a walk of placed steps, and
// nothing stops it once the last wall is painted) keeps it held on past the slot's end as the next
// layer comes.
enum class Approach { AlongTheSlot, HuggingTheSide, OutsideFirst };
struct Reaction {
    const char* name;
    Approach approach;
    double keepOnSeconds;
    bool downToo;
    bool playsOn;  // then plays the rest of the level
    bool holdsTheKey = false;
};

const Reaction kReactions[] = {
    {"in along the slot, pushing on for 0.5 s", Approach::AlongTheSlot, 0.5, false, true},
    {"in along the slot, pushing on with down held as well", Approach::AlongTheSlot, 0.5, true, false},
    {"in along the slot, letting go of the key as it paints", Approach::AlongTheSlot, 0.0, false, false},
    {"in along the slot's ceiling, pushing on for 0.5 s", Approach::HuggingTheSide, 0.5, false, false},
    {"in along the slot's ceiling, letting go of the key as it paints", Approach::HuggingTheSide, 0.0, false, false},
    {"round the outside first, pushing on for 0.5 s", Approach::OutsideFirst, 0.5, false, true},
    {"round the outside first, letting go of the key as it paints", Approach::OutsideFirst, 0.0, false, false},
    {"in along the slot's ceiling with the key held, holding it on past the slot's end", Approach::HuggingTheSide, 0.5, false, true, true},
};

// The head is inside the pocket's slot (or the slot's walls brought back past it).
bool InTheSlot(CInstance* head, const Pocket& pocket)
{
    const double inwards = pocket.beforeTheMouth.x > pocket.last.x ? 1.0 : -1.0;
    return std::fabs(head->y - pocket.last.y) < kSlotHalf &&
           (head->x - pocket.last.x) * inwards < (pocket.beforeTheMouth.x - pocket.last.x) * inwards - kInLine;
}

// Where a head in a slot goes first on its way to a place outside it: out through the mouth.
std::optional<Point> OutOfTheSlot(CInstance* head, Point to)
{
    for (const Pocket& pocket : kPockets)
        if (InTheSlot(head, pocket) && std::hypot(to.x - pocket.last.x, to.y - pocket.last.y) >= kPocketReach)
            return pocket.beforeTheMouth;
    return std::nullopt;
}

// One frame, the views following what they follow as the drawn game's do.
void Frame(GameChild& game)
{
    level_play::FollowViews();
    game.RunFrames(1);
}

// The key that takes the head along a slot from its mouth to its end, held and let go as a
// keyboard does.
void HoldKey(GameChild& game, int32_t key, bool down)
{
    if (CInstance* any = game.Find(obj::obj_globalvars))
        autoplayer_kit::Call(any, down ? "keyboard_key_press" : "keyboard_key_release", key);
}

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }
bool Alive(GameChild& game) { return game.Find(obj::obj_player) != nullptr && !StateIs("dead"); }
bool AnyHunter(GameChild& game) { return !autoplayer_kit::InstancesOf(game, obj::obj_orange_multi).empty(); }

CInstance* NearestHunter(GameChild& game, CInstance* head)
{
    CInstance* nearest = nullptr;
    for (CInstance* hunter : autoplayer_kit::InstancesOf(game, obj::obj_orange_multi))
        if (!nearest || std::hypot(hunter->x - head->x, hunter->y - head->y) < std::hypot(nearest->x - head->x, nearest->y - head->y))
            nearest = hunter;
    return nearest;
}

// The hunters among the records of the layer the level runs.
int HuntersTheLayerBrings(GameChild& game)
{
    CInstance* walls = level_play::RunningLayer(game);
    if (!walls) return 0;
    const double kinds = Self_Real(walls, slot::wall_type);
    int hunters = 0;
    const int count = int(autoplayer_kit::Call(walls, "ds_list_size", kinds).Real());
    for (int entry = 0; entry < count; ++entry)
        hunters += autoplayer_kit::Call(walls, "ds_list_find_value", kinds, entry).Real() == kHunterKind ? 1 : 0;
    return hunters;
}

// Every wall painted and every enemy beaten: the level controller completes the level next.
bool Won(GameChild& game)
{
    CInstance* level = game.Find(obj::obj_level_controller);
    return level && Self_Real(level, slot::walls_complete) > 0.5 && Self_Real(level, slot::enemy_count) < 1 && Alive(game);
}

// A person walking at the body's pace towards the nearest wall left to paint. A wall of a pocket is
// reached through the pocket's mouth, as a person who sees where the pocket opens goes round to
// it, and walked into towards the pocket's end, along the slot's middle or pressed against its
// ceiling; one who paints the outside first goes round the block's outside before that.
class Walker {
public:
    Walker(Approach approach, bool holdsTheKey) : m_approach(approach), m_holdsTheKey(holdsTheKey) {}

    // One step; `step` is the step taken (the key's step, for a key held).
    void Step(GameChild& game, Point& step)
    {
        CInstance* head = game.Find(obj::obj_player);
        const Point before{head->x, head->y};
        const std::vector<Point> walls = level_play::WallPlaces(game);
        std::optional<Point> nearest;
        for (const Point& wall : walls)
            if (!nearest || std::hypot(wall.x - head->x, wall.y - head->y) < std::hypot(nearest->x - head->x, nearest->y - head->y))
                nearest = wall;
        // With nothing to paint (a layer's walls on their way) a held key stays held.
        if (!nearest) return;
        m_alongTheSlot = 0;
        const Point to = WayTo(head, *nearest);
        if (m_holdsTheKey && m_alongTheSlot != 0) {
            if (m_keyHeld != m_alongTheSlot) LetGo(game);
            if (m_keyHeld == 0) HoldKey(game, m_alongTheSlot, true);
            m_keyHeld = m_alongTheSlot;
            const double speed = Self_Real(head, slot::moveSpeed);
            step = {m_alongTheSlot == kRightKey ? speed : -speed, 0};
            return;
        }
        LetGo(game);
        m_paced.Towards(head, to);
        step = {head->x - before.x, head->y - before.y};
    }

    // A key is held along a slot.
    bool KeyHeld() const { return m_keyHeld != 0; }
    void LetGo(GameChild& game)
    {
        if (m_keyHeld != 0) HoldKey(game, m_keyHeld, false);
        m_keyHeld = 0;
    }

private:
    static constexpr int32_t kRightKey = 68, kLeftKey = 65;  // D and A

    Point WayTo(CInstance* head, Point wall)
    {
        // One in a slot who goes for a wall elsewhere comes out through its mouth first.
        if (const std::optional<Point> out = OutOfTheSlot(head, wall)) return *out;
        for (size_t which = 0; which < std::size(kPockets); ++which) {
            const Pocket& pocket = kPockets[which];
            if (std::hypot(wall.x - pocket.last.x, wall.y - pocket.last.y) >= kPocketReach) continue;
            size_t& round = m_placesRoundDone[which];
            if (round < kPlacesRound &&
                std::hypot(head->x - pocket.round[round].x, head->y - pocket.round[round].y) < kInLine)
                ++round;
            if (m_approach == Approach::OutsideFirst && round < kPlacesRound) return pocket.round[round];
            const bool inLine = std::fabs(head->y - pocket.beforeTheMouth.y) < kInLine &&
                                std::fabs(head->x - pocket.last.x) <= std::fabs(pocket.beforeTheMouth.x - pocket.last.x) + kInLine;
            const Point to = inLine ? pocket.last : pocket.beforeTheMouth;
            if (m_holdsTheKey) return KeyAlongTheSide(head, which);
            if (m_approach != Approach::HuggingTheSide) return to;
            return {to.x + pocket.side.x * kPastTheSide, to.y + pocket.side.y * kPastTheSide};
        }
        return wall;
    }

    // One who holds the key goes first to a place far back in line with the slot's ceiling, then
    // holds the key from there to the pocket's end.
    Point KeyAlongTheSide(CInstance* head, size_t which)
    {
        const Pocket& pocket = kPockets[which];
        const double inwards = pocket.beforeTheMouth.x > pocket.last.x ? 1.0 : -1.0;
        const Point from = {pocket.last.x + inwards * kKeyHeldFrom + pocket.side.x * kPastTheSide, pocket.last.y + pocket.side.y * kPastTheSide};
        const Point end = {pocket.last.x + pocket.side.x * kPastTheSide, pocket.last.y + pocket.side.y * kPastTheSide};
        if (std::fabs(head->x - from.x) < kInLine && std::fabs(head->y - pocket.last.y) < kInLine) m_keyFrom[which] = true;
        if (!m_keyFrom[which]) return from;
        m_alongTheSlot = inwards < 0 ? kRightKey : kLeftKey;
        return end;
    }

    Approach m_approach;
    bool m_holdsTheKey;
    bool m_keyFrom[std::size(kPockets)] = {};
    int32_t m_alongTheSlot = 0;
    int32_t m_keyHeld = 0;
    level_play::PacedHead m_paced;
    size_t m_placesRoundDone[std::size(kPockets)] = {};
};

// Paints on until a hunter is there; false when none comes or the body dies first.
bool PaintUntilAHunter(GameChild& game, Walker& walker, Point& step)
{
    for (int frame = 0; frame < kMostFramesToTheNextHunter && Alive(game); ++frame) {
        if (AnyHunter(game)) return true;
        if (StateIs("active")) walker.Step(game, step);
        Frame(game);
    }
    return AnyHunter(game);
}

// The player goes on as they were until they react (the walls' pushes are the game's); a key held
// stays down as long, then goes up.
void GoOnUnaware(GameChild& game, const Reaction& reaction, Walker& walker, Point step, int frames)
{
    const int keptOn = int(std::lround(reaction.keepOnSeconds * frames / kSecondsToReact));
    for (int frame = 0; frame < frames && Alive(game); ++frame) {
        CInstance* head = game.Find(obj::obj_player);
        if (walker.KeyHeld()) {
            if (frame >= keptOn) walker.LetGo(game);
        } else if (frame < keptOn) {
            Point held = step;
            if (reaction.downToo) {
                const double side = Self_Real(head, slot::moveSpeed) * kDiagonal;
                held = {std::copysign(side, step.x), side};
            }
            autoplayer_kit::Place(head, {head->x + held.x, head->y + held.y});
        }
        Frame(game);
    }
    walker.LetGo(game);
}

// The head walks at the body's speed straight at the nearest hunter until none is left (out of a
// slot through its mouth first, for a hunter gone off through the slot's walls).
void MeetHeadOn(GameChild& game, const std::string& which)
{
    for (int frame = 0; frame < kMostFramesToMeet && Alive(game) && AnyHunter(game); ++frame) {
        CInstance* head = game.Find(obj::obj_player);
        CInstance* hunter = NearestHunter(game, head);
        const double speed = Self_Real(head, slot::moveSpeed);
        const Point to = OutOfTheSlot(head, {hunter->x, hunter->y}).value_or(Point{hunter->x, hunter->y});
        const double dx = to.x - head->x, dy = to.y - head->y, distance = std::hypot(dx, dy);
        if (distance > speed) autoplayer_kit::Place(head, {head->x + dx / distance * speed, head->y + dy / distance * speed});
        Frame(game);
    }
    game.Check(Alive(game), which + ": the body going for its hunters lives");
    game.Check(!AnyHunter(game), which + ": and beats them");
}

// Paints on until the next layer's hunters come, goes on unaware for the reaction time, and checks
// that one of them burst on the body meanwhile; false when the play cannot go on.
bool MeetTheNextHunters(GameChild& game, const Reaction& reaction, Walker& walker, int reactionFrames, const std::string& which)
{
    Point step{0, 0};
    if (!PaintUntilAHunter(game, walker, step)) {
        game.Check(false, which + ": the layer before painted, hunters come, the body alive (" +
                              std::to_string(level_play::WallsToPaint(game)) + " walls to paint)");
        return false;
    }
    CInstance* head = game.Find(obj::obj_player);
    const std::string where = std::to_string(int(head->x)) + "," + std::to_string(int(head->y));
    game.CheckEqual(Self_Real(head, slot::player2_powerup), 1.0, which + ": the ghost is merged when the hunters come");
    const int brought = HuntersTheLayerBrings(game);
    GoOnUnaware(game, reaction, walker, step, reactionFrames);
    game.Check(Alive(game), which + ": the body lives while the player has not yet reacted");
    const int left = int(autoplayer_kit::InstancesOf(game, obj::obj_orange_multi).size());
    game.Check(brought > 0 && left < brought, which + ": a hunter has burst on the body before the player reacted (" +
                                                  std::to_string(left) + " of " + std::to_string(brought) +
                                                  " left, they came with the head at " + where + ")");
    return Alive(game);
}

void PlayAsAPerson(GameChild& game, const Reaction& reaction)
{
    if (!game.EnterRoom(game_room::room_kill_enemies) || !level_play::WaitForActive(game, 240))
        return game.Check(false, std::string(reaction.name) + ": room_kill_enemies comes into play");
    const int reactionFrames = int(kSecondsToReact * Builtin_Real(game.Find(obj::obj_player), game_variable::room_speed));
    Walker walker(reaction.approach, reaction.holdsTheKey);
    for (int layer = 1; layer <= 2; ++layer) {
        const std::string which = std::string(reaction.name) + ", layer " + std::to_string(layer);
        if (!MeetTheNextHunters(game, reaction, walker, reactionFrames, which) || !reaction.playsOn) return walker.LetGo(game);
        MeetHeadOn(game, which);
    }
    Point step{0, 0};
    for (int frame = 0; frame < kMostFramesToFinish && Alive(game) && !Won(game); ++frame) {
        if (StateIs("active")) walker.Step(game, step);
        Frame(game);
    }
    walker.LetGo(game);
    game.Check(Won(game), std::string(reaction.name) + ": the level is won (" + std::to_string(level_play::WallsToPaint(game)) +
                              " walls to paint, state " + game_test::ValueText(Global_Cell(global::gameState)) + ")");
}

TEST(KillEnemiesTutorial, AHunterBurstsOnTheBodyBeforeAPersonReactsThenTheLevelIsWon)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        if (!walk_road::FreshGameWithShippedLevels(game, levels)) return;
        for (const Reaction& reaction : kReactions) PlayAsAPerson(game, reaction);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
