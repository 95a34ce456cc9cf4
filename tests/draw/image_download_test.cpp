// Sprites and backgrounds named by an http address: the slot exists at once, empty, and is filled
// when the image arrives through the HTTP workers; the asynchronous event 60 carries the file name,
// the slot, the HTTP status and whether data came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_writer/png_image.h"
#include "core/event_numbers.h"
#include "draw/background_table.h"
#include "draw/image_files.h"
#include "draw/sprite_table.h"
#include "draw_console_lines.h"
#include "io/io_pass.h"
#include "io/net/http_test_support.h"
#include "io/net/local_http_server.h"

namespace {

using net_test::SeenEvent;

// A width x height PNG of opaque pixels whose red is the column.
std::string ColumnsPng(uint32_t width, uint32_t height)
{
    // The column goes into the low byte, which the encoder takes as red. The images made here are
    // 96 and 16 columns wide, so the value stays within that byte and each column can be told from
    // the others.
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels.push_back(x | 0xFF000000u);
    const std::vector<uint8_t> png = container_writer::EncodePng(pixels, width, height);
    // Built from iterators, so zero bytes inside the PNG are kept and do not cut the string short.
    return std::string(png.begin(), png.end());
}

// Each test gets its own server and maps, and starts from empty sprite and background tables. That
// is why the first slot a test makes is 0 and its sprite is called "__newsprite0".
class ImageDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpriteTable_Reset();
        BackgroundTable_Reset();
        // The two sizes suit the frame counts asked for below: 96 columns do not divide evenly by
        // 5, while 16 divide by 2.
        server.SetFile("strip.png", ColumnsPng(96, 32));
        server.SetFile("tile.png", ColumnsPng(16, 8));
    }
    void TearDown() override
    {
        IoPass_Begin();
        SpriteTable_Reset();
        BackgroundTable_Reset();
    }

    // Runs asynchronous stages until one request has been delivered; its event.
    SeenEvent Delivered()
    {
        // Counting finished requests, not events, lets progress events pass without ending the
        // run. Call this once for each request started; a test with several downloads calls it
        // after each.
        const std::vector<SeenEvent> events =
            net_test::RunStagesUntil(maps, [](const std::vector<SeenEvent>& seen) { return net_test::Finished(seen) == 1; });
        for (const SeenEvent& event : events)
            if (!event.progress)
                return event;
        // The failure is recorded without stopping the test, and the default event lets the caller
        // run on to its own expectations.
        ADD_FAILURE() << "nothing was delivered";
        return SeenEvent{};
    }

    static SpriteImageSettings Frames(int32_t count)
    {
        // Only the frame count matters to these tests; the other settings keep their defaults.
        SpriteImageSettings settings;
        settings.imageCount = count;
        return settings;
    }

    net_test::LocalHttpServer server;
    net_test::OrderedMaps maps;
};

TEST_F(ImageDownloadTest, ASpriteFromAnAddressIsEmptyUntilItsImageArrives)
{
    const std::string url = server.Url("/file/strip.png");
    const int32_t index = Sprite_Add(url.c_str(), Frames(5));
    // ASSERT, because the following lines dereference the slot's sprite.
    ASSERT_EQ(index, 0);
    EXPECT_EQ(Sprite_Get(index)->frameCount, 0) << "empty until the image arrives";
    EXPECT_STREQ(Sprite_GetName(index), "__newsprite0");

    // Nothing has arrived before this call: the stages run inside it, so the empty state checked
    // above does not depend on the server's speed.
    const SeenEvent event = Delivered();
    EXPECT_EQ(event.number, AsyncEvent::ImageLoaded);
    EXPECT_EQ(event.Text("filename"), url);
    EXPECT_EQ(event.Real("id"), index);
    EXPECT_EQ(event.Real("http_status"), 200);
    EXPECT_EQ(event.Real("status"), 0);
    // A 96 x 32 strip of 5 frames: 19 x 32 each; frame 1 starts at column 19.
    const CSprite& sprite = *Sprite_Get(index);
    // 96 / 5 gives 19 whole columns for each frame; 5 * 19 = 95, so the last column belongs to no
    // frame.
    EXPECT_EQ(sprite.frameCount, 5);
    EXPECT_EQ(sprite.width, 19);
    EXPECT_EQ(sprite.height, 32);
    ASSERT_EQ(sprite.bitmaps.size(), 5u);
    // Column 19 is 0x13. Red was the low byte in the encoder's input but sits in bits 16 to 23 of
    // what At returns, hence 0xFF130000.
    EXPECT_EQ(sprite.bitmaps[1].At(0, 0), 0xFF130000u);
    EXPECT_EQ(sprite.index, index);
}

TEST_F(ImageDownloadTest, FailedDownloadsLeaveTheSpriteEmpty)
{
    // The expected console text is only the part before the address; an empty string means that
    // nothing may be printed.
    struct Case {
        const char* path;
        double httpStatus;
        double status;
        const char* console;
    };
    const Case cases[] = {
        {"/file/missing.png", 404, -1, ""},   // no data
        {"/status/404", 404, 0, ""},          // data, but not the image
        {"/text", 200, 0, "Failed to decode data in Sprite_Add "},
    };
    for (const Case& c : cases) {
        // Made anew for each case and before the request starts, so it holds the lines of this
        // download alone.
        const draw_test::ConsoleLines console;
        const std::string url = server.Url(c.path);
        const int32_t index = Sprite_Add(url.c_str(), Frames(1));
        const SeenEvent event = Delivered();
        EXPECT_EQ(event.Real("http_status"), c.httpStatus) << c.path;
        EXPECT_EQ(event.Real("status"), c.status) << c.path;
        EXPECT_EQ(Sprite_Get(index)->frameCount, 0) << c.path;
        // Only a 200 answer is decoded and can complain: the body of /status/404 counts as data
        // (status 0) yet prints nothing.
        EXPECT_EQ(console.Text(), *c.console ? std::string(c.console) + url + "\n" : "") << c.path;
    }
}

