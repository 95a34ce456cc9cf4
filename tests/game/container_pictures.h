#pragma once
// The game's container as the program carries it, and the pictures in it: frame 0 of a sprite read
// off its texture page with its collision mask, and how much of an object the runner draws itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "container_writer/container_decoder.h"

namespace container_pictures {

// The container embedded in the program, decoded once.
const container_writer::DecodedContainer& EmbeddedContainer();

// A little-endian word of the container's bytes.
uint32_t Word(const uint8_t* bytes, size_t at);

// Frame 0 of a sprite as the game draws it: its whole picture, each pixel read off its texture
// page through the frame's entry (an entry may keep a trimmed or shrunk copy of the picture).
struct FramePicture {
    bool found = false;
    int32_t width = 0, height = 0;
    double originX = 0, originY = 0;
    uint32_t page = 0;           // the texture page the frame's entry lies on
    std::vector<uint8_t> rgba;   // row by row, clear where the page holds nothing
    std::vector<bool> mask;      // the first collision mask, row by row; empty when the record has none
    const uint8_t* At(int32_t x, int32_t y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    bool Collides(int32_t x, int32_t y) const { return mask.at(size_t(y) * size_t(width) + size_t(x)); }
    bool operator==(const FramePicture& other) const
    {
        return width == other.width && height == other.height && rgba == other.rgba;
    }
};

FramePicture FrameZero(const std::string& sprite);

// The rectangle of a sprite's solid pixels in frame 0, measured from its origin.
struct SolidBounds {
    bool found = false;
    double left = 0, right = 0, top = 0, bottom = 0;
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

SolidBounds SolidPixelsFromOrigin(const std::string& sprite);

// How far from an instance's position the runner draws an object of its own accord: an object that
// is visible and has no draw event shows frame 0 of its sprite about its position, so this is the
// distance from the origin to the farthest pixel of that picture that is not clear (its centre);
// 0 when the runner draws nothing of it.
double RunnerDrawnReach(int32_t object);

}  // namespace container_pictures
