#pragma once
// What the line and dot decorations share: a tick of half-length `half` through a point, from its
// direction `from` to its direction `to`, and laying out one ring of dashes into three lists.
#include "game/foundation/game_calls.h"

namespace dash_lines {

inline void Tick(GameCode& code, double px, double py, double half, double from, double to)
{
    namespace fn = game_function;
    code.Call(fn::draw_line, px + code.Call(fn::lengthdir_x, half, from).Real(), py + code.Call(fn::lengthdir_y, half, from).Real(),
              px + code.Call(fn::lengthdir_x, half, to).Real(), py + code.Call(fn::lengthdir_y, half, to).Real());
}

// For i = 0, 1, ... while i < num: a dash at 360 / num * i degrees and radius `len` from (x, y),
// appended to the lists xs, ys and dirs; i is the instance's own counter.
void AppendRing(GameCode& code, int32_t xs, int32_t ys, int32_t dirs);

}  // namespace dash_lines
