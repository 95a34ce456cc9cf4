#pragma once
// The display as the built-in variables see it when a graphics device is in use: the back buffer's
// size, the multisample levels the device offers, and window positions mapped into the GUI space the
// virtual buttons are drawn in.
class DisplayService;

DisplayService& Display_GraphicsDevice();
