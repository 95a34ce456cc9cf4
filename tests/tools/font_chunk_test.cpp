// Fonts from a manifest: rasterised through FreeType, each onto a texture page of its own, with a
// FONT record whose glyphs point at their images; words drawn into sprites in a font; and faults
// that name the manifest's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container_writer/manifest.h"
#include "font_sheet_reader.h"

namespace {

using namespace container_writer;
using font_sheet::U16;
using font_sheet::U32;

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

struct Built {
    std::vector<uint8_t> bytes;
    uint32_t sprt = 0, font = 0, tpag = 0, txtr = 0;
};

Built Build(const std::string& manifest)
{
    ContainerWriter w;
    std::string error;
    EXPECT_TRUE(BuildFromManifest(manifest, w, error)) << error;
    Built built;
    built.bytes = w.Finish();
    EXPECT_FALSE(built.bytes.empty()) << w.Error();
    if (built.bytes.empty() || !w.FindPlacement("FONT")) {
        ADD_FAILURE() << "no FONT chunk";
        return built;
    }
    built.sprt = w.FindPlacement("SPRT")->payloadOffset;
    built.font = w.FindPlacement("FONT")->payloadOffset;
    built.tpag = w.FindPlacement("TPAG")->payloadOffset;
    built.txtr = w.FindPlacement("TXTR")->payloadOffset;
    return built;
}

// Each glyph's image holds FreeType's rendering of it, pixel for pixel, on one shared baseline,
// with the pen advance and offset FreeType gives, in white ink; 8-bit and 1-bit renderings alike.
TEST(FontChunk, GlyphImagesAreFreeTypesRenderingPixelForPixel)
{
    const Built b = Build("font smooth\n  face \"Sans\"\n  file \"" + kSans + "\"\n  size 24\n  range 65 90\n" +
                          "  range 0x410 0x44F\n  range 103 103\nfont -\nfont sharp\n  face Serif\n  file \"" + kSerif +
                          "\"\n  size 13\n  antialias 0\n");
    const std::vector<font_sheet::Font> fonts = font_sheet::ReadFonts(b.bytes, b.font);
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_FALSE(fonts[1].present);   // the empty slot keeps its index
    struct Case {
        size_t slot;
        std::string file;
        int32_t size;
        bool mono;
        std::vector<uint16_t> characters;
    };
    const Case cases[] = {{0, kSans, 24, false, {'H', 'g', 0x416, 'Q'}}, {2, kSerif, 13, true, {'H', 'g', '@', '7'}}};
    for (const Case& c : cases) {
        const font_sheet::Font& font = fonts[c.slot];
        ASSERT_TRUE(font.present);
        int32_t baseline = -1;
        for (uint16_t character : c.characters) {
            SCOPED_TRACE(font.name + " character " + std::to_string(character));
            const font_sheet::Glyph* glyph = font.Find(character);
            ASSERT_NE(glyph, nullptr);
            const font_sheet::Rendered r = font_sheet::Render(c.file, c.size, character, c.mono);
            ASSERT_TRUE(r.ok);
            ASSERT_EQ(glyph->width, r.width);
            EXPECT_EQ(glyph->offset, r.left);
            EXPECT_EQ(glyph->shift, r.advance);
            EXPECT_EQ(glyph->kerningPairs, 0);
            if (baseline < 0) baseline = r.ascender;
            const std::vector<uint8_t> image = font_sheet::GlyphImage(b.bytes, b.txtr, font, *glyph);
            EXPECT_EQ(image, font_sheet::Expected(r, glyph->height, baseline));
            // The ink is white; a texel it leaves bare holds no colour, so that a mode that
            // ignores alpha (subtracting the source colour) leaves the ground there untouched.
            const std::vector<uint32_t> colours = font_sheet::GlyphColours(b.bytes, b.txtr, font, *glyph);
            ASSERT_EQ(colours.size(), image.size());
            int unlike = 0;
            for (size_t i = 0; i < image.size(); ++i) unlike += colours[i] != (image[i] == 0 ? 0u : 0xFFFFFFu) ? 1 : 0;
            EXPECT_EQ(unlike, 0) << "texels whose colour does not follow their ink";
            if (c.mono) {
                for (uint8_t a : image) EXPECT_TRUE(a == 0 || a == 255);
            }
        }
    }
}

// The record: names, size, the packed first character and antialiasing, the last character, and
// every glyph of the ranges that the face has, in character order and one line high.
TEST(FontChunk, RecordsHoldTheirRangesInCharacterOrder)
{
    const Built b = Build("font f\n  face \"Named Face\"\n  file \"" + kSans +
                          "\"\n  size 16\n  bold 1\n  range 0x100 0x17F\n  range 32 126\n  range 0xA0 0xFF\n");
    const std::vector<font_sheet::Font> fonts = font_sheet::ReadFonts(b.bytes, b.font);
    ASSERT_EQ(fonts.size(), 1u);
    const font_sheet::Font& f = fonts[0];
    EXPECT_EQ(f.name, "f");
    EXPECT_EQ(f.face, "Named Face");
    EXPECT_EQ(f.size, 16);
    EXPECT_EQ(f.packed, 32u | (3u + 1u) << 24);
    EXPECT_EQ(f.last, 0x17F);
    EXPECT_EQ(U32(b.bytes, U32(b.bytes, b.font + 4) + 12), 1u);   // bold
    ASSERT_EQ(f.glyphs.size(), size_t(95 + 96 + 128));
    for (size_t k = 1; k < f.glyphs.size(); ++k) {
        EXPECT_LT(f.glyphs[k - 1].character, f.glyphs[k].character);
        EXPECT_EQ(f.glyphs[k].height, f.glyphs[0].height);
    }
    EXPECT_NE(f.Find(0x141), nullptr);   // Ł
    EXPECT_NE(f.Find(0xF1), nullptr);    // ñ
    // The chunk ends with the character map: entry i holds i.
    const size_t end = b.font + U32(b.bytes, b.font - 4);
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(U16(b.bytes, end - 512 + 2 * i), i);
}

// Words drawn in a font lie inside the sprite's manual box, shrunk when they are wider, and make
// its collision mask; at their own size they are the font's glyphs.
TEST(FontChunk, TextDrawingsFitInsideTheSpritesBox)
{
    const Built b = Build("font f\n  face F\n  file \"" + kSans +
                          "\"\n  size 40\nsprite_asset wide\n  size 100 60\n  box 10 89 49 20\n"
                          "  text f \"CONGRATULATIONS\"\nsprite_asset roomy\n  size 200 80\n  text f \"H\"\n");
    const std::vector<font_sheet::Font> fonts = font_sheet::ReadFonts(b.bytes, b.font);
    ASSERT_EQ(fonts.size(), 1u);
    const uint32_t wide = U32(b.bytes, b.sprt + 4), roomy = U32(b.bytes, b.sprt + 8);
    auto framePixels = [&](uint32_t sprite, int32_t width, int32_t height) {
        const uint32_t entry = U32(b.bytes, sprite + 60);
        const font_sheet::Page page = font_sheet::ReadPage(b.bytes, b.txtr, U16(b.bytes, entry + 20));
        std::vector<uint8_t> alpha;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                alpha.push_back(page.Alpha(U16(b.bytes, entry) + uint32_t(x), U16(b.bytes, entry + 2) + uint32_t(y)));
        return alpha;
    };
    const std::vector<uint8_t> widePixels = framePixels(wide, 100, 60);
    int32_t inked = 0, left = 100, right = -1;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            if (widePixels[size_t(y) * 100 + size_t(x)] == 0) continue;
            ++inked;
            left = std::min(left, x);
            right = std::max(right, x);
            EXPECT_TRUE(x >= 10 && x <= 89 && y >= 20 && y <= 49) << x << "," << y;
        }
    EXPECT_GT(inked, 100);
    EXPECT_LE(left, 14);    // shrunk to the box's width, not clipped
    EXPECT_GE(right, 85);

