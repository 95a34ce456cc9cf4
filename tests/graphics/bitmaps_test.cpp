// Bitmaps: the block layout and frames of TBitmap and BitmapLoader, and the 32-bit operations of
// CBitmap32 on small hand-made images.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/byte_stream.h"
#include "graphics/images/bitmap.h"
#include "graphics/images/bitmap32.h"
#include "graphics/images/bitmap_loader.h"

namespace {

// Checks bitmaps pixel by pixel on images small enough to work out by hand. FromRows turns literal
// pixels into a CBitmap32 by way of a TBitmap, whose size and format must be set before Lock
// allocates its block. For BMP files, MakeBmp builds the bytes in memory, LoadBmp feeds them
// through a stream and Pixels32 reads the result back. Pixels are written as alpha, red, green,
// blue from the top byte down, while the colours given to fills and gradients have red in the low
// byte.
constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kGreen = 0xFF00FF00;

// The pixels are copied in one go, which works because 32-bit rows follow each other without
// padding; the list must hold exactly width * height values. The two false arguments leave
// background removal and edge smoothing off.
CBitmap32 FromRows(int width, int height, const std::vector<uint32_t>& pixels)
{
    TBitmap source;
    source.SetFormat(kBitmap32Bit);
    source.SetWidth(width);
    source.SetHeight(height);
    uint8_t* row = nullptr;
    int stride = 0;
    uint8_t* bytes = source.Lock(0, row, stride);
    std::memcpy(bytes, pixels.data(), pixels.size() * 4);
    return CBitmap32::CreateWithAlpha(source, false, false);
}

TEST(Bitmaps, StrideAndFormatFollowTheirTables)
{
    // Part bytes are dropped: 17 pixels of 1 bit give 2, and 5 pixels of 4 bits give 2. 15-bit
    // pixels take two bytes each, and an unknown format such as 99 counts as four bytes per pixel.
    const struct { int format, width, stride; } strides[] = {
        {kBitmap1Bit, 17, 2}, {kBitmap4Bit, 5, 2}, {kBitmap8Bit, 5, 5}, {kBitmap15Bit, 5, 10},
        {kBitmap16Bit, 5, 10}, {kBitmap24Bit, 5, 15}, {kBitmap32Bit, 5, 20}, {99, 5, 20}};
    for (const auto& c : strides)
        EXPECT_EQ(Bitmap_StrideFor(c.width, c.format), c.stride) << c.format;
    // A bit count outside the table, here 12, gives the same format as 32.
    const int counts[][2] = {{1, 1}, {4, 2}, {8, 3}, {15, 4}, {16, 5}, {24, 6}, {32, 7}, {12, 7}};
    for (const auto& c : counts)
        EXPECT_EQ(Bitmap_FormatFromBitCount(c[0]), c[1]) << c[0];

    TBitmap bitmap;
    EXPECT_EQ(bitmap.GetFormat(), kBitmap32Bit);
    bitmap.SetWidth(10);
    EXPECT_EQ(bitmap.GetStride(), 40);
    bitmap.SetFormat(kBitmap24Bit);
    // The stride is worked out again when either the width or the format changes: 10 * 4 = 40
    // becomes 10 * 3 = 30.
    EXPECT_EQ(bitmap.GetStride(), 30);
}

TEST(Bitmaps, LockAllocatesOnceWithTheHeaderAndReportsRows)
{
    TBitmap bitmap;
    bitmap.SetFormat(kBitmap24Bit);
    bitmap.SetWidth(3);
    bitmap.SetHeight(2);
    uint8_t* row = nullptr;
    int stride = 0;
    // Two pointers come back: the return value is the start of the pixels, while row points at the
    // row asked for, here one stride of 9 bytes further on.
    uint8_t* pixels = bitmap.Lock(1, row, stride);
    EXPECT_EQ(stride, 9);
    EXPECT_EQ(row, pixels + 9);
    // Two rows of 9 bytes and 52 bytes of header, 70 in all.
    EXPECT_EQ(bitmap.BlockSize(), 9u * 2 + 52);
    EXPECT_EQ(pixels[0], 0);
    // Growing afterwards keeps the block: the 32-bit bitmap now made from it would read past it.
    bitmap.SetHeight(50);
    EXPECT_EQ(bitmap.Lock(0, row, stride), pixels);
    // 50 rows of 9 bytes would need 450, but the block still holds the 18 it was allocated with,
    // so the conversion refuses and gives an invalid image.
    EXPECT_FALSE(CBitmap32::CreateOpaque(bitmap, false, false).IsValid());
}

TEST(Bitmaps, LoaderFramesAreIndependentCopiesOfTheDecodedPixels)
{
    const std::vector<uint32_t> pixels = {0x80112233, 0xFF445566, 0x00778899, 0x01020304};
    BitmapLoader loader(pixels.data(), 2, 2);
    EXPECT_FALSE(loader.IsAnimated());
    EXPECT_EQ(loader.GetFrameCount(), 1);
    // An index outside the frames, on either side, gives null rather than the nearest frame.
    EXPECT_EQ(loader.GetFrame(1), nullptr);
    EXPECT_EQ(loader.GetFrame(-1), nullptr);

    auto frame = loader.GetFrame(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), 2);
    EXPECT_EQ(frame->GetHeight(), 2);
    EXPECT_EQ(frame->GetFormat(), kBitmap32Bit);
    EXPECT_EQ(frame->BlockSize(), 4u * 4 + 52);
    const CBitmap32 image = CBitmap32::CreateWithAlpha(*frame, false, false);
    EXPECT_EQ(image.GetData(), pixels);

