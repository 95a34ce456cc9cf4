/*
 * Sets up the world that object-model scripts run in and holds handlers for number parsing,
 * instanceof and for-in. JS_RegisterBuiltins pairs each compiler-called name with a handler found
 * in four row tables and enters it in the function registry. JS_InitBuiltinObjects later builds
 * the Function prototype, the global object's own properties and the built-in families, in a fixed
 * order, because later steps read prototypes that earlier ones left in the state behind
 * JSRuntime_Get. The global side object is filled from the registry as it stands at that moment,
 * so registration has to come first. Handlers report errors by raising and returning early.
 */
#include "script/object/lib/global_object.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/console.h"
#include "core/constants.h"
#include "core/global_variables.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_number_text.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "script/bytecode/compiler_builtins.h"
#include "script/bytecode/for_in_iterator.h"
#include "script/object/builtin_objects.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/array_object.h"
#include "script/object/lib/builtin_families.h"
#include "script/object/lib/lib_support.h"
#include "script/object/lib/object_function.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"
#include "script/object/strings.h"

namespace {

// A call without arguments converts the undefined that JSLib_Arg supplies, so no count check is
// needed here.
void IsNaN(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    ScriptValue number = ScriptValue::MakeReal(0.0);
    JS_ToNumber(number, JSLib_Arg(count, arguments, 0));
    result.SetBool(std::isnan(number.real));
}

void IsFinite(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    ScriptValue number = ScriptValue::MakeReal(0.0);
    JS_ToNumber(number, JSLib_Arg(count, arguments, 0));
    result.SetBool(std::isfinite(number.real));
}

// parseInt and parseFloat skip these five only.
bool IsLeadingBlank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// The text of argument 0, or false after raising (or with a raise pending).
bool TextArgument(ScriptValue& text, const ScriptValue& argument, const char* failure)
{
    // Three outcomes: Done gives the text, Failed raises the caller's message here, and any other
    // code means a raise is already pending, so no second error is thrown over it. The caller
    // releases the text in every case.
    const int32_t code = JS_ToString(text, argument);
    if (code == JSResult::Failed)
        JS_ThrowTypeError(failure);
    return code == JSResult::Done;
}

// The second character is read only after a '0', so an empty text stops at its terminator.
bool StartsWithHexPrefix(const char* p) { return p[0] == '0' && (p[1] == 'x' || p[1] == 'X'); }

void NewArrayLiteral(ScriptValue& result, CInstance* self, CInstance* other, int32_t count, ScriptValue* arguments)
{
    JS_NewArrayLiteral(result, self, other, count, arguments);
}

// Searched last by HandlerNamed, which reads only the name and the handler of a row; the count
// that gets registered comes from kCompilerRows.
constexpr BuiltinRow kOwnRows[] = {
    {"@@instanceof@@", JS_InstanceOf, 2},
    {"@@NewArray@@", NewArrayLiteral, 0},
    {"@@ForInIterator@@", JS_NewForInIterator, 0},
};

// The compiler-called rows in their registration order, with their argument counts.
struct OrderedRow {
    // Compared with strcmp, so it must match the name in the owning table exactly, including the
    // "@@" marks and the case.
    const char* name;
    int32_t argumentCount;
};
// Registered from top to bottom, so moving a row changes the registration order. A new row also
// needs a handler of the same name in one of the tables HandlerNamed searches.
constexpr OrderedRow kCompilerRows[] = {
    {"$ERROR", 1},          {"ERROR", 1},
    {"testFailed", 1},      {"@@typeof@@", 1},
    {"@@new@@", 1},         {"@@delete@@", 1},
    {"@@try_hook@@", 2},    {"@@try_unhook@@", 0},
    {"@@throw@@", 1},       {"@@finish_catch@@", 0},
    {"@@finish_finally@@", 0}, {"@@script_ref@@", 0},
    {"@@instanceof@@", 2},  {"@@This@@", 0},
    {"@@Other@@", 0},       {"@@GlobalScope@@", 0},
    {"@@NewKSLArray@@", 0}, {"@@NewArray@@", 0},
    {"@@NewObject@@", 0},   {"@@NewProperty@@", 0},
    {"@@ForInIterator@@", 0}, {"@@ForInIteratorGetNext@@", 0},
    {"@@ForInIteratorDelete@@", 0},
};

// A linear search through the tables in the order listed; the first match wins, so a name present
// in two tables takes the handler of the earlier one. Null when no table has it.
BuiltinHandler HandlerNamed(const char* name)
{
    const std::span<const BuiltinRow> owners[] = {JS_ExceptionBuiltinRows(), VM_CompilerBuiltinRows(),
                                                  JS_LiteralBuiltinRows(), kOwnRows};
    for (const std::span<const BuiltinRow>& rows : owners)
        for (const BuiltinRow& row : rows)
            if (std::strcmp(row.name, name) == 0)
                return row.handler;
    return nullptr;
}

// Null when there is no global object yet. A variable list that is already there is kept, so
// repeated calls do not lose properties.
QMObjectBase* GlobalObject()
{
    QMObjectBase* global = GlobalVar_Object();
    // A global object recycled from an earlier pass may lack the named list of the object model.
    if (global && !global->m_variables)
        global->m_variables = new CVariableList();
    return global;
}

// Copies the runner's names onto one object: functions as native function objects, constants as
// values, and global variables as accessors. The rows are read once, so a function registered
// after this call does not appear on it.
QMObjectBase* MakeGlobalSideObject()
{
    QMObjectBase* side = JS_NewOrdinaryObject();
    const int32_t rows = Code_Function_Count();
    for (int32_t i = 0; i < rows; ++i) {
        // Reset on each pass, so a row that Code_Function_GetInfo does not fill in is skipped
        // instead of reusing the previous function's handler.
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t argumentCount = 0;
        Code_Function_GetInfo(i, row, handler, argumentCount);
        if (row && handler)
            side->SetPropertyObject(row->name, JS_NewCppFunction(handler, argumentCount, false), JSFlags::Listed);
    }
    const int32_t constants = Code_Constant_Count();
    for (int32_t i = 0; i < constants; ++i) {
        const char* name = Code_Constant_NameAt(i);
        const ScriptValue* value = Code_Constant_ValueAt(i);
        // The constant "global" is left out because JS_InitGlobals stores the global object itself
        // under that name.
        if (name && value && std::strcmp(name, "global") != 0)
            side->SetPropertyValue(name, *value, JSFlags::Listed);
    }
    const int32_t variables = BuiltinVariable_Count();
    for (int32_t i = 0; i < variables; ++i) {
        // Variables get an accessor made from their getter and setter, not a value read now, which
        // would freeze them at set-up time.
        const BuiltinVariable* row = BuiltinVariable_Row(i);
        if (row && row->name && JS_IsGlobalBuiltinVariableName(row->name))
            side->SetPropertyObject(row->name, JS_NewNativeAccessor(row->getter, row->setter), JSFlags::Listed);
    }
    return side;
}

}  // namespace

