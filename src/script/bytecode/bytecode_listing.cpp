/*
 * Turns bytecode into readable lines for the console and gives access to the listing switch, which
 * lives in the interpreter state. VM_ListBuffer walks a buffer from offset 0; each
 * VM_ListInstruction call builds one line, prints it and answers the offset where the next call
 * goes on. Names and texts of operands come from the function registry, the variable names and the
 * interpreter's host. The bytecode itself is only read.
 */
#include "script/bytecode/bytecode_listing.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/variable_access.h"
#include "core/variable_names.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/vm_buffer.h"

namespace {

// Columns count from the start of the line. The offset part takes 11 and each code byte two, so an
// 8-byte instruction ends at 27 and gets nine spaces, while a 12-byte one ends at 35 and still
// gets one.
constexpr size_t kMnemonicColumn = 36;
constexpr size_t kOperandColumn = 46;
// The column count of the layout takes every suffix as two characters (".ds" has three).
constexpr size_t kCountedSuffixWidth = 2;

uint64_t LoadLong(const uint8_t* p) { return uint64_t(VM_LoadWord(p)) | uint64_t(VM_LoadWord(p + 4)) << 32; }

void Append(std::string& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& line, const char* format, ...)
{
    // One call adds at most 511 characters. Longer text is cut, so a very long string constant
    // also loses its closing quote.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    line += text;
}

void PadTo(std::string& line, size_t column, size_t counted)
{
    // Without this test the unsigned subtraction would wrap for a line already past the column and
    // ask for a huge run of spaces.
    if (counted < column)
        line.append(column - counted, ' ');
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

// Reads only as many operand bytes as the type has (none for the immediate type).
void AppendOperand(std::string& line, const char* codeName, uint32_t word, const uint8_t* operand)
{
    const uint32_t type = VM_FirstType(word);
    const uint32_t value = kVMOperandSize[type] >= 4 ? VM_LoadWord(operand) : 0;
    switch (type) {
    case VMType::Double: {
        double number;
        const uint64_t bits = LoadLong(operand);
        std::memcpy(&number, &bits, sizeof number);
        Append(line, "%f", number);
        break;
    }
    case VMType::Float: {
        float number;
        // The operand's bits are reinterpreted, not converted: 0x3FC00000 lists as 1.500000.
        std::memcpy(&number, &value, sizeof number);
        Append(line, "%f", double(number));
        break;
    }
    case VMType::Int: {
        const int32_t id = static_cast<int32_t>(value);
        // Only a word with top byte 0xD9 has its int operand looked up as a function id. Script
        // ids and ids without a row are listed as numbers.
        const BuiltinFunction* row = (word >> 24) == 0xD9 && id < kFunctionIdScriptBase ? Code_Function_Row(id) : nullptr;
        if (row)
            Append(line, "%s", row->name);
        else
            Append(line, "%d", id);
        break;
    }
    case VMType::Long: Append(line, "%" PRId64, static_cast<int64_t>(LoadLong(operand))); break;
    case VMType::Bool: line += value == 1 ? "true" : "false"; break;
    case VMType::Variable:
        if (value & kVMVarInstanceInWord) {
            // The word's immediate holds the scope; the bias flag means that kFirstInstanceId was
            // taken off an instance id and must be added back before the lookup.
            int32_t scope = VM_Immediate(word);
            if (value & kVMVarInstanceIdBias)
                scope += kFirstInstanceId;
            const char* name = Code_Variable_NameOf(codeName, scope, static_cast<int32_t>(value & kVMVarIdMask));
            Append(line, "$%s$", name ? name : "");
        } else {
            // The instance comes from the stack at run time, so there is no scope to look a name
            // up with.
            line += "$unknown$";
        }
        break;
    case VMType::String: Append(line, "\"%s\"", OrEmpty(VM_Host().ConstantString(value))); break;
    case VMType::DebugString: Append(line, "\"%s\"", OrEmpty(VM_Host().DebugString(value))); break;
    case VMType::Immediate: Append(line, "%d", VM_Immediate(word)); break;
    default: break;
    }
}

}  // namespace

bool VM_ListingEnabled() { return Interpreter_Get().listingEnabled; }
void VM_SetListingEnabled(bool enabled) { Interpreter_Get().listingEnabled = enabled; }

const char* VM_MnemonicOf(uint32_t topByte)
{
    for (const VMMnemonic& mnemonic : kVMMnemonics)
        if (mnemonic.topByte == topByte)
            return mnemonic.text;
    return "unknown";
}

const char* VM_TypeSuffixOf(uint32_t typeCode) { return typeCode < 16 ? kVMTypeSuffixes[typeCode] : ""; }

int32_t VM_ListInstruction(const char* codeName, const uint8_t* code, int32_t codeSize, int32_t offset,
                           tagIConsole& console)
{
    // Answering codeSize ends the loop in VM_ListBuffer. With 10 bytes of code and offset 8, two
    // bytes are left, no word is read and 10 is answered.
    if (offset < 0 || codeSize - offset < 4) {
        console.Output("%08x : (past the end of the code)\n", static_cast<uint32_t>(offset));
        return codeSize;
    }
    const uint32_t word = VM_LoadWord(code + offset);
    const int32_t length = static_cast<int32_t>(VM_InstructionSize(word));
    const bool complete = length <= codeSize - offset;
    const int32_t shown = complete ? length : codeSize - offset;

    std::string line;
    Append(line, "%08x : ", static_cast<uint32_t>(offset));
    for (int32_t i = 0; i < shown; ++i)
        Append(line, "%02x", code[offset + i]);
    PadTo(line, kMnemonicColumn, line.size());

    const uint32_t topByte = word >> 24;
    const char* mnemonic = VM_MnemonicOf(topByte);
    line += mnemonic;
    // Kept apart from line.size() because of the three-character suffix: after "push.ds" the count
    // is 42, so four spaces follow and the operand starts one column further right than after
    // "push.i".
    size_t counted = line.size();
    auto suffix = [&](uint32_t type) {
        const char* text = VM_TypeSuffixOf(type);
        line += text;
        if (*text)
            counted += kCountedSuffixWidth;
    };
    // Bit 7 set with bit 5 clear gives one type suffix, both clear give two, and bit 5 set gives
    // none. 0xD9 & 0xA0 is 0x80, so it gets one.
    if ((topByte & 0xA0) == 0x80) {
        suffix(VM_FirstType(word));
    } else if ((topByte & 0xA0) == 0) {
        suffix(VM_FirstType(word));
        suffix(VM_SecondType(word));
    }
    PadTo(line, kOperandColumn, counted);

    if (VM_HasOperand(word)) {
        if (complete)
            AppendOperand(line, codeName, word, code + offset + 4);
    } else if (VM_IsBranchForm(word)) {
        // Branch distances count words from the branch itself: at offset 0x10 a distance of -2
        // lists 0x00000008.
        Append(line, "0x%08x", static_cast<uint32_t>(offset + 4 * VM_BranchOffset(word)));
    }
    line += "\n";
    // The line goes through "%s" because listed names and strings may contain percent signs.
    console.Output("%s", line.c_str());
    return offset + length;
}

void VM_ListBuffer(const char* codeName, const VMBuffer& buffer, tagIConsole& console)
{
    int32_t offset = 0;
    while (offset < buffer.size)
        offset = VM_ListInstruction(codeName, buffer.data, buffer.size, offset, console);
}
