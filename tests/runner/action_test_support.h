/*
 * Lets a test call an action by name as a script would, with one instance as both self and other.
 * SetUp registers the actions, loads the world and makes that instance; Call and Real then look
 * the name up, run it and release the arguments. The result, the relative flag and the game state
 * are shared between calls, so TearDown puts them back for the next test.
 */
#pragma once
// The fixture of the action built-in tests: one object whose instance calls the actions, with the
// "no more lives" and "no more health" events counted; the relative flag, counters and input put
// back afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/value_string.h"
#include "event_test_support.h"
#include "runner/builtins/action_builtins.h"
#include "runner/input/input_state.h"
#include "runner/objects/objects_state.h"

namespace action_test {

using event_test::EventWorld;
using event_test::Object;
using event_test::On;

class ActionBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_FreeAll();
        Action_RegisterBuiltins();
        auto watcher = Object("watcher");
        On(watcher, EventType::Other, 6, world.Bind([this](CInstance*, CInstance*) { ++noMoreLives; }));
        On(watcher, EventType::Other, 9, world.Bind([this](CInstance*, CInstance*) { ++noMoreHealth; }));
        ASSERT_TRUE(world.Load({watcher}));
        // The world must be loaded first, because the instance is made from object 0.
        self = world.Make(0, 0.0f, 0.0f);
        GameState_Get().score = 0;
        GameState_Get().lives = 3;
        GameState_Get().health = 100.0;
    }
    void TearDown() override
    {
        result.SetUndefined();
        ObjectsState_Get().actionRelative = 0;
        GameState_Get().score = 0;
        GameState_Get().lives = -1;
        GameState_Get().health = 100.0;
        Code_Function_FreeAll();
        IO_ClearAll();
    }

    double Real(const char* name, std::vector<ScriptValue> args)
    {
        builtin_test::CallByName(result, name, self, self, args);
        // The arguments are the helper's own copies, released here so that strings made by Text do
        // not outlive the call.
        for (ScriptValue& a : args) a.SetUndefined();
        return builtin_test::RealResult(result, name);
    }
    void Call(const char* name, std::vector<ScriptValue> args)
    {
        builtin_test::CallByName(result, name, self, self, args);
        for (ScriptValue& a : args) a.SetUndefined();
    }
    static ScriptValue Text(const char* text)
    {
        ScriptValue v{};
        ScriptValue_SetString(v, text);
        return v;
    }
    static ScriptValue R(double v) { return ScriptValue::MakeReal(v); }
    // Goes through the registered action, so it works only between SetUp and TearDown; the flag
    // stays set until changed.
    void SetRelative(bool on) { Call("action_set_relative", {R(on ? 1 : 0)}); }

    EventWorld world;
    CInstance* self = nullptr;
    int noMoreLives = 0;
    int noMoreHealth = 0;
    ScriptValue result{};
};

}  // namespace action_test
