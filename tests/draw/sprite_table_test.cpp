// The sprite table and run-time sprites made from image files in the game's folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container_writer/png_image.h"
#include "draw/sprite_table.h"
#include "draw_test_support.h"
#include "draw_game_folder.h"
#include "io/io_pass.h"
#include "io/save_area.h"

namespace {

namespace fs = std::filesystem;
using draw_test::BitmapFromRows;
using draw_test::MaskRows;

// Bytes R, G, B, A in memory.
uint32_t Rgba(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    // Red is the low byte, which comes first in little-endian memory: Rgba(1, 2, 0, 255) is
    // 0xFF000201. Arguments are not masked, so a value above 255 would spill into the next
    // channel.
    return red | green << 8 | blue << 16 | alpha << 24;
}

// The sprite functions work on one shared table, so it is emptied before and after each test. That
// lets a test expect its first sprite at index 0.
class SpriteTableTest : public ::testing::Test, public draw_test::GameFolder {
protected:
    void SetUp() override
    {
        SpriteTable_Reset();
        MakeGameFolder("sprites", "SpriteGame");
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        RemoveGameFolder();
    }

    // A width x height PNG whose pixel (x, y) has red x, green y, opaque.
    void WriteColumns(const std::string& name, uint32_t width, uint32_t height)
    {
        // Pixels go row by row from the top. With x as the red byte, a column can be recognised
        // after cutting, provided the width stays within 256.
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x)
                pixels.push_back(Rgba(x, y, 0, 255));
        }
        WriteFile(name, container_writer::EncodePng(pixels, width, height));
    }
    // A PNG drawn as rows: '#' opaque white, '.' clear, 'k' opaque black.
    void WritePicture(const std::string& name, const std::vector<std::string>& rows)
    {
        // The first row gives the width, so the list may not be empty and the rows must have equal
        // lengths.
        std::vector<uint32_t> pixels;
        for (const std::string& row : rows) {
            for (char c : row)
                pixels.push_back(c == '#' ? Rgba(255, 255, 255, 255) : c == 'k' ? Rgba(0, 0, 0, 255) : Rgba(0, 0, 0, 0));
        }
        WriteFile(name, container_writer::EncodePng(pixels, uint32_t(rows[0].size()), uint32_t(rows.size())));
    }

    static SpriteImageSettings Strip(int32_t count)
    {
        SpriteImageSettings settings;
        settings.imageCount = count;
        return settings;
    }

private:
};

TEST_F(SpriteTableTest, StripsAreCutIntoEqualFrames)
{
    WriteColumns("strip.png", 96, 32);
    struct Case {
        int32_t imageCount, frames, frameWidth;
    };
    // The frame width is the image width over the count, rounded down: 96 / 5 = 19, so 95 columns
    // are used and column 95 is dropped. Counts of 0 and -2 give one frame of the full width.
    for (const Case& c : {Case{3, 3, 32}, Case{0, 1, 96}, Case{5, 5, 19}, Case{-2, 1, 96}}) {
        const int32_t index = Sprite_Add("strip.png", Strip(c.imageCount));
        ASSERT_GE(index, 0) << c.imageCount;
        const CSprite* sprite = Sprite_Get(index);
        EXPECT_EQ(sprite->frameCount, c.frames) << c.imageCount;
        EXPECT_EQ(sprite->width, c.frameWidth) << c.imageCount;
        EXPECT_EQ(sprite->height, 32);
        ASSERT_EQ(sprite->bitmaps.size(), size_t(c.frames));
        // The last frame starts at column (frames - 1) x width; its last pixel is the column before
        // the dropped ones. Decoded pixels hold red in bits 16-23.
        const CBitmap32& last = sprite->bitmaps.back();
        // Of five frames the last starts at column 4 x 19 = 76 and ends at column 94. The green
        // value of 5, checked below, shows that rows are not shifted.
        EXPECT_EQ((last.At(0, 5) >> 16) & 0xFF, uint32_t((c.frames - 1) * c.frameWidth));
        EXPECT_EQ((last.At(c.frameWidth - 1, 5) >> 16) & 0xFF, uint32_t(c.frames * c.frameWidth - 1));
        EXPECT_EQ((last.At(0, 5) >> 8) & 0xFF, 5u);
    }
}

