#pragma once
// The one way compiled game code reaches the engine. Game variables are cells addressed by slot:
// on self, on the global object, or on the instance a target number names. Built-in functions and
// built-in variables are name rows of the link record (game_names.inc) whose ids the runner
// resolves once when the game data loads; a call goes straight to the row's id. Array elements
// are read with the runtime's own out-of-range errors. Another script's entry is called directly.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/counted_array.h"
#include "core/script_trace.h"
#include "core/value.h"
#include "runner/load/game_link_record.h"

class CInstance;

// The built-in functions and built-in variables the game calls, one link row each:
// game_function::ds_list_add, game_variable::room_speed and so on.
#define GAME_FUNCTION(name) extern GameLinkName name;
#define GAME_VARIABLE(name)
namespace game_function {
#include "game/foundation/game_names.inc"
}
#undef GAME_FUNCTION
#undef GAME_VARIABLE
#define GAME_FUNCTION(name)
#define GAME_VARIABLE(name) extern GameLinkName name;
namespace game_variable {
#include "game/foundation/game_names.inc"
}
#undef GAME_FUNCTION
#undef GAME_VARIABLE

// The null-terminated row lists the link record hands to the runner.
GameLinkName* const* GameNames_Functions();
GameLinkName* const* GameNames_Variables();

// A value the caller owns and that is released when it goes.
class HeldValue {
public:
    HeldValue() : value(ScriptValue::MakeUndefined()) {}
    explicit HeldValue(const ScriptValue& copy) : value(ScriptValue::MakeUndefined()) { value.InitCopy(copy); }
    ~HeldValue() { value.Release(); }
    HeldValue(HeldValue&& other) noexcept : value(other.value) { other.value = ScriptValue::MakeUndefined(); }
    HeldValue& operator=(HeldValue&& other) noexcept
    {
        std::swap(value, other.value);
        return *this;
    }
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;

    double Real() const;
    bool True() const;   // above 0.5
    // The text of a string value; null for any other kind.
    const char* Text() const;

    ScriptValue value;
};

// One argument of a call: a number or a text made for the call, or a value the caller holds,
// passed as it is (the dispatcher copies the values it reads, changing none of them).
class CallArgument {
public:
    template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
    CallArgument(Number number) : m_own(ScriptValue::MakeReal(double(number))), m_value(&m_own)
    {
    }
    CallArgument(const char* text);
    CallArgument(const ScriptValue& value) : m_own(ScriptValue::MakeUndefined()), m_value(const_cast<ScriptValue*>(&value)) {}
    CallArgument(const HeldValue& held) : CallArgument(held.value) {}
    ~CallArgument() { m_own.Release(); }
    CallArgument(const CallArgument&) = delete;
    CallArgument& operator=(const CallArgument&) = delete;

    ScriptValue* Get() const { return m_value; }

private:
    ScriptValue m_own;
    ScriptValue* m_value;
};

// Runs the built-in of a function row with the given arguments. A row that resolved to nothing
// reports "Unable to find function <name>" as the dispatcher does.
HeldValue Game_CallBuiltin(CInstance* self, CInstance* other, const GameLinkName& function, int32_t count,
                           ScriptValue** arguments);

template <typename... Arguments>
HeldValue Game_Call(CInstance* self, CInstance* other, const GameLinkName& function, const Arguments&... arguments)
{
    if constexpr (sizeof...(Arguments) == 0) {
        return Game_CallBuiltin(self, other, function, 0, nullptr);
    } else {
        const CallArgument held[] = {CallArgument(arguments)...};
        ScriptValue* pointers[sizeof...(Arguments)];
        for (size_t i = 0; i < sizeof...(Arguments); ++i) pointers[i] = held[i].Get();
        return Game_CallBuiltin(self, other, function, int32_t(sizeof...(Arguments)), pointers);
    }
}

// ds_list_add(list, value) of one number, and ds_list_find_value(list, index) read as a number,
// for the places that make them a million times a level: a live list named by a real is reached
// straight, anything else (a bad index, an index that is no real, an element that is no number, a
// position outside the list) goes through the built-in, which reports and answers as a call does.
void Game_ListAdd(CInstance* self, CInstance* other, const ScriptValue& list, double value);
double Game_ListReal(CInstance* self, CInstance* other, const ScriptValue& list, double index);

using GameScriptEntry = void (*)(CInstance*, CInstance*, ScriptValue&, int32_t, ScriptValue**);

// A record of the script calls made through Game_RunScript, for tests of calls that leave nothing
// else to see: while one is switched on, every call is appended (the entry and copies of its
// arguments) before the script runs. Nothing records by default.
struct GameScriptCall {
    GameScriptEntry script;
    std::vector<HeldValue> arguments;
};
// Starts recording into `calls` (null stops it); the caller keeps the vector.
void GameScriptCalls_Record(std::vector<GameScriptCall>* calls);
extern std::vector<GameScriptCall>* g_gameScriptCalls;
void GameScriptCalls_Append(GameScriptEntry script, int32_t count, ScriptValue** arguments);

// Runs another compiled script's entry with its own self and other; its result.
template <typename... Arguments>
HeldValue Game_RunScript(GameScriptEntry script, CInstance* self, CInstance* other, const Arguments&... arguments)
{
    HeldValue result;
    if constexpr (sizeof...(Arguments) == 0) {
        if (g_gameScriptCalls) GameScriptCalls_Append(script, 0, nullptr);
        script(self, other, result.value, 0, nullptr);
    } else {
        const CallArgument held[] = {CallArgument(arguments)...};
        ScriptValue* pointers[sizeof...(Arguments)];
        for (size_t i = 0; i < sizeof...(Arguments); ++i) pointers[i] = held[i].Get();
        if (g_gameScriptCalls) GameScriptCalls_Append(script, int32_t(sizeof...(Arguments)), pointers);
        script(self, other, result.value, int32_t(sizeof...(Arguments)), pointers);
    }
    return result;
}

