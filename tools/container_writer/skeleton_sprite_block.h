#pragma once
// The block of a skeleton sprite record (the `typeData` of a type-2 SpriteRecord): five words
// (skeleton text length, atlas text length, PNG length, page width, page height), then the two
// texts scrambled and the page's PNG. Each text byte is stored as the plain byte plus a running key
// (mod 256); the key starts at 0x5A for the skeleton text and 0xA7 for the atlas text and becomes
// key * 5 + 17 + the plain byte after every byte. The runner unscrambles with the same rule.
#include <cstdint>
#include <string>
#include <vector>

namespace container_writer {

inline std::vector<uint8_t> ScrambleSkeletonText(const std::string& text, uint8_t start)
{
    std::vector<uint8_t> out;
    uint8_t key = start;
    for (char c : text) {
        const uint8_t plain = uint8_t(c);
        out.push_back(uint8_t(plain + key));
        key = uint8_t(key * 5 + 17 + plain);
    }
    return out;
}

inline std::vector<uint8_t> SkeletonSpriteBlock(const std::string& skeletonText, const std::string& atlasText,
                                                const std::vector<uint8_t>& png, int32_t pageWidth, int32_t pageHeight)
{
    std::vector<uint8_t> block;
    const auto word = [&](uint32_t value) {
        for (int b = 0; b < 4; ++b) block.push_back(uint8_t(value >> (8 * b)));
    };
    word(uint32_t(skeletonText.size())), word(uint32_t(atlasText.size())), word(uint32_t(png.size()));
    word(uint32_t(pageWidth)), word(uint32_t(pageHeight));
    const std::vector<uint8_t> skeleton = ScrambleSkeletonText(skeletonText, 0x5A);
    const std::vector<uint8_t> atlas = ScrambleSkeletonText(atlasText, 0xA7);
    block.insert(block.end(), skeleton.begin(), skeleton.end());
    block.insert(block.end(), atlas.begin(), atlas.end());
    block.insert(block.end(), png.begin(), png.end());
    return block;
}

}  // namespace container_writer
