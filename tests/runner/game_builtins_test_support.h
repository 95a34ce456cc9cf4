#pragma once
// Shared by the tests of the game-library built-ins (instances, queries, deactivation, rooms): the
// room world of the room tests with the game library registered afresh, and calls of a built-in
// by name the way the dispatcher makes them (result undefined first, self and other given, the
// running built-in named for argument messages).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_test_support.h"
#include "room_test_support.h"
#include "runner/instances/activation_changes.h"
#include "runner/builtins/game_registrar.h"

namespace game_builtins_test {

inline ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

class GameWorld : public room_test::RoomWorld {
public:
    GameWorld()
    {
        Code_Function_FreeAll();
        Game_RegisterBuiltins();
    }
    ~GameWorld() { Code_Function_FreeAll(); }

    // The result of the built-in called with these arguments (strings are the caller's).
    static ScriptValue Call(const char* name,
                            CInstance* self,
                            CInstance* other,
                            std::initializer_list<ScriptValue> arguments)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        std::vector<ScriptValue> args(arguments);
        builtin_test::CallByName(result, name, self, other, args);
        return result;
    }
    // The same for a built-in that answers a real; NaN (and a test failure) for any other kind.
    static double CallReal(const char* name,
                           CInstance* self,
                           CInstance* other,
                           std::initializer_list<ScriptValue> arguments)
    {
        return builtin_test::RealResult(Call(name, self, other, arguments), name);
    }
};

}  // namespace game_builtins_test
