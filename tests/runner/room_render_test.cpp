// Drawing the room each frame: the draw events in their order, which instances count as
// drawable, the room drawn once per visible view with view_current naming it, the views following
// what they follow (plainly or through cameras), and what each port shows, read back from the GL
// device, with plainly drawn instances and tiles to the bit as the drawers draw them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/event_numbers.h"
#include "core/float_to_int.h"
#include "core/game_state.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/draw_sections.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/camera_manager.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/transform_stack.h"
#include "graphics/graphics_pass.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_shapes.h"
#include "runner/rooms/window_ops_views.h"
#include "profiled_calls.h"
#include "room_test_support.h"
#include "runner/app/services/draw_sections_runner.h"
#include "runner/input/input_state.h"
#include "runner/load/load_state.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/view_camera_service.h"
#include "runner/rooms/view_cameras.h"

using event_test::Object;
using event_test::On;

namespace {


// Each test fills a small room with objects, instances, views, tiles or backgrounds, calls
// Room_Draw and checks what came of it. The tests on this fixture bind draw handlers that append
// to a log, or read view and camera positions back; those on the derived fixture draw on a real GL
// device and compare pixels. Objects are built and their handlers bound before the world loads
// them, and instances are made after that, by the object's place in the loaded list. The camera
// service, graphics state, room drawing state and current view are global, so set-up and tear-down
// reset them around each test.
class RoomRenderTest : public ::testing::Test {
protected:
    // Starts the test from fresh graphics and room drawing state, with the runner's own camera
    // service in place of whichever one was installed.
    void SetUp() override
    {
        GraphicsPass_Begin();
        RoomRender_State() = RoomRenderState{};
        // Taken before the next line replaces the service; TearDown needs this pointer to put the
        // earlier one back.
        previousCameras = &ViewCameras();
        ViewCameras.Install(&ViewCameras_Runner());
    }
    // Undoes what SetUp and the test bodies change in globals. The view position, the view index
    // and the layer flag would otherwise carry over into whichever test runs next in this process.
    void TearDown() override
    {
        ViewCameras.Install(previousCameras);
        RoomRender_State() = RoomRenderState{};
        ViewCameras_FreeScriptInstance();
        WindowViews_State() = WindowViewState{};
        GraphicsPass_Begin();
        GameState_Get().viewCurrent = 0;
        LoadState_Get().layerModelActive = false;
    }

    // An object whose handlers of the given draw numbers log "<number>@<view_current>".
    event_test::ObjectRecord Logger(const std::string& name, std::initializer_list<int32_t> numbers)
    {
        event_test::ObjectRecord record = Object(name);
        for (int32_t number : numbers) {
            // The number and the name are captured by value because the handler outlives this
            // call, while view_current is read when the handler runs. One handler can therefore
            // log "a:0@1" and later "a:0@3" in a single frame.
            const int32_t code = world.Bind([this, number, name](CInstance*, CInstance*) {
                log.push_back(name + ":" + std::to_string(number) + "@" + std::to_string(GameState_Get().viewCurrent));
            });
            On(record, EventType::Draw, number, code);
        }
        return record;
    }

