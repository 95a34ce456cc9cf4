// Number, Boolean and Math.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/crt_random.h"
#include "object_lib_test_support.h"

using namespace object_lib_test;

namespace {

// Compares number formatting, conversion and arithmetic with exact expected answers, including
// those that differ from the C++ library's. On calls a method on a bare number and reads the
// answer as text, while MathOf calls a Math function and reads its number. For calls that must
// raise, the answer is ignored and Raised gives the error. The random test also drives the shared
// generator, so its seeding order matters.
class NumberLib : public ObjectLibTest {
protected:
    static ScriptValue R(double value) { return ScriptValue::MakeReal(value); }
    static std::string On(double value, const char* method, std::vector<ScriptValue> arguments = {})
    {
        return Str(Method(R(value), method, std::move(arguments)));
    }
    static double MathOf(const char* name, std::vector<ScriptValue> arguments)
    {
        return Static("Math", name, std::move(arguments)).real;
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(NumberLib, RadixText)
{
    EXPECT_EQ(On(255, "toString", {R(16)}), "ff");
    // 255 is eight ones in base 2 and the half is one more digit after the point; the sign is put
    // in front of the magnitude.
    EXPECT_EQ(On(-255.5, "toString", {R(2)}), "-11111111.1");
    EXPECT_EQ(On(0.5, "toString", {R(2)}), "0.1");
    EXPECT_EQ(On(0, "toString", {R(2)}), "0");
    EXPECT_EQ(On(NAN, "toString", {R(2)}), "NaN");
    EXPECT_EQ(On(-kInf, "toString", {R(2)}), "-Infinity");
    EXPECT_EQ(On(12.5, "toString", {R(10)}), "12.5");
    EXPECT_EQ(On(12.5, "toString", {R(16), R(2)}), "12.5") << "a radix counts only as the one argument";
    EXPECT_EQ(On(1e21, "toString"), "1e+21");
    On(1, "toString", {R(37)});
    EXPECT_EQ(Raised(), "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive.");
    // A third is 0.1 in base 3, but the double only comes close to it, so just the first three
    // characters are compared.
    std::string third = On(1.0 / 3, "toString", {R(3)});
    EXPECT_EQ(third.substr(0, 3), "0.1");
    Method(ObjectValue(JS_NewOrdinaryObject()), "toString");   // the Object prototype's toString: fine
    EXPECT_EQ(Raised(), "");
    // Borrowing the method for an object that wraps no number raises.
    CallWith(JS_NewOrdinaryObject(), Get(ObjectValue(JSRuntime_Get().numberPrototype), "toString"), {});
    EXPECT_EQ(Raised(), "TypeError: Cannot use Number.prototype.toString on an object which is not of type Number.");
}

TEST_F(NumberLib, FixedExponentialPrecision)
{
    // At 1e21 toFixed switches to exponent text, yet -1e21 is written out in full. Exponents have
    // at least two digits, as in e+05. toPrecision pads 123 to "123.00" but leaves 1.5 as it is,
    // and without an argument it gives the plain text.
    const struct {
        double value;
        const char* method;
        std::vector<ScriptValue> arguments;
        const char* expected;
    } cases[] = {
        {1e21, "toFixed", {R(2)}, "1e+21"},
        {1.005, "toFixed", {R(0)}, "1"},
        {-1.5, "toFixed", {R(1)}, "-1.5"},
        {-1e21, "toFixed", {R(1)}, "-1000000000000000000000.0"},
        {NAN, "toFixed", {R(1)}, "NaN"},
        {123456, "toExponential", {}, "1.23456e+05"},
        {123456, "toExponential", {R(2)}, "1.23e+05"},
        {123, "toPrecision", {R(5)}, "123.00"},
        {1.5, "toPrecision", {R(4)}, "1.5"},
        {123, "toPrecision", {}, "123"},
    };
    for (const auto& c : cases) {
        // The table is const and On takes its arguments by value, so a copy is made that can be
        // moved in.
        std::vector<ScriptValue> arguments = c.arguments;
        EXPECT_EQ(On(c.value, c.method, std::move(arguments)), c.expected) << c.method << " " << c.value;
    }
    // Each of these three calls goes just past one limit: 21 is too many digits, -1 and 0 are too
    // few.
    On(1, "toFixed", {R(21)});
    EXPECT_EQ(Raised(), "RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
    On(1, "toExponential", {R(-1)});
    EXPECT_EQ(Raised(), "RangeError: Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
    On(1, "toPrecision", {R(0)});
    EXPECT_EQ(Raised(), "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
}

TEST_F(NumberLib, ConstructorAndStatics)
{
    ScriptValue twelve = New("Number", {Text("12")});
    EXPECT_EQ(JS_ClassOf(twelve.object), std::string("Number"));
    EXPECT_EQ(Method(twelve, "valueOf").real, 12);
    // Surrounding blanks are skipped and the hexadecimal prefix is understood, giving 16; no
    // argument at all gives 0.
    EXPECT_EQ(Call("Number", {Text(" 0x10 ")}).real, 16);
    EXPECT_EQ(Call("Number").real, 0);
    ScriptValue number = GlobalValue("Number");
    EXPECT_EQ(Get(number, "MAX_VALUE").real, 1.7976931348623157e308);
    EXPECT_EQ(Get(number, "MIN_VALUE").real, 5e-324);
    EXPECT_EQ(Get(number, "NEGATIVE_INFINITY").real, -kInf);
    EXPECT_EQ(JS_PrototypeOf(number.object), JSRuntime_Get().objectPrototype);
    // Unset means that the property was not found, unlike Undefined, which is a value.
    EXPECT_TRUE(Get(number, "call").Is(ValueKind::Unset)) << "the Function prototype is not inherited";
}

// Raises while the conversion is still running and leaves its result untouched.
void RaisingValueOf(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) { RaiseCaught("inside"); }

TEST_F(NumberLib, NumberOfAnObjectWhoseValueOfRaises)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    object->SetPropertyObject("valueOf", JS_NewCppFunction(RaisingValueOf, 0, false), 6);
    // The raise is on its way to a handler: Number returns at once and answers nothing.
    ScriptValue result = Call("Number", {ObjectValue(object)});
    EXPECT_EQ(Raised(), "TypeError: inside");
    EXPECT_TRUE(result.Is(ValueKind::Undefined));
}

TEST_F(NumberLib, Boolean)
{
    EXPECT_EQ(Call("Boolean", {Text("x")}).real, 1);
    EXPECT_EQ(Call("Boolean").real, 0);
    ScriptValue wrapped = New("Boolean", {R(0)});
    EXPECT_EQ(Str(Method(wrapped, "toString")), "false");
    // Any number other than 0 is stored as true, so 2 comes back as 1.
    ScriptValue truth = Method(New("Boolean", {R(2)}), "valueOf");
    EXPECT_TRUE(truth.Is(ValueKind::Bool));
    EXPECT_EQ(truth.real, 1);
    ScriptValue toString = Get(wrapped, "toString");
    // The methods check the class of their object: a Number wrapper is refused just as an ordinary
    // object is.
    CallWith(New("Number", {R(1)}).object, toString, {});
    EXPECT_EQ(Raised(), "TypeError: Boolean.toString : object is not a Boolean");
    CallWith(JS_NewOrdinaryObject(), Get(wrapped, "valueOf"), {});
    EXPECT_EQ(Raised(), "TypeError: Boolean.valueOf : object is not a Boolean");
}

TEST_F(NumberLib, MathFunctions)
{
    // round sends halves to the even neighbour, so 0.5 gives 0 and 2.5 gives 2. NaN and 1e10 do
    // not fit 32 bits and give the lowest 32-bit integer. pow(1, infinity) is NaN, where C's pow
    // gives 1. A missing argument counts as NaN, but max and min without arguments give the
    // infinity that any number beats.
    const struct {
        const char* name;
        std::vector<double> arguments;
        double expected;
    } cases[] = {
        {"round", {0.5}, 0},      {"round", {1.5}, 2},       {"round", {2.5}, 2},       {"round", {-2.5}, -2},
        {"round", {3.5}, 4},      {"round", {NAN}, -2147483648.0}, {"round", {1e10}, -2147483648.0},
        {"max", {}, -kInf},       {"min", {}, kInf},         {"max", {1, 3, 2}, 3},     {"min", {4, -1}, -1},
        {"pow", {NAN, 0}, 1},     {"pow", {2, 10}, 1024},    {"pow", {1, kInf}, NAN},   {"pow", {0.5, -kInf}, kInf},
        {"pow", {-kInf, 3}, -kInf}, {"pow", {-kInf, -3}, -0.0}, {"pow", {-0.0, -3}, -kInf}, {"pow", {0, -1}, kInf},
        {"pow", {-8, 1.0 / 3}, NAN}, {"pow", {2}, NAN},      {"abs", {-3}, 3},          {"floor", {-1.5}, -2},
        {"ceil", {1.2}, 2},       {"sqrt", {9}, 3},          {"atan2", {1, 1}, std::atan2(1.0, 1.0)},
        {"atan2", {1}, NAN},      {"sin", {}, NAN},
    };
    for (const auto& c : cases) {
        std::vector<ScriptValue> arguments;
        for (double value : c.arguments) arguments.push_back(R(value));
        const double answer = MathOf(c.name, std::move(arguments));
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(answer)) << c.name;
        } else {
            EXPECT_EQ(answer, c.expected) << c.name;
            // 0.0 and -0.0 compare equal, so the sign is checked separately; pow(-infinity, -3)
            // must give the negative zero.
            EXPECT_EQ(std::signbit(answer), std::signbit(c.expected)) << c.name;
        }
    }
    // A NaN in the middle must not be lost to the larger number after it.
    EXPECT_TRUE(std::isnan(MathOf("max", {R(1), R(NAN), R(5)})));
    EXPECT_EQ(Get(GlobalValue("Math"), "PI").real, 3.141592653589793);
}

TEST_F(NumberLib, RandomIsTheGeneratorsDrawOver32767)
{
    // A seed whose first draw is the largest: random then answers exactly 1.
    uint32_t seed = 0;
    for (;; ++seed) {
        CrtRandom_Seed(seed);
        if (CrtRandom_Next() == kCrtRandMax)
            break;
    }
    // The search used up the draw, so the seed is set again for random to get the same one. 32767
    // / 32767 makes 1 a possible answer.
    CrtRandom_Seed(seed);
    EXPECT_EQ(MathOf("random", {}), 1.0);
    CrtRandom_Seed(seed + 1);
    const double expected = CrtRandom_Next() / 32767.0;
    // Seeding again gives random the very draw that the expected value was computed from.
    CrtRandom_Seed(seed + 1);
    EXPECT_EQ(MathOf("random", {}), expected);
}

}  // namespace
