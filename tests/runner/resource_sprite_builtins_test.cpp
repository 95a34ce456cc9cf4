// The sprite, background and font built-ins: what each query answers for an asset and for a
// missing one, the refresh of instance boxes after a sprite change, and the messages of misuse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/counted_array.h"
#include "core/value_elements.h"
#include "draw/background_table.h"
#include "draw/draw_pass.h"
#include "draw/font_table.h"
#include "draw/sprite_table.h"
#include "event_test_support.h"
#include "graphics/images/png_decoder.h"
#include "io/file_test_support.h"
#include "resource_builtins_test_support.h"

namespace {

using resource_test::Real;

// Sprite 0: 32 x 16, 2 frames, origin (3, 4), manual box {1, 2, 30, 14}, opaque, smooth, not
// preloaded, precise. Sprite 1 is a vector sprite. Background 0: 24 x 8, transparent. Font 0:
// "Sans" 14, bold, characters 32 to 127.
class AssetQueries : public resource_test::ResourceGame {
protected:
    // Load comes first, with no assets written, and the tables are then filled by hand. Slots are
    // made before they are filled, and each asset is moved into its slot, so the table owns it
    // from then on.
    void SetUp() override
    {
        Load();
        Sprite_MakeSlots(2);
        auto sprite = std::make_unique<CSprite>();
        sprite->width = 32;
        sprite->height = 16;
        sprite->frameCount = 2;
        sprite->originX = 3;
        sprite->originY = 4;
        sprite->boxMode = kBoxModeManual;
        // The order is left, top, right, bottom, as the box queries below read it.
        sprite->box = InstanceBox{1, 2, 30, 14};
        sprite->transparent = false;
        sprite->smooth = true;
        sprite->preload = false;
        Sprite_Fill(0, std::move(sprite), "spr_block");
        auto vector = std::make_unique<CSprite>();
        // Only the type is set. The vector sprite has no frames or collision masks, and the tests
        // use it for refusals.
        vector->type = kSpriteTypeVector;
        Sprite_Fill(1, std::move(vector), "spr_vector");
        Background_MakeSlots(1);
        auto background = std::make_unique<CBackgroundImage>();
        background->width = 24;
        background->height = 8;
        background->transparent = true;
        Background_Fill(0, std::move(background), "bg_sky");
        Font_MakeSlots(1);
        auto font = std::make_unique<CFontCL>();
        font->faceName = "Sans";
        font->size = 14;
        font->bold = true;
        // Only the last character is set; the first one, 32, and the missing italic style are the
        // defaults of a new font.
        font->last = 127;
        Font_Fill(0, std::move(font), "fnt_main");
    }
    // The tables are shared by all tests in the program, so what SetUp put into them is dropped
    // here.
    void TearDown() override
    {
        SpriteTable_Reset();
        BackgroundTable_Reset();
        DrawPass_Begin();
    }
};

TEST_F(AssetQueries, SpriteQueriesAnswerMinusOneForAMissingSprite)
{
    struct Case {
        const char* name;
        double present;
    };
    // Precise is not set in SetUp, so its 1 is the default of a new sprite. Box mode 2 is the
    // manual mode.
    const Case cases[] = {
        {"sprite_exists", 1},          {"sprite_get_number", 2},       {"sprite_get_width", 32},
        {"sprite_get_height", 16},     {"sprite_get_xoffset", 3},      {"sprite_get_yoffset", 4},
        {"sprite_get_bbox_mode", 2},   {"sprite_get_bbox_left", 1},    {"sprite_get_bbox_right", 30},
        {"sprite_get_bbox_top", 2},    {"sprite_get_bbox_bottom", 14}, {"sprite_get_transparent", 0},
        {"sprite_get_smooth", 1},      {"sprite_get_preload", 0},      {"sprite_get_precise", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.name, {Real(0)}), c.present) << c.name;
        const double missing = std::string(c.name) == "sprite_exists" ? 0 : -1;
        // Two slots exist, so 2 is the first index past the end.
        for (double index : {-1.0, 2.0, 99.0})
            EXPECT_EQ(Call(c.name, {Real(index)}), missing) << c.name << " " << index;
    }
    EXPECT_EQ(Text("sprite_get_name", {Real(0)}), "spr_block");
    EXPECT_EQ(Text("sprite_name", {Real(5)}), "<undefined>");
}

