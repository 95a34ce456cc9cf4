// Matrices as the device layer stores them (row vectors, the half-pixel shift kept in the stored
// projection), the builders, the view region and cull bounds, and the world-matrix stack.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/device_layer.h"
#include "graphics/graphics_pass.h"
#include "graphics/matrix.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/transform_stack.h"

namespace {

// Keeps a copy of each matrix the layer sends, in order, so that a test can compare what the
// device receives with what the layer stores.
class MatrixRecordingDevice final : public NullGraphicsDevice {
public:
    void SendMatrix(int32_t which, const Matrix& matrix) override { sent.push_back({which, matrix}); }
    struct Sent {
        int32_t which;
        Matrix matrix;
    };
    std::vector<Sent> sent;
};

// Elements go row by row, so m[12] to m[14], the start of row 3, are the translation. A tolerance
// of 0 asks for equal values.
void ExpectMatrixNear(const Matrix& actual, const std::vector<float>& expected, float tolerance = 1e-6f)
{
    ASSERT_EQ(expected.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected[size_t(i)], tolerance) << "element " << i;
}

Matrix Stored(int32_t index)
{
    Matrix m;
    GR_D3D_GetMatrix(index, m);
    return m;
}

// The device is installed and started before a test sets a matrix, since the layer stores none
// without a running one. The 640 x 480 viewport gives the half-pixel shift its size.
class DeviceLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        Graphics_Device.Install(&device);
        device.Init(DevicePresentation{.width = 640, .height = 480});
        GR_D3D_SetViewport(0, 0, 640, 480);
    }
    void TearDown() override
    {
        // The device is a member of the fixture and dies with it, so the layer has to let go of it
        // first.
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
    }
    MatrixRecordingDevice device;
};

// The device's square is 2 wide over 640 pixels, so half a pixel is 1/640 = 0.0015625 to the left,
// and likewise 1/480 = 0.0020833 up.
TEST_F(DeviceLayerTest, AnIdentityProjectionAt640x480IsStoredShiftedByHalfAPixelAndSentWithout)
{
    GR_D3D_SetMatrix(kMatrixProjection, Matrix_Identity());
    const Matrix stored = Stored(kMatrixProjection);
    EXPECT_FLOAT_EQ(stored.At(3, 0), -0.0015625f);
    EXPECT_NEAR(stored.At(3, 1), 0.0020833f, 1e-7f);
    EXPECT_EQ(stored.At(0, 0), 1.0f);
    ASSERT_FALSE(device.sent.empty());
    EXPECT_EQ(device.sent.back().which, kMatrixProjection);
    ExpectMatrixNear(device.sent.back().matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.0f);
}

TEST_F(DeviceLayerTest, WithoutTheHalfPixelShiftTheProjectionIsStoredAsGiven)
{
    GR_D3D_SetHalfPixel(false);
    GR_D3D_SetMatrix(kMatrixProjection, Matrix_Identity());
    EXPECT_EQ(Stored(kMatrixProjection).At(3, 0), 0.0f);
    EXPECT_EQ(Stored(kMatrixProjection).At(3, 1), 0.0f);
}

TEST_F(DeviceLayerTest, ProductsFollowEverySet)
{
    GR_D3D_SetHalfPixel(false);
    Matrix world = Matrix_Identity(), view = Matrix_Identity(), projection = Matrix_Identity();
    // Row vectors go through the world first, then the view: (0 + 5) x 2 = 10. Multiplied the
    // other way round, the product would hold 5.
    world.At(3, 0) = 5.0f;                 // translate x by 5
    view.At(0, 0) = 2.0f;                  // then scale x by 2
    projection.At(3, 1) = 1.0f;            // then move y by 1
    GR_D3D_SetMatrix(kMatrixWorld, world);
    GR_D3D_SetMatrix(kMatrixView, view);
    GR_D3D_SetMatrix(kMatrixProjection, projection);
    EXPECT_EQ(Stored(kMatrixWorldView).At(3, 0), 10.0f);
    EXPECT_EQ(Stored(kMatrixWorldView).At(0, 0), 2.0f);
    EXPECT_EQ(Stored(kMatrixWorldViewProjection).At(3, 0), 10.0f);
    EXPECT_EQ(Stored(kMatrixWorldViewProjection).At(3, 1), 1.0f);
}

