#pragma once
// A small hand-written skeleton sprite shared by the skeleton tests: its atlas (one 16 x 8 page,
// left half red, right half blue), its skeleton text and the sprite loaded from them as the game
// data holds them; and tests run at a fixed frame rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "container_writer/png_image.h"
#include "container_writer/skeleton_sprite_block.h"
#include "draw/skeleton/skeleton_sprite.h"
#include "graphics/frame_rate_service.h"

namespace skeleton_fixture {

inline const char* const kAtlas =
    "page.png\nsize: 16, 8\nbody\n  xy: 0, 0\n  size: 8, 8\nbluebody\n  xy: 8, 0\n  size: 8, 8\n";

// root at the origin; arm 10 along it; hand 5 along the arm, turned a quarter. The arm carries a
// 10 x 4 bounding box; the body an 8 x 8 region on the root; the hand's slot starts empty.
inline const char* const kHero = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 5},
    {"name": "hand", "parent": "arm", "x": 5, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hitbox", "bone": "arm", "attachment": "box"},
    {"name": "held", "bone": "hand"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "type": "region", "width": 8, "height": 8},
      {"slot": "hitbox", "name": "box", "type": "boundingbox", "vertices": [0, -2, 10, -2, 10, 2, 0, 2]}
    ]},
    {"name": "blue", "attachments": [
      {"slot": "body", "name": "body", "path": "bluebody"}
    ]}
  ],
  "animations": [
    {"name": "wave", "timelines": [
      {"type": "rotate", "bone": "arm", "keys": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}
    ]},
    {"name": "slide", "timelines": [
      {"type": "translate", "bone": "arm", "keys": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 20, "y": 0}]}
    ]}
  ]
})";

// Left half red, right half blue: bytes R, G, B, A.
inline std::vector<uint8_t> PagePng()
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.push_back(x < 8 ? 0xFF0000FFu : 0xFFFF0000u);
    return container_writer::EncodePng(pixels, 16, 8);
}

// The skeleton text with the fixture's atlas and page, read as the game data's record is.
inline std::unique_ptr<CSkeletonSprite> Load(const std::string& skeleton = kHero, const std::string& atlas = kAtlas)
{
    const std::vector<uint8_t> block = container_writer::SkeletonSpriteBlock(skeleton, atlas, PagePng(), 16, 8);
    auto sprite = std::make_unique<CSkeletonSprite>();
    std::string error;
    const uint32_t s = uint32_t(skeleton.size()), a = uint32_t(atlas.size());
    EXPECT_TRUE(sprite->LoadFromContainer(block.data() + 20, s, a, uint32_t(block.size() - 20 - s - a), 16, 8, error))
        << error;
    return sprite;
}

// 30 images per second, so an animation of 1 s has 30 images.
class FixedRate : public FrameRateService {
public:
    int32_t FrameRate() override { return 30; }
    int32_t AnimationFps() override { return 30; }
};

// A test that runs at the fixed rate.
class FixedRateTest : public ::testing::Test {
protected:
    void SetUp() override { FrameRates.Install(&m_rate); }
    void TearDown() override { FrameRates.Install(nullptr); }
    FixedRate m_rate;
};

}  // namespace skeleton_fixture
