#pragma once
// Arrays of the script-object runtime. An Array is an ordinary object of class "Array" whose slot
// 1 holds the element store: an object with dense cells, its slot count the length and its
// capacity the cells allocated. An unset cell is a missing element (a hole). "length" is an
// accessor over the store. Element writes grow the cells by half again, refusing any size whose
// cells would pass 32 bits of bytes.
#include <cstdint>

class CInstance;
class QMObjectBase;
struct ScriptValue;

// The most cells an element store may hold: their bytes must fit in 32 bits.
constexpr uint64_t kArrayCellLimit = 0xFFFFFFFFull / 16;

// A new Array whose store has n missing elements (n at most kArrayCellLimit).
QMObjectBase* JS_Array_New(uint32_t n);
// The built-in form: result := a new Array of `n` missing elements.
void JS_Array_Create(ScriptValue& result, CInstance* self, CInstance* other, int32_t n, ScriptValue* arguments);
// "@@NewArray@@": a new Array holding the arguments (flags 7).
void JS_NewArrayLiteral(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                        ScriptValue* arguments);
// The Array constructor, called or constructed.
void JS_Array_Construct(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                        ScriptValue* arguments);

// The element store of an object of class "Array", or null.
QMObjectBase* JS_Array_Store(QMObjectBase* array);
// Writes the element (flags 6), growing the store; false after raising RangeError
// "Unable to resize array".
bool JS_Array_SetElement(QMObjectBase* store, uint32_t index, const ScriptValue& value);
// Writes the element of an Array at a real index that is a whole number from 0 to 2^32 - 1;
// otherwise (or when the write fails) keeps the value in a named node keyed by the index value.
bool JS_Array_DefineIndexed(const ScriptValue& arrayValue, const ScriptValue& index, const ScriptValue& value);
// [[Put]] of Arrays: an all-digit name writes the element, "length" resizes the store, any other
// name is defined as an own property.
void JS_Array_PutByName(QMObjectBase* object, const ScriptValue& value, const char* name);
// Writes the value at the store's length with the given flags.
void JS_Array_Append(QMObjectBase* array, const ScriptValue& value, uint32_t flags);
// Makes the store hold exactly n elements (the "length" setter); false after raising RangeError
// "Unable to resize array" for a length whose cells pass the limit (nothing is allocated then).
bool JS_Array_SetLength(QMObjectBase* array, uint32_t n);

void JS_Array_GetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name);
int32_t JS_Array_DefineOwnProperty(QMObjectBase* object, const char* name, const ScriptValue& desc, bool throwFlag);

// The Array prototype's methods that work through property access (join, push, splice, ...), and
// those that work on the store (search, iteration, sort): registered by JS_InitArray.
void JS_Array_AddAccessMethods(QMObjectBase* prototype);
void JS_Array_AddStoreMethods(QMObjectBase* prototype);