TEST_F(DeviceLayerTest, NothingIsStoredWithoutADevice)
{
    device.Quit();
    Matrix m = Matrix_Identity();
    m.At(0, 0) = 3.0f;
    GR_D3D_SetMatrix(kMatrixWorld, m);
    EXPECT_EQ(Stored(kMatrixWorld).At(0, 0), 1.0f);
    EXPECT_TRUE(device.sent.empty());
}

TEST_F(DeviceLayerTest, TheViewRegionCoversTheViewWithAMarginOnlyWhenUnrotated)
{
    struct Case {
        float x, y, w, h, angle;
        IntRect region;
    };
    // Unrotated, 10.5 widens to 9 on the left and 110.5 to 111 on the right. At 45 degrees the box
    // about (50, 25) reaches (50 + 25) x 0.7071 = 53.03 each way, from -3.03 to 103.03 across, and
    // loses its fractions. In the last case even 0.0005 degrees counts as rotated: with the margin
    // the region would start at -11.
    const Case cases[] = {
        {10.5f, 20.5f, 100, 50, 0, {9, 19, 111, 71}},
        {0, 0, 100, 50, 180, {0, 0, 100, 50}},
        {0, 0, 100, 50, 45, {-3, -28, 103, 78}},
        {-10, -10, 20, 20, 0.0005f, {-10, -10, 10, 10}},
    };
    for (const Case& c : cases) {
        GR_D3D_SetViewArea(c.x, c.y, c.w, c.h, c.angle);
        const IntRect& r = DeviceLayer_State().viewRegion;
        EXPECT_EQ(r.left, c.region.left) << c.angle;
        EXPECT_EQ(r.top, c.region.top) << c.angle;
        EXPECT_EQ(r.right, c.region.right) << c.angle;
        EXPECT_EQ(r.bottom, c.region.bottom) << c.angle;
    }
}

TEST_F(DeviceLayerTest, CullBoundsAreTheRegionInTheWorldsOwnCoordinates)
{
    // Half a turn keeps the region at exactly 0, 0, 100, 50, without the margin. The world's
    // inverse then takes 10 off x and 20 off y.
    GR_D3D_SetViewArea(0.0f, 0.0f, 100.0f, 50.0f, 180.0f);
    D3D_TransformSetTranslation(10, 20, 0);
    GR_D3D_UpdateCullBounds();
    const IntRect& bounds = DeviceLayer_State().cullBounds;
    EXPECT_EQ(bounds.left, -10);
    EXPECT_EQ(bounds.top, -20);
    EXPECT_EQ(bounds.right, 90);
    EXPECT_EQ(bounds.bottom, 30);
    EXPECT_FALSE(DeviceLayer_State().cullDirty);
    // A world with no inverse is used as it is.
    D3D_TransformSetScaling(0, 2, 1);
    // x is scaled to nothing, so the region goes through the world itself: both sides land on 0
    // and the bottom on 50 x 2 = 100.
    GR_D3D_UpdateCullBounds();
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.bottom, 100);
}

