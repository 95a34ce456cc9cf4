// Where two lines or segments cross, as a fraction along the first.
#include <gtest/gtest.h>

#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"

namespace {

// Each row runs the script with the first line fixed from (0, 0) to (10, 0), so the expected t is
// the crossing's x divided by 10.
TEST(LinesIntersect, GivesTheFractionAlongTheFirstLine)
{
    const struct {
        double x3, y3, x4, y4;
        bool segment;
        double t;
    } cases[] = {
        {5, -5, 5, 5, false, 0.5},    {5, -5, 5, 5, true, 0.5},   {20, -5, 20, 5, false, 2},
        {20, -5, 20, 5, true, 0},     {10, 0, 10, 5, true, 1},    {0, 3, 10, 3, false, 0},
        {0, 0, 20, 0, true, 0},       {-5, -5, -5, 5, false, -0.5}, {5, 1, 5, 5, true, 0},
        {10 + 1e-11, -5, 10 + 1e-11, 5, true, 1 + 1e-12},
    };
    // At x = 20 the lines give 20 / 10 = 2, but as segments 0, since the crossing lies past the
    // end. Parallel rows give 0 too.
    for (const auto& c : cases) {
        HeldValue result;
        const HeldValue t = Game_RunScript(ksl_Script_lines_intersect, nullptr, nullptr, 0, 0, 10, 0, c.x3, c.y3, c.x4, c.y4,
                                           c.segment ? 1 : 0);
        EXPECT_NEAR(t.Real(), c.t, 1e-9) << c.x3 << "," << c.y3 << " " << c.x4 << "," << c.y4 << " segment " << c.segment;
    }
}

}  // namespace
