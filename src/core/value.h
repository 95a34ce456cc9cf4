#pragma once
// The script value: a tagged 16-byte cell held by every variable, argument, result, array element
// and object slot. Strings and arrays live in reference-counted records that values share; the
// value rules here say who holds which count and what a copy or a release does.
#include <cstdint>

struct CountedString;
struct CountedArray;
class QMObjectBase;

// The kind is the low 24 bits of the kind word; copies carry the whole word.
namespace ValueKind {
constexpr uint32_t Real = 0;
constexpr uint32_t String = 1;
constexpr uint32_t Array = 2;
constexpr uint32_t Pointer = 3;
constexpr uint32_t Vec3 = 4;        // reserved: nothing produces it
constexpr uint32_t Undefined = 5;
constexpr uint32_t Object = 6;
constexpr uint32_t Int32 = 7;
constexpr uint32_t Vec4 = 8;        // reserved
constexpr uint32_t Matrix = 9;      // reserved
constexpr uint32_t Int64 = 10;
constexpr uint32_t Accessor = 11;
constexpr uint32_t Null = 12;
constexpr uint32_t Bool = 13;
constexpr uint32_t Iterator = 14;
constexpr uint32_t Unset = 0xFFFFFF;
constexpr uint32_t Mask = 0xFFFFFF;
}  // namespace ValueKind

namespace ValueFlag {
constexpr uint32_t Enumerable = 1u << 0;
constexpr uint32_t Configurable = 1u << 1;
constexpr uint32_t Writable = 1u << 2;
constexpr uint32_t OwnedPointer = 1u << 3;  // kind Pointer only: releasing the value deletes the pointee
}  // namespace ValueFlag

// Anything a pointer value may own: an owned pointee is deleted through this virtual destructor.
class OwnedPointee {
public:
    virtual ~OwnedPointee() = default;
};

struct ScriptValue {
    // Reals and bools are doubles; int64 fills the payload; int32 sits in the low bytes and a
    // record pointer fills all 8.
    union {
        double real;
        int64_t i64;
        int32_t i32;
        void* pointer;
        CountedString* str;
        CountedArray* arr;
        QMObjectBase* object;
    };
    uint32_t flags;
    uint32_t kindWord;

    uint32_t Kind() const { return kindWord & ValueKind::Mask; }
    bool Is(uint32_t kind) const { return Kind() == kind; }
    // Strings, arrays, pointers (owned or not) and the reserved kind 4 go through Release.
    bool NeedsRelease() const { return ((kindWord - 1) & ValueKind::Mask) < 4; }

    // Gives back what the value holds. The kind word is left as it is: callers overwrite the value.
    void Release()
    {
        if (NeedsRelease())
            ReleaseContent();
    }
    // Copies src into a value whose old content is already released (or of no concern): takes a
    // count of a string or array record, and ownership of an array record that has no owner.
    // The owned-pointer flag is not copied: an owned pointee keeps exactly one owner.
    void InitCopy(const ScriptValue& src)
    {
        *this = src;
        if (NeedsRelease()) {
            TakeReference();
            ClaimArrayIfUnowned();
        }
    }
    // A bitwise copy that holds its own count (and no owned-pointer flag) but claims no array
    // ownership: the caller stores it somewhere and then calls ClaimArrayIfUnowned there.
    ScriptValue RetainedCopy() const
    {
        ScriptValue copy = *this;
        if (copy.NeedsRelease())
            copy.TakeReference();
        return copy;
    }
    // An array record without owner takes this value as its owner.
    void ClaimArrayIfUnowned()
    {
        if (Is(ValueKind::Array))
            ClaimArrayRecord();
    }
    // dest := copy of src, releasing dest's old content. Safe when src lives inside what dest
    // holds (the copy is taken before the release).
    ScriptValue& Assign(const ScriptValue& src);

    // Element access of the script language; see value_elements.h.
    const ScriptValue& ElementForRead(int32_t packedIndex);

    // Compound and postfix operators; see value_operators.h.
    ScriptValue& AddAssign(const ScriptValue& operand);
    ScriptValue& PostIncrement(ScriptValue& result);
    ScriptValue& PostDecrement(ScriptValue& result);

    // Plain stores; each releases the old content first and clears the flags.
    void SetReal(double v) { SetBits(ValueKind::Real, v); }
    void SetBool(bool v) { SetBits(ValueKind::Bool, v ? 1.0 : 0.0); }
    void SetInt32(int32_t v)
    {
        Release();
        i64 = 0;
        i32 = v;
        flags = 0;
        kindWord = ValueKind::Int32;
    }
    void SetInt64(int64_t v)
    {
        Release();
        i64 = v;
        flags = 0;
        kindWord = ValueKind::Int64;
    }
    void SetUndefined() { SetEmpty(ValueKind::Undefined); }
    void SetUnset() { SetEmpty(ValueKind::Unset); }
    void SetNull() { SetEmpty(ValueKind::Null); }
    // A pointer the value does not own.
    void SetPointer(void* p)
    {
        Release();
        pointer = p;
        flags = 0;
        kindWord = ValueKind::Pointer;
    }
    // A pointer whose pointee is deleted when this value is released.
    void SetOwnedPointer(OwnedPointee* p)
    {
        Release();
        pointer = p;
        flags = ValueFlag::OwnedPointer;
        kindWord = ValueKind::Pointer;
    }
    void SetObject(QMObjectBase* o)
    {
        Release();
        i64 = 0;
        object = o;
        flags = 0;
        kindWord = ValueKind::Object;
    }

    // Fresh values, for cells whose old content is of no concern.
    static ScriptValue MakeReal(double v) { return Make(ValueKind::Real, v); }
    static ScriptValue MakeBool(bool v) { return Make(ValueKind::Bool, v ? 1.0 : 0.0); }
    static ScriptValue MakeInt32(int32_t v)
    {
        ScriptValue r = Make(ValueKind::Int32, 0.0);
        r.i64 = 0;
        r.i32 = v;
        return r;
    }
    static ScriptValue MakeInt64(int64_t v)
    {
        ScriptValue r = Make(ValueKind::Int64, 0.0);
        r.i64 = v;
        return r;
    }
    static ScriptValue MakeUndefined() { return MakeEmpty(ValueKind::Undefined); }
    static ScriptValue MakeUnset() { return MakeEmpty(ValueKind::Unset); }
    static ScriptValue MakeNull() { return MakeEmpty(ValueKind::Null); }
    static ScriptValue MakePointer(void* p)
    {
        ScriptValue r = MakeEmpty(ValueKind::Pointer);
        r.pointer = p;
        return r;
    }

private:
    void ReleaseContent();
    void TakeReference();
    void ClaimArrayRecord();
    void SetBits(uint32_t kind, double v)
    {
        Release();
        real = v;
        flags = 0;
        kindWord = kind;
    }
    void SetEmpty(uint32_t kind)
    {
        Release();
        i64 = 0;
        flags = 0;
        kindWord = kind;
    }
    static ScriptValue Make(uint32_t kind, double v)
    {
        ScriptValue r;
        r.real = v;
        r.flags = 0;
        r.kindWord = kind;
        return r;
    }
    static ScriptValue MakeEmpty(uint32_t kind)
    {
        ScriptValue r;
        r.i64 = 0;
        r.flags = 0;
        r.kindWord = kind;
        return r;
    }
};

static_assert(sizeof(ScriptValue) == 16, "a script value is an 8-byte payload, a flag word and a kind word");

// A shared real 0 that callers read when an element read failed and the error reporter returned.
// Never written.
const ScriptValue& ScriptValue_ReadOnlyZero();