TEST_F(DeviceLayerTest, TheDefaultViewLooksDownOnTheRoomWithYGrowingDownwards)
{
    GR_D3D_SetView(0.0f, 0.0f, 640.0f, 480.0f, 0.0f);
    EXPECT_TRUE(DeviceLayer_State().orthographic);
    const Matrix& full = DeviceLayer_State().matrices[kMatrixWorldViewProjection];
    // The room's corners land on the corners of the device's square, half a pixel up and left.
    auto project = [&](float x, float y, float& px, float& py) {
        // A row vector with z 0; w stays 1 under an orthographic projection, so nothing is
        // divided.
        px = x * full.At(0, 0) + y * full.At(1, 0) + full.At(3, 0);
        py = x * full.At(0, 1) + y * full.At(1, 1) + full.At(3, 1);
    };
    float px, py;
    project(0, 0, px, py);
    EXPECT_NEAR(px, -1.0f - 1.0f / 640.0f, 1e-5f);
    EXPECT_NEAR(py, 1.0f + 1.0f / 480.0f, 1e-5f);
    project(640, 480, px, py);
    EXPECT_NEAR(px, 1.0f - 1.0f / 640.0f, 1e-5f);
    EXPECT_NEAR(py, -1.0f + 1.0f / 480.0f, 1e-5f);
    // GR_D3D_SetView chooses the projection by the mode, so it is called again after the switch.
    // The 1 at row 2, column 3 copies z into w, as a perspective needs.
    GR_D3D_Set3DMode(true);
    GR_D3D_SetView(0.0f, 0.0f, 640.0f, 480.0f, 0.0f);
    EXPECT_FALSE(DeviceLayer_State().orthographic);
    EXPECT_EQ(Stored(kMatrixProjection).At(2, 3), 1.0f);
}

TEST(MatrixBuilderTest, ProjectionsAreTheIdentityForAnEmptyShape)
{
    struct Case {
        float w, h, n, f;
    };
    // No width, no height, and near equal to far: each would put a zero under a division.
    const Case cases[] = {{0, 480, 1, 100}, {640, 0, 1, 100}, {640, 480, 5, 5}};
    for (const Case& c : cases) {
        Matrix ortho, perspective;
        Matrix_BuildProjectionOrtho(ortho, c.w, c.h, c.n, c.f);
        Matrix_BuildProjectionPerspective(perspective, c.w, c.h, c.n, c.f);
        ExpectMatrixNear(ortho, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.0f);
        ExpectMatrixNear(perspective, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.0f);
    }
    Matrix fov;
    Matrix_BuildProjectionPerspectiveFov(fov, 0.0f, 1.0f, 1.0f, 10.0f);
    ExpectMatrixNear(fov, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.0f);
}

TEST(MatrixBuilderTest, BuildersGiveTheirDocumentedRows)
{
    Matrix m;
    // The negative height turns y over. Depth runs from 0 at the near plane to 1 at the far one.
    Matrix_BuildProjectionOrtho(m, 640, -480, 1, 32000);
    ExpectMatrixNear(m, {2.0f / 640, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, 1.0f / 31999, 0, 0, 0, 1.0f / -31999, 1});
    // x scales by 2 x 1 / 2 = 1 and y by 2 x 1 / 1 = 2. Depth is (1.1z - 1.1) / z: 0 at the near
    // plane, and (12.1 - 1.1) / 11 = 1 at the far plane.
    Matrix_BuildProjectionPerspective(m, 2, 1, 1, 11);
    ExpectMatrixNear(m, {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0});
    // The angle is in radians here, while the rotations below take degrees. A right angle gives y
    // 1 / tan(45 degrees) = 1, and the aspect of 2 halves x.
    Matrix_BuildProjectionPerspectiveFov(m, 3.14159265f / 2, 2, 1, 11);
    ExpectMatrixNear(m, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0});
    Matrix_BuildLookAt(m, {0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    ExpectMatrixNear(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1});
    // Row 0 is where the x axis goes: (1, 0, 0) turns to (0, -1, 0), which is up where y grows
    // downwards.
    Matrix_BuildRotationZ(m, 90);
    ExpectMatrixNear(m, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    Matrix_BuildRotationX(m, 90);
    ExpectMatrixNear(m, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1});
    Matrix_BuildRotationY(m, 90);
    ExpectMatrixNear(m, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1});
}

