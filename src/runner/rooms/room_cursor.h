#pragma once
// The cursor sprite (cursor_sprite), drawn over everything else at the mouse, in window pixels,
// after the GUI pass.

// Nothing when cursor_sprite names no sprite.
void Room_DrawCursor();
