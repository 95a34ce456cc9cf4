// The vertex-format, vertex-buffer and light built-ins as scripts call them: the messages of misuse,
// the primitive-type rule of frozen buffers, release mode, copies from byte buffers, and the light
// rows of both registrations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/core_service_fakes.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_pass.h"
#include "graphics/lights.h"
#include "graphics/vertex_buffers.h"
#include "graphics/vertex_formats.h"
#include "io/buffer.h"
#include "io/buffer_table.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/d3d_builtins.h"
#include "draw/vertex_builtins.h"
#include "runner/load/load_state.h"
#include "runner_test_support.h"

namespace {

using runner_test::RunnerStateScope;

// The exit code a script error would end the process with (0: none); the tests only record it.
int g_exitCode = 0;

// Calls the built-ins by name through the function table, against a null graphics device. The
// function table, the exit handler and the runner options are global, so setup and teardown must
// put them in a known state; several tests run both again in mid-test to get a new pass.
class VertexBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_FreeAll();
        VertexFormat_RegisterBuiltins();
        Vertex_RegisterBuiltins();
        g_exitCode = 0;
        // A script error would otherwise go on to end the process; with this handler the code is
        // only recorded and the test carries on.
        TestProcessExit_Install([](int code) { g_exitCode = code; });
        ASSERT_TRUE(GR_D3D_Init(64, 48, 0)) << "the null device";
    }
    void TearDown() override
    {
        GR_D3D_Quit();
        TestProcessExit_Install(nullptr);
        // A test that switches the checks off could stop before switching them on again, which
        // would change the tests that follow.
        g_RunnerOptions.argumentChecks = true;
        Code_Function_FreeAll();
    }
    static double Real(const char* name, std::initializer_list<double> reals)
    {
        // The call is made without a self or other instance. A result that is not a real comes
        // back as -999, so it cannot be mistaken for the 0 or -1 that built-ins return here. The
        // value is read before it is released.
        ScriptValue result = ScriptValue::MakeUndefined();
        std::vector<ScriptValue> args = builtin_test::Reals(reals);
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        const double real = result.Is(ValueKind::Real) ? result.real : -999.0;
        result.Release();
        return real;
    }
    // A format of a 2D position and a colour.
    static double PositionColourFormat()
    {
        // The elements are added between begin and end, and their order sets the layout of a
        // vertex: 8 bytes of position, then 4 of colour, 12 in all.
        Real("vertex_format_begin", {});
        Real("vertex_format_add_position", {});
        Real("vertex_format_add_colour", {});
        return Real("vertex_format_end", {});
    }
    static bool Reported(const char* message) { return Error_LastText().find(message) != std::string::npos; }
    // Ends the game's pass and begins another set up as this one was: a fatal error ends the game,
    // and only a new pass shows and records errors again.
    void BeginAnotherPass()
    {
        // The old pass is taken down before the next begins. Formats and buffers made so far do
        // not carry over, so callers make theirs again and check that the ids come out the same.
        TearDown();
        GamePass_Begin();
        SetUp();
    }
    RunnerStateScope state;
};

