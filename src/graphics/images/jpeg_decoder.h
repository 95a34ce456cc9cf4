#pragma once
// JPEG images held in memory into the decoded-pixel layout. A damaged or truncated image answers an
// image of -1 x -1 with no pixels; the library's message goes to the standard error stream.
#include <cstddef>
#include <cstdint>

#include "graphics/images/decoded_image.h"

DecodedImage Jpeg_Decode(const uint8_t* data, size_t size);
