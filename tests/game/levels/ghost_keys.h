#pragma once
// The second body (the ghost) as a person plays it: steered with the arrow keys at its own speed,
// and known only by where it is drawn. Whether it stays on the head is learnt by steering it: a
// ghost drawn on the head all the while the keys are held is held there (the first tutorials).
#include <optional>

#include "autoplayer_kit.h"
#include "game/game_child.h"

class CInstance;

namespace ghost_keys {

// Holds the arrow keys that take the ghost towards `to`, each axis while the way along it is more
// than half the ghost's step; with no place (or once there) every arrow key is up.
void Steer(game_test::GameChild& game, CInstance* ghost, std::optional<autoplayer_kit::Point> to);

// Every arrow key Steer holds goes up.
void Release(game_test::GameChild& game);

// What a person has seen of the ghost while steering it.
class HeldOnHead {
public:
    // `framesToSee`: how long the ghost must be seen on the head with the keys held before the
    // person takes it as held.
    explicit HeldOnHead(int framesToSee) : m_framesToSee(framesToSee) {}
    // Looks at the frame just run: the keys Steer held in it and where the head and the ghost (its
    // trail is drawn where it is) stand; `shown`: the ghost's place is on the screen.
    void Look(CInstance* head, CInstance* ghost, bool shown);
    // Seen staying on the head while steered away (until then the ghost is taken as free).
    bool Held() const { return m_held; }

private:
    int m_framesToSee;
    int m_steeredOnHead = 0;
    bool m_held = false;
    bool m_seenApart = false;
};

}  // namespace ghost_keys