TEST_F(ImageDownloadTest, ReplacingFromAnAddressFillsTheSlotLater)
{
    const int32_t index = Sprite_CreateEmpty();
    const std::string url = server.Url("/file/tile.png");
    // False although the download has started: the result tells whether the sprite was replaced at
    // once, which an address cannot do.
    EXPECT_FALSE(Sprite_Replace(index, url.c_str(), Frames(2)));
    EXPECT_FALSE(Sprite_Replace(9, url.c_str(), Frames(2))) << "an index out of range starts nothing";
    const SeenEvent event = Delivered();
    EXPECT_EQ(event.Real("id"), index);
    EXPECT_EQ(Sprite_Get(index)->frameCount, 2);
    // 16 columns in 2 frames make 8 each.
    EXPECT_EQ(Sprite_Get(index)->width, 8);
    EXPECT_EQ(Sprite_Find("__newsprite0"), index);
    // One request for two calls: the one for index 9 never reached the server.
    EXPECT_EQ(server.Seen().size(), 1u);
}

TEST_F(ImageDownloadTest, AnImageForADeletedSlotIsDropped)
{
    const std::string url = server.Url("/file/tile.png");
    const int32_t sprite = Sprite_Add(url.c_str(), Frames(1));
    // Deleted between the request and its delivery. The event still comes, with status 0, but the
    // image must not bring the slot back.
    ASSERT_TRUE(Sprite_Delete(sprite));
    SeenEvent event = Delivered();
    EXPECT_EQ(event.Real("status"), 0);
    EXPECT_EQ(Sprite_Get(sprite), nullptr);

    const int32_t background = Background_Add(url.c_str(), false, false, false);
    ASSERT_TRUE(Background_Delete(background));
    event = Delivered();
    // The event keeps the index the request was started with, even though that slot is gone by
    // now.
    EXPECT_EQ(event.Real("id"), background);
    EXPECT_FALSE(Background_Exists(background));
}

TEST_F(ImageDownloadTest, BackgroundsFromAnAddressArriveTheSameWay)
{
    const std::string url = server.Url("/file/tile.png");
    const int32_t index = Background_Add(url.c_str(), false, false, false);
    ASSERT_EQ(index, 0);
    // The background itself exists at once and can be dereferenced; only its size is still 0.
    EXPECT_EQ(Background_Get(index)->width, 0) << "empty until the image arrives";
    SeenEvent event = Delivered();
    EXPECT_EQ(event.number, AsyncEvent::ImageLoaded);
    EXPECT_EQ(event.Text("filename"), url);
    EXPECT_EQ(event.Real("id"), index);
    EXPECT_EQ(event.Real("http_status"), 200);
    EXPECT_EQ(event.Real("status"), 0);
    EXPECT_EQ(Background_Get(index)->width, 16);
    EXPECT_EQ(Background_Get(index)->height, 8);
    // Column 3 as red, in the same layout as the sprite bitmaps.
    EXPECT_EQ(Background_Get(index)->Bitmap().At(3, 0), 0xFF030000u);

    // Replacing from an address that answers 404 leaves the background as it was.
    EXPECT_FALSE(Background_Replace(index, server.Url("/file/missing.png").c_str(), false, false, false));
    event = Delivered();
    EXPECT_EQ(event.Real("http_status"), 404);
    EXPECT_EQ(event.Real("status"), -1);
    // Still the 16 columns of tile.png, since no data came to replace them.
    EXPECT_EQ(Background_Get(index)->width, 16);

    // Data that is not an image empties it, as a file that does not decode does: no picture is left
    // behind a size.
    {
        const draw_test::ConsoleLines console;
        const std::string text = server.Url("/text");
        EXPECT_FALSE(Background_Replace(index, text.c_str(), false, false, false));
        event = Delivered();
        EXPECT_EQ(event.Real("http_status"), 200);
        EXPECT_EQ(console.Text(), "Failed to decode data in Sprite_Add " + text + "\n");
        EXPECT_TRUE(Background_Exists(index));
        EXPECT_EQ(Background_Get(index)->width, 0);
        EXPECT_EQ(Background_Get(index)->height, 0);
        // Checked along with the size, so that the old texture does not outlive the picture it was
        // made from.
        EXPECT_EQ(Background_Get(index)->Texture(), -1);
    }

    // Into an empty slot: a background is made there at once.
    Background_MakeSlots(1);
    EXPECT_FALSE(Background_Replace(0, url.c_str(), true, false, false));
    EXPECT_TRUE(Background_Exists(0));
    // The event is not needed here, but the stages must run before the size can be checked.
    Delivered();
    EXPECT_EQ(Background_Get(0)->width, 16);
    // The flag given with the request is still set once the image has filled the background.
    EXPECT_TRUE(Background_Get(0)->transparent);
}

}  // namespace
