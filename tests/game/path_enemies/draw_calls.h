#pragma once
// Comparing recorded built-in calls with the calls a drawing should make, in order, the arguments
// within a tolerance: the runtime keeps path points and turned lengths in single precision; and a
// path rider made ready for its Draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemy_world.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace enemy_test {

inline void ExpectCallsNear(const std::vector<BuiltinCall>& actual, const std::vector<BuiltinCall>& expected,
                            double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size()) << "number of calls";
    for (size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(::testing::Message() << "call " << n << " " << expected[n].function);
        EXPECT_EQ(actual[n].function, expected[n].function);
        ASSERT_EQ(actual[n].arguments.size(), expected[n].arguments.size());
        for (size_t a = 0; a < expected[n].arguments.size(); ++a)
            EXPECT_NEAR(actual[n].arguments[a], expected[n].arguments[a], tolerance) << "argument " << a;
    }
}

// The colours a path rider's Draw uses, each distinct from the others.
struct RiderColours {
    double rail = 1001, body = 2002, contact = 3003;
};

// The palette given the rider colours, and the rider dead and touched as asked, 20 high and grown
// by 4, -8 and 12 (grow, grow2, spawnGrow), for its Draw.
inline RiderColours ReadyRiderToDraw(CInstance* rider, double dead, double collision)
{
    const RiderColours colours;
    Cell_Set(Global_Cell(global_slot::first_colour + palette::railColor), colours.rail);
    Cell_Set(Global_Cell(global_slot::first_colour + palette::player1Color), colours.body);
    Cell_Set(Global_Cell(global_slot::first_colour + palette::wallColor), colours.contact);
    SetVar(rider, instance_slot::dead, dead);
    SetVar(rider, instance_slot::collision, collision);
    SetVar(rider, instance_slot::height, 20);
    SetVar(rider, instance_slot::grow, 4);
    SetVar(rider, instance_slot::grow2, -8);
    SetVar(rider, instance_slot::spawnGrow, 12);
    return colours;
}

}  // namespace enemy_test
