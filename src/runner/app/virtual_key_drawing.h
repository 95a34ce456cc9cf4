#pragma once
// After each frame the visible virtual keys are drawn over the window as white rectangles, placed
// from their GUI coordinates through the GUI view (size or maximise mode).

// Nothing when no key is visible.
void VirtualKeys_Draw();
