#pragma once
// The threat watch's measures, shared by its parts (threat_watch*.cpp).
#include <string>

#include "autoplayer_kit.h"

class CInstance;

namespace level_play {

// "x,y", rounded.
std::string At(autoplayer_kit::Point at);
// The distance between a body's box (the head's, and the hard body's, which has the head's mask) at
// `body` and the point.
double FromTheHeadsBox(autoplayer_kit::Point body, autoplayer_kit::Point at);
// The largest half size of the instance's box.
double HalfSize(CInstance* instance);
// The instance's shape comes within a body's box at that place.
bool ShapeReaches(CInstance* any, CInstance* instance, autoplayer_kit::Point body);
// The hard body is knocked off the room for a while (it stands nowhere a threat could reach).
bool KnockedOff(CInstance* hardBody);

}  // namespace level_play
