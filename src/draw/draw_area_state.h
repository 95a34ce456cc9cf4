#pragma once
// The drawable resources' tables (sprites, backgrounds, paths, fonts), the text and draw flags, and
// the particle and effect state back to their state at process start.
void Draw_ResetState();