TEST_F(VertexBuiltinsTest, AScriptFillsEndsAndFreezesABufferAndMisuseGivesItsMessage)
{
    const double format = PositionColourFormat();
    // The first format of a pass has the bare bit as its id.
    EXPECT_EQ(format, double(kVertexFormatIdBit));
    const double buffer = Real("vertex_create_buffer", {});
    EXPECT_EQ(Real("vertex_get_number", {buffer}), 0.0);
    // A buffer created without a size starts at 32768 bytes, although it holds no vertices yet.
    EXPECT_EQ(Real("vertex_get_buffer_size", {buffer}), 32768.0);
    // The initializer lists stay valid because the cases are initialised in place in an array;
    // copied into a container that outlives the expression, they would dangle.
    struct Case {
        const char* builtin;
        std::initializer_list<double> arguments;
        const char* message;   // "" none
    };
    // The rows form one script, read from top to bottom, and a misuse depends on the successful
    // rows above it. The colour is written before the position, so ending the vertex at that point
    // is refused until the position completes it. Primitive type 7 is refused at once, while type
    // 6 is accepted before the freeze and refused after it.
    const Case cases[] = {
        {"vertex_position", {buffer, 1, 2}, "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {"vertex_begin", {buffer, format}, ""},
        {"vertex_colour", {buffer, 255, 0.5}, ""},   // colour first
        {"vertex_normal", {buffer, 0, 0, 1}, "VERTEX BUILDER: Vertex format does not contain selected type.\n\n"},
        {"vertex_argb", {buffer, 1}, "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"},
        {"vertex_end", {buffer}, "vertex_end: Must finish writing vertex before end."},
        {"vertex_position", {buffer, 1, 2}, ""},
        {"vertex_submit", {buffer, 4, -1}, "vertex_submit: Must finish with vertex_end() before submitting."},
        {"vertex_freeze", {buffer}, "vertex_freeze: must end the vertex builder first"},
        {"vertex_end", {buffer}, ""},
        {"vertex_submit", {buffer, 7, -1}, "vertex_submit: Primitive type error."},
        {"vertex_submit", {buffer, 6, -1}, ""},
        {"vertex_freeze", {buffer}, ""},
        {"vertex_submit", {buffer, 6, -1}, "vertex_submit: Primitive type error."},
        {"vertex_freeze", {buffer}, "vertex_freeze: Illegal vertex buffer specified."},
        {"vertex_begin", {buffer, format}, "vertex_begin: Illegal vertex buffer specified."},
        {"vertex_submit", {99, 4, -1}, "vertex_submit: Illegal vertex buffer specified."},
        {"vertex_delete_buffer", {99}, "vertex_delete_buffer: Invalid vertex buffer specified"},
        {"vertex_get_number", {99}, "vertex_get_number: specified vertex buffer doesn't exists"},
        {"vertex_get_buffer_size", {99}, "Vertex Buffer index is out of range"},
    };
    // Misuse is fatal: each runs in a pass of its own, where the steps before it that succeed build
    // the buffer's state again.
    for (const Case& misuse : cases) {
        // Rows without a message are not tested on their own; they serve as the steps that lead up
        // to a misuse.
        if (!*misuse.message) continue;
        BeginAnotherPass();
        // The rows already hold the format and buffer ids as numbers, so the new pass must hand
        // out the same ones.
        ASSERT_EQ(PositionColourFormat(), format);
        ASSERT_EQ(Real("vertex_create_buffer", {}), buffer);
        // Comparing addresses works because the outer loop takes its row by reference; a copy
        // would lie outside the array and this loop would not stop at it.
        for (const Case* c = cases; c != &misuse; ++c) {
            // An earlier misuse would end this pass and hide the message under test.
            if (*c->message) continue;
            Real(c->builtin, c->arguments);
            EXPECT_EQ(Error_LastText(), "") << c->builtin << " before " << misuse.builtin;
        }
        Real(misuse.builtin, misuse.arguments);
        EXPECT_TRUE(Reported(misuse.message)) << misuse.builtin << " reported '" << Error_LastText() << "'";
    }
    // The whole sequence in one pass: after the first misuse ends the game nothing more is shown,
    // and the misuse that follows leaves the buffer as the steps that succeed write it.
    BeginAnotherPass();
    ASSERT_EQ(PositionColourFormat(), format);
    ASSERT_EQ(Real("vertex_create_buffer", {}), buffer);
    for (const Case& c : cases) Real(c.builtin, c.arguments);
    EXPECT_TRUE(ErrorState_Get().endedByError);
    // One vertex was completed, by the colour and then the position; the refused writes add
    // nothing to the count.
    EXPECT_EQ(Real("vertex_get_number", {buffer}), 1.0);
    const VertexBuffer& written = *VertexBuffer_Get(int32_t(buffer));
    uint32_t colour = 0;
    // The colour lies at byte 8, behind the two floats of the position, although the script wrote
    // it first: the format decides the place, not the order of the calls.
    std::memcpy(&colour, written.data.data() + 8, 4);
    // Alpha 0.5 * 255 = 127.5 is cut to 127, or 0x7F, in the top byte. The script's 255 has red in
    // its low byte, and the stored word has it in bits 16 to 23, hence 0x7FFF0000.
    EXPECT_EQ(colour, 0x7FFF0000u) << "alpha 0.5 truncated, then red";
}

// A call short of arguments names the count, not the first argument missing: the count is checked
// before any argument is read.
TEST_F(VertexBuiltinsTest, AShortCallIsReportedAsTheWrongCount)
{
    const double format = PositionColourFormat();
    const double buffer = Real("vertex_create_buffer", {});
    struct Case {
        const char* builtin;
        std::initializer_list<double> arguments;
        const char* message;
    };
    // The calls that write elements share the prefix \"VERTEX BUILDER\", while freeze and submit
    // report under their own names.
    const Case cases[] = {
        {"vertex_freeze", {}, "vertex_freeze: Illegal argument count"},
        {"vertex_submit", {buffer}, "vertex_submit: Illegal argument count"},
        {"vertex_position", {buffer, 1}, "VERTEX BUILDER: Illegal argument count"},
        {"vertex_position_3d", {buffer, 1, 2}, "VERTEX BUILDER: Illegal argument count"},
        {"vertex_colour", {buffer, 255}, "VERTEX BUILDER: Illegal argument count"},
        {"vertex_argb", {buffer}, "VERTEX BUILDER: Illegal argument count"},
        {"vertex_ubyte4", {buffer, 1, 2, 3}, "VERTEX BUILDER: Illegal argument count"},
    };
    for (const Case& c : cases) {
        // A wrong count is fatal too, so each case needs a pass in which nothing has been reported
        // yet.
        BeginAnotherPass();
        ASSERT_EQ(PositionColourFormat(), format);
        ASSERT_EQ(Real("vertex_create_buffer", {}), buffer);
        // The buffer is opened for writing first, so a writer cannot fail for want of vertex_begin
        // instead of for its count.
        Real("vertex_begin", {buffer, format});
        Real(c.builtin, c.arguments);
        EXPECT_TRUE(Reported(c.message)) << c.builtin << " reported '" << Error_LastText() << "'";
    }
}

// An unknown buffer's size is a script error: the report, then the process ends with code 1.
TEST_F(VertexBuiltinsTest, TheSizeOfAnUnknownBufferIsAScriptError)
{
    // The call still returns -1 here, because the installed handler lets it go on after the exit
    // was requested.
    EXPECT_EQ(Real("vertex_get_buffer_size", {99}), -1.0);
    EXPECT_EQ(g_exitCode, 1);
    EXPECT_TRUE(Reported("Vertex Buffer index is out of range")) << Error_LastText();
    EXPECT_TRUE(ErrorState_Get().endedByError);
}

TEST_F(VertexBuiltinsTest, FormatMisuseIsReportedWithTheBuiltinsName)
{
    struct Case {
        const char* builtin;
        std::initializer_list<double> arguments;
        const char* message;
    };
    // These rows run in one pass, and each starts from the state the previous one left. The third
    // opens a format, which makes the second begin an error and gives the custom elements
    // something to be refused by.
    const Case cases[] = {
        {"vertex_format_add_position", {}, "vertex_format_add_position(): haven't started a new format."},
        {"vertex_format_end", {}, "vertex_format_end(): Can't end format, you haven't started one yet."},
        {"vertex_format_begin", {}, ""},
        {"vertex_format_begin", {}, "vertex_format_begin(): Can't start a new format, still creating another one."},
        {"vertex_format_add_custom", {7, 1}, "vertex_format_add_custom(): illegal types"},
        {"vertex_format_add_custom", {1, 15}, "vertex_format_add_custom(): illegal usage"},
        {"vertex_format_add_texcoord", {}, ""},
    };
    for (const Case& c : cases) {
        // The last message stays until it is cleared, and a row that expects none would find the
        // one before it.
        ErrorVariables_Clear();
        Real(c.builtin, c.arguments);
        if (*c.message) EXPECT_TRUE(Reported(c.message)) << c.builtin << " reported '" << Error_LastText() << "'";
        else EXPECT_EQ(Error_LastText(), "") << c.builtin;
        EXPECT_FALSE(ErrorState_Get().endedByError) << "format errors are not fatal";
    }
    // The texture coordinate above is the first element, so counting from 1 adds 31 more and fills
    // the format to 32. The add after the loop is the 33rd and is refused.
    for (int i = 1; i < 32; ++i) Real("vertex_format_add_position", {});
    ErrorVariables_Clear();
    Real("vertex_format_add_position", {});
    EXPECT_TRUE(Reported("vertex_format_add_position(): Too many elements"));
}

// A delete names one format by a number; any other call is reported, not fatal, and keeps the format.
TEST_F(VertexBuiltinsTest, OnlyOneNumberDeletesAFormat)
{
    const double format = PositionColourFormat();
    ScriptValue text = ScriptValue::MakeUndefined();
    // The text holds the id's digits, so it could be read as a valid number; the call must refuse
    // it for its type. Going through an integer keeps decimals out of the text.
    ScriptValue_SetString(text, std::to_string(int64_t(format)).c_str());
    struct Case {
        const char* label;
        std::vector<ScriptValue> arguments;
        const char* message;
    };
    Case cases[] = {
        {"two numbers", builtin_test::Reals({format, 0}), "vertex_format_delete(): Illegal argument count"},
        {"none", {}, "vertex_format_delete(): Illegal argument count"},
        {"the id as a text", {text}, "vertex_format_delete(): Illegal argument type"},
    };
    for (Case& c : cases) {
        ErrorVariables_Clear();
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, "vertex_format_delete", nullptr, nullptr, c.arguments);
        EXPECT_TRUE(Reported(c.message)) << c.label << " reported '" << Error_LastText() << "'";
        EXPECT_FALSE(ErrorState_Get().endedByError) << c.label << ": format errors are not fatal";
        // A refused delete must leave the format usable, which also lets the next case start from
        // the same state.
        EXPECT_NE(VertexFormat_Get(int32_t(format)), nullptr) << c.label << " deleted the format";
    }
    text.Release();
    ErrorVariables_Clear();
    // The same id as a single number does delete, so the refusals above were not caused by the id.
    Real("vertex_format_delete", {format});
    EXPECT_EQ(Error_LastText(), "");
    EXPECT_EQ(VertexFormat_Get(int32_t(format)), nullptr);
}

