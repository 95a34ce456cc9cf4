// Every built-in that hands back a stored value answers undefined when the structure yields
// nothing (a position outside a list, a missing key, an empty stack, queue or priority queue),
// whatever the result held before the call: the interpreter starts a built-in's result as the
// real 0, so a handler that leaves the result alone would answer 0.
#include <string>
#include <vector>

#include "ds_list_map_support.h"

namespace {

class DsYieldsNothingTest : public DsListMapTest {
protected:
    void SetUp() override
    {
        DsListMapTest::SetUp();
        list = Call("ds_list_create", {});
        Call("ds_list_add", {list, Real(10), Real(20)});
        map = Call("ds_map_create", {});
        Call("ds_map_add", {map, Text("a"), Real(1)});
        emptyMap = Call("ds_map_create", {});
        stack = Call("ds_stack_create", {});
        queue = Call("ds_queue_create", {});
        priority = Call("ds_priority_create", {});
        grid = Call("ds_grid_create", {Real(2), Real(2)});
    }

    // Calls the built-in with its result starting as the real 0, as the interpreter starts it.
    static Held CallFromZero(const char* name, const std::vector<Held>& arguments)
    {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
        const BuiltinFunction* row = Code_Function_Row(id);
        std::vector<ScriptValue> values;
        for (const Held& argument : arguments)
            values.push_back(*argument);
        ScriptValue result = ScriptValue::MakeReal(0.0);
        if (row != nullptr)
            row->handler(result, nullptr, nullptr, static_cast<int32_t>(values.size()), values.data());
        Held held(result);
        result.Release();
        return held;
    }

    Held list, map, emptyMap, stack, queue, priority, grid;
};

TEST_F(DsYieldsNothingTest, StructuresThatYieldNothingAnswerUndefined)
{
    struct Case {
        const char* name;
        std::vector<Held> arguments;
    };
    const std::vector<Case> cases = {
        {"ds_list_find_value", {list, Real(-1)}},
        {"ds_list_find_value", {list, Real(2)}},   // the length
        {"ds_list_find_value", {list, Real(1000)}},
        {"ds_list_mark_as_list", {list, Real(2)}},
        {"ds_list_mark_as_map", {list, Real(-1)}},
        {"ds_list_set_post", {list, Real(-1), Real(5)}},   // nothing stored, no earlier value
        {"ds_map_find_value", {map, Text("missing")}},
        {"ds_map_find_value", {map, Real(1)}},      // a real key where the key is a string
        {"ds_map_find_next", {map, Text("a")}},     // the last key
        {"ds_map_find_next", {map, Text("missing")}},
        {"ds_map_find_previous", {map, Text("a")}}, // the first key
        {"ds_map_find_first", {emptyMap}},
        {"ds_map_find_last", {emptyMap}},
        {"ds_stack_pop", {stack}},
        {"ds_stack_top", {stack}},
        {"ds_queue_dequeue", {queue}},
        {"ds_queue_head", {queue}},
        {"ds_queue_tail", {queue}},
        {"ds_priority_find_min", {priority}},
        {"ds_priority_find_max", {priority}},
        {"ds_priority_find_priority", {priority, Real(5)}},
        {"ds_grid_get", {grid, Real(2), Real(0)}},
    };
    for (const Case& c : cases) {
        const Held result = CallFromZero(c.name, c.arguments);
        EXPECT_EQ(result->kindWord, ValueKind::Undefined)
            << c.name << " with " << TextOf(*c.arguments.back()) << " answered kind " << result->kindWord;
    }
    EXPECT_FALSE(Reported()) << "yielding nothing is not an error";
    // Nothing was marked or taken out along the way.
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {list}), 2));
    EXPECT_TRUE(IsReal(*Call("ds_list_find_value", {list, Real(1)}), 20));
}

// The same calls on structures that do yield a value answer that value, so the undefined answers
// above come from the empty paths and not from a handler that never writes its result.
TEST_F(DsYieldsNothingTest, TheSameCallsAnswerTheValueWhenThereIsOne)
{
    Call("ds_stack_push", {stack, Real(7)});
    Call("ds_queue_enqueue", {queue, Real(7)});
    Call("ds_priority_add", {priority, Real(7), Real(3)});
    Call("ds_grid_set", {grid, Real(1), Real(0), Real(7)});
    Call("ds_map_add", {map, Text("b"), Real(7)});
    struct Case {
        const char* name;
        std::vector<Held> arguments;
        double expected;
    };
    const std::vector<Case> cases = {
        {"ds_list_find_value", {list, Real(1.7)}, 20},
        {"ds_map_find_value", {map, Text("b")}, 7},
        {"ds_stack_top", {stack}, 7},
        {"ds_queue_head", {queue}, 7},
        {"ds_queue_tail", {queue}, 7},
        {"ds_priority_find_min", {priority}, 7},
        {"ds_priority_find_max", {priority}, 7},
        {"ds_priority_find_priority", {priority, Real(7)}, 3},
        {"ds_grid_get", {grid, Real(1), Real(0)}, 7},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(IsReal(*CallFromZero(c.name, c.arguments), c.expected)) << c.name;
}

// The priority queue's deletes are the exception: an empty queue gives the real 0.
TEST_F(DsYieldsNothingTest, PriorityDeletesOfAnEmptyQueueAnswerZero)
{
    for (const char* name : {"ds_priority_delete_min", "ds_priority_delete_max"})
        EXPECT_TRUE(IsReal(*Call(name, {priority}), 0)) << name;
}

}  // namespace
