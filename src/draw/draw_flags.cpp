/*
 * Resetting assigns a default-constructed DrawFlags, which restores the header's initial values.
 */
#include "draw/draw_flags.h"

namespace {

DrawFlags g_drawFlags;

}  // namespace

DrawFlags& DrawFlags_Get() { return g_drawFlags; }

void DrawFlags_Reset() { g_drawFlags = DrawFlags{}; }