    room_test::RoomWorld world;
    // Holds one entry per handler call, in call order, so comparing it with a list checks at once
    // which handlers ran, how often and in what sequence.
    std::vector<std::string> log;
    // Not owned here: it points at the service found by SetUp and is only handed back to Install.
    ViewCameraService* previousCameras = nullptr;
};

TEST_F(RoomRenderTest, AFrameRunsTheDrawEventsInOrderOnDrawableInstancesOnly)
{
    // Object 0 has all five events and object 1 only Draw, so b may appear in the log only between
    // a's Begin (72) and End (73) entries.
    ASSERT_TRUE(world.Load({Logger("a", {DrawEvent::PreDraw, DrawEvent::Begin, DrawEvent::Draw, DrawEvent::End,
                                         DrawEvent::PostDraw}),
                            Logger("b", {DrawEvent::Draw})}));
    // Of the four instances made here two are drawable, the first a and the last b. Had the hidden
    // b or the a marked for destruction been walked, the log would hold more than six entries.
    world.Make(0);
    CInstance* hidden = world.Make(1);
    hidden->visible = false;
    CInstance* gone = world.Make(0);
    gone->markedForDestruction = true;
    world.Make(1);

    Room_Draw();
    // Equal depths: the newer instance lies deeper in the walk from the deepest end.
    const std::vector<std::string> expected = {"a:76@0", "a:72@0", "b:0@0", "a:0@0", "a:73@0", "a:77@0"};
    EXPECT_EQ(log, expected);
}

// A room with more instances than objects: the walks are skipped only when no object has the
// event, and the one object that has them, last in the table, still gets every handler run.
TEST_F(RoomRenderTest, WithMoreInstancesThanObjectsTheOnlyObjectWithDrawEventsStillGetsThemAll)
{
    // The list serves twice, as the events the object handles and as the order the log must show.
    // Draw itself is left out, so no entry with number 0 may appear.
    const std::initializer_list<int32_t> numbers = {DrawEvent::PreDraw, DrawEvent::Begin,    DrawEvent::End,
                                                    DrawEvent::PostDraw, DrawEvent::GuiBegin, DrawEvent::Gui,
                                                    DrawEvent::GuiEnd};
    ASSERT_TRUE(world.Load({Logger("plain", {}), Logger("last", numbers)}));
    // Three plain instances and two of the object with handlers make five instances against two
    // objects.
    for (int i = 0; i < 3; ++i) world.Make(0);
    world.Make(1);
    // This second instance has the same handlers but is invisible, so each number is still
    // expected once and not twice.
    CInstance* hidden = world.Make(1);
    hidden->visible = false;

    Room_Draw();
    std::vector<std::string> expected;
    for (int32_t number : numbers) expected.push_back("last:" + std::to_string(number) + "@0");
    EXPECT_EQ(log, expected);
}

// More instances than objects, with the Draw event only where a child finds it through its
// parent, or nowhere: the walk runs the inherited handler on every visible child, deepest first,
// and with no handler anywhere runs none.
TEST_F(RoomRenderTest, WithMoreInstancesThanObjectsADrawHandlerFoundThroughAParentRunsOnEveryChild)
{
    for (const bool handled : {true, false}) {
        SCOPED_TRACE(handled);
        log.clear();
        // A world of its own for each pass: the pass without a handler must not see the handler or
        // the instances of the pass before.
        room_test::RoomWorld here;
        event_test::ObjectRecord base = Object("base");
        if (handled) {
            const int32_t code = here.Bind([this](CInstance* self, CInstance*) {
                // Logs the index of the instance's own object. A child therefore shows as 2 even
                // though the handler belongs to object 1, which tells an inherited call from a
                // direct one.
                log.push_back(std::to_string(self->objectIndex) + ":" + std::to_string(int(self->depth)));
            });
            On(base, EventType::Draw, DrawEvent::Draw, code);
        }
        // The places in this list are the object indices: plain is 0, base is 1, and child is 2
        // with object 1 as its parent.
        ASSERT_TRUE(here.Load({Object("plain"), base, Object("child", 1)}));
        for (int i = 0; i < 3; ++i) here.Make(0);
        ASSERT_NE(here.room.CreateInstanceAtDepth(0, 0, 5.0f, 2), nullptr);
        ASSERT_NE(here.room.CreateInstanceAtDepth(0, 0, 9.0f, 2), nullptr);
        // Its depth of 7 lies between the two visible children, so running its handler would put
        // "2:7" in the middle of the expected list.
        CInstance* hidden = here.room.CreateInstanceAtDepth(0, 0, 7.0f, 2);
        ASSERT_NE(hidden, nullptr);
        hidden->visible = false;
        here.Make(1);

        Room_Draw();
        // Depths 9, 5 and 0 in falling order, the last being the instance of the parent object
        // itself. The three plain instances have no handler to find and add nothing.
        const std::vector<std::string> expected =
            handled ? std::vector<std::string>{"2:9", "2:5", "1:0"} : std::vector<std::string>{};
        EXPECT_EQ(log, expected);
    }
}

TEST_F(RoomRenderTest, InstancesDrawDeepestFirst)
{
    ASSERT_TRUE(world.Load({Logger("near", {DrawEvent::Draw}), Logger("far", {DrawEvent::Draw})}));
    // A larger depth is farther away, so the instance at 50 is expected before this one at -10.
    CInstance* nearer = world.room.CreateInstanceAtDepth(0, 0, -10.0f, 0);
    world.room.CreateInstanceAtDepth(0, 0, 50.0f, 1);
    ASSERT_NE(nearer, nullptr);
    Room_Draw();
    const std::vector<std::string> expected = {"far:0@0", "near:0@0"};
    EXPECT_EQ(log, expected);
}

TEST_F(RoomRenderTest, EachVisibleViewDrawsTheRoomUnderItsOwnIndex)
{
    ASSERT_TRUE(world.Load({Logger("a", {DrawEvent::PreDraw, DrawEvent::Begin, DrawEvent::Draw, DrawEvent::End,
                                         DrawEvent::PostDraw})}));
    world.Make(0);
    world.room.viewsEnabled = 1;
    // Views 1 and 3 leave gaps at 0 and 2, so a view_current that merely counted the views drawn
    // would log 0 and 1 and fail.
    world.room.views[1].visible = 1;
    world.room.views[3].visible = 1;

    Room_Draw();
    // Pre-draw (76) and post-draw (77) run once per frame under index 0; begin, draw and end (72,
    // 0, 73) run as a group for each visible view.
    const std::vector<std::string> expected = {"a:76@0", "a:72@1", "a:0@1", "a:73@1",
                                               "a:72@3", "a:0@3", "a:73@3", "a:77@0"};
    EXPECT_EQ(log, expected);
    // The index must not stay at 3, the last view drawn, once the frame is over.
    EXPECT_EQ(GameState_Get().viewCurrent, 0);
}

TEST_F(RoomRenderTest, WithViewsOnButNoneVisibleOnlyPreAndPostDrawRun)
{
    ASSERT_TRUE(world.Load({Logger("a", {DrawEvent::PreDraw, DrawEvent::Begin, DrawEvent::Draw, DrawEvent::End,
                                         DrawEvent::PostDraw})}));
    world.Make(0);
    // Enabled views with none visible is not the same as views switched off: the room is not drawn
    // in their place, so begin, draw and end are all missing from the log.
    world.room.viewsEnabled = 1;
    Room_Draw();
    const std::vector<std::string> expected = {"a:76@0", "a:77@0"};
    EXPECT_EQ(log, expected);
}

TEST_F(RoomRenderTest, APlainViewFollowsItsObjectWithinTheRoom)
{
    ASSERT_TRUE(world.Load({Object("player"), Object("other")}));
    world.room.viewsEnabled = 1;
    RoomView& view = world.room.views[0];
    view.visible = 1;
    view.viewWidth = 200;
    view.viewHeight = 150;
    view.followObject = 0;
    // A speed of -1 means no limit on how far the view may move in a frame; the second half of the
    // test limits only the horizontal one.
    view.hspeed = view.vspeed = -1;
    CInstance* player = world.Make(0, 10, 10);

    // With a border of 32 the view would have to start at 10 - 32 = -22 to keep the player inside
    // it, and the room's edge stops it at 0.
    Room_Draw();
    EXPECT_EQ(view.viewX, 0.0f) << "clamped at the room's edge, not -22";
    EXPECT_EQ(view.viewY, 0.0f);

    player->x = 500;
    player->y = 300;
    // Reaching the player needs viewX = 500 + 32 - 200 = 332, but the limit lets it go only from 0
    // to 4. Vertically it moves at once to 300 + 32 - 150 = 182.
    view.hspeed = 4;
    Room_Draw();
    EXPECT_EQ(view.viewX, 4.0f) << "four pixels a frame";
    EXPECT_EQ(view.viewY, 182.0f) << "no vertical limit: the target ends 32 inside the bottom border";
}

TEST_F(RoomRenderTest, InCameraModeEachViewFollowsThroughItsCamera)
{
    ASSERT_TRUE(world.Load({Object("player")}));
    // Done before Make is asked for a camera. The test OutsideCameraModeViewsGetNoCamera calls
    // Make without this step and gets -1.
    ViewCameras().ResetAll();
    RoomView record;
    record.viewWidth = 200;
    record.viewHeight = 150;
    record.hborder = 32;
    record.vborder = 32;
    record.followObject = 0;
    world.room.viewsEnabled = 1;
    RoomView& view = world.room.views[0];
    // This copies the whole record over the view, so the visible flag and the camera id must be
    // set after it or they would be overwritten.
    view = record;
    view.visible = 1;
    view.cameraId = ViewCameras().Make(record);
    ASSERT_NE(view.cameraId, -1);
    world.Make(0, 400, 100);

    Room_Draw();
    const CViewCamera* camera = Cameras().GetCamera(view.cameraId);
    ASSERT_NE(camera, nullptr);
    // The player at 400 needs 400 + 32 - 200 = 232. Its y of 100 already lies between the borders
    // at 32 and 150 - 32 = 118, so viewY stays 0.
    EXPECT_EQ(camera->viewX, 232.0f);
    EXPECT_EQ(camera->viewY, 0.0f);
    EXPECT_EQ(view.viewX, 0.0f) << "the room's own rectangle stays as it was";
    EXPECT_EQ(Cameras().GetActiveCamera(), nullptr) << "no camera stays active after the views";
    float inverse[16];
    ASSERT_TRUE(ViewCameras().InverseViewProjection(view.cameraId, inverse));
    // Takes the left edge of clip space, x = -1, back into the room. Half the width is 100 and the
    // view's centre is 232 + 100 = 332, so -100 + 332 gives 232; matrices left at the old place
    // would give 0.
    EXPECT_NEAR(-inverse[0] + inverse[12], 232.0f, 1e-3) << "the matrices were rebuilt at the new place";
}

TEST_F(RoomRenderTest, OutsideCameraModeViewsGetNoCamera)
{
    RoomView record;
    EXPECT_EQ(ViewCameras().Make(record), -1);
}

// The GL device at 64 x 48 with the room drawn into it.
class RoomPixelsTest : public RoomRenderTest {
protected:
    static constexpr uint32_t kRoomColour = 0x00FF00;   // green (blue-green-red)
    // Pixels read back are alpha, red, green, blue, while drawing colours are blue, green, red. A
    // square drawn with 0x0000FF is therefore compared with kRed.
    static constexpr uint32_t kGreen = 0xFF00FF00;
    static constexpr uint32_t kRed = 0xFFFF0000;
    static constexpr uint32_t kBlue = 0xFF0000FF;

