/*
 * Short forms for what the checks read and write: instance and global variables by slot, built-in
 * variables, lists, the last runtime error and recorded script calls. Most are a single call on a
 * cell. The script helpers build on each other: ScriptCallsDuring records while a function runs,
 * and ScriptArguments picks one script's calls out of the record as plain numbers.
 */
#include "world_values.h"

#include "core/error_report.h"
#include "game/foundation/global_slots.h"
#include "library/ds_list.h"
#include "library/ds_state.h"

namespace world_kit {

double Var(CInstance* instance, int32_t slot) { return Cell_Real(Self_Cell(instance, slot)); }
void SetVar(CInstance* instance, int32_t slot, double value) { Cell_Set(Self_Cell(instance, slot), value); }
double Element(CInstance* instance, int32_t slot, int index)
{
    // The leading :: is needed: inside this namespace the bare name would find this function
    // instead of the global one that packs an index.
    return Cell_ElementReal(Self_Cell(instance, slot), ::Element(index));
}
void SetText(CInstance* instance, int32_t slot, const char* text) { Cell_Set(Self_Cell(instance, slot), text); }
bool TextIs(CInstance* instance, int32_t slot, const char* text) { return Cell_TextIs(Self_Cell(instance, slot), text); }
double Global(int32_t slot) { return Global_Real(slot); }
void SetGlobal(int32_t slot, double value) { Cell_Set(Global_Cell(slot), value); }
void SetGlobalText(int32_t slot, const char* text) { Cell_Set(Global_Cell(slot), text); }
double Alarm(CInstance* instance, int alarm) { return Builtin_Real(instance, game_variable::alarm, ::Element(alarm)); }
double BuiltinOf(CInstance* instance, const GameLinkName& variable, int32_t packedIndex)
{
    return Builtin_Real(instance, variable, packedIndex);
}
void SetBuiltin(CInstance* instance, const GameLinkName& variable, double value, int32_t packedIndex)
{
    Builtin_SetReal(instance, variable, value, packedIndex);
}
void SetGameState(const char* word) { Cell_Set(Global_Cell(global_slot::gameState), word); }
bool GameStateIs(const char* word) { return Cell_TextIs(Global_Cell(global_slot::gameState), word); }

// The instance is passed as both self and other, and the script's result is dropped.
void RunScript(GameScriptEntry script, CInstance* self, const std::vector<double>& arguments)
{
    std::vector<HeldValue> held;
    for (double argument : arguments) held.emplace_back(ScriptValue::MakeReal(argument));
    // Pointers are taken in a second pass, after the last value is in place; growing the vector
    // could move the values and leave earlier pointers dangling.
    std::vector<ScriptValue*> pointers;
    for (HeldValue& value : held) pointers.push_back(&value.value);
    HeldValue result;
    script(self, self, result.value, int32_t(pointers.size()), pointers.data());
}

std::vector<double> ListValues(double index)
{
    std::vector<double> values;
    // The index arrives as a real and its fraction is cut off, so 3.9 reads list 3. A missing list
    // answers the same empty vector as an empty one.
    CDS_List* list = DataStructures_Get().listPool.Get(static_cast<int32_t>(index));
    if (list == nullptr) return values;
    for (int32_t i = 0; i < list->GetLength(); ++i) values.push_back(ScriptValue_ToReal(list->GetItem(i)));
    return values;
}

std::string TakeError()
{
    // The text is copied before the state is cleared, so a second call in a row answers an empty
    // string.
    const std::string text = Error_Occurred() ? Error_LastText() : std::string();
    Error_SetOccurred(false);
    Error_SetLastText("");
    return text;
}

// One inner vector per call, in call order, and empty for a call without arguments, so the outer
// size is the number of calls. For A(1, 2), B(3), A() the answer for A is {1, 2} and {}.
std::vector<std::vector<double>> ScriptArguments(const std::vector<GameScriptCall>& calls, GameScriptEntry script)
{
    std::vector<std::vector<double>> found;
    for (const GameScriptCall& call : calls) {
        if (call.script != script) continue;
        std::vector<double> arguments;
        for (const HeldValue& argument : call.arguments) arguments.push_back(argument.Real());
        found.push_back(arguments);
    }
    return found;
}

std::vector<GameScriptCall> ScriptCallsDuring(const std::function<void()>& run)
{
    std::vector<GameScriptCall> calls;
    GameScriptCalls_Record(&calls);
    run();
    // Recording must stop before the return, as the recorder points at a local vector. An earlier
    // recorder is not put back.
    GameScriptCalls_Record(nullptr);
    return calls;
}

std::vector<std::vector<double>> ScriptArgumentsDuring(GameScriptEntry script, const std::function<void()>& run)
{
    return ScriptArguments(ScriptCallsDuring(run), script);
}

}  // namespace world_kit
