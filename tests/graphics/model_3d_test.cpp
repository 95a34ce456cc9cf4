// 3D models: how recorders turn strips, fans and line strips into lists, the text file written and
// read back (the integer slots exactly, the others to four decimals), files refused, and models
// drawn on the GL device, recoloured for a new draw colour and kept per texture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_pass.h"
#include "graphics/model_3d.h"
#include "graphics/pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::ReadFrame;
using pixel_test::RectIs;

// The process id in the name keeps test processes that run at the same time from writing over each
// other's files.
std::string ScratchFile(const char* name)
{
    return ::testing::TempDir() + "model_" + std::to_string(::getpid()) + "_" + name;
}

// A file that cannot be opened gives an empty string rather than an error, so it is the caller's
// comparison that fails.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Only x is set, so it serves as the vertex's label: the x values of a list show which input
// vertices were taken and in what order.
BatchVertex36 At(float x) { return BatchVertex36{x, 0, 0, 0, 0, 0, 0, 0, 0}; }

std::vector<float> Xs(const std::vector<BatchVertex36>& vertices)
{
    std::vector<float> xs;
    for (const BatchVertex36& v : vertices) xs.push_back(v.x);
    return xs;
}

TEST(GraphicsRecorderTest, StripsFansAndLineStripsBecomeLists)
{
    const BatchVertex36 p[5] = {At(0), At(1), At(2), At(3), At(4)};
    GraphicsRecorder recorder;
    // Five strip vertices give 5 - 2 = 3 triangles: 0 1 2, then 3 2 1, then 2 3 4. The middle one
    // is listed backwards because winding alternates along a strip, while the triangles of a list
    // must all face the same way.
    recorder.AddPrimitive(kBatchTriangleStrip, p, 5);
    EXPECT_EQ(Xs(recorder.triangles.vertices), (std::vector<float>{0, 1, 2, 3, 2, 1, 2, 3, 4}));
    // Emptied so that the fan's output stands alone. Each fan triangle starts at vertex 0, so four
    // vertices give 0 1 2 and 0 2 3.
    recorder.triangles.vertices.clear();
    recorder.AddPrimitive(kBatchTriangleFan, p, 4);
    EXPECT_EQ(Xs(recorder.triangles.vertices), (std::vector<float>{0, 1, 2, 0, 2, 3}));
    // Line strips go to a list of their own. The middle vertex ends one segment and starts the
    // next, so three vertices become four.
    recorder.AddPrimitive(kBatchLineStrip, p, 3);
    EXPECT_EQ(Xs(recorder.lines.vertices), (std::vector<float>{0, 1, 1, 2}));
    // A triangle needs three vertices and a line two, so the sizes stay at the 6 left by the fan
    // and the 4 left by the line strip.
    recorder.AddPrimitive(kBatchTriangleStrip, p, 2);
    recorder.AddPrimitive(kBatchLineStrip, p, 1);
    EXPECT_EQ(recorder.triangles.vertices.size(), 6u) << "too short to add anything";
    EXPECT_EQ(recorder.lines.vertices.size(), 4u);
}

class ModelFileTest : public ::testing::Test {
protected:
    void SetUp() override { GraphicsPass_Begin(); }
    void TearDown() override
    {
        GraphicsPass_Begin();
        std::filesystem::remove(path);
    }
    std::string path = ScratchFile("file.txt");
};

