// The paint effects in play: the head, steered with the keyboard through a row of square and
// circle walls in room_art, leaves wall fades, circle flashes and dots that come and go by their
// own schedules while the level goes on around one wall nobody reaches.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "effects_test_kit.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using game_test::CallNamed;
using game_test::GameChild;

constexpr int32_t kRight = 68;   // D: the head steers with W, A, S and D
constexpr double kHeadX = 300.0;
constexpr double kHeadY = 360.0;

// Squares (record type 0) and circles of 64 (record type 1) in a row just above the head's way
// (within painting reach, out of touching), the head (type 5) to their left, and a square in the room's far corner that no body reaches.
std::string RowLevel()
{
    level_kit::LevelText text;
    text.Walls(0, 0,
               {{420.0, 290.0, 0.0}, {520.0, 290.0, 0.0}, {620.0, 290.0, 0.0}, {740.0, 280.0, 1.0}, {860.0, 280.0, 1.0},
                {kHeadX, kHeadY, 5.0}, {1216.0, 1472.0, 0.0}});
    text.RoomType(0, 3.0);
    return text.Build();
}

// The effects' lifetimes in frames, from their own events in a room of 60 steps a second, where
// repeat_step runs an effect's step twice a frame (its begin step and its normal step).
constexpr int kStepsPerFrame = 2;
// obj_wallFade counts its steps from 0 and destroys itself in the step whose count equals the last
// palette entry's step, 10 entries of `number` (4) steps: 40. Made in the frame's normal step (the
// wall controller paints there), it steps from the next frame on, so the step counting 40 is the
// begin step of frame 40 / 2 + 1 after it; its alarm 0 of 22 frames comes later.
constexpr int kWallFadeLastStep = 10 * 4;
constexpr int kWallFadeFrames = kWallFadeLastStep / kStepsPerFrame + 1;
// obj_flashCircle grows its ring by grow2Rate (0.7) at the end of each draw and destroys itself in
// the draw after which the ring is past grow2Max (6); the paint leaves both at their create values
// (it sets growRate 1 and growMax 7, which end only a bullet's flash). It draws from its first frame.
constexpr int FlashCircleDraws()
{
    int draws = 1;
    double ring = 0.7;
    while (!(ring > 6.0)) {
        ring += 0.7;
        ++draws;
    }
    return draws;
}
// Seen after every frame but the one whose draw destroys it.
constexpr int kFlashCircleFrames = FlashCircleDraws() - 1;
static_assert(kWallFadeFrames == 21 && kFlashCircleFrames == 8);

// Each effect instance's first and last frame present.
struct Lifetime {
    int first = -1;
    int last = -1;
};
using Lifetimes = std::map<int32_t, Lifetime>;

void Observe(Lifetimes& seen, int32_t object, int frame)
{
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) {
        if (instance->objectIndex != object || instance->markedForDestruction) continue;
        Lifetime& life = seen[instance->id];
        if (life.first < 0) life.first = frame;
        life.last = frame;
    }
}

TEST(EffectsEndToEnd, PaintingWallsInPlayLeavesEffectsThatEndOnTheirSchedules)
{
    game_test::ExpectInGameChild(
        [](GameChild& game) {
            if (!effects_test::Start(game)) return;
            const std::string level = RowLevel();
            level_road::WriteSaveFile("room_art.ini", &level);
            game.Check(game.EnterRoom(game_room::room_art), "room_art is entered");
            CInstance* any = game.Find(obj::obj_globalvars);

            const int32_t effects[] = {obj::obj_wallFade, obj::obj_flashCircle, obj::obj_wallParticles};
            std::map<int32_t, Lifetimes> seen;
            double headX = 0.0;
            bool pressed = false;
            for (int frame = 0; frame < 600; ++frame) {
                CInstance* head = game.Find(obj::obj_player);
                // Once the walls are let go, hold Right until the head is past the row.
                if (head && !pressed && frame >= 30) {
                    CallNamed(any, "keyboard_key_press", kRight);
                    pressed = true;
                }
                if (head && pressed && head->x > 960) CallNamed(any, "keyboard_key_release", kRight);
                game.RunFrames(1);
                if ((head = game.Find(obj::obj_player))) headX = head->x;
                for (int32_t object : effects) Observe(seen[object], object, frame);
            }
            CallNamed(any, "keyboard_key_release", kRight);
            game.Check(headX > 900.0, "the head was steered past the row: x " + std::to_string(headX));
            // Each paint leaves one wall fade and, on a circle, one flash, each present for its
            // frames above; each paint's burst gives 8 dots that keep full alpha for 5 frames
            // before fading.
            std::vector<int> paints;
            for (const auto& [id, life] : seen[obj::obj_wallFade]) {
                paints.push_back(life.first);
                game.CheckEqual(life.last - life.first + 1, kWallFadeFrames, "frames a wall fade is present");
            }
            game.CheckEqual(int(paints.size()), 5, "wall fades: one per painted wall (3 squares, 2 circles)");
            std::map<int, int> flashesFrom, dotsFrom;
            for (const auto& [id, life] : seen[obj::obj_flashCircle]) {
                ++flashesFrom[life.first];
                game.CheckEqual(life.last - life.first + 1, kFlashCircleFrames, "frames a circle flash is present");
            }
            for (const auto& [id, life] : seen[obj::obj_wallParticles]) {
                ++dotsFrom[life.first];
                game.Check(life.last - life.first + 1 > 5, "a dot outlives its 5 frames of full alpha");
            }
            for (size_t n = 0; n < paints.size(); ++n) {
                const std::string shown = "paint " + std::to_string(n) + " at frame " + std::to_string(paints[n]) + ": ";
                game.CheckEqual(dotsFrom[paints[n]], 8, shown + "dots");
                game.CheckEqual(flashesFrom[paints[n]], n < 3 ? 0 : 1, shown + "circle flashes");
            }
            for (int32_t object : effects) game.CheckEqual(game.CountOf(object), 0, "effects left after 600 frames");
            game.CheckEqual(game.Find(obj::obj_level_controller) ? level_road::GlobalText(global_slot::gameState) : "",
                            level_road::Quoted("active"), "the level goes on");
            game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        },
        effects_test::kDrawnFrames);
}

}  // namespace
