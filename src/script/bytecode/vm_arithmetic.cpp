// The binary arithmetic and bitwise instructions (typed mode). The right operand is the top
// element (first type), the left one lies below it (second type); the result replaces both.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <type_traits>

#include "core/counted_string.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_arithmetic.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_fast_paths.h"
#include "script/bytecode/vm_object_arithmetic.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_operands.h"
#include "script/bytecode/vm_stack.h"
#include "script/bytecode/vm_string_handles.h"

namespace {

constexpr const char* kStringText = "Execution Engine - Cannot operate on string type";

// The texts one member reports.
struct OperatorTexts {
    // Example: an undefined right operand of an addition is reported as "DoAdd :1: undefined
    // value".
    const char* rightPrefix;   // before "illegal array use" and the rest, right operand
    const char* leftPrefix;
    // Prefixes of the string message; null where strings are accepted.
    const char* rightElementString;
    const char* leftElementString;
    const char* rightVariableString;
    const char* leftVariableString;
    const char* executionError;
    // Null for the operators whose computation never answers DivideByZero; Binary reads it for
    // that outcome only.
    const char* divideByZero;
    const char* malformed;            // the text for a variable of any other kind
    const char* leftArray;            // the text for an array on the left
};

// The four null prefixes let strings through CheckOperand. A mix that addition cannot handle, such
// as a string and a number, is then reported with the execution error.
const OperatorTexts kAdd{"DoAdd :1: ", "DoAdd :2: ", nullptr, nullptr, nullptr, nullptr,
                         "DoAdd :: Execution Error", nullptr, "Malformed variable", "illegal array use"};
const OperatorTexts kSub{"DoSub :1: ", "DoSub :2: ", "DoSub :: ", "DoSub :: ", "DoSub :: ", "DoSub :: ",
                         "DoSub:: Execution Error", nullptr, "Malformed variable", "illegal array use"};
// Strings pass here as well, because a number times a string repeats it. An array on the left gets
// the malformed text, while one on the right still gets "illegal array use".
const OperatorTexts kMul{"", "", nullptr, nullptr, nullptr, nullptr,
                         "DoMul :: Execution Error", nullptr, "Variable is malformed", "Variable is malformed"};
const OperatorTexts kDiv{"DoDiv :1: ", "DoDiv :2: ", "DoDiv :: ", "DoDiv :: ", "DoDiv :1: ", "DoDiv :: ",
                         "DoDiv :: Execution Error", "DoDiv :: Divide by zero", "Malformed variable", "illegal array use"};
const OperatorTexts kRem{"DoRem :1: ", "DoRem :2: ", "DoRem :: ", "DoRem :: ", "DoRem :1: ", "DoRem :: ",
                         "DoRem :: Execution Error", "DoRem :: Divide by zero", "Malformed variable", "illegal array use"};
const OperatorTexts kMod{"DoMod :1: ", "DoMod :2: ", "DoMod :: ", "DoMod :: ", "DoMod :1: ", "DoMod :: ",
                         "DoMod :: Execution Error", "DoMod :: Divide by zero", "Malformed variable", "illegal array use"};
const OperatorTexts kAnd{"DoAnd :1: ", "DoAnd :2: ", "DoAnd :: ", "DoAnd :: ", "DoAnd :1: ", "DoAnd :2: ",
                         "DoAnd :: Execution Error", nullptr, "Malformed variable", "illegal array use"};
const OperatorTexts kOr{"DoOr :1: ", "DoOr :2: ", "DoOr :: ", "DoOr :2: ", "DoOr :1: ", "DoOr :2: ",
                        "DoOr :: Execution Error", nullptr, "Malformed variable", "illegal array use"};
const OperatorTexts kXor{"DoXor :1: ", "DoXor :2: ", "DoXor :1: ", "DoXor :2: ", "DoXor :1: ", "DoXor :2: ",
                         "DoXor :: Execution Error", nullptr, "Malformed variable", "illegal array use"};
const OperatorTexts kShl{"DoShl :: ", "DoShl :2: ", "DoShl :: ", "DoShl :2: ", "DoShl :: ", "DoShl :2: ",
                         "DoShl :: Execution Error", nullptr, "Malformed variable", "illegal array use"};
const OperatorTexts kShr{"DoShr :1: ", "DoShr :2: ", "DoShr :1: ", "DoShr :2: ", "DoShr :1: ", "DoShr :2: ",
                         "DoShr :: Execution Error", nullptr, "Malformed variable", "illegal array use"};

// Checks an operand's class; reports and answers false for a kind or a string the member refuses.
bool CheckOperand(VMContext* context, const VMOperand& operand, const OperatorTexts& texts, bool right)
{
    // Only a variable carries a kind to report on. For an operand of a fixed type this test is
    // skipped, and an unusable pairing shows up later as Unsupported.
    if (operand.isVariable && operand.cls == VMClass::Invalid) {
        const char* prefix = right ? texts.rightPrefix : texts.leftPrefix;
        const char* text = texts.malformed;
        if (operand.kind == ValueKind::Array)
            text = right ? "illegal array use" : texts.leftArray;
        else if (operand.kind == ValueKind::Pointer)
            text = "illegal pointer use";
        else if (operand.kind == ValueKind::Undefined)
            text = "undefined value";
        VM_ErrorInContext(context, "%s%s", prefix, text);
        return false;
    }
    if (operand.cls == VMClass::String) {
        const char* prefix = operand.isVariable ? (right ? texts.rightVariableString : texts.leftVariableString)
                                                : (right ? texts.rightElementString : texts.leftElementString);
        // A null prefix means that the operator accepts strings, so the operand passes.
        if (prefix) {
            VM_ErrorInContext(context, "%s%s", prefix, kStringText);
            return false;
        }
    }
    return true;
}

// A computed value.
struct Result {
    // Selects which of the fields below is meaningful; Bool shares i32 with Int32. The defaults
    // together form a real 0, which ZeroOf builds on.
    int32_t cls = VMClass::Real;   // Real, Int32, Int64, Bool or String
    double real = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    // The count passes to the stack in WriteResult; VM_BinaryResultType, which pushes nothing,
    // releases it instead.
    CountedString* str = nullptr;  // owns one count
};

// Binary turns Unsupported into the operator's execution error and DivideByZero into its
// divide-by-zero text; both leave a zero on the stack.
enum class Outcome { Done, Unsupported, DivideByZero };

// A pair holds the left class in its high hex digit and the right class in its low one: 0 is Real,
// 2 Int32, 3 Int64, 4 Bool, 6 String. These are the pairs with at least one Real and otherwise an
// integer, so 0x20 is an Int32 on the left and a Real on the right.
bool IsRealPair(int32_t pair)
{
    return pair == 0x00 || pair == 0x02 || pair == 0x20 || pair == 0x03 || pair == 0x30;
}
// At least one side is Int64 and the other is Int64 or Int32; two Int32 operands (0x22) are
// handled apart and stay 32 bits wide.
bool IsInt64Pair(int32_t pair) { return pair == 0x23 || pair == 0x32 || pair == 0x33; }

Result MakeReal(double v)
{
    Result r;
    r.real = v;
    return r;
}
Result MakeInt32(int32_t v)
{
    Result r;
    r.cls = VMClass::Int32;
    r.i32 = v;
    return r;
}
Result MakeInt64(int64_t v)
{
    Result r;
    r.cls = VMClass::Int64;
    r.i64 = v;
    return r;
}

// Signed overflow is undefined in C++, so the sums, differences and products are formed unsigned
// and wrap: 2147483647 + 1 gives -2147483648.
int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int64_t WrapAdd(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t WrapSub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t WrapMul(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }
// Division and remainder of the most negative value by -1 overflow (a processor fault on x86); the
// quotient wraps to the dividend and the remainder is 0.
template <typename T>
T SafeDiv(T a, T b)
{
    using U = std::make_unsigned_t<T>;
    // The negation is done unsigned, so -2147483648 / -1 comes back as -2147483648. Callers must
    // have ruled out b == 0.
    return b == -1 ? static_cast<T>(U(0) - static_cast<U>(a)) : a / b;
}
template <typename T>
T SafeRem(T a, T b)
{
    // Any value divided by -1 leaves no remainder, so the division is not carried out. As in
    // SafeDiv, b must not be 0.
    return b == -1 ? 0 : a % b;
}

// Texts longer than a record can count, or than the budget allows, are not made: such a result is
// the empty text.
constexpr int64_t kLongestText = 0x7FFFFFF0;

int64_t LongestText()
{
    const int64_t bound = VM_Budget().longestText;
    // A budget of zero or less, or one above the fixed limit, falls back to the fixed limit.
    return bound > 0 && bound < kLongestText ? bound : kLongestText;
}

// A null record and a record without text both count as empty, which lets Concat and Repeat take
// null strings.
int32_t TextLength(const CountedString* text) { return text && text->text ? text->length : 0; }

// A sum this long or longer is made with room after it, so that a short text added to it while
// only the stack holds it (s + t + ",") is written in place. Shorter ones are copied cheaply.
constexpr int32_t kRoomyText = 128;
// The room: at least this many bytes, the block rounded up to a whole number of these.
constexpr int32_t kTextRoom = 32;
constexpr int32_t kTextBlockStep = 16;

CountedString* Concat(const CountedString* left, const CountedString* right)
{
    const int32_t leftLength = TextLength(left);
    const int32_t rightLength = TextLength(right);
    // Added in 64 bits, since two int32 lengths can exceed the int32 range before the limit is
    // tested.
    const int64_t length = int64_t(leftLength) + rightLength;
    if (length > LongestText())
        return new CountedString("");
    int64_t capacity = length;
    if (length >= kRoomyText) {
        // For a length of 200, the 200 + 1 + 32 = 233 bytes round up to a block of 240. One byte
        // is kept for the terminator, so the capacity is 239 and 39 more bytes fit.
        const int64_t block = (length + 1 + kTextRoom + kTextBlockStep - 1) / kTextBlockStep * kTextBlockStep;
        capacity = std::min<int64_t>(block - 1, kLongestText);
    }
    CountedString* result = new CountedString(static_cast<int32_t>(capacity));
    // The length is that of the joined text, not the padded capacity; AppendToTemporary compares
    // the two to find the free room.
    result->length = static_cast<int32_t>(length);
    // An empty side may have a null record or text, so it must not be dereferenced or handed to
    // memcpy.
    if (leftLength)
        std::memcpy(result->text, left->text, static_cast<size_t>(leftLength));
    if (rightLength)
        std::memcpy(result->text + leftLength, right->text, static_cast<size_t>(rightLength));
    result->text[length] = '\0';
    return result;
}

// left + right written at the end of left's own text when only the stack holds left and its block
// has room; the sum is then left's record with one more count (the operand's is released after).
CountedString* AppendToTemporary(const VMOperand& l, const VMOperand& r)
{
    CountedString* const text = l.str;
    const CountedString* const suffix = r.str;
    // A count of 1 means that no variable or other holder can see the text change. Appending a
    // record to itself is left to Concat, which does not write to its source.
    if (text == nullptr || text->refCount != 1 || text->text == nullptr || suffix == nullptr || suffix == text)
        return nullptr;
    const int32_t bytes = TextLength(suffix);
    // Both limits apply: the room in the block and the longest text allowed. A null answer changes
    // nothing and makes the caller use Concat.
    if (int64_t(text->length) + bytes > std::min<int64_t>(text->capacity, LongestText()) ||
        !CountedString_AppendInPlace(text, suffix->text, bytes))
        return nullptr;
    // The count goes from 1 to 2 here; Binary's release of the left operand takes it back to 1,
    // which belongs to the result. Without this the release would free the text being returned.
    text->AddRef();
    return text;
}

CountedString* Repeat(const CountedString* text, int64_t times)
{
    const int64_t length = TextLength(text);
    // Dividing the limit avoids overflowing length * times. The test for an empty text must come
    // first, as it also keeps the divisor from being 0.
    if (times <= 0 || length == 0 || times > LongestText() / length)
        return new CountedString("");
    const int64_t total = length * times;
    CountedString* result = new CountedString(static_cast<int32_t>(total));
    // The copies made so far are copied again, doubling them: a one-letter text repeated a billion
    // times takes 31 copies, not a billion.
    std::memcpy(result->text, text->text, static_cast<size_t>(length));
    // "abc" five times needs 15 bytes: copies of 3, 6 and then min(12, 3) = 3 bytes complete it.
    // The source never reaches past done, so source and destination do not overlap.
    for (int64_t done = length; done < total; done *= 2)
        std::memcpy(result->text + done, result->text, static_cast<size_t>(std::min(done, total - done)));
    result->text[total] = '\0';
    return result;
}

Outcome ComputeAddSubMul(uint32_t opcode, int32_t pair, const VMOperand& l, const VMOperand& r, Result& out)
{
    // One Real operand makes the result Real, whatever the width of the integer on the other side.
    if (IsRealPair(pair)) {
        const double a = VM_OperandReal(l), b = VM_OperandReal(r);
        out = MakeReal(opcode == VMOp::Add ? a + b : opcode == VMOp::Sub ? a - b : a * b);
        return Outcome::Done;
    }
    if (pair == 0x22) {
        out = MakeInt32(opcode == VMOp::Add ? WrapAdd(l.i32, r.i32)
                        : opcode == VMOp::Sub ? WrapSub(l.i32, r.i32)
                                               : WrapMul(l.i32, r.i32));
        return Outcome::Done;
    }
    if (IsInt64Pair(pair)) {
        const int64_t a = VM_OperandInt64(l), b = VM_OperandInt64(r);
        out = MakeInt64(opcode == VMOp::Add ? WrapAdd(a, b) : opcode == VMOp::Sub ? WrapSub(a, b) : WrapMul(a, b));
        return Outcome::Done;
    }
    // Appending in place is tried first, so a chain of additions to a long temporary text need not
    // copy it at each step.
    if (opcode == VMOp::Add && pair == 0x66) {
        out.cls = VMClass::String;
        out.str = AppendToTemporary(l, r);
        if (out.str == nullptr)
            out.str = Concat(l.str, r.str);
        return Outcome::Done;
    }
    // The number must be on the left and the text on the right; the reverse order is Unsupported.
    // A count of zero or less gives the empty text.
    if (opcode == VMOp::Mul && (pair == 0x06 || pair == 0x26)) {
        const int64_t times = pair == 0x26 ? l.i32 : Real_TruncateToInt64(l.real);
        out.cls = VMClass::String;
        out.str = Repeat(r.str, times);
        return Outcome::Done;
    }
    return Outcome::Unsupported;
}

Outcome ComputeDiv(int32_t pair, const VMOperand& l, const VMOperand& r, Result& out)
{
    // A real divisor of 0 is not refused here, unlike in ComputeRem and ComputeMod: the
    // floating-point division yields an infinity or NaN. Only integer pairs can answer
    // DivideByZero.
    if (IsRealPair(pair)) {
        out = MakeReal(VM_OperandReal(l) / VM_OperandReal(r));
        return Outcome::Done;
    }
    if (pair == 0x22) {
        if (r.i32 == 0)
            return Outcome::DivideByZero;
        out = MakeInt32(SafeDiv(l.i32, r.i32));
        return Outcome::Done;
    }
    if (IsInt64Pair(pair)) {
        const int64_t b = VM_OperandInt64(r);
        if (b == 0)
            return Outcome::DivideByZero;
        out = MakeInt64(SafeDiv(VM_OperandInt64(l), b));
        return Outcome::Done;
    }
    return Outcome::Unsupported;
}

Outcome ComputeRem(int32_t pair, const VMOperand& l, const VMOperand& r, Result& out)
{
    // This must precede the IsRealPair test, which also accepts 0x20. The division is done in 32
    // bits and its quotient returned as a Real: Int32 7 by Real 2 gives 3.0. Rem yields the
    // quotient, not what is left over; that is ComputeMod.
    if (pair == 0x20) {
        const int32_t b = VM_OperandInt32(r);
        if (b == 0)
            return Outcome::DivideByZero;
        out = MakeReal(SafeDiv(l.i32, b));
        return Outcome::Done;
    }
    if (IsRealPair(pair)) {
        // The zero test is made on the converted integer, because that is the value SafeDiv
        // divides by.
        const int64_t b = VM_OperandInt64(r);
        if (b == 0)
            return Outcome::DivideByZero;
        out = MakeReal(static_cast<double>(SafeDiv(VM_OperandInt64(l), b)));
        return Outcome::Done;
    }
    // The integer pairs divide as div does.
    return ComputeDiv(pair, l, r, out);
}

Outcome ComputeMod(int32_t pair, const VMOperand& l, const VMOperand& r, Result& out)
{
    if (IsRealPair(pair)) {
        const double b = VM_OperandReal(r);
        // Divisors very close to 0 count as 0, so 1e-11 is reported as a division by zero while
        // 1e-9 is used.
        if (std::fabs(b) < 1e-10)
            return Outcome::DivideByZero;
        out = MakeReal(VM_RealRemainder(VM_OperandReal(l), b));
        return Outcome::Done;
    }
    if (pair == 0x22) {
        if (r.i32 == 0)
            return Outcome::DivideByZero;
        // The sign follows the dividend, as with the C++ operator: -7 mod 3 gives -1.
        out = MakeInt32(SafeRem(l.i32, r.i32));
        return Outcome::Done;
    }
    if (IsInt64Pair(pair)) {
        const int64_t b = VM_OperandInt64(r);
        if (b == 0)
            return Outcome::DivideByZero;
        out = MakeInt64(SafeRem(VM_OperandInt64(l), b));
        return Outcome::Done;
    }
    return Outcome::Unsupported;
}

int64_t Bitwise(uint32_t opcode, int64_t a, int64_t b)
{
    // Anything other than And and Or is taken as Xor, so callers must pass one of these three
    // opcodes.
    return opcode == VMOp::And ? (a & b) : opcode == VMOp::Or ? (a | b) : (a ^ b);
}

Outcome ComputeBitwise(uint32_t opcode, int32_t pair, const VMOperand& l, const VMOperand& r, Result& out)
{
    // Real operands are combined as 64-bit integers and the answer becomes a Real again, so 6.0
    // and 3.0 under And give 2.0.
    if (IsRealPair(pair)) {
        out = MakeReal(static_cast<double>(Bitwise(opcode, VM_OperandInt64(l), VM_OperandInt64(r))));
        return Outcome::Done;
    }
    if (pair == 0x22) {
        // Both operands are sign-extended to 64 bits, and so is their combination, so narrowing it
        // back loses nothing.
        out = MakeInt32(static_cast<int32_t>(Bitwise(opcode, l.i32, r.i32)));
        return Outcome::Done;
    }
    if (IsInt64Pair(pair)) {
        out = MakeInt64(Bitwise(opcode, VM_OperandInt64(l), VM_OperandInt64(r)));
        return Outcome::Done;
    }
    // A Bool may be mixed with a Real under And and Or, in either order; under Xor the mix is
    // Unsupported. For example, 6.0 or true gives 7.0.
    if (opcode != VMOp::Xor && (pair == 0x04 || pair == 0x40)) {
        const VMOperand& boolSide = pair == 0x04 ? r : l;
        const VMOperand& realSide = pair == 0x04 ? l : r;
        // Or takes the flag as set only when it is exactly 1, while And uses the stored number as
        // it is.
        const int64_t flag = opcode == VMOp::Or ? (boolSide.i32 == 1 ? 1 : 0) : boolSide.i32;
        out = MakeReal(static_cast<double>(Bitwise(opcode, Real_TruncateToInt64(realSide.real), flag)));
        return Outcome::Done;
    }
    // And and Or test for exactly 1, but Xor tests for nonzero. With stored values 2 and 0, Or
    // answers 0 and Xor answers 1.
    if (pair == 0x44) {
        int32_t answer;
        if (opcode == VMOp::And)
            answer = l.i32 == 1 && r.i32 == 1;
        else if (opcode == VMOp::Or)
            answer = l.i32 == 1 || r.i32 == 1;
        else
            answer = (l.i32 != 0) != (r.i32 != 0);
        out.cls = VMClass::Bool;
        out.i32 = answer;
        return Outcome::Done;
    }
    return Outcome::Unsupported;
}

Outcome ComputeShift(uint32_t opcode, bool logical, int32_t pair, const VMOperand& l, const VMOperand& r, Result& out)
{
    const bool left = opcode == VMOp::Shl;
    // An Int32 on the left shifts in 32 bits when the count is Int32 or Real. An Int64 count takes
    // the 64-bit path below.
    if (pair == 0x20 || pair == 0x22) {
        // Only the low five bits count, so a shift by 33 moves the bits by 1 and the C++ shift
        // stays within its defined range.
        const uint32_t count = static_cast<uint32_t>(VM_OperandInt64(r)) & 31u;
        const uint32_t bits = static_cast<uint32_t>(l.i32);
        uint32_t shifted;
        if (left)
            shifted = bits << count;
        else if (logical)
            shifted = bits >> count;
        else
            shifted = static_cast<uint32_t>(l.i32 >> count);
        // With a Real count the answer is a Real: bits shifted left are read as signed, bits
        // shifted right as unsigned. Thus an arithmetic shift of -8 by 1.0 gives 4294967292.0,
        // where an Int32 count gives -4.
        if (pair == 0x22)
            out = MakeInt32(static_cast<int32_t>(shifted));
        else
            out = MakeReal(left ? static_cast<double>(static_cast<int32_t>(shifted)) : static_cast<double>(shifted));
        return Outcome::Done;
    }
    if (!IsRealPair(pair) && !IsInt64Pair(pair))
        return Outcome::Unsupported;
    const int64_t value = VM_OperandInt64(l);
    // The low eight bits count, so 256 shifts by 0. Counts from 64 to 255 are answered explicitly
    // below, because C++ does not define shifting a 64-bit value that far: the result is 0, or -1
    // for an arithmetic shift of a negative value.
    const uint32_t count = static_cast<uint32_t>(VM_OperandInt64(r)) & 0xFFu;
    uint64_t shifted;
    if (left)
        shifted = count >= 64 ? 0 : static_cast<uint64_t>(value) << count;
    else if (logical)
        shifted = count >= 64 ? 0 : static_cast<uint64_t>(value) >> count;
    else
        shifted = static_cast<uint64_t>(count >= 64 ? (value < 0 ? -1 : 0) : value >> count);
    // As in the 32-bit case, a Real result reads left-shifted bits as signed and right-shifted
    // bits as unsigned.
    if (IsInt64Pair(pair))
        out = MakeInt64(static_cast<int64_t>(shifted));
    else
        out = MakeReal(left ? static_cast<double>(static_cast<int64_t>(shifted)) : static_cast<double>(shifted));
    return Outcome::Done;
}

const OperatorTexts& TextsOf(uint32_t opcode)
{
    // Unlisted opcodes get the texts of Shr, matching Compute, whose default is the shift.
    switch (opcode) {
    case VMOp::Add: return kAdd;
    case VMOp::Sub: return kSub;
    case VMOp::Mul: return kMul;
    case VMOp::Div: return kDiv;
    case VMOp::Rem: return kRem;
    case VMOp::Mod: return kMod;
    case VMOp::And: return kAnd;
    case VMOp::Or: return kOr;
    case VMOp::Xor: return kXor;
    case VMOp::Shl: return kShl;
    default: return kShr;
    }
}

// Writes the result where the left operand began (its end stays where the left operand ended).
uint8_t* WriteResult(uint8_t* leftEnd, bool asVariable, const Result& result)
{
    if (asVariable) {
        ScriptValue value = ScriptValue::MakeReal(result.real);
        switch (result.cls) {
        case VMClass::Int32: value = ScriptValue::MakeInt32(result.i32); break;
        case VMClass::Int64: value = ScriptValue::MakeInt64(result.i64); break;
        case VMClass::Bool: value = ScriptValue::MakeBool(result.i32 != 0); break;
        case VMClass::String:
            // The string value is assembled by hand around the existing record, so the count held
            // by the result moves into the variable without another being taken.
            value = ScriptValue::MakeUndefined();
            value.str = result.str;
            value.kindWord = ValueKind::String;
            break;
        default: break;
        }
        return VM_PushValue(leftEnd, value);
    }
    // A typed result takes only the bytes of its own class; Bool is pushed as a 32-bit integer.
    switch (result.cls) {
    case VMClass::Int32:
    case VMClass::Bool:
        return VM_PushRaw(leftEnd, result.i32);
    case VMClass::Int64:
        return VM_PushRaw(leftEnd, result.i64);
    case VMClass::String:
        // The stack holds a handle rather than the record pointer, and adopting the string hands
        // over the result's count.
        return VM_PushRaw(leftEnd, VMString_Adopt(result.str));
    default:
        return VM_PushRaw(leftEnd, result.real);
    }
}

Result ZeroOf(uint32_t type)
{
    Result zero;
    switch (type) {
    case VMType::Int: zero.cls = VMClass::Int32; break;
    case VMType::Long: zero.cls = VMClass::Int64; break;
    case VMType::Bool: zero.cls = VMClass::Bool; break;
    case VMType::String: zero.cls = VMClass::String; break;   // the null string
    default: break;
    }
    return zero;
}

// The logical flag matters only to shifts. Each branch leaves out untouched unless it answers
// Done.
Outcome Compute(uint32_t opcode, bool logical, int32_t pair, const VMOperand& left, const VMOperand& right, Result& out)
{
    switch (opcode) {
    case VMOp::Add:
    case VMOp::Sub:
    case VMOp::Mul: return ComputeAddSubMul(opcode, pair, left, right, out);
    case VMOp::Div: return ComputeDiv(pair, left, right, out);
    case VMOp::Rem: return ComputeRem(pair, left, right, out);
    case VMOp::Mod: return ComputeMod(pair, left, right, out);
    case VMOp::And:
    case VMOp::Or:
    case VMOp::Xor: return ComputeBitwise(opcode, pair, left, right, out);
    default: return ComputeShift(opcode, logical, pair, left, right, out);
    }
}

uint8_t* Binary(uint32_t word, uint8_t* sp, VMContext* context)
{
    // Real arithmetic that the fast path can finish returns at once; sp then already describes the
    // stack with the result on it.
    if (VM_RealArithmeticFastPath(word, sp))
        return sp;
    // This may hand back a different stack pointer, so it has to run before any operand address is
    // derived from sp.
    sp = VM_EnsureRoom(sp, context, 16);
    if (VM_IsObjectModeWord(word))
        return VM_ObjectBinary(word, sp, context);
    const uint32_t opcode = VM_Opcode(word);
    const OperatorTexts& texts = TextsOf(opcode);
    const uint32_t rightType = VM_FirstType(word);
    const uint32_t leftType = VM_SecondType(word);
    VMOperand right, left;
    // The right operand is read first because its size tells where the left one starts. With sizes
    // 4 and 8, the left begins at sp + 4 and leftEnd is sp + 12.
    VM_ReadOperand(rightType, sp, right);
    VM_ReadOperand(leftType, sp + right.size, left);
    uint8_t* const leftEnd = sp + right.size + left.size;
    // One variable operand is enough to make the result a variable, whatever class the computation
    // yields.
    const bool asVariable = rightType == VMType::Variable || leftType == VMType::Variable;

    Result result;
    Outcome outcome = Outcome::Unsupported;
    // The right operand is checked first and a failure skips the left, so one instruction reports
    // one error.
    const bool valid = CheckOperand(context, right, texts, true) && CheckOperand(context, left, texts, false);
    if (valid) {
        // An Int32 on the left and a Real on the right give 16 * 2 + 0 = 0x20.
        const int32_t pair = 16 * left.cls + right.cls;
        // Bit 0x8000 of the instruction word asks for a logical right shift instead of an
        // arithmetic one.
        outcome = Compute(opcode, (word & 0x8000u) != 0, pair, left, right, result);
        if (outcome == Outcome::Unsupported)
            VM_ErrorInContext(context, "%s", texts.executionError);
        else if (outcome == Outcome::DivideByZero)
            VM_ErrorInContext(context, "%s", texts.divideByZero);
    }
    // Released on the error paths too, but not before Compute has finished with the operands'
    // strings, and before WriteResult overwrites their place on the stack.
    VM_ReleaseOperand(right);
    VM_ReleaseOperand(left);
    // After a reported error (caught mode, or a game that ends at the next room change) the
    // stack keeps its shape with a zero in place of the result.
    if (outcome != Outcome::Done)
        result = ZeroOf(asVariable ? VMType::Double : VM_BinaryResultType(opcode, rightType, leftType));
    return WriteResult(leftEnd, asVariable, result);
}

}  // namespace

// This and the handlers that follow share one body, as Binary takes the operation from the
// instruction word rather than from the handler called.
VM_HANDLER(VM_DoAdd) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoSub) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoMul) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoDiv) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoRem) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoMod) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoAnd) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoOr) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoXor) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoShl) { (void)operand; return Binary(word, sp, context); }
VM_HANDLER(VM_DoShr) { (void)operand; return Binary(word, sp, context); }