    // Adds the GL device to the base set-up. The device is installed before GR_D3D_Init so that
    // the initialisation reaches it, and a frame is opened before anything is cleared or drawn.
    void SetUp() override
    {
        RoomRenderTest::SetUp();
        Graphics_Device.Install(&pixel_test::Device());
        ASSERT_TRUE(GR_D3D_Init(64, 48, 0)) << "no OpenGL device";
        ASSERT_TRUE(pixel_test::Device().BeginFrame());
        // Starts from black, which none of the tests expects as a result, so a pixel the room
        // failed to paint does not pass for the green room colour.
        Draw_Clear(0x000000);
        // The alpha is global draw state, and a test may leave it changed: the fading object
        // further down ends its frame at 0.5.
        Draw_SetAlpha(1.0f);
    }
    // Tears down in reverse order, the device before the base state. It also runs when SetUp
    // stopped at a failed assertion, hence the check that the device was initialised.
    void TearDown() override
    {
        // The picture of a failed test has to be read before Quit, while the device still holds
        // the frame.
        if (pixel_test::Device().IsInitialised() && HasFailure()) pixel_test::SavePngIfFailed(pixel_test::ReadFrame());
        pixel_test::Device().Quit();
        Graphics_Device.Install(nullptr);
        RoomRenderTest::TearDown();
    }

