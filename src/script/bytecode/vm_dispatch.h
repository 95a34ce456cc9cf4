#pragma once
// The dispatch loop: runs a context's decoded instructions until the entry after the last one,
// jumping from instruction to instruction (computed goto) instead of calling through a table. The
// most frequent shapes (pushes of constants, locals and arguments, stores to locals, real
// arithmetic and comparison, branches, script and built-in calls, the object model's calls of
// function values) run inline; any other instruction, and any of those whose operands are not of
// the usual kind, runs through its handler, which also reports every error.
// Both give the same results, stack and messages.
#include <cstdint>

#include "script/vm_buffer.h"

struct VMContext;

namespace VMForm {
constexpr uint8_t End = 0;                 // the entry after the last instruction
constexpr uint8_t Handler = 1;             // run through its handler
constexpr uint8_t PushShort = 2;           // push.i; detail: the immediate
constexpr uint8_t PushWord = 3;            // push of an int, float or bool constant; detail: an int's value
constexpr uint8_t PushDouble = 4;          // push of a double or int64 constant
constexpr uint8_t PushLocal = 5;           // push.l.v or push.v local; detail: the slot
constexpr uint8_t PushArgument = 6;        // push.b.v of argument0 to argument15; detail: the number
constexpr uint8_t PopLocal = 7;            // pop.v.v local without an index; detail: the slot
// Arithmetic: add, sub, mul, div, rem and mod (object-model words: add, sub and mul only).
constexpr uint8_t ArithmeticVariable = 8;  // of a variable and a variable; detail: the opcode
constexpr uint8_t ArithmeticInt = 9;       // of a variable and an int; detail: the opcode
constexpr uint8_t CompareVariable = 10;    // set of a variable and a variable; detail: the kind as run
constexpr uint8_t CompareInt = 11;         // set of a variable and an int; detail: the kind as run
constexpr uint8_t Branch = 12;             // b; detail: the target instruction
constexpr uint8_t BranchTrue = 13;         // bt
constexpr uint8_t BranchFalse = 14;        // bf
// Groups, the form of their first instruction: two pushes of a local, an argument or an int
// constant, then the instruction that takes both. When both pushes give reals the group runs at
// once, without the pushes; otherwise its first instruction runs by its own form (`single`) and
// the rest one by one, so a branch into the middle of a group finds each instruction as it is.
constexpr uint8_t PairArithmetic = 15;       // push, push, add/sub/mul
constexpr uint8_t PairArithmeticStore = 16;  // push, push, add/sub/mul, pop to a local
constexpr uint8_t PairCompareBranch = 17;    // push, push, set, bt/bf
// Script calls and returns: the same work as their handlers, with a dispatch of their own.
constexpr uint8_t CallScript = 18;           // call.i of a script; detail: the script number
constexpr uint8_t ReturnVariable = 19;       // ret.v
// The groups above whose second push is an int constant: it is read from its detail at once. (A
// double constant's group takes the forms above: its value is read from the code.)
constexpr uint8_t PairArithmeticConstant = 20;
constexpr uint8_t PairArithmeticStoreConstant = 21;
constexpr uint8_t PairCompareBranchConstant = 22;
constexpr uint8_t ArithmeticDouble = 23;     // arithmetic of a variable and a double; detail: the opcode
// A push of an int or double constant, then the arithmetic that takes it with the variable below.
constexpr uint8_t ConstantArithmetic = 24;
// push.l.v of a local, push.s of a constant, add.s.v, pop.v.v to the same local: a text the local
// alone holds takes the constant at its end, in place.
constexpr uint8_t AppendToLocal = 25;
constexpr uint8_t ConvertToInt = 26;         // conv.v.i of a real
constexpr uint8_t ConvertIntToVariable = 27; // conv.i.v
// push.v / pop.v.v of an element of a local array, the index taken from the stack; detail: the slot
constexpr uint8_t PushLocalElement = 28;
constexpr uint8_t PopLocalElement = 29;
constexpr uint8_t PopDiscard = 30;          // popz.v
// Groups: push.l.v of a real local, conv.v.i, then the push or pop of a local array's element
// that takes the index.
constexpr uint8_t ReadElementByLocal = 31;
constexpr uint8_t WriteElementByLocal = 32;
// call.i of a built-in (of 4 arguments or more); detail: the built-in table's generation its row was
// found at (0: none found; its handler runs the call)
constexpr uint8_t CallBuiltin = 33;
// b to a compare-and-branch group (a loop's way back to its condition): the group runs at once
// when both its pushes give reals, both branches counting; detail: the group's first instruction.
constexpr uint8_t BranchToCompare = 34;
// The groups above whose pushes are both of locals, or of a local and an int constant, and whose
// result is stored to a local: the commonest shapes of a loop's counter and sums.
constexpr uint8_t LocalsArithmeticStore = 35;          // push.l.v, push.l.v, arithmetic, pop to a local
constexpr uint8_t LocalConstantArithmeticStore = 36;   // push.l.v, int constant, arithmetic, pop to a local
constexpr uint8_t ConvertDoubleToVariable = 37; // conv.d.v
// push.v / pop.v.v of an object value's property by variable id (the object model's quick forms,
// run while object-model mode is on); detail: the id
constexpr uint8_t PushObjectProperty = 38;
constexpr uint8_t PopObjectProperty = 39;
// call.v in object-model mode: a function value whose script enters the direct way (vm_dispatch.cpp)
constexpr uint8_t CallFunctionValue = 40;
// call.i of a built-in as CallBuiltin, with 0, 1, 2 or 3 arguments
constexpr uint8_t CallBuiltin0 = 41;
constexpr uint8_t CallBuiltin1 = 42;
constexpr uint8_t CallBuiltin2 = 43;
constexpr uint8_t CallBuiltin3 = 44;
// Groups ending a script: a push of a local or an argument, or real arithmetic of a variable and a
// variable, then ret.v. Where the return leaves the frame the direct way, the value goes to the
// caller at once, without standing on the callee's stack first.
constexpr uint8_t ReturnPushed = 45;
constexpr uint8_t ReturnArithmetic = 46;
// pop.v.i / pop.v.d to a local without an index (an int or a double constant stored as a real);
// detail: the slot
constexpr uint8_t PopLocalNumber = 47;
// push.g.v or push.v global, and pop.v.v global, of a global without an index; detail: the slot
constexpr uint8_t PushGlobal = 48;
constexpr uint8_t PopGlobal = 49;
// Arithmetic of a variable and a variable (arithmeticVariable's), then pop.v.v to a local: reals
// stored at once; a text added to the text the local alone holds beside the stack's copy, appended
// in place. Anything else runs the two one by one.
constexpr uint8_t ArithmeticStoreLocal = 50;
// A run of 2, 3 or 4 pushes of locals (PushLocal instructions no group claims), as a call's
// arguments are pushed: every local plain or a text, pushed at once; otherwise the first push runs
// by its own form.
constexpr uint8_t PushLocals2 = 51;
constexpr uint8_t PushLocals3 = 52;
constexpr uint8_t PushLocals4 = 53;
// A pair-arithmetic group (of a variable and a variable or a constant) followed by ret.v: where
// the return leaves the frame the direct way, the result goes to the caller at once.
constexpr uint8_t PairArithmeticReturn = 54;
// The constant groups above whose first push is of an argument (a script's own parameter stepped
// or tested): push.b.v, an int constant, then add or sub (what it adds is kept with the push), or a
// compare and bt/bf.
constexpr uint8_t ArgumentArithmeticConstant = 55;
constexpr uint8_t ArgumentCompareBranchConstant = 56;
// PairArithmeticReturn of two locals (push.l.v, push.l.v, arithmetic, ret.v).
constexpr uint8_t LocalsArithmeticReturn = 57;
// Groups: conv.v.i of a real on the stack (an index the code computed), then the push or pop of a
// local array's element that takes it.
constexpr uint8_t ReadElementByStack = 58;
constexpr uint8_t WriteElementByStack = 59;
// A group: push.l.v of a local, the compare of the value below it with it (set.v.v), then bt/bf:
// a value the code just computed tested against a local (a sort's a[j - gap] > t).
constexpr uint8_t StackCompareLocalBranch = 60;
// Groups: push.l.v of a local that holds an object, then the quick form of a push or pop of its
// property (PushObjectProperty, PopObjectProperty): the object is read from the local itself.
constexpr uint8_t LocalObjectProperty = 61;
constexpr uint8_t StoreLocalObjectProperty = 62;
// A group: the push of an int constant, then conv.i.v (a constant argument): the real pushed at once.
constexpr uint8_t PushIntAsReal = 63;
// push.v / pop.v.v of an instance variable of self without an index (an event's own variables,
// kept outside the object model); detail: the slot
constexpr uint8_t PushSelf = 64;
constexpr uint8_t PopSelf = 65;
// A group: push.l.v (or push.b.v) of a variable, the push of a local, an argument or an int
// constant, the arithmetic that takes them, conv.v.i, then the push of a local array's element:
// the element at a computed index (a sort's a[j - gap], a scan's a[i - 1], a ring's a[r mod n])
// pushed at once.
constexpr uint8_t ComputedIndexElement = 66;
// A built-in call of one argument or more (CallBuiltin1 to CallBuiltin3, CallBuiltin), then popz.v:
// a result the popz.v would drop inline is dropped with the call.
constexpr uint8_t CallBuiltinDropped = 67;
// Groups: ComputedIndexElement's element, then what takes it, as the group that follows runs it:
// the compare with a local and bt/bf (StackCompareLocalBranch: a sort's a[j - gap] > t), or the
// store to a local array's element at a local's index (WriteElementByLocal: a[j] = a[j - gap]).
// The element never stands on the stack.
constexpr uint8_t ComputedIndexCompareBranch = 68;
constexpr uint8_t ComputedIndexElementCopy = 69;
// PairArithmetic of two locals (push.l.v, push.l.v, add/sub/mul, its result left pushed), the
// operands read from the frame's locals at once.
constexpr uint8_t LocalsArithmetic = 70;
// PairCompareBranchConstant whose first push is of a local (a loop's counter against its bound),
// and BranchToCompare where the group it lands on is that one: the local read from the frame at once,
// the constant kept as a real with the group's push (`addend`).
constexpr uint8_t LocalCompareBranchConstant = 71;
constexpr uint8_t BranchToLocalCompare = 72;
// LocalsArithmetic, then the arithmetic of the value below with its result and pop.v.v to a local
// (ArithmeticStoreLocal): a value just computed combined with two locals' arithmetic and stored
// (v = ds_grid_get(g, x, y) + x * y), all reals, without the pushes.
constexpr uint8_t StackLocalsArithmeticStore = 73;
// A run of pushes of locals (PushLocals3, PushLocals4) and the call of a built-in that runs no
// script code after it (BuiltinFunction::runsNoScript, as the table says when the forms are chosen):
// the run's texts lent to the call without their counts, the run and the call one step. LentCall3:
// three pushes, all the call's arguments, the result kept (a grid's get); LentCallDropped3 and 4:
// the same with the popz.v after the call (CallBuiltinDropped: a map's set, a grid cell's set);
// LentThenCall3: the call takes all but the first push, a value for after the call (a sum a map's
// find is added to). Where the call cannot be made that way (its row not marked as it runs, a
// local that is neither plain nor a text), the run's first push runs by its own form.
constexpr uint8_t LentCall3 = 74;
constexpr uint8_t LentCallDropped3 = 75;
constexpr uint8_t LentCallDropped4 = 76;
constexpr uint8_t LentThenCall3 = 77;
// Groups of two pushes of locals and the push of a constant (an int's, or a double's), the two
// arithmetic instructions that take them, then pop.v.v to a local, all reals, stored at once:
// push.l.v, push.l.v, the constant, its arithmetic, the arithmetic of the value below with that
// result, the pop (a += i * 3); or push.l.v, the constant, its arithmetic, push.l.v, the arithmetic
// of that result with the local, the pop (x = x * 0.5 + i). Anything else runs the first push by
// its own form.
constexpr uint8_t LocalsIntArithmeticStore = 78;
constexpr uint8_t LocalsDoubleArithmeticStore = 79;
constexpr uint8_t LocalIntThenLocalStore = 80;
constexpr uint8_t LocalDoubleThenLocalStore = 81;
// Groups moving a plain value between locals and local arrays' elements, all at once: push.l.v of
// a real index, conv.v.i, push.v of the element, pop.v.v to a local (v = a[i]); push.l.v, pop.v.v
// to a local (j = i); push.l.v of a value, push.l.v of a real index, conv.v.i, pop.v.v to the
// element (a[j] = v). Anything else runs the first push by its own form.
constexpr uint8_t ElementByLocalToLocal = 82;
constexpr uint8_t LocalToLocal = 83;
constexpr uint8_t LocalToElementByLocal = 84;
// PairCompareBranch of two locals (a loop's j >= gap), and BranchToCompare where the group it lands
// on is that one: the locals read from the frame at once.
constexpr uint8_t LocalsCompareBranch = 85;
constexpr uint8_t BranchToLocalsCompare = 86;
// ComputedIndexCompareBranch whose branch, where it goes on, reaches a ComputedIndexElementCopy of
// the same element (a sort's while a[j - gap] > t: a[j] = a[j - gap]): the element compared is the
// one copied, found once.
constexpr uint8_t ComputedIndexCompareThenCopy = 87;
// LentThenCall3 whose call's result the arithmetic with the push below takes and a pop to a local
// stores (ArithmeticStoreLocal: a sum a map's find is added to). Where the built-in's quick form
// answers and both operands are reals, nothing is pushed; otherwise LentThenCall3 runs.
constexpr uint8_t LentThenCallStore3 = 88;
// LocalConstantArithmeticStore whose arithmetic adds its int constant to the local it stores to,
// or subtracts it (a counter's step, i = i + 1): a real local stepped in place by what the step
// adds, kept as a real with the group's push (`addend`, negated for a subtraction).
constexpr uint8_t LocalConstantStep = 89;
// Groups of push.s of a string constant and conv.s.v (a constant text as a value): the record the
// pass keeps for the constant pushed with one more count (VM_CachedConstantString); then, in the
// second, set.v.v of the text below with it and bt/bf: the text below compared with the constant
// and given back, and the branch taken on the answer. Before the constant's first push (its record
// not made yet), or with anything but a text below the compare, push.s runs by its own form.
constexpr uint8_t PushConstantText = 90;
constexpr uint8_t ConstantTextCompareBranch = 91;
// popenv at the end of a with-block's body (not a break's way out) whose block visits its next
// instance of a snapshot: that instance becomes self and the body runs again. The first visit of
// a two-instance block's second instance and the block's end take the handler. detail: the body's
// first instruction.
constexpr uint8_t PopEnv = 92;
// push.v / pop.v.v of a built-in variable of self without an index (x, y, speed ...), self an
// instance: the row's getter or setter called at once; detail: the row. Outside the object model.
constexpr uint8_t PushSelfBuiltin = 93;
constexpr uint8_t PopSelfBuiltin = 94;
// push.v of a variable of self (PushSelf), an int constant, add or sub, pop.v.v to the same
// variable (an instance's counter, hits = hits + 1): a real the variable holds stepped in place by
// what the step adds, kept as a real with the group's push (`addend`, negated for a subtraction).
constexpr uint8_t SelfConstantStep = 95;
// add.i.i, sub.i.i, mul.i.i of two ints on the stack (the packed index of a[r, c]: the row times
// 32000 plus the column), the int result wrapping as the handler's does; detail: the opcode
constexpr uint8_t ArithmeticIntInt = 96;
// Groups of the packed index of a[r, c] as a compiler lays it out and the push or pop of a local
// array's element that takes it: push.l.v of the row's real local (then, or not, an int constant
// and add.i.v or sub.i.v), conv.v.i, the push of an int (the row's stride), mul.i.i, the same for
// the column, add.i.i, then push.v or pop.v.v of local.a[]. The index is worked out from the
// locals at once and nothing but the element (pushed) or the value (stored) stands on the stack;
// anything else runs the first push by its own form. The first push keeps (in `runTopSlot`)
// whether the row (bit 0) and the column (bit 1) have their constant.
constexpr uint8_t PackedIndexElement = 97;
constexpr uint8_t PackedIndexStore = 98;
// A group: push.l.v of a local, ComputedIndexElement's five instructions, add.v.v, pop.v.v to the
// same local (a count or a sum of elements, n = n + a[i - 65]): a real element added to the real
// local in place; anything else runs the first push by its own form.
constexpr uint8_t LocalPlusComputedElement = 99;
constexpr uint8_t Count = 100;
}  // namespace VMForm

// Gives each decoded instruction of a prepared buffer its form, its own form and its detail (after
// its handlers and instruction index are in place).
void VM_SelectForms(VMBuffer& buffer);

// Runs from the context's next instruction to the entry after the last one (a return into the
// caller's code goes on there). Answers the stack pointer; the context's mark and pc are those of
// the last instruction run, as after running each through its handler.
uint8_t* VM_RunInstructions(VMContext* context, uint8_t* sp);
