#pragma once
// Puts every area of the graphics back end (the texture pages, the state cache and its settings,
// the device layer, the transform stack, the device set-up, the display table and the texture
// objects) back to its values at process start. The device itself is left as it is: the restart loop quits it before.
void Graphics_ResetState();