TEST_F(AssetQueries, BackgroundAndFontQueriesAnswerTheirDefaults)
{
    struct Case {
        const char* name;
        double present, missing;
    };
    // The defaults for a missing asset are not uniform: the font's size, bold and italic answer 0,
    // while its first and last characters answer -1 as the background queries do. An italic of 0
    // therefore does not tell a plain font from a missing one.
    const Case cases[] = {
        {"background_exists", 1, 0},          {"background_get_width", 24, -1},  {"background_get_height", 8, -1},
        {"background_get_transparent", 1, -1}, {"background_get_smooth", 0, -1}, {"background_get_preload", 0, -1},
        {"font_exists", 1, 0},                {"font_get_size", 14, 0},          {"font_get_bold", 1, 0},
        {"font_get_italic", 0, 0},            {"font_get_first", 32, -1},        {"font_get_last", 127, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.name, {Real(0)}), c.present) << c.name;
        EXPECT_EQ(Call(c.name, {Real(3)}), c.missing) << c.name;
    }
    EXPECT_EQ(Text("background_get_name", {Real(0)}), "bg_sky");
    EXPECT_EQ(Text("font_get_name", {Real(0)}), "fnt_main");
    EXPECT_EQ(Text("font_get_fontname", {Real(0)}), "Sans");
    EXPECT_EQ(Text("font_get_fontname", {Real(3)}), "(none)") << "a string without text";
    EXPECT_EQ(Text("font_name", {Real(3)}), "<undefined>");
}

