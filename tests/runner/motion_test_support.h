#pragma once
// Shared by the motion, motion-planning and containment tests: calls a built-in by name the way
// the dispatcher does (result undefined first, the running built-in named), with the game-library
// motion and containment families registered once per program, and a room world whose sprite 0 is
// a 16 x 16 box with its origin at the top-left corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "room_test_support.h"
#include "runner/builtins/game_registrar.h"
#include "runner/instances/motion_grid.h"
#include "runner/instances/motion_planner.h"
#include "draw/path_table.h"

namespace motion_test {

inline void RegisterOnce()
{
    int32_t id = -1;
    if (!Code_Function_IdFromName("mp_grid_to_ds_grid", id))
        Motion_RegisterBuiltins();
    if (!Code_Function_IdFromName("rectangle_in_circle", id))
        Containment_RegisterBuiltins();
}

inline ScriptValue Call(const char* name, CInstance* self, const std::vector<double>& arguments,
                        CInstance* other = nullptr)
{
    RegisterOnce();
    std::vector<ScriptValue> args;
    for (double a : arguments)
        args.push_back(ScriptValue::MakeReal(a));
    ScriptValue result = ScriptValue::MakeUndefined();
    builtin_test::CallByName(result, name, self, other, args);
    return result;
}

// The real result; a result of any other kind fails the test and gives NaN.
inline double CallReal(const char* name, CInstance* self, const std::vector<double>& arguments,
                       CInstance* other = nullptr)
{
    return builtin_test::RealResult(Call(name, self, arguments, other), name);
}

inline bool LastErrorHas(const std::string& text) { return Error_LastText().find(text) != std::string::npos; }

// Objects: 0 "wall" (solid), 1 "ball", 2 "post" (not solid); each with sprite 0 (16 x 16 box). The
// room is 640 x 480. Paths, grids and the potential settings are put back after each test.
class MotionWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterOnce();
        auto wall = event_test::Object("wall");
        wall.solid = true;
        wall.spriteIndex = 0;
        auto ball = event_test::Object("ball");
        ball.spriteIndex = 0;
        auto post = event_test::Object("post");
        post.spriteIndex = 0;
        ASSERT_TRUE(world.Load({wall, ball, post}));
    }
    void TearDown() override
    {
        PathTable_Reset();
        Motion_Grid_FreeAll();
        // The settings live for the process: each test leaves the defaults, as mp_potential_settings sets them.
        Motion_PotentialSettings(30.0f, 10.0f, 3.0f, true);
    }

    static constexpr int32_t kWall = 0;
    static constexpr int32_t kBall = 1;
    static constexpr int32_t kPost = 2;

    CInstance* Make(int32_t object, float x, float y) { return world.room.CreateInstance(x, y, object); }

    room_test::RoomWorld world;
};

}  // namespace motion_test