    // An object whose Draw event fills a 6 x 6 square of `colour` at the instance's position.
    event_test::ObjectRecord Square(const std::string& name, uint32_t colour)
    {
        event_test::ObjectRecord record = Object(name);
        On(record, EventType::Draw, DrawEvent::Draw, world.Bind([colour](CInstance* self, CInstance*) {
               Draw_SetColour(colour);
               // The far corner belongs to the rectangle, so x to x + 5 is six pixels. At (10, 20)
               // it covers columns 10 to 15 and rows 20 to 25.
               Draw_Rectangle(self->x, self->y, self->x + 5, self->y + 5, false);
           }));
        return record;
    }

    // Flushes before reading, so that drawing still waiting in a batch is part of the returned
    // frame.
    pixel_test::Frame Drawn()
    {
        GraphicsFlush();
        return pixel_test::ReadFrame();
    }
};

TEST_F(RoomPixelsTest, WithoutViewsTheRoomColourAndInstancesFillTheWindow)
{
    ASSERT_TRUE(world.Load({Square("red", 0x0000FF)}));
    world.room.colour = kRoomColour;
    world.room.width = 64;
    world.room.height = 48;
    world.Make(0, 10, 20);
    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    // The second corner given to RectIs lies just outside the rectangle: the square ends at (15,
    // 25), and (16, 26) is checked below as room colour.
    EXPECT_TRUE(pixel_test::RectIs(frame, 10, 20, 16, 26, kRed));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 9, 20, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 16, 26, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 63, 47, kGreen));
}

TEST_F(RoomPixelsTest, AnInstanceWithoutADrawEventDrawsItsSpriteAtItsFrameAndTransform)
{
    ASSERT_TRUE(world.Load({Object("plain")}));
    world.room.colour = kRoomColour;
    world.room.width = 64;
    world.room.height = 48;
    // A two-frame strip: frame 0 red, frame 1 blue, 4 x 4 each, origin at the top-left corner.
    const int32_t index = Sprite_CreateEmpty();
    // One row of the strip is eight texels, four of each frame, so the texel at (x, y) is number y
    // * 8 + x.
    std::vector<uint32_t> strip(8 * 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) strip[size_t(y * 8 + x)] = x < 4 ? kRed : kBlue;
    SpriteImageSettings settings;
    // Cuts the 8 x 4 strip into two frames side by side, each 4 x 4.
    settings.imageCount = 2;
    settings.keepAlpha = true;
    settings.precise = false;
    Sprite_Get(index)->LoadFromPixels(strip.data(), 8, 4, settings);
    CInstance* simple = world.Make(0, 4, 4);
    simple->spriteIndex = index;
    simple->imageIndex = 1.7f;   // frame 1
    CInstance* scaled = world.Make(0, 20, 20);
    scaled->spriteIndex = index;
    // Only the width is doubled: the sprite covers columns 20 to 27 but still rows 20 to 23, which
    // is why (20, 24) must be green.
    scaled->imageXScale = 2.0f;  // frame 0, eight pixels wide

    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    // Comes after the frame was flushed and read back, so the sprite is no longer needed; the
    // fixture's TearDown does not empty this table.
    SpriteTable_Reset();
    EXPECT_TRUE(pixel_test::RectIs(frame, 4, 4, 8, 8, kBlue));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 8, 4, kGreen));
    EXPECT_TRUE(pixel_test::RectIs(frame, 20, 20, 28, 24, kRed));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 28, 20, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 20, 24, kGreen));
}

// While the profiler records, an instance drawn plain is a simple sprite draw of its own and a
// transformed one a sprite draw, each a timed section.
TEST_F(RoomPixelsTest, WhileTheProfilerRecordsEachInstanceSpriteIsATimedDraw)
{
    ASSERT_TRUE(world.Load({Object("plain")}));
    world.room.width = 64;
    world.room.height = 48;
    const int32_t index = Sprite_CreateEmpty();
    const std::vector<uint32_t> pixels(16, kRed);
    SpriteImageSettings settings;
    settings.imageCount = 1;
    settings.keepAlpha = true;
    settings.precise = false;
    Sprite_Get(index)->LoadFromPixels(pixels.data(), 4, 4, settings);
    // This instance and the next share a sprite and a frame and follow each other directly, yet
    // they must be counted as two draws, not one combined draw.
    world.Make(0, 4, 4)->spriteIndex = index;
    world.Make(0, 12, 4)->spriteIndex = index;
    CInstance* scaled = world.Make(0, 20, 20);
    scaled->spriteIndex = index;
    scaled->imageXScale = 2.0f;

    // The fixture does not manage this service, so the test installs it here and takes it out
    // again itself.
    DrawSections.Install(&DrawSections_Runner());
    Profiler_ResetState();
    Profiler_Get().Start(nullptr, 0);
    Profiler_Get().SetEnabled(true);
    // The recorded frame is closed only after the read-back, so the flush inside Drawn falls
    // within it too.
    Profiler_Get().FrameBegin();
    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    Profiler_Get().FrameEnd();
    // The counts are copied out after FrameEnd has closed the frame and before the reset below
    // clears the profiler.
    const uint64_t simpleDraws = runner_test::ProfiledCalls(ProfileRoutine::SpriteDrawSimple);
    const uint64_t draws = runner_test::ProfiledCalls(ProfileRoutine::SpriteDraw);
    Profiler_ResetState();
    DrawSections.Install(nullptr);
    SpriteTable_Reset();
    EXPECT_EQ(simpleDraws, 2u);
    EXPECT_EQ(draws, 1u);
    EXPECT_TRUE(pixel_test::RectIs(frame, 4, 4, 8, 8, kRed));
    EXPECT_TRUE(pixel_test::RectIs(frame, 12, 4, 16, 8, kRed));
    EXPECT_TRUE(pixel_test::RectIs(frame, 20, 20, 28, 24, kRed));
}

