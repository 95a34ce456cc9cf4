// Texture pages decoded ahead on the decoder threads: the pixels a bind gives are those of a page
// decoded at its bind, a bind waits for a decode that is running and decodes one still queued
// itself, a page that does not decode says so at its bind as before, nothing is decoded for a
// device that keeps no pixels, and stopping (a room start, a reset, the program's end) with decodes
// running waits for them and ends the threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/runner_options.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/images/png_decoder.h"
#include "graphics/images/png_writer.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/texture_page_decodes.h"
#include "graphics/texture_table.h"

namespace {

// Gathers everything written to the console during one test. SetUp empties it and nothing clears
// it between steps, so a later check for silence, or for one exact message, covers all that was
// printed since the test began.
std::string g_console;
void CollectConsole(const char* text) { g_console += text; }

// A device that keeps pixels and remembers what each of its 32-bit textures was given.
class KeepingDevice final : public NullGraphicsDevice {
public:
    // The decodes asked for ahead depend on this answer: the plain null device in the test of
    // refused cases gets none.
    bool KeepsTexturePixels() const override { return true; }
    uint32_t CreateTexture(int32_t width, int32_t height, int32_t levels, TextureFormat format, bool target) override
    {
        const uint32_t texture = NullGraphicsDevice::CreateTexture(width, height, levels, format, target);
        // The format is filed under the id the base class hands out, because WriteTexture is given
        // only that id and has to tell the 32-bit textures from the others.
        m_formats[texture] = format;
        return texture;
    }
    bool WriteTexture(uint32_t texture, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                      const uint8_t* pixels, size_t pitch) override
    {
        // Only a write at the origin of level 0 is kept, and it replaces whatever was kept for
        // that texture. A write at another offset or level goes to the base class without being
        // remembered.
        if (level == 0 && x == 0 && y == 0 && m_formats[texture] == TextureFormat::Argb8888) {
            std::vector<uint32_t>& kept = m_pixels[texture];
            kept.assign(size_t(width) * size_t(height), 0);
            // The pitch counts bytes and may exceed the width, so the rows are copied one at a
            // time and packed tightly. With a width of 64, row 2 is read from byte 2 * pitch and
            // lands at word 128.
            for (int32_t row = 0; row < height; ++row)
                std::copy_n(reinterpret_cast<const uint32_t*>(pixels + size_t(row) * pitch), width,
                            kept.begin() + ptrdiff_t(row) * width);
        }
        return NullGraphicsDevice::WriteTexture(texture, level, x, y, width, height, pixels, pitch);
    }
    // An id that was never written gets an empty vector here, so a comparison with a page's words
    // fails instead of reading nothing.
    const std::vector<uint32_t>& PixelsOf(uint32_t texture) { return m_pixels[texture]; }

private:
    std::map<uint32_t, TextureFormat> m_formats;
    std::map<uint32_t, std::vector<uint32_t>> m_pixels;
};

constexpr int32_t kSide = 64;

// Page `seed`: every pixel its own colour, opaque; the decoded words it should give beside it.
struct Page {
    std::vector<uint8_t> png;
    std::vector<uint32_t> words;
};

Page MakePage(int seed, int32_t side = kSide)
{
    Page page;
    std::vector<uint8_t> rgba(size_t(side) * size_t(side) * 4);
    for (int32_t i = 0; i < side * side; ++i) {
        // The casts keep the low eight bits. With side 64, seed 1 and i = 65, red is 505 - 256 =
        // 249, green is 1 * 3 + 1 = 4 and blue is 65 ^ 1 = 64, which makes the word 0xFFF90440.
        const uint8_t red = uint8_t(i * 7 + seed * 50), green = uint8_t(i / side * 3 + seed), blue = uint8_t(i ^ seed);
        rgba[size_t(i) * 4 + 0] = red;
        rgba[size_t(i) * 4 + 1] = green;
        rgba[size_t(i) * 4 + 2] = blue;
        rgba[size_t(i) * 4 + 3] = 255;
        // The encoder is given bytes in the order red, green, blue, alpha, while the decoded word
        // has alpha in its top byte and blue in its lowest. The two must be changed together,
        // since tests compare decoded pixels with these words.
        page.words.push_back(0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
    }
    Png_Encode(rgba.data(), side, side, page.png);
    return page;
}

// A PNG whose chunks are whole but whose pixel data is damaged: only decoding it finds that out.
std::vector<uint8_t> DamagedPage()
{
    std::vector<uint8_t> png = MakePage(9).png;
    const char idat[] = "IDAT";
    // Four characters are searched for, leaving out the literal's closing zero, which the PNG does
    // not have after the chunk type.
    const auto at = std::search(png.begin(), png.end(), idat, idat + 4);
    // Flips bits in the eight bytes after the type. The chunk's length and type stay as they were,
    // so walking the chunks still works.
    for (auto byte = at + 4; byte < at + 12 && byte < png.end(); ++byte) *byte ^= 0x5A;
    return png;
}

// Holds every decode at its start until opened; counts the decodes that reached it.
struct Gate {
    std::mutex mutex;
    // Serves both directions: workers announce that they have entered, and the test announces that
    // the gate is open. The waiters look for different things, so every change uses notify_all;
    // waking just one could pick a thread whose condition has not changed.
    std::condition_variable changed;
    bool open = true;
    int32_t entered = 0;
};
Gate g_gate;

void HoldAtGate(GRTextureHandle)
{
    std::unique_lock lock(g_gate.mutex);
    // Counted before the wait, so WaitUntilEntered can return while the decodes are still held
    // here.
    ++g_gate.entered;
    g_gate.changed.notify_all();
    g_gate.changed.wait(lock, [] { return g_gate.open; });
}

void SetGate(bool open)
{
    std::lock_guard lock(g_gate.mutex);
    g_gate.open = open;
    // The count starts again with each call. Threads already held are not counted a second time
    // when they leave.
    g_gate.entered = 0;
    g_gate.changed.notify_all();
}

void WaitUntilEntered(int32_t count)
{
    std::unique_lock lock(g_gate.mutex);
    // There is no time limit, so a test that waits for two entries needs two decoder threads to
    // reach the gate at once.
    g_gate.changed.wait(lock, [count] { return g_gate.entered >= count; });
}

class PageDecodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_console.clear();
        TestConsoleSink_Install(CollectConsole);
        // Starts each test with no decoder threads left from an earlier one, since beginning a
        // pass ends them.
        GraphicsPass_Begin();
        Graphics_Device.Install(&m_device);
        ASSERT_TRUE(m_device.Init(DevicePresentation{.width = 64, .height = 48}));
    }
    void TearDown() override
    {
        // The gate has to open first. GraphicsPass_Begin below waits for running decodes, and one
        // still held at a closed gate, for instance after an assertion left the test early, would
        // keep it waiting forever.
        SetGate(true);
        TexturePages_SetDecodeStartHook(nullptr);
        Texture_FreeAll();
        GraphicsPass_Begin();
        m_device.Quit();
        // The global pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        Graphics_Device.Install(nullptr);
        g_RunnerOptions.compressedTextures = false;
        TestConsoleSink_Install(nullptr);
    }