TEST_F(ModelFileTest, ASavedModelIsWrittenWithFourDecimalsAndReadBackEqual)
{
    const int32_t model = Model3D_Create();
    Model3D_Add(model, kModelVertexColour, {1.5, 2.25, -3.125, 255, 0.5});
    // 10.33333 has more decimals than the file keeps, so slot 5 must come back as 10.3333.
    Model3D_Add(model, kModelCylinder, {0, 0, 0, 10, 10, 10.33333, 1, 2, 1, 24});
    ASSERT_TRUE(Model3D_Save(model, path));
    const std::string text = ReadText(path);
    EXPECT_EQ(text.substr(0, 6), "100\n2\n");
    EXPECT_NE(text.find("3     1.5000     2.2500    -3.1250   255.0000     0.5000     0.0000     0.0000     0.0000"
                        "     0.0000     0.0000\n"),
              std::string::npos)
        << text;
    const int32_t copy = Model3D_Create();
    ASSERT_TRUE(Model3D_Load(copy, path));
    const Model3D& loaded = *Model3D_Get(copy);
    ASSERT_EQ(loaded.records.size(), 2u);
    EXPECT_EQ(ModelRecord_Value(loaded.records[0], 3), 255.0) << "the colour exactly";
    EXPECT_EQ(ModelRecord_Value(loaded.records[1], 8), 1.0) << "closed";
    EXPECT_EQ(ModelRecord_Value(loaded.records[1], 9), 24.0) << "steps";
    EXPECT_FLOAT_EQ(float(ModelRecord_Value(loaded.records[1], 5)), 10.3333f) << "four decimals";
    // Exact equality is fair here because 1.5, 2.25, -3.125 and 0.5 all fit in four decimals;
    // slots not given to Model3D_Add must match too.
    for (int32_t slot = 0; slot < kModelSlots; ++slot)
        EXPECT_EQ(loaded.records[0].slots[size_t(slot)], Model3D_Get(model)->records[0].slots[size_t(slot)]) << slot;
}

TEST_F(ModelFileTest, FilesThatAreEmptyOfAnotherVersionOrPromiseTooManyRecordsAreRefusedAndLeaveTheModelEmpty)
{
    const int32_t model = Model3D_Create();
    // The text holds one record, so this count promises kMaxRecordsPastTheFile + 1 missing ones,
    // one more than is accepted. The load near the end of the test uses a count one lower and
    // succeeds.
    const std::string tooManyPromised = "100\n" + std::to_string(kMaxRecordsPastTheFile + 2) + "\n2 1 2 3 0 0 0 0 0 0 0\n";
    const std::string texts[] = {
        "",
        "101\n1\n2 1 2 3 0 0 0 0 0 0 0\n",
        tooManyPromised,
        "100\n-1\n",
        "100\n",
    };
    for (const std::string& text : texts) {
        // The model gets a record before each load, so finding it empty afterwards proves that the
        // refused load cleared it.
        Model3D_Add(model, kModelVertex, {1, 2, 3});
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the load reads it.
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_FALSE(Model3D_Load(model, path)) << text;
        EXPECT_TRUE(Model3D_Get(model)->records.empty()) << text;
    }
    // Blank lines before the version and before the count are skipped, and carriage returns do no
    // harm. The record has type 2 and two values, which fill slots 0 and 1.
    std::ofstream(path, std::ios::binary) << "\r\n100\r\n\r\n1\r\n2 1 2\r\n";
    ASSERT_TRUE(Model3D_Load(model, path));
    ASSERT_EQ(Model3D_Get(model)->records.size(), 1u);
    EXPECT_EQ(ModelRecord_Value(Model3D_Get(model)->records[0], 1), 2.0);
    EXPECT_EQ(ModelRecord_Value(Model3D_Get(model)->records[0], 2), 0.0) << "values not given are 0";
    // A count promising more records than the file holds gives zeroed records for the missing lines.
    std::ofstream(path, std::ios::binary) << "100\n3\n2 1 2 3 0 0 0 0 0 0 0\n";
    // The model still holds the record of the previous load, so a size of 3 rather than 4 shows
    // that loading replaces records instead of appending.
    ASSERT_TRUE(Model3D_Load(model, path));
    ASSERT_EQ(Model3D_Get(model)->records.size(), 3u);
    EXPECT_EQ(Model3D_Get(model)->records[0].type, 2);
    EXPECT_EQ(ModelRecord_Value(Model3D_Get(model)->records[0], 0), 1.0);
    for (size_t missing = 1; missing < 3; ++missing) {
        EXPECT_EQ(Model3D_Get(model)->records[missing].type, 0) << missing;
        for (int32_t slot = 0; slot < kModelSlots; ++slot)
            EXPECT_EQ(ModelRecord_Value(Model3D_Get(model)->records[missing], slot), 0.0) << missing << " " << slot;
    }
    std::ofstream(path, std::ios::binary) << "100\n" << kMaxRecordsPastTheFile + 1 << "\n2 1 2 3 0 0 0 0 0 0 0\n";
    ASSERT_TRUE(Model3D_Load(model, path)) << "the most a count may promise past the file";
    EXPECT_EQ(Model3D_Get(model)->records.size(), kMaxRecordsPastTheFile + 1);
    EXPECT_FALSE(Model3D_Load(model, ScratchFile("missing.txt")));
    // The path still holds the text accepted above, so it is the model number, never created here,
    // that causes the refusal.
    EXPECT_FALSE(Model3D_Load(99, path));
}

class ModelDrawTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        // With blending off, drawn colours reach the frame unmixed, and the clear to 0 lets the
        // test recognise pixels that no draw touched.
        GpuStates().SetRenderState(kRsAlphaBlending, 0);
        GR_D3D_Clear(0, 1.0f, 0, 7);
    }
};

TEST_F(ModelDrawTest, AModelTakesTheDrawColourAndIsRecolouredForANewOne)
{
    const int32_t model = Model3D_Create();
    Model3D_Add(model, kModelBegin, {kBatchTriangleFan});
    // The corners go round the square in order, as a fan needs: its two triangles then share the
    // diagonal from (0, 0) to (8, 8).
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {8.0, 0.0}, {8.0, 8.0}, {0.0, 8.0}}) Model3D_Add(model, kModelVertex, {x, y, 0});
    Model3D_Add(model, kModelEnd, {});
    // Draw colours hold red in the low byte, while frame pixels hold it above green and blue:
    // 0x0000FF here is read back as 0xFFFF0000.
    Draw_SetColour(0x0000FF);
    Model3D_Draw(model, 0, 0, 0, -1);
    Draw_SetColour(0xFF0000);
    Model3D_Draw(model, 16, 0, 0, -1);
    EXPECT_EQ(Model3D_Get(model)->recorders.size(), 1u) << "one texture, one recorder";
    EXPECT_EQ(Device().VertexBufferCount(), 1u) << "the old buffer released when recoloured";
    // Records added later reach only a new texture's recorder.
    Model3D_Add(model, kModelBegin, {kBatchTriangles});
    for (const auto& [x, y] : {std::pair{0.0, 16.0}, {8.0, 16.0}, {0.0, 24.0}}) Model3D_Add(model, kModelVertex, {x, y, 0});
    Model3D_Add(model, kModelEnd, {});
    // Moved by 32, the added triangle would have its right angle at (32, 16) and cover the small
    // rectangle checked below, which must stay at the clear colour.
    Model3D_Draw(model, 32, 0, 0, -1);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, 0xFFFF0000)) << "red, the first draw";
    // Vertices that take the draw colour carry it with its lowest (blue) bit cleared.
    EXPECT_TRUE(RectIs(frame, 16, 0, 24, 8, 0xFF0000FE)) << "blue after the colour changed";
    EXPECT_TRUE(RectIs(frame, 32, 16, 34, 18, 0)) << "the recorder keeps its old content";
    Matrix world;
    // Element (3, 0) is the shift along x; the last draw's 32 would still be there if the matrix
    // were not restored.
    GR_D3D_GetMatrix(kMatrixWorld, world);
    EXPECT_EQ(world.At(3, 0), 0.0f) << "the world matrix is put back";
}

}  // namespace
