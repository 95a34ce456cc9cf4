// Every shipped level, entered and played drawn as a player meets it (every step drawn, the views
// following the body), shows its walls: the walls open at the level's start, and the walls each
// paint opens (a subgroup after its master, the next layer after the layer before), are all on
// the window within five seconds of their opening, each either on it when it opens or brought into
// view as the body goes for walls the window shows (the body goes for no wall it has not seen). In
// a room no bigger than the view no wall is drawn against the window's edge, and the body starts
// whole on the window. The walls of a stage that shows as it opens, and the enemies a layer brings,
// first show whole on the window where the view could show them whole (in a room no bigger than the
// view, every enemy does); a drawn boundary's frame shows in a colour apart from the unpainted
// walls'. What is on the window is read from the drawn frames' pixels, not from the walls' state; a
// table of the levels is printed. The walls of a stage are painted through the game's
// own paint bookkeeping once they have been seen, which opens the next stage; where the next walls
// wait for enemies to be beaten (or for a camera's record, a spitter's, a turtle), the automatic
// player plays on as it wins the levels undrawn, and it keeps the bodies out of harm throughout. Each
// level is walked until the game has no stage left to open in it. The frames run without
// the frame clock's wait: the walls' delays and fades count steps, and every step is drawn, so what
// a player sees after a number of steps is what the window shows here; the window is the smallest
// the options offer, which keeps the drawing cheap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/wall_areas.h"
#include "game/levels/walk_road.h"
#include "graphics/capture.h"
#include "graphics/device_setup.h"
#include "runner/rooms/room.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using autoplayer_kit::Call;
using autoplayer_kit::ElementOf;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// A player must see what there is to paint within this long of its opening.
constexpr double kSecondsToShow = 5.0;
// Rooms that show their level later by their own design: room_trapped1's camera lays a black
// cover over the window that fades over some 30 seconds while its view widens from the body.
const std::map<int32_t, double> kLongerSights = {{game_room::room_trapped1, 40.0}};
// The window is read every this many frames (and at the end of a stage's time).
constexpr int kFramesBetweenLooks = 6;
// The frames a level may take to start (gameState "active").
constexpr int kFramesToStart = 120;
// The frames a level's walk may take, at most (the longest, a fight with spitters, takes some 2,000).
constexpr int kMostFramesPerLevel = 6000;
// Wall records of this type and above stand for enemies, paths and cameras.
constexpr double kFirstUncountedType = 100.0;
// The wall types that stand for an object the spawn makes at the record's place (the triangle prince,
// a still burst, a turtle, a path enemy); the records of the enemy and turret types above, too.
constexpr int kStandInTypes[] = {9, 11, 12, 13};
// The instance an enemy record's spawn made stands within this many pixels of the record's place.
constexpr double kMadeAtTheRecord = 1.0;
// The drawn boundary's frame has faded in (its alpha climbs by hundredths to 1).
constexpr double kFadedIn = 0.99;
constexpr double kCell = 32.0;
// A drawn wall's box on the window: the share of its pixels standing out from the background that
// shows it, filled and drawn as an outline (a one-pixel line round the box), and the fewest such
// pixels.
constexpr double kFilledShare = 0.25;
constexpr double kOutlineShare = 0.03;
// A pixel stands out from the background this far from its colour (the distance of red, green and
// blue); the background is the colour of most of every this many pixels of the window.
constexpr double kContrast = 64.0;
constexpr size_t kGroundSampleStep = 7;
constexpr int kFewestPixels = 6;
// A view turned further than this is named in a failure (the walls' places assume an upright view).
constexpr double kTurned = 0.01;
// While walls of a stage have not shown, the head goes for the walls that have, one after another
// (those nearest an edge of the window beyond which the room goes on first: going for them moves a
// following view the most); the view is given this many frames to follow the body there.
constexpr int kFramesToFollow = 30;
// The seen walls this near (room pixels) the one the head came to are gone for with it.
constexpr double kGoneForAlong = 3 * 32.0;
// A wall drawn nearer the window's edge than this (room pixels) looks cut off by it; the body is
// drawn this far round its head's point.
constexpr double kClearOfTheEdge = 8.0;
constexpr double kBodyReach = 16.0;
// The head gives up a wall it has not come within this many pixels of (or painted) in this many
// frames.
constexpr double kAtALookout = 8.0;
constexpr int kMostFramesToALookout = 120;
// A level whose enemies take the body this often is left.
constexpr int kMostRestarts = 2;
constexpr int32_t kVkEnter = 13;
constexpr double kWindowWidth = 640, kWindowHeight = 360;

using wall_areas::DrawnByTheController;
using wall_areas::kFirstTriangle;
using wall_areas::kLastTriangle;
using wall_areas::kSquare;

struct Box {
    double left, top, right, bottom;
};

// One wall record of a wall controller, as its lists hold it.
struct Wall {
    int index;
    double x, y;
    int type;
    double group;
    bool painted, spawned, outline;
};

double ListValue(CInstance* controller, int32_t list, int index)
{
    return Call(controller, "ds_list_find_value", Self_Real(controller, list), index).Real();
}

