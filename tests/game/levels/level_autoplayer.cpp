#include "level_autoplayer.h"

#include "autoplayer_kit.h"
#include "electric_fences.h"
#include "ghost_keys.h"
#include "held_keys.h"
#include "midpoint_circle.h"
#include "person_route.h"
#include "rail_sight.h"
#include "polygon_goons.h"
#include "seeker_lead.h"
#include "spitter_push.h"
#include "threat_watch.h"
#include "wide_lethal_circle.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/counted_array.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/view_update.h"

namespace level_play {

namespace {

using namespace autoplayer_kit;
using game_test::GameChild;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr int32_t kVkEnter = 13;
// Wall records of this type and above are not walls to paint (the controller does not count them).
constexpr double kFirstUncountedType = 100.0;
constexpr double kCell = 32.0;
// Frames the head stays on one target before it tries the next (a group that fades in, a
// turtle that moved away).
constexpr int kFramesPerTarget = 12;
// Pixels the head moves in a frame on its way to a target, and the frames a way may take.
constexpr double kGlideStep = 48.0;
constexpr int kMostTravelFrames = 90;
// A wandering head's way far past a corner (a view that opens out as the head travels) takes longer.
constexpr int kMostWanderFrames = 600;
// A head carried by a seeker (a slow circle across the room) may take as long.
constexpr int kMostSeekerTravelFrames = 600;
// A room without a level gets Enter once in this many frames (a prompt, a scene to skip).
constexpr int kFramesBetweenEnters = 60;
constexpr double kFarOut = 3.0;
// A shot this near the head's centre is too near (it hurts within its size of the head's box).
constexpr double kShotReach = 40.0;
// A mine of its own kind hurts a body only within 2 pixels of its middle.
constexpr double kMineReach = 12.0;
// The same for the middle of an enemy that kills the head it touches: a hunter's square reaches
// 30 pixels from its middle (more while it grows), a turtle's deadly middle about 26.
constexpr double kBodyReach = 56.0;
constexpr double kShellReach = 40.0;
// A turtle's modes in which it fires its rings, and how far a ring's shots fly from its middle in
// a person's reaction time.
constexpr double kTurtleCharging = 1.0;
constexpr double kTurtleFrenzy = 2.0;
constexpr double kRingReachInAReactionTime = 200.0;
// How much larger than at rest a turtle's middle is drawn before a person sees it swell, and how
// far outside a quarter's outer corner a person goes to score it (the head scores a quarter within
// 28 pixels of it).
constexpr double kSwellingSeen = 1.0;
constexpr double kBesideTheCorner = 12.0;
// Half the head's box.
constexpr double kHeadHalf = 16.0;
// The same for the collision shape of a lethal line, fence or circle (as a circle round the head).
constexpr double kHazardReach = 40.0;
// How far beyond a hunting electric circle's radius the head keeps.
constexpr double kElectricMargin = 24.0;
// How near the room's edge a place to step aside to may be.
constexpr double kEdgeMargin = 24.0;
// A danger not followed from frame to frame; the pool's shots are keyed below every instance id.
constexpr double kNoKey = -1.0;
double ShotKey(int entry) { return -2.0 - entry; }

// How the player plays: a person moves the body at its own speed, not a glide step a frame, and
// knows only what the screen shows (what is drawn inside the view), not what waits off it.
struct Style {
    bool personsPace = false;
    bool onScreenOnly = false;
};
Style g_style;
// A person's way to a place takes as many frames as the body's speed asks.
constexpr int kPersonsTravelFactor = 12;
// How far a goal may move in a frame and still be the goal followed, and how near a target may lie
// to one given up and be given up with it.
constexpr double kFollowedGoalStep = 8.0;
constexpr double kGivenUpReach = 64.0;
// How near a warning line's end to a body the body is taken as aimed at, and how far ahead of the
// body a way across the line is aimed.
constexpr double kAimedAt = 48.0;
constexpr double kDodgeReach = 200.0;
// How long a person sees nothing to do before looking round the room.
constexpr double kSecondsBeforeLookingRound = 2.0;


bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global_slot::gameState), word); }

// The level controller's latch: its completion has run (every room ending sets it).
bool Won(GameChild& game)
{
    CInstance* level = game.Find(obj::obj_level_controller);
    return StateIs("complete") || (level && Self_Real(level, slot::shake) > 0.5 && !StateIs("dead"));
}



// One wall record of a wall controller.
struct Record {
    double x, y, type, group;
    bool painted;
    bool spawned;  // shown: the spawn walk (or its group's opening) has brought it in
};

double ListValue(CInstance* any, double list, int index)
{
    return Call(any, "ds_list_find_value", list, index).Real();
}

std::vector<Record> RecordsOf(CInstance* controller)
{
    std::vector<Record> records;
    const double xs = Self_Real(controller, slot::xx);
    const int count = int(Call(controller, "ds_list_size", xs).Real());
    for (int i = 0; i < count; ++i)
        records.push_back({ListValue(controller, xs, i), ListValue(controller, Self_Real(controller, slot::qm), i),
                           ListValue(controller, Self_Real(controller, slot::wall_type), i),
                           ListValue(controller, Self_Real(controller, slot::group), i),
                           ListValue(controller, Self_Real(controller, slot::painted), i) > 0.5,
                           ListValue(controller, Self_Real(controller, slot::spawned), i) > 0.5});
    return records;
}

bool Counted(const Record& record) { return record.type < kFirstUncountedType; }

// The circles (types 1 and 2) stand on their centre; every other record on its cell's corner.
Point Centre(const Record& record)
{
    if (record.type == 1.0 || record.type == 2.0) return {record.x, record.y};
    return {record.x + kCell / 2, record.y + kCell / 2};
}
double HalfSize(const Record& record)
{
    if (record.type == 1.0) return 32.0;
    if (record.type == 2.0) return 64.0;
    return kCell / 2;
}



// Where the head should go to paint: the unpainted counted records of the running layer whose
// group is open, then the unpainted layered wall instances.
bool IsCircle(const Record& record) { return record.type == 1.0 || record.type == 2.0; }

// Two walls share ground: two cells by their squares, a circle and a cell when the cell's nearest
// point lies inside the circle, two circles by their radii.
bool Overlap(const Record& a, const Record& b)
{
    const Point ca = Centre(a), cb = Centre(b);
    const double ha = HalfSize(a), hb = HalfSize(b);
    if (!IsCircle(a) && !IsCircle(b)) return std::fabs(ca.x - cb.x) < ha + hb && std::fabs(ca.y - cb.y) < ha + hb;
    if (IsCircle(a) && IsCircle(b)) return std::hypot(ca.x - cb.x, ca.y - cb.y) < ha + hb;
    const Point circle = IsCircle(a) ? ca : cb, cell = IsCircle(a) ? cb : ca;
    const double radius = IsCircle(a) ? ha : hb, half = IsCircle(a) ? hb : ha;
    const double nearX = std::clamp(circle.x, cell.x - half, cell.x + half);
    const double nearY = std::clamp(circle.y, cell.y - half, cell.y + half);
    return std::hypot(circle.x - nearX, circle.y - nearY) < radius;
}

// Layered walls that are no walls to paint: the turning crosses and the quadrant boundary stand
// among the walls (shots, turtles and orbs meet them) but the head passes through them unpainted.
bool NeverPainted(CInstance* wall)
{
    return wall->objectIndex == obj::obj_obst_cross_540 || wall->objectIndex == obj::obj_obst_cross_540_clockwise ||
           wall->objectIndex == obj::obj_quadrant_boundary;
}

// A spitter's wall record stays unpainted: the spitter's death, not the head, takes it off its group.
bool StandsForASpitter(const Record& record) { return record.type == 13.0; }

// The records the wall controller draws as walls: squares, the two circles and the four triangles.
bool DrawnAsAWall(const Record& record)
{
    return record.type == 33.0 || (record.type >= 1.0 && record.type <= 6.0 && record.type == std::floor(record.type));
}

// A triangle (types 3 to 6) stands on its apex, its base 40 pixels away: below it (3), above it
// (4), to its right (5) or to its left (6), 40 pixels wide.
bool IsTriangle(const Record& record) { return record.type >= 3.0 && record.type <= 6.0; }
person_route::Solid TriangleSolid(const Record& record)
{
    constexpr double kHalfBase = 20.0;
    const double type = record.type;
    if (type == 3.0 || type == 4.0)
        return {{record.x, record.y + (type == 3.0 ? kHalfBase : -kHalfBase)}, kHalfBase, kHalfBase, false};
    return {{record.x + (type == 5.0 ? kHalfBase : -kHalfBase), record.y}, kHalfBase, kHalfBase, false};
}

// A wall record is drawn when its controller draws it (shown and in view) and, in a group that
// fades in, once the group's alpha has risen above nothing (a painted one at once).
bool DrawnNow(CInstance* layer, const Record& record, int index)
{
    if (!record.spawned || ListValue(layer, Self_Real(layer, slot::draw), index) < 0.5) return false;
    if (record.painted) return true;
    const std::optional<double> animation = ElementOf(layer, slot::group_anim_type, int(record.group));
    const std::optional<double> alpha = ElementOf(layer, slot::group_alpha, int(record.group));
    return !animation || *animation != 1.0 || (alpha && *alpha > 0.0);
}
bool DrawnUnpainted(CInstance* layer, const Record& record, int index) { return !record.painted && DrawnNow(layer, record, index); }

// A person sees a layer's walls come in one after another, and paints once no new one has come
// onto the screen for a while.
bool NewWallsStillComing();

