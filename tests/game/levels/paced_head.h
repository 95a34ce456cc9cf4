#pragma once
// A head moved as a person moves it: one step a frame at the body's own speed, as far as a held key
// takes it (the walls' pushes and the view's clamps are the game's), towards the nearest wall left
// to paint. A head held back by a painted wall on its way goes round it: it steps across the way
// for a while, as a player would. The automatic player instead places the head on each wall at once.
#include "autoplayer_kit.h"
#include "game/game_child.h"

class CInstance;

namespace level_play {

class PacedHead {
public:
    void Towards(CInstance* head, autoplayer_kit::Point to);
    // One frame's step towards the nearest wall left to paint; false when there is none.
    bool TowardsTheNearestWall(game_test::GameChild& game, CInstance* head);

private:
    static constexpr int kFramesHeldBack = 10;
    static constexpr int kFramesAside = 30;
    autoplayer_kit::Point m_last{-1, -1};
    int m_stalled = 0;
    int m_aside = 0;
    double m_side = 1;
};

}  // namespace level_play
