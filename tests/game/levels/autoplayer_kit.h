#pragma once
// What the automatic player's parts share: points, reading array elements without the game's
// runtime error, placing a body, and the instances of an object (and of its children).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/game_calls.h"
#include "game/game_child.h"

class CInstance;

namespace autoplayer_kit {

// CallNamed with the function looked up once per name: the automatic player calls a few built-ins
// many times a frame, and the look-up by name would cost more than the calls.
const GameLinkName& Function(const char* name);
template <typename... Arguments>
HeldValue Call(CInstance* self, const char* name, const Arguments&... arguments)
{
    return Game_Call(self, self, Function(name), arguments...);
}

struct Point {
    double x, y;
};

// element [index] of an array variable, or nullopt when the variable holds no such element (a read
// through the game's own accessor would report a runtime error there).
std::optional<double> ElementOf(CInstance* self, int32_t variable, int index);

// Sets x and y as the game's code does (the box follows).
void Place(CInstance* body, Point at);

std::vector<CInstance*> InstancesOf(game_test::GameChild& game, int32_t object);

// While an arrow key is held the second body stays free of the head, which it would otherwise
// rejoin; the key goes up again when it is no longer wanted free.
void KeepSecondBodyFree(game_test::GameChild& game, bool free);

// The shooting snakes are hurt only where the second body meets their open weak point: the second
// body waits near the first snake's head until a weak point opens, then goes onto it.
void FightSnakes(game_test::GameChild& game);

// The heads of the rails that have reached their far end and can be pushed back (a rail goes back
// while the second body's trail touches its head, and is destroyed at its start).
std::vector<Point> RailHeads(game_test::GameChild& game);

// Where each rail's head is and how it moves (for a failure's message).
std::string RailReport(game_test::GameChild& game);

// On chapter 3's select screen, the cursor goes onto the marker of the first level of the chapter
// not yet won (Enter then starts it).
void PointAtChapterThreeLevel(game_test::GameChild& game);

// Where the pooled shots in flight are, and of which type each is (the mines are types 3 and 4).
std::vector<Point> Shots(game_test::GameChild& game);
struct Shot {
    Point at;
    int type;
    int entry;  // its entry in the pool
};
std::vector<Shot> ShotsWithTypes(game_test::GameChild& game);

// An instance's collision box as its sprite gives it, about the instance's origin and unturned (the
// box of a line is the line); nullopt for an instance without a sprite.
struct SpriteBox {
    double left, top, right, bottom;
};
std::optional<SpriteBox> BoxOf(CInstance* any, CInstance* instance);
// The box, turned with the instance, comes within `reach` of the point. The room's own collision
// tests take the box of a turned line as the upright box around it, which covers most of the room.
// `origin` is the instance's place and `angle` its image angle, in degrees.
bool BoxReaches(Point origin, double angle, const SpriteBox& box, Point at, double reach);

// The next point of each paint path (the head paints a path back from its last point to its first).
std::vector<Point> PaintPathTargets(game_test::GameChild& game);

}  // namespace autoplayer_kit