TEST_F(VertexBuiltinsTest, ReleaseModeWritersTrustTheScriptButTouchNothingOutsideABuffer)
{
    const double format = PositionColourFormat();
    const double buffer = Real("vertex_create_buffer_ext", {10});
    // A request for 10 bytes still gives 256, small enough for the writes below to outgrow.
    EXPECT_EQ(Real("vertex_get_buffer_size", {buffer}), 256.0);
    // With the checks off, misuse is no longer reported, but an unknown buffer id must still be
    // looked up and passed over without a write.
    g_RunnerOptions.argumentChecks = false;
    Real("vertex_begin", {buffer, format});
    for (int i = 0; i < 100; ++i) {
        // Each call adds four floats, 16 bytes, so 100 calls make 1600 and the buffer has to grow
        // well past its first 256. The format has no such element; in this mode that is not
        // refused.
        Real("vertex_float4", {buffer, 1, 2, 3, 4});
        Real("vertex_colour", {99, 0, 1});           // no such buffer
        Real("vertex_position", {-5, 0, 0});
    }
    Real("vertex_submit", {77, 4, -1});
    Real("vertex_freeze", {77});
    // The checks come back on before the results are examined, and no message may have been left
    // by the calls above.
    g_RunnerOptions.argumentChecks = true;
    EXPECT_EQ(Error_LastText(), "");
    const VertexBuffer& written = *VertexBuffer_Get(int32_t(buffer));
    EXPECT_EQ(written.writePosition, 1600u);
    EXPECT_LE(written.writePosition, written.data.size());
    // The count follows the number of writes, not the bytes: 100 writes over two elements give 50,
    // whereas 1600 bytes over 12 would give 133.
    EXPECT_EQ(written.vertexCount, 50) << "two writes make a vertex of two elements";
}