TEST_F(AssetQueries, MissingAssetsAreReportedWithTheirMessages)
{
    // Sprite 2: a skeleton sprite.
    ASSERT_EQ(Sprite_CreateEmpty(), 2);
    Sprite_Get(2)->type = kSpriteTypeSkeleton;
    struct Case {
        const char* name;
        std::vector<double> arguments;
        double result;   // NaN: none
        const char* message;
    };
    const double none = __builtin_nan("");
    // When both sprites are unsuitable, the order of the checks decides the message: assigning
    // vector sprite 1 to skeleton sprite 2 reports the vector source, not the skeleton
    // destination. The cases run one after another on the same assets, so each refused call has to
    // leave them as they were for the next.
    const Case cases[] = {
        {"sprite_assign", {0, 7}, none, "Cannot assign to or from non-existing sprite"},
        {"sprite_assign", {1, 0}, none, "sprite_assign: not supported for vector sprites - destination sprite is a vector sprite"},
        {"sprite_assign", {0, 1}, none, "sprite_assign: not supported for vector sprites - source sprite is a vector sprite"},
        {"sprite_merge", {7, 0}, none, "Cannot merge to or from non-existing sprite"},
        {"sprite_merge", {0, 1}, none, "sprite_merge: not supported for vector sprites - source sprite is a vector sprite"},
        {"sprite_duplicate", {1}, none, "sprite_duplicate: not supported for vector sprites"},
        {"sprite_duplicate", {2}, none, "sprite_duplicate: not supported for skeleton based sprites"},
        {"sprite_assign", {2, 0}, none,
         "sprite_assign: not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {"sprite_assign", {0, 2}, none,
         "sprite_assign: not supported for skeleton based sprites - source sprite is a skeleton sprite"},
        {"sprite_assign", {2, 1}, none, "sprite_assign: not supported for vector sprites - source sprite is a vector sprite"},
        {"sprite_merge", {2, 0}, none,
         "sprite_merge: not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {"sprite_merge", {0, 2}, none,
         "sprite_merge: not supported for skeleton based sprites - source sprite is a skeleton sprite"},
        // Sprite 0's frames are not images of its own.
        {"sprite_merge", {0, 0}, none, "sprite_merge() requires the destination sprite to have been duplicated"},
        {"sprite_set_alpha_from_sprite", {0, 0}, none,
         "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated"},
        {"sprite_set_alpha_from_sprite", {1, 0}, none,
         "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite"},
        {"sprite_set_alpha_from_sprite", {2, 0}, none,
         "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite"},
        {"sprite_set_alpha_from_sprite", {0, 2}, none,
         "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency from is a "
         "vector sprite"},
        {"sprite_add_from_screen", {2, 0, 0, 4, 4, 0, 0}, none, "sprite_add_from_screen: not supported with vector sprites"},
        {"sprite_add_from_surface", {2, 0, 0, 0, 4, 4, 0, 0}, none,
         "sprite_add_from_surface: not supported with vector sprites"},
        {"sprite_set_precise", {1, 1}, none,
         "sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated"},
        {"background_duplicate", {4}, -1, "Trying to duplicate non-existing background."},
        {"background_delete", {4}, 0, "Trying to delete non-existing background."},
        {"background_assign", {0, 4}, none, "Error assigning a background."},
        {"font_add_sprite", {9, 32, 1, 0}, -1, "Trying to create font from non-existing sprite."},
        {"font_replace_sprite", {4, 0, 32, 1, 0}, 0, "Trying to replace non-existing font."},
        {"font_replace_sprite", {0, 9, 32, 1, 0}, 0, "Trying to replace font from non-existing sprite."},
        {"font_delete", {4}, 0, "Trying to delete non-existing font."},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> arguments;
        for (double value : c.arguments)
            arguments.push_back(Real(value));
        // A result is compared only where the case names one; the others are judged by their
        // message alone.
        if (std::isnan(c.result))
            Do(c.name, arguments);
        else
            EXPECT_EQ(Call(c.name, arguments), c.result) << c.name;
        EXPECT_TRUE(ErrorHas(c.message)) << c.name << " " << c.message;
    }
    EXPECT_EQ(Sprite_Count(), 3) << "no copy of the skeleton sprite is made";
    // Unlike the calls in the table, these three meet a missing sprite without a message. The
    // single check after them covers them all.
    EXPECT_EQ(Call("sprite_duplicate", {Real(6)}), -1);
    EXPECT_EQ(Call("sprite_delete", {Real(6)}), -1);
    EXPECT_EQ(Call("sprite_replace", {Real(6), Real(0), Real(1), Real(0), Real(0), Real(0), Real(0)}), -1);
    EXPECT_EQ(TakeError(), "") << "quiet defaults";
    console.Clear();
    // Both indices exist, so the -1 comes from the function being unsupported and not from a
    // missing asset.
    EXPECT_EQ(Call("sprite_add_sprite", {Real(0)}), -1);
    EXPECT_EQ(Call("background_replace_background", {Real(0), Real(0)}), -1);
    EXPECT_TRUE(console.Contains("unsupported function\n"));
}

