#pragma once
// GIF images held in memory into the decoded-pixel layout: the first image, composed at its position
// on the logical screen with its own colour map (else the global one). Screen pixels the first image
// does not cover, and pixels of its transparent index, have alpha 0. Failure answers -1 x -1.
#include <cstddef>
#include <cstdint>

#include "graphics/images/decoded_image.h"

DecodedImage Gif_Decode(const uint8_t* data, size_t size);