TEST_F(SpriteTableTest, NewSpritesTakeTheNextIndexAndAMadeUpName)
{
    WriteColumns("a.png", 4, 4);
    // The file exists and begins like a PNG but leaves the signature after the G, so the failure
    // comes from decoding, not from opening it.
    WriteFile("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    EXPECT_EQ(Sprite_Add("a.png", Strip(1)), 0);
    EXPECT_EQ(Sprite_Add("missing.png", Strip(1)), -1);
    EXPECT_EQ(Sprite_Add("broken.png", Strip(1)), -1);
    EXPECT_EQ(Sprite_Add(nullptr, Strip(1)), -1);
    EXPECT_EQ(Sprite_Add("a.png", Strip(1)), 1);   // the failures took no slot
    EXPECT_EQ(Sprite_Count(), 2);
    EXPECT_STREQ(Sprite_GetName(1), "__newsprite1");
    EXPECT_EQ(Sprite_Find("__newsprite1"), 1);
    EXPECT_EQ(Sprite_Get(1)->index, 1);
}

TEST_F(SpriteTableTest, DeletedSlotsStayEmpty)
{
    WriteColumns("a.png", 4, 4);
    Sprite_Add("a.png", Strip(1));
    Sprite_Add("a.png", Strip(1));
    EXPECT_TRUE(Sprite_Delete(0));
    EXPECT_FALSE(Sprite_Delete(0));
    EXPECT_FALSE(Sprite_Delete(7));
    EXPECT_EQ(Sprite_Get(0), nullptr);
    EXPECT_STREQ(Sprite_GetName(0), "<undefined>");
    EXPECT_STREQ(Sprite_GetName(-1), "<undefined>");
    EXPECT_EQ(Sprite_Find("__newsprite0"), -1);
    // The count includes empty slots, so deleting does not renumber later sprites. A new sprite
    // goes to 2 instead of reusing 0, so an old index cannot come to mean another sprite.
    EXPECT_EQ(Sprite_Count(), 2);
    EXPECT_EQ(Sprite_CreateEmpty(), 2);
}

TEST_F(SpriteTableTest, NamesAreFoundByTheirText)
{
    // Slots are made first and filled by index, with ownership of the sprite handed over. Slot 2
    // is left out, so a search has to pass over an empty slot.
    Sprite_MakeSlots(4);
    Sprite_Fill(0, std::make_unique<CSprite>(), "spr_wall");
    Sprite_Fill(1, std::make_unique<CSprite>(), "spr_player");
    Sprite_Fill(3, std::make_unique<CSprite>(), "spr_wall");
    EXPECT_EQ(Sprite_Find("spr_player"), 1);
    EXPECT_EQ(Sprite_Find("spr_wall"), 0);   // the first slot of a shared name
    EXPECT_EQ(Sprite_Find("spr_wal"), -1);
    EXPECT_EQ(Sprite_Find("spr_wall "), -1);
    EXPECT_EQ(Sprite_Get(2), nullptr);
    Sprite_Delete(0);
    EXPECT_EQ(Sprite_Find("spr_wall"), 3);   // the other slot of that name answers now
}

TEST_F(SpriteTableTest, OpaqueImagesHaveNoMasksAndAFullBox)
{
    // The white pixels differ from the background in colour and alpha, the black one at (3, 3)
    // only in alpha. That pixel tells background removal and the alpha forms apart.
    WritePicture("shape.png", {"....", ".##.", "....", "...k"});
    SpriteImageSettings opaque = Strip(1);
    const int32_t plain = Sprite_Add("shape.png", opaque);
    ASSERT_GE(plain, 0);
    EXPECT_FALSE(Sprite_Get(plain)->transparent);
    EXPECT_FALSE(Sprite_Get(plain)->MasksReady());
    // Box edges are inclusive pixel positions, so a full 4 x 4 frame ends at 3, 3.
    EXPECT_EQ(Sprite_Get(plain)->box, (InstanceBox{0, 0, 3, 3}));

    // Background removal makes the bottom-left colour (clear black made opaque) transparent.
    SpriteImageSettings removed = opaque;
    removed.removeBackground = true;
    // The black pixel has the background's colour once that is made opaque, so it vanishes too and
    // the box shrinks to the white pair: x 1 to 2, y 1.
    const int32_t cut = Sprite_Add("shape.png", removed);
    ASSERT_TRUE(Sprite_Get(cut)->MasksReady());
    EXPECT_EQ(MaskRows(Sprite_Get(cut)->Mask(0).data(), 4, 4), (std::vector<std::string>{"....", ".##.", "....", "...."}));
    EXPECT_EQ(Sprite_Get(cut)->box, (InstanceBox{1, 1, 2, 1}));

    // The file's own alpha decides here, so the black pixel stays solid and stretches the box to
    // 3, 3. The last two arguments are the origin.
    const int32_t alpha = Sprite_AddAlpha("shape.png", 1, true, 2, 3);
    const CSprite* sprite = Sprite_Get(alpha);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->transparent);
    EXPECT_EQ(sprite->originX, 2);
    EXPECT_EQ(sprite->originY, 3);
    EXPECT_EQ(sprite->box, (InstanceBox{1, 1, 3, 3}));
    EXPECT_EQ(MaskRows(sprite->Mask(0).data(), 4, 4), (std::vector<std::string>{"....", ".##.", "....", "...#"}));

    EXPECT_FALSE(Sprite_Get(Sprite_AddAlpha("shape.png", 1, false, 0, 0))->MasksReady());   // not precise
}