// `drawnOnly`: of the records, only those drawn now (what a person sees of them); `drawnWallsLeft`:
// only those not drawn as walls (a camera's, for one).
std::vector<Point> WallTargets(GameChild& game, bool drawnOnly = false, bool drawnWallsLeft = false)
{
    std::vector<Point> targets;
    CInstance* layer = RunningLayer(game);
    // The walls come in one record a step. A group painted out before the spawn walk has reached
    // its subgroups' records never opens them (no player paints that fast): the head waits for the
    // walk to end, and paints only the walls that are shown; a person, who sees the walls come in,
    // waits until they have stopped coming, and paints of those the ones drawn.
    const bool walkDone = layer && (g_style.onScreenOnly ? !NewWallsStillComing()
                                                         : Self_Real(layer, slot::spawn_count) >= Self_Real(layer, slot::num));
    if (walkDone) {
        const std::vector<Record> records = RecordsOf(layer);
        for (size_t i = 0; i < records.size(); ++i) {
            const Record& record = records[i];
            if (record.painted || !record.spawned || !Counted(record) || StandsForASpitter(record)) continue;
            if (drawnWallsLeft && DrawnAsAWall(record)) continue;
            if (drawnOnly && !DrawnUnpainted(layer, record, int(i))) continue;
            // A group closes once its walls are painted and the enemies standing for its other records
            // are gone. Those records stay unpainted and draw nothing: a person, who sees no group,
            // goes for the walls drawn unpainted, of which a closed group has none.
            if (g_style.onScreenOnly) {
                if (!DrawnAsAWall(record)) continue;
            } else {
                const std::optional<double> open = ElementOf(layer, slot::group_active, int(record.group));
                if (!open || *open < 0.5) continue;
            }
            // A person goes for the middle of the triangle drawn; the glide for its cell.
            targets.push_back(g_style.personsPace && IsTriangle(record) ? TriangleSolid(record).centre : Centre(record));
        }
    }
    for (CInstance* wall : InstancesOf(game, obj::obj_wallParent_multi)) {
        if (Self_Real(wall, slot::painted) > 0.5 || NeverPainted(wall)) continue;
        targets.push_back({wall->x + Builtin_Real(wall, var::sprite_width) / 2.0,
                           wall->y + Builtin_Real(wall, var::sprite_height) / 2.0});
    }
    return targets;
}

// Records that stand for no wall (the bodies, the ghost, a camera, a lethal circle): nothing stops
// a body there.
bool StandsForAWall(const Record& record)
{
    for (double type : {5.0, 6.0, 7.0, 10.0, 15.0, 17.0})
        if (record.type == type) return false;
    return true;
}

// The walls a body moved at its own speed meets: the running layer's shown walls, painted or not,
// and the layered wall instances.
std::vector<person_route::Solid> SolidsNow(GameChild& game)
{
    std::vector<person_route::Solid> solids;
    if (CInstance* layer = RunningLayer(game))
        for (const Record& record : RecordsOf(layer)) {
            if (!record.spawned || !Counted(record)) continue;
            // A person meets only what is drawn as a wall; the records standing for enemies and
            // paths draw nothing (nor does the game stop a body there).
            if (g_style.onScreenOnly && !DrawnAsAWall(record)) continue;
            if (IsTriangle(record))
                solids.push_back(TriangleSolid(record));
            else if (StandsForAWall(record))
                solids.push_back({Centre(record), HalfSize(record), HalfSize(record), IsCircle(record)});
        }
    for (CInstance* wall : InstancesOf(game, obj::obj_wallParent_multi)) {
        if (NeverPainted(wall)) continue;
        const double halfWidth = (wall->bbox.right - wall->bbox.left) / 2.0, halfHeight = (wall->bbox.bottom - wall->bbox.top) / 2.0;
        solids.push_back({{(wall->bbox.left + wall->bbox.right) / 2.0, (wall->bbox.top + wall->bbox.bottom) / 2.0}, halfWidth, halfHeight, false});
    }
    // A turtle's shell pushes the head out: the head goes round it to reach a quarter's far side.
    for (CInstance* turtle : InstancesOf(game, obj::obj_turtle_multi)) {
        const double size = Self_Real(turtle, slot::shellSize);
        solids.push_back({{turtle->x + size, turtle->y + size}, size, size, false});
    }
    return solids;
}

// The triangle prince's pawns the head has not painted yet (the body's touch paints one).
std::vector<Point> PawnTargets(GameChild& game)
{
    static std::vector<double> pawns;
    std::vector<Point> targets;
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return targets;
    if (pawns.empty())
        for (const char* name : {"obj_pawn_up", "obj_pawn_down"}) pawns.push_back(Call(any, "asset_get_index", name).Real());
    for (double object : pawns)
        for (CInstance* pawn : InstancesOf(game, int32_t(object)))
            if (Self_Real(pawn, slot::painted) < 0.5)
                targets.push_back({pawn->x + Builtin_Real(pawn, var::sprite_width) / 2, pawn->y + Builtin_Real(pawn, var::sprite_height) / 2});
    return targets;
}

// Where a person scores a quarter from: beside its outer corner, or beside one of its outer sides
// where a shell against the room's edge leaves no room at the corner.
Point BesideTheQuarter(CInstance* any, Point centre, double outX, double outY)
{
    const double width = Builtin_Real(any, var::room_width), height = Builtin_Real(any, var::room_height);
    const auto inside = [&](Point at) {
        return at.x >= kHeadHalf && at.y >= kHeadHalf && at.x <= width - kHeadHalf && at.y <= height - kHeadHalf;
    };
    for (const Point at : {Point{centre.x + outX, centre.y + outY}, Point{centre.x + outX, centre.y}, Point{centre.x, centre.y + outY}})
        if (inside(at)) return at;
    return {std::clamp(centre.x + outX, kHeadHalf, width - kHeadHalf), std::clamp(centre.y + outY, kHeadHalf, height - kHeadHalf)};
}

// Turtle quarters the head has not scored yet (drawn filled; a scored one is drawn as an outline).
// The glide goes to the quarter's outer half: the shell's middle kills the head that comes into
// it. A person, whom the shell pushes out, goes to just outside the quarter's outer corner, near
// enough to score it.
std::vector<Point> TurtleTargets(GameChild& game)
{
    std::vector<Point> targets;
    for (CInstance* turtle : InstancesOf(game, obj::obj_turtle_multi)) {
        const double size = Self_Real(turtle, slot::shellSize);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const std::optional<double> scored = ElementOf(turtle, slot::shellScored, quarter);
            const std::optional<double> x = ElementOf(turtle, slot::shellX, quarter);
            const std::optional<double> y = ElementOf(turtle, slot::shellY, quarter);
            if (!scored || *scored > 0.5 || !x || !y) continue;
            const Point middle = {turtle->x + size, turtle->y + size};
            const Point centre = {*x + size / 2, *y + size / 2};
            const double outX = centre.x < middle.x ? -1.0 : 1.0, outY = centre.y < middle.y ? -1.0 : 1.0;
            if (g_style.personsPace)
                targets.push_back(BesideTheQuarter(turtle, centre, outX * (size / 2 + kBesideTheCorner), outY * (size / 2 + kBesideTheCorner)));
            else
                targets.push_back({centre.x + (centre.x - middle.x) * 0.75, centre.y + (centre.y - middle.y) * 0.75});
        }
    }
    return targets;
}

// What the screen shows of a turtle about to fire its rings: its middle swelling (drawn larger than
// at rest while it charges a ring), or the frenzy's look (its middle drawn turning) while it moves.
bool RingsShown(CInstance* turtle)
{
    const double restingHalf = Self_Real(turtle, slot::shellSize) / 2;
    const double drawnHalf = restingHalf - Self_Real(turtle, slot::grow) + Self_Real(turtle, slot::growth);
    const bool swelling = drawnHalf > restingHalf + kSwellingSeen;
    const bool moving = std::hypot(turtle->x - Builtin_Real(turtle, var::xprevious), turtle->y - Builtin_Real(turtle, var::yprevious)) > 0;
    return swelling || (Self_Real(turtle, slot::panic) > 0.5 && moving);
}

// A turtle's four quarters are scored: a person sees the four drawn as outlines.
bool AllQuartersScored(CInstance* turtle)
{
    if (!g_style.onScreenOnly) return Self_Real(turtle, slot::wallsDestroyed) >= 4.0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const std::optional<double> scored = ElementOf(turtle, slot::shellScored, quarter);
        if (!scored || *scored < 0.5) return false;
    }
    return true;
}

// A lethal circle that has set out rides on the head: a person sees it drawn round the head.
bool RidesOnTheHead(CInstance* circle, CInstance* head)
{
    if (!g_style.onScreenOnly) return Self_Real(circle, slot::active) > 0.5;
    return head && std::hypot(circle->x - head->x, circle->y - head->y) <= kHeadHalf;
}

// The enemies the second body destroys by touching them.
constexpr int32_t kSecondBodyPrey[] = {obj::obj_orange_multi,       obj::obj_straightshot_multi,
                                       obj::obj_circleBurst_multi,  obj::obj_motionless_circleBurst,
                                       obj::obj_pathEnemy_multi,    obj::obj_pathEnemy_30deg_multi,
                                       obj::obj_triangle_prince_multi};

// Where the second body goes to destroy them: each prey, and the middle of each turtle whose four
// quarters the head has scored (its shell then breaks under the second body).
std::vector<Point> PreyPlacesNow(GameChild& game)
{
    std::vector<Point> places;
    for (int32_t prey : kSecondBodyPrey)
        for (CInstance* enemy : InstancesOf(game, prey)) places.push_back({enemy->x, enemy->y});
    for (CInstance* turtle : InstancesOf(game, obj::obj_turtle_multi)) {
        const double size = Self_Real(turtle, slot::shellSize);
        if (AllQuartersScored(turtle)) places.push_back({turtle->x + size, turtle->y + size});
    }
    return places;
}