TEST_F(RoomPixelsTest, BackgroundsTilesInstancesAndForegroundsAreDrawnInDepthOrder)
{
    static constexpr uint32_t kYellow = 0xFFFFFF00;
    static constexpr uint32_t kCyan = 0xFF00FFFF;
    ASSERT_TRUE(world.Load({Square("red", 0x0000FF)}));
    world.room.colour = kRoomColour;
    world.room.width = 64;
    world.room.height = 48;
    // The colours are blue, green, red: 0xFF0000 is blue, 0x00FFFF yellow and 0xFFFF00 cyan.
    const int32_t blue = Background_CreateColour(8, 8, 0xFF0000, true);
    const int32_t yellow = Background_CreateColour(16, 16, 0x00FFFF, true);
    const int32_t cyan = Background_CreateColour(4, 4, 0xFFFF00, true);
    RoomBackground& back = world.room.backgrounds[0];
    back.visible = 1;
    back.backgroundIndex = blue;
    // Without tiling the background is a single 8 x 8 copy at the room's corner, so (8, 0) already
    // shows the room colour.
    back.tileHorizontal = back.tileVertical = 0;
    RoomBackground& front = world.room.backgrounds[1];
    front.visible = 1;
    // Puts this background after the instances whatever their depth: even the instance at -100
    // must lie under it.
    front.foreground = 1;
    front.backgroundIndex = cyan;
    front.x = 60;
    front.tileHorizontal = front.tileVertical = 0;
    RoomTile tile;
    tile.backgroundIndex = yellow;
    tile.width = tile.height = 8;
    tile.x = tile.y = 20;
    tile.depth = 10;
    world.room.AddTile(tile);
    // Copied after the tile's fields are set, so it differs only in place and visibility. Drawn,
    // it would cover (40, 30) to (47, 37), and the pixel checked at (42, 32) lies inside that.
    RoomTile hidden = tile;
    hidden.x = 40;
    hidden.y = 30;
    hidden.visible = 0;
    world.room.AddTile(hidden);
    RoomTile deeper = tile;
    deeper.x = deeper.y = 2;
    deeper.depth = 20;   // over the background, under nothing else
    world.room.AddTile(deeper);
    // The square covers 22 to 27 both ways and the tile 20 to 27, so the tile hides it completely
    // if it is drawn second.
    world.room.CreateInstanceAtDepth(22, 22, 10.0f, 0);    // same depth as the tile: drawn first, hidden
    // Covers 26 to 31 and overlaps the tile's last two columns and rows, which is why the yellow
    // check stops at 26 and the red one starts there.
    world.room.CreateInstanceAtDepth(26, 26, 5.0f, 0);     // nearer: over the tile
    world.room.CreateInstanceAtDepth(58, 0, -100.0f, 0);   // under the foreground

    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    BackgroundTable_Reset();
    EXPECT_TRUE(pixel_test::PixelIs(frame, 0, 0, kBlue)) << "the background";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 8, 0, kGreen)) << "drawn once, not tiled";
    EXPECT_TRUE(pixel_test::RectIs(frame, 2, 2, 10, 10, kYellow)) << "the deeper tile over the background";
    EXPECT_TRUE(pixel_test::RectIs(frame, 20, 20, 26, 26, kYellow)) << "the tile over the instance of its depth";
    EXPECT_TRUE(pixel_test::RectIs(frame, 26, 26, 32, 32, kRed)) << "the nearer instance over the tile";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 42, 32, kGreen)) << "an invisible tile is passed over";
    EXPECT_TRUE(pixel_test::RectIs(frame, 60, 0, 64, 4, kCyan)) << "the foreground over the instance";
    // The square spans columns 58 to 63 and the foreground 60 to 63, so two red columns stay
    // visible beside it.
    EXPECT_TRUE(pixel_test::RectIs(frame, 58, 0, 60, 6, kRed));
}

