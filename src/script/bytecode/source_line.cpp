/*
 * Turns a bytecode offset into a line number, a directive name and the text of a line.
 * VM_RunningCodePosition drives the sequence: it takes the current context's mark,
 * VM_FindSourcePos looks that up in the position table, and the resulting pair goes to
 * VM_GetSourceLine and VM_GetSourceLineText. A failed lookup travels on as a null pair, which
 * those two answer with -1 and a placeholder text. Nothing is kept between calls.
 */
#include "script/bytecode/source_line.h"

#include <cstring>

#include "core/error_report.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/vm_buffer.h"

namespace {

constexpr char kDirective[] = "#line ";
constexpr size_t kDirectiveLength = sizeof kDirective - 1;
constexpr size_t kLineTextLimit = 255;

int32_t LoadInt(const uint8_t* p) { return static_cast<int32_t>(VM_LoadWord(p)); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The name and number of a directive whose text starts at `at` (just after "#line ").
int32_t ReadDirective(const char* at, std::string* name)
{
    // The name ends at the first blank or line end, so it cannot contain spaces. A directive with
    // nothing after it yields "" and the number 0.
    const char* nameEnd = at;
    while (*nameEnd && !IsBlank(*nameEnd) && *nameEnd != '\r' && *nameEnd != '\n')
        ++nameEnd;
    if (name)
        name->assign(at, size_t(nameEnd - at));
    const char* p = nameEnd;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    int64_t number = 0;
    // Stopping once the value reaches INT32_MAX keeps the 64-bit number from overflowing on a long
    // run of digits; it is clamped below.
    while (*p >= '0' && *p <= '9' && number < INT32_MAX)
        number = number * 10 + (*p++ - '0');
    if (number > INT32_MAX)
        number = INT32_MAX;
    return static_cast<int32_t>(negative ? -number : number);
}

size_t CharacterLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

size_t CountCharacters(const char* text)
{
    size_t count = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter adds 1.
    for (const char* p = text; *p; ++p)
        count += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return count;
}

}  // namespace

bool VM_FindSourcePos(const VMBuffer* positions, int32_t bytecodeOffset, SourcePair& pair)
{
    if (!positions || !positions->data || positions->size < 8)
        return false;
    const int32_t pairs = positions->size / 8;
    bool found = false;
    for (int32_t i = 0; i < pairs; ++i) {
        const uint8_t* at = positions->data + 8 * size_t(i);
        const int32_t offset = LoadInt(at);
        // Relies on the ascending order: with pairs at 0, 8 and 16, offset 12 keeps the pair at 8
        // and stops at 16.
        if (offset > bytecodeOffset)
            break;
        pair.bytecodeOffset = offset;
        pair.sourceOffset = LoadInt(at + 4);
        found = true;
    }
    return found;
}

int32_t VM_GetSourceLine(const SourcePair* pair, const char* text, std::string* name)
{
    if (name)
        name->clear();
    if (!pair || !text)
        return -1;
    const int64_t length = static_cast<int64_t>(std::strlen(text));
    int64_t p = pair->sourceOffset;
    // An offset past the end means the last byte. For an empty text that gives -1, which is
    // answered as no line.
    if (p > length)
        p = length - 1;
    if (p < 0)
        return -1;

    // Line feeds are single bytes that never occur inside a multi-byte character, so stepping back
    // byte by byte meets the same line feeds as stepping back character by character.
    int32_t lineFeeds = 0;
    for (int64_t i = p; i >= 0; --i) {
        if (text[i] != '\n')
            continue;
        // For "a\n#line foo 10\nb" with the offset on b, one line feed is counted before the
        // directive is met, giving 10 + 1 - 1 = 10.
        if (std::strncmp(text + i + 1, kDirective, kDirectiveLength) == 0)
            return ReadDirective(text + i + 1 + kDirectiveLength, name) + lineFeeds - 1;
        ++lineFeeds;
    }
    return lineFeeds + 1;
}

std::string VM_GetSourceLineText(const SourcePair* pair, const char* text)
{
    if (!pair || !text)
        return "<unknown source line>";
    const int64_t characters = static_cast<int64_t>(CountCharacters(text));
    int64_t n = pair->sourceOffset;
    if (n > characters)
        n = characters - 1;

    const char* p = text;
    const char* lineStart = text;
    for (int64_t k = 0; k < n && *p; ++k) {
        const char c = *p;
        size_t step = CharacterLength(static_cast<unsigned char>(c));
        // Testing each byte keeps a character cut off by the end of the text from carrying p past
        // the terminator.
        while (step > 0 && *p) {
            ++p;
            --step;
        }
        if (c == '\n')
            lineStart = p;
    }

    const char* lineEnd = lineStart;
    while (*lineEnd && *lineEnd != '\r' && size_t(lineEnd - lineStart) < kLineTextLimit)
        ++lineEnd;
    return std::string(lineStart, lineEnd);
}

bool VM_RunningCodePosition(RunningCodePosition& position)
{
    const VMContext* context = Interpreter_Get().currentContext;
    if (!context)
        return false;
    // Cleared only once a context exists, so a false answer leaves the caller's structure as it
    // was.
    position = RunningCodePosition{};
    position.codeName = VM_CodeName(context);
    const VMBuffer* positions = VM_CodePositions(context);
    position.hasPositionTable = positions != nullptr;
    if (!position.hasPositionTable)
        return true;
    const char* source = VM_CodeSource(context);
    SourcePair pair;
    const SourcePair* found = VM_FindSourcePos(positions, context->mark, pair) ? &pair : nullptr;
    position.line = VM_GetSourceLine(found, source, &position.entryName);
    position.lineText = VM_GetSourceLineText(found, source);
    return true;
}