TEST_F(SpriteTableTest, ReplaceRefillsASlotAndKeepsItsName)
{
    WriteColumns("wide.png", 8, 2);
    WritePicture("dot.png", {"#."});
    Sprite_MakeSlots(2);
    Sprite_Fill(0, std::make_unique<CSprite>(), "spr_slot");
    EXPECT_TRUE(Sprite_Replace(0, "wide.png", Strip(2)));
    EXPECT_EQ(Sprite_Get(0)->width, 4);
    EXPECT_STREQ(Sprite_GetName(0), "spr_slot");
    EXPECT_EQ(Sprite_Find("spr_slot"), 0);
    // A failed load must leave the old sprite in place: its width is still 8 / 2 = 4.
    EXPECT_FALSE(Sprite_Replace(0, "missing.png", Strip(1)));
    EXPECT_EQ(Sprite_Get(0)->width, 4);
    EXPECT_FALSE(Sprite_Replace(2, "wide.png", Strip(1)));
    EXPECT_TRUE(Sprite_ReplaceAlpha(1, "dot.png", 1, true, 0, 0));   // an empty slot gets a sprite
    EXPECT_EQ(Sprite_Get(1)->box, (InstanceBox{0, 0, 0, 0}));
}

// The alpha forms read files only: an http address is a file name that names no file, so nothing is
// downloaded, no slot is made and the answer is the missing file's.
TEST_F(SpriteTableTest, TheAlphaFormsTakeAnAddressAsAFileThatIsMissing)
{
    const char* const address = "http://127.0.0.1:9/picture.png";
    EXPECT_EQ(Sprite_AddAlpha(address, 1, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Count(), 0);
    // With a real slot at index 0, the refusal below comes from the file and not from a bad index.
    Sprite_MakeSlots(1);
    EXPECT_FALSE(Sprite_ReplaceAlpha(0, address, 1, true, 0, 0));
    EXPECT_EQ(Sprite_Get(0), nullptr) << "an empty slot stays empty";
}

TEST_F(SpriteTableTest, DuplicatesAndAssignedCopiesOwnTheirFrames)
{
    WritePicture("dot.png", {"#.", ".."});
    const int32_t source = Sprite_AddAlpha("dot.png", 1, true, 1, 0);
    const int32_t copy = Sprite_Duplicate(source);
    ASSERT_EQ(copy, 1);
    EXPECT_EQ(Sprite_Duplicate(9), -1);
    // Pixel (1, 1) is clear in the picture. Changing it in the source while the copy still reads
    // clear shows that they share no pixel storage.
    Sprite_Get(source)->bitmaps[0].At(1, 1) = 0xFFFFFFFF;
    EXPECT_EQ(Sprite_Get(copy)->bitmaps[0].At(1, 1), 0x00000000u);
    EXPECT_EQ(Sprite_Get(copy)->originX, 1);
    EXPECT_EQ(Sprite_Get(copy)->index, copy);
    EXPECT_EQ(MaskRows(Sprite_Get(copy)->Mask(0).data(), 2, 2), (std::vector<std::string>{"#.", ".."}));

    Sprite_MakeSlots(0);
    const int32_t a = Sprite_AddAlpha("dot.png", 1, true, 0, 0);
    Sprite_CreateEmpty();
    // The target comes first and keeps its own name and index while taking the source's frames.
    // Both slots must exist: 5 fails as a target, 4 as a source.
    EXPECT_TRUE(Sprite_Assign(1, a));
    EXPECT_STREQ(Sprite_GetName(1), "__newsprite1");
    EXPECT_EQ(Sprite_Get(1)->index, 1);
    EXPECT_EQ(Sprite_Get(1)->frameCount, 1);
    EXPECT_FALSE(Sprite_Assign(5, a));
    EXPECT_FALSE(Sprite_Assign(1, 4));
}

TEST_F(SpriteTableTest, MergeAppendsStretchedFramesOfRunTimeSprites)
{
    WritePicture("small.png", {"#."});
    WritePicture("big.png", {"..##", "..##"});
    const int32_t small = Sprite_AddAlpha("small.png", 1, true, 0, 0);
    const int32_t big = Sprite_AddAlpha("big.png", 1, true, 0, 0);
    // Merge returns null on success and an error text otherwise. The 2 x 1 frame is stretched to
    // the destination's 4 x 2, so its one solid pixel becomes a 2 x 2 block.
    EXPECT_EQ(Sprite_Get(big)->Merge(*Sprite_Get(small)), nullptr);
    const CSprite* merged = Sprite_Get(big);
    EXPECT_EQ(merged->frameCount, 2);
    ASSERT_EQ(merged->MaskCount(), 2);
    EXPECT_EQ(MaskRows(merged->Mask(1).data(), 4, 2), (std::vector<std::string>{"##..", "##.."}));
    EXPECT_EQ(merged->box, (InstanceBox{0, 0, 3, 1}));

    CSprite container;
    // Frame entries mark pictures that stay in the game data. Merge works on bitmaps the sprite
    // owns, so it refuses such a sprite on either side.
    container.frameEntries = {64};
    container.frameCount = 1;
    EXPECT_STREQ(container.Merge(*Sprite_Get(small)), "sprite_merge() requires the destination sprite to have been duplicated");
    EXPECT_STREQ(Sprite_Get(small)->Merge(container), "sprite_merge() requires the source sprite to have been duplicated");
    EXPECT_EQ(Sprite_Get(small)->frameCount, 1);
}

TEST_F(SpriteTableTest, AlphaComesFromAnotherSpritesBrightness)
{
    CSprite target;
    target.bitmaps.push_back(BitmapFromRows({"##", "##"}));
    target.width = target.height = 2;
    target.frameCount = 1;
    CSprite mask;
    CBitmap32 grey = CBitmap32::CreateFilled(2, 2, 0x000000);
    // Equal red, green and blue make the brightness 0x60 however the channels are weighted. The
    // pixel's own alpha is 0xFF, so the result shows which of the two was used.
    grey.At(1, 0) = 0xFF606060;
    mask.bitmaps.push_back(grey);
    mask.width = mask.height = 2;
    mask.frameCount = 1;
    EXPECT_EQ(target.SetAlphaFromSprite(mask), nullptr);
    EXPECT_EQ(target.bitmaps[0].At(0, 0) >> 24, 0u);
    EXPECT_EQ(target.bitmaps[0].At(1, 0) >> 24, 0x60u);

    CSprite container;
    container.frameEntries = {64};
    container.frameCount = 1;
    EXPECT_STREQ(container.SetAlphaFromSprite(mask),
                 "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
    EXPECT_STREQ(target.SetAlphaFromSprite(container),
                 "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
}

}  // namespace
