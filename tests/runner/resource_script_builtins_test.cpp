// script_execute and the script queries: the arguments a script gets (at most 15), the argument
// frame around nested calls, and a missing script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/current_arguments.h"
#include "core/core_settings.h"
#include "core/script_object.h"
#include "core/variable_list.h"
#include "script/object/functions.h"
#include "resource_builtins_test_support.h"

namespace {

using resource_test::Real;

struct Seen {
    int32_t count = -1;
    int32_t frameCount = -1;
    std::string firstText;
    double last = -1;
};
Seen g_seen;

// Script 0: notes what it got and answers its argument count.
void CountArguments(CInstance*, CInstance*, ScriptValue& result, int32_t count, ScriptValue** args)
{
    g_seen.count = count;
    g_seen.frameCount = RunningCall_Get().arguments.count;
    const char* text = count > 0 ? ScriptValue_GetText(*args[0]) : nullptr;
    g_seen.firstText = text != nullptr ? text : "";
    g_seen.last = count > 0 && args[count - 1]->Is(ValueKind::Real) ? args[count - 1]->real : -1;
    result.SetReal(count);
}

// Script 1: runs script 0 with one argument, then answers its own frame's count x 100 plus what
// script 0 answered.
void RunNested(CInstance*, CInstance*, ScriptValue& result, int32_t, ScriptValue**)
{
    std::vector<ScriptValue> arguments{Real(0), Real(7)};
    ScriptValue inner = ScriptValue::MakeUndefined();
    builtin_test::CallByName(inner, "script_execute", nullptr, nullptr, arguments);
    result.SetReal(RunningCall_Get().arguments.count * 100 + inner.real);
    inner.Release();
}

// A native function value: answers the sum of its arguments.
void SumArguments(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* args)
{
    double sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += args[i].real;
    result.SetReal(sum);
}

class ScriptBuiltins : public resource_test::ResourceGame {
protected:
    void SetUp() override
    {
        g_seen = Seen{};
        container_writer::ContainerWriter& w = writer;
        w.Scripts({{.name = "scr_count", .codeIndex = 0}, {.name = "scr_nested", .codeIndex = 1}});
        Load({{"scr_count", nullptr, CountArguments}, {"scr_nested", nullptr, RunNested}});
    }
};

TEST_F(ScriptBuiltins, AScriptGetsAtMostFifteenArguments)
{
    struct Case {
        int given;
        double count;
        double last;
    };
    for (const Case& c : {Case{0, 0, -1}, Case{3, 3, 3}, Case{15, 15, 15}, Case{20, 15, 15}}) {
        std::vector<ScriptValue> arguments{Real(0)};
        for (int i = 1; i <= c.given; ++i)
            arguments.push_back(Real(i));
        EXPECT_EQ(Call("script_execute", arguments), c.count) << c.given;
        EXPECT_EQ(g_seen.frameCount, c.count) << "argument_count reads the frame";
        EXPECT_EQ(g_seen.last, c.last) << c.given;
    }
}

TEST_F(ScriptBuiltins, StringsReachTheScriptAndTheCallersFrameComesBack)
{
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_SetString(text, "gel");
    EXPECT_EQ(Call("script_execute", {Real(0), text, Real(1)}), 2);
    EXPECT_EQ(g_seen.firstText, "gel");
    text.Release();

    // The nested call sees its one argument; the outer script its own two afterwards.
    EXPECT_EQ(Call("script_execute", {Real(1), Real(5), Real(6)}), 201);
    EXPECT_EQ(g_seen.count, 1);
    EXPECT_EQ(RunningCall_Get().arguments.count, 0) << "no frame is left behind";
}

TEST_F(ScriptBuiltins, AMissingScriptIsReportedAndAnswersNothing)
{
    for (double missing : {-1.0, 2.0, 100.0}) {
        Do("script_execute", {Real(missing), Real(1)});
        EXPECT_TRUE(ErrorHas("Trying to execute non-existing script.")) << missing;
        EXPECT_EQ(Call("script_exists", {Real(missing)}), 0);
        EXPECT_EQ(Text("script_get_name", {Real(missing)}), "<undefined>");
        EXPECT_EQ(Text("script_get_text", {Real(missing)}), "(none)") << "a string without text";
    }
    EXPECT_EQ(g_seen.count, -1) << "nothing ran";
    EXPECT_EQ(Call("script_exists", {Real(1)}), 1);
    EXPECT_EQ(Text("script_get_name", {Real(1)}), "scr_nested");
    EXPECT_EQ(Text("script_name", {Real(0)}), "scr_count");
    EXPECT_EQ(Text("script_get_text", {Real(0)}), "");
}

// In the object model a callable object in place of the script is called with the other
// arguments, and no script runs.
TEST_F(ScriptBuiltins, AFunctionValueIsCalledWithTheOtherArguments)
{
    CoreSettings_Get().objectModelMode = true;
    QMObjectBase* function = JS_NewCppFunction(SumArguments, 0, false);
    ScriptValue value = ScriptValue::MakeUndefined();
    value.SetObject(function);
    EXPECT_EQ(Call("script_execute", {value, Real(4), Real(5)}), 9);
    EXPECT_EQ(g_seen.count, -1) << "no script ran";
    QMObjectBase_Free(function);
    CoreSettings_Get().objectModelMode = false;
    // Objects of the object model keep named lists; none is left for later tests to reuse.
    QMObjectBase_DeletePooled();
    VariableListNode_DeletePooled();
}

}  // namespace