std::vector<Wall> WallsOf(CInstance* controller)
{
    std::vector<Wall> walls;
    const int count = int(Call(controller, "ds_list_size", Self_Real(controller, slot::xx)).Real());
    for (int i = 0; i < count; ++i)
        walls.push_back({i, ListValue(controller, slot::xx, i), ListValue(controller, slot::qm, i),
                         int(ListValue(controller, slot::wall_type, i)), ListValue(controller, slot::group, i),
                         ListValue(controller, slot::painted, i) > 0.5, ListValue(controller, slot::spawned, i) > 0.5,
                         ListValue(controller, slot::outline, i) > 0.5});
    return walls;
}

// The room area a wall covers (a record of another kind: its cell).
Box BoxOf(const Wall& wall)
{
    const wall_areas::Area area = wall_areas::AreaOf(wall.type, wall.x, wall.y);
    return {area.left, area.top, area.right, area.bottom};
}


// The walls a player has to paint now: the unpainted walls of the running layer's open groups.
std::vector<Wall> OpenWalls(CInstance* layer, const std::vector<Wall>& walls)
{
    std::vector<Wall> open;
    for (const Wall& wall : walls) {
        if (wall.painted || wall.type >= kFirstUncountedType || !DrawnByTheController(wall.type)) continue;
        const std::optional<double> active = ElementOf(layer, slot::group_active, int(wall.group));
        if (active && *active > 0.5) open.push_back(wall);
    }
    return open;
}

// The frame just drawn, as the window would show it (0xAARRGGBB, rows top-down), and where view 0
// of the room lies on it.
class DrawnFrame {
public:
    explicit DrawnFrame(CInstance* any)
    {
        const DeviceSetupState& setup = DeviceSetup_State();
        m_width = setup.backBufferWidth;
        m_height = setup.backBufferHeight;
        int32_t width = m_width, height = m_height;
        m_pixels = Screen_ReadPixels(m_width, m_height, 0, 0, width, height);
        if (width != m_width || height != m_height || m_pixels.size() != size_t(width) * size_t(height)) m_pixels.clear();
        m_ground = Ground();
        CGameRoom* room = Room_Current();
        if (room && room->viewsEnabled && room->views[0].visible) {
            const RoomView& view = room->views[0];
            const auto viewValue = [&](const GameLinkName& variable) { return Builtin_Real(any, variable, Element(0)); };
            m_view = {viewValue(var::view_xview), viewValue(var::view_yview), viewValue(var::view_wview),
                      viewValue(var::view_hview)};
            m_port = {double(view.portX), double(view.portY), viewValue(var::view_wport), viewValue(var::view_hport)};
            m_angle = view.angle;
        } else {
            m_view = m_port = {0, 0, Builtin_Real(any, var::room_width), Builtin_Real(any, var::room_height)};
        }
        // The ports' space fills the window (the application surface is drawn over all of it).
        m_toWindowX = m_port.left + m_port.right > 0 ? double(m_width) / (m_port.left + m_port.right) : 1.0;
        m_toWindowY = m_port.top + m_port.bottom > 0 ? double(m_height) / (m_port.top + m_port.bottom) : 1.0;
    }

    bool Read() const { return !m_pixels.empty(); }

    // Where a room box lies on the window (clipped to it; empty when off it).
    struct Span {
        int left, top, right, bottom;
        bool Empty() const { return left >= right || top >= bottom; }
    };
    Span OnWindow(const Box& room) const
    {
        return {std::max(0, int(std::floor(WindowX(room.left)))), std::max(0, int(std::floor(WindowY(room.top)))),
                std::min(m_width, int(std::ceil(WindowX(room.right)))),
                std::min(m_height, int(std::ceil(WindowY(room.bottom))))};
    }

    // Whether the room box lies on the window at least `clearance` room pixels inside its edges.
    bool ClearOfTheEdge(const Box& room, double clearance) const
    {
        const Box within{room.left - clearance, room.top - clearance, room.right + clearance, room.bottom + clearance};
        return WindowX(within.left) >= 0 && WindowY(within.top) >= 0 && WindowX(within.right) <= m_width &&
               WindowY(within.bottom) <= m_height;
    }

    // How far a room point lies inside the window's nearest edge beyond which the room goes on
    // (any edge, where the view shows the whole room), in window pixels.
    double ToTheEdge(const autoplayer_kit::Point& room, CInstance* any) const
    {
        const double x = WindowX(room.x), y = WindowY(room.y);
        const double roomWidth = Builtin_Real(any, var::room_width), roomHeight = Builtin_Real(any, var::room_height);
        const double edges[4][2] = {{x, m_view.left > 0 ? 1.0 : 0.0},
                                    {double(m_width) - x, m_view.left + m_view.right < roomWidth ? 1.0 : 0.0},
                                    {y, m_view.top > 0 ? 1.0 : 0.0},
                                    {double(m_height) - y, m_view.top + m_view.bottom < roomHeight ? 1.0 : 0.0}};
        const bool anyBeyond = std::any_of(std::begin(edges), std::end(edges), [](const double* edge) { return edge[1] > 0; });
        double nearest = std::numeric_limits<double>::max();
        for (const double* edge : edges)
            if (edge[1] > 0 || !anyBeyond) nearest = std::min(nearest, edge[0]);
        return nearest;
    }