    // Texture-table indices of new pages made from the images.
    static std::vector<int32_t> MakeTextures(const std::vector<std::vector<uint8_t>>& images)
    {
        std::vector<int32_t> made;
        // Several callers pass temporary images that are gone before the page is bound or decoded,
        // so these tests also rely on a texture not needing the caller's bytes after this call.
        for (const std::vector<uint8_t>& image : images) made.push_back(Texture_CreateFromImage(image.data(), image.size(), false));
        return made;
    }
    static void Bind(int32_t index) { GR_D3D_SetTexture(0, Texture_GetDeviceTexture(index)); }
    std::vector<uint32_t> BoundPixels(int32_t index)
    {
        const GRTexture* texture = GRTexture_Get(Texture_GetDeviceTexture(index));
        // A handle that resolves to no texture gives an empty vector, which fails the comparison
        // with a page instead of crashing the run.
        return texture != nullptr ? m_device.PixelsOf(texture->deviceTexture) : std::vector<uint32_t>{};
    }

    KeepingDevice m_device;
};

std::vector<std::vector<uint8_t>> Images(const std::vector<Page>& pages)
{
    std::vector<std::vector<uint8_t>> images;
    for (const Page& page : pages) images.push_back(page.png);
    return images;
}

TEST_F(PageDecodesTest, TheDecodersReadQuietlyIntoTheBlockTheyAreGivenWhenItHoldsTheImage)
{
    const Page page = MakePage(7);
    const std::vector<uint8_t> damaged = DamagedPage();
    const std::vector<uint8_t> notPng(page.png.begin() + 8, page.png.end());
    struct Case {
        const char* name;
        const std::vector<uint8_t>* image;
        size_t capacity;
        bool decodes;
        bool intoTheGivenBlock;
    };
    // Capacity counts pixels, not bytes: the image needs 64 * 64 = 4096 words. With 4095 the
    // decode must still succeed, but into another block.
    const Case cases[] = {
        {"a block of the image's size", &page.png, size_t(kSide) * kSide, true, true},
        {"a block one pixel short", &page.png, size_t(kSide) * kSide - 1, true, false},
        {"no block", &page.png, 0, true, false},
        {"damaged pixel data", &damaged, size_t(kSide) * kSide, false, false},
        {"no signature", &notPng, size_t(kSide) * kSide, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<uint32_t[]> given(c.capacity > 0 ? new uint32_t[c.capacity] : nullptr);
        // Remembered before the block is moved away, as the unique_ptr is empty afterwards. It is
        // only compared, never read through.
        const uint32_t* givenAt = given.get();
        const PixelBlock block = Png_DecodeBlockQuietly(c.image->data(), c.image->size(), 1, std::move(given), c.capacity);
        ASSERT_EQ(block.Ok(), c.decodes);
        EXPECT_TRUE(g_console.empty()) << g_console;
        if (!c.decodes) continue;
        EXPECT_EQ(block.words.get() == givenAt, c.intoTheGivenBlock);
        EXPECT_EQ(std::vector<uint32_t>(block.words.get(), block.words.get() + block.Count()), page.words);
    }
}

TEST_F(PageDecodesTest, PagesDecodedAheadGiveThePixelsOfPagesDecodedAtTheirBind)
{
    const std::vector<Page> pages = {MakePage(1), MakePage(2), MakePage(3), MakePage(4), MakePage(5)};
    const std::vector<int32_t> ahead = MakeTextures(Images(pages));
    const std::vector<int32_t> atBind = MakeTextures(Images(pages));
    // The counts carry on from one test to the next, so each test compares differences from a copy
    // taken beforehand.
    const PageDecodeCounts before = TexturePages_DecodeCounts();
    // Asked for with repeats, as the pages of a room's instances come.
    std::vector<int32_t> asked = ahead;
    // Ten entries now name five pages. The total checked after the binds is five, so a repeat must
    // not be decoded twice.
    asked.insert(asked.end(), ahead.begin(), ahead.end());
    TexturePages_DecodeAhead(asked.data(), asked.size(), true);
    EXPECT_GE(TexturePages_DecodeThreads(), 1);
    // On a busy machine the first bind could come before a worker has run at all and decode every
    // page itself: the binds start once a worker has finished one (a worker that never does fails).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (TexturePages_DecodeCounts().decodedAhead == before.decodedAhead && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(TexturePages_DecodeCounts().decodedAhead, before.decodedAhead) << "no worker decoded a page";
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        Bind(ahead[i]);
        Bind(atBind[i]);
        EXPECT_EQ(BoundPixels(ahead[i]), pages[i].words);
        EXPECT_EQ(BoundPixels(atBind[i]), pages[i].words);
        EXPECT_TRUE(GRTexture_Get(Texture_GetDeviceTexture(ahead[i]))->pixels.empty())
            << "the decoded pixels go once the device has them";
    }
    const PageDecodeCounts after = TexturePages_DecodeCounts();
    // How the five split between the two counts depends on timing, for example three taken and two
    // before their start, so only the sum is exact. The pages of atBind were never asked for and
    // add nothing.
    EXPECT_EQ(after.taken + after.takenBeforeStart - before.taken - before.takenBeforeStart, pages.size())
        << "every page asked for was decoded once, ahead or at its bind";
    EXPECT_GE(after.taken - before.taken, 1u) << "some were decoded on the decoder threads";
    EXPECT_EQ(after.dropped, before.dropped);
    EXPECT_TRUE(g_console.empty()) << g_console;
    TexturePages_StopDecodes();
    EXPECT_EQ(TexturePages_DecodeThreads(), 0);
}

