// The call layer's errors: an element read outside an array and a call through a function row
// that names nothing are reported as the runtime reports them, with the entry's current line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/value_string.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/level_world.h"
#include "library/ds_list.h"
#include "library/ds_native.h"
#include "runner/event_test_support.h"

namespace {

constexpr const char* kEntry = "ksl_Script_test_entry";
const GameLinkName kMissing{"no_such_builtin", -1};

// Such an error is fatal: the game ends with it, so each read runs in a child process.
TEST(GameCalls, AnElementOutsideTheArrayIsAFatalErrorAtTheEntrysLine)
{
    struct Case {
        int32_t row;
        int32_t column;
        const char* report;
    };
    const Case cases[] = {
        {1, 5, "second index out of bounds request 1,5 maximum size is 2"},
        {3, 0, "first index out of bounds request 3 maximum size is 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                level_kit::LevelWorld world;
                g_RunnerOptions.headless = true;   // the report goes to standard error
                GameCode code(world.levelController, world.levelController, kEntry);
                ScriptValue& array = code.Var(instance_slot::level_description);
                Cell_SetElement(array, Element2(1, 0), "Art");
                Cell_SetElement(array, Element2(1, 1), 7.0);
                code.Line(15);
                if (Cell_ElementReal(array, Element2(1, 1)) != 7.0) std::_Exit(3);
                Cell_ElementReal(array, Element2(c.row, c.column));
                std::_Exit(4);
            },
            ::testing::ExitedWithCode(1),
            std::string(c.report) + ".*called from - ksl_Script_test_entry \\(line 15\\)");
    }
}

TEST(GameCalls, AFunctionRowThatNamesNothingIsAFatalErrorNamingIt)
{
    EXPECT_EXIT(
        {
            level_kit::LevelWorld world;
            g_RunnerOptions.headless = true;
            GameCode code(world.levelController, world.levelController, kEntry);
            code.Line(3);
            code.Call(kMissing, 1.0, "text");
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1), "Unable to find function no_such_builtin.*called from - ksl_Script_test_entry \\(line 3\\)");
}

TEST(GameCalls, ACallThroughAResolvedRowRunsTheBuiltin)
{
    level_kit::LevelWorld world;
    GameCode code(world.levelController, world.levelController, kEntry);
    const HeldValue colour = code.Call(game_function::make_colour_rgb, 255, 234, 98);
    EXPECT_EQ(colour.Real(), 255 + 256 * 234 + 65536 * 98);
}

// The straight list add and read give what the built-ins give, and report what they report, for
// every kind of list argument and element.
TEST(GameCalls, ListAddAndListReadAnswerAsTheBuiltinsDo)
{
    level_kit::LevelWorld world;
    event_test::ErrorsReturn errorsReturn;
    GameCode code(world.levelController, world.levelController, kEntry);
    namespace fn = game_function;
    const auto makeList = [&] { return code.Call(fn::ds_list_create).Real(); };
    // Every list's values (-2 for a text), or -1 for an index naming none.
    const auto lists = [] {
        std::vector<std::vector<double>> held;
        for (int index = 0; index < 64; ++index) {
            const CDS_List* list = DsList_Find(ScriptValue::MakeReal(index));
            held.emplace_back();
            if (list == nullptr) held.back().push_back(-1);
            for (int32_t i = 0; list != nullptr && i < list->GetLength(); ++i) {
                const ScriptValue& item = *list->GetItem(i);
                held.back().push_back(item.Is(ValueKind::Real) ? item.real : -2);  // -2: a text
            }
        }
        return held;
    };
    const double live = makeList();
    code.Call(fn::ds_list_add, live, 8);
    code.Call(fn::ds_list_add, live, "12");
    const double destroyed = makeList();   // made last, so that no list takes its index again
    code.Call(fn::ds_list_destroy, destroyed);
    HeldValue text, word;
    ScriptValue_SetString(text.value, "1");
    ScriptValue_SetString(word.value, "no list");
    struct Case {
        const char* name;
        ScriptValue list;
        bool reported;
        bool adds;
    };
    const Case cases[] = {
        {"a live list", ScriptValue::MakeReal(live), false, true},
        {"a live list by a fraction", ScriptValue::MakeReal(live + 0.75), false, true},
        {"a destroyed list", ScriptValue::MakeReal(destroyed), true, false},
        {"a negative index", ScriptValue::MakeReal(-1), true, false},
        {"a text", text.value, false, true},
        {"a text that is no number", word.value, false, true},
        {"undefined", ScriptValue::MakeUndefined(), true, true},
    };
    for (const Case& test : cases) {
        Error_ResetState();
        const auto before = lists();
        code.ListAdd(test.list, 4.5);
        EXPECT_EQ(Error_Occurred(), test.reported) << test.name;
        const auto straight = lists();
        Error_ResetState();
        code.Call(fn::ds_list_add, test.list, 4.5);
        EXPECT_EQ(Error_Occurred(), test.reported) << test.name;
        const auto builtin = lists();
        // The two adds changed the same list the same way.
        for (size_t index = 0; index < before.size(); ++index) {
            std::vector<double> once = before[index];
            if (straight[index] != before[index]) once.push_back(4.5);
            EXPECT_EQ(straight[index], once) << test.name << " list " << index;
            if (straight[index] != before[index]) once.push_back(4.5);
            EXPECT_EQ(builtin[index], once) << test.name << " list " << index;
        }
        EXPECT_EQ(straight != before, test.adds) << test.name;
        for (const double position : {0.0, 1.0, 1.9, 2.0, 99.0, -1.0}) {
            Error_ResetState();
            const double read = code.ListReal(test.list, position);
            const bool readReported = Error_Occurred();
            Error_ResetState();
            const double expected = code.Call(fn::ds_list_find_value, test.list, position).Real();
            EXPECT_EQ(readReported, Error_Occurred()) << test.name << " " << position;
            EXPECT_EQ(read, expected) << test.name << " " << position;
        }
    }
    EXPECT_EQ(code.ListReal(ScriptValue::MakeReal(live), 1), 12);  // a text element, read as a number
}

}  // namespace