// Moves the head at most one glide step towards the point; true when it is there. Rooms larger
// than their view keep the head inside the view, which follows it: a longer jump would be undone.
// Places the head must keep away from: the shots in flight, and the bodies of the enemies that
// kill the head on contact (a turtle's middle, and the hunters unless the head carries the second
// body onto them).
struct Danger {
    Point at;
    double reach;
    // What it is, from one frame to the next (kNoKey: not followed): a shot by its pool entry,
    // an instance by its id.
    double key = kNoKey;
    // A homing shot turns after the head: a person expects it to come at the head, not to fly on,
    // as fast as its trail shows it going (pixels a frame).
    bool homesOnTheHead = false;
    double pace = 0;
};

// The second body is held on the head (the first tutorials): the head carries it onto the enemies.
// A person knows it by having seen it stay on the head while steered away.
bool g_ghostSeenHeld = false;
bool SecondBodyHeld() { return g_style.onScreenOnly ? g_ghostSeenHeld : Cell_True(Global_Cell(global_slot::player_return_counter)); }

std::vector<Danger> DangersNow(GameChild& game, bool hardBody, bool reactsLate = false)
{
    std::vector<Danger> dangers;
    // The mines: the head pops the second player's (type 4) and is hurt by the first player's
    // (type 3) only under its middle; the hard body the other way round.
    const int popped = hardBody ? 3 : 4, ownMine = hardBody ? 4 : 3;
    for (const Shot& shot : ShotsWithTypes(game))
        if (shot.type != popped) dangers.push_back({shot.at, shot.type == ownMine ? kMineReach : kShotReach, ShotKey(shot.entry)});
    // None of them hurts the hard body, which pushes the spitters home on their very place.
    if (!hardBody && !SecondBodyHeld())
        for (int32_t prey : kSecondBodyPrey)
            for (CInstance* enemy : InstancesOf(game, prey)) dangers.push_back({{enemy->x, enemy->y}, kBodyReach, double(enemy->id)});
    for (CInstance* turtle : InstancesOf(game, obj::obj_turtle_multi)) {
        const double size = Self_Real(turtle, slot::shellSize);
        // A turtle swells for two seconds before it fires a ring from its middle, and fires one a
        // second in its frenzy: a player who would see the ring too late to dodge it keeps back.
        const double mode = Self_Real(turtle, slot::mode);
        const bool ringsComing =
            reactsLate && (g_style.onScreenOnly ? RingsShown(turtle) : mode == kTurtleCharging || mode == kTurtleFrenzy);
        dangers.push_back({{turtle->x + size, turtle->y + size}, ringsComing ? kRingReachInAReactionTime : kShellReach, double(turtle->id)});
    }
    // A homing shot flies as an instance of its own, drawn where it is: a person keeps out of its way
    // as of a pool's shot.
    if (g_style.onScreenOnly)
        for (CInstance* shot : InstancesOf(game, obj::obj_projectileSeeking))
            dangers.push_back({{shot->x, shot->y}, kShotReach, double(shot->id), true,
                               std::hypot(shot->x - Builtin_Real(shot, var::xprevious), shot->y - Builtin_Real(shot, var::yprevious))});
    for (const Point& goon : polygon_goons::GoonPlaces(game)) dangers.push_back({goon, polygon_goons::kGoonReach});
    // A hunting electric circle is set off by a body within its radius and 8, and a second later
    // hits what is inside its radius: the head keeps out of it.
    for (CInstance* circle : InstancesOf(game, obj::obj_electriccircle_follows))
        dangers.push_back({{circle->x, circle->y}, Self_Real(circle, slot::rad) + kElectricMargin, double(circle->id)});
    // A lethal circle riding on the head pops the hard body it comes over: the head keeps its circle
    // off the hard body.
    CInstance* hard = game.Find(obj::obj_gelShape_2);
    if (!hardBody && hard)
        for (CInstance* circle : InstancesOf(game, obj::obj_lethal_circle))
            if (RidesOnTheHead(circle, game.Find(obj::obj_player)))
                dangers.push_back({{hard->x, hard->y}, Self_Real(circle, slot::rad) + kMineReach});
    return dangers;
}

// The hazards that kill the head their shape touches (lethal lines and crosses, orbs, lethal circles
// and seekers): the head keeps its reach away from their collision shapes. Electric fences are
// crossed: touched, they fire only a moment later; the turning crosses harm only the second body.
const char* const kHazardNames[] = {
    "obj_line_enemy",         "obj_line_enemy_540",       "obj_line_enemy_540_clockwise", "obj_line_enemy_center",
    "obj_line_enemy_cross",   "obj_line_enemy_faster",    "obj_line_enemy_end",           "obj_line_end_2",
    "obj_lethal_line_slow",   "obj_lethal_line_slower",   "obj_lethal_line_follow_hard",  "obj_lethal_cross2",
    "obj_orb64_multi",        "obj_orb128_multi",         "obj_orb_projectile",           "obj_lethal_circle",
    "obj_lethal_circle_seeker", "obj_lethal_seeker_slow", "obj_lethal_circle_seeker_line"};

// A hazard's collision box as its sprite gives it (unscaled), turned with the instance. A hazard
// without a sprite is asked the room's circle test.
struct Hazard {
    double object;
    std::optional<SpriteBox> box;
    Point origin;
    double angle;
    double key;  // the instance's id
};

std::vector<Hazard> HazardsNow(GameChild& game)
{
    static std::vector<double> objects;
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return {};
    if (objects.empty())
        for (const char* name : kHazardNames) {
            const double index = Call(any, "asset_get_index", name).Real();
            if (index >= 0) objects.push_back(index);
        }
    std::vector<Hazard> present;
    for (double object : objects)
        for (CInstance* instance : InstancesOf(game, int32_t(object)))
            present.push_back({object, BoxOf(any, instance), {instance->x, instance->y}, Builtin_Real(instance, var::image_angle),
                               double(instance->id)});
    return present;
}

bool Touches(GameChild& game, const Hazard& hazard, Point at)
{
    if (!hazard.box)
        return Call(game.Find(obj::obj_globalvars), "collision_circle", at.x, at.y, kHazardReach, hazard.object, true, false).Real() >= 0;
    return BoxReaches(hazard.origin, hazard.angle, *hazard.box, at, kHazardReach);
}

// The rings a body must keep inside or outside of (a body beyond the ring's radius on the wrong
// side is hurt at once): the head and the hard body each have their own rule for a ring.
enum class Keep { Any, Inside, Outside };
struct RingRule {
    const char* object;
    Keep head, hardBody;
};
constexpr RingRule kRingRules[] = {
    {"obj_obst_rotcirc_slow_gelshape", Keep::Inside, Keep::Outside},
    {"obj_obst_rotcirc_slow_hardbody", Keep::Any, Keep::Inside},
    {"obj_obst_rot_circle_gelshape", Keep::Inside, Keep::Any},
    {"obj_obst_rot_circle_hardbody", Keep::Outside, Keep::Inside},
    {"obj_obst_circ_straight", Keep::Outside, Keep::Inside},
    {"obj_bouncing_circ", Keep::Inside, Keep::Any},
    {"obj_lethal_circle", Keep::Any, Keep::Outside},
    // Two rings orbit the room's centre in opposite senses: the hard body rides the small one, the
    // head the large one.
    {"obj_small_lethal_circ", Keep::Outside, Keep::Inside},
    {"obj_large_lethal_circ", Keep::Inside, Keep::Outside},
    {"obj_small_lethal_circ_ngp", Keep::Outside, Keep::Inside},
    {"obj_large_lethal_circ_ngp", Keep::Inside, Keep::Outside},
    // A seeker chases the hard body, which it pops; the head is hurt outside it.
    {"obj_lethal_circle_seeker", Keep::Inside, Keep::Outside},
    {"obj_lethal_seeker_slow", Keep::Inside, Keep::Outside},
    {"obj_lethal_circle_seeker_line", Keep::Inside, Keep::Outside},
};
// How far inside (or outside) its ring's edge a body keeps.
constexpr double kRingMargin = 32.0;

struct Ring {
    Point at;
    double rad;
    Keep keep;
    double key = kNoKey;  // the ring's instance, followed from one sight to the next
};

std::vector<Ring> RingsNow(GameChild& game, bool hardBody)
{
    static std::vector<std::pair<double, const RingRule*>> objects;
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return {};
    if (objects.empty())
        for (const RingRule& rule : kRingRules) objects.push_back({Call(any, "asset_get_index", rule.object).Real(), &rule});
    std::vector<Ring> rings;
    // A following circle: the head keeps out of its outer circle (twice its radius, the head's box
    // measured), the hard body inside its inner circle, which leans towards the head (or away).
    for (const char* name : {"obj_circ_follows_soft", "obj_circ_follows_soft180"})
        for (CInstance* circle : InstancesOf(game, int32_t(Call(any, "asset_get_index", name).Real()))) {
            const double rad = Self_Real(circle, slot::rad), dir = Self_Real(circle, slot::dir) * 3.14159265358979 / 180.0;
            if (hardBody)
                rings.push_back({{circle->x + std::cos(dir) * rad, circle->y - std::sin(dir) * rad}, rad, Keep::Inside});
            else
                rings.push_back({{circle->x, circle->y}, rad * 2.0 + kHeadHalf, Keep::Outside});
        }
    // The new-game-plus small ring carries an inner circle of half its radius that the hard body
    // must keep inside as well.
    if (hardBody)
        for (CInstance* ring : InstancesOf(game, int32_t(Call(any, "asset_get_index", "obj_small_lethal_circ_ngp").Real())))
            rings.push_back({{Self_Real(ring, slot::xx), Self_Real(ring, slot::qm)}, Self_Real(ring, slot::rad_2), Keep::Inside});
    for (const auto& [object, rule] : objects) {
        const Keep keep = hardBody ? rule->hardBody : rule->head;
        if (object < 0 || keep == Keep::Any) continue;
        for (CInstance* ring : InstancesOf(game, int32_t(object))) {
            Point at = {ring->x, ring->y};
            // The lethal circle rides on the head: it is where the head has just been placed.
            CInstance* head = game.Find(obj::obj_player);
            if (int32_t(object) == obj::obj_lethal_circle && head && RidesOnTheHead(ring, head)) at = {head->x, head->y};
            rings.push_back({at, Self_Real(ring, slot::rad), keep, double(ring->id)});
        }
    }
    return rings;
}

