#pragma once
// The three body-specific layered walls (the diamond of the first body, the square of the second
// body, the square of both) are one design; each object's file runs these with its own kind.
#include "game/foundation/game_calls.h"

class CInstance;

struct BodyWallKind {
    bool paintsOnlyWhenVisible;        // the diamond and the second-body wall
    bool square;                       // a square lays overlays and flashes; the diamond does not
    GameScriptEntry paintSound;        // the paint sound script
};

// Each runs one event of the wall; entry is the object's entry name for that event.
void BodyWall_Create(const char* entry, CInstance* self, CInstance* other);
// Alarm 0 and step: the parent's handler only.
void BodyWall_Inherited(const char* entry, CInstance* self, CInstance* other);
// A segment of a painting body touches the wall.
void BodyWall_Paint(const BodyWallKind& kind, const char* entry, CInstance* self, CInstance* other);
void BodyWall_ProjectileHit(const char* entry, CInstance* self, CInstance* other);
void BodyWall_Draw(const BodyWallKind& kind, const char* entry, CInstance* self, CInstance* other);
void BodyWall_Destroy(const BodyWallKind& kind, const char* entry, CInstance* self, CInstance* other);
