// The call layer's errors: an element read outside an array and a call through a function row
// that names nothing are reported as the runtime reports them, with the entry's current line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/value_string.h"
#include "game/foundation/asset_indices.h"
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

// What one list call left: whether it reported an error, every list's values (-2 for a text, -1
// for an index naming no list) and the number it answered.
struct ListCallOutcome {
    bool reported = false;
    std::vector<std::vector<double>> lists;
    double answer = 0.0;
};

// The lists a call finds: `live` holds 8 and "12", `destroyed` was made last and destroyed (so
// that no list takes its index again).
struct Lists {
    double live;
    double destroyed;
};
using ListArgument = void (*)(const Lists&, ScriptValue&);
using ListCall = std::function<double(GameCode&, const ScriptValue&)>;

// Every list's values, or -1 for an index naming none.
std::vector<std::vector<double>> ListsHeld()
{
    std::vector<std::vector<double>> held;
    for (int index = 0; index < 64; ++index) {
        const CDS_List* list = DsList_Find(ScriptValue::MakeReal(index));
        held.emplace_back();
        if (list == nullptr) held.back().push_back(-1);
        for (int32_t i = 0; list != nullptr && i < list->GetLength(); ++i) {
            const ScriptValue& item = *list->GetItem(i);
            held.back().push_back(item.Is(ValueKind::Real) ? item.real : -2);   // -2: a text
        }
    }
    return held;
}

// Runs the calls in order in a level world, each with the argument `makeArgument` makes, the lists
// made as above. An undefined list argument is a fatal error, which ends the game: the call after
// such an error runs in a new world (a pass of its own) with the lists as made.
std::vector<ListCallOutcome> RunListCalls(ListArgument makeArgument, const std::vector<ListCall>& calls)
{
    std::vector<ListCallOutcome> outcomes;
    for (size_t next = 0; next < calls.size();) {
        level_kit::LevelWorld world(game_object::obj_level_controller + 1);   // the list calls need no other object
        event_test::ErrorsReturn errorsReturn;
        GameCode code(world.levelController, world.levelController, kEntry);
        namespace fn = game_function;
        Lists lists{code.Call(fn::ds_list_create).Real(), 0.0};
        code.Call(fn::ds_list_add, lists.live, 8);
        code.Call(fn::ds_list_add, lists.live, "12");
        lists.destroyed = code.Call(fn::ds_list_create).Real();
        code.Call(fn::ds_list_destroy, lists.destroyed);
        HeldValue argument;
        makeArgument(lists, argument.value);
        while (next < calls.size() && !ErrorState_Get().endedByError) {
            Error_SetOccurred(false);   // as a script's "error_occurred = false"
            ListCallOutcome outcome;
            outcome.answer = calls[next++](code, argument.value);
            outcome.reported = Error_Occurred();
            outcome.lists = ListsHeld();
            outcomes.push_back(std::move(outcome));
        }
    }
    return outcomes;
}

// The straight list add and read give what the built-ins give, and report what they report, for
// every kind of list argument and element.
TEST(GameCalls, ListAddAndListReadAnswerAsTheBuiltinsDo)
{
    namespace fn = game_function;
    struct Case {
        const char* name;
        ListArgument list;
        bool reported;
        bool adds;
    };
    const Case cases[] = {
        {"a live list", [](const Lists& l, ScriptValue& v) { v = ScriptValue::MakeReal(l.live); }, false, true},
        {"a live list by a fraction", [](const Lists& l, ScriptValue& v) { v = ScriptValue::MakeReal(l.live + 0.75); }, false, true},
        {"a destroyed list", [](const Lists& l, ScriptValue& v) { v = ScriptValue::MakeReal(l.destroyed); }, true, false},
        {"a negative index", [](const Lists&, ScriptValue& v) { v = ScriptValue::MakeReal(-1); }, true, false},
        {"a text", [](const Lists&, ScriptValue& v) { ScriptValue_SetString(v, "1"); }, false, true},
        {"a text that is no number", [](const Lists&, ScriptValue& v) { ScriptValue_SetString(v, "no list"); }, false, true},
        {"undefined", [](const Lists&, ScriptValue& v) { v = ScriptValue::MakeUndefined(); }, true, true},
    };
    const double positions[] = {0.0, 1.0, 1.9, 2.0, 99.0, -1.0};
    // The add, then the reads: straight, and through the built-ins.
    std::vector<ListCall> straightCalls = {[](GameCode& code, const ScriptValue& list) {
        code.ListAdd(list, 4.5);
        return 0.0;
    }};
    std::vector<ListCall> builtinCalls = {[](GameCode& code, const ScriptValue& list) {
        code.Call(fn::ds_list_add, list, 4.5);
        return 0.0;
    }};
    for (const double position : positions) {
        straightCalls.push_back([position](GameCode& code, const ScriptValue& list) { return code.ListReal(list, position); });
        builtinCalls.push_back([position](GameCode& code, const ScriptValue& list) {
            return code.Call(fn::ds_list_find_value, list, position).Real();
        });
    }
    const auto before = RunListCalls(cases[0].list, {[](GameCode&, const ScriptValue&) { return 0.0; }})[0].lists;
    for (const Case& test : cases) {
        const std::vector<ListCallOutcome> straight = RunListCalls(test.list, straightCalls);
        const std::vector<ListCallOutcome> builtin = RunListCalls(test.list, builtinCalls);
        ASSERT_EQ(straight.size(), straightCalls.size());
        ASSERT_EQ(builtin.size(), builtinCalls.size());
        EXPECT_EQ(straight[0].reported, test.reported) << test.name;
        EXPECT_EQ(builtin[0].reported, test.reported) << test.name;
        // The two adds changed the same list the same way.
        for (size_t index = 0; index < before.size(); ++index) {
            std::vector<double> once = before[index];
            if (straight[0].lists[index] != before[index]) once.push_back(4.5);
            EXPECT_EQ(straight[0].lists[index], once) << test.name << " list " << index;
            EXPECT_EQ(builtin[0].lists[index], once) << test.name << " list " << index;
        }
        EXPECT_EQ(straight[0].lists != before, test.adds) << test.name;
        for (size_t read = 1; read < straight.size(); ++read) {
            const double position = positions[read - 1];
            EXPECT_EQ(straight[read].reported, builtin[read].reported) << test.name << " " << position;
            EXPECT_EQ(straight[read].answer, builtin[read].answer) << test.name << " " << position;
        }
    }
    // A text element, read as a number.
    const auto textRead = RunListCalls(cases[0].list, {[](GameCode& code, const ScriptValue& list) { return code.ListReal(list, 1); }});
    EXPECT_EQ(textRead[0].answer, 12);
}

}  // namespace