TEST_F(AssetQueries, SpritesAndBackgroundsAreDeletedAndFontsCreatedFromSprites)
{
    // Deleting answers 1 when something was removed; for a missing background or font the answer
    // is 0, and for a missing sprite -1.
    EXPECT_EQ(Call("background_delete", {Real(0)}), 1);
    EXPECT_EQ(Call("background_exists", {Real(0)}), 0);
    // A vector sprite can be deleted, although it cannot be duplicated, assigned or merged.
    EXPECT_EQ(Call("sprite_delete", {Real(1)}), 1);
    EXPECT_EQ(Call("sprite_exists", {Real(1)}), 0);
    EXPECT_EQ(Call("font_delete", {Real(0)}), 1);
    EXPECT_EQ(Call("font_exists", {Real(0)}), 0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(AssetQueries, TexturePrefetchAndFlushPrintWhatTheyPassOver)
{
    struct Case {
        const char* name;
        double index, result;
        const char* line;   // null: none
    };
    // A missing index prints a line but still answers 0, so a script cannot tell it from success
    // by the result. Only the vector sprite gives -1.
    const Case cases[] = {
        {"sprite_prefetch", 0, 0, nullptr},
        {"sprite_prefetch", 9, 0, "sprite_prefetch: Sprite id 9 not found\n"},
        {"sprite_flush", 1, -1, "sprite_flush: not supported for vector sprites (sprite id 1)\n"},
        {"background_prefetch", 0, 0, nullptr},
        {"background_flush", 5, 0, "background_prefetch: Background id 5 not found\n"},
    };
    for (const Case& c : cases) {
        // Cases without a line expect an empty console, which the output of the case before would
        // spoil.
        console.Clear();
        EXPECT_EQ(Call(c.name, {Real(c.index)}), c.result) << c.name;
        if (c.line != nullptr)
            EXPECT_TRUE(console.Contains(c.line)) << c.name << ": " << console.Text();
        else
            EXPECT_EQ(console.Text(), "") << c.name;
    }
}

TEST_F(AssetQueries, TheMultiFormsTakeOneRowOfIndices)
{
    console.Clear();
    // A plain number is refused, even though 0 is a valid sprite for the single form.
    EXPECT_EQ(Call("sprite_prefetch_multi", {Real(0)}), -1);
    EXPECT_TRUE(console.Contains("sprite_prefetch_multi: parameter should be array of sprite indices\n"));

    ScriptValue twoRows = ScriptValue::MakeUndefined();
    // Writing at row 1, column 0 gives the array a second row, and only arrays of one row are
    // accepted.
    Array_SetValue(twoRows, Real(0), ArrayIndex_Pack(1, 0));
    EXPECT_EQ(Call("sprite_flush_multi", {twoRows}), -1);
    EXPECT_TRUE(console.Contains("sprite_flush_multi: array parameter invalid\n"));
    twoRows.Release();

    ScriptValue mixed = ScriptValue::MakeUndefined();
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_SetString(text, "spr");
    // One entry of each sort: a sprite that exists, a text, and an index that is missing.
    Array_SetValue(mixed, Real(0), 0);
    Array_SetValue(mixed, text, 1);
    Array_SetValue(mixed, Real(9), 2);
    // The array has to keep the text alive by itself from here on, since the calls below still
    // read it.
    text.Release();
    console.Clear();
    // Entry 1 is reported and skipped. The line about sprite 9 shows that the loop went on to
    // entry 2, and the answer is 0 in spite of both.
    EXPECT_EQ(Call("sprite_prefetch_multi", {mixed}), 0);
    EXPECT_TRUE(console.Contains("sprite_prefetch_multi: array entry 1 has wrong type\n")) << console.Text();
    EXPECT_TRUE(console.Contains("sprite_prefetch_multi: Sprite id 9 not found\n")) << console.Text();
    console.Clear();
    // The same array read as background indices: background 0 exists and 9 does not.
    EXPECT_EQ(Call("background_flush_multi", {mixed}), 0);
    EXPECT_TRUE(console.Contains("background_prefetch_multi: Background id 9 not found\n")) << console.Text();
    mixed.Release();

    // A vector sprite ends the call: the missing sprite after it is never reached.
    ScriptValue stops = ScriptValue::MakeUndefined();
    // The vector sprite stands first on purpose, so that a call which carried on would print a
    // line for sprite 9.
    Array_SetValue(stops, Real(1), 0);
    Array_SetValue(stops, Real(9), 1);
    console.Clear();
    EXPECT_EQ(Call("sprite_flush_multi", {stops}), -1);
    EXPECT_TRUE(console.Contains("sprite_flush_multi: not supported for vector sprites (sprite id 1)\n"));
    EXPECT_FALSE(console.Contains("not found"));
    stops.Release();
}

// Sprite 2: two 2 x 2 frames cut from a strip, opaque red and half-transparent blue, kept with
// their alpha. Files go to a save area of the test's own.
class SaveRows : public AssetQueries, public file_test::TestFolders {
protected:
    // The base fixture has to run first: it fills slots 0 and 1, which is why the sprite made here
    // gets index 2.
    void SetUp() override
    {
        AssetQueries::SetUp();
        Make();
        // Two rows of four pixels. Cut into two images, columns 0 and 1 become the red frame and
        // columns 2 and 3 the blue one.
        const uint32_t strip[] = {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue};
        SpriteImageSettings settings;
        settings.imageCount = 2;
        // Without this the half-transparent blue would not be sure to keep its 0x80 alpha, which
        // the saved files are checked for.
        settings.keepAlpha = true;
        ASSERT_EQ(Sprite_CreateEmpty(), 2);
        Sprite_Get(2)->LoadFromPixels(strip, 4, 2, settings);
    }
    // Undoes SetUp in reverse: the test's folders go first, then the assets of the base fixture.
    void TearDown() override
    {
        Remove();
        AssetQueries::TearDown();
    }
    // Calls a save function with the asset first, any extra numbers next and the file name last.
    // That order fits sprite_save, which takes a frame between the two, as well as the strip and
    // background forms, which do not.
    static void Save(const char* name, double asset, const char* file, std::vector<double> more = {})
    {
        std::vector<ScriptValue> arguments{Real(asset)};
        for (double value : more)
            arguments.push_back(Real(value));
        // The text is set in place inside the list and released by hand after the call, which
        // still needs it.
        arguments.emplace_back(ScriptValue::MakeUndefined());
        ScriptValue_SetString(arguments.back(), file);
        Do(name, arguments);
        arguments.back().Release();
    }
    // Reads the file back through the PNG decoder, so the tests compare what was really written
    // and not the sprite in memory.
    DecodedImage Saved(const char* file) const
    {
        const std::string bytes = file_test::ReadFile(save / file);
        return Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    // Looks for the text inside each captured line. Lines stay until they are cleared, so a test
    // that expects the same message twice has to clear them in between.
    static bool Printed(const std::string& line)
    {
        for (const std::string& printed : file_test::ConsoleLines())
            if (printed.find(line) != std::string::npos)
                return true;
        return false;
    }
    // Alpha is the top byte, followed by red, green and blue: 0x80 is about half, and the final
    // 0xFF is full blue.
    static constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0x800000FFu;
};

TEST_F(SaveRows, FramesAndStripsAreWrittenWithTheirAlpha)
{
    struct Case {
        int frame;
        uint32_t pixel;
    };
    // Both frames go to the same file name, so the second pass also shows that an existing file is
    // replaced. The blue must come back as 0x800000FF; had the colour been multiplied by its
    // alpha, the blue byte would be about 0x80.
    for (const Case& c : {Case{0, kRed}, Case{1, kBlue}}) {
        Save("sprite_save", 2, "frame.png", {double(c.frame)});
        const DecodedImage image = Saved("frame.png");
        ASSERT_TRUE(image.Ok()) << c.frame;
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.pixels, std::vector<uint32_t>(4, c.pixel)) << c.frame;
    }
    Save("sprite_save_strip", 2, "strip.png");
    const DecodedImage strip = Saved("strip.png");
    ASSERT_TRUE(strip.Ok());
    EXPECT_EQ(strip.width, 4);
    // The strip is laid out just as the pixels the sprite was cut from, so saving a strip reverses
    // the cutting.
    EXPECT_EQ(strip.pixels, (std::vector<uint32_t>{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}));

    // Script colours hold red in the lowest byte, so 0x0000FF is red, while the image holds it as
    // 0xFFFF0000. The 3 x 2 background gives 6 pixels.
    const int32_t background = Background_CreateColour(3, 2, 0x0000FF, false);
    Save("background_save", background, "bg.png");
    const DecodedImage saved = Saved("bg.png");
    ASSERT_TRUE(saved.Ok());
    EXPECT_EQ(saved.pixels, std::vector<uint32_t>(6, 0xFFFF0000u)) << "script red, opaque";
}

TEST_F(SaveRows, WhatHasNoImageIsReportedAndWritesNothing)
{
    // Sprite 0 has a size and a frame count but was given no pixels, so there is nothing to save.
    Save("sprite_save", 0, "none.png", {0});
    EXPECT_TRUE(Printed("sprite_save() failed - no bitmap data available\n"));
    // A sub-image outside the two frames of sprite 2 has no image either: it is not wrapped.
    for (int frame : {-1, 2, 3}) {
        // The same message was printed just before, so it has to go for each frame to prove its
        // own.
        file_test::ConsoleLines().clear();
        Save("sprite_save", 2, "none.png", {double(frame)});
        EXPECT_TRUE(Printed("sprite_save() failed - no bitmap data available\n")) << frame;
    }
    Save("sprite_save_strip", 0, "none.png");
    EXPECT_TRUE(Printed("sprite_save_strip() failed - Missing bitmap data\n"));
    Save("background_save", 0, "none.png");
    EXPECT_TRUE(Printed("background_save() failed - no bitmap data available\n"));
    // All the saves above share one file name, so this one check covers them all.
    EXPECT_FALSE(std::filesystem::exists(save / "none.png"));
    // A missing image is only a console line. Saving a vector sprite or a missing background, as
    // below, is an error.
    EXPECT_EQ(TakeError(), "");

    Save("sprite_save", 1, "none.png", {0});
    EXPECT_TRUE(ErrorHas("sprite_save: not supported for vector sprites"));
    Save("sprite_save_strip", 1, "none.png");
    EXPECT_TRUE(ErrorHas("sprite_save_strip: not supported for vector sprites"));
    Save("background_save", 6, "none.png");
    EXPECT_TRUE(ErrorHas("Trying to save non-existing background bitmap."));
    Save("sprite_save", 8, "none.png", {0});
    EXPECT_EQ(TakeError(), "") << "a missing sprite is passed over";
}

// A strip as large as the image decoders read is written and reads back whole; one a frame wider
// is not written, with a line, rather than making a file sprite_add could not load.
TEST_F(SaveRows, AStripIsWrittenOnlyAsLargeAsItReadsBack)
{
    const struct {
        const char* what;
        int32_t frames;
        bool written;
    } cases[] = {
        {"a strip at the decoders' bound", 2, true},
        {"a frame more", 3, false},
        {"frames whose width passes 32 bits", 300000, false},
    };
    constexpr int32_t kFrameWidth = 8192, kFrameHeight = 4096;
    // 8192 x 2 x 4096 = 67108864 pixels, exactly the decoder's bound, so a third frame is too
    // much. If the bound changes, the test stops here and the frame size has to be chosen anew.
    ASSERT_EQ(uint64_t(kFrameWidth) * 2 * kFrameHeight, kMaxDecodedPixels);
    const int32_t sprite = Sprite_CreateEmpty();
    // A single red pixel is all the sprite is loaded with. The large sizes are set afterwards on
    // the sprite alone, so no frame needs 8192 x 4096 pixels of its own.
    const uint32_t corner = kRed;
    SpriteImageSettings settings;
    settings.keepAlpha = true;
    Sprite_Get(sprite)->LoadFromPixels(&corner, 1, 1, settings);
    // A copy and not a reference, because the loop replaces the list this bitmap comes from.
    const CBitmap32 frame = Sprite_Get(sprite)->bitmaps.at(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        file_test::ConsoleLines().clear();
        CSprite* large = Sprite_Get(sprite);
        large->width = kFrameWidth;
        // At 300000 frames the width is 2457600000, beyond the 2147483647 a signed 32-bit number
        // can hold. Wrapped, it would be negative and could pass a check for too large a size. A
        // height of 1 leaves the width as the only cause of the refusal.
        large->height = c.frames > 3 ? 1 : kFrameHeight;
        // The refused cases have one bitmap but claim c.frames of them. The size therefore has to
        // be judged from the frame count before the bitmaps are read, or another message would be
        // printed.
        large->bitmaps.assign(size_t(c.written ? c.frames : 1), frame);
        large->frameCount = c.frames;
        Save("sprite_save_strip", sprite, "large.png");
        EXPECT_EQ(Printed("more than an image may hold"), !c.written);
        EXPECT_EQ(std::filesystem::exists(save / "large.png"), c.written);
        if (c.written) {
            const DecodedImage strip = Saved("large.png");
            ASSERT_TRUE(strip.Ok());
            EXPECT_EQ(strip.width, kFrameWidth * c.frames);
            EXPECT_EQ(strip.height, kFrameHeight);
            EXPECT_EQ(strip.pixels[0], kRed);
            // In the top row the second frame starts at x = 8192, so this pixel is its own red
            // corner.
            EXPECT_EQ(strip.pixels[size_t(kFrameWidth)], kRed) << "the second frame's corner";
            EXPECT_EQ(strip.pixels.back(), 0xFF000000u) << "opaque black where the frames have no pixels";
        }
        // Removed after every case, so that a file found by the next one was written by it.
        std::filesystem::remove(save / "large.png");
    }
}

TEST_F(SaveRows, TheFileFormsReadTheCurrentAndTheOlderArgumentLists)
{
    // Written through the save function, so the cases below load a real file that cuts evenly into
    // one or two frames.
    Save("sprite_save_strip", 2, "strip.png");   // 4 x 2
    struct Case {
        const char* name;
        std::vector<double> before;   // the arguments before the file name
        std::vector<double> after;    // and after it
        double precise, transparent, smooth, frames, originX, originY;
    };
    // The number of arguments picks the list: 6 or 8 for sprite_add, 7 or 9 for sprite_replace,
    // which has the sprite index in front. The short lists have no precise flag, and the two
    // functions then differ: sprite_add makes the sprite not precise and sprite_replace makes it
    // precise. Origins differ from case to case, so values left by an earlier load would show.
    const Case cases[] = {
        // (frames, remove background, smooth, x origin, y origin): not precise
        {"sprite_add", {}, {2, 1, 1, 3, 1}, 0, 1, 1, 2, 3, 1},
        // (frames, precise, remove background, smooth, preload, x origin, y origin)
        {"sprite_add", {}, {2, 1, 0, 1, 0, 5, 6}, 1, 0, 1, 2, 5, 6},
        // (frames, remove background, smooth, x origin, y origin): precise
        {"sprite_replace", {0}, {1, 0, 0, 2, 3}, 1, 0, 0, 1, 2, 3},
        {"sprite_replace", {0}, {2, 0, 1, 0, 1, 4, 5}, 0, 1, 0, 2, 4, 5},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> arguments;
        for (double value : c.before)
            arguments.push_back(Real(value));
        arguments.emplace_back(ScriptValue::MakeUndefined());
        ScriptValue_SetString(arguments.back(), "strip.png");
        for (double value : c.after)
            arguments.push_back(Real(value));
        const size_t count = arguments.size();
        const double answer = Call(c.name, arguments);
        // The list does not free the text by itself, and the call is done with it by now.
        for (ScriptValue& argument : arguments)
            argument.Release();
        // sprite_add answers the index of the new sprite. sprite_replace answers only whether it
        // worked, so there the sprite is the one it was given.
        const double sprite = c.before.empty() ? answer : c.before[0];
        // For sprite_add 0 is a valid index, but for sprite_replace it would not count as success,
        // hence the two lower limits.
        ASSERT_GE(answer, c.before.empty() ? 0 : 1) << c.name << " with " << count << " arguments";
        const std::vector<ScriptValue> index{Real(sprite)};
        EXPECT_EQ(Call("sprite_get_precise", index), c.precise) << c.name << " with " << count;
        EXPECT_EQ(Call("sprite_get_transparent", index), c.transparent) << c.name << " with " << count;
        EXPECT_EQ(Call("sprite_get_smooth", index), c.smooth) << c.name << " with " << count;
        EXPECT_EQ(Call("sprite_get_number", index), c.frames) << c.name << " with " << count;
        EXPECT_EQ(Call("sprite_get_xoffset", index), c.originX) << c.name << " with " << count;
        EXPECT_EQ(Call("sprite_get_yoffset", index), c.originY) << c.name << " with " << count;
    }
    // Eight arguments lie between the 7 and the 9 that sprite_replace reads.
    EXPECT_EQ(Call("sprite_replace", {Real(0), Real(0), Real(1), Real(0), Real(0), Real(0), Real(0), Real(0)}), -1)
        << "neither list";
}

// Changing the origin, box mode, box or precision of a sprite marks the boxes of the room's
// instances that show it, deactivated ones included.
TEST(SpriteRefresh, ChangesMarkTheBoxesOfInstancesShowingTheSprite)
{
    // Declared before the world, so it is destroyed after it and outlives everything the world
    // holds.
    runner_test::RunnerStateScope state;
    event_test::EventWorld world;
    ASSERT_TRUE(world.Load({event_test::Object("obj")}));
    Code_Function_FreeAll();
    Resource_RegisterBuiltins();
    Sprite_MakeSlots(2);
    Sprite_Fill(0, std::make_unique<CSprite>(), "spr_a");
    Sprite_Fill(1, std::make_unique<CSprite>(), "spr_b");
    CInstance* shown = world.Make(0);
    CInstance* asleep = world.Make(0);
    CInstance* other = world.Make(0);
    // Moved from one list to the other, so the instance is in exactly one of them, as a
    // deactivated instance would be.
    world.room.activeInstances.Remove(asleep);
    world.room.deactivatedInstances.Append(asleep);
    shown->spriteIndex = asleep->spriteIndex = 0;
    // The control: it shows the other sprite, so a refresh that marked every instance would be
    // noticed.
    other->spriteIndex = 1;
    struct Case {
        const char* name;
        std::vector<double> arguments;
    };
    // All the cases change sprite 0. The mode is set to manual before the box is given, and
    // precise goes from its default of 1 to 0.
    const Case cases[] = {
        {"sprite_set_offset", {0, 5, 6}},
        {"sprite_set_bbox_mode", {0, 2}},
        {"sprite_set_bbox", {0, 1, 1, 3, 3}},
        {"sprite_set_precise", {0, 0}},
    };
    for (const Case& c : cases) {
        // Cleared before each call, so a mark seen afterwards was made by that call and not by an
        // earlier case.
        for (CInstance* instance : {shown, asleep, other})
            instance->bboxDirty = false;
        std::vector<ScriptValue> arguments;
        for (double value : c.arguments)
            arguments.push_back(Real(value));
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, c.name, nullptr, nullptr, arguments);
        EXPECT_TRUE(shown->bboxDirty) << c.name;
        EXPECT_TRUE(asleep->bboxDirty) << c.name;
        EXPECT_FALSE(other->bboxDirty) << c.name;
    }
    // Marking the boxes alone would not be enough: the values themselves must have reached the
    // sprite too.
    EXPECT_EQ(Sprite_Get(0)->originX, 5);
    EXPECT_EQ(Sprite_Get(0)->box, (InstanceBox{1, 1, 3, 3}));
    EXPECT_FALSE(Sprite_Get(0)->precise);
    // The instance goes back to the active list it was made in before the world is torn down.
    world.room.deactivatedInstances.Remove(asleep);
    world.room.activeInstances.InsertByDepth(asleep);
    SpriteTable_Reset();
    Code_Function_FreeAll();
}

}  // namespace
