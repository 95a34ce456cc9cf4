#pragma once
// Vector sprite data as the runner reads it (the `typeData` of a type-1 SpriteRecord, or a ".qms"
// file): little-endian 32-bit words, coordinates in twentieths of a pixel. The writer appends the
// parts in their order: header, items, timeline header, frames with their placed shapes, masks.
#include <bit>
#include <cstdint>
#include <vector>

namespace container_writer {

class VectorSpriteWords {
public:
    void U32(uint32_t word) { m_words.push_back(word); }
    void I32(int32_t word) { U32(uint32_t(word)); }
    void F32(float value) { U32(std::bit_cast<uint32_t>(value)); }
    // A colour word from 0xAARRGGBB: bytes red, green, blue, alpha in memory order.
    void Colour(uint32_t argb)
    {
        U32(((argb >> 16) & 0xFF) | ((argb >> 8) & 0xFF) << 8 | (argb & 0xFF) << 16 | (argb >> 24) << 24);
    }
    // Bytes padded to whole words.
    void Bytes(const std::vector<uint8_t>& bytes)
    {
        for (size_t k = 0; k < bytes.size(); k += 4) {
            uint32_t word = 0;
            for (size_t b = 0; b < 4 && k + b < bytes.size(); ++b) word |= uint32_t(bytes[k + b]) << (8 * b);
            U32(word);
        }
    }

    // The header of a version (4 writes the short form) with shared JPEG tables.
    void Header(int32_t version, const std::vector<uint8_t>& jpegTables = {})
    {
        if (version == 4) {
            U32(uint32_t(jpegTables.size()));
        } else {
            U32(0x80000000u | uint32_t(jpegTables.size()));
            I32(version);
        }
        Bytes(jpegTables);
    }

    // A shape item of one sub-shape holding one mesh filled by the given fill style words (written
    // by the caller through `fillStyle`), over the vertices (x, y pairs) and triangles; `fringes`
    // (x, y per vertex) and `edges` (index pairs) give its anti-aliasing fringe (version 5 and up).
    template <typename FillWriter>
    void Shape(int32_t id, int32_t version, const FillWriter& fillStyle, const std::vector<float>& vertices,
               const std::vector<uint16_t>& triangles, const std::vector<uint16_t>& edges = {},
               const std::vector<float>& fringes = {})
    {
        I32(1), I32(id);
        for (int k = 0; k < 4; ++k) U32(0);
        U32(1);                 // sub-shapes
        U32(1), U32(0), U32(1);   // fills, line styles, meshes
        fillStyle(*this);
        U32(0);                 // mesh: stored word
        I32(0), I32(-1);        // fill style 0, no line
        U32(uint32_t(vertices.size() / 2)), U32(0), U32(uint32_t(triangles.size() / 3)), U32(0), U32(0);
        if (version >= 5) U32(uint32_t(edges.size() / 2)), U32(uint32_t(fringes.size() / 2));
        if (version >= 6) U32(0), U32(0);
        for (float v : vertices) F32(v);
        for (uint16_t i : triangles) U32(i);
        if (version >= 5) {
            for (uint16_t i : edges) U32(i);
            for (float v : fringes) F32(v);
        }
    }

    // An axis-aligned rectangle (twentieths of a pixel) as a shape: two triangles, four outline
    // edges and fringe vectors pointing out of its corners.
    template <typename FillWriter>
    void Rectangle(int32_t id, int32_t version, const FillWriter& fillStyle, float left, float top, float right,
                   float bottom)
    {
        Shape(id, version, fillStyle, {left, top, right, top, right, bottom, left, bottom}, {0, 1, 2, 0, 2, 3},
              {0, 1, 1, 2, 2, 3, 3, 0}, {-1, -1, 1, -1, 1, 1, -1, 1});
    }

    static void SolidFill(VectorSpriteWords& w, uint32_t argb) { w.U32(1), w.Colour(argb); }

    // Timeline header: frame count, bounds (twentieths), then masks of that size.
    void Timeline(uint32_t frames, float minX, float maxX, float minY, float maxY, uint32_t masks = 0,
                  int32_t maskWidth = 0, int32_t maskHeight = 0)
    {
        U32(0), U32(frames), F32(minX), F32(maxX), F32(minY), F32(maxY), U32(masks), I32(maskWidth), I32(maskHeight);
    }
    void Frame(uint32_t placedCount, float minX, float maxX, float minY, float maxY)
    {
        U32(placedCount), F32(minX), F32(maxX), F32(minY), F32(maxY);
    }
    // A placed shape: the item at a depth (clip depth 0: not a clip), moved by (dx, dy) twentieths,
    // with colour multipliers (256 = 1) and offsets for red, green, blue, alpha.
    void Placed(int32_t item, int32_t depth, int32_t clipDepth, float dx = 0, float dy = 0,
                const int32_t (&multiply)[4] = kIdentity, const int32_t (&add)[4] = kNone, bool shown = true)
    {
        U32(shown ? 1 : 0), I32(item), I32(depth), I32(clipDepth);
        for (int32_t m : multiply) I32(m);
        for (int32_t a : add) I32(a);
        for (int k = 0; k < 4; ++k) F32(0);
        F32(1), F32(0), F32(dx), F32(0), F32(1), F32(dy);
        U32(0), U32(0), U32(0);
    }
    // A run-length mask: runs of (byte & 0x7F) + 1 bytes of value byte >> 7.
    void Mask(const std::vector<uint8_t>& runs)
    {
        U32(uint32_t(runs.size()));
        Bytes(runs);
    }

    std::vector<uint8_t> Data() const
    {
        std::vector<uint8_t> bytes;
        for (uint32_t word : m_words)
            for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(word >> (8 * b)));
        return bytes;
    }
    size_t WordCount() const { return m_words.size(); }

    static constexpr int32_t kIdentity[4] = {256, 256, 256, 256};
    static constexpr int32_t kNone[4] = {0, 0, 0, 0};

private:
    std::vector<uint32_t> m_words;
};

}  // namespace container_writer
