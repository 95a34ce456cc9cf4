// SPRT, TPAG and TXTR: sprite records, the texture-page entries of their frames and the pages.
#include "container_writer/sprite_chunk_encoding.h"

#include <algorithm>
#include <bit>
#include <deque>

#include "container_writer/png_image.h"

namespace container_writer {

namespace {

constexpr uint32_t kPageSize = 2048;
// The side of the block that stands for a picture of one colour.
constexpr uint32_t kBlockSide = 4;

bool Solid(uint32_t pixel) { return (pixel >> 24) != 0; }
constexpr uint32_t kGap = 2;   // between images on a page, so that filtering never reads a neighbour

struct Placement {
    uint32_t page = 0;
    uint32_t x = 0;
    uint32_t y = 0;
};

// One texture-page entry per distinct frame image; frames of a sprite that equal an earlier frame
// of it share its entry. The image on the page is `pixels` (width x height); the entry's source is
// the part of it at `sourceX`, `sourceY`, stretched over the target rectangle of the whole frame.
struct FrameImage {
    const std::vector<uint32_t>* pixels;
    uint32_t width;
    uint32_t height;
    Placement at;
    uint32_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    uint32_t targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
    uint32_t frameWidth = 0, frameHeight = 0;
};


// Shelves on pages of kPageSize (an image larger than that gets a page of its own size).
class PagePacker {
public:
    // A page of the image's own size; the shelves go on where they were.
    Placement PlaceAlone(uint32_t width, uint32_t height)
    {
        pageSizes.push_back({width, height});
        return {uint32_t(pageSizes.size() - 1), 0, 0};
    }
    Placement Place(uint32_t width, uint32_t height)
    {
        if (width > kPageSize || height > kPageSize) return PlaceAlone(width, height);
        if (m_open < 0 || m_x + width > kPageSize) {
            m_y += m_shelf;
            m_x = 0;
            m_shelf = 0;
        }
        if (m_open < 0 || m_y + height > kPageSize) {
            pageSizes.push_back({0, 0});
            m_open = int64_t(pageSizes.size() - 1);
            m_x = m_y = m_shelf = 0;
        }
        const Placement at{uint32_t(m_open), m_x, m_y};
        m_x += width + kGap;
        m_shelf = std::max(m_shelf, height + kGap);
        auto& size = pageSizes[size_t(m_open)];
        size.first = std::max(size.first, at.x + width);
        size.second = std::max(size.second, at.y + height);
        return at;
    }
    std::vector<std::pair<uint32_t, uint32_t>> pageSizes;

private:
    int64_t m_open = -1;
    uint32_t m_x = 0;
    uint32_t m_y = 0;
    uint32_t m_shelf = 0;
};

// The solid pixels of all the distinct frames of a sprite, one byte per pixel.
std::vector<uint8_t> SolidPixels(const SpriteRecord& s, const std::vector<const std::vector<uint32_t>*>& distinct)
{
    std::vector<uint8_t> solid(size_t(s.width) * size_t(s.height));
    for (const std::vector<uint32_t>* frame : distinct) {
        const uint32_t* pixel = frame->data();
        for (size_t i = 0; i < solid.size(); ++i) solid[i] |= uint8_t(Solid(pixel[i]));
    }
    return solid;
}

// The box of the solid pixels, or the full image when none is solid.
void AutomaticBox(const SpriteRecord& s, const std::vector<uint8_t>& solid, int32_t box[4])
{
    int32_t left = s.width, right = -1, top = s.height, bottom = -1;
    for (int32_t y = 0; y < s.height; ++y) {
        const uint8_t* row = solid.data() + size_t(y) * size_t(s.width);
        for (int32_t x = 0; x < s.width; ++x) {
            if (!row[x]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        left = top = 0;
        right = s.width - 1;
        bottom = s.height - 1;
    }
    box[0] = left;
    box[1] = right;
    box[2] = bottom;
    box[3] = top;
}

// The packed mask: rows top to bottom, each from a new byte, leftmost pixel in the most
// significant bit.
std::vector<uint8_t> PackedMask(const SpriteRecord& s, const std::vector<uint8_t>& solid)
{
    const size_t rowBytes = (size_t(s.width) + 7) / 8;
    std::vector<uint8_t> mask(rowBytes * size_t(s.height));
    for (int32_t y = 0; y < s.height; ++y) {
        const uint8_t* row = solid.data() + size_t(y) * size_t(s.width);
        uint8_t* packed = mask.data() + size_t(y) * rowBytes;
        for (int32_t x = 0; x < s.width; ++x)
            if (row[x]) packed[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    return mask;
}

// FONT: the records, each glyph after its record, then the character map (entry i holds i).
void EncodeFonts(ChunkPayload& payload, const std::vector<FontRecord>& fonts, const std::vector<Label>& sheetEntries)
{
    payload.U32(uint32_t(fonts.size()));
    std::vector<size_t> slots;
    for (size_t f = 0; f < fonts.size(); ++f) slots.push_back(payload.RefSlot());
    for (size_t f = 0; f < fonts.size(); ++f) {
        const FontRecord& font = fonts[f];
        if (font.emptySlot) continue;
        payload.BindSlotHere(slots[f]);
        payload.TextRef(font.name);
        payload.TextRef(font.faceName);
        payload.I32(font.size);
        payload.U32(font.bold);
        payload.U32(font.italic);
        payload.U32(uint32_t(font.first & 0xFFFF) | uint32_t(font.characterSet & 0xFF) << 16 |
                    uint32_t((font.antialiasing + 1) & 0xFF) << 24);
        payload.I32(font.last);
        payload.Ref(sheetEntries[f]);
        payload.F32(font.xScale);
        payload.F32(font.yScale);
        payload.U32(uint32_t(font.glyphs.size()));
        std::vector<size_t> glyphSlots;
        for (size_t g = 0; g < font.glyphs.size(); ++g) glyphSlots.push_back(payload.RefSlot());
        for (size_t g = 0; g < font.glyphs.size(); ++g) {
            const FontGlyphRecord& glyph = font.glyphs[g];
            payload.BindSlotHere(glyphSlots[g]);
            payload.U16(glyph.character);
            for (int16_t value : {glyph.x, glyph.y, glyph.width, glyph.height, glyph.shift, glyph.offset})
                payload.U16(uint16_t(value));
            payload.U16(0);   // no kerning pairs: no drawing reads them
        }
    }
    for (uint32_t i = 0; i < 256; ++i) payload.U16(uint16_t(i));
}

// BGND: the records; a record with a tile set carries its words and its tile table after the
// image's entry.
void EncodeBackgrounds(ChunkPayload& payload, const std::vector<BackgroundRecord>& backgrounds,
                       const std::vector<Label>& imageEntries)
{
    payload.U32(uint32_t(backgrounds.size()));
    std::vector<size_t> slots;
    for (size_t b = 0; b < backgrounds.size(); ++b) slots.push_back(payload.RefSlot());
    for (size_t b = 0; b < backgrounds.size(); ++b) {
        const BackgroundRecord& g = backgrounds[b];
        if (g.emptySlot) continue;
        payload.BindSlotHere(slots[b]);
        payload.TextRef(g.name);
        payload.U32(g.transparent);
        payload.U32(g.smooth);
        payload.U32(g.preload);
        payload.Ref(imageEntries[b]);
        payload.U32(g.tileWidth > 0 ? 2u : 0u);   // tile-set format version
        for (int32_t field : {g.tileWidth, g.tileHeight, g.borderX, g.borderY, g.columns, g.framesPerTile, g.tileCount})
            payload.I32(field);
        payload.U32(0);
        payload.U32(uint32_t(uint64_t(g.frameMicroseconds)));
        payload.U32(uint32_t(uint64_t(g.frameMicroseconds) >> 32));
        for (uint32_t cell : g.tileTable) payload.U32(cell);
    }
}

} // namespace

KeptPicture KeepOnOwnPage(const std::vector<uint32_t>& frame, uint32_t width, uint32_t height)
{
    KeptPicture kept;
    if (std::all_of(frame.begin(), frame.end(), [&](uint32_t pixel) { return pixel == frame.front(); })) {
        kept.pixels.assign(kBlockSide * kBlockSide, frame.front());
        kept.width = kept.height = kBlockSide;
        kept.sourceX = kept.sourceY = 1;
        kept.sourceWidth = kept.sourceHeight = kBlockSide - 2;
        kept.targetWidth = width;
        kept.targetHeight = height;
        return kept;
    }
    uint32_t left = width, right = 0, top = height, bottom = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            if (!Solid(frame[size_t(y) * width + x])) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (left > right) {   // nothing solid, yet not one colour: kept whole
        left = top = 0;
        right = width - 1;
        bottom = height - 1;
    }
    left = left > 0 ? left - 1 : 0;
    top = top > 0 ? top - 1 : 0;
    right = std::min(right + 1, width - 1);
    bottom = std::min(bottom + 1, height - 1);
    kept.width = kept.sourceWidth = kept.targetWidth = right - left + 1;
    kept.height = kept.sourceHeight = kept.targetHeight = bottom - top + 1;
    kept.targetX = left;
    kept.targetY = top;
    kept.pixels.resize(size_t(kept.width) * kept.height);
    for (uint32_t y = 0; y < kept.height; ++y)
        std::copy_n(frame.begin() + std::ptrdiff_t(size_t(top + y) * width + left), kept.width,
                    kept.pixels.begin() + std::ptrdiff_t(size_t(y) * kept.width));
    return kept;
}

bool EncodeSprites(ChunkPayload& sprt, ChunkPayload* font, ChunkPayload* bgnd, ChunkPayload& tpag, ChunkPayload& txtr,
                   const std::vector<SpriteRecord>& sprites, const std::vector<FontRecord>& fonts,
                   const std::vector<BackgroundRecord>& backgrounds, const std::function<Label()>& newLabel,
                   std::string& error)
{
    for (const BackgroundRecord& g : backgrounds) {
        if (g.emptySlot) continue;
        if (g.width <= 0 || g.height <= 0 || g.pixels.size() != size_t(g.width) * size_t(g.height)) {
            error = "background " + g.name + " has no image of its size";
            return false;
        }
        if (g.tileWidth > 0 && (g.framesPerTile <= 0 || g.tileCount < 0 ||
                                g.tileTable.size() != size_t(g.framesPerTile) * size_t(g.tileCount))) {
            error = "background " + g.name + " has a tile table that is not tile count x frames per tile long";
            return false;
        }
    }
    for (const FontRecord& f : fonts) {
        if (f.emptySlot) continue;
        if (f.sheetWidth <= 0 || f.sheetHeight <= 0 || f.sheet.size() != size_t(f.sheetWidth) * size_t(f.sheetHeight)) {
            error = "font " + f.name + " has no sheet of its size";
            return false;
        }
    }
    for (const SpriteRecord& s : sprites) {
        if (s.emptySlot) continue;
        if (s.width <= 0 || s.height <= 0) {
            error = "sprite " + s.name + " has no size";
            return false;
        }
        if (!s.maskPixels.empty() && s.maskPixels.size() != size_t(s.width) * size_t(s.height)) {
            error = "sprite " + s.name + " has a mask that is not " + std::to_string(s.width) + " x " +
                    std::to_string(s.height) + " pixels";
            return false;
        }
        for (const std::vector<uint32_t>& frame : s.frames) {
            if (frame.size() != size_t(s.width) * size_t(s.height)) {
                error = "sprite " + s.name + " has a frame that is not " + std::to_string(s.width) + " x " +
                        std::to_string(s.height) + " pixels";
                return false;
            }
        }
    }

    // Place every distinct frame image; frameEntry[s][k] is the image index of frame k of sprite s.
    PagePacker packer;
    std::vector<FrameImage> images;
    // An image kept whole at `at`: source and target are the whole frame.
    auto addWhole = [&](const std::vector<uint32_t>* pixels, uint32_t w, uint32_t h, Placement at) {
        images.push_back({pixels, w, h, at, 0, 0, w, h, 0, 0, w, h, w, h});
    };
    std::deque<std::vector<uint32_t>> keptPictures;   // the pictures of frames on pages of their own
    std::vector<std::vector<size_t>> frameEntry(sprites.size());
    std::vector<std::vector<const std::vector<uint32_t>*>> distinctFrames(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteRecord& s = sprites[i];
        if (s.emptySlot) continue;
        for (size_t k = 0; k < s.frames.size(); ++k) {
            size_t same = k;
            for (size_t j = 0; j < k && same == k; ++j)
                if (s.frames[j] == s.frames[k]) same = j;
            if (same != k) {
                frameEntry[i].push_back(frameEntry[i][same]);
                continue;
            }
            const uint32_t w = uint32_t(s.width), h = uint32_t(s.height);
            if (s.ownPages) {
                // A frame larger than a shared page never lies on one: it has nothing to keep.
                if (s.keepsSharedPlace && w <= kPageSize && h <= kPageSize) packer.Place(w, h);
                KeptPicture kept = KeepOnOwnPage(s.frames[k], w, h);
                keptPictures.push_back(std::move(kept.pixels));
                images.push_back({&keptPictures.back(), kept.width, kept.height, packer.PlaceAlone(kept.width, kept.height),
                                  kept.sourceX, kept.sourceY, kept.sourceWidth, kept.sourceHeight, kept.targetX,
                                  kept.targetY, kept.targetWidth, kept.targetHeight, w, h});
            } else {
                addWhole(&s.frames[k], w, h, packer.Place(w, h));
            }
            distinctFrames[i].push_back(&s.frames[k]);
            frameEntry[i].push_back(images.size() - 1);
        }
    }
    // Each font's sheet is one more image, on a page of its own and of its size: drawing a font
    // then loads only its own glyphs, never a page shared with fonts it does not draw.
    // fontEntry[f] is its image index.
    std::vector<size_t> fontEntry(fonts.size());
    for (size_t f = 0; f < fonts.size(); ++f) {
        if (fonts[f].emptySlot) continue;
        const uint32_t w = uint32_t(fonts[f].sheetWidth), h = uint32_t(fonts[f].sheetHeight);
        addWhole(&fonts[f].sheet, w, h, packer.PlaceAlone(w, h));
        fontEntry[f] = images.size() - 1;
    }
    // Each background's image is one more; backgroundEntry[b] is its image index.
    std::vector<size_t> backgroundEntry(backgrounds.size());
    for (size_t b = 0; b < backgrounds.size(); ++b) {
        if (backgrounds[b].emptySlot) continue;
        const uint32_t w = uint32_t(backgrounds[b].width), h = uint32_t(backgrounds[b].height);
        addWhole(&backgrounds[b].pixels, w, h, packer.Place(w, h));
        backgroundEntry[b] = images.size() - 1;
    }
    std::vector<Label> entryLabels;
    for (size_t n = 0; n < images.size(); ++n) entryLabels.push_back(newLabel());

    // SPRT
    sprt.U32(uint32_t(sprites.size()));
    std::vector<size_t> slots;
    for (size_t i = 0; i < sprites.size(); ++i) slots.push_back(sprt.RefSlot());
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteRecord& s = sprites[i];
        if (s.emptySlot) continue;
        sprt.BindSlotHere(slots[i]);
        const std::vector<uint8_t> solid = s.maskPixels.empty() ? SolidPixels(s, distinctFrames[i]) : s.maskPixels;
        int32_t box[4] = {s.boxLeft, s.boxRight, s.boxBottom, s.boxTop};
        if (s.boxMode == 0) AutomaticBox(s, solid, box);
        if (s.boxMode == 1) {
            box[0] = box[3] = 0;
            box[1] = s.width - 1;
            box[2] = s.height - 1;
        }
        sprt.TextRef(s.name);
        sprt.I32(s.width);
        sprt.I32(s.height);
        for (int32_t side : box) sprt.I32(side);
        sprt.U32(s.transparent);
        sprt.U32(s.smooth);
        sprt.U32(s.preload);
        sprt.I32(s.boxMode);
        sprt.U32(s.precise);
        sprt.I32(s.xOrigin);
        sprt.I32(s.yOrigin);
        if (s.type != 0) {
            sprt.I32(-1);
            sprt.U32(1);   // version
            sprt.I32(s.type);
            if (s.speedWord) sprt.U32(std::bit_cast<uint32_t>(s.speed));
            sprt.U32(0);
            sprt.Append(s.typeData);
            sprt.Zeros((4 - sprt.Size() % 4) % 4);
            continue;
        }
        sprt.I32(int32_t(s.frames.size()));
        for (size_t image : frameEntry[i]) sprt.Ref(entryLabels[image]);
        sprt.U32(1);
        sprt.Append(PackedMask(s, solid));
        sprt.Zeros((4 - sprt.Size() % 4) % 4);
    }

    if (font) {
        std::vector<Label> sheetLabels;
        for (size_t f = 0; f < fonts.size(); ++f) sheetLabels.push_back(entryLabels[fontEntry[f]]);
        EncodeFonts(*font, fonts, sheetLabels);
    }
    if (bgnd) {
        std::vector<Label> imageLabels;
        for (size_t b = 0; b < backgrounds.size(); ++b) imageLabels.push_back(entryLabels[backgroundEntry[b]]);
        EncodeBackgrounds(*bgnd, backgrounds, imageLabels);
    }

    // TPAG
    tpag.U32(uint32_t(images.size()));
    for (const Label& label : entryLabels) tpag.Ref(label);
    for (size_t n = 0; n < images.size(); ++n) {
        const FrameImage& image = images[n];
        tpag.Bind(entryLabels[n]);
        for (uint32_t value : {image.at.x + image.sourceX, image.at.y + image.sourceY, image.sourceWidth,
                               image.sourceHeight, image.targetX, image.targetY, image.targetWidth, image.targetHeight,
                               image.frameWidth, image.frameHeight, image.at.page})
            tpag.U16(uint16_t(value));
    }

    // TXTR: each page a PNG image.
    txtr.U32(uint32_t(packer.pageSizes.size()));
    std::vector<size_t> pageSlots;
    for (size_t p = 0; p < packer.pageSizes.size(); ++p) pageSlots.push_back(txtr.RefSlot());
    std::vector<size_t> dataSlots;
    for (size_t p = 0; p < packer.pageSizes.size(); ++p) {
        txtr.BindSlotHere(pageSlots[p]);
        txtr.U32(0);
        dataSlots.push_back(txtr.RefSlot());
    }
    for (size_t p = 0; p < packer.pageSizes.size(); ++p) {
        const auto [pageWidth, pageHeight] = packer.pageSizes[p];
        std::vector<uint32_t> page(size_t(pageWidth) * pageHeight);
        for (const FrameImage& image : images) {
            if (image.at.page != p) continue;
            for (uint32_t y = 0; y < image.height; ++y)
                std::copy_n(image.pixels->begin() + std::ptrdiff_t(size_t(y) * image.width), image.width,
                            page.begin() + std::ptrdiff_t(size_t(image.at.y + y) * pageWidth + image.at.x));
        }
        txtr.BindSlotHere(dataSlots[p]);
        txtr.Append(EncodePng(page, pageWidth, pageHeight));
        txtr.Zeros((4 - txtr.Size() % 4) % 4);
    }
    return true;
}

} // namespace container_writer
