// A long drawn play of one level that holds every enemy, hazard and wall family of the game: the
// head and the hard body are steered by random key holds from a seed (printed; GS_SOAK_SEED picks
// another, GS_SOAK_FRAMES another length, GS_SOAK_NODRAW leaves the drawing out) for several
// thousand frames of the room's 60 steps a second, with deaths and restarts. Any runtime error
// fails it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"
#include "game/menus/menu_assets.h"

namespace {

namespace obj = game_object;
namespace global = global_slot;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using level_kit::Item;

constexpr int32_t kRoom = menu_asset::room_niceslowline;   // 1920 x 1080 at 60 steps a second
constexpr int kFrames = 2400;
// Every fourth frame is drawn (its draw events run and the frame is shown): a drawn frame of this
// level costs about five undrawn ones.
constexpr int kDrawEvery = 4;
constexpr int32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kShift = 16, kSpace = 32, kEnter = 13;

// Every family a level file can hold, on one screen, the head and the hard body in the middle: enemy codes 0 to 20 (the enemies, lethal
// lines, fences, crosses and the three-snake) and 100 to 115 (the turrets) on two rings; wall kinds
// that make things (prince 9, ring shooter 11, turtle 12, path enemy 13, rail 14, lethal circle 15,
// boundary fade 18) and the square, round and triangle walls, and the path enemies' paths. A level
// that the bodies happen to complete is entered again.
std::string SoakLevel()
{
    level_kit::LevelText text;
    std::vector<Item> walls = {{960, 540, 5}, {1000, 540, 6}, {224, 160, 0}, {1664, 896, 0},
                               {320, 896, 1}, {1600, 160, 2},  {480, 320, 9},   {1440, 320, 11}, {480, 768, 12},
                               {1440, 768, 13}, {800, 224, 14}, {1120, 864, 15}, {64, 64, 18}};
    text.Walls(0, 0, walls);
    std::vector<Item> enemies;
    for (int type = 0; type <= 20; ++type)
        enemies.push_back({160.0 + 80.0 * type, type % 2 ? 96.0 : 992.0, double(type)});
    // Orbs of both sizes around the bodies' start: they meet a head that no projectile has touched yet.
    for (const double dx : {-96.0, 96.0}) {
        enemies.push_back({960.0 + dx, 460.0, 5});
        enemies.push_back({960.0 + dx, 620.0, 6});
    }
    for (int type = 100; type <= 115; ++type)
        enemies.push_back({type % 2 ? 96.0 : 1824.0, 200.0 + 44.0 * (type - 100), double(type)});
    text.Enemies(0, 0, enemies);
    text.Triangles(level_kit::Direction::Up, 0, 2, {{640, 448}, {1280, 448}});
    text.Triangles(level_kit::Direction::Left, 0, 2, {{640, 640}});
    for (int type = 0; type <= 8; ++type) text.Path(0, 3 + type, 1, 256.0 + 160.0 * type, 700.0, type, 0, 0);
    text.RoomType(0, 1);
    return text.Build();
}

// The seed of this run (GS_SOAK_SEED, else 1) and its length in frames (GS_SOAK_FRAMES, else kFrames).
uint32_t Seed()
{
    const char* text = std::getenv("GS_SOAK_SEED");
    return text ? uint32_t(std::strtoul(text, nullptr, 10)) : 1u;
}
int Frames()
{
    const char* text = std::getenv("GS_SOAK_FRAMES");
    return text ? int(std::strtol(text, nullptr, 10)) : kFrames;
}

class KeyHolds {
public:
    KeyHolds(uint32_t seed, CInstance* any) : m_random(seed), m_any(any) {}