TEST(MatrixBuilderTest, AnAxisRotationIsTheSameTurnAsTheAxisBuilderWithItsAxisNormalised)
{
    // The axis builder turns the opposite way to the z builder, hence -30. The axis's length of 5
    // must not scale the result.
    Matrix axis, z;
    Matrix_BuildRotationAxis(axis, {0, 0, 5}, 30);
    Matrix_BuildRotationZ(z, -30);
    ExpectMatrixNear(axis, std::vector<float>(z.m, z.m + 16));
}

TEST(MatrixBuilderTest, InverseUndoesAMatrixAndLeavesTheOutputOfASingularOne)
{
    Matrix a, b, m, inverse;
    Matrix_BuildRotationAxis(a, {1, 2, 3}, 37);
    Matrix_BuildProjectionPerspective(b, 3, 2, 1, 50);
    Matrix_Multiply(m, a, b);
    ASSERT_TRUE(Matrix_Inverse(inverse, m));
    Matrix product;
    Matrix_Multiply(product, m, inverse);
    ExpectMatrixNear(product, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-5f);
    Matrix singular = Matrix_Identity();
    singular.At(1, 1) = 0.0f;
    // Starts as a rotation, so falling back to the identity would show as well as a partial write.
    Matrix untouched = a;
    EXPECT_FALSE(Matrix_Inverse(untouched, singular));
    ExpectMatrixNear(untouched, std::vector<float>(a.m, a.m + 16), 0.0f);
}

TEST_F(DeviceLayerTest, TheStackTakes51WorldsAndRefusesTheRestWithoutChangingAnything)
{
    // Each push saves a copy of the current world and leaves the world as it is; the translation
    // numbers the copies. `top` is the index of the last one saved: 50 when full, -1 when empty.
    for (int i = 0; i < kTransformStackSize; ++i) {
        D3D_TransformSetTranslation(float(i), 0, 0);
        EXPECT_TRUE(D3D_TransformStackPush()) << i;
    }
    D3D_TransformSetTranslation(100, 0, 0);
    EXPECT_FALSE(D3D_TransformStackPush());
    EXPECT_EQ(Transform_State().top, 50);
    EXPECT_EQ(Stored(kMatrixWorld).At(3, 0), 100.0f);
    for (int i = kTransformStackSize - 1; i >= 0; --i) {
        EXPECT_TRUE(D3D_TransformStackPop()) << i;
        EXPECT_EQ(Stored(kMatrixWorld).At(3, 0), float(i));
    }
    EXPECT_TRUE(D3D_TransformStackEmpty());
    D3D_TransformSetTranslation(7, 0, 0);
    EXPECT_FALSE(D3D_TransformStackPop());
    EXPECT_FALSE(D3D_TransformStackTop());
    EXPECT_FALSE(D3D_TransformStackDiscard());
    EXPECT_EQ(Stored(kMatrixWorld).At(3, 0), 7.0f);
    EXPECT_EQ(Transform_State().top, -1);
}

TEST_F(DeviceLayerTest, TopRestoresWithoutPoppingAndDiscardDropsWithoutRestoring)
{
    D3D_TransformSetScaling(2, 3, 4);
    ASSERT_TRUE(D3D_TransformStackPush());
    // With the world reset in between, the 3 read back can only come from the saved copy; after
    // the discard the 1 shows that nothing was restored.
    D3D_TransformSetIdentity();
    ASSERT_TRUE(D3D_TransformStackTop());
    EXPECT_EQ(Stored(kMatrixWorld).At(1, 1), 3.0f);
    EXPECT_EQ(Transform_State().top, 0);
    D3D_TransformSetIdentity();
    ASSERT_TRUE(D3D_TransformStackDiscard());
    EXPECT_EQ(Stored(kMatrixWorld).At(1, 1), 1.0f);
    EXPECT_TRUE(D3D_TransformStackEmpty());
    D3D_TransformSetScaling(2, 3, 4);
    D3D_TransformStackPush();
    D3D_TransformStackClear();
    EXPECT_TRUE(D3D_TransformStackEmpty());
}

