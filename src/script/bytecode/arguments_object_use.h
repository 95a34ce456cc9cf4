#pragma once
// Whether an object-model call of a script function must make the function's arguments object.
// The object lies in slot 0 of the call's locals; only code that reads that slot, code that
// makes functions (their code reaches the slot from one scope further in) and a connected
// debugger (which shows the frame's locals) can ever see it.

class CCode;

// Whether the code can see the arguments object of its call: it reads or writes local slot 0
// (through any scope that reaches the frame's own locals, or an instance taken from the stack),
// reads or writes its own arguments by depth 0, or calls "@@script_ref@@". Every instruction from
// the code's entry to the end of its buffer counts. Found once per buffer and kept there.
bool VM_CodeSeesArgumentsObject(CCode& code);

// Whether a call of the code makes the arguments object: when the code can see it, or while a
// debugger is connected.
bool VM_CallMakesArgumentsObject(CCode* code);
