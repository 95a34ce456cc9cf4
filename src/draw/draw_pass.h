#pragma once
// The drawing area's state for one pass of the restart loop: the sprite, background, path and font
// tables, the draw flags, the text settings, the particle tables and the effects, one struct each,
// owned by one object.

// Ends the pass that lives, if any, and begins a fresh one.
void DrawPass_Begin();
// Destroys the pass: its sprites, fonts and the built-in font give back their textures, so it ends
// before the graphics area's pass. The next read of any part's state begins a new one.
void DrawPass_End();
