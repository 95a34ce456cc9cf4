#pragma once
// An inclusive integer rectangle in room pixels (or frame pixels for a sprite's box).
#include <cstdint>

struct InstanceBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const InstanceBox&) const = default;
};
