#pragma once
// The way a person takes round the walls: the walls are solid, and a body moved at its own speed
// stops against any it meets (the automatic player's glide steps over them). The route runs over
// the room's 32-pixel cells, on which the walls stand, from the body's cell to a free cell beside
// the place it goes to, and gives the next place on it.
#include <vector>

#include "autoplayer_kit.h"

class CInstance;

namespace person_route {

// A wall's square or circle in the room.
struct Solid {
    autoplayer_kit::Point centre;
    double halfWidth, halfHeight;  // of its box; a circle's radius is its half width
    bool circle;
};

// Where the body should head for now on its way to `to` round the solids: the next cell's centre,
// or `to` itself once the body stands beside it (or when no way is found). `nearEnough`: how near
// a place the body can be brought (a body moved by whole steps of a held key stops within half
// a step of it).
autoplayer_kit::Point NextPlace(CInstance* body, autoplayer_kit::Point to, const std::vector<Solid>& solids,
                                double nearEnough = 0);

}  // namespace person_route
