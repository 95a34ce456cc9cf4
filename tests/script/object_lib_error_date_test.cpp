// The error constructors and prototypes, and Date.
#include <gtest/gtest.h>

#include <cmath>

#include "core/core_service_fakes.h"
#include "object_lib_test_support.h"
#include "script/object/lib/date_builtins.h"

using namespace object_lib_test;

namespace {

// Runs the script built-ins for errors and dates and compares the text, numbers and prototypes
// they answer with. A case makes an object with New or Call, or asks a static function through
// Static, then drives it with Method. A raise does not stop the C++ test: it stays pending until
// Raised reads it back as "Kind: message", so Raised has to follow the call that provoked it.
class ErrorDateLib : public ObjectLibTest {
protected:
    static ScriptValue R(double value) { return ScriptValue::MakeReal(value); }
    // Goes through the one-number constructor, so the time value enters as it is and only the
    // formatting is under test.
    static std::string ISO(double time) { return Str(Method(New("Date", {R(time)}), "toISOString")); }
    // Reads the stored time directly because getTime raises as unimplemented. The object must
    // carry the property, since the result is dereferenced at once.
    static double TimeOf(const ScriptValue& date) { return JSLib_OwnNamed(date.object, "[[PrimitiveValue]]")->real; }
};

TEST_F(ErrorDateLib, ErrorObjectsAndToString)
{
    ScriptValue typeError = New("TypeError", {Text("bad value")});
    EXPECT_EQ(Str(Method(typeError, "toString")), "TypeError: bad value");
    EXPECT_EQ(JS_PrototypeOf(typeError.object), JSRuntime_Get().errorPrototypes[JSErrorKind::TypeError]);
    // Called without new, the constructor still builds an error. Its class is the common "Error";
    // the kind shows in the name and the prototype.
    ScriptValue called = Call("RangeError", {Text("r")});
    EXPECT_EQ(JS_ClassOf(called.object), std::string("Error"));
    EXPECT_EQ(Str(Get(called, "name")), "RangeError");
    // A number is not turned into a message: the message reads empty, and toString then leaves out
    // the colon too.
    ScriptValue fromNumber = New("Error", {R(5)});
    EXPECT_EQ(Str(Get(fromNumber, "message")), "");
    EXPECT_EQ(Str(Method(fromNumber, "toString")), "Error");
    ScriptValue unnamed = New("Error", {Text("only the message")});
    // An own empty name hides the inherited one, so toString answers the message alone.
    unnamed.object->SetPropertyString("name", "", 0);
    EXPECT_EQ(Str(Method(unnamed, "toString")), "only the message");
    ScriptValue syntax = New("SyntaxError");
    EXPECT_EQ(Str(Method(syntax, "toString")), "SyntaxError");
    // The derived prototypes lead to Error's.
    EXPECT_EQ(JS_PrototypeOf(JSRuntime_Get().errorPrototypes[JSErrorKind::URIError]), JSRuntime_Get().errorPrototypes[JSErrorKind::Error]);
    CallWith(JS_NewOrdinaryObject(), Get(syntax, "toString"), {});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
}

TEST_F(ErrorDateLib, ErrorsRaisedByTheRuntimeAreOfTheseKinds)
{
    // The array is empty, so no comparison is ever due; the comparison function is rejected up
    // front.
    Method(Array({}), "sort", {R(1)});
    ASSERT_TRUE(JSRuntime_Get().pendingException.Is(ValueKind::Object));
    // The error is examined while still pending, which is why Raised comes last here.
    ScriptValue error = JSRuntime_Get().pendingException;
    EXPECT_EQ(JS_PrototypeOf(error.object), JSRuntime_Get().errorPrototypes[JSErrorKind::TypeError]);
    // The operator takes the constructor first and the tested value second, the reverse of the
    // script's order.
    ScriptValue isError = object_test::CallBuiltin("@@instanceof@@", {GlobalValue("Error"), error});
    EXPECT_EQ(isError.real, 1);
    EXPECT_EQ(Raised(), "TypeError: Could not call comparison function from Array.prototype.sort");
}

TEST_F(ErrorDateLib, ISOText)
{
    EXPECT_EQ(ISO(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(ISO(951782400000), "2000-02-29T00:00:00.000Z");
    // One millisecond before the epoch must borrow from the day before; cutting toward zero would
    // give a wrong date.
    EXPECT_EQ(ISO(-1), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(ISO(1446336000000), "2015-11-01T00:00:00.000Z");
    EXPECT_EQ(ISO(-62135596800000), "0001-01-01T00:00:00.000Z");
    // A date without a valid time has no ISO text and raises, and an object that is no date at all
    // raises the same RangeError.
    Method(New("Date", {R(NAN)}), "toISOString");
    EXPECT_EQ(Raised(), "RangeError: NoMessage");
    CallWith(JS_NewOrdinaryObject(), Get(ObjectValue(JSRuntime_Get().datePrototype), "toISOString"), {});
    EXPECT_EQ(Raised(), "RangeError: NoMessage");
}

TEST_F(ErrorDateLib, ConstructionFromComponents)
{
    // Months count from 0, so {2000, 2, 1} is 1 March. Year 99 means 1999, month 13 runs over into
    // February 2001, and -1.5 milliseconds becomes -2, not -1.
    const struct {
        std::vector<double> fields;
        double expected;
    } cases[] = {
        {{2000, 2, 1}, 951868800000},
        {{2015, 10, 1}, 1446336000000},
        {{99, 0}, 915148800000},
        {{1970, 0, 1, 0, 0, 0, -1.5}, -2},
        {{2000, 13}, 980985600000},
        {{2000, NAN}, NAN},
    };
    for (const auto& c : cases) {
        std::vector<ScriptValue> arguments;
        for (double field : c.fields) arguments.push_back(R(field));
        const double time = TimeOf(New("Date", std::move(arguments)));
        // NaN compares unequal to itself, so it needs a test of its own.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(time));
        else
            EXPECT_EQ(time, c.expected) << c.fields[0] << " " << c.fields[1];
    }
    // With no arguments the answer is 1 January 1900.
    EXPECT_EQ(Static("Date", "UTC").real, -2208988800000);
    EXPECT_EQ(Static("Date", "UTC", {R(2000), R(2), R(1)}).real, 951868800000);
    EXPECT_EQ(TimeOf(New("Date", {R(1.5)})), 1.5) << "one number is the time value as it is";
}

TEST_F(ErrorDateLib, Parsing)
{
    // An offset is taken away from the written time: 12:30 at +02:00 is 10:30 UTC, 7200000 ms less
    // than the Z case, while -01:30 adds 5400000. A bad hour digit drops the whole offset, minutes
    // included, and unreadable text gives 0 instead of NaN.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2015", 1420070400000},
        {"2015-06-15T12:30:00.250+02:00", 1434364200250},
        {"2015-06-15T12:30:00.250-01:30", 1434376800250},
        // An offset cut short keeps the fields it read: its hours without minutes still count.
        {"2015-06-15T12:30:00.250+02", 1434364200250},
        {"2015-06-15T12:30:00.250+02:3x", 1434364200250},
        {"2015-06-15T12:30:00.250+0x:30", 1434371400250},
        {"2015-06-15T12:30:00.250Z", 1434371400250},
        {"2015-06", 1433116800000},
        {"2015-0x", 1420070400000},
        {"garbage", 0},
    };
    for (const auto& c : cases) {
        // Date.parse and the constructor must read the same text alike.
        EXPECT_EQ(Static("Date", "parse", {Text(c.text)}).real, c.expected) << c.text;
        EXPECT_EQ(TimeOf(New("Date", {Text(c.text)})), c.expected) << c.text;
    }
    const std::string written = ISO(1434371400250);
    EXPECT_EQ(Static("Date", "parse", {Text(written.c_str())}).real, 1434371400250);
}

TEST_F(ErrorDateLib, NowAndUnimplementedMethods)
{
    const double now = Static("Date", "now").real;
    // The clock counts whole seconds, so the milliseconds are always a multiple of 1000.
    EXPECT_EQ(std::fmod(now, 1000), 0);
    EXPECT_GT(now, 1.6e12);
    {
        // The block bounds the life of the fixed clock; inside it, now is the given seconds times
        // 1000.
        const WallClockAt clock(1706745598);
        EXPECT_EQ(Static("Date", "now").real, 1706745598000.0);
    }
    Call("Date");
    EXPECT_EQ(Raised(), "ReferenceError: unimplemented function");
    Method(New("Date", {R(0)}), "getTime");
    EXPECT_EQ(Raised(), "ReferenceError: unimplemented function");
    EXPECT_EQ(Get(GlobalValue("Date"), "length").real, 7);
}

TEST_F(ErrorDateLib, RegExpExistsByNameOnly)
{
    New("RegExp", {Text("a")});
    EXPECT_EQ(Raised(), "ReferenceError: unimplemented function");
    // The method is found on the prototype and raises only when it runs.
    Method(ObjectValue(JSRuntime_Get().regExpPrototype), "test", {Text("a")});
    EXPECT_EQ(Raised(), "ReferenceError: unimplemented function");
}

}  // namespace
