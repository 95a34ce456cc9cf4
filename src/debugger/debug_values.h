#pragma once
// The record writers every debugger reply shares: a script value, an instance's record, and the
// blocks of locals, instance variables and globals.
#include <cstdint>

class CInstance;
class DebugReply;
class QMObjectBase;
struct ScriptValue;

// u32 kind word, then the payload its kind has (none for most kinds).
void Debug_WriteValue(DebugReply& reply, const ScriptValue& value);
// The built-in variables of one instance in their fixed order, then its instance variables.
void Debug_WriteInstance(DebugReply& reply, CInstance& instance);
// u32 count, then per set slot: s32 (200000 + slot), value.
void Debug_WriteLocals(DebugReply& reply, QMObjectBase* locals);
// u32 count, then per live variable: s32 (100000 + id), value.
void Debug_WriteInstanceVariables(DebugReply& reply, CInstance& instance);
// u32 count, then per set global slot: s32 slot, value.
void Debug_WriteGlobals(DebugReply& reply);