// Instances drawn plainly and tiles of a background's own texture, at fractions of a pixel, with
// flipped and stretched tiles, tinted and faded ones, frames that wrap, an instance outside the
// view, a Draw event between two instances of the same frame that fades what follows and one that
// draws between two plain instances: the room shows them as the sprite and background drawers
// draw them, called one by one from Draw events at the same depths, to the bit. Without views and
// through an offset, scaled view.
TEST_F(RoomPixelsTest, PlainInstancesAndTilesShowAsTheDrawersCalledOneByOneDrawThem)
{
    // Filled after the handlers are bound, which is why they capture it and the sprite index by
    // reference. Both are locals of the test and outlive each Room_Draw call that runs the
    // handlers.
    std::map<const CInstance*, RoomTile> tileOf;
    int32_t sprite = -1;
    event_test::ObjectRecord fader = Object("fader");
    On(fader, EventType::Draw, DrawEvent::Draw, world.Bind([](CInstance*, CInstance*) { Draw_SetAlpha(0.5f); }));
    event_test::ObjectRecord spriteDrawer = Object("sprite drawer");
    On(spriteDrawer, EventType::Draw, DrawEvent::Draw, world.Bind([&sprite](CInstance* self, CInstance*) {
           // Takes the frame by rounding down, so 1.7 asks for frame 1 and 3.9 for frame 3, past
           // the two that exist.
           Sprite_Get(sprite)->DrawSimple(Float_ToInt32Floor(self->imageIndex), self->x, self->y);
       }));
    event_test::ObjectRecord tileDrawer = Object("tile drawer");
    On(tileDrawer, EventType::Draw, DrawEvent::Draw, world.Bind([&tileOf](CInstance* self, CInstance*) {
           const RoomTile& t = tileOf.at(self);
           Background_Get(t.backgroundIndex)
               ->DrawPart(float(t.left), float(t.top), float(t.width), float(t.height), t.x, t.y, t.xscale, t.yscale,
                          uint32_t(t.blend), t.alpha);
       }));
    // The order gives the indices used below: 0 plain, 1 fader, 2 sprite drawer, 3 tile drawer, 4
    // square.
    ASSERT_TRUE(world.Load({Object("plain"), fader, spriteDrawer, tileDrawer, Square("square", 0xFF00FF)}));
    world.room.colour = kRoomColour;
    world.room.width = 64;
    world.room.height = 48;
    // Two 4 x 4 frames whose texels all differ, origin (1, 2).
    sprite = Sprite_CreateEmpty();
    std::vector<uint32_t> strip(8 * 4);
    // The product is shifted before the alpha is set, so each texel is opaque with scattered
    // colour bits. For i = 0 the product 0x9E3779B1 becomes 0x9E3779 and the texel 0xFF9E3779.
    // Differing texels make a sample taken one texel off show up.
    for (size_t i = 0; i < strip.size(); ++i) strip[i] = 0xFF000000u | uint32_t((i + 1) * 2654435761u >> 8);
    SpriteImageSettings settings;
    settings.imageCount = 2;
    settings.keepAlpha = true;
    settings.precise = false;
    Sprite_Get(sprite)->LoadFromPixels(strip.data(), 8, 4, settings);
    Sprite_Get(sprite)->originX = 1;
    Sprite_Get(sprite)->originY = 2;
    const int32_t gradient = Background_CreateGradient(16, 16, 0x0000FF, 0xFF8000, 0, true);
    const int32_t flat = Background_CreateColour(8, 8, 0x00FFFF, true);

    struct Placed {
        float x, y, image, depth;
    };
    // The depths leave a gap at -3 for the fader and room between -6 and -7 for the square. The
    // instance at x = 100 lies outside the window as well as outside the view used later.
    const Placed instances[] = {
        {10.25f, 5.5f, 0, -1},     {30.75f, 20.5f, 1.7f, -2}, {12.5f, 30.25f, 1.2f, -4},
        {100, 10, 0, -5},          {-1.5f, 40.6f, -1, -6},    {50.1f, 2.9f, 3.9f, -7},
        {33.3f, 33.3f, 1, -8},
    };
    auto tile = [](int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, float x, float y,
                   float depth) {
        RoomTile t;
        t.backgroundIndex = background;
        t.left = left;
        t.top = top;
        t.width = width;
        t.height = height;
        t.x = x;
        t.y = y;
        t.depth = depth;
        return t;
    };
    // The first five lie behind the instances and are drawn in the order listed. The last, at
    // -2.5, falls between the instances at -2 and -4, just before the fader at -3.
    std::vector<RoomTile> tiles = {tile(gradient, 0, 0, 8, 8, 1.5f, 1.25f, 110),
                                   tile(gradient, 4, 4, 8, 4, 20.25f, 8.75f, 109),
                                   tile(gradient, 4, 4, 8, 4, 40, 30, 108),
                                   tile(flat, 0, 0, 8, 8, 5, 36, 107),
                                   tile(gradient, 2, 6, 10, 10, 50.5f, 40.5f, 106),
                                   tile(gradient, 0, 8, 16, 8, 25.6f, 24.4f, -2.5f)};
    tiles[1].xscale = -1;   // flipped
    tiles[1].yscale = 2;
    tiles[2].blend = 0x4080FF;   // the tile before in all but its tint
    tiles[4].xscale = 0.75f;
    tiles[4].yscale = -0.5f;
    tiles[5].alpha = 0.75f;     // the last tile drawn before in all but its alpha

    // The plain frame: plain instances and the room's tiles; the drawers' frame: Draw events.
    std::vector<CInstance*> plain, drawers;
    // Each place gets two instances at the same depth, one drawn by the room itself and one by its
    // Draw event; only one of the two is visible in a given frame.
    for (const Placed& p : instances) {
        CInstance* a = world.room.CreateInstanceAtDepth(p.x, p.y, p.depth, 0);
        CInstance* b = world.room.CreateInstanceAtDepth(p.x, p.y, p.depth, 2);
        for (CInstance* i : {a, b}) {
            i->spriteIndex = sprite;
            i->imageIndex = p.image;
        }
        b->spriteIndex = -1;   // only its event draws
        plain.push_back(a);
        drawers.push_back(b);
    }
    // This instance and the next are in neither list, so they stay visible and act at the same
    // depth in both frames.
    world.room.CreateInstanceAtDepth(0, 0, -3, 1);   // fades instances 3 on
    world.room.CreateInstanceAtDepth(44, 12, -6.5f, 4);   // draws a square between two plain instances
    for (const RoomTile& t : tiles) {
        world.room.AddTile(t);
        CInstance* drawer = world.room.CreateInstanceAtDepth(0, 0, t.depth, 3);
        // The handler looks its tile up with at(), which throws for a missing key, so each tile
        // drawer must be entered here before the first frame.
        tileOf[drawer] = t;
        drawers.push_back(drawer);
    }
    world.room.SortTiles();
    auto frame = [&](bool plainly) {
        for (CInstance* i : plain) i->visible = plainly;
        for (CInstance* i : drawers) i->visible = !plainly;
        for (RoomTile& t : world.room.tiles) t.visible = plainly;
        // The fader leaves the alpha at 0.5 when a frame ends. Without this the next frame would
        // start out faded and the two could not be compared.
        Draw_SetAlpha(1.0f);
        Room_Draw();
        return Drawn();
    };
    // The first pass leaves views off, so the rectangle set below matters only in the second.
    // There 50 x 40 room units fill 64 x 48 pixels, scales of 1.28 and 1.2, which puts quad edges
    // between pixels.
    for (const bool view : {false, true}) {
        world.room.viewsEnabled = view;
        RoomView& v = world.room.views[0];
        v.visible = 1;
        v.viewX = 2.5f;
        v.viewY = -1.25f;
        v.viewWidth = 50;
        v.viewHeight = 40;
        v.portWidth = 64;
        v.portHeight = 48;
        const pixel_test::Frame drawn = frame(true);
        const pixel_test::Frame expected = frame(false);
        int32_t differing = 0, shown = 0;
        for (size_t i = 0; i < expected.pixels.size(); ++i) {
            differing += drawn.pixels[i] != expected.pixels[i];
            shown += expected.pixels[i] != kGreen;
        }
        // Two frames showing nothing but room colour would also be equal, so a fair part of the
        // 3072 pixels must show something else.
        EXPECT_GT(shown, 400) << (view ? "through the view" : "without views") << ": the quads show";
        EXPECT_EQ(differing, 0) << (view ? "through the view" : "without views") << ": pixels that differ";
    }
    SpriteTable_Reset();
    BackgroundTable_Reset();
}

