#pragma once
// Rasterises a font file through FreeType at build time into a FONT record: each wanted character's
// glyph rendered at the font's size in points at 96 pixels per inch (FreeType's default load
// flags, normal rendering; mono rendering when antialiasing is 0), laid out on one
// sheet. Every glyph image is as high as the font's line, its first row the top of the line, so
// string heights come out as the line height.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "container_writer/container_records.h"

namespace container_writer {

struct FontSource {
    std::string name{};
    std::string faceName{};   // the name the record carries
    std::string file{};       // the font file rasterised
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    int32_t antialiasing = 3;
    int32_t characterSet = 0;
    float xScale = 1;
    float yScale = 1;
    // Inclusive; characters the face lacks are left out, but for a line feed (10), which gets an
    // empty glyph of no width.
    std::vector<std::pair<uint32_t, uint32_t>> ranges{};
};

// False, with the reason, when the file does not open as a font, the size cannot be set, a glyph
// does not render or comes in a pixel format that is not copied, or no character of the ranges is
// in the face.
bool RasteriseFont(const FontSource& source, FontRecord& font, std::string& error);

// Text in a font's glyphs as an alpha picture of `width` x `height` (1-bit alphas come out as 0 or
// 255): the pens advance by the glyphs' shifts. False, with the reason, for a character the font
// has no glyph for.
bool DrawFontText(const FontRecord& font, const std::u16string& text, std::vector<uint8_t>& alpha, int32_t& width,
                  int32_t& height, std::string& error);

}  // namespace container_writer
