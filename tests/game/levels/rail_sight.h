#pragma once
// The rails' heads a body must push back: a head that has run to its rail's far end waits there to
// be pushed, until it is back at the rail's start. The game keeps that as a rail's state; a player
// that knows only the screen reads it from the drawing: a drawn head seen standing still away from
// the start square is waiting, and one seen back at the start square is done.
#include <cstdint>
#include <map>
#include <vector>

#include "autoplayer_kit.h"
#include "game/game_child.h"

namespace rail_sight {

class RailsSeen {
public:
    // Looks at the rails drawn this frame.
    void Frame(game_test::GameChild& game);
    // The heads seen waiting to be pushed back.
    std::vector<autoplayer_kit::Point> Waiting() const;
    void Forget() { m_rails.clear(); }

private:
    struct Seen {
        autoplayer_kit::Point at{0, 0};
        int stillFrames = 0;
        bool waiting = false;
        bool done = false;
        bool drawn = false;
    };
    std::map<int32_t, Seen> m_rails;
};

}  // namespace rail_sight