// What the player sees: the harm round each body (the head's, the hard body's), the hazards and the
// prey. A player that reacts late acts on what it saw a reaction time ago; while it steps, the
// reads below give that.
// The places the head goes to, by kind.
enum Target { PowerUps, Rails, PaintPaths, Walls, TurtleQuarters, Pawns, kTargetKinds };

// A person knows a rail's head waits to be pushed back by having seen it stop (rail_sight.h).
rail_sight::RailsSeen g_railsSeen;
std::vector<Point> RailTargets(GameChild& game) { return g_style.onScreenOnly ? g_railsSeen.Waiting() : RailHeads(game); }

std::vector<Point> PowerUpPlaces(GameChild& game)
{
    std::vector<Point> places;
    for (CInstance* powerUp : InstancesOf(game, obj::obj_ghostbody_powerup)) places.push_back({powerUp->x, powerUp->y});
    return places;
}

// An aiming turret's warning line, drawn from the turret to the body its shot will be fired at.
struct Aim {
    Point from, to;
    int32_t body;  // the object of the body the line ends on
};
std::vector<Aim> AimsNow(GameChild& game)
{
    std::vector<Aim> aims;
    for (CInstance* turret : InstancesOf(game, obj::obj_aim_multi)) {
        if (Self_Real(turret, slot::attack) < 0.5 || Self_Real(turret, slot::warning) < 0.5) continue;
        if (CInstance* target = game.Find(int32_t(Self_Real(turret, slot::player))))
            aims.push_back({{turret->x, turret->y}, {target->x, target->y}, target->objectIndex});
    }
    return aims;
}

struct Sight {
    std::vector<Danger> dangers[2];
    std::vector<Ring> rings[2];
    std::vector<Hazard> hazards;
    std::vector<Point> prey;
    std::vector<Point> targets[kTargetKinds];
    std::vector<Aim> aims;
    std::vector<electric_fences::ArmedFence> fences;
    bool wideCircle = false;  // the wide lethal circle is drawn
};
const Sight* g_seen = nullptr;
// A person knows the fences and the wide lethal circle as it saw them a reaction time ago; the
// undrawn walks' player reads them as they are.
bool FencesAndCircleSeenLate() { return g_seen && g_style.onScreenOnly; }

// What the screen shows: view 0 (the room where no view is on), and of the instances the visible.
struct Screen {
    double left, top, right, bottom;
    bool Shows(Point at, double reach = 0) const
    {
        return at.x + reach >= left && at.x - reach <= right && at.y + reach >= top && at.y - reach <= bottom;
    }
};
Screen ScreenNow(CInstance* any)
{
    const CGameRoom* room = Room_Current();
    if (!room || !room->viewsEnabled)
        return {0, 0, Builtin_Real(any, var::room_width), Builtin_Real(any, var::room_height)};
    const auto view = [&](const GameLinkName& variable) { return Builtin_Real(any, variable, Element(0)); };
    const double x = view(var::view_xview), y = view(var::view_yview);
    return {x, y, x + view(var::view_wview), y + view(var::view_hview)};
}
// A thing followed by its instance's id is drawn only while that instance is visible.
bool Drawn(double key)
{
    if (key < 0) return true;
    CInstance* instance = Instance_FindById(int32_t(key));
    return !instance || Builtin_Real(instance, var::visible) > 0.5;
}
// How far past the screen's edge a thing may stand and still show a part of itself.
constexpr double kShownReach = 32.0;

// A player that knows only the screen keeps of each sight what is drawn inside the view.
void KeepWhatTheScreenShows(GameChild& game, Sight& sight)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return;
    const Screen screen = ScreenNow(any);
    const auto hidden = [&](Point at) { return !screen.Shows(at, kShownReach); };
    for (auto& dangers : sight.dangers)
        dangers.erase(std::remove_if(dangers.begin(), dangers.end(),
                                     [&](const Danger& d) { return !screen.Shows(d.at, d.reach) || !Drawn(d.key); }),
                      dangers.end());
    sight.hazards.erase(std::remove_if(sight.hazards.begin(), sight.hazards.end(), [&](const Hazard& h) { return !Drawn(h.key); }),
                        sight.hazards.end());
    sight.prey.erase(std::remove_if(sight.prey.begin(), sight.prey.end(), hidden), sight.prey.end());
    sight.aims.erase(std::remove_if(sight.aims.begin(), sight.aims.end(), [&](const Aim& aim) { return hidden(aim.from); }),
                     sight.aims.end());
    for (auto& targets : sight.targets) targets.erase(std::remove_if(targets.begin(), targets.end(), hidden), targets.end());
}

Sight SightNow(GameChild& game)
{
    Sight sight{{DangersNow(game, false, true), DangersNow(game, true, true)},
                {RingsNow(game, false), RingsNow(game, true)},
                HazardsNow(game),
                PreyPlacesNow(game),
                {PowerUpPlaces(game), RailTargets(game), PaintPathTargets(game), WallTargets(game, g_style.onScreenOnly), TurtleTargets(game),
                 PawnTargets(game)},
                AimsNow(game),
                electric_fences::ArmedNow(game, g_style.onScreenOnly),
                wide_lethal_circle::Present(game)};
    if (g_style.onScreenOnly) KeepWhatTheScreenShows(game, sight);
    return sight;
}

// The screen as it is in the frame being played (a person's view of what moves).
Screen g_screenNow{};

// A person who knows only the screen remembers the walls it has seen drawn once the view has moved
// on from them (a view that follows the body in a larger room), until it sees them painted.
std::vector<Point> g_wallsSeen;

// How long a person sees no new wall come before taking the layer's walls as all come.
constexpr double kSecondsWithoutNewWalls = 0.5;

// The walls a person has seen come in: the running layer's records seen drawn, and the frames since
// one last came onto a part of the screen already shown (one that comes into view as the view
// moves on is no new wall).
struct WallArrivals {
    int32_t layer = -1;
    std::vector<bool> seen;
    int framesQuiet = 0;
    int framesToWait = 0;
    Screen before{};

    void Frame(GameChild& game)
    {
        CInstance* running = RunningLayer(game);
        CInstance* any = game.Find(obj::obj_globalvars);
        if (!running || !any) {
            layer = -1;
            return;
        }
        const Screen screen = ScreenNow(any);
        if (running->id != layer) {
            layer = running->id;
            seen.clear();
            framesQuiet = 0;
            framesToWait = int(std::lround(kSecondsWithoutNewWalls * Builtin_Real(any, var::room_speed)));
            before = screen;
        }
        const std::vector<Record> records = RecordsOf(running);
        seen.resize(records.size(), false);
        bool came = false;
        for (size_t i = 0; i < records.size(); ++i) {
            if (seen[i] || !DrawnNow(running, records[i], int(i))) continue;
            seen[i] = true;
            came = came || before.Shows(Centre(records[i]));
        }
        framesQuiet = came ? 0 : framesQuiet + 1;
        before = screen;
    }
};
WallArrivals g_wallArrivals;

bool NewWallsStillComing() { return g_wallArrivals.layer < 0 || g_wallArrivals.framesQuiet < g_wallArrivals.framesToWait; }

// A player who reacts late goes only for the places it has seen: of the places there now, those
// it saw a reaction time ago. A rail's head and a turtle move: once seen, they are followed. What
// it has painted or taken itself it knows at once.
std::vector<Point> Seen(Target kind, const std::vector<Point>& now)
{
    if (!g_seen) return now;
    if (kind == Rails || kind == TurtleQuarters) {
        if (g_seen->targets[kind].empty()) return {};
        if (!g_style.onScreenOnly) return now;
        // A person follows those it sees on the screen now.
        std::vector<Point> shown;
        for (const Point& place : now)
            if (g_screenNow.Shows(place, kShownReach)) shown.push_back(place);
        return shown;
    }
    const auto near = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) <= kGlideStep; };
    std::vector<Point> known = g_seen->targets[kind];
    if (kind == Walls && g_style.onScreenOnly) {
        for (const Point& place : known)
            if (std::none_of(g_wallsSeen.begin(), g_wallsSeen.end(), [&](Point then) { return then.x == place.x && then.y == place.y; }))
                g_wallsSeen.push_back(place);
        known = g_wallsSeen;
    }
    std::vector<Point> seen;
    for (const Point& place : now)
        if (std::any_of(known.begin(), known.end(), [&](Point then) { return near(then, place); })) seen.push_back(place);
    return seen;
}

// What a player who reacts late expects now of what it saw `frames` ago: each danger and hazard
// seen then, and where its motion over the `frames` before that would carry it since, and halfway
// (a person sees a line turn or a shot fly and keeps out of where it is going).
double AngleStep(double from, double to) { return std::remainder(to - from, 360.0); }

template <typename Thing, typename Move>
std::vector<Thing> Expected(const std::vector<Thing>& seen, const std::vector<Thing>& before, Move move)
{
    std::vector<Thing> expected = seen;
    for (const Thing& thing : seen) {
        if (thing.key == kNoKey) continue;
        const auto earlier = std::find_if(before.begin(), before.end(), [&](const Thing& t) { return t.key == thing.key; });
        if (earlier == before.end()) continue;
        for (double share : {0.5, 1.0}) expected.push_back(move(thing, *earlier, share));
    }
    return expected;
}

