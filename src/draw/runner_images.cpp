#include "draw/runner_images.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#include "draw/draw_process.h"
#include "draw/font_builtin.h"
#include "draw/particle_shapes.h"
#include "draw/particle_types.h"
#include "graphics/embedded_textures.h"
#include "graphics/images/dxt_encoder.h"
#include "graphics/images/png_writer.h"

namespace {

constexpr size_t kDdsHeaderSize = 128;

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

// A DDS file of one DXT5 level.
std::vector<uint8_t> DdsDxt5(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    const std::vector<uint8_t> blocks = Dxt5_Encode(pixels.data(), width, height);
    std::vector<uint8_t> file(kDdsHeaderSize + blocks.size(), 0);
    file[0] = 'D', file[1] = 'D', file[2] = 'S', file[3] = ' ';
    PutU32(file, 4, 124);                          // header size
    PutU32(file, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);   // caps, height, width, pixel format, linear size
    PutU32(file, 12, uint32_t(height));
    PutU32(file, 16, uint32_t(width));
    PutU32(file, 20, uint32_t(blocks.size()));
    PutU32(file, 28, 1);                           // one level
    PutU32(file, 76, 32);                          // pixel format size
    PutU32(file, 80, 0x4);                         // a four-character code
    file[84] = 'D', file[85] = 'X', file[86] = 'T', file[87] = '5';
    PutU32(file, 108, 0x1000);                     // a texture
    std::copy(blocks.begin(), blocks.end(), file.begin() + kDdsHeaderSize);
    return file;
}

std::vector<uint8_t> WhiteSquare()
{
    const std::vector<uint32_t> pixels(size_t(kParticleShapeSide) * kParticleShapeSide, 0xFFFFFFFFu);
    return DdsDxt5(pixels, kParticleShapeSide, kParticleShapeSide);
}

std::vector<uint8_t> ParticleShape(int32_t shape)
{
    std::vector<uint32_t> pixels(size_t(kParticleShapeSide) * kParticleShapeSide);
    ParticleShape_Pixels(shape, pixels.data());
    return DdsDxt5(pixels, kParticleShapeSide, kParticleShapeSide);
}

// The built-in face in white, its ink in the alpha.
std::vector<uint8_t> OverlayFont()
{
    const std::vector<uint8_t> alpha = BuiltInFont_Picture();
    std::vector<uint32_t> pixels(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) pixels[i] = uint32_t(alpha[i]) << 24 | 0xFFFFFFu;
    return DdsDxt5(pixels, kBuiltInFontPictureWidth, kBuiltInFontPictureHeight);
}

// An indexed image of 16 x 16 flat cells, one palette colour each: hue along a row of cells, from
// full colours at the top through paler ones to greys in the last row.
std::vector<uint8_t> Palette()
{
    constexpr int32_t kCells = 16;
    constexpr int32_t kCell = kRunnerImagePaletteSide / kCells;
    std::array<uint8_t, kCells * kCells * 3> colours{};
    for (int32_t row = 0; row < kCells; ++row) {
        for (int32_t column = 0; column < kCells; ++column) {
            // Hue in six sectors of 256 steps; the row mixes toward a grey that lightens along the row.
            const int32_t hue = column * 6 * 256 / kCells;
            const int32_t up = hue % 256, down = 255 - hue % 256;
            const int32_t sectors[6][3] = {{255, up, 0}, {down, 255, 0}, {0, 255, up},
                                           {0, down, 255}, {up, 0, 255}, {255, 0, down}};
            const int32_t grey = column * 255 / (kCells - 1);
            for (int32_t c = 0; c < 3; ++c)
                colours[size_t((row * kCells + column) * 3 + c)] =
                    uint8_t((sectors[hue / 256][c] * (kCells - 1 - row) + grey * row) / (kCells - 1));
        }
    }
    // Every row of a band of cells is the same: one row per band is laid out and repeated.
    std::vector<uint8_t> bands(size_t(kCells) * kRunnerImagePaletteSide);
    for (int32_t band = 0; band < kCells; ++band)
        for (int32_t x = 0; x < kRunnerImagePaletteSide; ++x)
            bands[size_t(band) * kRunnerImagePaletteSide + size_t(x)] = uint8_t(band * kCells + x / kCell);
    std::vector<const uint8_t*> rows(static_cast<size_t>(kRunnerImagePaletteSide));
    for (int32_t y = 0; y < kRunnerImagePaletteSide; ++y)
        rows[size_t(y)] = bands.data() + size_t(y / kCell) * kRunnerImagePaletteSide;
    std::vector<uint8_t> png;
    Png_EncodeIndexedRows(rows.data(), kRunnerImagePaletteSide, kRunnerImagePaletteSide, colours.data(),
                          kCells * kCells, png);
    return png;
}

std::vector<uint8_t> MakeImage(int32_t index)
{
    static_assert(kParticleShapeCount + 3 == kRunnerImageCount);
    if (index == 0) return WhiteSquare();
    if (index < kRunnerImageOverlayFont) return ParticleShape(index - kRunnerImageFirstParticleShape);
    if (index == kRunnerImageOverlayFont) return OverlayFont();
    return Palette();
}

}  // namespace

ByteSpan RunnerImages_Image(int32_t index)
{
    if (index < 0 || index >= kRunnerImageCount) return {};
    DrawProcess& process = DrawProcess_Get();
    const size_t at = size_t(index);
    std::vector<uint8_t>& image = process.runnerImages[at];
    std::call_once(process.runnerImagesMade[at], [&image, index] { image = MakeImage(index); });
    return {image.data(), image.size()};
}

void RunnerImages_Register()
{
    EmbeddedTexture_InitMaker(RunnerImages_Image, kRunnerImageCount);
}

GRTextureHandle RunnerImages_Texture(int32_t index, TextureInfo* info)
{
    if (EmbeddedTexture_Count() == 0) RunnerImages_Register();
    return EmbeddedTexture_Create(index, info);
}
