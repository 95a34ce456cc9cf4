#pragma once
// The point trail of the snake bodies: maxCoords points in XX and YY, entry 5 the head point that
// sits on the followed body, entries 6 and up the trail from the head to the tail.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace player_bodies {

struct SnakeKind {
    double maxCoords;
    int32_t followed;        // the object whose first instance the head point follows
    double colourPosition;   // in the palette
    bool carriesDisc;        // the first snake's visible obj_body on the head, and headtail
};

// Create: every point on the creation position, head discs 4.5, not frozen.
void SnakeCreate(GameCode& code, const SnakeKind& kind);

// Step: the freeze button, the head point (and the first snake's disc) onto the followed body,
// the trail closing `closing` of each gap in one pass, and the end once the first head's snake
// flag reads 0. While the followed body has no instance the trail stays where it was.
void SnakeStep(GameCode& code, const SnakeKind& kind, double closing);

// Draw: the trail's lines and, unless hidden, the two end discs, opaque in the body's colour.
void SnakeDraw(GameCode& code, const SnakeKind& kind);

}  // namespace player_bodies