// Comparisons through the runtime's equality epsilon.
bool Real_IsZero(double value);
bool Real_Equal(double left, double right);
bool Real_Less(double left, double right);
bool Real_Above(double left, double right);
// A truth value: above 0.5.
inline bool Real_IsTrue(double value) { return value > 0.5; }

// The packed index of element [row, column].
inline int32_t Element(double column) { return ArrayIndex_Pack(0, int32_t(column)); }
int32_t Element2(double row, double column);

// Game variables by slot. Cells are read and written in place; a cell never written reads as 0.
ScriptValue& Self_Cell(CInstance* self, int32_t slot);
ScriptValue& Global_Cell(int32_t slot);
double Cell_Real(const ScriptValue& cell);
bool Cell_True(const ScriptValue& cell);
// True when the cell is a string of exactly this text (state words are compared by text).
bool Cell_TextIs(const ScriptValue& cell, const char* text);
// The script's == of two values: reals within the runtime's epsilon, strings by text.
bool Cell_Equal(const ScriptValue& left, const ScriptValue& right);
void Cell_Set(ScriptValue& cell, double value);
void Cell_Set(ScriptValue& cell, const char* text);
void Cell_Set(ScriptValue& cell, const ScriptValue& value);
// cell[index] := value; the cell becomes an array as needed.
void Cell_SetElement(ScriptValue& cell, int32_t packedIndex, double value);
void Cell_SetElement(ScriptValue& cell, int32_t packedIndex, const char* text);
void Cell_SetElement(ScriptValue& cell, int32_t packedIndex, const ScriptValue& value);
// cell[index], with the runtime's error when the cell is no array or the element does not exist
// (which then reads 0).
const ScriptValue& Cell_Element(ScriptValue& cell, int32_t packedIndex);
double Cell_ElementReal(ScriptValue& cell, int32_t packedIndex);

inline double Self_Real(CInstance* self, int32_t slot) { return Cell_Real(Self_Cell(self, slot)); }
inline double Global_Real(int32_t slot) { return Cell_Real(Global_Cell(slot)); }

// Variables of the instance (or first instance of the object) a target number names. A target
// that reaches nothing reads 0; a write to it changes nothing.
HeldValue Target_Get(double target, int32_t slot, int32_t packedIndex = NoArrayIndex);
double Target_Real(double target, int32_t slot);
void Target_Set(double target, int32_t slot, const ScriptValue& value, int32_t packedIndex = NoArrayIndex);
void Target_SetReal(double target, int32_t slot, double value, int32_t packedIndex = NoArrayIndex);
void Target_AddReal(double target, int32_t slot, double delta);

// A built-in variable of the instance a target number names; 0 when it reaches nothing.
HeldValue Target_GetBuiltin(double target, const GameLinkName& variable, int32_t packedIndex = NoArrayIndex);

// Built-in variables by their row (game_variable::...), on self.
HeldValue Builtin_Get(CInstance* self, const GameLinkName& variable, int32_t packedIndex = NoArrayIndex);
double Builtin_Real(CInstance* self, const GameLinkName& variable, int32_t packedIndex = NoArrayIndex);
void Builtin_Set(CInstance* self, const GameLinkName& variable, const ScriptValue& value,
                 int32_t packedIndex = NoArrayIndex);
void Builtin_SetReal(CInstance* self, const GameLinkName& variable, double value, int32_t packedIndex = NoArrayIndex);

// string(value) of a number: the runtime's text of it.
std::string Game_NumberText(double value);

// The frame of one compiled entry: its trace frame (name and current line) and its self and
// other. Entries call the engine through it so that each statement reads as one line.
class GameCode {
public:
    GameCode(CInstance* self, CInstance* other, const char* entryName) : self(self), other(other), m_frame(entryName) {}

    void Line(int32_t line) { m_frame.SetLine(line); }

    template <typename... Arguments>
    HeldValue Call(const GameLinkName& function, const Arguments&... arguments)
    {
        return Game_Call(self, other, function, arguments...);
    }
    template <typename... Arguments>
    HeldValue Run(GameScriptEntry script, const Arguments&... arguments)
    {
        return Game_RunScript(script, self, other, arguments...);
    }

    void ListAdd(const ScriptValue& list, double value) { Game_ListAdd(self, other, list, value); }
    double ListReal(const ScriptValue& list, double index) { return Game_ListReal(self, other, list, index); }

    ScriptValue& Var(int32_t slot) { return Self_Cell(self, slot); }
    double Real(int32_t slot) { return Cell_Real(Self_Cell(self, slot)); }
    bool True(int32_t slot) { return Cell_True(Self_Cell(self, slot)); }
    template <typename Value>
    void Set(int32_t slot, const Value& value)
    {
        Cell_Set(Self_Cell(self, slot), value);
    }

    HeldValue Builtin(const GameLinkName& variable, int32_t packedIndex = NoArrayIndex)
    {
        return Builtin_Get(self, variable, packedIndex);
    }
    double BuiltinReal(const GameLinkName& variable, int32_t packedIndex = NoArrayIndex)
    {
        return Builtin_Real(self, variable, packedIndex);
    }
    void SetBuiltin(const GameLinkName& variable, double value, int32_t packedIndex = NoArrayIndex)
    {
        Builtin_SetReal(self, variable, value, packedIndex);
    }

    // A with-block (WithBlock) rebinds them while its body runs.
    CInstance* self;
    CInstance* other;

private:
    ScriptTraceScope m_frame;
};
