/*
 * Carries calls and variable accesses from compiled game code into the engine. The name list is
 * expanded repeatedly, first to define the link rows and then to build null-terminated lists of
 * pointers to them, through which their ids are filled in; variable rows need that done before
 * use. Built-in calls go through Game_CallBuiltin, though two list operations try a direct path
 * first. Variables are reached as cells, through target numbers or by built-in id, and reads that
 * may own memory come back as a HeldValue that releases it.
 */
#include "game/foundation/game_calls.h"

#include <cmath>
#include <cstring>

#include "core/global_variables.h"
#include "core/instance.h"
#include "core/value_compare.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "core/value_number_text.h"
#include "core/value_string.h"
#include "core/variable_access.h"
#include "library/ds_list.h"
#include "library/ds_native.h"
#include "library/ds_pool.h"
#include "script/builtin_call.h"

// One macro is blank in each expansion, so the shared list yields only functions here and only
// variables below. An id of -1 marks a row not yet resolved.
#define GAME_FUNCTION(name) GameLinkName name{#name, -1};
#define GAME_VARIABLE(name)
namespace game_function {
#include "game/foundation/game_names.inc"
}
#undef GAME_FUNCTION
#undef GAME_VARIABLE
#define GAME_FUNCTION(name)
#define GAME_VARIABLE(name) GameLinkName name{#name, -1};
namespace game_variable {
#include "game/foundation/game_names.inc"
}
#undef GAME_FUNCTION
#undef GAME_VARIABLE

namespace {

// Holds addresses, not copies, so an id written through the list is seen by callers using the
// named row. The closing null also keeps the array valid if the list has no names of this kind.
#define GAME_FUNCTION(name) &game_function::name,
#define GAME_VARIABLE(name)
GameLinkName* const kFunctionRows[] = {
#include "game/foundation/game_names.inc"
    nullptr};
#undef GAME_FUNCTION
#undef GAME_VARIABLE
#define GAME_FUNCTION(name)
#define GAME_VARIABLE(name) &game_variable::name,
GameLinkName* const kVariableRows[] = {
#include "game/foundation/game_names.inc"
    nullptr};
#undef GAME_FUNCTION
#undef GAME_VARIABLE

int32_t TargetId(double target) { return Real_TruncateToInt32(target); }

}  // namespace

GameLinkName* const* GameNames_Functions() { return kFunctionRows; }
GameLinkName* const* GameNames_Variables() { return kVariableRows; }

// The cast is needed because the conversion takes a non-const pointer.
double HeldValue::Real() const { return ScriptValue_ToReal(const_cast<ScriptValue*>(&value)); }
bool HeldValue::True() const { return Real() > 0.5; }
const char* HeldValue::Text() const { return value.Is(ValueKind::String) ? ScriptValue_GetText(value) : nullptr; }

// m_value points into this same object, so a member-wise copy would refer to the other object's
// m_own; this is why copying is deleted.
CallArgument::CallArgument(const char* text) : m_own(ScriptValue::MakeUndefined()), m_value(&m_own)
{
    ScriptValue_InitString(m_own, text);
}

HeldValue Game_CallBuiltin(CInstance* self, CInstance* other, const GameLinkName& function, int32_t count,
                           ScriptValue** arguments)
{
    // Starts undefined, so a built-in that writes no result returns undefined.
    HeldValue result;
    Builtin_Call(self, other, &result.value, count, BuiltinFunctionRef{function.name, function.id}, arguments);
    return result;
}

void Game_ListAdd(CInstance* self, CInstance* other, const ScriptValue& list, double value)
{
    // An unresolved row skips the direct path, so the missing function is still reported by the
    // call below.
    if (game_function::ds_list_add.id >= 0) [[likely]] {
        if (CDS_List* held = DsList_Find(list)) [[likely]] {
            held->AddReal(value);
            return;
        }
    }
    Game_Call(self, other, game_function::ds_list_add, list, value);
}

double Game_ListReal(CInstance* self, CInstance* other, const ScriptValue& list, double index)
{
    if (game_function::ds_list_find_value.id >= 0) [[likely]] {
        if (const CDS_List* held = DsList_Find(list)) [[likely]] {
            // A missing item or one of another kind falls through to the built-in, which repeats
            // the lookup and gives the error or conversion.
            const ScriptValue* item = held->GetItem(DS_RealToIndex(index));
            if (item != nullptr && item->kindWord == ValueKind::Real) [[likely]]
                return item->real;
        }
    }
    return Game_Call(self, other, game_function::ds_list_find_value, list, index).Real();
}

// The bound is inclusive here and strict in Less and Above, so for finite values exactly one of
// Equal, Less and Above holds. With an epsilon of 0.01, 1.0 and 1.005 are equal, while 1.0 is less
// than 1.02 because -0.02 < -0.01. A NaN makes all four false.
bool Real_IsZero(double value) { return std::fabs(value) <= CoreSettings_Get().mathEpsilon; }
bool Real_Equal(double left, double right) { return std::fabs(left - right) <= CoreSettings_Get().mathEpsilon; }
bool Real_Less(double left, double right) { return left - right < -CoreSettings_Get().mathEpsilon; }
bool Real_Above(double left, double right) { return left - right > CoreSettings_Get().mathEpsilon; }

int32_t Element2(double row, double column)
{
    return ArrayIndex_Pack(Real_TruncateToInt32(row), Real_TruncateToInt32(column));
}

