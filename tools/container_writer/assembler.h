#pragma once
// The bytecode assembler: code entries written in the bytecode listing's mnemonics become
// instruction words, with the variables and functions they name gathered for the VARI and FUNC
// chunks. One instruction per line; ';' starts a comment; "name:" binds a label.
//
//   mnemonic[.type[.type]] [operands]       types: d f i l b v s ds e (or a number 0-15)
//
//   push.d 2.5   push.i 7   push.l 9   push.b true   push.s "text"   push.e -3   (push a constant)
//   push.i.e 5                              push short: the immediate (bits 0-15) as an int
//   push.i @label                           the label's byte position in the entry (try blocks)
//   push.v self.x   push.g.v score   push.l.v i   push.b.v argument0
//   (as in the listing, "push.i", "push.l" and "push.b" with no further type are push of that type)
//   pop.v.i global.total   pop.v.v local.n[]   popz.v   dup.v 0   conv.i.v
//   add.i.v   sub.v.v ...   set.v.v lt|le|eq|ne|ge|gt|<kind>   neg.v   not.b
//   b label   bt label   bf label   pushenv label   popenv label     (or a word offset)
//   call.i show_debug_message 1     a call of a function by name with its argument count
//   call.i show_debug_message(argc=1)   the same, as the listing writes it
//   call.v 2                        a call of a function value (no operand)
//   ret.v   exit.i   pushv.v -9   popv.v.v -9   break.e 1
//   .word 0x15130000 ...            raw words, written as they are
//
// A variable reference is SCOPE.NAME, with "[]" after the name when an array index is popped:
// SCOPE is self, other, all, noone, global, local, stack (the instance is popped) or an instance
// code (0 and up an object, 100000 and up an instance id, negative a code). push.l, push.g and
// push.b take local, global and self when no scope is written. Each variable gets a slot in its
// class: global (scope global), local (scope local), built-in (a name listed as a built-in
// variable of the program) or instance (every other scope); the VARI records carry the class's
// scope code (-5, -7, -6, -1) and the slot (-6 for built-ins). Locals are numbered per entry, in
// the order the entry first names them, as a compiler numbers them: a local name gets one VARI
// record per slot it takes. A NAME written "#N" is the variable
// id N itself, with no VARI record (-13.#257: argument 1 of the scope one level out); written
// local.#N, it still counts as a local of its entry, in slot N - 100000, with no name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace container_writer {

struct BytecodeEntry {
    std::string name{};
    std::string source{};          // the assembly text
    uint16_t argumentCount = 0;

    bool operator==(const BytecodeEntry&) const = default;
};

struct BytecodeProgram {
    // 15 and later: entries with their counts and a bytecode block each, the VARI counts and the
    // FUNC local-variable list. Before 15: the old record layouts (write old words with .word).
    int formatVersion = 15;
    std::vector<BytecodeEntry> entries{};
    std::vector<std::string> builtinVariables{};
    // Instance variables given their slots first, in this order (an object-model game keeps the
    // names its runtime reserves in slots 0 and 1), before those the code names.
    std::vector<std::string> instanceVariables{};

    bool operator==(const BytecodeProgram&) const = default;
};

// Where a name is used: the instruction word `word` of entry `entry`.
struct CodeReference {
    uint32_t entry = 0;
    uint32_t word = 0;

    bool operator==(const CodeReference&) const = default;
};

struct AssembledVariable {
    std::string name;
    int32_t scope = -1;      // -5 global, -7 local, -6 built-in, -1 instance
    int32_t slot = 0;        // -6 for a built-in
    std::vector<CodeReference> references;   // in code order
};

struct AssembledFunction {
    std::string name;
    std::vector<CodeReference> references;
};

struct AssembledEntry {
    std::string name;
    std::vector<uint32_t> words;   // variable and function operands hold only their flag bits
    uint16_t argumentCount = 0;
    std::vector<std::string> localNames;   // the entry's locals, by slot
};

struct AssembledProgram {
    std::vector<AssembledEntry> entries;
    std::vector<AssembledVariable> variables;
    std::vector<AssembledFunction> functions;
    int32_t globalCount = 0;
    int32_t instanceCount = 0;
    int32_t localCount = 0;          // the most locals any entry has
};

// Gives a text its index in the container's string table.
using StringInterner = std::function<uint32_t(std::string_view text)>;

// False with "entry NAME line N: reason" in `error` for a line that does not assemble.
bool AssembleProgram(const BytecodeProgram& program, const StringInterner& strings, AssembledProgram& out,
                     std::string& error);

} // namespace container_writer
