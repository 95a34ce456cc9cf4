#pragma once
// PNG images held in memory into the decoded-pixel layout.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/images/decoded_image.h"

// Decodes the whole image. When scale is 2 or more the image is halved with a 2x2 box filter while
// the remaining scale is at least 2 and both sides are at least 2 pixels. On failure prints the
// reason on the console and answers an image of -1 x -1 with no pixels.
DecodedImage Png_Decode(const uint8_t* data, size_t size, int scale = 1);

// The same into a block that is not cleared first; a block that is not Ok() on failure.
PixelBlock Png_DecodeBlock(const uint8_t* data, size_t size, int scale = 1);

// The same without a word on the console or from the library: a block that is not Ok() when the
// image does not decode or the library warned about it, so that decoding it again the usual way
// says what there is to say. Safe on any thread. The pixels go into `words` when its `capacity` (in
// pixels) holds the image, else into a new block.
PixelBlock Png_DecodeBlockQuietly(const uint8_t* data, size_t size, int scale = 1,
                                  std::unique_ptr<uint32_t[]> words = nullptr, size_t capacity = 0);

// How a decode in strips ended.
enum class PngStripDecode {
    Done,      // every row was handed over
    Failed,    // the reason is on the console, as Png_Decode prints it; rows before it were handed over
    Whole,     // nothing was read or said: the image is to be decoded whole (see below)
    Stopped,   // the taker asked to stop; nothing was said
};
// Decodes the image at its own size a strip of rows at a time, so that it is never held whole: the
// rows go into `strip` (made to hold `stripPixels` pixels, at least one row, and kept for the next
// decode), and each strip is handed to `take` (the image's first row in it, its rows, its pixels,
// rows `width` words apart) before the next one overwrites it; `take` answers false to stop. The
// same pixels and the same failures as Png_Decode. Whole, without a word, when the image is not
// `width` x `height` or is interlaced (its rows are complete only after its last pass).
using PngStripSink = bool (*)(void* context, int firstRow, int rows, const uint32_t* pixels);
PngStripDecode Png_DecodeInStrips(const uint8_t* data, size_t size, int width, int height, size_t stripPixels,
                                  std::vector<uint32_t>& strip, PngStripSink take, void* context);

// The length of the PNG at `data`: its signature and chunks up to and including IEND. 0 when the
// chunks run past `size` or there is no IEND (nothing is decompressed or checked beyond lengths).
size_t Png_ByteLength(const uint8_t* data, size_t size);

// Reads only the header: width / scale and height / scale. On failure both are -1 and the answer false.
bool Png_GetSize(const uint8_t* data, size_t size, int scale, int& width, int& height);

// Whether the header says the image is grey (with or without alpha): decoded, its red, green and
// blue are then equal in every pixel.
bool Png_IsGrey(const uint8_t* data, size_t size);

// Halves the image in place with a 2x2 box filter (each channel summed and divided by 4).
void Png_HalveImage(DecodedImage& image);
// The same on `width` x `height` pixels at `pixels`; the halved image is packed at its start and
// the sides are updated.
void Png_HalvePixels(uint32_t* pixels, int& width, int& height);
