#pragma once
// A run of bytecode (or of a code entry's source-position pairs) as the interpreter sees it. The
// words lie inside the game data, which outlives every buffer: a buffer never frees them. It owns
// only the tables that the bytecode loader's preparation builds for it.
#include <cstddef>
#include <cstdint>

struct BuiltinFunction;
class CCode;
struct ScriptValue;
struct VMContext;

// One instruction's handler: (instruction word, stack pointer, operand words, context) -> the new
// stack pointer. The VM stack holds elements of 4, 8 and 16 bytes packed together, so the stack
// pointer is a byte address, not a ScriptValue pointer (a value there may be only 4-byte aligned).
using VMInstructionHandler = uint8_t* (*)(uint32_t instruction, uint8_t* stack, const uint32_t* operand,
                                          VMContext* context);

// One instruction as the loop runs it, decoded once when the buffer is prepared.
struct VMDecodedInstruction {
    VMInstructionHandler handler;   // null in the entry after the last instruction
    const uint32_t* operand;        // the word after the instruction word
    uint32_t word;
    int32_t pc;                     // where the instruction starts
    int32_t next;                   // where the next one starts
    // The dispatch loop's inline form of the instruction (vm_dispatch.h; 0 in the entry after the
    // last instruction) and what that form needs: a branch's target instruction, a local's slot,
    // an argument's number, the built-in table's generation a built-in call's row was found at
    // (which the loop updates). `form` may be that of a group the instruction starts; `single` is
    // always the instruction's own.
    mutable int32_t detail;
    uint8_t form;
    uint8_t single;
    // This instruction's index plus one: the context's handlerIndex while it runs.
    int32_t nextIndex = 0;
    union {
        // A script call's last callee entered inline, known to enter the direct way; null before
        // the first. It stands only while its buffer's calleeGeneration is the process's code
        // generation (script_process.h), so the call need not look in the script table
        // (vm_dispatch.cpp).
        mutable const CCode* calleeCode = nullptr;
        // A built-in call's row, as the built-in table's generation in `detail` found it
        // (vm_dispatch.cpp).
        mutable const BuiltinFunction* builtinRow;
        // A branch's target instruction in the same table, the one its detail numbers (the end
        // entry for a target outside the code).
        const VMDecodedInstruction* branchTarget;
        // What the arithmetic of the group an argument's push starts adds to the argument: its int
        // constant, negated for a subtraction (x - c is x + -c in every case, signed zeros too); or
        // the constant a comparison's group compares it with.
        double addend;
        // The highest slot of a run of pushes of locals (PushLocals2 to PushLocals4), kept with
        // its first push.
        int32_t runTopSlot;
    };
};

class VMBuffer {
public:
    VMBuffer(uint8_t* data, int32_t size, int32_t localsCount, int32_t argumentCount)
        : size(size), localsCount(localsCount), argumentCount(argumentCount), data(data)
    {
    }
    // Frees the tables.
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    int32_t size;                 // in bytes
    int32_t localsCount;
    int32_t argumentCount;
    uint8_t* data;                // inside the game data (not owned), or ownedData
    // An aligned copy of code that lies at an address that is not a multiple of 4 in the game data
    // (memory-manager block): the prepared instructions read operand words in place.
    uint8_t* ownedData = nullptr;
    int32_t entry = 0;            // the byte offset of the first instruction that runs
    // One per instruction from the entry, and a last one without handler (memory-manager block).
    VMDecodedInstruction* instructions = nullptr;
    int32_t instructionCount = 0;
    int32_t* instructionIndex = nullptr;        // per 4-byte position, memory-manager block
    // Per instruction: whether a run that ends right after it leaves a value on top to take as its
    // result (memory-manager block).
    uint8_t* valueOnTop = nullptr;
    // Why the code was refused by the check made before it runs (null: it was not); refused code
    // has no handlers, so a run of it ends at once.
    const char* refusal = nullptr;
    // Whether the code can see the arguments object of an object-model call (1) or not (0); -1
    // until the first such call looks (VM_CodeSeesArgumentsObject).
    int8_t argumentsObjectUse = -1;
    // The code generation its script calls' remembered callees were found at; the first call
    // after the generation moved forgets them all.
    mutable uint32_t calleeGeneration = 0;
};
