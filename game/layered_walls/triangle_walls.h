#pragma once
// The four layered triangle walls are one design; each object's file runs these with its
// orientation (the direction its apex points).
#include "game/foundation/game_calls.h"

class CInstance;

enum class TriangleApex { Down, Up, Left, Right };

void TriangleWall_Create(const char* entry, CInstance* self, CInstance* other);
// Alarm 0 and step: the parent's handler only.
void TriangleWall_Inherited(const char* entry, CInstance* self, CInstance* other);
// A segment of the first body touches the wall's mask.
void TriangleWall_Paint(const char* entry, CInstance* self, CInstance* other);
void TriangleWall_Destroy(const char* entry, CInstance* self, CInstance* other);
void TriangleWall_Draw(TriangleApex apex, const char* entry, CInstance* self, CInstance* other);