TEST_F(VertexBuiltinsTest, ByteBufferCopiesTakeTheUsedBytesOrWrapAroundAWrapBuffer)
{
    const double format = PositionColourFormat();   // 12 bytes
    const int32_t wrap = Buffer_Create(8, BufferType::Wrap, 1);
    const int32_t grow = Buffer_Create(1, BufferType::Grow, 1);
    ASSERT_GE(wrap, 0);
    // The bytes become 1 to 8, so each value in the copy shows which position it was read from.
    for (int32_t i = 0; i < 8; ++i) Buffer_Get(wrap)->Data()[i] = uint8_t(i + 1);
    std::vector<uint8_t> bytes(30, 7);
    Buffer_Get(grow)->WriteBytes(bytes.data(), 1, 30);
    const double whole = Real("vertex_create_buffer_from_buffer", {double(grow), format});
    // 30 / 12 gives two whole vertices, and the 6 bytes left over are dropped. Only bytes that
    // were written count.
    EXPECT_EQ(Real("vertex_get_number", {whole}), 2.0) << "30 used bytes hold two vertices";
    EXPECT_EQ(Real("vertex_get_buffer_size", {whole}), 256.0);
    // The last two arguments are the byte offset, 6, and the number of vertices, 1.
    const double wrapped = Real("vertex_create_buffer_from_buffer_ext", {double(wrap), format, 6, 1});
    const VertexBuffer& copy = *VertexBuffer_Get(int32_t(wrapped));
    // This form gives the copy exactly its 12 bytes, while the copy of a whole buffer above came
    // out at 256.
    EXPECT_EQ(copy.data.size(), 12u);
    EXPECT_EQ(copy.vertexCount, 1);
    // Reading starts at offset 6 with 7 and 8, wraps to the start for 1 to 8, and wraps again for
    // 1 and 2: 2 + 8 + 2 = 12 bytes.
    const std::vector<uint8_t> expected = {7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2};
    EXPECT_EQ(std::vector<uint8_t>(copy.data.begin(), copy.data.end()), expected);
}

