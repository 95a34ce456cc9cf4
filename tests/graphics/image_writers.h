#pragma once
// Small encoders that make test images in memory through the same libraries the decoders use.
#include <cstdint>
#include <vector>

struct PngSpec {
    int width = 0;
    int height = 0;
    int colourType = 0;       // libpng's colour type
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> samples;        // rows packed as the colour type and depth lay them out
    std::vector<uint8_t> paletteRgb;     // three bytes per entry
    std::vector<uint8_t> paletteAlpha;   // transparency chunk for a palette image, empty for none
};
std::vector<uint8_t> WritePng(const PngSpec& spec);

// components 1 (grey) or 3 (RGB); quality 100 keeps flat colours within a step of their value.
std::vector<uint8_t> WriteJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                               bool progressive = false);

struct GifSpec {
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;   // the first image on the screen
    std::vector<uint8_t> globalRgb;   // 3 bytes per entry, a power of two entries; empty for none
    std::vector<uint8_t> localRgb;
    std::vector<uint8_t> raster;      // width x height indices
    int transparentIndex = -1;        // written as a graphics control block when 0 or more
    bool interlaced = false;
};
std::vector<uint8_t> WriteGif(const GifSpec& spec);