    uint8_t* row = nullptr;
    int stride = 0;
    // Changes the lowest byte of the first pixel, its blue, from 0x33 to 0xEE. A frame that shared
    // memory with the loader would show this in the next one fetched.
    frame->Lock(0, row, stride)[0] = 0xEE;
    auto again = loader.GetFrame(0);
    EXPECT_EQ(CBitmap32::CreateWithAlpha(*again, false, false).GetData(), pixels);

    TBitmap copy;
    // Assigned after the change, so the copy has to carry the frame's present bytes and not those
    // the loader holds.
    copy.Assign(*frame);
    EXPECT_EQ(copy.Lock(0, row, stride)[0], 0xEE);
    EXPECT_EQ(copy.GetWidth(), 2);
}

TEST(Bitmaps, OpaqueAndAlphaConversionsByFormat)
{
    TBitmap rgb;
    rgb.SetFormat(kBitmap24Bit);
    rgb.SetWidth(2);
    rgb.SetHeight(1);
    uint8_t* row = nullptr;
    int stride = 0;
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};   // blue, green, red per pixel
    std::memcpy(rgb.Lock(0, row, stride), bytes, sizeof bytes);
    // The bytes 1, 2, 3 are blue, green, red, so they read 0x030201 with a full alpha put on top.
    EXPECT_EQ(CBitmap32::CreateOpaque(rgb, false, false).GetData(), (std::vector<uint32_t>{0xFF030201, 0xFF060504}));
    // A 24-bit bitmap has no alpha to keep, and the conversion fails instead of making one up.
    EXPECT_FALSE(CBitmap32::CreateWithAlpha(rgb, false, false).IsValid());

    const CBitmap32 withAlpha = FromRows(1, 1, {0x40302010});
    // No format is set here because a new TBitmap is already 32-bit.
    TBitmap bgra;
    bgra.SetWidth(1);
    bgra.SetHeight(1);
    std::memcpy(bgra.Lock(0, row, stride), withAlpha.GetData().data(), 4);
    // The last argument chooses between the two conversions: true keeps the alpha 0x40, false
    // replaces it with 0xFF.
    EXPECT_EQ(CBitmap32::CreateFromBitmap(bgra, false, false, true).GetData()[0], 0x40302010u);
    EXPECT_EQ(CBitmap32::CreateFromBitmap(bgra, false, false, false).GetData()[0], 0xFF302010u);

    TBitmap grey;
    grey.SetFormat(kBitmap8Bit);
    EXPECT_FALSE(CBitmap32::CreateFromBitmap(grey, false, false, false).IsValid());
}

