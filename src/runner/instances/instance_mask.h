#pragma once
// Per-pixel tests of a sprite frame's collision mask placed at an instance. Positions arrive as
// whole room pixels; a room point maps to mask pixel (u, v) through the instance's position, the
// sprite's origin, the scales and the angle. A sprite without masks answers true (its box decided);
// a sprite without frames answers false; frame indices wrap around the mask count.
#include <cstdint>

#include "core/instance_skeleton.h"

// Whether mask pixel (u, v) of the frame is solid; pixels outside the frame are not.
bool Mask_IsSolid(const InstanceSpriteInfo& sprite, const uint8_t* mask, int64_t u, int64_t v);

bool Mask_CollidePoint(const InstanceSpriteInfo& sprite, const InstancePlacement& place, int32_t px, int32_t py);
// Any solid pixel in the part of the instance's box that the rectangle covers.
bool Mask_CollideRectangle(const InstanceSpriteInfo& sprite, const InstancePlacement& place, const InstanceBox& rectangle);
// The same, counting only pixels inside the ellipse inscribed in the rectangle.
bool Mask_CollideEllipse(const InstanceSpriteInfo& sprite, const InstancePlacement& place, const InstanceBox& rectangle);
bool Mask_CollideLine(const InstanceSpriteInfo& sprite, const InstancePlacement& place, int32_t x1, int32_t y1,
                      int32_t x2, int32_t y2);
// Whether any room pixel of the two boxes' overlap is solid in both frames.
bool Mask_CollideSprites(const InstanceSpriteInfo& first, const InstancePlacement& firstPlace,
                         const InstanceSpriteInfo& second, const InstancePlacement& secondPlace);