// A homing shot seen at `now` going at its pace comes that far in the time, straight at the head.
Point HomedAhead(Point now, double way, Point head)
{
    const double gap = std::hypot(head.x - now.x, head.y - now.y);
    if (gap <= 0) return now;
    way = std::min(way, gap);
    return {now.x + (head.x - now.x) / gap * way, now.y + (head.y - now.y) / gap * way};
}
// The shares of the time at which a person places a homing shot on its way (near enough together
// that the shot's reach covers the way between).
constexpr double kHomingShares[] = {0.25, 0.5, 0.75, 1.0};

// Where a ring seen at three moments, each half a reaction time after the one before, has gone in
// the reaction time since: a ring that turns round a centre (through the three places) goes on
// turning as far as it turned between the first and the last; one going straight goes on straight.
// A person watching a ring circle the room follows the circle, not the line it last took.
constexpr double kLongestOrbit = 4000.0;
Point Carried(Point first, Point middle, Point last)
{
    const Point straight = {last.x + (last.x - first.x), last.y + (last.y - first.y)};
    const double ax = middle.x - first.x, ay = middle.y - first.y, bx = last.x - first.x, by = last.y - first.y;
    const double cross = 2.0 * (ax * by - ay * bx);
    if (std::fabs(cross) < 1e-6) return straight;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    const Point centre = {first.x + (by * a2 - ay * b2) / cross, first.y + (ax * b2 - bx * a2) / cross};
    const double radius = std::hypot(last.x - centre.x, last.y - centre.y);
    if (radius > kLongestOrbit) return straight;
    const double turned = std::remainder(std::atan2(last.y - centre.y, last.x - centre.x) - std::atan2(first.y - centre.y, first.x - centre.x),
                                         2.0 * 3.14159265358979);
    const double angle = std::atan2(last.y - centre.y, last.x - centre.x) + turned;
    return {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
}

// `frames`: the reaction time, over which a homing shot seen comes at the head.
Sight ExpectedSight(const Sight& seen, const Sight& middle, const Sight& before, std::optional<Point> head, int frames)
{
    Sight expected = seen;
    // A ring that moves is expected where its motion has carried it: a body keeps inside the ring
    // there, and out of it both there and where it was seen.
    for (int body = 0; body < 2; ++body) {
        std::vector<Ring> rings;
        for (const Ring& ring : seen.rings[body]) {
            const auto same = [&](const Ring& r) { return ring.key != kNoKey && r.key == ring.key; };
            const auto halfway = std::find_if(middle.rings[body].begin(), middle.rings[body].end(), same);
            const auto earlier = std::find_if(before.rings[body].begin(), before.rings[body].end(), same);
            if (halfway == middle.rings[body].end() || earlier == before.rings[body].end()) {
                rings.push_back(ring);
                continue;
            }
            Ring ahead = ring;
            ahead.at = Carried(earlier->at, halfway->at, ring.at);
            rings.push_back(ahead);
            if (ring.keep == Keep::Outside) rings.push_back(ring);
        }
        expected.rings[body] = rings;
    }
    const auto moveDanger = [](const Danger& now, const Danger& then, double share) {
        Danger ahead = now;
        ahead.at = {now.at.x + (now.at.x - then.at.x) * share, now.at.y + (now.at.y - then.at.y) * share};
        return ahead;
    };
    for (int body = 0; body < 2; ++body) {
        std::vector<Danger> flying, homing;
        for (const Danger& danger : seen.dangers[body]) (danger.homesOnTheHead && head ? homing : flying).push_back(danger);
        expected.dangers[body] = Expected(flying, before.dangers[body], moveDanger);
        for (const Danger& shot : homing) {
            expected.dangers[body].push_back(shot);
            for (double share : kHomingShares) {
                Danger ahead = shot;
                ahead.at = HomedAhead(shot.at, shot.pace * frames * share, *head);
                expected.dangers[body].push_back(ahead);
            }
        }
    }
    expected.hazards = Expected(seen.hazards, before.hazards, [](const Hazard& now, const Hazard& then, double share) {
        Hazard ahead = now;
        ahead.origin = {now.origin.x + (now.origin.x - then.origin.x) * share, now.origin.y + (now.origin.y - then.origin.y) * share};
        ahead.angle = now.angle + AngleStep(then.angle, now.angle) * share;
        return ahead;
    });
    return expected;
}

std::vector<Danger> Dangers(GameChild& game, bool hardBody)
{
    return g_seen ? g_seen->dangers[hardBody] : DangersNow(game, hardBody);
}
std::vector<Ring> RingsFor(GameChild& game, bool hardBody) { return g_seen ? g_seen->rings[hardBody] : RingsNow(game, hardBody); }
std::vector<Hazard> HazardsPresent(GameChild& game) { return g_seen ? g_seen->hazards : HazardsNow(game); }
std::vector<Point> PreyPlaces(GameChild& game) { return g_seen ? g_seen->prey : PreyPlacesNow(game); }

bool OnTheWrongSide(const std::vector<Ring>& rings, Point at)
{
    for (const Ring& ring : rings) {
        const double distance = std::hypot(at.x - ring.at.x, at.y - ring.at.y);
        if (ring.keep == Keep::Inside ? distance > ring.rad - kRingMargin : distance < ring.rad + kRingMargin) return true;
    }
    return false;
}

bool Endangered(GameChild& game, const std::vector<Danger>& dangers, const std::vector<Hazard>& hazards,
                const std::vector<Ring>& rings, Point at, bool hardBody)
{
    const bool seenLate = FencesAndCircleSeenLate();
    if (OnTheWrongSide(rings, at)) return true;
    if (seenLate ? electric_fences::InAFiringBand(g_seen->fences, at) : electric_fences::InAFiringBand(game, at, g_style.onScreenOnly))
        return true;
    if ((!seenLate || g_seen->wideCircle) &&
        (hardBody ? wide_lethal_circle::EndangersHardBody(game, at) : wide_lethal_circle::EndangersWithHead(game, at)))
        return true;
    for (const Hazard& hazard : hazards)
        if (Touches(game, hazard, at)) return true;
    for (const Danger& danger : dangers)
        if (std::fabs(danger.at.x - at.x) < danger.reach && std::fabs(danger.at.y - at.y) < danger.reach &&
            std::hypot(danger.at.x - at.x, danger.at.y - at.y) < danger.reach)
            return true;
    return false;
}

// No shot, hazard or ring harms the body at that point.
bool SafeFor(GameChild& game, CInstance* body, Point at)
{
    const bool hardBody = body->objectIndex == obj::obj_gelShape_2;
    return !Endangered(game, Dangers(game, hardBody), HazardsPresent(game), RingsFor(game, hardBody), at, hardBody);
}

// How far a body goes in a frame: a glide step, or at a person's pace the body's own speed (the
// game's step of a held key).
double GlideStep(CInstance* body)
{
    return g_style.personsPace ? held_keys::Step(body) : kGlideStep;
}

// A person steers the head with W, A, S and D: the keys held in the frame to come, and whether the
// head was steered for it (a head not steered has every key up).
held_keys::HeldKeys g_headKeys(held_keys::kWasd);
bool g_headSteered = false;

// The head steered by its keys towards the point, one frame's step as the game moves a held key;
// true when it is there. A way whose step would end in danger is not held: of the eight ways (and
// none), the one whose step, or two steps where no step is safe, lands safe nearest the point.
bool SteerHead(GameChild& game, CInstance* head, Point to, const std::vector<Ring>& rings)
{
    using held_keys::Way;
    const double glide = GlideStep(head);
    const double distance = std::hypot(to.x - head->x, to.y - head->y);
    const std::vector<Danger> dangers = Dangers(game, false);
    const std::vector<Hazard> hazards = HazardsPresent(game);
    const auto safe = [&](Point at) { return !Endangered(game, dangers, hazards, rings, at, false); };
    g_headSteered = true;
    const Way straight = held_keys::Towards(head, to, glide);
    if (safe(held_keys::Landing(head, straight, glide))) {
        g_headKeys.Hold(game, straight);
        return distance <= glide;
    }
    Way best;
    double bestLeft = safe({head->x, head->y}) ? distance : 1e12;
    for (double steps : {1.0, 2.0}) {
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) {
                const Point landing = held_keys::Landing(head, {x, y}, glide * steps);
                const double left = std::hypot(to.x - landing.x, to.y - landing.y);
                if ((x != 0 || y != 0) && left < bestLeft && safe(landing)) {
                    best = {x, y};
                    bestLeft = left;
                }
            }
        if (bestLeft < 1e12) break;
    }
    g_headKeys.Hold(game, best);
    return false;
}

// Moves the head at most one glide step towards the point; true when it is there. Rooms larger
// than their view keep the head inside the view, which follows it: a longer jump would be undone.
// A step that would end in danger is not taken: of the places one glide step around the head (and
// the head's own), the safe one nearest the point is taken instead.
bool Glide(GameChild& game, CInstance* head, Point to)
{
    const bool hardBody = head->objectIndex == obj::obj_gelShape_2;
    const std::vector<Ring> rings = RingsFor(game, hardBody);
    // A body carried out of the ring it must keep inside goes back towards the ring's middle first.
    for (const Ring& ring : rings)
        if (ring.keep == Keep::Inside && OnTheWrongSide({ring}, {head->x, head->y})) to = ring.at;
    if (g_style.personsPace && head->objectIndex == obj::obj_player) return SteerHead(game, head, to, rings);
    const double dx = to.x - head->x, dy = to.y - head->y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double glide = GlideStep(head);
    const Point step = distance <= glide ? to : Point{head->x + dx / distance * glide, head->y + dy / distance * glide};
    const std::vector<Danger> dangers = Dangers(game, hardBody);
    const std::vector<Hazard> hazards = HazardsPresent(game);
    if (!Endangered(game, dangers, hazards, rings, step, hardBody)) {
        Place(head, step);
        return distance <= glide;
    }
    // Places off the room are pulled back into it (the head would be).
    const double width = Builtin_Real(head, var::room_width), height = Builtin_Real(head, var::room_height);
    const auto inside = [&](Point at) {
        return Point{std::clamp(at.x, kEdgeMargin, width - kEdgeMargin), std::clamp(at.y, kEdgeMargin, height - kEdgeMargin)};
    };
    Point best = {head->x, head->y};
    double bestLeft = Endangered(game, dangers, hazards, rings, best, hardBody) ? 1e12 : distance;
    for (double reach : {glide, 2 * glide}) {
        for (int turn = 0; turn < 16; ++turn) {
            const double angle = turn * 3.14159265358979 / 8;
            const Point aside = inside({head->x + std::cos(angle) * reach, head->y + std::sin(angle) * reach});
            const double left = std::hypot(to.x - aside.x, to.y - aside.y);
            if (left < bestLeft && !Endangered(game, dangers, hazards, rings, aside, hardBody)) {
                best = aside;
                bestLeft = left;
            }
        }
        if (bestLeft < 1e12) break;
    }
    Place(head, best);
    return false;
}