TEST_F(PageDecodesTest, ABindWaitsForADecodeThatIsRunningAndDecodesOneNotStartedItself)
{
    const std::vector<Page> pages = {MakePage(1), MakePage(2), MakePage(3), MakePage(4)};
    const std::vector<int32_t> made = MakeTextures(Images(pages));
    // Closed before any decode is asked for, so that none can slip past the hook.
    SetGate(false);
    TexturePages_SetDecodeStartHook(HoldAtGate);
    const PageDecodeCounts before = TexturePages_DecodeCounts();
    TexturePages_DecodeAhead(made.data(), made.size(), false);
    // Both workers hold the first two pages; the third is queued, the fourth waits its turn.
    WaitUntilEntered(2);
    // The gate is still closed here, so this bind returns only if it neither waits for a worker
    // nor passes through the hook itself.
    Bind(made[2]);
    EXPECT_EQ(BoundPixels(made[2]), pages[2].words);
    EXPECT_EQ(TexturePages_DecodeCounts().takenBeforeStart - before.takenBeforeStart, 1u);

    // Opened once the bind waits (or after a while, for a bind that wrongly does not).
    std::thread opener([before] {
        // Bind blocks the test's own thread, so another one must open the gate. It watches the
        // waited count, and the five-second limit lets the test fail on its checks instead of
        // hanging.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (TexturePages_DecodeCounts().waited == before.waited && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        SetGate(true);
    });
    Bind(made[0]);
    opener.join();
    EXPECT_EQ(TexturePages_DecodeCounts().waited - before.waited, 1u);
    EXPECT_EQ(BoundPixels(made[0]), pages[0].words);
    for (size_t i : {size_t(1), size_t(3)}) {
        Bind(made[i]);
        EXPECT_EQ(BoundPixels(made[i]), pages[i].words) << i;
    }
    // These are pages 0, 1 and 3. Page 2 was counted under takenBeforeStart, so together the four
    // pages are accounted for.
    EXPECT_EQ(TexturePages_DecodeCounts().taken - before.taken, 3u);
}

