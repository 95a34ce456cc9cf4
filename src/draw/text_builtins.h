#pragma once
// The text built-ins: the current font and alignments, measuring, and drawing text plain, with a
// separation and width limit, transformed, and with four corner colours (the colour and color
// spellings share a handler). A separation or width of -1 selects its default. The text to draw may
// be any value, drawn as its printable text; the texts to measure must be strings.
#include <cstdint>

// Appends the family's rows to the built-in table, in their fixed order.
void Text_RegisterBuiltins();

// What compiled code calls directly, as the built-ins of the same names do.
void draw_set_font_typed(int32_t font);
void draw_set_halign_typed(int32_t align);
void draw_set_valign_typed(int32_t align);