    // Whether the view could show the room box whole: it lies inside the room and is no bigger than
    // the view.
    bool CouldShowWhole(const Box& room, CInstance* any) const
    {
        return room.left >= 0 && room.top >= 0 && room.right <= Builtin_Real(any, var::room_width) &&
               room.bottom <= Builtin_Real(any, var::room_height) && room.right - room.left <= m_view.right &&
               room.bottom - room.top <= m_view.bottom;
    }

    // The colour most of the span's pixels that stand out from the background show (nullopt when
    // none does).
    std::optional<uint32_t> ColourStandingOut(const Span& span) const
    {
        std::map<uint32_t, int> counts;
        for (int y = span.top; y < span.bottom; ++y)
            for (int x = span.left; x < span.right; ++x) {
                const uint32_t pixel = m_pixels[size_t(y) * size_t(m_width) + size_t(x)] & 0xFFFFFFu;
                if (Contrast(pixel, m_ground) >= kContrast) ++counts[pixel];
            }
        if (counts.empty()) return std::nullopt;
        return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    }

    static double Contrast(uint32_t a, uint32_t b)
    {
        double sum = 0;
        for (int k = 0; k < 3; ++k) sum += (Channel(a, k) - Channel(b, k)) * (Channel(a, k) - Channel(b, k));
        return std::sqrt(sum);
    }

    // Whether the view shows the whole room (the room is no bigger than the view).
    bool ShowsTheWholeRoom(CInstance* any) const
    {
        return m_view.right >= Builtin_Real(any, var::room_width) && m_view.bottom >= Builtin_Real(any, var::room_height);
    }

    // The share of the span's pixels that stand out from the window's background: the colour most
    // of the window shows.
    double ShareStandingOut(const Span& span) const
    {
        if (span.Empty()) return 0.0;
        int standingOut = 0;
        for (int y = span.top; y < span.bottom; ++y)
            for (int x = span.left; x < span.right; ++x)
                standingOut += Contrast(m_pixels[size_t(y) * size_t(m_width) + size_t(x)], m_ground) >= kContrast ? 1 : 0;
        return double(standingOut) / double((span.right - span.left) * (span.bottom - span.top));
    }

    std::string Where() const
    {
        return "view 0 at " + std::to_string(int(m_view.left)) + "," + std::to_string(int(m_view.top)) + " " +
               std::to_string(int(m_view.right)) + " x " + std::to_string(int(m_view.bottom)) + " on the port " +
               std::to_string(int(m_port.right)) + " x " + std::to_string(int(m_port.bottom)) + ", window " +
               std::to_string(m_width) + " x " + std::to_string(m_height) +
               (std::fabs(m_angle) > kTurned ? ", the view turned " + std::to_string(m_angle) + " degrees" : "");
    }

private:
    double WindowX(double x) const { return (m_port.left + (x - m_view.left) / m_view.right * m_port.right) * m_toWindowX; }
    double WindowY(double y) const { return (m_port.top + (y - m_view.top) / m_view.bottom * m_port.bottom) * m_toWindowY; }

    static double Channel(uint32_t colour, int k) { return double((colour >> (8 * k)) & 0xFFu); }

    // The colour of most of a sample of the window's pixels.
    uint32_t Ground() const
    {
        std::map<uint32_t, int> counts;
        for (size_t at = 0; at < m_pixels.size(); at += kGroundSampleStep) ++counts[m_pixels[at] & 0xFFFFFFu];
        uint32_t ground = 0;
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) {
                most = count;
                ground = colour;
            }
        return ground;
    }

    int32_t m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pixels;
    uint32_t m_ground = 0;
    // view and port as left, top, width, height
    Box m_view{}, m_port{};
    double m_angle = 0;
    double m_toWindowX = 1, m_toWindowY = 1;
};

// Whether the wall shows on the frame: enough of its box on the window stands out from the
// background (most of a filled wall, the line of one drawn as an outline).
bool Shows(const DrawnFrame& frame, const Wall& wall)
{
    const bool outlinedLook = Global_Real(global::outline_walls) > 0.5;
    const bool triangle = wall.type >= kFirstTriangle && wall.type <= kLastTriangle;
    const bool outlined = outlinedLook && (triangle || wall.outline);
    const DrawnFrame::Span span = frame.OnWindow(BoxOf(wall));
    if (span.Empty()) return false;
    const double share = frame.ShareStandingOut(span);
    const int area = (span.right - span.left) * (span.bottom - span.top);
    return share >= (outlined ? kOutlineShare : kFilledShare) && share * area >= kFewestPixels;
}

std::string Describe(const Wall& wall, CInstance* layer)
{
    const std::optional<double> alpha = ElementOf(layer, slot::group_alpha, int(wall.group));
    const std::optional<double> type = ElementOf(layer, slot::group_anim_type, int(wall.group));
    return std::to_string(int(wall.x)) + "," + std::to_string(int(wall.y)) + " (type " + std::to_string(wall.type) +
           ", group " + std::to_string(int(wall.group)) + (wall.spawned ? "" : ", not spawned") + ", group alpha " +
           (alpha ? std::to_string(*alpha) : "?") + ", animation " + (type ? std::to_string(int(*type)) : "?") + ")";
}