TEST_F(VertexBuiltinsTest, ByteBufferCopiesNameAMissingBufferOrFormat)
{
    const double format = PositionColourFormat();
    const int32_t grow = Buffer_Create(1, BufferType::Grow, 1);
    ASSERT_GE(grow, 0);
    EXPECT_EQ(Error_LastText(), "");
    // The format is valid, so the message can only concern the buffer.
    Real("vertex_create_buffer_from_buffer", {999, format});
    EXPECT_TRUE(Reported("vertex_create_buffer_from_buffer: specified buffer doesn't exists"));

    BeginAnotherPass();   // the error is fatal: the next is shown in another pass
    // A new byte buffer is made for the new pass. It exists, so this time the format id 5 is what
    // gets reported; no format has been made in this pass.
    const int32_t again = Buffer_Create(1, BufferType::Grow, 1);
    ASSERT_GE(again, 0);
    Real("vertex_create_buffer_from_buffer_ext", {double(again), 5, 0, 1});
    EXPECT_TRUE(Reported("vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist"));
}

// Registers the light built-ins under one of two sets of names, chosen by a global load flag.
// Teardown clears the flag and the function table, since other tests share both.
class LightBuiltinsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        LoadState_Get().layerModelActive = false;
        Code_Function_FreeAll();
    }
    static void Register(bool cameraMode)
    {
        // The table is emptied first; names left from the other mode would still be found and the
        // checks for absent names would fail.
        Code_Function_FreeAll();
        // The flag must be set before registering, because it decides which names go into the
        // table.
        LoadState_Get().layerModelActive = cameraMode;
        D3D_RegisterBuiltins();
    }
    static bool Has(const char* name)
    {
        int32_t id = -1;
        return Code_Function_IdFromName(name, id);
    }
    RunnerStateScope state;
};