uint32_t VM_BinaryResultType(uint32_t opcode, uint32_t rightType, uint32_t leftType)
{
    if (rightType == VMType::Variable || leftType == VMType::Variable)
        return VMType::Variable;
    // The operation run on ones of these types: its result's class is the answer (a division
    // answers as it does for a divisor other than zero).
    auto one = [](uint32_t type) {
        VMOperand operand{};
        const uint8_t bytes[16] = {};
        // Reading zero bytes serves to set the class for the type. The number fields are then set
        // to 1 so that divisions do not answer DivideByZero.
        VM_ReadOperand(type, bytes, operand);
        operand.real = 1.0;
        operand.f = 1.0f;
        operand.i32 = 1;
        operand.i64 = 1;
        return operand;
    };
    const VMOperand left = one(leftType), right = one(rightType);
    Result result;
    // The class depends on the opcode and the pair, not on the logical flag, so false serves both
    // kinds of right shift.
    const Outcome outcome = Compute(opcode, false, 16 * left.cls + right.cls, left, right, result);
    // Adding or repeating strings makes a real record even in this trial run, and its count has to
    // be given back.
    CountedString_SafeRelease(result.str);
    // Unsupported pairs answer Double, so the zero that Binary pushes after such an error is a
    // real 0.
    if (outcome != Outcome::Done)
        return VMType::Double;
    switch (result.cls) {
    case VMClass::Int32: return VMType::Int;
    case VMClass::Int64: return VMType::Long;
    case VMClass::Bool: return VMType::Bool;
    case VMClass::String: return VMType::String;
    default: return VMType::Double;
    }
}