TEST(Bitmaps, FilledAndRegion)
{
    // Sizes below 1 become 1. The low byte 0x11 of the colour is red, so the pixel comes out as
    // 0x112233 with full alpha.
    const CBitmap32 dot = CBitmap32::CreateFilled(0, -3, 0x00332211);
    ASSERT_TRUE(dot.IsValid());
    EXPECT_EQ(dot.GetWidth(), 1);
    EXPECT_EQ(dot.GetHeight(), 1);
    EXPECT_EQ(dot.GetData()[0], 0xFF112233u);

    std::vector<uint32_t> pixels(100);
    // Each pixel holds its own index, y * 10 + x, so a wrong offset shows up as a wrong number.
    for (uint32_t i = 0; i < 100; ++i)
        pixels[i] = 0xFF000000 | i;
    const CBitmap32 image = FromRows(10, 10, pixels);
    // A region may touch the edge but not cross it: 4 + 6 = 10 fits, 4 + 7 = 11 does not. It is
    // refused as a whole, not cut down to the part inside.
    const struct { int x, y, w, h; bool valid; } cases[] = {
        {4, 4, 6, 6, true}, {4, 4, 7, 6, false}, {4, 4, 6, 7, false}, {-1, 0, 2, 2, false}, {0, -1, 2, 2, false}};
    for (const auto& c : cases) {
        const CBitmap32 region = CBitmap32::CreateRegion(image, c.x, c.y, c.w, c.h);
        EXPECT_EQ(region.IsValid(), c.valid) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    const CBitmap32 region = CBitmap32::CreateRegion(image, 4, 4, 6, 6);
    // Pixel (0,0) of the region is (4,4) of the image, 4 * 10 + 4 = 44; likewise (2,1) is (6,5),
    // which is 56.
    EXPECT_EQ(region.At(0, 0), 0xFF000000u | 44);
    EXPECT_EQ(region.At(5, 5), 0xFF000000u | 99);
    EXPECT_EQ(region.At(2, 1), 0xFF000000u | 56);
}

TEST(Bitmaps, RemoveBackgroundBleedsAndSmoothEdgesTakes32PerTransparentNeighbour)
{
    // Magenta (bottom-left) is the background; the one green pixel is visible.
    const CBitmap32 source = FromRows(3, 3, {kMagenta, kMagenta, kMagenta,
                                             kMagenta, kGreen, 0xFF0000FF,
                                             kMagenta, kMagenta, kMagenta});
    CBitmap32 keyed = source;
    // Works in place, so it runs on a copy.
    keyed.RemoveBackground();
    // Every magenta pixel is clear; those next to a visible pixel took its colour, left first.
    EXPECT_EQ(keyed.At(0, 1), 0x0000FF00u);   // right neighbour green
    EXPECT_EQ(keyed.At(1, 0), 0x0000FF00u);   // below: green
    EXPECT_EQ(keyed.At(2, 0), 0x000000FFu);   // below: blue
    // Only the four side neighbours count: the green pixel lies diagonally from here. The pixel to
    // the right took green but is still clear, so it does not pass the colour on.
    EXPECT_EQ(keyed.At(0, 0), 0x00FF00FFu);   // no visible neighbour: colour kept
    EXPECT_EQ(keyed.At(1, 1), kGreen);
    EXPECT_EQ(keyed.At(2, 1), 0xFF0000FFu);

    // A visible row: each pixel of the top row has transparent pixels below.
    CBitmap32 edge = FromRows(3, 2, {kGreen, kGreen, kGreen, 0, 0xFF000000, 0});
    // Positions outside the image do not count as transparent; otherwise the top-left pixel, which
    // has five of them, would lose far more than 32.
    edge.SmoothEdges();
    // Top-left sees 1 transparent pixel in its 3x3 (bottom-left), top-middle 2, bottom-middle 2.
    EXPECT_EQ(edge.At(0, 0) >> 24, 255u - 32);
    EXPECT_EQ(edge.At(1, 0) >> 24, 255u - 64);
    EXPECT_EQ(edge.At(1, 1) >> 24, 255u - 64);

    // Keyed then smoothed: the magenta column goes clear, so the middle column has two clear
    // neighbours each and the right column none.
    TBitmap keyedSource;
    keyedSource.SetWidth(3);
    keyedSource.SetHeight(2);
    uint8_t* row = nullptr;
    int stride = 0;
    const uint32_t columns[] = {kMagenta, kGreen, kGreen, kMagenta, kGreen, kGreen};
    std::memcpy(keyedSource.Lock(0, row, stride), columns, sizeof columns);
    // The two flags are background removal and smoothing, in that order. Removal has to come
    // first, since it makes the clear pixels that smoothing counts.
    const CBitmap32 both = CBitmap32::CreateOpaque(keyedSource, true, true);
    // 191 is 255 - 2 * 32: the clear pixels beside a middle pixel are the two of the left column,
    // one in its own row and one in the other.
    const uint32_t alphas[2][3] = {{0, 191, 255}, {0, 191, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(both.At(x, y) >> 24, alphas[y][x]) << x << "," << y;
    // Without background removal nothing is smoothed.
    EXPECT_EQ(CBitmap32::CreateOpaque(keyedSource, false, true).At(0, 0), kMagenta);
}

TEST(Bitmaps, AlphaFromMaskKeepsTheSmallerAndOnlyOverTheCommonArea)
{
    // The mask's value is the mean of its red, green and blue. White gives 255, so the image's
    // smaller 0xC8 stays; black gives 0; the third gives (48 + 96 + 159) / 3 = 101, which is below
    // 200 and wins.
    const struct { uint32_t mask; uint32_t alpha; } cases[] = {
        {0xFFFFFFFF, 0xC8}, {0xFF000000, 0}, {0xFF30609F, (0x30 + 0x60 + 0x9F) / 3}};
    for (const auto& c : cases) {
        CBitmap32 image = FromRows(2, 2, std::vector<uint32_t>(4, 0xC8123456));
        // One pixel wide against an image of two, so the right column lies outside the mask and
        // must not change.
        const CBitmap32 mask = FromRows(1, 2, {c.mask, c.mask});
        image.SetAlphaFromBitmap(&mask);
        EXPECT_EQ(image.At(0, 0), c.alpha << 24 | 0x123456) << std::hex << c.mask;
        EXPECT_EQ(image.At(0, 1), c.alpha << 24 | 0x123456);
        EXPECT_EQ(image.At(1, 0), 0xC8123456u);   // outside the mask
        // A null mask is allowed and changes nothing.
        image.SetAlphaFromBitmap(nullptr);
        EXPECT_EQ(image.At(1, 1), 0xC8123456u);
    }
}

TEST(Bitmaps, StretchRepeatsAndBoundingBoxFindsVisiblePixels)
{
    CBitmap32 image = FromRows(2, 2, {1, 2, 3, 4});
    // Each target pixel takes the source pixel it falls on, without blending: in a row of 4 made
    // from 2, columns 0 and 1 take source column 0.
    image.Stretch(4, 4);
    EXPECT_EQ(image.GetData(), (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    // Starts from the 4x4 image left by the step before: column 0 of rows 0 and 2 holds 1 and 3.
    image.Stretch(1, 2);
    EXPECT_EQ(image.GetData(), (std::vector<uint32_t>{1, 3}));

    std::vector<uint32_t> clear(8 * 8, 0x00FFFFFF);
    // The box is left, top, right, bottom, the last two inclusive. With nothing visible it stays
    // at its starting values, left and top at 7 and right and bottom at 0, so an empty result can
    // be told by left being greater than right.
    EXPECT_EQ(FromRows(8, 8, clear).GetBoundingBox(), (std::array<int, 4>{7, 7, 0, 0}));
    // Sets the pixel at (3,5). An alpha of 1 is enough to be visible, whereas the white pixels
    // around it have alpha 0 and do not count.
    clear[5 * 8 + 3] = 0x01000000;
    EXPECT_EQ(FromRows(8, 8, clear).GetBoundingBox(), (std::array<int, 4>{3, 5, 3, 5}));
    clear[1 * 8 + 6] = 0xFF000000;
    // The second pixel, at (6,1), moves the top and the right edge; left and bottom stay with the
    // first.
    EXPECT_EQ(FromRows(8, 8, clear).GetBoundingBox(), (std::array<int, 4>{3, 1, 6, 5}));
    EXPECT_EQ(CBitmap32().GetBoundingBox(), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(Bitmaps, GradientsLerpPerChannelRoundingTiesToEven)
{
    EXPECT_EQ(Bitmap32_LerpColour(0, 0xFFFFFF, 0.5), 0x808080u);   // 127.5 rounds to 128
    EXPECT_EQ(Bitmap32_LerpColour(0, 0x030303, 0.5), 0x020202u);   // 1.5 rounds to 2
    EXPECT_EQ(Bitmap32_LerpColour(0, 0x050505, 0.5), 0x020202u);   // 2.5 rounds to 2
    EXPECT_EQ(Bitmap32_LerpColour(0xFF0000FF, 0x0000FF, 0.0), 0x0000FFu);   // top byte dropped

    // Vertical: rows of grey 0, 64, 128, 191.
    const CBitmap32 vertical = CBitmap32::CreateGradient(2, 4, 0x000000, 0xFFFFFF, 1);
    // Row y takes t = y / 4, so the values are 0, 63.75, 127.5 and 191.25 before rounding. The
    // second colour itself is never reached, as that would need t = 1.
    const uint32_t greys[] = {0, 64, 128, 191};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(vertical.At(x, y), 0xFF000000u | greys[y] * 0x010101u) << y;

    // Horizontal from red to blue (engine colours: red in the low byte).
    const CBitmap32 horizontal = CBitmap32::CreateGradient(4, 1, 0x0000FF, 0xFF0000, 0);
    // The start colour 0x0000FF is red in engine order and comes out with red in the third byte.
    EXPECT_EQ(horizontal.At(0, 0), 0xFFFF0000u);
    // At x = 2, t is 2 / 4: red has fallen to 127.5 and blue has risen to 127.5, and both round to
    // 128.
    EXPECT_EQ(horizontal.At(2, 0), 0xFF800080u);

    // Border towards inside on 4x4: a at the border ring, half-way inside (t = 1 / 2).
    const CBitmap32 framed = CBitmap32::CreateGradient(4, 4, 0x000000, 0x0000C8, 2);
    EXPECT_EQ(framed.At(0, 0), 0xFF000000u);
    // 0x0000C8 is a red of 200, and half of it is 100, or 0x64.
    EXPECT_EQ(framed.At(1, 1), 0xFF640000u);
    EXPECT_EQ(framed.At(2, 2), 0xFF640000u);

    // Mirrored across the middle column and row.
    const CBitmap32 columns = CBitmap32::CreateGradient(4, 1, 0x000000, 0x0000C8, 4);
    EXPECT_EQ(columns.GetData(), (std::vector<uint32_t>{0xFF000000, 0xFF640000, 0xFF640000, 0xFF000000}));
    const CBitmap32 rows = CBitmap32::CreateGradient(1, 4, 0x000000, 0x0000C8, 5);
    EXPECT_EQ(rows.GetData(), columns.GetData());

    // Ellipse rings on 4x4 about (2,2): the inner ring (i = 1, t = 1/2, radii 1) covers (2,2), (1,2)
    // and (2,1) but not (1,1), whose offsets (-1,-1) lie outside it.
    const CBitmap32 rings = CBitmap32::CreateGradient(4, 4, 0x000000, 0x0000C8, 3);
    EXPECT_EQ(rings.At(0, 0), 0xFF000000u);
    EXPECT_EQ(rings.At(1, 1), 0xFF000000u);
    EXPECT_EQ(rings.At(2, 2), 0xFF640000u);
    EXPECT_EQ(rings.At(1, 2), 0xFF640000u);
    EXPECT_EQ(rings.At(2, 1), 0xFF640000u);
    EXPECT_EQ(rings.At(3, 3), 0xFF000000u);

    // A size that is not positive, or an unknown kind, gives opaque black. Both colours passed are
    // white, so black cannot come from the gradient itself.
    const struct { int w, h, kind; } blacks[] = {{0, 5, 1}, {3, -1, 0}, {3, 3, 9}};
    for (const auto& c : blacks) {
        const CBitmap32 black = CBitmap32::CreateGradient(c.w, c.h, 0xFFFFFF, 0xFFFFFF, c.kind);
        ASSERT_TRUE(black.IsValid());
        for (uint32_t pixel : black.GetData())
            EXPECT_EQ(pixel, 0xFF000000u) << c.kind;
    }
    // The missing width becomes 1, so the image is still valid and holds pixels.
    EXPECT_EQ(CBitmap32::CreateGradient(0, 5, 0, 0, 1).GetWidth(), 1);
}

TEST(Bitmaps, TBitmapForThePngWriterHoldsRedGreenBlueAlphaBytes)
{
    const CBitmap32 image = FromRows(2, 1, {0x80112233, 0xFF445566});
    const auto bitmap = image.CreateTBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetFormat(), kBitmap32Bit);
    uint8_t* row = nullptr;
    int stride = 0;
    const uint8_t* bytes = bitmap->Lock(0, row, stride);
    // Red comes first here, while the other 32-bit bitmaps in these tests hold blue first:
    // 0x80112233 becomes 11 22 33 80 rather than 33 22 11 80.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0xFF}));
    // An image without pixels gives no bitmap, so callers must check for null.
    EXPECT_EQ(CBitmap32().CreateTBitmap(), nullptr);
}

}  // namespace

namespace {

// A BMP file: 14-byte file header, 40-byte info header, the palette (blue, green, red, 0 per
// entry), then `rows` (given top-down, unpadded) padded to 4 bytes, stored bottom-up unless
// `topDown`.
std::vector<uint8_t> MakeBmp(int width, int height, int bitCount, const std::vector<std::vector<uint8_t>>& rows,
                             const std::vector<uint32_t>& palette = {}, bool topDown = false)
{
    // Rounds the row up to whole groups of 32 bits: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 groups, 12 bytes.
    const size_t stride = (size_t(width) * size_t(bitCount) + 31) / 32 * 4;
    const uint32_t offset = uint32_t(54 + palette.size() * 4);
    // Filled with zeros, so row padding and the header fields not written below, compression among
    // them, need no further step.
    std::vector<uint8_t> file(offset + stride * size_t(height), 0);
    // Writes the low byte first, as BMP files store their numbers, whatever the byte order of the
    // machine.
    auto put32 = [&file](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, uint32_t(width));
    // A negative height is how a BMP file says that its first stored row is the top one.
    put32(22, uint32_t(topDown ? -height : height));
    file[26] = 1;
    file[28] = uint8_t(bitCount);
    put32(46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) put32(54 + i * 4, palette[i]);
    for (int row = 0; row < height; ++row) {
        // With a height of 2 stored bottom-up, row 0 goes to place 1 and row 1 to place 0.
        const size_t fileRow = topDown ? size_t(row) : size_t(height - 1 - row);
        // Only the bytes given are copied. There must be at least `height` rows, none longer than
        // the padded stride, or the copy would run into the next row.
        std::memcpy(file.data() + offset + fileRow * stride, rows[size_t(row)].data(), rows[size_t(row)].size());
    }
    return file;
}

// Only for 32-bit bitmaps: it copies four bytes per pixel from the first row on and takes the rows
// to be unpadded.
std::vector<uint32_t> Pixels32(TBitmap& bitmap)
{
    uint8_t* row = nullptr;
    int stride = 0;
    const uint8_t* bytes = bitmap.Lock(0, row, stride);
    std::vector<uint32_t> out(size_t(bitmap.GetWidth()) * size_t(bitmap.GetHeight()));
    std::memcpy(out.data(), bytes, out.size() * 4);
    return out;
}

bool LoadBmp(TBitmap& bitmap, const std::vector<uint8_t>& file)
{
    CByteStream stream(int64_t(file.size()));
    stream.Write(file.data(), int64_t(file.size()));
    // Writing leaves the position at the end, so without this the loader would find nothing to
    // read.
    stream.SetPosition(0);
    return bitmap.LoadFromStream(stream);
}

}  // namespace

TEST(BmpFiles, A24BitFileWithPaddedBottomUpRowsReadsTopDownWithoutPadding)
{
    // 3 x 2: red, green, blue / white, black, grey (bytes blue, green, red); rows padded to 12 bytes.
    const std::vector<uint8_t> file =
        MakeBmp(3, 2, 24, {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {255, 255, 255, 0, 0, 0, 128, 128, 128}});
    TBitmap bitmap;
    ASSERT_TRUE(LoadBmp(bitmap, file));
    EXPECT_EQ(bitmap.GetFormat(), kBitmap24Bit);
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 2);
    // 3 * 3 bytes: the file's padding to 12 is gone once the bitmap is loaded.
    EXPECT_EQ(bitmap.GetStride(), 9);
    const CBitmap32 image = CBitmap32::CreateOpaque(bitmap, false, false);
    const std::vector<uint32_t> expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
    EXPECT_EQ(image.GetData(), expected);
}

TEST(BmpFiles, PaletteImagesAnd16BitImagesBecome32BitPixels)
{
    const std::vector<uint32_t> palette = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF};   // blue, green, red, white
    struct Case {
        int bitCount;
        std::vector<std::vector<uint8_t>> rows;   // 5 x 2 of indices 0 1 2 3 0 / 3 2 1 0 3 (1 bit: 0 1 0 1 0 / 1 0 1 0 1)
        std::vector<uint32_t> expected;
    } cases[] = {
        {8, {{0, 1, 2, 3, 0}, {3, 2, 1, 0, 3}},
         {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
          0xFFFFFFFF}},
        {4, {{0x01, 0x23, 0x00}, {0x32, 0x10, 0x30}},
         {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
          0xFFFFFFFF}},
        {1, {{0x50}, {0xA8}},
         {0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF,
          0xFF00FF00}},
    };
    // Small indices are packed from the high bits down. With 4 bits, 0x01 0x23 0x00 is 0 1 2 3 0,
    // the last half byte being unused; with 1 bit, 0x50 is 01010 and three unused bits. Every
    // palette colour gets full alpha, although its fourth byte is 0.
    for (const Case& c : cases) {
        TBitmap bitmap;
        ASSERT_TRUE(LoadBmp(bitmap, MakeBmp(5, 2, c.bitCount, c.rows, palette))) << c.bitCount;
        EXPECT_EQ(bitmap.GetFormat(), kBitmap32Bit) << c.bitCount;
        EXPECT_EQ(Pixels32(bitmap), c.expected) << c.bitCount;
    }
    // 16-bit 5-5-5 pixels: red, green, blue and 16 of 31 in each channel (the top bit unused).
    TBitmap highColour;
    // The pairs are stored low byte first, so 0x10 0xC2 is 0xC210: its top bit is set and ignored,
    // and each channel holds 16. 16 * 255 / 31 is 131.6, cut to 131, or 0x83.
    ASSERT_TRUE(LoadBmp(highColour, MakeBmp(4, 1, 16, {{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0xC2}})));
    EXPECT_EQ(Pixels32(highColour), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF838383}));
    // An index past a 2-entry palette is opaque black.
    TBitmap bitmap;
    ASSERT_TRUE(LoadBmp(bitmap, MakeBmp(2, 1, 8, {{1, 7}}, {0x000000FF, 0x0000FF00})));
    // Index 1 finds the green entry, while 7 has none and must not read beyond the palette.
    EXPECT_EQ(Pixels32(bitmap), (std::vector<uint32_t>{0xFF00FF00, 0xFF000000}));
}

TEST(BmpFiles, A32BitTopDownFileKeepsItsRowsAndAlpha)
{
    const std::vector<uint8_t> file =
        MakeBmp(2, 2, 32, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}, {}, true);
    TBitmap bitmap;
    ASSERT_TRUE(LoadBmp(bitmap, file));
    EXPECT_EQ(bitmap.GetFormat(), kBitmap32Bit);
    // The fourth byte of each pixel is kept as alpha, so 1, 2, 3, 4 reads 0x04030201.
    EXPECT_EQ(Pixels32(bitmap), (std::vector<uint32_t>{0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D}));
    TBitmap copy;
    copy.Assign(bitmap);
    EXPECT_EQ(Pixels32(copy), Pixels32(bitmap));
}

