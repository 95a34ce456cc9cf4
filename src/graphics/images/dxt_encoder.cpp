/*
 * Compresses decoded pixels to DXT5, one 4 x 4 block at a time, as 8 bytes of alpha followed by 8
 * of colour. Both halves work alike: they take end points from the extremes of the block, rebuild
 * the table a decoder derives from them, and store for each pixel the index of the nearest entry.
 * The end points must be final before the indices are chosen, since the indices refer to their
 * stored order.
 */
#include "graphics/images/dxt_encoder.h"

#include <algorithm>

namespace {

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Adding 127 before the division rounds to the nearest step: 128 becomes 16 of 31.
uint32_t To565(uint32_t r, uint32_t g, uint32_t b)
{
    return (r * 31 + 127) / 255 << 11 | (g * 63 + 127) / 255 << 5 | (b * 31 + 127) / 255;
}

// The colour a 5-6-5 end point decodes to, as red, green, blue.
void From565(uint32_t c, uint32_t (&rgb)[3])
{
    // Rounds down exactly as BlockColours does when decoding, so distances are measured to the
    // colours that will be shown.
    rgb[0] = (c >> 11) * 255 / 31;
    rgb[1] = ((c >> 5) & 63) * 255 / 63;
    rgb[2] = (c & 31) * 255 / 31;
}

void EncodeColours(const uint32_t (&block)[16], uint8_t* out)
{
    uint32_t low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (uint32_t pixel : block)
        for (int c = 0; c < 3; ++c) {
            // The shift 16 - 8 * c picks red, green and blue for c = 0, 1 and 2.
            low[c] = std::min(low[c], Channel(pixel, 16 - 8 * c));
            high[c] = std::max(high[c], Channel(pixel, 16 - 8 * c));
        }
    // A block of one colour has equal end points and every index 0: the box has no diagonal.
    if (low[0] == high[0] && low[1] == high[1] && low[2] == high[2]) {
        const uint32_t c = To565(low[0], low[1], low[2]);
        out[0] = out[2] = uint8_t(c);
        out[1] = out[3] = uint8_t(c >> 8);
        for (int i = 0; i < 4; ++i) out[4 + i] = 0;
        return;
    }
    // The end points lie on the diagonal of the block's colour box that follows its colours: a
    // channel that falls while the widest one rises has its ends exchanged.
    int widest = 0;
    for (int c = 1; c < 3; ++c)
        if (high[c] - low[c] > high[widest] - low[widest]) widest = c;
    // Holds sums over the 16 pixels, not averages. The covariance multiplies each value by 16 to
    // match, which avoids fractions and leaves its sign unchanged.
    int64_t mean[3] = {};
    for (uint32_t pixel : block)
        for (int c = 0; c < 3; ++c) mean[c] += Channel(pixel, 16 - 8 * c);
    for (int c = 0; c < 3; ++c) {
        if (c == widest) continue;
        int64_t covariance = 0;
        for (uint32_t pixel : block)
            covariance += (16 * int64_t(Channel(pixel, 16 - 8 * widest)) - mean[widest]) *
                          (16 * int64_t(Channel(pixel, 16 - 8 * c)) - mean[c]);
        // If red is widest and blue falls from 255 to 0 as red rises, the ends become (255, 0) and
        // (0, 255) in red and blue.
        if (covariance < 0) std::swap(low[c], high[c]);
    }
    uint32_t c0 = To565(high[0], high[1], high[2]), c1 = To565(low[0], low[1], low[2]);
    if (c0 < c1) std::swap(c0, c1);
    uint32_t palette[4][3];
    From565(c0, palette[0]);
    From565(c1, palette[1]);
    for (int c = 0; c < 3; ++c) {
        palette[2][c] = (2 * palette[0][c] + palette[1][c]) / 3;
        palette[3][c] = (palette[0][c] + 2 * palette[1][c]) / 3;
    }
    uint32_t indices = 0;
    // Different colours can round to the same 5-6-5 value, such as reds 0 and 1; the entries are
    // then equal and index 0 serves all pixels.
    if (c0 != c1) {
        for (int i = 0; i < 16; ++i) {
            int best = 0;
            int64_t bestDistance = INT64_MAX;
            for (int p = 0; p < 4; ++p) {
                int64_t distance = 0;
                for (int c = 0; c < 3; ++c) {
                    const int64_t d = int64_t(Channel(block[i], 16 - 8 * c)) - int64_t(palette[p][c]);
                    distance += d * d;
                }
                // The strict comparison gives ties to the lower index.
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = p;
                }
            }
            indices |= uint32_t(best) << (2 * i);
        }
    }
    out[0] = uint8_t(c0);
    out[1] = uint8_t(c0 >> 8);
    out[2] = uint8_t(c1);
    out[3] = uint8_t(c1 >> 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(indices >> (8 * i));
}

// With the largest alpha first, a0 > a1 selects the eight-step table in a decoder. When the two
// are equal the indices stay 0, and entry 0 is a0 in either table.
void EncodeAlphas(const uint32_t (&block)[16], uint8_t* out)
{
    uint32_t a0 = 0, a1 = 255;
    for (uint32_t pixel : block) {
        a0 = std::max(a0, pixel >> 24);
        a1 = std::min(a1, pixel >> 24);
    }
    uint32_t table[8] = {a0, a1};
    for (uint32_t i = 1; i < 7; ++i) table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    uint64_t bits = 0;
    if (a0 != a1) {
        for (int i = 0; i < 16; ++i) {
            const uint32_t alpha = block[i] >> 24;
            uint64_t best = 0;
            // Larger than any possible distance, so the first entry is always taken.
            uint32_t bestDistance = 256;
            for (uint32_t p = 0; p < 8; ++p) {
                const uint32_t distance = alpha > table[p] ? alpha - table[p] : table[p] - alpha;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = p;
                }
            }
            bits |= best << (3 * i);
        }
    }
    out[0] = uint8_t(a0);
    out[1] = uint8_t(a1);
    for (int i = 0; i < 6; ++i) out[2 + i] = uint8_t(bits >> (8 * i));
}

}  // namespace

std::vector<uint8_t> Dxt5_Encode(const uint32_t* pixels, int32_t width, int32_t height)
{
    if (!pixels || width < 1 || height < 1) return {};
    const int32_t across = (width + 3) / 4, down = (height + 3) / 4;
    std::vector<uint8_t> out(size_t(across) * size_t(down) * 16);
    uint8_t* target = out.data();
    for (int32_t by = 0; by < down; ++by) {
        for (int32_t bx = 0; bx < across; ++bx, target += 16) {
            uint32_t block[16];
            for (int i = 0; i < 16; ++i) {
                // Repeats the last column and row in partial blocks, so the filling adds no new
                // colours: at width 5 the second block reads x = 4 four times.
                const int32_t x = std::min(bx * 4 + i % 4, width - 1), y = std::min(by * 4 + i / 4, height - 1);
                block[i] = pixels[size_t(y) * size_t(width) + size_t(x)];
            }
            EncodeAlphas(block, target);
            EncodeColours(block, target + 8);
        }
    }
    return out;
}
