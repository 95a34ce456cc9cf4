#pragma once
// Operations on rows of 4-byte pixels, used when the screen or a sprite is saved to a file.
#include <cstdint>

// Sets the fourth byte (alpha) of each of the width x height pixels to 255; returns the address
// after the last pixel. Nothing is touched for a width or height of 0 or less.
uint8_t* Pixels_SetOpaque(uint8_t* pixels, int32_t width, int32_t height);
// Swaps the first and third byte of each pixel (RGBA to BGRA and back); returns the address after
// the last pixel.
uint8_t* Pixels_SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height);
