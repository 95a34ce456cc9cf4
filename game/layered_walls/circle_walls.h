#pragma once
// What the layered circle walls share: their create event, the destruction burst and the draw
// event with its first appearance. S is the flash's size (32 or 64).
#include "game/foundation/game_calls.h"

class CInstance;

struct CircleWallKind {
    double flashSize;   // S: the size of the appearance and destruction flashes
    double radius;      // rad set by the create event; 0 sets none
    bool newCircle;     // obj_circWall64_multi_new: drawn at 32, six rattles on appearance
};

void CircleWall_Create(const CircleWallKind& kind, GameCode& code);
void CircleWall_Destroy(const CircleWallKind& kind, const char* entry, CInstance* self, CInstance* other);
void CircleWall_Draw(const CircleWallKind& kind, const char* entry, CInstance* self, CInstance* other);
// Alarm 0 and step of the living circles: the parent's handler only.
void CircleWall_Inherited(const char* entry, CInstance* self, CInstance* other);

// One of the six rattles, chosen with choose in the game's order.
HeldValue CircleWall_Rattle(GameCode& code);