TEST(BmpFiles, FilesThatCannotBeReadLeaveAnEmptyBitmap)
{
    // The file is 54 + 2 * 12 = 78 bytes long, and each case below spoils it in one way, so a
    // refusal can be put down to that change.
    const std::vector<uint8_t> good = MakeBmp(3, 2, 24, {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}});
    // Returns a changed copy and leaves the good file as it was for the next case.
    auto with = [&good](size_t at, uint8_t value) {
        std::vector<uint8_t> file = good;
        file[at] = value;
        return file;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"not BM", with(1, 'X')},
        {"cut inside the pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"run-length compressed", with(30, 1)},
        {"pixel offset past the end", with(13, 0x7F)},
        {"info header under 40 bytes", with(14, 12)},
        {"12 bits per pixel", with(28, 12)},
        {"zero width", [&] { auto f = with(18, 0); f[19] = 0; return f; }()},
        {"a width of 2^31 - 1", [&] { auto f = with(21, 0x7F); f[18] = f[19] = f[20] = 0xFF; return f; }()},
    };
    for (const auto& c : cases) {
        TBitmap bitmap;
        EXPECT_FALSE(LoadBmp(bitmap, c.file)) << c.what;
        // A failed load must leave neither a block nor a size behind, so that the bitmap cannot
        // pass for a loaded one.
        EXPECT_FALSE(bitmap.HasBlock()) << c.what;
        EXPECT_EQ(bitmap.GetWidth(), 0) << c.what;
    }
    // A stream with no bytes at all fails like a damaged file.
    CByteStream empty(0);
    TBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadFromStream(empty));
    // Two bytes are read at the position even when they are not "BM".
    CByteStream stream(int64_t(good.size()));
    stream.Write(good.data(), int64_t(good.size()));
    stream.SetPosition(1);
    EXPECT_FALSE(bitmap.LoadFromStream(stream));
    // Started at 1, the two signature bytes move the position to 3; a failed load does not put it
    // back.
    EXPECT_EQ(stream.GetPosition(), 3);
}
