#pragma once
// From a bytecode offset of a code object to the line of its source text, for error reports, the
// debugger and the memory log. A code object's position table pairs bytecode offsets with offsets
// into its source text (from the debug side file), in ascending order of bytecode offset.
//
// A line "#line NAME N" (after the first line of the text) makes the line after it line N of NAME.
#include <cstdint>
#include <string>

class VMBuffer;
struct RunningCodePosition;

struct SourcePair {
    int32_t bytecodeOffset = 0;
    int32_t sourceOffset = 0;
};

// The last pair whose bytecode offset is not above `bytecodeOffset`. False without a table, or
// when the first pair is already above it.
bool VM_FindSourcePos(const VMBuffer* positions, int32_t bytecodeOffset, SourcePair& pair);

// The line number of the pair's source offset in the text (from 1, or as a "#line" directive
// says), or -1 without a pair or text. When `name` is given it receives the directive's name
// ("" when no directive applies).
int32_t VM_GetSourceLine(const SourcePair* pair, const char* text, std::string* name);

// The text of the pair's line, up to a carriage return, the end of the text or 255 bytes;
// "<unknown source line>" without a pair.
std::string VM_GetSourceLineText(const SourcePair* pair, const char* text);

// The position of the instruction that the innermost interpreter run is executing, for the
// runtime error report: the code's name and, when it has a position table, the line, the
// "#line" name and the text of the line. False while no bytecode runs.
bool VM_RunningCodePosition(RunningCodePosition& position);
