#pragma once
#include "core/pass_slot.h"
// Drawing settings that scripts set and the drawers read: anti-aliasing of vector sprites (on or
// off, and its level 0..1) and the instance whose draw_self is drawing, if any.
class CInstance;

struct DrawFlags {
    bool vectorAntiAlias = false;
    float vectorAntiAliasLevel = 1.0f;
    CInstance* instanceDrawn = nullptr;
};
extern constinit PassSlot<DrawFlags> DrawFlagsPass;
inline DrawFlags& DrawFlags_Get() { return DrawFlagsPass.Get(); }
// Back to the values above.