// A name without a handler is reported on the console and skipped; the remaining rows are still
// registered.
void JS_RegisterBuiltins()
{
    for (const OrderedRow& row : kCompilerRows) {
        BuiltinHandler handler = HandlerNamed(row.name);
        if (!handler) {
            DebugConsole.Output("The object runtime has no handler for %s\n", row.name);
            continue;
        }
        Code_Function_Register(row.name, handler, row.argumentCount);
    }
}

// Must run before the other families, since the native functions they create take their prototype
// from the functionPrototype set here. The prototype itself is made with a null parent.
void JS_InitFunction()
{
    JSRuntimeState& state = JSRuntime_Get();
    QMObjectBase* prototype = JSLib_NewPrototype("[[Function]]", nullptr);
    // Its own methods are functions too: they inherit from it, so it is the Function prototype first.
    state.functionPrototype = prototype;
    JSLib_AddMethod(prototype, "toString", JS_Function_ToString, 0, JSFlags::Method);
    JSLib_AddMethod(prototype, "apply", JS_Function_Apply, 1, JSFlags::Method);
    JSLib_AddMethod(prototype, "call", JS_Function_Call, 1, JSFlags::Method);
    // Exists by name only: calling bind raises a ReferenceError.
    JSLib_AddMethod(prototype, "bind", JS_Unimplemented, 0, JSFlags::Method);
    // The prototype comes from JSLib_NewPrototype, not JS_NewCppFunction, so its call pointer and
    // length are written by hand to make it callable.
    prototype->SetPropertyPointer("[[Call_Cpp]]", reinterpret_cast<void*>(&JSLib_DoNothing), 0);
    prototype->SetPropertyReal("length", 0, 0);
    // Calling or constructing Function runs JSLib_DoNothing, so no function is built from source
    // text and the result stays as the caller passed it.
    QMObjectBase* constructor = JSLib_NewConstructor(JSLib_DoNothing, JSLib_DoNothing, 0, prototype, JSFlags::Method, 0);
    JSLib_SetGlobal("Function", constructor);
}