    // At its own size a single glyph is its image, centred.
    const font_sheet::Glyph* h = fonts[0].Find('H');
    ASSERT_NE(h, nullptr);
    const std::vector<uint8_t> glyph = font_sheet::GlyphImage(b.bytes, b.txtr, fonts[0], *h);
    const std::vector<uint8_t> roomyPixels = framePixels(roomy, 200, 80);
    const int32_t span = std::max<int32_t>(h->shift, h->offset + h->width) - std::min<int32_t>(0, h->offset);
    const int32_t x0 = (200 - span) / 2 + std::max<int32_t>(0, h->offset), y0 = (80 - h->height) / 2;
    for (int32_t y = 0; y < h->height; ++y)
        for (int32_t x = 0; x < h->width; ++x)
            ASSERT_EQ(roomyPixels[size_t(y0 + y) * 200 + size_t(x0 + x)], glyph[size_t(y) * size_t(h->width) + size_t(x)])
                << x << "," << y;
    // The mask is made from the drawn words: the box of the solid pixels.
    EXPECT_EQ(int32_t(U32(b.bytes, roomy + 12)), x0);
}

// Each font's sheet is a page of its own, exactly the sheet's size, holding nothing else: drawing
// one font loads its glyphs only, not a page it shares with sprites or with other fonts.
TEST(FontChunk, EachFontsSheetIsAPageOfItsOwnSize)
{
    const Built b = Build("font large\n  face F\n  file \"" + kSerif + "\"\n  size 60\n  range 32 126\n" +
                          "font small\n  face F\n  file \"" + kSans + "\"\n  size 12\n  range 32 126\n" +
                          "sprite_asset word\n  size 80 30\n  text small \"Word\"\n");
    const std::vector<font_sheet::Font> fonts = font_sheet::ReadFonts(b.bytes, b.font);
    ASSERT_EQ(fonts.size(), 2u);
    std::vector<uint16_t> entryPages;   // the page of every texture-page entry
    for (uint32_t n = 0; n < U32(b.bytes, b.tpag); ++n)
        entryPages.push_back(U16(b.bytes, U32(b.bytes, b.tpag + 4 + 4 * n) + 20));
    ASSERT_EQ(entryPages.size(), 3u);
    std::vector<uint16_t> fontPages;
    for (const font_sheet::Font& font : fonts) {
        SCOPED_TRACE(font.name);
        const uint16_t pageIndex = U16(b.bytes, font.entry + 20);
        fontPages.push_back(pageIndex);
        EXPECT_EQ(std::count(entryPages.begin(), entryPages.end(), pageIndex), 1) << "entries on the font's page";
        const font_sheet::Page page = font_sheet::ReadPage(b.bytes, b.txtr, pageIndex);
        EXPECT_EQ(U16(b.bytes, font.entry), 0);
        EXPECT_EQ(U16(b.bytes, font.entry + 2), 0);
        EXPECT_EQ(page.width, U16(b.bytes, font.entry + 4));
        EXPECT_EQ(page.height, U16(b.bytes, font.entry + 6));
        int32_t right = 0, bottom = 0;   // the sheet reaches as far as its glyphs need
        for (const font_sheet::Glyph& g : font.glyphs) {
            right = std::max<int32_t>(right, g.x + g.width);
            bottom = std::max<int32_t>(bottom, g.y + g.height);
        }
        EXPECT_EQ(int64_t(page.height), bottom);
        EXPECT_GE(int64_t(page.width), right);
    }
    EXPECT_NE(fontPages[0], fontPages[1]);
    // The glyphs read off their own pages are still FreeType's renderings.
    const font_sheet::Glyph* g = fonts[1].Find('g');
    ASSERT_NE(g, nullptr);
    const font_sheet::Rendered r = font_sheet::Render(kSans, 12, 'g', false);
    ASSERT_TRUE(r.ok);
    const font_sheet::Rendered top = font_sheet::Render(kSans, 12, ' ', false);
    EXPECT_EQ(font_sheet::GlyphImage(b.bytes, b.txtr, fonts[1], *g), font_sheet::Expected(r, g->height, top.ascender));
}