TEST_F(RoomPixelsTest, TwoPortsShowTheirTwoRegions)
{
    ASSERT_TRUE(world.Load({Square("red", 0x0000FF), Square("blue", 0xFF0000)}));
    // Wide enough to hold the second view's region, room columns 200 to 231.
    world.room.width = 256;
    world.room.colour = kRoomColour;
    world.Make(0, 8, 8);     // in the left view's region
    world.Make(1, 204, 30);  // in the right view's region
    world.room.viewsEnabled = 1;
    RoomView& left = world.room.views[0];
    left.visible = 1;
    left.viewX = 0;
    left.viewWidth = 32;
    left.viewHeight = 48;
    left.portWidth = 32;
    left.portHeight = 48;
    RoomView& right = world.room.views[1];
    right.visible = 1;
    right.viewX = 200;
    right.viewWidth = 32;
    right.viewHeight = 48;
    // The right port starts where the left one ends, so room x = 204 shows at 204 - 200 + 32 = 36.
    right.portX = 32;
    right.portWidth = 32;
    right.portHeight = 48;

    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(pixel_test::RectIs(frame, 8, 8, 14, 14, kRed)) << "the left port shows room (8, 8) at (8, 8)";
    EXPECT_TRUE(pixel_test::RectIs(frame, 36, 30, 42, 36, kBlue)) << "the right port shows room (204, 30) at (36, 30)";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 35, 30, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 42, 36, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 20, 40, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 60, 5, kGreen));
}

TEST_F(RoomPixelsTest, APortIsScaledToTheWindowByTheExtentOfThePorts)
{
    ASSERT_TRUE(world.Load({Square("red", 0x0000FF)}));
    world.room.colour = kRoomColour;
    world.Make(0, 4, 4);
    world.room.viewsEnabled = 1;
    RoomView& view = world.room.views[0];
    view.visible = 1;
    view.viewWidth = 32;
    view.viewHeight = 24;
    // The ports together extend over 32 x 24 and the window is 64 x 48, a factor of 2. The square
    // from 4 up to 10 in the room therefore covers 8 up to 20 in the window.
    view.portWidth = 32;    // one port of half the window's size fills the window
    view.portHeight = 24;

    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(pixel_test::RectIs(frame, 8, 8, 20, 20, kRed)) << "the 6 x 6 square is drawn twice as large";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 7, 8, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 20, 20, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 63, 47, kGreen));
}

TEST_F(RoomPixelsTest, InCameraModeTwoCamerasShowTheirTwoRegions)
{
    ASSERT_TRUE(world.Load({Square("red", 0x0000FF), Square("blue", 0xFF0000)}));
    ViewCameras().ResetAll();
    world.room.width = 256;
    world.room.colour = kRoomColour;
    world.Make(0, 8, 8);
    world.Make(1, 204, 30);
    world.room.viewsEnabled = 1;
    for (int32_t i = 0; i < 2; ++i) {
        RoomView& view = world.room.views[i];
        view.visible = 1;
        view.viewX = i == 0 ? 0 : 200;
        view.viewWidth = 32;
        view.viewHeight = 48;
        view.portX = i * 32;
        view.portWidth = 32;
        view.portHeight = 48;
        // Called last in the loop, since the camera is made from the view's rectangle and that has
        // to be filled in first.
        view.cameraId = ViewCameras().Make(view);
    }
    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(pixel_test::RectIs(frame, 8, 8, 14, 14, kRed));
    EXPECT_TRUE(pixel_test::RectIs(frame, 36, 30, 42, 36, kBlue));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 35, 30, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 20, 40, kGreen));
}

