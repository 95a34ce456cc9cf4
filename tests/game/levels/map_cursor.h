#pragma once
// Chapter 3's cursor as a person finds it: on the map the chapter hub's view draws this frame (its
// surface, which the hub lays over the window), the dark dot in a light rim that marks where the
// cursor stands. The levels' markers are light in the middle, the trail is dark without a rim.
#include <optional>

#include "autoplayer_kit.h"

class CInstance;

namespace map_cursor {

// Where the cursor is drawn on the map of `hub` (room pixels), or nullopt when no cursor is seen.
std::optional<autoplayer_kit::Point> Seen(CInstance* hub);

}  // namespace map_cursor
