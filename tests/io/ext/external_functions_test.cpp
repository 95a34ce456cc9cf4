// External functions against the test library: every argument and result shape, the call rules,
// where a library may be loaded from, freeing, and the hand-over of the runner's entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "core/value_string.h"
#include "io/async_request.h"
#include "io/ext/external_functions.h"
#include "io/ext/external_test_support.h"
#include "io/io_pass.h"

namespace {

namespace fs = std::filesystem;
using ext_test::ExternalTest;
using ext_test::TestLibrary;
using file_test::Real;
using file_test::Text;
using value_test::Held;

// The message of the last runtime error shown, "" when none was.
std::string LastMessage() { return Error_Occurred() ? value_test::MessageOfReport(Error_LastText()) : std::string(); }

// Uses the same %g format as the test library's as_text, so texts can be compared exactly. %g
// keeps six significant digits; the largest sum of a shape, 5 + 60 + 700 + 8000 = 8765 for "ssss",
// stays well inside that.
std::string NumberText(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The argument values of a shape: a real argument at position i is i + 1, a text argument the text
// of i + 5; and what the test library answers for them (argument i weighs 10^i).
struct ShapeCall {
    // A deque builds each Held in place and does not move the earlier ones when it grows, as a
    // vector would.
    std::deque<Held> values;
    std::vector<bool> strings;
    double expected = 0.0;
};
// Builds the values, the kind flags and the expected answer together, so they cannot drift apart.
// For "sr", position 0 is the text "5" and position 1 the real 2, which gives 5 + 10 * 2 = 25.
ShapeCall MakeShapeCall(const std::string& shape)
{
    ShapeCall call;
    double weight = 1.0;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool text = shape[i] == 's';
        // Reals take 1 to 4 and texts 5 to 8, so no value occurs twice. All are single digits, so
        // the sum never carries and its decimal digits, read from the right, are the arguments in
        // order.
        const double value = text ? double(i + 5) : double(i + 1);
        call.strings.push_back(text);
        if (text) call.values.emplace_back(NumberText(value).c_str());
        else call.values.emplace_back(ScriptValue::MakeReal(value));
        call.expected += weight * value;
        weight *= 10.0;
    }
    return call;
}

// Lists the shapes by length, with one mask bit per argument: 2 + 4 + 8 + 16 = 30. Each must exist
// in the test library as real_<shape> and text_<shape>.
std::vector<std::string> AllShapes()
{
    std::vector<std::string> shapes;
    for (size_t n = 1; n <= 4; ++n)
        for (unsigned mask = 0; mask < (1u << n); ++mask) {
            std::string shape;
            // The highest used bit is the first argument: with n = 3, mask 1 gives "rrs" and mask
            // 4 gives "srr".
            for (size_t i = 0; i < n; ++i) shape += (mask >> (n - 1 - i)) & 1 ? 's' : 'r';
            shapes.push_back(shape);
        }
    return shapes;
}

TEST_F(ExternalTest, EveryShapeOfUpToFourArgumentsPassesEachArgumentInPlaceForBothResultKinds)
{
    const std::vector<std::string> shapes = AllShapes();
    ASSERT_EQ(shapes.size(), 30u);   // with the shape without arguments, 31
    for (const std::string& shape : shapes) {
        ShapeCall call = MakeShapeCall(shape);
        std::vector<ScriptValue> arguments;
        // The values stay owned by call.values, so call has to outlive both DLL_Call lines below.
        for (Held& held : call.values) arguments.push_back(*held);
        // std::vector<bool> packs its flags and has no bool array to point at, so they are copied
        // into a real one for DLL_Define.
        std::unique_ptr<bool[]> strings(new bool[shape.size()]);
        for (size_t i = 0; i < shape.size(); ++i) strings[i] = call.strings[i];
        const int32_t n = static_cast<int32_t>(shape.size());

        const int32_t realId = DLL_Define(TestLibrary(), ("real_" + shape).c_str(), 0, n, strings.get(), false);
        const int32_t textId = DLL_Define(TestLibrary(), ("text_" + shape).c_str(), 0, n, strings.get(), true);
        ASSERT_GE(realId, 0) << shape;
        ASSERT_GE(textId, 0) << shape;
        Held real;
        DLL_Call(realId, n, arguments.data(), *real);
        ASSERT_TRUE(real->Is(ValueKind::Real)) << shape;
        // Exact comparison of doubles is fine here: the sums are small whole numbers, which a
        // double holds without rounding.
        EXPECT_EQ(real->real, call.expected) << shape;
        Held text;
        DLL_Call(textId, n, arguments.data(), *text);
        ASSERT_TRUE(text->Is(ValueKind::String)) << shape;
        EXPECT_STREQ(ScriptValue_GetText(*text), NumberText(call.expected).c_str()) << shape;
    }
    Held none, noneText;
    // With a count of 0 there are no kind flags and no arguments to read, so both pointers may be
    // null.
    DLL_Call(DLL_Define(TestLibrary(), "real_none", 0, 0, nullptr, false), 0, nullptr, *none);
    DLL_Call(DLL_Define(TestLibrary(), "text_none", 0, 0, nullptr, true), 0, nullptr, *noneText);
    EXPECT_EQ(none->real, 7.0);
    EXPECT_STREQ(ScriptValue_GetText(*noneText), "seven");
}

TEST_F(ExternalTest, MoreThanFourArgumentsAreAllRealsUpToSixteen)
{
    // The numbered forms above four take no argument kinds, just the result kind in last place: 0
    // for a real, 1 for a text. The answer is 1 + 20 + 300 + 4000 + 50000.
    EXPECT_EQ(CallReal("external_call5", {Real(CallReal("external_define5", {Text(TestLibrary()), Text("reals5"), Real(0)})),
                                          Real(1), Real(2), Real(3), Real(4), Real(5)}),
              54321.0);
    // The arguments run from 6 down to 1, so the weights give 123456. That is the longest whole
    // number %g prints without an exponent.
    const double sixId = CallReal("external_define6", {Text(TestLibrary()), Text("text_reals6"), Real(1)});
    EXPECT_EQ(CallText("external_call6", {Real(sixId), Real(6), Real(5), Real(4), Real(3), Real(2), Real(1)}),
              "123456");

    Held file(TestLibrary()), name("reals16");
    // The fifth value is the argument count, and one kind per argument has to follow it.
    std::vector<ScriptValue> define = {*file, *name, Real(0), Real(0), Real(16)};
    // Five leading values and sixteen kinds make 21; the added zeros declare all arguments as
    // reals.
    define.resize(21, Real(0));
    Held id(CallWith("external_define", define));
    ASSERT_GE(id->real, 0.0);
    std::vector<ScriptValue> call = {*id};
    double expected = 0.0;
    // The library multiplies argument i by i, so passing i itself gives the sum of squares, 1496.
    // Any two arguments exchanged would give a smaller sum, so the total also proves the order.
    for (int i = 1; i <= 16; ++i) {
        call.push_back(Real(i));
        expected += double(i) * double(i);
    }
    Held result(CallWith("external_call", call));
    EXPECT_EQ(result->real, expected);
}

TEST_F(ExternalTest, ArgumentsOfAnotherKindPassTheirPayloadUnconverted)
{
    const bool text[1] = {true};
    const bool real[1] = {false};
    // The kind declared here, not the kind of the value passed later, decides how an argument is
    // handed over.
    const int32_t textId = DLL_Define(TestLibrary(), "real_s", 0, 1, text, false);
    const int32_t realId = DLL_Define(TestLibrary(), "real_r", 0, 1, real, false);
    static char pointee[] = "42";
    struct Case {
        const char* what;
        int32_t id;
        ScriptValue value;
        double expected;
    };
    // The -1000 is the library's answer to a null text. A real 3 that was converted to the text
    // "3" would give 3 instead.
    const Case cases[] = {
        {"a pointer value passes its pointer", textId, ScriptValue::MakePointer(pointee), 42.0},
        {"a real passes no text", textId, ScriptValue::MakeReal(3.0), -1000.0},
        {"undefined passes no text", textId, ScriptValue::MakeUndefined(), -1000.0},
        {"a bool passes its payload", realId, ScriptValue::MakeBool(true), 1.0},
    };
    for (const Case& c : cases) {
        Held result;
        // The table is const, so the call is given a copy it can point to.
        ScriptValue argument = c.value;
        DLL_Call(c.id, 1, &argument, *result);
        EXPECT_EQ(result->real, c.expected) << c.what;
    }
    Held empty;
    DLL_Call(DLL_Define(TestLibrary(), "text_null", 0, 0, nullptr, true), 0, nullptr, *empty);
    ASSERT_TRUE(empty->Is(ValueKind::String));
    // A null result may come back as a string value with or without a text pointer; both are
    // accepted, and the null is replaced because EXPECT_STREQ does not treat it as "".
    EXPECT_STREQ(ScriptValue_GetText(*empty) ? ScriptValue_GetText(*empty) : "", "");
}

TEST_F(ExternalTest, CallsThatCannotMatchGiveRealZeroWithoutCalling)
{
    const bool reals[2] = {false, false};
    const int32_t id = DLL_Define(TestLibrary(), "real_rr", 0, 2, reals, false);
    ASSERT_GE(id, 0);
    // Three values, one more than the function takes, so that the count of 3 below describes a
    // real array.
    ScriptValue arguments[3] = {ScriptValue::MakeReal(1), ScriptValue::MakeReal(2), ScriptValue::MakeReal(3)};
    // Asking for the count adds a definition of its own but does not raise the count, because
    // calls_made leaves itself out.
    const double before = CallsMade();
    struct Case {
        const char* what;
        int32_t id, count;
    };
    for (const Case& c : {Case{"too few", id, 1}, Case{"too many", id, 3}, Case{"negative id", -1, 2},
                          Case{"id past the table", DLL_Count() + 3, 2}}) {
        // Starts as a text, so the kind check fails if the refused call leaves the result
        // untouched.
        Held result("stale");
        DLL_Call(c.id, c.count, arguments, *result);
        ASSERT_TRUE(result->Is(ValueKind::Real)) << c.what;
        EXPECT_EQ(result->real, 0.0) << c.what;
    }
    // An unchanged count shows that the calls were refused before they reached the library, not
    // that it happened to answer 0.
    EXPECT_EQ(CallsMade(), before);

    // The built-ins: external_call answers -1 for a negative id, the numbered forms 0, and more than
    // sixteen arguments after the id cannot match.
    EXPECT_EQ(CallReal("external_call", {Real(-1)}), -1.0);
    EXPECT_EQ(CallReal("external_call0", {Real(-1)}), 0.0);
    EXPECT_EQ(CallReal("external_call", {Real(id), Real(1), Real(2), Real(3), Real(4), Real(5), Real(6), Real(7),
                                         Real(8), Real(9), Real(10), Real(11), Real(12), Real(13), Real(14),
                                         Real(15), Real(16), Real(17)}),
              0.0);
    // The same id still works with the right count, 4 + 10 * 5 = 54, and adds the one call checked
    // below.
    EXPECT_EQ(CallReal("external_call2", {Real(id), Real(4), Real(5)}), 54.0);
    EXPECT_EQ(CallsMade(), before + 1);
}

TEST_F(ExternalTest, WithExternalCallsOffNothingIsCalledAndCallsGiveZero)
{
    const bool reals[1] = {false};
    const int32_t id = DLL_Define(TestLibrary(), "real_r", 0, 1, reals, false);
    // Has to be read before the switch is set: CallsMade is itself an external call and would get
    // 0 with calls off. For the same reason the switch is cleared before the count is read again.
    const double before = CallsMade();
    g_RunnerOptions.externalCallsOff = true;
    ScriptValue argument = ScriptValue::MakeReal(9);
    Held result;
    DLL_Call(id, 1, &argument, *result);
    EXPECT_EQ(result->real, 0.0);
    EXPECT_EQ(CallReal("external_call1", {Real(id), Real(9)}), 0.0);
    g_RunnerOptions.externalCallsOff = false;
    EXPECT_EQ(CallsMade(), before);
    // The definition made earlier outlives the switch and needs no renewal.
    EXPECT_EQ(CallReal("external_call1", {Real(id), Real(9)}), 9.0);
}

TEST_F(ExternalTest, DefineBuiltinsCheckTheirArgumentsInOrder)
{
    struct Case {
        const char* what;
        std::vector<ScriptValue> arguments;
        const char* message;
    };
    // These own the texts that the table's values refer to, so they are declared before it and
    // live through the loop.
    Held file(TestLibrary()), rr("real_rr"), missing("no_such_function");
    // Each case gets past the checks that earlier cases fail. A count of 2 needs 5 + 2 = 7 values,
    // so 8 are wrong, while the list of five kinds has its full 10 and fails on the string among
    // them.
    const Case cases[] = {
        {"four arguments", {*file, *rr, Real(0), Real(0)}, "Wrong number of arguments to external_define()"},
        {"a count of 2 among 8 arguments",
         {*file, *rr, Real(0), Real(0), Real(2), Real(0), Real(0), Real(0)},
         "Wrong number of arguments to external_define()"},
        {"seventeen arguments",
         [&] {
             std::vector<ScriptValue> a = {*file, *rr, Real(0), Real(0), Real(17)};
             // 5 + 17 = 22 values agree with the stated count, so it is the limit of 16 that
             // refuses them.
             a.resize(22, Real(0));
             return a;
         }(),
         "DLL functions can have at most 16 arguments"},
        {"five arguments, one a string",
         {*file, *rr, Real(0), Real(0), Real(5), Real(0), Real(1), Real(0), Real(0), Real(0)},
         "DLL functions with more than 4 arguments cannot have string arguments"},
        {"no such function", {*file, *missing, Real(0), Real(0), Real(0)}, "Error defining an external function."},
    };
    for (const Case& c : cases) {
        // Without this, a case that reports nothing would be checked against the message of the
        // case before it.
        ErrorVariables_Clear();
        Held result(CallWith("external_define", c.arguments));
        EXPECT_EQ(result->real, -1.0) << c.what;
        EXPECT_EQ(LastMessage(), c.message) << c.what;
    }
    // Failed definitions take no place in the table, which is why the first success below gets id
    // 0.
    EXPECT_EQ(DLL_Count(), 0);
    ErrorVariables_Clear();
    EXPECT_EQ(CallReal("external_define1", {Text(TestLibrary()), Text("missing"), Real(0), Real(0)}), -1.0);
    EXPECT_EQ(LastMessage(), "Error defining an external function.");
    // A definition that succeeds takes the next id.
    EXPECT_EQ(CallReal("external_define2", {Text(TestLibrary()), Text("real_sr"), Real(1), Real(0), Real(0)}), 0.0);
    // The kinds given were text, then real, so "3" weighs 1 and 4 weighs 10: 43.
    EXPECT_EQ(CallReal("external_call2", {Real(0), Text("3"), Real(4)}), 43.0);
}

TEST_F(ExternalTest, FreeingUnloadsTheLibraryOnceAndANewDefinitionLoadsItAgain)
{
    const bool reals[2] = {false, false};
    const int32_t first = DLL_Define(TestLibrary(), "real_r", 0, 1, reals, false);
    const int32_t second = DLL_Define(TestLibrary(), "real_rr", 0, 2, reals, false);
    // The first value is not zero, so a call that still got through would answer 2 and stand apart
    // from the 0 of a refused one.
    ScriptValue arguments[2] = {ScriptValue::MakeReal(2), ScriptValue::MakeReal(0)};
    Held result;
    DLL_Call(first, 1, arguments, *result);
    DLL_Call(second, 2, arguments, *result);
    EXPECT_EQ(CallsMade(), 2.0);   // one library behind both definitions

    Run("external_free", {Text(TestLibrary())});
    DLL_Call(first, 1, arguments, *result);
    EXPECT_EQ(result->real, 0.0);
    // Loaded again from the start: its count of calls begins at 0.
    EXPECT_EQ(CallsMade(), 0.0);
    const int32_t again = DLL_Define(TestLibrary(), "real_r", 0, 1, reals, false);
    DLL_Call(again, 1, arguments, *result);
    EXPECT_EQ(result->real, 2.0);
    // Loading the library again does not bring back an id from before the free.
    DLL_Call(second, 2, arguments, *result);
    EXPECT_EQ(result->real, 0.0);
}

TEST_F(ExternalTest, LibrariesLoadOnlyFromTheGameFolderOrAnAbsolutePathOutsideTheSaveArea)
{
    fs::create_directories(save / "plugins");
    fs::create_directories(game / "plugins");
    fs::copy_file(TestLibrary(), game / "plugins" / "lib.so");
    fs::copy_file(TestLibrary(), game / "shadowed.so");
    fs::copy_file(TestLibrary(), save / "shadowed.so");
    fs::copy_file(TestLibrary(), save / "plugins" / "saved.so");
    fs::copy_file(TestLibrary(), root / "outside.so");
    fs::create_directory_symlink(save / "plugins", root / "link");
    struct Case {
        std::string file;
        bool loads;
    };
    const Case cases[] = {
        {"plugins/lib.so", true},
        {"plugins\\lib.so", true},
        {TestLibrary(), true},
        {(game / "plugins" / "lib.so").string(), true},
        {"shadowed.so", false},                           // the save area's copy would win
        {(save / "plugins" / "saved.so").string(), false},
        {(root / "link" / "saved.so").string(), false},   // a link into the save area
        {"../outside.so", false},
        {"outside.so", false},
        {"libc.so.6", false},                             // not one of the game's files
        {"", false},
    };
    for (const Case& c : cases) {
        // Every copy is the same library and has real_none, so a refusal comes from the path and
        // not from the function name.
        const int32_t id = DLL_Define(c.file.c_str(), "real_none", 0, 0, nullptr, false);
        EXPECT_EQ(id >= 0, c.loads) << c.file;
        if (id < 0) continue;
        Held result;
        DLL_Call(id, 0, nullptr, *result);
        EXPECT_EQ(result->real, 7.0) << c.file;
    }
    // Three cases lead into the save area: the shadowed name, the absolute path and the link.
    EXPECT_GE(file_test::Printed("lies in the save area"), 3);
}

TEST_F(ExternalTest, TooManyOrNegativeArgumentCountsAreRefusedWithTheirMessages)
{
    // Holds 16 flags although the first call states 17 parameters, so the count has to be refused
    // before the flags are read.
    bool strings[16] = {};
    EXPECT_EQ(DLL_Define(TestLibrary(), "reals16", 0, 17, strings, false), -1);
    EXPECT_EQ(file_test::Printed("function reals16 has too many parameters (limit 16) - has 17"), 1);
    // Two text parameters give the message twice, once for each of them.
    strings[5] = strings[6] = true;
    EXPECT_EQ(DLL_Define(TestLibrary(), "reals16", 0, 16, strings, false), -1);
    EXPECT_EQ(file_test::Printed("function reals16 has more than 4 parameters and they are not all numbers"), 2);
    EXPECT_EQ(DLL_Define(TestLibrary(), "real_none", 0, -1, nullptr, false), -1);
    EXPECT_EQ(DLL_Count(), 0);
}

// Records the maps the library builds through the entry points handed to it.
struct RecordingMaps final : AsyncMapService {
    using Value = std::variant<double, std::string>;
    std::map<int32_t, std::map<std::string, Value>> maps;