TEST_F(RoomPixelsTest, InThreeDModeTheGuiIsDrawnInPlainTwoDAndTheModeComesBackAfterIt)
{
    // Red asked for in front, then blue behind it: in 2-D both lie at depth 0 with no depth test,
    // so blue covers red where they overlap.
    event_test::ObjectRecord gui = Object("gui");
    On(gui, EventType::Draw, DrawEvent::Gui, world.Bind([](CInstance*, CInstance*) {
           // In 3-D mode this depth would put red in front. The GUI pass is expected to disregard
           // it, so that the order of drawing alone decides.
           GR_D3D_SetDepth(-100.0f, false);
           Draw_SetColour(0x0000FF);
           Draw_Rectangle(0, 0, 31, 47, false);
           GR_D3D_SetDepth(100.0f, false);
           Draw_SetColour(0xFF0000);
           Draw_Rectangle(16, 0, 63, 47, false);
       }));
    ASSERT_TRUE(world.Load({gui}));
    world.room.colour = kRoomColour;
    world.room.width = 64;
    world.room.height = 48;
    world.Make(0, 0, 0);
    // Switched on just before the frame with perspective off, so that the checks can tell whether
    // the GUI pass puts back both settings or leaves its own.
    GR_D3D_Set3DMode(true);
    GR_D3D_SetPerspective(false);
    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    // All three values are read before 3-D mode is switched off below, as that call changes the
    // state being checked.
    const bool mode3D = Transform_State().mode3D;
    const uint32_t depthTest = GpuStates().GetRenderState(kRsDepthTest);
    const bool perspective = GpuShadow_State().perspective;
    GR_D3D_Set3DMode(false);
    EXPECT_TRUE(pixel_test::RectIs(frame, 0, 0, 16, 48, kRed));
    // Columns 16 to 31 are covered by both rectangles. With a depth test the red at -100 would win
    // there; blue shows that none was in force.
    EXPECT_TRUE(pixel_test::RectIs(frame, 16, 0, 64, 48, kBlue)) << "the GUI was drawn with the depth test on";
    EXPECT_TRUE(mode3D);
    EXPECT_EQ(depthTest, 1u) << "3-D mode's depth test is back after the GUI and the cursor";
    EXPECT_FALSE(perspective) << "the game's perspective flag is kept";
}

TEST_F(RoomPixelsTest, TheCursorSpriteIsDrawnLastAtTheMouseInWindowPixels)
{
    // A view showing the room twice as large; the GUI event fills the window blue.
    event_test::ObjectRecord gui = Object("gui");
    On(gui, EventType::Draw, DrawEvent::Gui, world.Bind([](CInstance*, CInstance*) {
           Draw_SetColour(0xFF0000);
           Draw_Rectangle(0, 0, 63, 47, false);
       }));
    ASSERT_TRUE(world.Load({gui}));
    world.room.colour = kRoomColour;
    world.Make(0, 0, 0);
    world.room.viewsEnabled = 1;
    RoomView& view = world.room.views[0];
    view.visible = 1;
    // The view shows 32 x 24 room units on a 64 x 48 port, so a cursor drawn through it would be
    // twice its size and moved by 100. The GUI event's rectangle is in window pixels too and fills
    // the window.
    view.viewX = view.viewY = 100;
    view.viewWidth = 32;
    view.viewHeight = 24;
    view.portWidth = 64;
    view.portHeight = 48;
    // A two-frame 4 x 4 strip (red, then white) with its origin at (1, 1).
    const int32_t cursor = Sprite_CreateEmpty();
    std::vector<uint32_t> strip(8 * 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) strip[size_t(y * 8 + x)] = x < 4 ? kRed : 0xFFFFFFFF;
    SpriteImageSettings settings;
    settings.imageCount = 2;
    settings.keepAlpha = true;
    settings.precise = false;
    // With the origin at (1, 1) and the mouse at (30, 20) the sprite's corner lands on (29, 19),
    // and its four pixels end before (33, 23).
    settings.originX = settings.originY = 1;
    Sprite_Get(cursor)->LoadFromPixels(strip.data(), 8, 4, settings);
    IO_FrameInput().mouseX = 30;
    IO_FrameInput().mouseY = 20;

    struct Case {
        int32_t sprite;
        uint32_t underMouse;
    };
    // The three cases are an existing sprite, an index one past the sprite made here, and -1 for
    // no cursor. In the last two the blue of the GUI must show under the mouse.
    for (const Case& c : {Case{cursor, kRed}, Case{cursor + 1, kBlue}, Case{-1, kBlue}}) {
        GameState_Get().cursorSprite = c.sprite;
        // The GUI event fills the whole window again on each pass, so the red cursor of the first
        // case cannot linger into the others.
        Room_Draw();
        const pixel_test::Frame frame = Drawn();
        EXPECT_TRUE(pixel_test::RectIs(frame, 29, 19, 33, 23, c.underMouse)) << "cursor sprite " << c.sprite;
        // At twice the size the cursor would be eight pixels wide and would cover column 33.
        EXPECT_TRUE(pixel_test::PixelIs(frame, 33, 19, kBlue)) << "four window pixels wide, not scaled by the view";
        EXPECT_TRUE(pixel_test::PixelIs(frame, 28, 18, kBlue));
    }
    // The cursor and the mouse position are globals that the fixture's TearDown leaves alone, so
    // the test puts them back itself.
    GameState_Get().cursorSprite = -1;
    IO_FrameInput().mouseX = IO_FrameInput().mouseY = 0;
    SpriteTable_Reset();
}

}  // namespace
