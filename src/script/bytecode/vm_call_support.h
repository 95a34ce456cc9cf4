#pragma once
// The argument handling that calls from bytecode share: handlers read their arguments as an array
// of values, which needs 8-byte alignment, and leave their result in the arguments' place.
#include <cstdint>

struct ScriptValue;

// Arguments that follow a 4-byte element are moved down by 4 bytes (the caller made room).
// Answers the (aligned) arguments.
uint8_t* VM_AlignCallArguments(uint8_t* sp, int32_t argumentCount);
// Releases the arguments and leaves result in their place: in the cell of the last argument, or
// just below sp when there were none. Answers the new stack pointer.
uint8_t* VM_ReplaceCallArguments(uint8_t* sp, uint8_t* arguments, int32_t argumentCount, const ScriptValue& result);
// Releases the arguments (a call that raised an exception leaves no result).
void VM_ReleaseCallArguments(uint8_t* arguments, int32_t argumentCount);
