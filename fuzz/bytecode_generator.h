/*
 * Turns input bytes into the text of one program. A reader hands out bytes, and the builder uses
 * them to pick instructions, appending each as a line of text and recording its effect on a list
 * of element types that stands for the run-time stack. Operators, stores and calls are chosen only
 * after a look at that list, so a line emitted without the matching change to the list makes every
 * later choice rest on wrong types. Blocks recurse for branches, loops and with-blocks, and share
 * one step budget.
 */
#pragma once
// The bytecode target's programs: the input is read as a list of choices from which a program is
// built in the assembler's text (pushes, conversions, arithmetic, comparisons, stores and reads of
// variables, calls of built-ins and of the script "scr", dups, forward branches, loops and
// with-blocks over the stack the program has built so far, now and then a raw word).
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_arithmetic.h"

namespace bytecode_fuzz {

// The only texts a program pushes.
constexpr const char* kGeneratedTexts[] = {"", "gel", "12.5", "true"};
constexpr size_t kGeneratedTextCount = sizeof kGeneratedTexts / sizeof kGeneratedTexts[0];

// Reading past the end gives 0 and never fails, so the builder needs no length checks of its own.
// The bytes are not copied and must outlive the object.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Lowest byte first: 01 02 00 00 gives 0x0201, which is 513. The cast before the shift keeps a
    // high fourth byte out of the sign bit of an int.
    uint32_t Word()
    {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) word |= uint32_t(Byte()) << (8 * i);
        return word;
    }
    uint64_t Long() { return uint64_t(Word()) | uint64_t(Word()) << 32; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Builds assembler text while keeping the element types the program has pushed.
class Generator {
public:
    explicit Generator(Choices& choices) : m_in(choices) {}

    // With empty input every byte is 0: the block adds nothing, 0 % 4 takes the returning branch,
    // and the program ends with push.i 0, conv.i.v, ret.v. The opening call and its popz.v cancel
    // out, so neither is recorded in m_stack.
    std::string Program()
    {
        Line("call.i game_end 0");
        Line("popz.v");
        Block(0);
        if (m_in.Byte() % 4 == 0) {
            Constant();
            MakeTopVariable();
            Line("ret.v");
        } else {
            Line("exit.i");
        }
        return m_text;
    }

private:
    // The + 1 drops the first character of the table's entry, because the callers write the dot
    // themselves. The type is an unchecked index into the table.
    static const char* Suffix(uint32_t type) { return kVMTypeSuffixes[type] + 1; }
    void Line(const std::string& line) { m_text += line + "\n"; }
    // The counter is never reset, so labels of nested and neighbouring blocks cannot clash within
    // a program.
    std::string Label() { return "l" + std::to_string(m_labels++); }

    void Push(uint32_t type) { m_stack.push_back(type); }
    // Brings the stack back to `height` elements.
    void DropTo(size_t height)
    {
        while (m_stack.size() > height) {
            Line(std::string("popz.") + Suffix(m_stack.back()));
            m_stack.pop_back();
        }
    }
    // The stack must not be empty, since back() is read at once. Callers test for an element or
    // push one first.
    void MakeTopVariable()
    {
        if (m_stack.back() == VMType::Variable)
            return;
        Line(std::string("conv.") + Suffix(m_stack.back()) + ".v");
        m_stack.back() = VMType::Variable;
    }

    // Adds exactly one element whichever case is taken; the branch and loop code depends on that
    // when it pops the condition's type.
    void Constant()
    {
        switch (m_in.Byte() % 6) {
        case 0: Line("push.i " + std::to_string(int32_t(m_in.Word()))); Push(VMType::Int); break;
        case 1: {
            double value;
            // Taking the value from raw bits also reaches infinities, NaNs and denormals.
            // Seventeen significant digits are enough to read any finite double back unchanged.
            const uint64_t bits = m_in.Long();
            std::memcpy(&value, &bits, sizeof value);
            char text[64];
            std::snprintf(text, sizeof text, "push.d %.17g", value);
            Line(text);
            Push(VMType::Double);
            break;
        }
        case 2: Line("push.l " + std::to_string(int64_t(m_in.Long()))); Push(VMType::Long); break;
        case 3: Line(std::string("push.s \"") + kGeneratedTexts[m_in.Byte() % kGeneratedTextCount] + "\""); Push(VMType::String); break;
        case 4: Line(m_in.Byte() % 2 ? "push.b true" : "push.b false"); Push(VMType::Bool); break;
        default: Line("push.i.e " + std::to_string(int8_t(m_in.Byte()))); Push(VMType::Int); break;
        }
    }

    // Needs two elements. The top is the right operand and the one below it the left. Both give
    // way to a single result, whose type comes from the interpreter's own rule, so the list
    // follows it.
    void Binary()
    {
        // These two tables run in parallel: k = 2 gives "mul" for the text and VMOp::Mul for the
        // result type. A new operator goes at the same place in both, and the 11 below must grow
        // with them.
        static const char* const kOps[] = {"add", "sub", "mul", "div", "rem", "mod", "and", "or", "xor", "shl", "shr"};
        static const uint32_t kOpcodes[] = {VMOp::Add, VMOp::Sub, VMOp::Mul, VMOp::Div, VMOp::Rem, VMOp::Mod,
                                            VMOp::And, VMOp::Or,  VMOp::Xor, VMOp::Shl, VMOp::Shr};
        const size_t k = m_in.Byte() % 11;
        const uint32_t right = m_stack.back(), left = m_stack[m_stack.size() - 2];
        Line(std::string(kOps[k]) + "." + Suffix(right) + "." + Suffix(left));
        m_stack.pop_back();
        m_stack.back() = VM_BinaryResultType(kOpcodes[k], right, left);
    }

    // Emits nothing if the stack is too short or an argument is not a Variable. With Int below
    // Variable, "min" is dropped because its second look finds the Int. Otherwise the arguments
    // are replaced by one Variable, the result.
    void Call()
    {
        struct Function {
            const char* name;
            size_t arguments;
        };
        static const Function kFunctions[] = {
            {"abs", 1}, {"floor", 1}, {"sqrt", 1}, {"string", 1}, {"real", 1}, {"string_length", 1},
            {"string_copy", 3}, {"chr", 1}, {"ord", 1}, {"min", 2}, {"max", 2}, {"is_string", 1},
            {"ds_list_create", 0}, {"ds_list_add", 2}, {"ds_list_find_value", 2}, {"ds_map_create", 0},
            {"ds_map_add", 3}, {"scr", 1}, {"scr", 0},
        };
        const Function& f = kFunctions[m_in.Byte() % (sizeof kFunctions / sizeof kFunctions[0])];
        if (m_stack.size() < f.arguments)
            return;
        for (size_t i = 0; i < f.arguments; ++i)
            if (m_stack[m_stack.size() - 1 - i] != VMType::Variable)
                return;
        Line(std::string("call.i ") + f.name + " " + std::to_string(f.arguments));
        m_stack.resize(m_stack.size() - f.arguments);
        Push(VMType::Variable);
    }

    // Instructions that leave the stack higher or lower; blocks nest to `depth`.
    void Block(int depth)
    {
        const size_t height = m_stack.size();
        const int count = 1 + m_in.Byte() % 24;
        // m_lines is shared by all nesting levels, so a program takes at most 400 steps however
        // its blocks nest. It counts steps, not lines of text: one step may write several or none.
        for (int i = 0; i < count && !m_in.Empty() && m_lines++ < 400; ++i) {
            const uint8_t choice = m_in.Byte();
            // Both tests count from this block's starting height, so the operators and conversions
            // they guard leave an outer block's elements alone. At height 3 with 4 elements, any
            // holds and two does not.
            const bool any = m_stack.size() > height;
            const bool two = m_stack.size() >= height + 2;
            switch (choice % 16) {
            case 0: case 1: Constant(); break;
            case 2:
                if (any) {
                    static const uint32_t kTargets[] = {VMType::Double, VMType::Int, VMType::Long, VMType::Bool,
                                                        VMType::Variable, VMType::String};
                    const uint32_t to = kTargets[m_in.Byte() % 6];
                    // The line is written before the list changes because it names the old type.
                    // Source and target are not compared, so int to int and text to number both
                    // occur.
                    Line(std::string("conv.") + Suffix(m_stack.back()) + "." + Suffix(to));
                    m_stack.back() = to;
                }
                break;
            case 3: case 4: if (two) Binary(); break;
            case 5:
                if (two) {
                    static const char* const kKinds[] = {"lt", "le", "eq", "ne", "ge", "gt"};
                    const uint32_t right = m_stack.back(), left = m_stack[m_stack.size() - 2];
                    Line(std::string("set.") + Suffix(right) + "." + Suffix(left) + " " + kKinds[m_in.Byte() % 6]);
                    m_stack.pop_back();
                    m_stack.back() = VMType::Bool;
                }
                break;
            case 6: if (any) { Line(std::string("popz.") + Suffix(m_stack.back())); m_stack.pop_back(); } break;
            case 7: if (any) { Line(std::string("dup.") + Suffix(m_stack.back()) + " 0"); Push(m_stack.back()); } break;
            case 8:
                if (any) {
                    MakeTopVariable();
                    Line(std::string("pop.v.v ") + kScopes[m_in.Byte() % 3] + "." + kNames[m_in.Byte() % 3]);
                    m_stack.pop_back();
                }
                break;
            case 9:
                Line(std::string("push.v ") + kScopes[m_in.Byte() % 3] + "." + kNames[m_in.Byte() % 3]);
                Push(VMType::Variable);
                break;
            case 10: if (any) { MakeTopVariable(); Call(); } else { Call(); } break;
            case 11:
                if (depth < 4) {   // if (condition) { block }
                    Constant();
                    const std::string skip = Label();
                    Line(std::string(m_in.Byte() % 2 ? "bt " : "bf ") + skip);
                    // The branch consumes the condition, so its type goes before the inner height
                    // is measured. The drop then stands ahead of the label, where only the path
                    // that ran the block executes it.
                    m_stack.pop_back();
                    const size_t inner = m_stack.size();
                    Block(depth + 1);
                    DropTo(inner);
                    Line(skip + ":");
                }
                break;
            case 12:
                if (depth < 4) {   // a loop around a block, ended by the budget when nothing else ends it
                    const std::string top = Label();
                    Line(top + ":");
                    const size_t inner = m_stack.size();
                    Block(depth + 1);
                    // Leftovers are dropped inside the loop, before the condition is pushed;
                    // otherwise each pass would pile more on the stack.
                    DropTo(inner);
                    Constant();
                    Line(std::string(m_in.Byte() % 2 ? "bt " : "bf ") + top);
                    m_stack.pop_back();
                }
                break;
            case 13:
                if (depth < 4) {   // with (target) { block }, perhaps left by break
                    static const int32_t kWithTargets[] = {-1, -2, -3, -4, -5, -7, 0, 100000};
                    // The target is not recorded in m_stack because pushenv takes it straight
                    // away.
                    Line("push.i " + std::to_string(kWithTargets[m_in.Byte() % 8]));
                    const std::string end = Label(), body = Label(), after = Label();
                    Line("pushenv " + end);
                    Line(body + ":");
                    const size_t inner = m_stack.size();
                    Block(depth + 1);
                    DropTo(inner);
                    if (m_in.Byte() % 4 == 0) {
                        Line(".word 0xBBF00000");
                        // This jump lands beyond popenv, whereas the normal way out of the body
                        // falls through to it.
                        Line("b " + after);
                    }
                    Line(end + ":");
                    Line("popenv " + body);
                    Line(after + ":");
                }
                break;
            case 14:
                if (m_in.Byte() % 8 == 0) {   // a raw word: mostly code the check refuses
                    char text[32];
                    // m_stack is left as it was, whatever the word would do to the real stack.
                    std::snprintf(text, sizeof text, ".word 0x%08" PRIx32, m_in.Word());
                    Line(text);
                }
                break;
            default:
                if (any && m_stack.back() == VMType::Variable && m_in.Byte() % 8 == 0)
                    Line("exit.i");
                break;
            }
        }
        DropTo(height);
    }

    static constexpr const char* kScopes[] = {"self", "global", "local"};
    static constexpr const char* kNames[] = {"a", "b", "c"};

    Choices& m_in;
    std::string m_text;
    // Types of the elements, bottom first; the values themselves are not known here.
    std::vector<uint32_t> m_stack;
    int m_labels = 0;
    int m_lines = 0;
};

}  // namespace bytecode_fuzz
