// The three loaders of the level editor in a room of the game's object indices (no game started):
// damaged level texts leave every cell array within its editor's grid, as the fuzz target checks.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "core/counted_array.h"
#include "core/instance.h"
#include "editor_world.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace slot = instance_slot;

double Cell(CInstance* editor, int k, int g, int32_t array, int column, int row)
{
    const double layer = Cell_ElementReal(Self_Cell(editor, slot::layer), ArrayIndex_Pack(0, k));
    const double group = Target_Get(layer, slot::group, ArrayIndex_Pack(0, g)).Real();
    return Target_Get(group, array, ArrayIndex_Pack(column, row)).Real();
}

TEST(EditorLoaders, DamagedTextsStayWithinTheGrids)
{
    std::ifstream seed(std::string(GS_SOURCE_DIR) + "/tests/fuzz_corpus/editor/walls_and_triangles.ini", std::ios::binary);
    std::stringstream seedText;
    seedText << seed.rdbuf();
    std::string texts[] = {
        seedText.str(),
        "[max wall]\nmax wall 0,0=2147483648\n[width wall 0,0 active]\n0=-2147483649\n1=31999.5\n2=1e308\n"
        "[height wall 0,0 active]\n0=1\n1=1\n2=-1e308\n",
        "[max triangle vert]\nmax tri down 15,15=1e300\n[width tri down active 15,15]\n0=nan\n1=inf\n"
        "[max triangle hor]\nmax tri left 0,0=-5\nmax tri right 0,0=38.9\n[width tri right active 0,0]\n0=38.9\n"
        "[height tri right active 0,0]\n0=17.9\n",
        "",
        std::string("\0\xff[\x01]\n=\n", 8),
    };
    std::mt19937 random(7);
    for (int n = 0; n < 3; ++n) {
        std::string noise = seedText.str();
        for (int flip = 0; flip < 40; ++flip) noise[random() % noise.size()] = char(random() % 256);
        texts[0] += noise;
    }
    // Loading only switches cells on, so one world takes every text in turn.
    editor_kit::EditorWorld world;
    for (const std::string& text : texts) {
        world.Load(text);
        EXPECT_TRUE(world.CellsWithinGrids());
    }
    EXPECT_EQ(Cell(world.rectangle, 0, 0, slot::rect_active, 3, 5), 1.0);
    EXPECT_EQ(Cell(world.triangle, 0, 1, slot::triangle_pointup_active, 3, 2), 1.0);
    // The last row and column of the rotated grid are cells like the others.
    world.Load("[max triangle hor]\r\nmax tri right 0,0=\"1\"\r\n[width tri right active 0,0]\r\n0=\"38.9\"\r\n"
               "[height tri right active 0,0]\r\n0=\"17.9\"\r\n");
    EXPECT_EQ(Cell(world.rotated, 0, 0, slot::triangle_right_active, 38, 17), 1.0);
}

}  // namespace