TEST_F(PageDecodesTest, APageThatDoesNotDecodeSaysSoAtItsBindOnceAsWithoutDecoders)
{
    const std::vector<uint8_t> damaged = DamagedPage();
    const std::vector<int32_t> made = MakeTextures({MakePage(1).png, damaged, MakePage(3).png});
    const PageDecodeCounts before = TexturePages_DecodeCounts();
    TexturePages_DecodeAhead(made.data(), made.size(), false);
    TexturePages_WaitForDecodes();
    // Two of the three: the damaged page has been tried by now but does not count as decoded.
    EXPECT_EQ(TexturePages_DecodeCounts().decodedAhead - before.decodedAhead, 2u);
    EXPECT_TRUE(g_console.empty()) << "nothing is said before the page is drawn: " << g_console;
    Bind(made[0]);
    EXPECT_TRUE(g_console.empty()) << g_console;
    // Taken after the first page's bind, so only the damaged page could change the number.
    const int32_t deviceTextures = m_device.TextureCount();
    for (int bind = 0; bind < 2; ++bind) Bind(made[1]);
    // Comparing the whole text shows that the second bind added nothing.
    EXPECT_EQ(g_console, "ReadPNG :: a PNG error occured\n");
    EXPECT_EQ(m_device.TextureCount(), deviceTextures) << "no device texture for it";
    EXPECT_EQ(GRTexture_Get(Texture_GetDeviceTexture(made[1]))->deviceTexture, 0u);
    Bind(made[2]);
    EXPECT_EQ(BoundPixels(made[2]), MakePage(3).words);
}

