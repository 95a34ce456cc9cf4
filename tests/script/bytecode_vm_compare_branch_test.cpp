// A comparison that a conditional branch follows is answered by a compare written for its kind
// (VM_RealCompareAnswer) when both operands are reals: its answers must be the general compare's,
// for every kind, epsilon and edge value, and every operand that is not a real must still reach the
// general compare.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "bytecode_vm_test_support.h"
#include "core/builtin_registry.h"
#include "core/core_settings.h"
#include "core/memory_manager.h"
#include "core/value_compare.h"
#include "script/bytecode/vm_fast_paths.h"

using namespace vm_test;

namespace {

constexpr int32_t kLeft = 100000;    // local slot 0
constexpr int32_t kRight = 100001;   // local slot 1

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

const uint32_t kTypedKinds[] = {VMCompare::Less,     VMCompare::LessEqual,    VMCompare::Equal,
                                VMCompare::NotEqual, VMCompare::GreaterEqual, VMCompare::Greater};

// Every kind number a compare word can hold (0, the typed kinds, the object model's), over
// differences at, within, just beyond and far beyond each epsilon, signed zeros, the infinities and
// NaN, at the default epsilon, none, a wide one, a negative one (the rule then changes), an
// infinite one and NaN.
TEST(VMRealCompareAnswer, AnswersAsTheClassRuleForEveryKindEpsilonAndDifference)
{
    const double epsilons[] = {kDefaultMathEpsilon, 0.0, 0.25, -0.5, kInfinity, kNaN};
    for (const double epsilon : epsilons) {
        const double e = std::fabs(epsilon);
        const double differences[] = {0.0,   -0.0,      e,         -e,       e / 2,     -e / 2,
                                      e * 2, -e * 2,    std::nextafter(e, 1.0), -std::nextafter(e, 1.0),
                                      1.0,   -1.0,      1e-300,    -1e-300,  kInfinity, -kInfinity, kNaN};
        for (uint32_t kind = 0; kind < 16; ++kind) {
            for (const double d : differences) {
                SCOPED_TRACE("kind " + std::to_string(kind) + ", epsilon " + std::to_string(epsilon) + ", difference " +
                             std::to_string(d));
                EXPECT_EQ(VM_RealCompareAnswer(kind, d, epsilon), VM_CompareAnswer(kind, d, epsilon));
            }
        }
    }
}

class VMCompareBranchTest : public VMFixture {
public:
    using Store = std::function<void(VMCompareBranchTest&, Asm&)>;   // writes the left operand to kLeft

    void StoreReal(Asm& a, int32_t local, double value)
    {
        a.PushD(value).Conv(VMType::Double, VMType::Variable).PopV(-7, local);
    }
    void StoreText(Asm& a, int32_t local, const std::string& text)
    {
        a.PushS(String(text)).Conv(VMType::String, VMType::Variable).PopV(-7, local);
    }

    // The general compare's answer: the right operand pushed as a double, a shape the loop leaves
    // to the comparison's handler.
    // A built-in that answers its argument.
    static int32_t IdentityBuiltin()
    {
        static const int32_t id = Code_Function_Register(
            "vm_test_gives_its_argument",
            [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments) { result.Assign(arguments[0]); },
            1);
        return id;
    }

    bool GeneralAnswer(const Store& storeLeft, uint32_t kind)
    {
        Asm a;
        storeLeft(*this, a);
        a.PushLocal(kLeft).PushD(2).Set(VMType::Double, VMType::Variable, kind);
        RetAs(a, VMType::Bool);
        ScriptValue result = Run(a);
        EXPECT_TRUE(result.Is(ValueKind::Bool));
        return result.real != 0;
    }

    // How the operands reach the comparison: the left pushed from its local and the right a
    // constant or a local, or the left a built-in's result already on the stack and the right a
    // local.
    enum class Shape { ConstantRight, LocalRight, LeftOnStack };

