// Every comparison and arithmetic form over every pair of operand kinds: whatever the pair, and
// whether the form answers it or reports it, the instruction gives back exactly what its operands
// held. A text, an array or a pointee that another holder keeps must come out of the run with the
// counts it went in with, no string handle may be left, and no block may be lost or freed twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/counted_array.h"
#include "core/script_object.h"
#include "core/value_string.h"
#include "script/bytecode/vm_arithmetic.h"
#include "core/deep_values.h"

using namespace vm_test;

namespace {

// One operand: pushed as an element of `type`, or (type Variable) as a copy of a held value that
// the built-in below hands out.
struct OperandKind {
    const char* name;
    uint32_t type;
    int32_t held;   // index into the held values, for variables
};

enum Held : int32_t { kReal, kInt32, kInt64, kBool, kText, kEmptyText, kUndefined, kNull, kArray, kPointer, kObject, kHeldCount };

const OperandKind kKinds[] = {
    {"double", VMType::Double, -1},     {"float", VMType::Float, -1},       {"int", VMType::Int, -1},
    {"long", VMType::Long, -1},         {"bool", VMType::Bool, -1},         {"text", VMType::String, -1},
    {"real value", VMType::Variable, kReal},       {"int32 value", VMType::Variable, kInt32},
    {"int64 value", VMType::Variable, kInt64},     {"bool value", VMType::Variable, kBool},
    {"text value", VMType::Variable, kText},       {"empty text value", VMType::Variable, kEmptyText},
    {"undefined value", VMType::Variable, kUndefined}, {"null value", VMType::Variable, kNull},
    {"array value", VMType::Variable, kArray},     {"pointer value", VMType::Variable, kPointer},
    {"object value", VMType::Variable, kObject},
};

struct Form {
    const char* name;
    uint32_t opcode;
    uint32_t compareKind;   // set only
};

const Form kForms[] = {
    {"lt", VMOp::Set, VMCompare::Less},         {"le", VMOp::Set, VMCompare::LessEqual},
    {"eq", VMOp::Set, VMCompare::Equal},        {"ne", VMOp::Set, VMCompare::NotEqual},
    {"ge", VMOp::Set, VMCompare::GreaterEqual}, {"gt", VMOp::Set, VMCompare::Greater},
    {"add", VMOp::Add, 0}, {"sub", VMOp::Sub, 0}, {"mul", VMOp::Mul, 0}, {"div", VMOp::Div, 0},
    {"rem", VMOp::Rem, 0}, {"mod", VMOp::Mod, 0}, {"and", VMOp::And, 0}, {"or", VMOp::Or, 0},
    {"xor", VMOp::Xor, 0}, {"shl", VMOp::Shl, 0}, {"shr", VMOp::Shr, 0},
};

class VMOperandReleaseTest : public VMFixture {
protected:
    static inline ScriptValue s_held[kHeldCount];

    static void HandOut(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
    {
        result.InitCopy(s_held[static_cast<int32_t>(arguments[0].real)]);
    }

    void SetUp() override
    {
        VMFixture::SetUp();
        m_object = new QMObjectBase(4, ValueKind::Unset);
        s_held[kReal] = ScriptValue::MakeReal(2.5);
        s_held[kInt32] = ScriptValue::MakeInt32(3);
        s_held[kInt64] = ScriptValue::MakeInt64(int64_t(1) << 40);
        s_held[kBool] = ScriptValue::MakeBool(true);
        ScriptValue_InitString(s_held[kText], "12.5");
        ScriptValue_InitString(s_held[kEmptyText], "");
        s_held[kUndefined] = ScriptValue::MakeUndefined();
        s_held[kNull] = ScriptValue::MakeNull();
        s_held[kArray] = ScriptValue::MakeUndefined();
        deep_values::MakeArrayChain(s_held[kArray], 1);
        s_held[kPointer] = ScriptValue::MakePointer(&m_pointee);
        s_held[kObject] = ScriptValue::MakeUndefined();
        s_held[kObject].SetObject(m_object);
        m_handOut = Code_Function_Register("vm_test_hand_out", HandOut, 1);
        m_text = strings.size();
        strings.push_back("gel");
    }

    void TearDown() override
    {
        for (ScriptValue& value : s_held) value.SetUndefined();
        delete m_object;
        VMFixture::TearDown();
    }

    void Push(Asm& a, const OperandKind& kind)
    {
        switch (kind.type) {
        case VMType::Double: a.PushD(-7.25); break;
        case VMType::Float: a.PushF(0.5f); break;
        case VMType::Int: a.PushI(5); break;
        case VMType::Long: a.PushL(-9); break;
        case VMType::Bool: a.PushB(true); break;
        case VMType::String: a.PushS(static_cast<uint32_t>(m_text)); break;
        default:
            a.PushD(kind.held).Conv(VMType::Double, VMType::Variable).Call(m_handOut, 1);
            break;
        }
    }

    // The counts the held values' records have.
    std::vector<int32_t> HeldCounts() const
    {
        return {s_held[kText].str->refCount, s_held[kEmptyText].str->refCount, s_held[kArray].arr->refCount};
    }

    int32_t m_handOut = -1;
    size_t m_text = 0;
    int m_pointee = 0;
    QMObjectBase* m_object = nullptr;
};

TEST_F(VMOperandReleaseTest, EveryFormGivesBackOnlyWhatItsOperandsHeld)
{
    const std::vector<int32_t> counts = HeldCounts();
    // Each run keeps its code object (blocks of its own): what a run of code that holds nothing
    // keeps is what every case may keep.
    auto blocksKept = [this](const Asm& code) {
        const uint64_t before = BlocksInUse();
        Run(code).Release();
        return BlocksInUse() - before;
    };
    // First the caches a run fills once: the constant texts' and the error report's.
    Asm warm;
    for (const OperandKind& kind : kKinds) {
        Push(warm, kind);
        warm.PopZ(kind.type);
    }
    Push(warm, kKinds[0]);
    Push(warm, kKinds[5]);
    warm.Op(VMOp::Sub, VMType::String, VMType::Double);
    RetAs(warm, VMType::Double);
    blocksKept(warm);
    Asm plain;
    plain.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    const uint64_t codeBlocks = blocksKept(plain);
    for (const Form& form : kForms) {
        for (const OperandKind& left : kKinds) {
            for (const OperandKind& right : kKinds) {
                SCOPED_TRACE(std::string(form.name) + " of " + left.name + " and " + right.name);
                Asm a;
                Push(a, left);
                Push(a, right);
                a.Op(form.opcode, right.type, left.type, form.compareKind << 8);
                const uint32_t result = form.opcode == VMOp::Set ? VMType::Bool
                                                                 : VM_BinaryResultType(form.opcode, right.type, left.type);
                RetAs(a, result);
                EXPECT_EQ(blocksKept(a), codeBlocks);
                EXPECT_EQ(HeldCounts(), counts);
                EXPECT_EQ(VMString_LiveCount(), 0);
            }
        }
    }
}

}  // namespace
