#pragma once
// The platform's own dialogs draw their texts with a font file of the system, rasterised through
// FreeType into a plain block of pixels that the dialog then puts on its window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_input_form.h"

// 32-bit pixels, 0xAARRGGBB, row by row from the top.
struct PixelCanvas {
    PixelCanvas(int w, int h) : width(w), height(h), pixels(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0)) {}

    void Fill(const TextInputRect& rect, uint32_t colour);
    // The rectangle's edge, `thickness` pixels wide, inside it.
    void Frame(const TextInputRect& rect, uint32_t colour, int thickness = 1);
    // Mixes `colour` into one pixel by `alpha` (0-255); pixels outside `clip` or the canvas stay.
    void Blend(int x, int y, uint8_t alpha, uint32_t colour, const TextInputRect& clip);
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

    int width;
    int height;
    std::vector<uint32_t> pixels;
};

// The font file dialogs use: the first of the system's usual sans-serif files that is there
// (DejaVu Sans of Debian's fonts-dejavu-core first); empty when none is.
std::string DialogFont_SystemFile();

class DialogFont {
public:
    DialogFont();
    ~DialogFont();
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    // Opens the font file at a size of `pixels`; false, with the reason in `error`, when it cannot.
    bool Open(const std::string& file, int pixels, std::string& error);

    int LineHeight() const { return m_lineHeight; }
    // The width of one line of UTF-8 text.
    int Width(const std::string& utf8);
    // Draws one line with its top at `y`, starting at `x`; only pixels inside `clip` change.
    void Draw(PixelCanvas& canvas, int x, int y, const std::string& utf8, uint32_t colour, const TextInputRect& clip);

private:
    int Advance(uint32_t character);

    struct Face;
    std::unique_ptr<Face> m_face;
    int m_lineHeight = 0;
    int m_ascender = 0;
};