// The game's own paint of wall `index` of the controller: what the head's touch runs.
void Paint(CInstance* layer, const Wall& wall)
{
    Cell_Set(Self_Cell(layer, slot::i), double(wall.index));
    Cell_Set(Self_Cell(layer, slot::xxx), wall.x);
    Cell_Set(Self_Cell(layer, slot::qmy), wall.y);
    Cell_Set(Self_Cell(layer, slot::w_type), double(wall.type));
    Cell_Set(Self_Cell(layer, slot::_group), wall.group);
    HeldValue unused;
    ksl_Script_wall_painted_control(layer, layer, unused.value, 0, nullptr);
}

// A wall record of the level's play: the running layer's instance id and the record's index.
using WallKey = std::pair<double, int>;

struct LevelSight {
    bool completed = false;
    int frames = 0;
    int stages = 0;
    int slowestFrames = 0;
    int lookouts = 0;  // walls the head went for while others had not shown
    int restarts = 0;
    std::string stoppedBecause;
    // The walls opened, those seen before the head went for any wall after their opening, those
    // seen as it went for walls, those never seen in time, and those drawn against the window's
    // edge in a room no bigger than the view.
    int opened = 0, onAtOpening = 0, broughtIntoView = 0, neverSeen = 0, againstTheEdge = 0;
    // The body's head on the window, whole, in the level's first drawn frame.
    std::optional<bool> startsOnTheWindow;
    // Walls and enemies cut by the window's edge when they first show, where the view could show
    // them whole; and whether the drawn boundary's frame stands apart from the unpainted walls.
    int cutAtTheStart = 0;
    std::optional<bool> boundaryApartFromWalls;
};

// Whether a record stands for an enemy (or a turret) the spawn makes at its place.
bool StandsForAnEnemy(const Wall& wall)
{
    return wall.type >= int(kFirstUncountedType) ||
           std::find(std::begin(kStandInTypes), std::end(kStandInTypes), wall.type) != std::end(kStandInTypes);
}

// The room area the enemy made for a spawned record covers, by its sprite's box where it stands now
// (nullopt while no instance with a sprite stands at the record's place).
std::optional<Box> EnemyBoxAt(CInstance* any, const Wall& wall)
{
    CGameRoom* room = Room_Current();
    for (CInstance* instance = room ? room->activeInstances.first : nullptr; instance; instance = instance->next) {
        if (std::fabs(instance->x - wall.x) > kMadeAtTheRecord || std::fabs(instance->y - wall.y) > kMadeAtTheRecord) continue;
        const std::optional<autoplayer_kit::SpriteBox> box = autoplayer_kit::BoxOf(any, instance);
        if (box) return Box{instance->x + box->left, instance->y + box->top, instance->x + box->right, instance->y + box->bottom};
    }
    return std::nullopt;
}

// The enemies of the running layer as they first show on the window: each whole on it where the
// view could show it whole (in a room no bigger than the view: every one, on it). `judged` holds the
// records already judged (or found to stand for nothing with a sprite).
void JudgeEnemyStarts(GameChild& game, CInstance* any, const DrawnFrame& drawn, CInstance* layer, const std::vector<Wall>& walls,
                      double layerId, std::map<WallKey, bool>& judged, LevelSight& sight, const std::string& where)
{
    const bool wholeRoomShown = drawn.ShowsTheWholeRoom(any);
    for (const Wall& wall : walls) {
        if (!StandsForAnEnemy(wall) || !wall.spawned) continue;
        bool& done = judged[{layerId, wall.index}];
        if (done) continue;
        const std::optional<Box> box = EnemyBoxAt(any, wall);
        if (!box || !drawn.CouldShowWhole(*box, any)) {
            // Gone from its place already, drawn without a sprite, or larger than the view.
            done = true;
            continue;
        }
        const DrawnFrame::Span span = drawn.OnWindow(*box);
        if (span.Empty() && !wholeRoomShown) {
            done = true;
            continue;
        }
        if (!span.Empty() && drawn.ShareStandingOut(span) < kOutlineShare) continue;  // not drawn yet
        done = true;
        if (drawn.ClearOfTheEdge(*box, 0.0)) continue;
        ++sight.cutAtTheStart;
        game.Check(false, where + "the enemy of record " + Describe(wall, layer) + " starts cut by the window's edge, its box " +
                              std::to_string(int(box->left)) + "," + std::to_string(int(box->top)) + " to " +
                              std::to_string(int(box->right)) + "," + std::to_string(int(box->bottom)) + " (" + drawn.Where() + ")");
    }
}

// The level's drawn boundary, when it has one.
CInstance* Boundary(GameChild& game)
{
    if (!Cell_True(Global_Cell(global::drawn_bound))) return nullptr;
    CInstance* boundary = game.Find(obj::obj_draw_boundary);
    return boundary ? boundary : game.Find(obj::obj_draw_boundary_fade);
}