Point Nearest(const std::vector<Point>& places, Point to)
{
    return *std::min_element(places.begin(), places.end(), [&](Point a, Point b) {
        return std::hypot(a.x - to.x, a.y - to.y) < std::hypot(b.x - to.x, b.y - to.y);
    });
}

// The views follow their object in the frame's drawing stage, which the child does not run: a room
// larger than its view would keep the head inside a view that never moves. The follow is done here
// instead (the port scale the drawing stage keeps is left as it was).
void FollowWithViews()
{
    CGameRoom* room = Room_Current();
    if (!room) return;
    RoomRenderState& render = RoomRender_State();
    const RoomRenderState kept = render;
    Room_UpdateViews(*room, 1920, 1080);
    render = kept;
}

class Player {
public:
    // A player that wanders goes round the room's corners when there is nothing to paint (a room
    // that asks the head to travel).
    // A player that reacts late sees the harm and the prey as they were `reactionFrames` ago.
    Player(GameChild& game, bool wanders, int reactionFrames = 0)
        : m_game(game), m_wanders(wanders), m_reactionFrames(reactionFrames)
    {
    }

    // One frame of play.
    void Step()
    {
        Act();
        PointAtChapterThreeLevel(m_game);
        m_game.RunFrames(1);
        FollowWithViews();
    }

    // The moves of one frame, made before the frame runs.
    void Act()
    {
        if (g_style.onScreenOnly) {
            g_wallArrivals.Frame(m_game);
            m_spitters.Look(m_game);
            g_railsSeen.Frame(m_game);
        }
        if (m_reactionFrames > 0) {
            // The sights of the last two reaction times: what was seen a reaction time ago, and how
            // it had moved over the reaction time before.
            m_seen.push_back(SightNow(m_game));
            while (int(m_seen.size()) > 2 * m_reactionFrames + 1) m_seen.pop_front();
            const size_t last = m_seen.size() - 1, then = last >= size_t(m_reactionFrames) ? last - size_t(m_reactionFrames) : 0;
            const size_t before = then >= size_t(m_reactionFrames) ? then - size_t(m_reactionFrames) : 0;
            const size_t middle = (then + before) / 2;
            std::optional<Point> head;
            if (CInstance* body = m_game.Find(obj::obj_player)) head = Point{body->x, body->y};
            m_expected = ExpectedSight(m_seen[then], m_seen[middle], m_seen[before], head, m_reactionFrames);
            g_seen = &m_expected;
        }
        if (CInstance* any = m_game.Find(obj::obj_globalvars)) g_screenNow = ScreenNow(any);
        g_headSteered = false;
        Decide();
        // A head not steered for this frame has its keys let go.
        if (!g_headSteered) g_headKeys.Release(m_game);
        g_seen = nullptr;
    }

    // The head leaves the running layer's records drawn as walls to the walk it plays in, and goes
    // to the place the walk asks it to, if any.
    bool leavesDrawnWalls = false;
    std::optional<Point> askedPlace;

private:
    void Decide()
    {
        CInstance* head = m_game.Find(obj::obj_player);
        if (head && (StateIs("active") || m_wanders)) {
            // A power-up first: it brings the second body in.
            std::vector<Point> targets = Seen(Target::PowerUps, PowerUpPlaces(m_game));
            // Where the second body is held on the head (the first tutorials), the head itself
            // carries it onto the rails and the enemies; elsewhere the second body goes free.
            // (The hard body is one of the second body's kind, steered by the same keys.)
            CInstance* ghost = m_game.Find(obj::obj_player2);
            if (ghost && ghost->objectIndex != obj::obj_player2) ghost = nullptr;
            if (g_style.onScreenOnly) {
                m_ghostHeld.Look(head, ghost, ghost && g_screenNow.Shows({ghost->x, ghost->y}));
                g_ghostSeenHeld = m_ghostHeld.Held();
            }
            const bool secondOnHead = SecondBodyHeld();
            // A rail that has reached its far end is pushed back by the second body on its head.
            const std::vector<Point> rails = Seen(Target::Rails, RailTargets(m_game));
            if (targets.empty() && secondOnHead) targets = rails;
            if (targets.empty() && secondOnHead) targets = PreyPlaces(m_game);
            if (targets.empty()) targets = Seen(Target::PaintPaths, PaintPathTargets(m_game));
            if (targets.empty()) targets = Seen(Target::Walls, WallTargets(m_game, false, leavesDrawnWalls));
            for (const Point& quarter : Seen(Target::TurtleQuarters, TurtleTargets(m_game))) targets.push_back(quarter);
            for (const Point& pawn : Seen(Target::Pawns, PawnTargets(m_game))) targets.push_back(pawn);
            if (targets.empty() && m_wanders) targets = Corners(head);
            // A person who has seen nothing left to do for a while in a level still in play looks
            // round the room: a view that follows the body shows the rest of a larger room, towards
            // its far corner. Between two layers the next one's walls are on their way. The corner
            // is kept until the head is there (the view moves as the head goes, and with it which
            // corner is far), then the next far corner is looked at.
            m_idle = targets.empty() ? m_idle + 1 : 0;
            if (!targets.empty()) m_lookingAt.reset();
            if (targets.empty() && g_style.onScreenOnly && StateIs("active") &&
                m_idle > kSecondsBeforeLookingRound * Builtin_Real(head, var::room_speed)) {
                const bool there = m_lookingAt && std::hypot(head->x - m_lookingAt->x, head->y - m_lookingAt->y) <= kCell * 2;
                if (!m_lookingAt || there || ++m_lookFrames > TravelBound()) {
                    m_lookingAt = FarCorner(head, m_lookingAt);
                    m_lookFrames = 0;
                }
                targets = {*m_lookingAt};
            }
            // A person steering the head across a turret's warning line seen ending on it goes on
            // across before anything else.
            const Point awayFromAims = g_style.personsPace ? AwayFromAims(head, m_headDodge) : Point{head->x, head->y};
            const bool dodging = awayFromAims.x != head->x || awayFromAims.y != head->y;
            if (askedPlace) {
                m_goal.reset();
                Glide(m_game, head, *askedPlace);
            } else if (dodging) {
                Glide(m_game, head, awayFromAims);
            } else if (!targets.empty()) {
                if (m_held >= kFramesPerTarget || m_travel >= TravelBound()) {
                    m_held = 0;
                    m_travel = 0;
                    if (m_goal) m_givenUp.push_back(*m_goal);
                    m_goal.reset();
                }
                ChooseGoal(head, targets);
                // A person goes round the walls on the way; the glide steps over them.
                const Point place = g_style.personsPace ? person_route::NextPlace(head, *m_goal, SolidsNow(m_game), GlideStep(head) / 2) : *m_goal;
                const bool there = Glide(m_game, head, place);
                if (there && place.x == m_goal->x && place.y == m_goal->y)
                    ++m_held;
                else
                    ++m_travel;
            } else if (InstancesOf(m_game, obj::obj_lethal_circle).empty()) {
                // With nothing to paint the head still steps out of harm's way (a sweeping line, a
                // ring it must keep inside). A lethal circle riding on the head counts among the
                // hazards but never hurts it: the head would step aside for ever, carrying the
                // circle onto the hard body.
                m_goal.reset();
                Glide(m_game, head, {head->x, head->y});
            }
            KeepSecondBodyFree(m_game, false);
            FightSnakes(m_game);
            CInstance* second = m_game.Find(obj::obj_gelShape_2);
            if (!second) second = m_game.Find(obj::obj_player2);
            // A person steers the ghost with the arrow keys; the glide places it.
            const bool steersGhost = g_style.personsPace && second && second == ghost;
            std::optional<Point> ghostTo;
            if (second && !rails.empty()) {
                if (steersGhost) {
                    if (!secondOnHead) ghostTo = rails.front();
                } else {
                    if (!secondOnHead && second->objectIndex == obj::obj_player2) KeepSecondBodyFree(m_game, true);
                    Place(second, rails.front());
                }
            }
            const std::vector<Point> prey = PreyPlaces(m_game);
            const bool answered = second && second->objectIndex == obj::obj_gelShape_2 && AnswerHardGameEnemies(second);
            if (answered) {
                // The hard body has moved for the enemy that asks it to.
            } else if (!prey.empty() && second && !secondOnHead) {
                if (steersGhost) {
                    ghostTo = Nearest(prey, {second->x, second->y});
                } else {
                    if (second->objectIndex == obj::obj_player2) KeepSecondBodyFree(m_game, true);
                    Place(second, prey.front());
                }
            } else if (second && second->objectIndex == obj::obj_gelShape_2 && rails.empty()) {
                // The hard body paints nothing: it stays where it is unless harm comes near, or a
                // person sees a turret's warning line point at it.
                Glide(m_game, second, AwayFromAims(second, m_dodge));
            }
            if (steersGhost) ghost_keys::Steer(m_game, ghost, ghostTo);
        } else if (g_style.personsPace) {
            ghost_keys::Release(m_game);
        }
    }

