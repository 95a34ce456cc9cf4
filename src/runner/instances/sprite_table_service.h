#pragma once
// The sprite service over the sprite table: what the instances read of each sprite.
#include "runner/instances/sprite_service.h"

SpriteService& Sprites_Table();