// Does nothing without a global object, in which case globalSideObject is not set either.
void JS_InitGlobals()
{
    QMObjectBase* global = GlobalObject();
    if (!global)
        return;
    // Flags 0 make these three read-only and hide them from for-in loops.
    global->SetPropertyValue("undefined", ScriptValue::MakeUndefined(), 0);
    global->SetPropertyReal("NaN", JS_NaN(), 0);
    global->SetPropertyReal("Infinity", std::numeric_limits<double>::infinity(), 0);
    JSLib_AddMethod(global, "isNaN", IsNaN, 0, JSFlags::Method);
    JSLib_AddMethod(global, "isFinite", IsFinite, 0, JSFlags::Method);
    JSLib_AddMethod(global, "parseInt", JS_ParseInt, 0, JSFlags::Method);
    JSLib_AddMethod(global, "parseFloat", JS_ParseFloat, 0, JSFlags::Method);
    for (const char* name : {"decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent"})
        JSLib_AddMethod(global, name, JS_Unimplemented, 0, JSFlags::Method);
    // The global object is not made by JSLib_NewPrototype, so the internal properties that the
    // object model looks up by name are added here one by one.
    global->SetPropertyNull("[[Prototype]]", 0);
    global->SetPropertyString("[[Class]]", "Object", 0);
    global->SetPropertyBool("[[Extensible]]", true, 0);
    global->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultGetOwnProperty), 0);
    global->SetPropertyPointer("[[Delete]]", reinterpret_cast<void*>(&JS_DefaultDelete), 0);
    global->SetPropertyPointer("[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultDefineOwnProperty), 0);
    QMObjectBase* side = MakeGlobalSideObject();
    JSRuntime_Get().globalSideObject = side;
    global->SetPropertyObject("cl", side, JSFlags::Listed);
    // The global object holds itself, so global.global gives the same object again.
    global->SetPropertyObject("global", global, JSFlags::Listed);
    // Names the global object lacks are looked up on the side object next.
    global->m_nextScope = side;
    // Ends the scope chain: a name missing from both objects is not searched for any further.
    side->m_nextScope = nullptr;
}

// The order matters. JS_InitError and JS_InitRegExp read objectPrototype from the runtime state,
// so they have to stay behind the step that sets it.
void JS_InitBuiltinObjects()
{
    // Called for its side effect: the variable list must exist before JS_InitFunction stores
    // "Function" on the global object.
    GlobalObject();
    JS_InitFunction();
    JS_InitGlobals();
    JS_InitObject();
    JS_InitArray();
    JS_InitString();
    JS_InitMath();
    JS_InitBoolean();
    JS_InitError();
    JS_InitNumber();
    JS_InitDate();
    JS_InitRegExp();
    JS_InitJSON();
}

// Skips blanks, takes one sign, settles the radix, then reads digits up to the first character
// that is not one. For "  -0x1F" without a radix, the prefix turns radix 0 into 16, the digits
// give 31 and the answer is -31.
void JS_ParseInt(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count < 1) {
        result.SetReal(JS_NaN());
        return;
    }
    ScriptValue text = ScriptValue::MakeUnset();
    // On failure an error is raised or pending, so the result is left untouched.
    if (!TextArgument(text, arguments[0], "parseInt expects a string as the first argument")) {
        text.Release();
        return;
    }
    const char* p = ScriptValue_GetText(text);
    p = p ? p : "";
    while (IsLeadingBlank(*p)) ++p;
    // Only one sign is taken: in "--5" the second '-' is no digit, and the answer is NaN.
    int32_t sign = 1;
    if (*p == '-' || *p == '+') {
        sign = *p == '-' ? -1 : 1;
        ++p;
    }
    ScriptValue radixValue = ScriptValue::MakeReal(0.0);
    JS_ToInt32(radixValue, JSLib_Arg(count, arguments, 1));
    int32_t radix = static_cast<int32_t>(radixValue.real);
    double answer = JS_NaN();
    // Any other radix, such as 1 or 37, keeps the NaN set above.
    if (radix == 0 || (radix >= 2 && radix <= 36)) {
        // The prefix is skipped only for radix 16 or 0. With an explicit radix 10, "0x1F" stops at
        // the 'x' and gives 0.
        if (radix == 16 && StartsWithHexPrefix(p)) {
            p += 2;
        } else if (radix == 0) {
            radix = 10;
            if (StartsWithHexPrefix(p)) {
                radix = 16;
                p += 2;
            }
        }
        // At least one digit is required, so an empty text or a bare "0x" stays NaN. The cast
        // keeps bytes above 127 from turning negative.
        if (JS_IsDigitInRadix(static_cast<unsigned char>(*p), radix)) {
            // Accumulated in 32 bits, wrapping as the original's integer does.
            uint32_t value = 0;
            // In radix 10, "42" goes 0, 4, 42, while "4294967301" wraps to 5.
            for (; JS_IsDigitInRadix(static_cast<unsigned char>(*p), radix); ++p)
                value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(JS_DigitValue(static_cast<unsigned char>(*p), radix));
            answer = sign * static_cast<double>(static_cast<int32_t>(value));
        }
    }
    // Released only now because p points into this text.
    text.Release();
    result.SetReal(answer);
}