    // A body's way across a warning line: the frames it keeps going, which way, and from where it set out.
    struct Dodge {
        int frames = 0;
        Point way{0, 0};
        Point from{0, 0};
    };

    // How far the place is from the nearest aiming turret on the screen but the one at `besides`.
    double NearestOtherTurret(Point at, Point besides) const
    {
        double nearest = 1e12;
        for (CInstance* turret : InstancesOf(m_game, obj::obj_aim_multi))
            if ((turret->x != besides.x || turret->y != besides.y) &&
                (!g_style.onScreenOnly || g_screenNow.Shows({turret->x, turret->y}, kShownReach)))
                nearest = std::min(nearest, std::hypot(turret->x - at.x, turret->y - at.y));
        return nearest;
    }

    // A person who sees a turret's warning line end on a body keeps that body going across the line
    // until well after the shot, which flies to where the body was as it fired, has gone by. The
    // body goes the way across the line that has more of the room, not towards another aiming turret, and
    // keeps it; back the other way from the room's edge. Each body knows a line seen ending on it
    // (the hard body, which a person may have moved since, also one that ends where it stands).
    // The head, which moves on in a reaction time, once it has gone as far as a dodge goes, dodges
    // a turret that aims at it again anew from where it stands.
    Point AwayFromAims(CInstance* body, Dodge& dodge)
    {
        int& frames = dodge.frames;
        Point& way = dodge.way;
        const Point at = {body->x, body->y};
        const bool head = body->objectIndex == obj::obj_player;
        if (head && frames > 0 && std::hypot(at.x - dodge.from.x, at.y - dodge.from.y) >= kDodgeReach) frames = 0;
        if (g_seen && g_style.onScreenOnly)
            for (const Aim& aim : g_seen->aims) {
                if (aim.body != body->objectIndex && (head || std::hypot(aim.to.x - at.x, aim.to.y - at.y) > kAimedAt)) continue;
                const double dx = aim.to.x - aim.from.x, dy = aim.to.y - aim.from.y, length = std::hypot(dx, dy);
                if (length <= 0) continue;
                if (frames <= 0) {
                    const Point across = {-dy / length, dx / length};
                    const Point middle = {Builtin_Real(body, var::room_width) / 2, Builtin_Real(body, var::room_height) / 2};
                    double side = across.x * (middle.x - at.x) + across.y * (middle.y - at.y) >= 0 ? 1.0 : -1.0;
                    // Not towards another aiming turret, though: its shot would come from too near to dodge.
                    const auto turretRoom = [&](double s) {
                        return NearestOtherTurret({at.x + across.x * s * kDodgeReach, at.y + across.y * s * kDodgeReach}, aim.from);
                    };
                    if (turretRoom(-side) > turretRoom(side) && turretRoom(side) < kDodgeReach) side = -side;
                    way = {across.x * side, across.y * side};
                    dodge.from = at;
                }
                frames = std::max(m_reactionFrames, 1);
            }
        if (frames <= 0) return at;
        --frames;
        // A body that has reached the room's edge on its way across goes back across the other way.
        const double width = Builtin_Real(body, var::room_width), height = Builtin_Real(body, var::room_height);
        const auto atTheEdge = [&](double along, double towards, double size) {
            return (towards < 0 && along <= kEdgeMargin) || (towards > 0 && along >= size - kEdgeMargin);
        };
        if (atTheEdge(at.x, way.x, width) || atTheEdge(at.y, way.y, height)) way = {-way.x, -way.y};
        return {at.x + way.x * kDodgeReach, at.y + way.y * kDodgeReach};
    }

    // The hard game's enemies that ask a way of its own of the hard body: it leads a seeker, keeps
    // near the head under the circle between them, or pushes the spitters home. False when none is
    // there.
    bool AnswerHardGameEnemies(CInstance* hardBody)
    {
        const BodyMoves moves = {[this](CInstance* body, Point to) { return Glide(m_game, body, to); },
                                 [this](CInstance* body, Point at) { return SafeFor(m_game, body, at); }};
        if ((!FencesAndCircleSeenLate() || g_seen->wideCircle) && wide_lethal_circle::KeepHardBodyAway(m_game, hardBody, moves))
            return true;
        if (seeker_lead::SeekersPresent(m_game)) return seeker_lead::LeadSeekers(m_game, hardBody, m_goal, moves);
        if (midpoint_circle::KeepNearTheHead(m_game, hardBody, moves)) return true;
        if (!spitter_push::SpittersLeft(m_game)) return false;
        // The hard body does not destroy the spitters by touch: it pushes them home.
        const bool pushed = g_style.onScreenOnly ? m_spitters.Push(hardBody, moves) : spitter_push::PushSpittersHome(m_game, hardBody, moves);
        if (!pushed) Glide(m_game, hardBody, {hardBody->x, hardBody->y});
        return true;
    }

    // The frames the head may take on its way to a target before it tries another. A head inside a
    // seeker travels at the seeker's pace.
    int TravelBound() const
    {
        if (m_wanders) return kMostWanderFrames;
        const int bound = seeker_lead::SeekersPresent(m_game) ? kMostSeekerTravelFrames : kMostTravelFrames;
        return g_style.personsPace ? bound * kPersonsTravelFactor : bound;
    }

    // The head keeps its goal while it is still to be reached; then it takes the nearest target it
    // has not given up on (a target it could not reach in time is tried again once every other
    // has been, or once one more is done).
    void ChooseGoal(CInstance* head, const std::vector<Point>& targets)
    {
        if (targets.size() < m_targetsBefore) m_givenUp.clear();
        m_targetsBefore = targets.size();
        const auto same = [](Point a, Point b) { return a.x == b.x && a.y == b.y; };
        if (m_goal && std::any_of(targets.begin(), targets.end(), [&](Point t) { return same(t, *m_goal); })) return;
        // A person follows a goal that moves (a turtle's quarter) as the same goal, and gives it up
        // when it stays out of reach for the time a way may take.
        const auto followed = [&](Point t) { return std::hypot(t.x - m_goal->x, t.y - m_goal->y) <= kFollowedGoalStep; };
        if (m_goal && g_style.personsPace) {
            const auto moved = std::find_if(targets.begin(), targets.end(), followed);
            if (moved != targets.end()) {
                m_goal = *moved;
                return;
            }
        }
        const auto givenUp = [&](Point t) {
            return std::any_of(m_givenUp.begin(), m_givenUp.end(),
                               [&](Point g) { return g_style.personsPace ? std::hypot(g.x - t.x, g.y - t.y) <= kGivenUpReach : same(g, t); });
        };
        if (std::all_of(targets.begin(), targets.end(), givenUp)) m_givenUp.clear();
        double nearest = 0;
        m_goal.reset();
        m_held = 0;
        m_travel = 0;
        for (const Point& target : targets) {
            const double distance = std::hypot(target.x - head->x, target.y - head->y);
            if (givenUp(target) || (m_goal && distance >= nearest)) continue;
            m_goal = target;
            nearest = distance;
        }
    }

    // Points far out beyond each corner of the room: the head goes as far as the room lets it (a
    // room whose view opens out as the head travels lets it leave the room).
    static std::vector<Point> Corners(CInstance* any)
    {
        const double width = Builtin_Real(any, var::room_width), height = Builtin_Real(any, var::room_height);
        const double reachX = width * kFarOut, reachY = height * kFarOut;
        return {{-reachX, -reachY}, {width + reachX, -reachY}, {width + reachX, height + reachY}, {-reachX, height + reachY}};
    }

    // Of the room's four corner cells, the one farthest from the middle of the screen (other than
    // the one looked at last).
    static Point FarCorner(CInstance* any, std::optional<Point> last)
    {
        const double width = Builtin_Real(any, var::room_width), height = Builtin_Real(any, var::room_height);
        const double in = kCell * 1.5;
        const Screen screen = ScreenNow(any);
        const Point middle = {(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};
        Point far = middle;
        for (const Point corner : {Point{in, in}, Point{width - in, in}, Point{width - in, height - in}, Point{in, height - in}})
            if ((!last || corner.x != last->x || corner.y != last->y) &&
                std::hypot(corner.x - middle.x, corner.y - middle.y) > std::hypot(far.x - middle.x, far.y - middle.y))
                far = corner;
        return far;
    }

    GameChild& m_game;
    bool m_wanders;
    int m_reactionFrames;
    std::deque<Sight> m_seen;
    Sight m_expected;
    std::optional<Point> m_goal;
    std::vector<Point> m_givenUp;
    size_t m_targetsBefore = 0;
    int m_held = 0;
    int m_travel = 0;
    ghost_keys::HeldOnHead m_ghostHeld{std::max(m_reactionFrames, 1)};
    spitter_push::SpitterSight m_spitters{std::max(m_reactionFrames, 1)};
    Dodge m_dodge;      // the hard body's (or the ghost's) way across a warning line seen
    Dodge m_headDodge;  // the same for the head
    int m_idle = 0;  // frames in a row with nothing seen to do
    std::optional<Point> m_lookingAt;  // the corner a person looks round towards
    int m_lookFrames = 0;
};

// Where the first unpainted wall, the bodies, the rails and the view are, and of the running
// layer's unpainted records how many wait for their group to open and how many are outside the
// view (a wall outside the view is neither drawn nor painted): what a failure's message shows.
std::string WhyUnpainted(GameChild& game)
{
    CInstance* layer = RunningLayer(game);
    if (!layer) return "no running layer";
    int closed = 0, hidden = 0, waiting = 0;
    const std::vector<Record> records = RecordsOf(layer);
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].painted || !Counted(records[i])) continue;
        ++waiting;
        const std::optional<double> open = ElementOf(layer, slot::group_active, int(records[i].group));
        if (!open || *open < 0.5) ++closed;
        if (ListValue(layer, Self_Real(layer, slot::draw), int(i)) < 0.5) ++hidden;
    }
    std::string first;
    for (const Record& record : records)
        if (!record.painted && Counted(record)) {
            first = "the first at " + std::to_string(int(record.x)) + "," + std::to_string(int(record.y));
            break;
        }
    CInstance* head = game.Find(obj::obj_player);
    if (head) first += ", the head at " + std::to_string(int(head->x)) + "," + std::to_string(int(head->y));
    CInstance* second = game.Find(obj::obj_player2);
    if (second)
        first += ", the second body at " + std::to_string(int(second->x)) + "," + std::to_string(int(second->y)) + " " +
                 game_test::ValueText(Self_Cell(second, slot::state));
    first += RailReport(game);
    first += ", the view from " + std::to_string(int(Builtin_Real(layer, var::view_xview, Element(0)))) + "," +
             std::to_string(int(Builtin_Real(layer, var::view_yview, Element(0))));
    return first + ": " + std::to_string(waiting) + " in the running layer, " + std::to_string(closed) + " of a closed group, " +
           std::to_string(hidden) + " not shown";
}

