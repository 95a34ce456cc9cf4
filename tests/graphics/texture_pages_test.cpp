// The texture-page table on bytes laid out by hand: what a refused list leaves, and an entry that
// a rewrite moves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/console.h"
#include "graphics/texture_pages.h"

namespace {

std::vector<std::string> g_lines;

class TexturePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TexturePages_ResetState();
        g_lines.clear();
        TestConsoleSink_Install([](const char* text) { g_lines.emplace_back(text); });
    }
    void TearDown() override
    {
        TestConsoleSink_Install(nullptr);
        TexturePages_ResetState();
    }

    static void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
    static int TextureField(const std::vector<uint8_t>& bytes, size_t entry)
    {
        return bytes[entry + kTexturePageTextureField] | bytes[entry + kTexturePageTextureField + 1] << 8;
    }
    static int WhatLines()
    {
        int count = 0;
        for (const std::string& line : g_lines)
            count += line == "what!!!!\n" ? 1 : 0;
        return count;
    }
};

// A list with an entry past the end is refused whole: the list kept before stays.
TEST_F(TexturePagesTest, ARefusedListLeavesTheKeptOne)
{
    std::vector<uint8_t> bytes(64, 0);
    PutU32(bytes, 0, 8);    // entry at 8: inside (8 + 22 <= 64)
    PutU32(bytes, 4, 43);   // entry at 43: ends at 65, one byte past the data
    const ByteSpan data{bytes.data(), bytes.size()};

    ASSERT_EQ(TexturePages_Keep(data, 0, 1), nullptr);
    EXPECT_STREQ(TexturePages_Keep(data, 0, 2), "a texture page lies outside the game data");
    EXPECT_EQ(TexturePages_State().pageListOffset, 0u);
    EXPECT_EQ(TexturePages_State().pageCount, 1u);
}

// Entry 0's texture field overlaps the second word of the list: binding entry 0 rewrites where
// entry 1 lies. Entry 1 is then looked up again, found outside, reported and left alone.
TEST_F(TexturePagesTest, AnEntryMovedOutsideByAnEarlierRewriteIsReportedAndLeftAlone)
{
    std::vector<uint8_t> bytes(48, 0);
    const size_t list = 16;
    PutU32(bytes, list, 0);        // entry 0 at 0: its texture field is bytes 20..21
    PutU32(bytes, list + 4, 24);   // entry 1 at 24; bytes 20..21 read as texture index 24
    bytes[24 + kTexturePageTextureField] = 1;   // entry 1's texture index 1
    const ByteSpan data{bytes.data(), bytes.size()};
    ASSERT_EQ(TexturePages_Keep(data, list, 2), nullptr);

    TexturePages_State().textureIds.assign(25, 7);
    TexturePages_State().textureIds[24] = 0x1234;   // entry 1 now "lies" at 0x1234, past the data
    TexturePages_BindTextures(data, bytes.data());

    EXPECT_EQ(TextureField(bytes, 0), 0x1234);
    EXPECT_EQ(TextureField(bytes, 24), 1) << "the moved entry keeps its index";
    EXPECT_EQ(WhatLines(), 1);

    // When the rewrite leaves the offset where it was (texture 24 has id 24), entry 1 is bound.
    PutU32(bytes, list + 4, 24);
    g_lines.clear();
    TexturePages_State().textureIds.assign(25, 7);
    TexturePages_State().textureIds[24] = 24;
    TexturePages_BindTextures(data, bytes.data());
    EXPECT_EQ(TextureField(bytes, 0), 24);
    EXPECT_EQ(TextureField(bytes, 24), 7);
    EXPECT_EQ(WhatLines(), 0);
}

}  // namespace