// Returns a reference to the slot itself, so writes through it change the instance; self must not
// be null.
ScriptValue& Self_Cell(CInstance* self, int32_t slot) { return *self->GetSlot(slot); }
ScriptValue& Global_Cell(int32_t slot) { return *GlobalVar_Object()->SlotRef(slot); }

double Cell_Real(const ScriptValue& cell) { return ScriptValue_ToReal(const_cast<ScriptValue*>(&cell)); }
bool Cell_True(const ScriptValue& cell) { return Cell_Real(cell) > 0.5; }
bool Cell_TextIs(const ScriptValue& cell, const char* text)
{
    // A number never matches, even if its text would: a cell holding 5 is not "5".
    const char* held = cell.Is(ValueKind::String) ? ScriptValue_GetText(cell) : nullptr;
    return held != nullptr && std::strcmp(held, text) == 0;
}

bool Cell_Equal(const ScriptValue& left, const ScriptValue& right) { return ScriptValue_Compare(left, right, CoreSettings_Get().mathEpsilon) == 0; }

void Cell_Set(ScriptValue& cell, double value) { cell.SetReal(value); }
void Cell_Set(ScriptValue& cell, const char* text) { ScriptValue_SetString(cell, text); }
void Cell_Set(ScriptValue& cell, const ScriptValue& value) { cell.Assign(value); }

void Cell_SetElement(ScriptValue& cell, int32_t packedIndex, double value)
{
    ScriptValue_WriteIndexed(cell, ScriptValue::MakeReal(value), packedIndex);
}

void Cell_SetElement(ScriptValue& cell, int32_t packedIndex, const char* text)
{
    // The temporary owns the string and releases it on return, after the write has run.
    const CallArgument value(text);
    ScriptValue_WriteIndexed(cell, *value.Get(), packedIndex);
}

void Cell_SetElement(ScriptValue& cell, int32_t packedIndex, const ScriptValue& value)
{
    ScriptValue_WriteIndexed(cell, value, packedIndex);
}

const ScriptValue& Cell_Element(ScriptValue& cell, int32_t packedIndex) { return cell.ElementForRead(packedIndex); }

double Cell_ElementReal(ScriptValue& cell, int32_t packedIndex)
{
    return Cell_Real(cell.ElementForRead(packedIndex));
}

HeldValue Target_Get(double target, int32_t slot, int32_t packedIndex)
{
    HeldValue value;
    // Starts at 0, not undefined, so a lookup that reaches nothing and leaves the output alone
    // reads as 0.
    value.value.SetReal(0.0);
    Variable_GetSlotOnTarget(TargetId(target), slot, packedIndex, &value.value);
    return value;
}

double Target_Real(double target, int32_t slot) { return Target_Get(target, slot).Real(); }

void Target_Set(double target, int32_t slot, const ScriptValue& value, int32_t packedIndex)
{
    Variable_SetSlotOnTarget(TargetId(target), slot, packedIndex, &value);
}

void Target_SetReal(double target, int32_t slot, double value, int32_t packedIndex)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Target_Set(target, slot, real, packedIndex);
}

// Reads and writes back in two separate lookups of the target: a slot holding 3 with a delta of 2
// is set to 5. It works on the whole variable, not an array element.
void Target_AddReal(double target, int32_t slot, double delta)
{
    Target_SetReal(target, slot, Target_Real(target, slot) + delta);
}

HeldValue Target_GetBuiltin(double target, const GameLinkName& variable, int32_t packedIndex)
{
    HeldValue value;
    value.value.SetReal(0.0);
    Variable_GetOnTarget(TargetId(target), variable.id, packedIndex, &value.value);
    return value;
}

HeldValue Builtin_Get(CInstance* self, const GameLinkName& variable, int32_t packedIndex)
{
    HeldValue value;
    value.value.SetReal(0.0);
    Variable_GetById(self, variable.id, packedIndex, &value.value);
    return value;
}

double Builtin_Real(CInstance* self, const GameLinkName& variable, int32_t packedIndex)
{
    return Builtin_Get(self, variable, packedIndex).Real();
}

void Builtin_Set(CInstance* self, const GameLinkName& variable, const ScriptValue& value, int32_t packedIndex)
{
    Variable_SetById(self, variable.id, packedIndex, &value);
}

void Builtin_SetReal(CInstance* self, const GameLinkName& variable, double value, int32_t packedIndex)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Builtin_Set(self, variable, real, packedIndex);
}

std::string Game_NumberText(double value)
{
    char buffer[kNumberTextCapacity];
    // The formatter's return value bounds the text, so the buffer needs no terminator.
    return std::string(buffer, Number_FormatReal(value, buffer));
}

// Null means recording is off; Game_RunScript tests this before each append.
std::vector<GameScriptCall>* g_gameScriptCalls = nullptr;

// Only the pointer is kept, so the vector must outlive the recording; pass null before destroying
// it.
void GameScriptCalls_Record(std::vector<GameScriptCall>* calls) { g_gameScriptCalls = calls; }

// Must be called only while recording is on, since the global pointer is used unchecked.
void GameScriptCalls_Append(GameScriptEntry script, int32_t count, ScriptValue** arguments)
{
    GameScriptCall call{script, {}};
    call.arguments.reserve(size_t(count));
    // Copies each value because the argument pointers are good only for the duration of the call,
    // and the script that runs next could change what they point at.
    for (int32_t i = 0; i < count; ++i) call.arguments.emplace_back(*arguments[i]);
    // Moved because the held arguments cannot be copied.
    g_gameScriptCalls->push_back(std::move(call));
}