TEST_F(PageDecodesTest, NothingIsDecodedAheadWithoutSeveralPagesForADeviceThatKeepsPixels)
{
    const std::vector<Page> pages = {MakePage(1), MakePage(2), MakePage(3)};
    NullGraphicsDevice nullDevice;
    struct Case {
        const char* name;
        GraphicsDevice* device;
        bool initialised;
        size_t pagesAsked;
        bool compressed;
    };
    // Each case breaks one condition: a device that keeps pixels, one that is started, more than
    // one page, and uncompressed textures.
    const Case cases[] = {
        {"the null device", &nullDevice, true, 3, false},
        {"a device not started", &m_device, false, 3, false},
        {"one page", &m_device, true, 1, false},
        {"compressed textures", &m_device, true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graphics_Device.Install(c.device);
        // The second case shuts the fixture's device down, and the third depends on this Init to
        // start it again.
        if (c.initialised) c.device->Init(DevicePresentation{.width = 64, .height = 48});
        else c.device->Quit();
        g_RunnerOptions.compressedTextures = c.compressed;
        const std::vector<int32_t> made = MakeTextures(Images(pages));
        const PageDecodeCounts before = TexturePages_DecodeCounts();
        TexturePages_DecodeAhead(made.data(), c.pagesAsked, false);
        EXPECT_EQ(TexturePages_DecodeThreads(), 0);
        if (c.initialised) {
            for (int32_t index : made) Bind(index);
        }
        const PageDecodeCounts after = TexturePages_DecodeCounts();
        EXPECT_EQ(after.threadsStarted, before.threadsStarted);
        EXPECT_EQ(after.taken + after.takenBeforeStart + after.dropped,
                  before.taken + before.takenBeforeStart + before.dropped);
        // Freed while the device they were made for is still installed, before the next case swaps
        // it.
        for (int32_t index : made) Texture_Free(index);
        g_RunnerOptions.compressedTextures = false;
    }
    // Whichever case came last, the global pointer must not stay on nullDevice, which is local to
    // this test, and TearDown expects the fixture's device.
    Graphics_Device.Install(&m_device);
    m_device.Init(DevicePresentation{.width = 64, .height = 48});
}

TEST_F(PageDecodesTest, AResetWithDecodesRunningOnFreedPagesWaitsForThemAndEndsTheThreads)
{
    std::vector<Page> pages;
    for (int i = 0; i < 4; ++i) pages.push_back(MakePage(i, 256));
    const std::vector<int32_t> made = MakeTextures(Images(pages));
    SetGate(false);
    TexturePages_SetDecodeStartHook(HoldAtGate);
    TexturePages_DecodeAhead(made.data(), made.size(), false);
    WaitUntilEntered(2);
    // The pages go while their decodes run; the decoders read images of their own.
    for (int32_t index : made) Texture_Free(index);
    // GraphicsPass_Begin blocks on the two held decodes, so the gate is opened from another
    // thread. The delay makes it likely that the wait has begun; the expected result is the same
    // if it has not.
    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetGate(true);
    });
    GraphicsPass_Begin();
    opener.join();
    EXPECT_EQ(TexturePages_DecodeThreads(), 0);
    // And the decoders start again for the next pages.
    const std::vector<int32_t> again = MakeTextures(Images(pages));
    // The gate is open by now, so these decodes are not held.
    TexturePages_DecodeAhead(again.data(), again.size(), false);
    for (size_t i = 0; i < again.size(); ++i) {
        Bind(again[i]);
        EXPECT_EQ(BoundPixels(again[i]), pages[i].words) << i;
    }
}

TEST_F(PageDecodesTest, TheProgramEndsCleanlyWithDecodesRunning)
{
    // This style runs the test program afresh for the child process instead of continuing from a
    // bare fork, which matters where threads are involved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 3 only if decoder threads existed at that moment, and with 4 otherwise,
    // so a run without any cannot pass. std::exit does not unwind the locals, so the threads have
    // to be ended by what runs at program exit; an abort there would not give code 3. The 512 x
    // 512 pages make it likely that decodes are still under way.
    EXPECT_EXIT(
        {
            std::vector<Page> pages;
            for (int i = 0; i < 6; ++i) pages.push_back(MakePage(i, 512));
            const std::vector<int32_t> made = MakeTextures(Images(pages));
            TexturePages_DecodeAhead(made.data(), made.size(), false);
            std::exit(TexturePages_DecodeThreads() > 0 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