    // Whether the branch after `left <kind> 2` is taken, the 2 a constant or a local holding it, the
    // comparison reached directly or by a branch to it.
    bool BranchTaken(const Store& storeLeft, uint32_t kind, uint32_t branch, Shape shape, bool throughBranch)
    {
        const bool rightIsLocal = shape != Shape::ConstantRight;
        Asm a;
        storeLeft(*this, a);
        StoreReal(a, kRight, 2);
        if (throughBranch) {
            const int32_t toComparison = a.BranchLater(VMOp::Branch);
            a.PushD(30).Conv(VMType::Double, VMType::Variable).Ret();
            a.Patch(toComparison, a.Here());
        }
        a.PushLocal(kLeft);
        if (shape == Shape::LeftOnStack) a.Call(IdentityBuiltin(), 1);
        if (rightIsLocal)
            a.PushLocal(kRight).Set(VMType::Variable, VMType::Variable, kind);
        else
            a.PushShort(2).Set(VMType::Int, VMType::Variable, kind);
        const int32_t jump = a.BranchLater(branch);
        a.PushD(20).Conv(VMType::Double, VMType::Variable).Ret();
        a.Patch(jump, a.Here());
        a.PushD(10).Conv(VMType::Double, VMType::Variable).Ret();
        const ScriptValue result = Run(a);
        EXPECT_TRUE(result.Is(ValueKind::Real));
        EXPECT_NE(result.real, 30.0);
        return result.real == 10.0;
    }
};

// Every typed kind, on a branch on true and on false, against a constant and a local (and a left
// operand a built-in left on the stack against a local), reached directly and by a branch: the
// branch is taken exactly when the general compare answers as it asks. Left operands: reals at,
// within and beyond each epsilon from 2, NaN and the infinities, and values the loop does not
// compare itself (int64, text, undefined).
TEST_F(VMCompareBranchTest, EveryKindBranchesAsTheGeneralCompareAnswers)
{
    struct Left {
        std::string name;
        Store store;
    };
    std::vector<Left> lefts;
    for (const double v : {2.0, 2 + 1e-12, 2 - 1e-12, 2.1, 1.9, 2.25, 1.75, 2.5, 1.5, 3.0, 1.0, -2.0, kNaN, kInfinity,
                           -kInfinity}) {
        lefts.push_back({"real " + std::to_string(v), [v](VMCompareBranchTest& t, Asm& a) { t.StoreReal(a, kLeft, v); }});
    }
    for (const int64_t v : {int64_t(1), int64_t(2), int64_t(5)}) {
        lefts.push_back({"int64 " + std::to_string(v), [v](VMCompareBranchTest&, Asm& a) {
                             a.PushL(v).Conv(VMType::Long, VMType::Variable).PopV(-7, kLeft);
                         }});
    }
    lefts.push_back({"text \"2\"", [](VMCompareBranchTest& t, Asm& a) {
t.StoreText(a, kLeft, "2"); }});
    const int32_t undefinedId = Code_Function_Register(
        "vm_test_gives_undefined",
        [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetUndefined(); }, 0);
    lefts.push_back({"undefined", [undefinedId](VMCompareBranchTest&, Asm& a) { a.Call(undefinedId, 0).PopV(-7, kLeft); }});

    const double savedEpsilon = CoreSettings_Get().mathEpsilon;
    for (const double epsilon : {savedEpsilon, 0.25, -0.5}) {
        CoreSettings_Get().mathEpsilon = epsilon;
        for (const uint32_t kind : kTypedKinds) {
            for (const Left& left : lefts) {
                const bool answer = GeneralAnswer(left.store, kind);
                for (const uint32_t branch : {VMOp::BranchTrue, VMOp::BranchFalse}) {
                    for (const Shape shape : {Shape::ConstantRight, Shape::LocalRight, Shape::LeftOnStack}) {
                        for (const bool throughBranch : {false, true}) {
                            SCOPED_TRACE("epsilon " + std::to_string(epsilon) + ", kind " + std::to_string(kind) +
                                         ", left " + left.name + (branch == VMOp::BranchTrue ? ", bt" : ", bf") +
                                         (shape == Shape::ConstantRight ? ", constant 2"
                                          : shape == Shape::LocalRight  ? ", local 2"
                                                                        : ", left on the stack, local 2") +
                                         (throughBranch ? ", through a branch" : ""));
                            EXPECT_EQ(BranchTaken(left.store, kind, branch, shape, throughBranch),
                                      answer == (branch == VMOp::BranchTrue));
                        }
                    }
                }
            }
        }
    }
    CoreSettings_Get().mathEpsilon = savedEpsilon;
    EXPECT_TRUE(errors.Texts().empty());
}

// The answers the general compare gives at the default epsilon, written out, so that the table
// above cannot agree with a general compare that has gone wrong as well.
TEST_F(VMCompareBranchTest, TheGeneralCompareKeepsItsKnownAnswers)
{
    struct Case {
        double left;
        uint32_t kind;
        bool answer;
    };
    const Case cases[] = {
        {2 - 1e-12, VMCompare::Less, false},     {1.9, VMCompare::Less, true},
        {2 + 1e-12, VMCompare::Equal, true},     {2.1, VMCompare::Equal, false},
        {2 + 1e-12, VMCompare::NotEqual, false}, {kNaN, VMCompare::NotEqual, false},
        {kNaN, VMCompare::Equal, false},         {2 - 1e-12, VMCompare::GreaterEqual, true},
        {2 + 1e-12, VMCompare::Greater, false},  {kInfinity, VMCompare::Greater, true},
        {2 + 1e-12, VMCompare::LessEqual, true}, {-kInfinity, VMCompare::LessEqual, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("left " + std::to_string(c.left) + ", kind " + std::to_string(c.kind));
        const double v = c.left;
        const Store store = [v](VMCompareBranchTest& t, Asm& a) { t.StoreReal(a, kLeft, v); };
        EXPECT_EQ(GeneralAnswer(store, c.kind), c.answer);
        EXPECT_EQ(BranchTaken(store, c.kind, VMOp::BranchTrue, Shape::ConstantRight, false), c.answer);
    }
}

// The comparison kinds of the object model are told by the word alone, as the arithmetic's object
// mode is: with the object model off they still compare as it does (loose and strict equality, the
// relations of a number and a text), not as the typed kinds with their epsilon.
TEST_F(VMCompareBranchTest, ObjectModelKindsCompareAsTheObjectModelWithTheModeOff)
{
    ASSERT_FALSE(CoreSettings_Get().objectModelMode);
    struct Case {
        double left;
        const char* text;   // the right operand as a text; none: the real 0.3
        uint32_t kind;
        bool answer;
    };
    const Case cases[] = {
        {1, "1", VMCompare::ObjectEquals, true},          {1, "1", VMCompare::ObjectStrictEquals, false},
        {2, "10", VMCompare::ObjectLess, true},           {11, "10", VMCompare::ObjectGreater, true},
        {0.1 + 0.2, nullptr, VMCompare::ObjectStrictEquals, false}, {0.1 + 0.2, nullptr, VMCompare::ObjectEquals, false},
        {0.1 + 0.2, nullptr, VMCompare::ObjectStrictNotEquals, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " kind " + std::to_string(c.kind) + " " + (c.text ? c.text : "0.3"));
        Asm a;
        StoreReal(a, kLeft, c.left);
        a.PushLocal(kLeft);
        if (c.text)
            a.PushS(String(c.text)).Conv(VMType::String, VMType::Variable);
        else
            a.PushD(0.3).Conv(VMType::Double, VMType::Variable);
        a.Set(VMType::Variable, VMType::Variable, c.kind);
        RetAs(a, VMType::Bool);
        const ScriptValue result = Run(a);
        EXPECT_EQ(result.real != 0, c.answer);
    }
    EXPECT_TRUE(errors.Texts().empty());
}

// A pointer compares as the integer its payload holds with a real or a 64-bit integer as well as
// with a 32-bit one, so that a handle holding a small number (a texture index, pointer_invalid)
// equals that number however the number is held.
TEST_F(VMCompareBranchTest, APointerComparesAsTheIntegerItHoldsWithNumbersOfEveryClass)
{
    static intptr_t held = 0;
    const int32_t pointer = Code_Function_Register(
        "vm_test_gives_a_pointer",
        [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
            result.SetPointer(reinterpret_cast<void*>(held));
        },
        0);
    struct Case {
        intptr_t pointer;
        uint32_t rightType;   // the number pushed as a real, a 32-bit or a 64-bit integer
        int32_t number;
        uint32_t kind;
        bool answer;
    };
    const Case cases[] = {
        {3, VMType::Double, 3, VMCompare::Equal, true},    {3, VMType::Double, 2, VMCompare::Greater, true},
        {3, VMType::Double, 4, VMCompare::Less, true},     {3, VMType::Double, 4, VMCompare::NotEqual, true},
        {-1, VMType::Double, -1, VMCompare::Equal, true},  {3, VMType::Long, 3, VMCompare::Equal, true},
        {-1, VMType::Long, -1, VMCompare::Equal, true},    {3, VMType::Int, 3, VMCompare::Equal, true},
        {3, VMType::Int, 4, VMCompare::Equal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pointer " + std::to_string(c.pointer) + " kind " + std::to_string(c.kind) + " number " +
                     std::to_string(c.number) + " type " + std::to_string(c.rightType));
        held = c.pointer;
        Asm a;
        a.Call(pointer, 0);
        if (c.rightType == VMType::Double)
            a.PushD(c.number).Conv(VMType::Double, VMType::Variable);
        else if (c.rightType == VMType::Long)
            a.PushL(c.number).Conv(VMType::Long, VMType::Variable);
        else
            a.PushI(c.number).Conv(VMType::Int, VMType::Variable);
        a.Set(VMType::Variable, VMType::Variable, c.kind);
        RetAs(a, VMType::Bool);
        EXPECT_EQ(Run(a).real != 0, c.answer);
    }
    EXPECT_TRUE(errors.Texts().empty());
}

// A text compared with a string constant (push.s, conv.s.v, set.v.v, then bt/bf), run at once by
// the dispatch loop once the constant's record is made, gives the branches, texts and released
// blocks of the same instructions run one by one.
constexpr int32_t kTextKept = 100001;    // local slot 1, a text the left operand's local keeps
constexpr uint32_t kStringNotInTable = 9999;   // an index the fixture's table does not hold: a null text

// The answer of `kind` for texts ordered as `order` (-1, 0, 1).
bool TextOrderAnswers(uint32_t kind, int order)
{
    switch (kind) {
    case VMCompare::Less: return order < 0;
    case VMCompare::LessEqual: return order <= 0;
    case VMCompare::Equal: return order == 0;
    case VMCompare::NotEqual: return order != 0;
    case VMCompare::GreaterEqual: return order >= 0;
    default: return order > 0;
    }
}

class VMTextCompareBranchTest : public VMFixture {
public:
    // Where the text below the compare comes from.
    enum class Left {
        Made,       // made by the run ("<a><b>"): its only holder is the stack
        Kept,       // a made text a local keeps too, read again after the compare
        Constant,   // another string constant's record
        Null,       // a push of a string the table does not hold
        Real,       // not a text: the compare's handler answers
    };

    // Pushes the left operand; `text` is its text where it has one.
    void PushLeft(Asm& a, Left left, const std::string& text)
    {
        switch (left) {
        case Left::Made:
            PushMadeText(a, text.substr(0, text.size() / 2), text.substr(text.size() / 2));
            break;
        case Left::Kept:
            PushMadeText(a, text.substr(0, text.size() / 2), text.substr(text.size() / 2));
            a.PopV(-7, kTextKept).PushLocal(kTextKept);
            break;
        case Left::Constant: PushText(a, text); break;
        case Left::Null: a.PushS(kStringNotInTable).Conv(VMType::String, VMType::Variable); break;
        case Left::Real: PushReal(a, 2); break;
        }
    }

    // The run's answer for `left <kind> constant` branched on by `branch`: "T" where the branch is
    // taken, "F" where it is not, with the kept local's text joined on for Left::Kept. `split` puts
    // a branch to the compare between the constant's push and the compare, which keeps the group
    // apart. The code runs once first, as the constant's first push; the second run is measured:
    // it must give back every block it takes.
    std::string BranchResult(Left left, const std::string& text, const char* constant, uint32_t kind, uint32_t branch,
                             bool split)
    {
        Asm a;
        PushLeft(a, left, text);
        if (constant != nullptr)
            PushText(a, constant);
        else
            a.PushS(kStringNotInTable).Conv(VMType::String, VMType::Variable);
        if (split) {
            const int32_t toCompare = a.BranchLater(VMOp::Branch);
            a.Patch(toCompare, a.Here());
        }
        a.Set(VMType::Variable, VMType::Variable, kind);
        const int32_t jump = a.BranchLater(branch);
        PushText(a, "F");
        const int32_t toEnd = a.BranchLater(VMOp::Branch);
        a.Patch(jump, a.Here());
        PushText(a, "T");
        a.Patch(toEnd, a.Here());
        if (left == Left::Kept)
            a.PushLocal(kTextKept).Op(VMOp::Add, VMType::Variable, VMType::Variable);
        a.Ret();
        CCode code(Add(a), 0);
        RunCaught(code);
        errors.Clear();
        const uint64_t blocksBefore = BlocksInUse();
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        const std::string answer = TextOf(result);
        EXPECT_EQ(BlocksInUse(), blocksBefore) << (split ? "split" : "joined");
        EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
        return answer;
    }
};

// Every typed kind on a branch on true and on false, texts below that are made by the run, kept by
// a local as well, another constant's, null, and a real, against constants that order before,
// equal to and after them (and one the table does not hold): the group branches as the same
// instructions run one by one do, and as the texts' byte order says.
TEST_F(VMTextCompareBranchTest, ATextComparedWithAConstantBranchesAsTheInstructionsOneByOne)
{
    struct Case {
        Left left;
        std::string text;
        const char* constant;
        int order;   // how the left orders against the constant; 2: not written out (a real)
    };
    const Case cases[] = {
        {Left::Made, ",a", ",", 1},     {Left::Made, "ab", "ab", 0},   {Left::Made, "ab", "b", -1},
        {Left::Made, "äö", "ä", 1},     {Left::Made, "日本", "日本", 0}, {Left::Kept, "xy", "xy", 0},
        {Left::Kept, "xy", "z", -1},    {Left::Constant, ",", ",", 0}, {Left::Constant, "a", "", 1},
        {Left::Constant, "", "", 0},    {Left::Null, "", "", 0},       {Left::Null, "", "a", 1},
        {Left::Constant, "a", nullptr, 1}, {Left::Constant, "", nullptr, 0}, {Left::Real, "", ",", 2},
    };
    for (const Case& c : cases) {
        for (const uint32_t kind : kTypedKinds) {
            for (const uint32_t branch : {VMOp::BranchTrue, VMOp::BranchFalse}) {
                SCOPED_TRACE("left \"" + c.text + "\" (" + std::to_string(static_cast<int>(c.left)) + ") against " +
                             (c.constant ? "\"" + std::string(c.constant) + "\"" : "no text") + ", kind " +
                             std::to_string(kind) + (branch == VMOp::BranchTrue ? ", bt" : ", bf"));
                const std::string joined = BranchResult(c.left, c.text, c.constant, kind, branch, false);
                const std::string split = BranchResult(c.left, c.text, c.constant, kind, branch, true);
                EXPECT_EQ(joined, split);
                if (c.order != 2) {
                    const bool taken = TextOrderAnswers(kind, c.order) == (branch == VMOp::BranchTrue);
                    const std::string expected = taken ? "T" : "F";
                    EXPECT_EQ(joined, c.left == Left::Kept ? expected + c.text : expected);
                }
            }
        }
    }
}

}  // namespace