    // Every 10 to 60 frames each key is held or let go by chance.
    void Step()
    {
        if (--m_left > 0) return;
        m_left = std::uniform_int_distribution<int>(10, 60)(m_random);
        const struct {
            int32_t key;
            double chance;
        } keys[] = {{kLeft, 0.35}, {kRight, 0.35}, {kUp, 0.35}, {kDown, 0.35}, {kShift, 0.15}, {kSpace, 0.1}};
        for (const auto& k : keys) {
            const bool hold = std::bernoulli_distribution(k.chance)(m_random);
            CallNamed(m_any, hold ? "keyboard_key_press" : "keyboard_key_release", k.key);
        }
    }

private:
    std::mt19937 m_random;
    CInstance* m_any;
    int m_left = 0;
};

TEST(Soak, EveryFamilyPlaysForThousandsOfFramesWithDeathsAndRestartsAndNoRuntimeError)
{
    const uint32_t seed = Seed();
    std::printf("soak seed %u (GS_SOAK_SEED=%u repeats this run)\n", seed, seed);
    std::fflush(stdout);
    ExpectInGameChild(
        [seed](GameChild& game) {
            CInstance* globals = game_test::EnterIntro(game);
            if (!globals) return;
            // The smallest window the options offer keeps each drawn frame cheap.
            Cell_Set(Global_Cell(global::game_window_width), 640.0);
            Cell_Set(Global_Cell(global::game_window_height), 360.0);
            CallNamed(globals, "window_set_size", 640, 360);
            CallNamed(globals, "display_set_gui_size", 640, 360);
            CallNamed(globals, "surface_resize", Builtin_Get(globals, game_variable::application_surface), 640, 360);
            const std::string level = SoakLevel();
            level_road::WriteSaveFile("room_niceslowline.ini", &level);
            if (!game.EnterRoom(kRoom)) return game.Check(false, "the soak room is entered");
            const int32_t families[] = {obj::obj_turtle_multi, obj::obj_orb64_multi, obj::obj_orb128_multi,
                                        obj::obj_triangle_prince_multi, obj::obj_threesnake, obj::obj_tracker,
                                        obj::obj_line_enemy, obj::obj_electricfence_horiz, obj::obj_obst_cross_540,
                                        obj::obj_lethal_circle, obj::obj_aim_multi, obj::obj_player};
            std::vector<bool> seen(std::size(families), false);
            KeyHolds keys(seed, globals);
            int deaths = 0, restarts = 0, deadFor = 0, completeFor = 0, completions = 0;
            const int frames = Frames();
            const bool drawing = GameState_Get().drawEnabled != 0;
            for (int frame = 0; frame < frames && !Error_Occurred(); ++frame) {
                if (drawing) GameState_Get().drawEnabled = frame % kDrawEvery == 0 ? 1 : 0;
                keys.Step();
                game.RunFrames(1);
                for (size_t f = 0; f < std::size(families); ++f) seen[f] = seen[f] || game.CountOf(families[f]) > 0;
                if (game.CurrentRoom() != kRoom && !game.EnterRoom(kRoom))
                    return game.Check(false, "back in the soak room at frame " + std::to_string(frame));
                if (Cell_TextIs(Global_Cell(global::gameState), "complete") && ++completeFor == 45) {
                    completeFor = 0;
                    ++completions;
                    if (!game.EnterRoom(kRoom)) return game.Check(false, "the completed level is entered again");
                }
                const bool dead = Cell_TextIs(Global_Cell(global::gameState), "dead");
                deadFor = dead ? deadFor + 1 : 0;
                if (deadFor == 1) ++deaths;
                if (deadFor == 45) {
                    CallNamed(globals, "keyboard_key_press", kEnter);
                    game.RunFrames(1);
                    CallNamed(globals, "keyboard_key_release", kEnter);
                    ++restarts;
                }
            }
            std::fprintf(stderr, "soak seed %u: %d deaths, %d restarts, %d completions\n", seed, deaths, restarts, completions);
            for (size_t f = 0; f < std::size(families); ++f)
                game.Check(seen[f], "the level held object " + std::to_string(families[f]));
            game.Check(!Error_Occurred(), "no runtime error (seed " + std::to_string(seed) + "): " + Error_LastText());
            game.Check(deaths > 0 && restarts > 0, "the run met deaths and restarts");
        },
        game_test::ChildOptions{.drawsFrames = std::getenv("GS_SOAK_NODRAW") == nullptr});
}

}  // namespace