bool BoundaryFadingIn(GameChild& game, const LevelSight& sight)
{
    CInstance* boundary = Boundary(game);
    return !sight.boundaryApartFromWalls && boundary && Self_Real(boundary, slot::alpha) < kFadedIn;
}

// Once the drawn boundary's frame is fully faded in: the colour it is drawn in on the window stands
// apart from the colour an unpainted wall shows, so that a person does not take the frame for walls.
void JudgeBoundary(GameChild& game, const DrawnFrame& drawn, const std::vector<Wall>& open, LevelSight& sight,
                   const std::string& where)
{
    CInstance* boundary = Boundary(game);
    if (sight.boundaryApartFromWalls || !boundary || Self_Real(boundary, slot::alpha) < kFadedIn) return;
    const double left = Global_Real(global::x1_bound), right = Global_Real(global::x2_bound), top = Global_Real(global::y1_bound);
    const std::optional<uint32_t> line = drawn.ColourStandingOut(drawn.OnWindow({left + kCell, top - 1.0, right - kCell, top + 1.0}));
    std::optional<uint32_t> wall;
    for (const Wall& candidate : open)
        if ((candidate.type == kSquare || candidate.type == wall_areas::kSmallCircle || candidate.type == wall_areas::kLargeCircle) &&
            !candidate.painted && Shows(drawn, candidate) &&
            (wall = drawn.ColourStandingOut(drawn.OnWindow(BoxOf(candidate)))))
            break;
    if (!line || !wall) return;
    sight.boundaryApartFromWalls = DrawnFrame::Contrast(*line, *wall) >= kContrast;
    char colours[64];
    std::snprintf(colours, sizeof colours, "#%06X, the walls #%06X", unsigned(*line), unsigned(*wall));
    game.Check(*sight.boundaryApartFromWalls, where + "the drawn boundary's frame stands apart from the unpainted walls (the frame " +
                                                  colours + ")");
}

