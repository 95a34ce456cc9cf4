#pragma once
// An automatic player for the game child: it finishes the level of the current room the way a
// player does, by bringing the head onto each unpainted wall of the running layer in turn (and
// onto each unscored quarter of a turtle), and the second body onto the enemies only it can kill.
// The bodies are placed, not steered: what a completion needs is the head at the wall, not the
// road there. A death is answered with Enter, which starts the level again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplayer_kit.h"
#include "game/game_child.h"

class CInstance;

namespace level_play {

struct LevelRun {
    bool completed = false;  // the level's completion ran (its latch is set)
    int frames = 0;          // frames run
    int deaths = 0;
    std::string left;        // what was still to do when the bound ran out
    std::string lastDeath;   // where the head was at the last death and what was nearest it
    // The threats that reached the head's place within a person's reaction time of appearing
    // (threat_watch.h), and the layer in which the first threat appeared (-1 when none did).
    std::vector<std::string> unfair;
    int firstThreatLayer = -1;
};

// How late a person reacts to what they see: the walks' player reacts as late in the levels no
// one should need quicker timing for.
constexpr double kPersonsReactionSeconds = 0.3;

// How late a person reacts who plays a level for the first time, knowing only what the screen shows.
constexpr double kNewPlayersReactionSeconds = 0.5;

// Plays the current room's level until its completion has run or `frameBound` frames have run.
// A player given a reaction time acts on the harm and the enemies as they were that long ago. A
// player that plays as a person moves the bodies at their own speed, and knows only what is drawn
// inside the view (of the instances, the visible ones): where walls, enemies, shots and hazards
// stand, not the timers or what waits off the screen.
LevelRun PlayLevel(game_test::GameChild& game, int frameBound, double reactionSeconds = 0, bool asAPerson = false);

// The automatic player inside a walk that paints the walls the running layer draws itself: each
// frame it keeps the bodies out of harm and plays as PlayLevel's player does (the enemies, the
// turtles, the records drawn as no wall), but takes the head onto no drawn wall. Where the walk
// asks for a place, the head goes there instead, by glide steps that keep out of harm. The walk
// runs the frames.
class PlayerLeavingWalls {
public:
    explicit PlayerLeavingWalls(game_test::GameChild& game);
    ~PlayerLeavingWalls();
    // The moves of the frame about to run.
    void Act(std::optional<autoplayer_kit::Point> headTo);

private:
    struct Moves;
    std::unique_ptr<Moves> m_moves;
};

// The level's completion has run (its latch is set).
bool LevelWon(game_test::GameChild& game);

// Plays on in a room until the room changes (true) or `frameBound` frames have run: the player's
// moves where there is something to play, Enter after a death and once a second (a prompt, a
// scene that waits for it).
bool PlayOn(game_test::GameChild& game, int frameBound);

// Takes the head straight down through the room (a tall room left at its foot) until the room
// changes (true) or `frameBound` frames have run; Enter after a death.
bool LeaveDownwards(game_test::GameChild& game, int frameBound);

// The views follow what they follow, as the frame's drawing stage would do (the child runs frames
// without it).
void FollowViews();

// Runs frames until gameState is "active" (true) or `frameBound` frames have run (false).
bool WaitForActive(game_test::GameChild& game, int frameBound);

// One frame with the key down, then one with it up.
void TapKey(game_test::GameChild& game, int32_t key);

// Runs frames until the current room is no longer `room` (true) or `frameBound` frames have run.
bool WaitToLeave(game_test::GameChild& game, int32_t room, int frameBound);

// The wall controller of the layer being played, or null.
CInstance* RunningLayer(game_test::GameChild& game);

// Where the head would go to paint now: the centres of the running layer's open unpainted walls
// and of the unpainted layered wall instances.
std::vector<autoplayer_kit::Point> WallPlaces(game_test::GameChild& game);

// The walls to paint left in the level: unpainted wall records of every layer and unpainted
// layered wall instances.
int WallsToPaint(game_test::GameChild& game);

// "x,y" of a wall record or instance that starts inside another of its layer or off the room, or
// "" when every wall has a place of its own inside the room.
std::string MisplacedWall(game_test::GameChild& game);

}  // namespace level_play
