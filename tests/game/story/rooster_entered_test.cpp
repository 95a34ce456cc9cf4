// The rooster room as a person enters it: from the title, and straight after a level (chapter 3's
// last level leads into it), where the level's persistent controllers are still there when the
// room's creation code tears them down. Either way the body shows on the drawn frame once the
// room's opening second has passed, and the room reports no runtime error.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/levels/shipped_levels.h"
#include "graphics/capture.h"
#include "graphics/device_setup.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace obj = game_object;
namespace room = game_room;
namespace var = game_variable;

// The room's opening pause is a second; the body has faded in well before this.
constexpr int kFramesInTheRoom = 100;
// A level room played before the rooster, with a small level of its own, long enough for its wall
// controller to have built its position grid.
constexpr int32_t kLevelBefore = room::room_art;
constexpr int kFramesInTheLevel = 20;
// The body is a black disc on the red ground; the box round its place on the frame.
constexpr int kBoxHalf = 32;
constexpr uint32_t kDarkRed = 128;
// The disc fills about a quarter of the box; the markers' outlines, a line or two across it.
constexpr int kFewestBodyPixels = 400;

// The dark pixels of the frame just drawn in the box round the body's place on it.
int DarkPixelsAtTheBody(CInstance* body)
{
    const DeviceSetupState& setup = DeviceSetup_State();
    int32_t width = setup.backBufferWidth, height = setup.backBufferHeight;
    const std::vector<uint32_t> pixels = Screen_ReadPixels(width, height, 0, 0, width, height);
    if (pixels.size() != size_t(width) * size_t(height)) return -1;
    const auto view = [&](const GameLinkName& variable) { return Builtin_Real(body, variable, Element(0)); };
    const int centreX = int((body->x - view(var::view_xview)) / view(var::view_wview) * width);
    const int centreY = int((body->y - view(var::view_yview)) / view(var::view_hview) * height);
    int dark = 0;
    for (int y = centreY - kBoxHalf; y < centreY + kBoxHalf; ++y)
        for (int x = centreX - kBoxHalf; x < centreX + kBoxHalf; ++x)
            if (x >= 0 && y >= 0 && x < width && y < height && ((pixels[size_t(y) * size_t(width) + size_t(x)] >> 16) & 0xFF) < kDarkRed)
                ++dark;
    return dark;
}

struct Entry {
    const char* from;
    bool afterALevel;
};

const Entry kEntries[] = {{"from the title", false}, {"straight after a level", true}};

TEST(RoosterEntered, TheBodyShowsWhetherTheRoomIsEnteredFromTheTitleOrStraightAfterALevel)
{
    ExpectInGameChild(
        [](GameChild& game) {
            if (!game_test::EnterIntro(game)) return;
            const std::string fixture = shipped_levels::SmallFixture(0, 0, 1920, 1080);
            level_road::WriteSaveFile("room_art.ini", &fixture);
            for (const Entry& entry : kEntries) {
                const std::string what = std::string("the rooster entered ") + entry.from;
                if (entry.afterALevel) {
                    if (!game.EnterRoom(kLevelBefore)) return game.Check(false, "the level before is entered");
                    game.RunFrames(kFramesInTheLevel);
                    game.Check(game.CountOf(obj::obj_wall_controller) > 0, "the level before has its walls");
                }
                if (!game.EnterRoom(room::rooster)) return game.Check(false, what);
                game.RunFrames(kFramesInTheRoom);
                CInstance* body = game.Find(obj::obj_player);
                if (!body) return game.Check(false, what + ": the body is there");
                const int dark = DarkPixelsAtTheBody(body);
                game.Check(dark >= kFewestBodyPixels,
                           what + ": the body drawn at its place (" + std::to_string(dark) + " dark pixels round it)");
                game.Check(!Error_Occurred(), what + ": no runtime error: " + Error_LastText());
                game.EnterRoom(room::room_intro);
            }
        },
        {.drawsFrames = true});
}

}  // namespace