autoplayer_kit::Point CentreOf(const Wall& wall)
{
    const Box box = BoxOf(wall);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// Whether the level asks the player for something else than the walls drawn now: enemies to beat,
// walls of another kind (a spitter's record, the layered walls), rails or paint paths. Until that
// is done the next walls may wait.
bool SomethingElseToDo(GameChild& game, CInstance* layer, const std::vector<Wall>& walls)
{
    CInstance* level = game.Find(obj::obj_level_controller);
    if (level && Self_Real(level, slot::enemy_count) >= 1.0) return true;
    if (!level_play::WallPlaces(game).empty() || !autoplayer_kit::RailHeads(game).empty() ||
        !autoplayer_kit::PaintPathTargets(game).empty())
        return true;
    for (const Wall& wall : walls) {
        if (wall.painted || wall.type >= kFirstUncountedType) continue;
        const std::optional<double> active = ElementOf(layer, slot::group_active, int(wall.group));
        if (active && *active > 0.5) return true;
    }
    return false;
}


struct OpenedWall {
    int frame;  // the frame of the level's run it opened in
    int lookoutsBefore = 0;  // walls the head had gone for in the level's run when it opened
    bool seen = false;
    bool overdue = false;  // its failure has been recorded
    bool goneFor = false;  // the head has gone for it
    bool againstTheEdge = false;  // its failure has been recorded
};

// The level's last layer is done, or every wall record of every layer is painted: no stage is to
// come.
bool NoStageToCome(GameChild& game)
{
    CInstance* level = game.Find(obj::obj_level_controller);
    return (level && Self_Real(level, slot::walls_complete) > 0.5) || level_play::WallsToPaint(game) == 0;
}

// Plays the level of the current room until no stage is to come. A failure for every wall not shown
// within the time of its opening (a wall the bodies paint first still has to show, painted), and
// for a level that opens no wall for that long while nothing else is to be done. The walls of a
// stage are painted here once all of them have been seen (or found overdue); the automatic player
// meanwhile keeps the bodies out of harm and beats the enemies, which then open the next walls.
// While walls are open the head keeps off them: it holds its place, stepping only out of harm's
// way, unless some have not shown: then it goes for those that have (and paints them), one after
// another, and the view follows it. In a room no bigger than the view, a failure for every wall
// drawn against the window's edge. A body lost to the level's enemies starts the level again.
LevelSight WatchLevel(GameChild& game, CInstance* any, const std::string& name, double secondsToShow, bool viewHoldsStill)
{
    LevelSight sight;
    const int framesToShow = int(std::lround(secondsToShow * Builtin_Real(any, var::room_speed)));
    level_play::PlayerLeavingWalls player(game);
    std::map<WallKey, OpenedWall> opened;
    // The enemy records whose start has been judged.
    std::map<WallKey, bool> enemiesJudged;
    // The wall the head goes for, and whether it has come to it.
    std::optional<WallKey> goingFor;
    std::optional<autoplayer_kit::Point> lookout;
    bool lookoutReached = false, wallsOpen = false;
    int frame = 0, framesSinceLookout = 0, stagesThisRun = 0;
    // Frames in a row (to the frame before) with no wall open and nothing else to do, and whether
    // that has been reported.
    int idleFrames = 0;
    bool idleReported = false;
    double layerId = -1;
    const auto where = [&] { return name + ", stage " + std::to_string(stagesThisRun) + ": "; };
    // The walls opened in the layer that have not shown yet.
    const auto reportUnseen = [&](const std::string& what) {
        std::vector<int> unseen;
        for (const auto& [key, row] : opened)
            if (key.first == layerId && !row.seen && !row.overdue) unseen.push_back(key.second);
        if (!unseen.empty())
            game.Check(false, where() + std::to_string(unseen.size()) + " opened walls never on the window (record " +
                                  std::to_string(unseen.front()) + " the first) " + what);
    };
    while (sight.frames < kMostFramesPerLevel) {
        CInstance* head = game.Find(obj::obj_player);
        std::optional<autoplayer_kit::Point> headTo = lookout;
        if (!headTo && wallsOpen && head) headTo = autoplayer_kit::Point{head->x, head->y};
        player.Act(headTo);
        game.RunFrames(1);
        ++frame;
        ++sight.frames;
        ++framesSinceLookout;
        if (!sight.startsOnTheWindow && (head = game.Find(obj::obj_player))) {
            const DrawnFrame first(any);
            if (first.Read()) {
                const Box body{head->x - kBodyReach, head->y - kBodyReach, head->x + kBodyReach, head->y + kBodyReach};
                sight.startsOnTheWindow = first.ClearOfTheEdge(body, 0.0);
                game.Check(*sight.startsOnTheWindow, name + ": the body starts whole on the window, at " +
                                                         std::to_string(int(head->x)) + "," + std::to_string(int(head->y)) +
                                                         " (" + first.Where() + ")");
            }
        }
        if (level_play::LevelWon(game)) {
            reportUnseen("when the level ended");
            sight.completed = true;
            return sight;
        }
        if (Cell_TextIs(Global_Cell(global::gameState), "dead")) {
            if (++sight.restarts > kMostRestarts) {
                sight.stoppedBecause = "the body was lost " + std::to_string(sight.restarts) + " times (stage " +
                                       std::to_string(stagesThisRun) + ")";
                return sight;
            }
            level_play::TapKey(game, kVkEnter);
            if (!level_play::WaitForActive(game, kFramesToStart)) {
                sight.stoppedBecause = "no new start after the body was lost";
                return sight;
            }
            frame = stagesThisRun = idleFrames = 0;
            idleReported = wallsOpen = false;
            lookout.reset();
            goingFor.reset();
            opened.clear();
            enemiesJudged.clear();
            continue;
        }
        if (!Cell_TextIs(Global_Cell(global::gameState), "active")) {
            sight.stoppedBecause = "gameState " + game_test::ValueText(Global_Cell(global::gameState));
            return sight;
        }
        CInstance* layer = level_play::RunningLayer(game);
        if (!layer) continue;
        if (double(layer->id) != layerId) {
            reportUnseen("when their layer ended");
            layerId = double(layer->id);
        }
        const std::vector<Wall> walls = WallsOf(layer);
        const std::vector<Wall> open = OpenWalls(layer, walls);
        wallsOpen = !open.empty();
        // Walls that open after a wait with nothing to do (the layer before painted, its enemies
        // beaten) have been waited for since the wait began.
        for (const Wall& wall : open)
            if (opened.try_emplace({layerId, wall.index}, OpenedWall{frame - idleFrames, sight.lookouts}).second) ++sight.opened;
        // The walls to look for: the open ones, and those the bodies painted before they showed.
        std::vector<const Wall*> looked;
        bool due = false;
        for (const Wall& wall : walls) {
            const auto row = opened.find({layerId, wall.index});
            if (row == opened.end() || (wall.painted && (row->second.seen || row->second.overdue))) continue;
            looked.push_back(&wall);
            due = due || (!row->second.seen && frame - row->second.frame == framesToShow);
        }
        // The enemies and the drawn boundary are looked at as often, whether walls are open or not.
        if (frame % kFramesBetweenLooks == 0) {
            const DrawnFrame drawn(any);
            if (drawn.Read()) {
                if (viewHoldsStill) JudgeEnemyStarts(game, any, drawn, layer, walls, layerId, enemiesJudged, sight, where());
                JudgeBoundary(game, drawn, open, sight, where());
            }
        }
        if (looked.empty()) {
            lookout.reset();
            goingFor.reset();
            if (NoStageToCome(game)) {
                sight.completed = true;
                return sight;
            }
            idleFrames = SomethingElseToDo(game, layer, walls) ? 0 : idleFrames + 1;
            if (idleFrames >= framesToShow && !idleReported) {
                game.Check(false, where() + "no wall opens within " + std::to_string(int(secondsToShow)) +
                                      " s of the last walls being painted, and nothing else is to be done");
                idleReported = true;
            }
            continue;
        }
        idleFrames = 0;
        idleReported = false;
        if (frame % kFramesBetweenLooks != 0 && !due) continue;
        const DrawnFrame drawn(any);
        if (!drawn.Read()) {
            game.Check(false, name + ": the window is read");
            sight.stoppedBecause = "the window could not be read";
            return sight;
        }
        const bool wholeRoomShown = drawn.ShowsTheWholeRoom(any);
        // The walls opened together that the window shows at least in part, every one of them: a
        // stage meant to be seen as it opens (one that reaches beyond the window, a stem that grows
        // on as the view follows, is brought into view as the body goes).
        std::map<int, bool> stageOnTheWindow;
        for (const Wall* wall : looked) {
            const auto inserted = stageOnTheWindow.try_emplace(opened.at({layerId, wall->index}).frame, true);
            inserted.first->second = inserted.first->second && !drawn.OnWindow(BoxOf(*wall)).Empty();
        }
        std::vector<const Wall*> unseen, offTheWindow, overdue;
        for (const Wall* wall : looked) {
            OpenedWall& row = opened.at({layerId, wall->index});
            if (!row.seen && Shows(drawn, *wall)) {
                row.seen = true;
                sight.slowestFrames = std::max(sight.slowestFrames, frame - row.frame);
                ++(sight.lookouts > row.lookoutsBefore ? sight.broughtIntoView : sight.onAtOpening);
                // Shown as it opened (the view not yet moved by going for walls), with its stage:
                // whole on the window, where the view could show it whole. A room no bigger than
                // the view holds its walls clear of the edge (below).
                const Box box = BoxOf(*wall);
                if (viewHoldsStill && sight.lookouts == row.lookoutsBefore && stageOnTheWindow[row.frame] && !wholeRoomShown &&
                    drawn.CouldShowWhole(box, any) &&
                    !drawn.ClearOfTheEdge(box, 0.0)) {
                    ++sight.cutAtTheStart;
                    game.Check(false, where() + "wall " + Describe(*wall, layer) + " starts cut by the window's edge (" +
                                          drawn.Where() + ")");
                }
            }
            if (row.seen && wholeRoomShown && !row.againstTheEdge && !drawn.ClearOfTheEdge(BoxOf(*wall), kClearOfTheEdge)) {
                row.againstTheEdge = true;
                ++sight.againstTheEdge;
                game.Check(false, where() + "wall " + Describe(*wall, layer) +
                                      " is drawn against the window's edge in a room no bigger than the view (" +
                                      drawn.Where() + ")");
            }
            if (row.seen || row.overdue) continue;
            unseen.push_back(wall);
            if (drawn.OnWindow(BoxOf(*wall)).Empty()) offTheWindow.push_back(wall);
            if (frame - row.frame >= framesToShow) overdue.push_back(wall);
        }
        if (!overdue.empty()) {
            // The walls in the view first.
            std::stable_partition(overdue.begin(), overdue.end(),
                                  [&](const Wall* wall) { return !drawn.OnWindow(BoxOf(*wall)).Empty(); });
            std::string list;
            for (size_t n = 0; n < overdue.size() && n < 4; ++n) list += (n ? "; " : "") + Describe(*overdue[n], layer);
            game.Check(false, where() + std::to_string(overdue.size()) + " of " + std::to_string(looked.size()) +
                                  " open walls not on the window within " + std::to_string(int(secondsToShow)) +
                                  " s of their opening, nor brought into view by going for those it shows (" +
                                  std::to_string(offTheWindow.size()) + " off it): " + list + " (" + drawn.Where() + ")");
            for (const Wall* wall : overdue) opened.at({layerId, wall->index}).overdue = true;
            sight.neverSeen += int(overdue.size());
        }
        if (unseen.size() > overdue.size()) {
            // The head goes for the walls that have shown, one after another, and the view is
            // given time to follow it there.
            head = game.Find(obj::obj_player);
            const auto target = std::find_if(walls.begin(), walls.end(), [&](const Wall& wall) {
                return goingFor && wall.index == goingFor->second;
            });
            if (goingFor && !lookoutReached && head && target != walls.end() &&
                (target->painted || std::hypot(head->x - lookout->x, head->y - lookout->y) < kAtALookout)) {
                lookoutReached = true;
                framesSinceLookout = 0;
                // The walls seen round it are gone for with it (a row of walls is painted along).
                for (const Wall* wall : looked) {
                    OpenedWall& row = opened.at({layerId, wall->index});
                    const autoplayer_kit::Point centre = CentreOf(*wall);
                    if (row.seen && std::hypot(centre.x - lookout->x, centre.y - lookout->y) <= kGoneForAlong) row.goneFor = true;
                }
            }
            if (!goingFor || framesSinceLookout >= (lookoutReached ? kFramesToFollow : kMostFramesToALookout)) {
                goingFor.reset();
                lookout.reset();
                // Of the walls seen and still to paint, the one nearest the window's edge.
                const Wall* next = nullptr;
                double nearestEdge = 0;
                for (const Wall* wall : looked) {
                    OpenedWall& row = opened.at({layerId, wall->index});
                    if (!row.seen || row.goneFor || wall->painted) continue;
                    const double toEdge = drawn.ToTheEdge(CentreOf(*wall), any);
                    if (!next || toEdge < nearestEdge) {
                        next = wall;
                        nearestEdge = toEdge;
                    }
                }
                if (next) {
                    opened.at({layerId, next->index}).goneFor = true;
                    goingFor = WallKey{layerId, next->index};
                    lookout = CentreOf(*next);
                    lookoutReached = false;
                    framesSinceLookout = 0;
                    ++sight.lookouts;
                }
            }
            continue;
        }
        if (Self_Real(layer, slot::spawn_count) < Self_Real(layer, slot::num)) continue;
        // A drawn boundary fading in is looked at (with the walls it would be taken for) first.
        if (BoundaryFadingIn(game, sight)) continue;
        for (const Wall& wall : open) Paint(layer, wall);
        lookout.reset();
        goingFor.reset();
        ++sight.stages;
        ++stagesThisRun;
    }
    sight.stoppedBecause = "no end of its stages within " + std::to_string(kMostFramesPerLevel) + " frames (stage " +
                           std::to_string(stagesThisRun) + ")";
    return sight;
}

TEST(WallsInSight, EveryShippedLevelShowsEachStageOfItsWallsInTime)
{
    // The child writes the table of the levels here; the test prints it once the child has ended.
    const std::string tableFile =
        (std::filesystem::temp_directory_path() / ("walls_in_sight_" + std::to_string(getpid()) + ".txt")).string();
    ExpectInGameChild(
        [&tableFile](GameChild& game) {
            const auto start = std::chrono::steady_clock::now();
            std::map<int32_t, std::string> levels;
            CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
            if (!any) return;
            // The smallest window the options offer keeps each drawn frame cheap; a wall's cell
            // still covers ten pixels or more of it.
            Cell_Set(Global_Cell(global::game_window_width), kWindowWidth);
            Cell_Set(Global_Cell(global::game_window_height), kWindowHeight);
            CallNamed(any, "window_set_size", kWindowWidth, kWindowHeight);
            CallNamed(any, "display_set_gui_size", kWindowWidth, kWindowHeight);
            CallNamed(any, "surface_resize", Builtin_Get(any, var::application_surface), kWindowWidth, kWindowHeight);
            int stages = 0, frames = 0;
            std::string table = "level | stages | walls opened | seen before the body went for any | seen as it went for walls "
                                "| never in time | against the edge | the body starts on the window | cut by the edge at their start "
                                "| the boundary apart from the walls\n";
            // GS_SIGHT_LEVELS (room names, comma-separated) walks those levels only.
            const char* only = std::getenv("GS_SIGHT_LEVELS");
            for (const auto& [which, text] : levels) {
                const std::string name = walk_road::RoomName(any, which);
                if (only && ("," + std::string(only) + ",").find("," + name + ",") == std::string::npos) continue;
                ErrorVariables_Clear();
                Cell_Set(Global_Cell(global::gameState), "pause");
                if (!game.EnterRoom(which)) {
                    game.Check(false, name + " is entered");
                    continue;
                }
                if (!level_play::WaitForActive(game, kFramesToStart)) {
                    game.Check(false, name + ": gameState \"active\" is reached");
                    continue;
                }
                const auto longer = kLongerSights.find(which);
                const double seconds = longer == kLongerSights.end() ? kSecondsToShow : longer->second;
                // A room that shows its level later by its own design widens its view over the walls.
                const LevelSight sight = WatchLevel(game, any, name, seconds, longer == kLongerSights.end());
                stages += sight.stages;
                frames += sight.frames;
                std::fprintf(stderr, "%s: %d frames, %d stages, slowest %d frames, %d walls gone for, %d restarts%s%s\n",
                             name.c_str(), sight.frames, sight.stages, sight.slowestFrames, sight.lookouts, sight.restarts,
                             sight.stoppedBecause.empty() ? "" : ", left: ", sight.stoppedBecause.c_str());
                table += name + " | " + std::to_string(sight.stages) + " | " + std::to_string(sight.opened) + " | " +
                         std::to_string(sight.onAtOpening) + " | " + std::to_string(sight.broughtIntoView) + " | " +
                         std::to_string(sight.neverSeen) + " | " + std::to_string(sight.againstTheEdge) + " | " +
                         (!sight.startsOnTheWindow ? "?" : *sight.startsOnTheWindow ? "yes" : "no") + " | " +
                         std::to_string(sight.cutAtTheStart) + " | " +
                         (!sight.boundaryApartFromWalls ? "-" : *sight.boundaryApartFromWalls ? "yes" : "no") + "\n";
                game.Check(sight.startsOnTheWindow.has_value(), name + ": the body's start is read from a drawn frame");
                game.Check(sight.stages > 0, name + ": its first walls are seen and painted");
                game.Check(sight.completed, name + " is played to its end: " + sight.stoppedBecause);
                game.Check(!Error_Occurred(), name + ": no runtime error: " + Error_LastText());
            }
            std::fprintf(stderr, "%zu levels, %d stages looked at in %d frames, %.1f s\n", levels.size(), stages, frames,
                         walk_road::SecondsSince(start));
            std::ofstream(tableFile) << table;
        },
        {.drawsFrames = true});
    std::ifstream written(tableFile);
    const std::string table((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    std::remove(tableFile.c_str());
    EXPECT_FALSE(table.empty()) << "the table of the levels is written";
    std::printf("%s", table.c_str());
}

}  // namespace