TEST_F(LightBuiltinsTest, CameraModeRegistersTheDrawNamesAndReadsLightsBack)
{
    Register(false);
    EXPECT_TRUE(Has("d3d_light_define_point"));
    EXPECT_FALSE(Has("draw_light_get"));
    Register(true);
    EXPECT_FALSE(Has("d3d_light_define_point"));
    ScriptValue result = ScriptValue::MakeUndefined();
    // The arguments are the light's index 2, the position 10, 20, 30, the range 100 and the colour
    // 0xFFFFFF.
    std::vector<ScriptValue> point = builtin_test::Reals({2, 10, 20, 30, 100, 0xFFFFFF});
    builtin_test::CallByName(result, "draw_light_define_point", nullptr, nullptr, point);
    std::vector<ScriptValue> enable = builtin_test::Reals({2, 1});
    builtin_test::CallByName(result, "draw_light_enable", nullptr, nullptr, enable);
    std::vector<ScriptValue> two = builtin_test::Reals({2});
    builtin_test::CallByName(result, "draw_light_get", nullptr, nullptr, two);
    ASSERT_TRUE(result.Is(ValueKind::Array));
    // The row lies inside the result's array, so it must be read before the result is released.
    const CountedArrayRow& row = result.arr->rows[0];
    // The position and range come back as they were given. The colour returns as 0xFFFFFFFF, its
    // top byte filled in, and as an unsigned number: 4294967295, not -1.
    const double expected[] = {1, 1, 10, 20, 30, 100, 4294967295.0};
    ASSERT_EQ(row.length, 7);
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(row.values[i].real, expected[i]) << i;
    result.Release();
    struct Case {
        const char* builtin;
        std::vector<ScriptValue> arguments;
        const char* message;
    };
    // Valid indices run from 0 to 7, so 8 and -1 are the nearest wrong ones on either side.
    Case cases[] = {
        {"draw_light_get", builtin_test::Reals({8}), "draw_light_get() - light index out of range"},
        {"draw_light_enable", builtin_test::Reals({-1, 1}), "Light index out of range - must be between 0 and 7 (inclusive)"},
        {"draw_light_define_direction", builtin_test::Reals({8, 0, 0, 1, 0}), "Light index out of range"},
    };
    for (Case& c : cases) {
        // Clearing the last message is enough between these cases; the three reports all show
        // without a new pass.
        ErrorVariables_Clear();
        builtin_test::CallByName(result, c.builtin, nullptr, nullptr, c.arguments);
        EXPECT_NE(Error_LastText().find(c.message), std::string::npos) << c.builtin << ": " << Error_LastText();
    }
    // The lighting switch is read back through its own getter, which answers with a real 1.
    std::vector<ScriptValue> on = builtin_test::Reals({1});
    builtin_test::CallByName(result, "draw_set_lighting", nullptr, nullptr, on);
    std::vector<ScriptValue> none;
    builtin_test::CallByName(result, "draw_get_lighting", nullptr, nullptr, none);
    EXPECT_EQ(builtin_test::RealResult(result, "draw_get_lighting"), 1.0);
    result.Release();
}

}  // namespace
