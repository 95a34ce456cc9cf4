#pragma once
// The fairness watch's part for the hazards that hold the bodies by where they stand rather than by
// touch, and for those that hurt the second body: as each appears, the watch plays it forward, as
// the game's code moves it, against bodies that stay where they were, for a person's reaction time:
// - a ring orbiting the room centre (the orbiting and the three-circle rings) reaches a body when
//   its rim, waiting, then turning (and speeding up) as it does, passes that body's place to the
//   side the ring forbids it (each ring keeps one body in and the other out; the new-game-plus small
//   ring's inner circle keeps the hard body in as well);
// - the following circles reach the head when its box is inside their outer circle, and the hard
//   body when it is outside their inner circle, turned towards (or away from) the still head;
// - a seeker's spoke, twice its radius long and aimed at the hard body while the seeker grows and
//   then chases it, reaches a body it comes over;
// - a turning cross, still at first and then turning, reaches the second body (the ghost and the
//   hard body; the head passes through it) when one of its arms comes over that body's place.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/game_child.h"

namespace level_play {

class RingWatch {
public:
    explicit RingWatch(game_test::GameChild& game) : m_game(game) {}

    // After each frame in which the head plays: what has come since the frame before is played
    // forward `frames` frames. A line for each that reaches a body goes to `unfair`, one for each
    // new threat to `seen` (a seeker's spoke is its seeker's, which the watch sees already), and the
    // layer running takes `firstThreatLayer` while it is still -1.
    void Frame(int frame, int frames, std::vector<std::string>& unfair, std::vector<std::string>& seen, int& firstThreatLayer);

private:
    game_test::GameChild& m_game;
    std::set<int32_t> m_known;  // instance ids already played forward
};

}  // namespace level_play