TEST(FontChunk, FaultsNameTheirLine)
{
    const std::string file = "  file \"" + kSans + "\"\n";
    const std::pair<std::string, std::string> cases[] = {
        {"font f\n  size 12\n", "line 1: font f: it has no \"file\""},
        {"\nfont f\n  file /nonexistent/font.ttf\n", "line 2: font f: \"/nonexistent/font.ttf\" does not open as a font"},
        {"font f\n" + file + "  size 0\n", "line 1: font f: a font's size is 1 to 1000"},
        {"font f\n" + file + "  range 0xFFF0 0xFFF8\n", "line 1: font f: \"" + kSans + "\" has none of the font's characters"},
        {"font f\n" + file + "  range 90 65\n", "line 3: a range runs from its first to its last character"},
        {"font f\n" + file + "  weight 3\n", "line 3: \"weight\" is not a font field"},
        {"font f\n" + file + "  antialias 300\n", "line 3: antialias is 0 to 254"},
        {"sprite_asset s\n  size 9 9\n  text f \"A\"\n", "line 3: no font named \"f\" before this line"},
        {"font f\n" + file + "sprite_asset s\n  text f \"A\"\n", "line 4: \"text\" before the sprite's size"},
        {"font f\n" + file + "sprite_asset s\n  size 9 9\n  text f \"\xff\"\n", "line 5: the words are not UTF-8"},
        {"font f\n" + file + "sprite_asset s\n  size 9 9\n\n  text f \"A\xd0\x96\"\n", "line 6: font f has no glyph for U+0416"},
    };
    for (const auto& [manifest, message] : cases) {
        ContainerWriter w;
        std::string error;
        EXPECT_FALSE(BuildFromManifest(manifest, w, error)) << manifest;
        EXPECT_NE(error.find(message), std::string::npos) << manifest << "\n got: " << error;
    }
}

}  // namespace