// Where the head was and the three instances nearest it (object and distance): what a death's
// report shows.
std::string NearestTo(GameChild& game, Point at)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return "";
    constexpr double kAll = -3;
    std::vector<std::pair<double, CInstance*>> near;
    const int count = int(Call(any, "instance_number", kAll).Real());
    for (int n = 0; n < count; ++n) {
        CInstance* instance = Instance_FindById(int32_t(Call(any, "instance_find", kAll, n).Real()));
        if (!instance) continue;
        const std::string name = game_test::ValueText(Call(any, "object_get_name", instance->objectIndex).value);
        // The head's own parts and the paint's particles are always near it.
        bool part = false;
        for (const char* word : {"body", "layer", "article", "trail", "controller", "obj_player", "Shape_2", "bgCircles"})
            part = part || name.find(word) != std::string::npos;
        if (!part) near.push_back({std::hypot(instance->x - at.x, instance->y - at.y), instance});
    }
    const size_t shown = std::min<size_t>(3, near.size());
    std::partial_sort(near.begin(), near.begin() + long(shown), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string report = std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + ", nearest";
    for (size_t k = 0; k < shown; ++k)
        report += " " + game_test::ValueText(Call(any, "object_get_name", near[k].second->objectIndex).value) + " " +
                  std::to_string(int(near[k].first));
    // The pool's shots are no instances of their own.
    std::optional<double> nearestShot;
    for (const Shot& shot : ShotsWithTypes(game)) {
        const double distance = std::hypot(shot.at.x - at.x, shot.at.y - at.y);
        if (!nearestShot || distance < *nearestShot) nearestShot = distance;
    }
    if (nearestShot) report += ", the nearest shot " + std::to_string(int(*nearestShot));
    return report;
}

}  // namespace

CInstance* RunningLayer(GameChild& game)
{
    CInstance* level = game.Find(obj::obj_level_controller);
    if (!level) return nullptr;
    const ScriptValue& layer = Self_Cell(level, slot::wall_controller);
    if (!layer.Is(ValueKind::Real)) return nullptr;
    const std::optional<double> id = ElementOf(level, slot::current_wall, int(layer.real));
    if (!id) return nullptr;
    CInstance* controller = Instance_FindById(int32_t(*id));
    return controller && controller->objectIndex == obj::obj_wall_controller ? controller : nullptr;
}

void FollowViews() { FollowWithViews(); }

void TapKey(GameChild& game, int32_t key)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    if (any) Call(any, "keyboard_key_press", key);
    game.RunFrames(1);
    if (any) Call(any, "keyboard_key_release", key);
    game.RunFrames(1);
}

bool WaitForActive(GameChild& game, int frameBound)
{
    for (int frame = 0; frame < frameBound && !StateIs("active"); ++frame) game.RunFrames(1);
    return StateIs("active");
}

bool WaitToLeave(GameChild& game, int32_t room, int frameBound)
{
    for (int frame = 0; frame < frameBound && game.CurrentRoom() == room; ++frame) game.RunFrames(1);
    return game.CurrentRoom() != room;
}

LevelRun PlayLevel(GameChild& game, int frameBound, double reactionSeconds, bool asAPerson)
{
    LevelRun run;
    g_style = {asAPerson, asAPerson};
    g_wallsSeen.clear();
    g_wallArrivals = {};
    g_railsSeen.Forget();
    g_ghostSeenHeld = false;
    CInstance* any = game.Find(obj::obj_globalvars);
    Player player(game, false, any ? int(std::lround(reactionSeconds * Builtin_Real(any, var::room_speed))) : 0);
    ThreatWatch watch(game);
    const int32_t room = game.CurrentRoom();
    Point head = {0, 0};
    std::optional<Point> hardBody;
    while (run.frames < frameBound && !Won(game) && game.CurrentRoom() == room) {
        if (StateIs("dead")) {
            ++run.deaths;
            run.lastDeath = "the head at " + NearestTo(game, head);
            if (hardBody) run.lastDeath += ", the hard body at " + NearestTo(game, *hardBody);
            g_headKeys.Release(game);
            TapKey(game, kVkEnter);
            run.frames += 2;
            continue;
        }
        if (CInstance* body = game.Find(obj::obj_player)) head = {body->x, body->y};
        if (CInstance* body = game.Find(obj::obj_gelShape_2)) hardBody = Point{body->x, body->y};
        player.Step();
        watch.Frame();
        ++run.frames;
    }
    g_style = {};
    ghost_keys::Release(game);
    g_headKeys.Release(game);
    run.unfair = watch.Unfair();
    run.firstThreatLayer = watch.FirstThreatLayer();
    run.completed = Won(game) && game.CurrentRoom() == room;
    if (!run.completed)
        run.left = std::to_string(WallsToPaint(game)) + " walls to paint (" + WhyUnpainted(game) + "), " + std::to_string(TurtleTargets(game).size()) +
                   " turtle quarters, enemy_count " +
                   (game.Find(obj::obj_level_controller)
                        ? std::to_string(Self_Real(game.Find(obj::obj_level_controller), slot::enemy_count))
                        : std::string("(no level controller)")) +
                   ", gameState " + game_test::ValueText(Global_Cell(global_slot::gameState)) +
                   (game.CurrentRoom() == room ? "" : ", left the room");
    return run;
}

struct PlayerLeavingWalls::Moves {
    explicit Moves(GameChild& game) : player(game, false) { player.leavesDrawnWalls = true; }
    Player player;
};

PlayerLeavingWalls::PlayerLeavingWalls(GameChild& game) : m_moves(std::make_unique<Moves>(game)) {}

PlayerLeavingWalls::~PlayerLeavingWalls() = default;

void PlayerLeavingWalls::Act(std::optional<Point> headTo)
{
    m_moves->player.askedPlace = headTo;
    m_moves->player.Act();
}

bool LevelWon(GameChild& game) { return Won(game); }

bool PlayOn(GameChild& game, int frameBound)
{
    Player player(game, true);
    const int32_t room = game.CurrentRoom();
    for (int frame = 0; frame < frameBound && game.CurrentRoom() == room; ++frame) {
        if (StateIs("dead") || frame % kFramesBetweenEnters == kFramesBetweenEnters - 1) {
            TapKey(game, kVkEnter);
            continue;
        }
        player.Step();
    }
    return game.CurrentRoom() != room;
}

bool LeaveDownwards(GameChild& game, int frameBound)
{
    const int32_t room = game.CurrentRoom();
    for (int frame = 0; frame < frameBound && game.CurrentRoom() == room; ++frame) {
        if (StateIs("dead")) {
            TapKey(game, kVkEnter);
            continue;
        }
        if (CInstance* head = game.Find(obj::obj_player))
            Glide(game, head, {head->x, Builtin_Real(head, var::room_height) * kFarOut});
        game.RunFrames(1);
        FollowWithViews();
    }
    return game.CurrentRoom() != room;
}

std::vector<Point> WallPlaces(GameChild& game) { return WallTargets(game); }

int WallsToPaint(GameChild& game)
{
    int count = 0;
    for (CInstance* layer : InstancesOf(game, obj::obj_wall_controller))
        for (const Record& record : RecordsOf(layer)) count += !record.painted && Counted(record) ? 1 : 0;
    for (CInstance* wall : InstancesOf(game, obj::obj_wallParent_multi))
        count += Self_Real(wall, slot::painted) > 0.5 || NeverPainted(wall) ? 0 : 1;
    return count;
}

std::string MisplacedWall(GameChild& game)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return "";
    const double width = Builtin_Real(any, var::room_width);
    const double height = Builtin_Real(any, var::room_height);
    auto where = [](const Record& record) {
        return std::to_string(int(record.x)) + "," + std::to_string(int(record.y)) + " (type " +
               std::to_string(int(record.type)) + ")";
    };
    for (CInstance* layer : InstancesOf(game, obj::obj_wall_controller)) {
        std::vector<Record> records = RecordsOf(layer);
        for (size_t a = 0; a < records.size(); ++a) {
            if (!Counted(records[a])) continue;
            const Point centre = Centre(records[a]);
            const double half = HalfSize(records[a]);
            if (centre.x - half < 0 || centre.y - half < 0 || centre.x + half > width || centre.y + half > height)
                return where(records[a]) + " is off the room";
            for (size_t b = a + 1; b < records.size(); ++b) {
                if (Counted(records[b]) && Overlap(records[a], records[b]))
                    return where(records[a]) + " overlaps " + where(records[b]);
            }
        }
    }
    return "";
}

}  // namespace level_play