void JS_ParseFloat(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count < 1) {
        result.SetReal(JS_NaN());
        return;
    }
    ScriptValue text = ScriptValue::MakeUnset();
    if (!TextArgument(text, arguments[0], "parseFloat expects a string as the first argument")) {
        text.Release();
        return;
    }
    const char* p = ScriptValue_GetText(text);
    p = p ? p : "";
    while (IsLeadingBlank(*p)) ++p;
    double value = 0.0;
    // The scan returns where it stopped. Returning p itself means no number was read, which gives
    // NaN; text after a number is ignored.
    const char* end = Number_ScanDecimal(p, value);
    text.Release();
    result.SetReal(end == p || std::isinf(value) ? JS_NaN() : value);
}

// The result is written only once both operands are known to exist. The test itself is left to the
// right-hand object's [[HasInstance]] operation.
void JS_InstanceOf(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    const ScriptValue& rhs = JSLib_Arg(count, arguments, 0);
    const ScriptValue& lhs = JSLib_Arg(count, arguments, 1);
    // An unset operand is a name that does not exist, which is a ReferenceError and not a
    // TypeError; the left side is checked first.
    if (lhs.Is(ValueKind::Unset)) {
        JS_ThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if (rhs.Is(ValueKind::Unset)) {
        JS_ThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    // The default for the paths below that return without an answer of 1, among them an object
    // value with a null pointer.
    result.SetBool(false);
    if (!rhs.Is(ValueKind::Object)) {
        JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    if (!rhs.object)
        return;
    ScriptValue hasInstance = ScriptValue::MakeUnset();
    JS_GetProperty(rhs.object, hasInstance, "[[HasInstance]]");
    // Kind and pointer are read out before Release, because hasInstance must not be used after it.
    const bool isPointer = hasInstance.Is(ValueKind::Pointer);
    void* operation = isPointer ? hasInstance.pointer : nullptr;
    hasInstance.Release();
    // Message (2) means that the property is missing or no pointer, message (1) that it is a null
    // pointer.
    if (!isPointer) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    if (!operation) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    // The operation answers 1 for an instance and 2 for a left side that is no object; anything
    // else leaves false in place.
    const int32_t answer = reinterpret_cast<JSHasInstanceOp>(operation)(rhs.object, lhs);
    if (answer == 2)
        JS_ThrowTypeError("Left-hand side of instanceof is not an object");
    else if (answer == 1)
        result.SetBool(true);
}

void JS_NewForInIterator(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    const ScriptValue& value = JSLib_Arg(count, arguments, 0);
    if (value.Is(ValueKind::Undefined) || value.Is(ValueKind::Null)) {
        result.SetUndefined();
        return;
    }
    ScriptValue object = ScriptValue::MakeUndefined();
    // Done alone is not enough: the iterator needs a real object, so the kind and the pointer are
    // checked as well.
    if (F_JS_ToObject(object, value) != JSResult::Done || !object.Is(ValueKind::Object) || !object.object) {
        object.Release();
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    // Created on the heap and handed over through the result; it must outlive this call, so it is
    // not deleted here.
    auto* iterator = new ForInIterator(object.object, 1);
    iterator->walkPrototypes = true;
    // Lets go of what the result held before its fields are overwritten by hand.
    result.Release();
    result.pointer = iterator;
    result.flags = 0;
    result.kindWord = ValueKind::Iterator;
}
