// The stack check made before code runs: a table of code it must refuse (with the fault it names)
// and of the shapes that correct code takes, which it must accept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "script/bytecode/code_verifier.h"

using namespace vm_test;

namespace {

// These four texts must match what the verifier returns letter for letter, since the cases compare
// whole strings. Rewording a fault in the verifier means rewording it here too.
constexpr const char* kTypes = "an instruction takes from the stack what its types do not say lies there";
constexpr const char* kBranch = "a branch leads into the middle of an instruction or outside its code";
// Every path to an instruction must bring the same stack. A variable pushed before a branch back
// to word 0 breaks this: word 0 was first reached with an empty stack and is now reached with one
// variable on it.
constexpr const char* kMeet = "the stack differs where two paths meet";
constexpr const char* kDeep = "the stack grows deeper than code may take it";

// Gives the fault as text, or "" when the code is accepted. Asm counts in 4-byte words while the
// verifier takes a length and an entry in bytes, so callers multiply a word index by 4 before
// passing it as `entry`. `out` may stay null when only the fault matters.
std::string Verify(const Asm& a, uint32_t entry = 0, VMVerifiedCode* out = nullptr)
{
    return VM_VerifyCode(reinterpret_cast<const uint8_t*>(a.words.data()), uint32_t(4 * a.words.size()), entry, false,
                         out);
}

// The shortest way to a true variable: a double constant turned into one by conv. It returns the
// same Asm, so further instructions can be chained onto it.
Asm& PushVar(Asm& a) { return a.PushD(1).Conv(VMType::Double, VMType::Variable); }

struct Case {
    const char* name;
    std::function<void(Asm&)> code;
    const char* fault;   // "" when the code is sound
};

// A case expects either one exact fault or "", so code refused for another reason than the named
// one fails as well.
TEST(BytecodeVerifierTest, RefusesWhatWouldMisreadTheStackAndAcceptsCorrectShapes)
{
    // Four ints fill the room of one variable, so several cases have the right size and the wrong
    // type: counting bytes alone would let them through. Only reachable code is judged: a branch
    // to word -3 behind an exit is accepted, while the same branch as the first instruction is
    // refused. Branch targets are word indexes, which is how target 2 falls on the operand of the
    // push that starts at word 1.
    const std::vector<Case> cases = {
        {"ints popped as a variable",
         [](Asm& a) { a.PushShort(1).PushShort(0).PushShort(2).PushShort(1).PopZ(VMType::Variable); }, kTypes},
        {"ints added as variables",
         [](Asm& a) { a.PushShort(1).PushShort(0).PushShort(2).PushShort(1); a.PushShort(1).PushShort(0).PushShort(2).PushShort(1);
                      // Op takes the type of the right operand first, then the left. Both are
                      // named as variables here, though eight ints lie on the stack.
                      a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopZ(VMType::Variable); }, kTypes},
        {"a function value made of ints",
         [](Asm& a) { a.PushShort(1).PushShort(0).PushShort(2).PushShort(1).Word(VM_Word(VMOp::Call, VMType::Variable, 0, 0, kVMOneTypeBit)); },
         kTypes},
        {"a call with fewer arguments than it names", [](Asm& a) { PushVar(a).Call(3, 2).PopZ(VMType::Variable); }, kTypes},
        {"a variable split by a 4-byte pop", [](Asm& a) { PushVar(a).PopZ(VMType::Int).PopZ(VMType::Variable); }, kTypes},
        {"a double converted as a variable", [](Asm& a) { a.PushD(2).Conv(VMType::Variable, VMType::Double).PopZ(VMType::Double); }, kTypes},
        {"dup of ints as variables", [](Asm& a) { a.PushShort(1).PushShort(2).PushShort(3).PushShort(4).Dup(VMType::Variable, 0); }, kTypes},
        {"a variable copied by a dup of ints", [](Asm& a) { PushVar(a).Dup(VMType::Int, 3).PopZ(VMType::Variable).PopZ(VMType::Variable); }, kTypes},
        {"ret of a variable where an int lies", [](Asm& a) { a.PushShort(1).Ret(VMType::Variable); }, kTypes},
        {"popenv without a with-block", [](Asm& a) { a.PushShort(1).Branch(VMOp::PopEnv, 0); }, kTypes},
        {"a with-frame popped as an int",
         [](Asm& a) { a.PushShort(-1); int32_t e = a.BranchLater(VMOp::PushEnv); a.PopZ(VMType::Int); a.Patch(e, a.Here()); a.Exit(); }, kTypes},
        {"a branch into an operand word",
         [](Asm& a) { a.Branch(VMOp::Branch, 2); a.PushI(0x1234); a.Exit(); }, kBranch},
        {"a branch past the end", [](Asm& a) { a.Branch(VMOp::Branch, 5); a.Exit(); }, kBranch},
        {"a backward branch before the code", [](Asm& a) { a.Exit(); a.Branch(VMOp::Branch, -3); }, ""},
        {"a reachable backward branch before the code", [](Asm& a) { a.Branch(VMOp::Branch, -3); }, kBranch},
        {"a branch-form word without the branch bit",
         [](Asm& a) { a.Word(VM_BranchWord(VMOp::Branch, 40) & ~kVMBranchFormBit); a.Exit(); }, kBranch},
        {"paths that meet with different stacks",
         [](Asm& a) { a.PushB(true); int32_t j = a.BranchLater(VMOp::BranchTrue); PushVar(a); a.Patch(j, a.Here()); a.Exit(); }, kMeet},
        {"a loop that pushes on every turn", [](Asm& a) { PushVar(a); a.Branch(VMOp::Branch, 0); }, kMeet},
        {"with-blocks opened in a loop",
         [](Asm& a) { a.PushShort(-1).Word(VM_BranchWord(VMOp::PushEnv, 1)).PushShort(-1); a.Branch(VMOp::Branch, 1); }, kMeet},
        {"a stack doubled past the limit",
         [](Asm& a) { PushVar(a); for (int i = 0; i < 8; ++i) a.Dup(VMType::Variable, (1u << i) - 1);
                      // Dup copies its count plus one elements. The eight dups before this loop
                      // double one variable to 256, and each of these sixteen adds 256 more, which
                      // would make 4352 variables.
                      for (int i = 0; i < 16; ++i) a.Dup(VMType::Variable, 255);
                      a.Exit(); }, kDeep},
        {"a typed push without its constant", [](Asm& a) { a.Word(VM_Word(VMOp::Push, VMType::Double, 0, 0, kVMOneTypeBit)); },
         "an instruction has a form the interpreter does not run"},
        {"a local push whose type carries no id, last in its code",
         [](Asm& a) { a.Word(VM_Word(VMOp::PushLocal, VMType::Immediate, 0, 0, kVMOperandBit | kVMOneTypeBit)); },
         "an instruction has a form the interpreter does not run"},
        {"a global push whose type carries no id, its next instruction read as the id",
         [](Asm& a) { a.Word(VM_Word(VMOp::PushGlobal, 8, 0, 0, kVMOperandBit | kVMOneTypeBit)).PopZ(VMType::Variable).Exit(); },
         "an instruction has a form the interpreter does not run"},
        {"a built-in push whose type carries no id",
         [](Asm& a) { a.Word(VM_Word(VMOp::PushBuiltin, 12, 0, 0, kVMOperandBit | kVMOneTypeBit)); },
         "an instruction has a form the interpreter does not run"},
        {"local, global and built-in pushes with their ids",
         [](Asm& a) { a.PushLocal(kVMScriptVariableBase).PushGlobal(kVMScriptVariableBase).PushBuiltin(0);
                      a.PopZ(VMType::Variable).PopZ(VMType::Variable).PopZ(VMType::Variable).Exit(); }, ""},
        {"an instruction cut off by the end", [](Asm& a) { a.Word(VM_Word(VMOp::Push, VMType::Double, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(0); },
         "an instruction runs past the end of its code"},
        {"arithmetic, comparison and a call of a script",
         [](Asm& a) { a.PushI(2).PushD(3).Op(VMOp::Mul, VMType::Double, VMType::Int).Conv(VMType::Double, VMType::Variable);
                      // The comparison takes both variables and leaves a bool, so the pop after it
                      // has to name Bool.
                      PushVar(a).Set(VMType::Variable, VMType::Variable, VMCompare::Less).PopZ(VMType::Bool);
                      PushVar(a).Call(kFunctionIdScriptBase, 1).Ret(); }, ""},
        {"an integer division whose result is an int",
         [](Asm& a) { a.PushI(7).PushI(0).Op(VMOp::Div, VMType::Int, VMType::Int).PopZ(VMType::Int).Exit(); }, ""},
        {"an addition of strings", [](Asm& a) { a.PushS(0).PushS(1).Op(VMOp::Add, VMType::String, VMType::String).PopZ(VMType::String); }, ""},
        {"an array store: value, instance and index",
         [](Asm& a) { PushVar(a).PushShort(-1).PushI(3).PopV(0, kVMScriptVariableBase, VMType::Variable, 0).Exit(); }, ""},
        {"a loop that leaves the stack as it found it",
         [](Asm& a) { a.PushB(true); int32_t j = a.BranchLater(VMOp::BranchFalse); PushVar(a).PopZ(VMType::Variable); a.Branch(VMOp::Branch, 0);
                      // The branch back reaches word 0 with the stack empty again, as at the
                      // start, and the false branch leaves with it empty too. That is what lets
                      // both meetings pass.
                      a.Patch(j, a.Here()); a.Exit(); }, ""},
        {"a with-block left by break",
         [](Asm& a) { a.PushShort(-3); int32_t env = a.BranchLater(VMOp::PushEnv); const int32_t body = a.Here();
                      // The condition decides between two ways out of the block: the false branch
                      // goes to the closing popenv, the other path breaks out.
                      a.PushB(true); int32_t skip = a.BranchLater(VMOp::BranchFalse);
                      // This popenv belongs to the break path and takes the with-frame off before
                      // the branch out. Without it the frame would still lie on the stack at
                      // `out`, where the normal end of the block arrives without one.
                      a.Word(VM_BranchWord(VMOp::PopEnv, 0) | (0xF0u << 16)); int32_t out = a.BranchLater(VMOp::Branch);
                      // The skipped break and the jump of pushenv both land on the closing popenv,
                      // which leads back to the first word of the body. `out` is patched last, to
                      // the instruction after it.
                      a.Patch(skip, a.Here()); a.Patch(env, a.Here()); a.Branch(VMOp::PopEnv, body); a.Patch(out, a.Here()); a.Exit(); }, ""},
        {"an exchange of two variables", [](Asm& a) { PushVar(a); PushVar(a).Dup(VMType::Variable, 0x0111).PopZ(VMType::Variable).PopZ(VMType::Variable); }, ""},
        {"an array-index check with no index", [](Asm& a) { a.Word(VM_Word(VMOp::Break, VMType::Immediate, 0, 0xFFFF, 0xE0000000u)).Exit(); }, kTypes},
        {"an array-index check of a variable",
         [](Asm& a) { PushVar(a).Word(VM_Word(VMOp::Break, VMType::Immediate, 0, 0xFFFF, 0xE0000000u)).PopZ(VMType::Variable).Exit(); }, kTypes},
        {"an array-index check that leaves its int",
         [](Asm& a) { a.PushI(3).Word(VM_Word(VMOp::Break, VMType::Immediate, 0, 0xFFFF, 0xE0000000u)).PopZ(VMType::Int).Exit(); }, ""},
        {"a branch to the end of the code", [](Asm& a) { a.PushB(false); int32_t j = a.BranchLater(VMOp::BranchTrue); a.PushShort(1).PopZ(VMType::Int); a.Patch(j, a.Here()); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asm a;
        c.code(a);
        // A sound case expects "", so one comparison serves both kinds of case.
        EXPECT_EQ(Verify(a), c.fault);
    }
}

// Entries of functions declared inside a script start within its block: only the instructions
// from the entry on are the entry's, and a branch back into the script's part is refused.
TEST(BytecodeVerifierTest, AnEntryInsideABlockIsCheckedFromItsOwnFirstInstruction)
{
    Asm a;
    a.PushShort(1).PopZ(VMType::Variable);   // refused if it were reached: the function skips it
    // Here() is a word index; it is multiplied by 4 below to become the byte entry.
    const int32_t function = a.Here();
    PushVar(a).Ret();
    EXPECT_EQ(Verify(a, 4 * uint32_t(function)), "");
    // The same code from its first word does reach the variable pop over a lone int, so the entry
    // alone decides the outcome.
    EXPECT_EQ(Verify(a, 0), kTypes);

    Asm back;
    back.Exit();
    const int32_t inner = back.Here();
    // Word 0 holds a whole instruction, yet it lies before the entry at word 1, so it counts as
    // outside the entry's code.
    back.Branch(VMOp::Branch, 0);
    EXPECT_EQ(Verify(back, 4 * uint32_t(inner)), kBranch);
}

// A run that ends with something other than a variable on top gives no result.
TEST(BytecodeVerifierTest, TheResultIsTakenOnlyWhereAVariableLiesOnTop)
{
    Asm a;
    PushVar(a);                                   // 0, 1: push.d, conv
    a.PushShort(-1);                              // 2
    const int32_t env = a.BranchLater(VMOp::PushEnv);   // 3
    a.Exit();                                     // 4: exit inside the block, a with-frame on top
    a.Patch(env, a.Here());
    a.Branch(VMOp::PopEnv, env + 1);              // 5
    a.Exit();                                     // 6: the variable on top
    VMVerifiedCode out;
    // The flags below are read only if the code was accepted.
    ASSERT_EQ(Verify(a, 0, &out), "");
    // Instructions are counted, not words: push.d is one instruction although its constant takes
    // further words.
    ASSERT_EQ(out.instructionCount, 7);
    // One flag for each instruction. Instruction 2 has the variable on top as well but does not
    // end the run, so its flag stays 0; the exit at 4 has the with-frame on top.
    EXPECT_EQ(out.valueOnTop, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 1}));
}

}  // namespace

namespace {

class VMVerifiedRunTest : public VMFixture {};

TEST_F(VMVerifiedRunTest, ExitInsideAWithBlockLeavesTheResultAlone)
{
    Asm a;
    // This variable holds 1 and the run starts with a result of -2, so a result wrongly taken from
    // beneath the with-frame would show as 1.
    PushVar(a).PushShort(-1);
    const int32_t env = a.BranchLater(VMOp::PushEnv);
    a.Exit();
    a.Patch(env, a.Here());
    a.Branch(VMOp::PopEnv, env + 1);
    const ScriptValue result = Run(Add(a), {}, ScriptValue::MakeReal(-2));
    EXPECT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, -2.0);
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace
