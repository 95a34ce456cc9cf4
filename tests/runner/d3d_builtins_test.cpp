// The 3D family as scripts call it: which names each mode registers, arguments converted as the
// rows say, and models saved to and loaded from the save area.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "graphics/device_setup.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/model_3d.h"
#include "graphics/primitive_3d.h"
#include "io/save_area.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "runner/builtins/d3d_builtins.h"
#include "runner/load/load_state.h"
#include "runner_test_support.h"

namespace {

namespace fs = std::filesystem;
using runner_test::ConsoleCapture;
using runner_test::RunnerStateScope;

// Each test starts from an empty function table, a fresh directory tree and the legacy
// registration. Tests that need the other mode call Register(true) themselves or derive from the
// subclass that does.
class D3DBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's files, and
        // the removal clears what an earlier run with the same id may have left. Just the game
        // directory is created here, so a save has to make its own directories.
        root = fs::path(::testing::TempDir()) / ("d3d_builtins_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game");
        SaveArea_SetGame((root / "game").string(), "d3d");
        SaveArea_SetSaveRoot((root / "save").string());
        Register(false);
    }
    void TearDown() override
    {
        // The mode flag and the function table outlive the fixture object, so both are put back
        // here; otherwise a test that switched camera mode on would pass it on to the next one.
        LoadState_Get().layerModelActive = false;
        Code_Function_FreeAll();
        fs::remove_all(root);
    }
    // Replaces the whole table for the given mode. The names of the old mode are freed first,
    // since registering adds to what is there, and the flag is set before D3D_RegisterBuiltins
    // because it decides which names go in.
    static void Register(bool cameraMode)
    {
        Code_Function_FreeAll();
        LoadState_Get().layerModelActive = cameraMode;
        D3D_RegisterBuiltins();
    }
    static bool Has(const char* name)
    {
        int32_t id = -1;
        return Code_Function_IdFromName(name, id);
    }
    // Runs a built-in by name and reduces its result to a number; a result that is not a Real,
    // such as undefined, comes back as -999. The number is read before the result is released. The
    // arguments are released here too, so a caller hands over a string or array built for the call
    // and must not release it again.
    static double Call(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        const double real = result.Is(ValueKind::Real) ? result.real : -999.0;
        result.Release();
        for (ScriptValue& arg : args) arg.Release();
        return real;
    }
    // The caller owns the string: passed to Call or ArrayOf it is released there, otherwise it
    // needs its own Release.
    static ScriptValue Text(const char* text)
    {
        ScriptValue value = ScriptValue::MakeUndefined();
        ScriptValue_InitString(value, text);
        return value;
    }
    // Being a member, it is constructed before SetUp and destroyed after TearDown, so the scope
    // covers both.
    RunnerStateScope state;
    fs::path root;
};

TEST_F(D3DBuiltinsTest, TheLegacyNamesExistOnlyWithoutCameraMode)
{
    // The colour call is listed here in its "color" spelling; the model test below calls it as
    // "colour", so between them both spellings are exercised.
    for (const char* name : {"d3d_start", "d3d_draw_block", "d3d_model_vertex_color", "d3d_transform_vertex", "d3d_light_enable"})
        EXPECT_TRUE(Has(name)) << name;
    EXPECT_FALSE(Has("draw_light_enable"));
    Register(true);
    EXPECT_FALSE(Has("d3d_start"));
    EXPECT_TRUE(Has("draw_light_enable"));
}

TEST_F(D3DBuiltinsTest, FogTakesItsColourRoundedAndItsRangeTruncated)
{
    // Rounding and truncation give different answers for these numbers: 255.6 rounds to 256, which
    // is 0x100, where truncation would give 255, or 0xFF. The range goes the other way, 10.9 to 10
    // and 100.2 to 100. The mask below leaves the top byte of the colour out of the comparison.
    Call("d3d_set_fog", builtin_test::Reals({1, 255.6, 10.9, 100.2}));
    const GpuShadowSettings& shadow = GpuShadow_State();
    EXPECT_TRUE(shadow.fogEnabled);
    EXPECT_EQ(shadow.fogColour & 0xFFFFFF, 0x000100u) << "256 is green 1";
    EXPECT_EQ(shadow.fogStart, 10.0f);
    EXPECT_EQ(shadow.fogEnd, 100.0f);
}

TEST_F(D3DBuiltinsTest, AModelSavedInTheSaveAreaLoadsBackAndAMissingFileIsNamed)
{
    // A record's values are the script arguments after the model id, counted from 0. For the
    // cylinder the six coordinates are 0 to 5 and the two repeats 6 and 7, which puts closed at 8
    // and steps at 9; for the vertex the colour is at 3.
    const double model = Call("d3d_model_create", {});
    Call("d3d_model_cylinder", builtin_test::Reals({model, 0, 0, 0, 10, 10, 10, 1, 1, 1, 16}));
    Call("d3d_model_vertex_colour", builtin_test::Reals({model, 1, 2, 3, 255, 0.5}));
    Call("d3d_model_save", {ScriptValue::MakeReal(model), Text("models/ship.d3d")});
    EXPECT_TRUE(fs::exists(root / "save" / "models" / "ship.d3d"));
    const double copy = Call("d3d_model_create", {});
    EXPECT_EQ(Call("d3d_model_load", {ScriptValue::MakeReal(copy), Text("models/ship.d3d")}), 1.0);
    const Model3D& loaded = *Model3D_Get(int32_t(copy));
    ASSERT_EQ(loaded.records.size(), 2u);
    EXPECT_EQ(ModelRecord_Value(loaded.records[0], 8), 1.0) << "closed";
    EXPECT_EQ(ModelRecord_Value(loaded.records[0], 9), 16.0) << "steps";
    EXPECT_EQ(ModelRecord_Value(loaded.records[1], 3), 255.0);
    // Capture begins after the successful load, so the text it holds comes from the failing one.
    ConsoleCapture console;
    EXPECT_EQ(Call("d3d_model_load", {ScriptValue::MakeReal(copy), Text("nowhere.d3d")}), 0.0);
    EXPECT_TRUE(console.Contains("d3d_model_load - unable to find file nowhere.d3d\n")) << console.Text();
}

// The first row of an array result.
std::vector<double> Values(const ScriptValue& result)
{
    // Anything but an array with at least one row gives an empty vector, so a failed call shows up
    // as a size or content mismatch. Elements are read as Reals without looking at their kind.
    std::vector<double> values;
    if (!result.Is(ValueKind::Array) || !result.arr || result.arr->rowCount < 1) return values;
    for (int32_t i = 0; i < result.arr->rows[0].length; ++i) values.push_back(result.arr->rows[0].values[i].real);
    return values;
}

// Adds camera mode and a graphics device to the base fixture, for the matrix and GPU state calls.
// The device is shut down before the base class frees the functions and files, the reverse of the
// order they were set up in.
class MatrixBuiltinsTest : public D3DBuiltinsTest {
protected:
    void SetUp() override
    {
        // The base SetUp registers the legacy names, so the camera mode registration has to come
        // after it. If the device fails to start, the fatal assertion makes the framework skip the
        // test body.
        D3DBuiltinsTest::SetUp();
        Register(true);
        ASSERT_TRUE(GR_D3D_Init(64, 48, 0)) << "the null device";
    }
    void TearDown() override
    {
        GR_D3D_Quit();
        D3DBuiltinsTest::TearDown();
    }
    // The counterpart of Call for built-ins that return an array. The numbers are copied out
    // before the result is released, and the arguments are released here as well.
    static std::vector<double> ArrayOf(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        std::vector<double> values = Values(result);
        result.Release();
        for (ScriptValue& arg : args) arg.Release();
        return values;
    }
    // Builds a one-row array of any length, so it also serves for blend pairs, fog settings and
    // switches, not just for sixteen matrix elements.
    static ScriptValue Matrix(const std::vector<double>& values)
    {
        ScriptValue array = ScriptValue::MakeUndefined();
        ScriptValue_SetRealArray(array, values.data(), int32_t(values.size()));
        return array;
    }
    // Looks for a part of the latest error text, so a check belongs right after the call it is
    // about, before another error can replace the text.
    static bool Reported(const char* message) { return Error_LastText().find(message) != std::string::npos; }
};

// With row vectors the translation sits in the last row, elements 12 to 14.
const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(MatrixBuiltinsTest, MatrixBuildMapsThePointAsTheRowVectorConventionSays)
{
    EXPECT_EQ(ArrayOf("matrix_build", builtin_test::Reals({0, 0, 0, 0, 0, 0, 1, 1, 1})), kIdentity);
    // The point (1, 0, 0) turned by 90 degrees about z becomes (0, -1, 0), and the translation
    // then takes it to (10, 19, 30). The comparison allows a small error because the sine and
    // cosine are not exact in floating point.
    const std::vector<double> m = ArrayOf("matrix_build", builtin_test::Reals({10, 20, 30, 0, 0, 90, 1, 1, 1}));
    const std::vector<double> point = ArrayOf("matrix_transform_vertex", {Matrix(m), ScriptValue::MakeReal(1),
                                                                          ScriptValue::MakeReal(0), ScriptValue::MakeReal(0)});
    ASSERT_EQ(point.size(), 3u);
    EXPECT_NEAR(point[0], 10.0, 1e-5);
    EXPECT_NEAR(point[1], 19.0, 1e-5);
    EXPECT_NEAR(point[2], 30.0, 1e-5);
    // The ninth argument is text that reads as a number, which is still refused: the kind of the
    // value counts, not its content.
    std::vector<ScriptValue> withText = builtin_test::Reals({0, 0, 0, 0, 0, 0, 1, 1});
    withText.push_back(Text("1"));
    ArrayOf("matrix_build", std::move(withText));
    EXPECT_TRUE(Reported("Illegal argument type")) << Error_LastText();
}

TEST_F(MatrixBuiltinsTest, MatrixGetOfAnUnknownMatrixTypeIsReported)
{
    ArrayOf("matrix_get", builtin_test::Reals({3}));
    EXPECT_TRUE(Reported("Illegal matrix type"));
}

TEST_F(MatrixBuiltinsTest, TheStackHoldsFiftyPushesAndAnEmptyPopLeavesTheIdentity)
{
    for (int i = 0; i < 50; ++i) Call("matrix_stack_push", {});
    EXPECT_EQ(Error_LastText(), "");
    // The fifty-first push is one too many; the fifty before it left no error.
    Call("matrix_stack_push", {});
    EXPECT_TRUE(Reported("matrix_stack_push() - stack is full"));
    Call("matrix_stack_clear", {});
    Call("matrix_stack_pop", {});
    EXPECT_EQ(ArrayOf("matrix_stack_top", {}), kIdentity);
    EXPECT_EQ(Call("matrix_stack_is_empty", {}), 1.0);
    // A translation by 5 along x makes the product easy to read: multiplied by itself it gives 5 +
    // 5 = 10 in element 12, whereas a push that merely copied the matrix would leave 5.
    std::vector<double> m = kIdentity;
    m[12] = 5;
    Call("matrix_stack_set", {Matrix(m)});
    EXPECT_EQ(ArrayOf("matrix_stack_top", {}), m);
    Call("matrix_stack_push", {Matrix(m)});
    EXPECT_EQ(ArrayOf("matrix_stack_top", {})[12], 10.0) << "the old top times the matrix";
    EXPECT_EQ(Call("matrix_stack_is_empty", {}), 0.0);
}

TEST_F(MatrixBuiltinsTest, AFrustumOfAnOrthographicViewPassesSpheresInsideAndRefusesOnesOutside)
{
    EXPECT_EQ(Call("frustum_test_sphere", builtin_test::Reals({0, 0, 0, 1})), 1.0) << "unbuilt: x + y + z <= r / 99999";
    // Type 0 is the view and type 1 the projection. Both must be in place before frustum_build,
    // which derives the planes that the sphere tests then use.
    Call("matrix_set", {ScriptValue::MakeReal(0), Matrix(kIdentity)});
    Call("matrix_set", {ScriptValue::MakeReal(1), Matrix(ArrayOf("matrix_build_projection_ortho", builtin_test::Reals({640, 480, 1, 32000})))});
    Call("frustum_build", {});
    // The near plane is at z = 1, so the centre lies one unit in front of it and the radius of 1
    // just reaches it. The second sphere is far outside the view, which spans -320 to 320 in x.
    EXPECT_EQ(Call("frustum_test_sphere", builtin_test::Reals({0, 0, 0, 1})), 1.0);
    EXPECT_EQ(Call("frustum_test_sphere", builtin_test::Reals({10000, 0, 0, 1})), 0.0);
}

TEST_F(MatrixBuiltinsTest, GpuStatesGoThroughTheCacheAndAStateMapRestoresExactlyWhatItHolds)
{
    Call("gpu_set_blendmode", builtin_test::Reals({1}));
    EXPECT_EQ(Call("gpu_get_blendmode", {}), 1.0);
    // Factors set directly belong to no named mode, so the blend mode reads back as -1 from here
    // on.
    Call("gpu_set_blendmode_ext_sepalpha", builtin_test::Reals({5, 6, 2, 2}));
    EXPECT_EQ(Call("gpu_get_blendmode", {}), -1.0);
    EXPECT_EQ(ArrayOf("gpu_get_blendmode_ext_sepalpha", {}), (std::vector<double>{5, 6, 2, 2}));
    Call("gpu_set_blendmode_ext", {Matrix({2, 1})});
    EXPECT_EQ(ArrayOf("gpu_get_blendmode_ext", {}), (std::vector<double>{2, 1}));
    Call("gpu_set_blendmode_ext", {Matrix({2, 1, 3})});
    EXPECT_TRUE(Reported("gpu_set_blendmode_ext() - invalid array (must be 2 values)"));
    // The fog is first switched on with values worth keeping, then off with different ones. The
    // colour reads back as 4294967295, or 0xFFFFFFFF, since its top byte is filled in.
    Call("gpu_set_fog", {Matrix({1, 0xFFFFFF, 0, 500})});
    Call("gpu_set_fog", builtin_test::Reals({0, 255, 10, 100}));
    EXPECT_EQ(ArrayOf("gpu_get_fog", {}), (std::vector<double>{0, 4294967295.0, 0, 500})) << "off, the rest kept";
    Call("gpu_set_colorwriteenable", builtin_test::Reals({1, 0, 1, 0}));
    EXPECT_EQ(ArrayOf("gpu_get_colorwriteenable", {}), (std::vector<double>{1, 0, 1, 0}));
    Call("gpu_set_texfilter_ext", builtin_test::Reals({9, 1}));
    // Sets every stage at once, which the read of stage 7 confirms.
    Call("gpu_set_texrepeat", builtin_test::Reals({1}));
    EXPECT_EQ(Call("gpu_get_texrepeat_ext", builtin_test::Reals({7})), 1.0);

    // States whose words lie above the largest 32-bit signed number: the map holds them as unsigned numbers.
    Call("gpu_set_alphatestref", builtin_test::Reals({-3}));

    const double map = Call("gpu_get_state", {});
    CDS_Map* state = DsMap_Get(int32_t(map));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Size(), 50);
    // These words are noted before anything changes, for comparison after the restore.
    const uint32_t before[] = {GpuStates().GetRenderState(kRsSourceBlend), GpuStates().GetRenderState(kRsColourWriteMask),
                               GpuStates().GetSamplerState(3, kSamplerAddressU)};
    const uint32_t fogColour = GpuStates().GetRenderState(kRsFogColour);
    ASSERT_EQ(fogColour, 0xFFFFFFFFu);
    ASSERT_EQ(GpuStates().GetRenderState(kRsAlphaReference), 0xFFFFFFFDu);
    // Fog and alpha reference are moved away from the saved values, so that the restore has
    // something to undo.
    Call("gpu_set_fog", builtin_test::Reals({1, 0, 10, 100}));
    Call("gpu_set_alphatestref", builtin_test::Reals({7}));
    ASSERT_EQ(GpuStates().GetRenderState(kRsDepthWrite), 1u);
    // Depth writing is on at this point, so a 0 put into the map shows that the restore reads the
    // map's current contents and not a separate copy taken when it was made.
    ScriptValue key = Text("zwriteenable"), zero = ScriptValue::MakeReal(0);
    state->Replace(key, zero);
    key.Release();
    state->AddStringKey("magfilter12", 1, nullptr);   // stage 12: left alone
    state->AddStringKey("addressv03", 1, nullptr);    // stage 3
    Call("gpu_set_state", {ScriptValue::MakeReal(map)});
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthWrite), 0u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsSourceBlend), before[0]);
    EXPECT_EQ(GpuStates().GetRenderState(kRsColourWriteMask), before[1]);
    EXPECT_EQ(GpuStates().GetSamplerState(3, kSamplerAddressU), before[2]);
    EXPECT_EQ(GpuStates().GetSamplerState(3, kSamplerAddressV), 1u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsFogColour), fogColour);
    EXPECT_EQ(GpuStates().GetRenderState(kRsAlphaReference), 0xFFFFFFFDu);
    Call("gpu_set_state", builtin_test::Reals({12345}));
    EXPECT_TRUE(Reported("gpu_set_state() - ds_map index is invalid"));
}

// The colour write switches are numbers read as whole numbers: a fraction below one is off.
TEST_F(MatrixBuiltinsTest, ColourWriteSwitchesAreTruncatedToWholeNumbersBeforeTheirTest)
{
    // Truncation gives 0, 1, 0 and 2, and any non-zero whole number counts as on. A plain test
    // against zero would have switched on 0.5 and -0.5 too.
    Call("gpu_set_colorwriteenable", builtin_test::Reals({0.5, 1.9, -0.5, 2}));
    EXPECT_EQ(ArrayOf("gpu_get_colorwriteenable", {}), (std::vector<double>{0, 1, 0, 1}));
    Call("gpu_set_colorwriteenable", {Matrix({1, 0.25, 3, 0.75})});
    EXPECT_EQ(ArrayOf("gpu_get_colorwriteenable", {}), (std::vector<double>{1, 0, 1, 0})) << "the array form alike";
}

// A sampler key's stage is the signed decimal number after its prefix: a negative stage names no
// stage, and a stage the cache does not have is left alone.
TEST_F(MatrixBuiltinsTest, ASamplerKeyTakesTheSignedNumberAfterItsPrefixAsItsStage)
{
    struct Case {
        const char* key;
        int32_t stage;   // the stage that takes the value 0, or -1 for none
    };
    const Case cases[] = {{"minfilter-1", -1}, {"minfilter-0", 0}, {"minfilter+2", 2}, {"minfilter02", 2},
                          {"minfilter12", -1}, {"minfilter", 0}};
    for (const Case& c : cases) {
        // Repeated for each case, because the case before may have left a 0 in one of the stages.
        Call("gpu_set_texfilter", builtin_test::Reals({0}));   // every stage's filters point (1)
        const int32_t map = DsMap_Create();
        // The map holds this single key; a state map need not be complete, and states without a
        // key stay as they are.
        DsMap_Get(map)->AddStringKey(c.key, 0, nullptr);
        Call("gpu_set_state", {ScriptValue::MakeReal(map)});
        // Every stage is checked, so a value that lands on the wrong stage fails as surely as one
        // that goes missing.
        for (int32_t stage = 0; stage < kSamplerStageCount; ++stage)
            EXPECT_EQ(GpuStates().GetSamplerState(stage, kSamplerMinFilter), stage == c.stage ? 0u : 1u)
                << c.key << " stage " << stage;
        DsMap_Destroy(map);
    }
}

}  // namespace

// The setters read their numbers as every built-in reads a whole number or a float, in the
// argument form and the array form alike: a value that is not finite is 0, and a 64-bit integer
// gives its low word.
TEST_F(MatrixBuiltinsTest, SetterNumbersAreReadAsTheArgumentGettersReadThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const bool asArray : {false, true}) {
        // Passes the same values either one by one or as a single array, so each expectation below
        // covers both forms.
        const auto call = [&](const char* name, const std::vector<ScriptValue>& values) {
            if (!asArray) return Call(name, values);
            // The array is created with zeros for its length and then filled element by element,
            // which keeps the 64-bit integers as they are; building it from doubles would turn
            // them into Reals.
            ScriptValue array = Matrix(std::vector<double>(values.size(), 0.0));
            for (size_t i = 0; i < values.size(); ++i) array.arr->rows[0].values[i] = values[i];
            return Call(name, {array});
        };
        const char* form = asArray ? "array" : "arguments";
        // A known state for the next call to leave alone: the colour 0 reads back as 4278190080,
        // or 0xFF000000, and the range is 5 to 50.
        call("gpu_set_fog", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(0), ScriptValue::MakeReal(5),
                             ScriptValue::MakeReal(50)});
        call("gpu_set_fog", {ScriptValue::MakeReal(inf), ScriptValue::MakeReal(0), ScriptValue::MakeReal(1),
                             ScriptValue::MakeReal(2)});
        EXPECT_EQ(ArrayOf("gpu_get_fog", {}), (std::vector<double>{0, 4278190080.0, 5, 50}))
            << form << ": an infinite switch is off, the rest kept";
        // With the switch on, the other numbers do take effect, and each non-finite one arrives as
        // 0.
        call("gpu_set_fog", {ScriptValue::MakeReal(1), ScriptValue::MakeReal(nan), ScriptValue::MakeReal(nan),
                             ScriptValue::MakeReal(-inf)});
        EXPECT_EQ(ArrayOf("gpu_get_fog", {}), (std::vector<double>{1, 4278190080.0, 0, 0})) << form;
        // The low 32 bits of 2^32 + 5 are 5. Below, 2^33 + 7 gives 7 in the same way.
        call("gpu_set_blendmode_ext", {ScriptValue::MakeInt64((int64_t(1) << 32) + 5), ScriptValue::MakeReal(nan)});
        EXPECT_EQ(ArrayOf("gpu_get_blendmode_ext", {}), (std::vector<double>{5, 0})) << form;
        call("gpu_set_blendmode_ext_sepalpha", {ScriptValue::MakeReal(2), ScriptValue::MakeReal(inf),
                                                ScriptValue::MakeInt64((int64_t(1) << 33) + 7), ScriptValue::MakeReal(4)});
        EXPECT_EQ(ArrayOf("gpu_get_blendmode_ext_sepalpha", {}), (std::vector<double>{2, 0, 7, 4})) << form;
        // The last switch is 2^32, which is not zero but has a low word of 0, so it counts as off.
        call("gpu_set_colorwriteenable", {ScriptValue::MakeReal(nan), ScriptValue::MakeReal(1), ScriptValue::MakeReal(-inf),
                                          ScriptValue::MakeInt64(int64_t(1) << 32)});
        EXPECT_EQ(ArrayOf("gpu_get_colorwriteenable", {}), (std::vector<double>{0, 1, 0, 0})) << form;
    }
    // A state map's values are read the same way.
    const int32_t map = DsMap_Create();
    CDS_Map* state = DsMap_Get(map);
    // Stores a value under a text key; the temporary key string is released once the map has taken
    // the entry.
    const auto put = [state](const char* key, ScriptValue value) {
        ScriptValue name = Text(key);
        state->Replace(name, value);
        name.Release();
    };
    put("zwriteenable", ScriptValue::MakeReal(nan));
    put("srcblend", ScriptValue::MakeInt64((int64_t(1) << 32) + 6));
    put("fogstart", ScriptValue::MakeReal(inf));
    put("addressu3", ScriptValue::MakeReal(-inf));
    Call("gpu_set_state", {ScriptValue::MakeReal(map)});
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthWrite), 0u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsSourceBlend), 6u);
    // The cache keeps the fog start as the bit pattern of a float in a 32-bit word, so it is
    // turned back into a float before comparing.
    EXPECT_EQ(std::bit_cast<float>(GpuStates().GetRenderState(kRsFogStart)), 0.0f);
    EXPECT_EQ(GpuStates().GetSamplerState(3, kSamplerAddressU), 0u);
    DsMap_Destroy(map);
}