TEST_F(DeviceLayerTest, AddedTransformsApplyAfterTheOnesBefore)
{
    // (1, 0, 0) turns to (0, -1, 0) and then moves to (10, -1, 0); moving first would give (0,
    // -11, 0).
    D3D_TransformSetRotationZ(90);
    D3D_TransformAddTranslation(10, 0, 0);
    float x = 1, y = 0, z = 0;
    D3D_TransformVertex(x, y, z);
    EXPECT_NEAR(x, 10.0f, 1e-5f);
    EXPECT_NEAR(y, -1.0f, 1e-5f);
    D3D_TransformSetTranslation(10, 0, 0);
    // (1 + 10) x 2 = 22, where scaling first would give 12. D3D_TransformVertex writes into its
    // arguments, so they are set afresh each time.
    D3D_TransformAddScaling(2, 2, 2);
    x = 1, y = 1, z = 1;
    D3D_TransformVertex(x, y, z);
    EXPECT_EQ(x, 22.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 2.0f);
    // The axis form turns as the z form does for the same angle.
    D3D_TransformSetRotationAxis(0, 0, 1, 90);
    // Matrix_BuildRotationAxis by itself turns the other way, so the angle's sign has to be
    // reversed on the way to it.
    x = 1, y = 0, z = 0;
    D3D_TransformVertex(x, y, z);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, -1.0f, 1e-6f);
    // Changing the world leaves the cull bounds out of date until GR_D3D_UpdateCullBounds works
    // them out again.
    EXPECT_TRUE(DeviceLayer_State().cullDirty);
}

TEST_F(DeviceLayerTest, TheDrawDepthIsClampedIn3DOrCameraModeAndZeroOtherwise)
{
    // The flag asks for the depth outside 3D mode too; with neither, the depth becomes 0. The
    // limits are 16000 either way.
    GR_D3D_SetDepth(20000, false);
    EXPECT_EQ(Transform_State().depth, 0.0f);
    GR_D3D_SetDepth(20000, true);
    EXPECT_EQ(Transform_State().depth, 16000.0f);
    GR_D3D_Set3DMode(true);
    GR_D3D_SetDepth(-20000, false);
    EXPECT_EQ(Transform_State().depth, -16000.0f);
    GR_D3D_SetDepth(12.5f, false);
    EXPECT_EQ(Transform_State().depth, 12.5f);
}

TEST_F(DeviceLayerTest, ProjectionSetUpsRecordTheirKindAndTheSpritesFlag)
{
    D3D_SetProjectionPerspective(0, 0, 640, 480, 0);
    EXPECT_FALSE(DeviceLayer_State().orthographic);
    EXPECT_FALSE(Transform_State().spriteOrthographic);
    D3D_SetProjectionOrtho(0, 0, 640, 480, 0);
    EXPECT_TRUE(DeviceLayer_State().orthographic);
    EXPECT_TRUE(Transform_State().spriteOrthographic);
    EXPECT_NEAR(Stored(kMatrixProjection).At(1, 1), -2.0f / 480, 1e-7f);
    // The angle is in degrees here: 90 with an aspect of 2 gives x 0.5. The eye 10 in front of its
    // target becomes a view translation of 10.
    D3D_SetProjectionExt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, 90, 2, 1, 11);
    EXPECT_FALSE(DeviceLayer_State().orthographic);
    EXPECT_EQ(DeviceLayer_State().zFar, 11.0f);
    EXPECT_NEAR(Stored(kMatrixProjection).At(0, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(Stored(kMatrixView).At(3, 2), 10.0f, 1e-5f);
}

}  // namespace
