#pragma once
// The built-in font, used when text is drawn with no valid current font: characters 32 to 136 of a
// 5 x 7 pixel face in 6 x 8 glyphs (one column and one row apart), laid out on a 256 x 128 alpha
// picture, 16 glyphs to a row, each at the top-left of a 16 x 16 cell. Characters 127 to 136 are an
// empty box.
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/font.h"

constexpr int32_t kBuiltInFontFirst = 32;
constexpr int32_t kBuiltInFontGlyphs = 105;
constexpr int32_t kBuiltInFontPictureWidth = 256;
constexpr int32_t kBuiltInFontPictureHeight = 128;

// The picture: one alpha byte per pixel (255 ink, 0 clear), rows top-down.
std::vector<uint8_t> BuiltInFont_Picture();
// The font "debug" of size 10 with its texture made from the picture (none while there is no
// device: BuiltInFont_EnsureTexture makes it later).
std::unique_ptr<CFontCL> BuiltInFont_Create();
// Makes the font's texture when it has none.
void BuiltInFont_EnsureTexture(CFontCL& font);
