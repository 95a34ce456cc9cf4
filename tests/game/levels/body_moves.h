#pragma once
// The two moves the automatic player's parts for single enemies are given: a safe step of a body
// towards a point, and whether a point is safe for a body (no shot, hazard or ring harms it there).
#include <functional>

#include "autoplayer_kit.h"

class CInstance;

namespace level_play {

struct BodyMoves {
    // Takes the body one safe step towards the point; true when it is there.
    std::function<bool(CInstance*, autoplayer_kit::Point)> glide;
    std::function<bool(CInstance*, autoplayer_kit::Point)> safe;
};

}  // namespace level_play