    // The installed pointer is this object's address, so the destructor takes it out again and
    // copying is ruled out: a copy's destructor would uninstall the original.
    RecordingMaps() { AsyncMaps.Install(this); }
    ~RecordingMaps() override { AsyncMaps.Install(nullptr); }
    RecordingMaps(const RecordingMaps&) = delete;
    RecordingMaps& operator=(const RecordingMaps&) = delete;

    int32_t Create() override
    {
        // Starting at 10 keeps an index apart from the 0, 1 and -1 that the library's functions
        // also answer.
        const int32_t index = 10 + static_cast<int32_t>(maps.size());
        // Indexing creates the empty map, which the at() calls in AddReal and AddText rely on;
        // they throw for an unknown index.
        maps[index];
        return index;
    }
    void AddReal(int32_t map, const char* key, double value) override { maps.at(map).emplace(key, value); }
    void AddText(int32_t map, const char* key, const char* value) override
    {
        maps.at(map).emplace(key, std::string(value));
    }
    bool InsertReal(int32_t map, const char* key, double value) override
    {
        // The count is tested first because maps[map] would create a missing map. emplace keeps
        // the value already there and reports false for a repeated key.
        return maps.count(map) && maps[map].emplace(key, value).second;
    }
    bool InsertText(int32_t map, const char* key, const char* value) override
    {
        return maps.count(map) && maps[map].emplace(key, std::string(value)).second;
    }
    void Destroy(int32_t map) override { maps.erase(map); }
};

TEST_F(ExternalTest, RegisterCallbacksReceivesTheEntryPointsThatRaiseMapEvents)
{
    RecordingMaps maps;
    IoPass_Begin();
    const bool reals[1] = {false};
    const int32_t raise = DLL_Define(TestLibrary(), "raise_event", 0, 1, reals, false);
    ScriptValue eventNumber = ScriptValue::MakeReal(70);
    Held result;
    DLL_Call(raise, 1, &eventNumber, *result);
    EXPECT_EQ(result->real, -1.0) << "no entry points before the hand-over";

    // Nothing calls RegisterCallbacks here; defining it makes the hand-over, as registered_count
    // shows with 1.
    ASSERT_GE(DLL_Define(TestLibrary(), "RegisterCallbacks", 0, 0, nullptr, false), 0);
    DLL_Call(DLL_Define(TestLibrary(), "registered_count", 0, 0, nullptr, false), 0, nullptr, *result);
    EXPECT_EQ(result->real, 1.0);

    DLL_Call(raise, 1, &eventNumber, *result);
    const int32_t map = static_cast<int32_t>(result->real);
    ASSERT_EQ(maps.maps.count(map), 1u);
    // The list call supplies "status" and "text", the two later inserts "extra" and "name".
    // "status" stays 1 because the insert of 9 is refused.
    const std::map<std::string, RecordingMaps::Value> expected = {
        {"status", 1.0}, {"text", std::string("hello")}, {"extra", 2.5}, {"name", std::string("gel")}};
    EXPECT_EQ(maps.maps[map], expected);
    DLL_Call(DLL_Define(TestLibrary(), "inserts_answered", 0, 0, nullptr, false), 0, nullptr, *result);
    // The answers are packed as digits: 100 * 1 for "extra", 10 * 0 for the repeated "status" and
    // 1 for "name".
    EXPECT_EQ(result->real, 101.0) << "the repeated key is refused";

    HTTP_REQ_CONTEXT* event = AsyncRequest_Head();
    ASSERT_NE(event, nullptr);
    int32_t delivered = -1;
    // The callback returns the event number and writes the map index through its last argument;
    // delivered starts at -1 so that a missing write shows.
    EXPECT_EQ(event->resultCallback(event, event->userData, &delivered), 70);
    EXPECT_EQ(delivered, map);
    // Runs while the recording maps are still installed; the fixture's own call in TearDown comes
    // after they are gone.
    IoPass_Begin();
}

// External calls off disable the calls, not the definition's hand-over of the entry points.
TEST_F(ExternalTest, TheHandOverRunsWithExternalCallsOff)
{
    // Set before the definition, so the hand-over itself happens with calls off.
    g_RunnerOptions.externalCallsOff = true;
    ASSERT_GE(DLL_Define(TestLibrary(), "RegisterCallbacks", 0, 0, nullptr, false), 0);
    const int32_t count = DLL_Define(TestLibrary(), "registered_count", 0, 0, nullptr, false);
    Held result;
    DLL_Call(count, 0, nullptr, *result);
    EXPECT_EQ(result->real, 0.0) << "calls stay off";
    g_RunnerOptions.externalCallsOff = false;
    // The count is already 1 although nothing was defined since the switch was cleared, so the
    // hand-over was not put off until now.
    DLL_Call(count, 0, nullptr, *result);
    EXPECT_EQ(result->real, 1.0) << "handed over once, at the definition";
}

}  // namespace
