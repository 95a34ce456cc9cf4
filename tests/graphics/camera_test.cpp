// Cameras: the follow rule, ids and lookups of the camera list, the matrices a camera builds and
// the view area it derives from them, and the default camera that plain view rectangles use in
// camera mode.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/camera.h"
#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/graphics_pass.h"

namespace {

class CameraList : public ::testing::Test {
protected:
    void SetUp() override { GraphicsPass_Begin(); }
    void TearDown() override { GraphicsPass_Begin(); }
};

struct FollowCase {
    const char* what;
    float position, size, border, speed, target, roomSize;
    float expected;
};

TEST(FollowRule, KeepsTheTargetInsideTheBordersWithinTheRoomAndSpeed)
{
    const FollowCase cases[] = {
        {"target near the left edge: clamped at the room, not -22", 0, 200, 32, -1, 10, 640, 0},
        {"target inside the borders: no move", 100, 200, 32, -1, 200, 640, 100},
        {"target past the left border", 100, 200, 32, -1, 110, 640, 78},
        {"target past the right border", 100, 200, 32, -1, 290, 640, 122},
        {"borders meeting: centred on the target", 0, 150, 100, -1, 300, 640, 225},
        {"a jump of 100 at speed 4 moves 4", 100, 200, 32, 4, 390, 640, 104},
        {"speed 4 to the left", 100, 200, 32, 4, 10, 640, 96},
        {"speed 0 never moves", 100, 200, 32, 0, 390, 640, 100},
        {"beyond the far edge: ends at the room's edge", 400, 200, 32, -1, 630, 640, 440},
        {"a room narrower than the view: negative start", 0, 200, 32, -1, 50, 150, -50},
    };
    for (const FollowCase& c : cases)
        EXPECT_EQ(Follow_Axis(c.position, c.size, c.border, c.speed, c.target, c.roomSize), c.expected) << c.what;
}

TEST_F(CameraList, IdsOnlyGrowAndLookupsFindThemAfterRemovals)
{
    CViewCameraManager& list = Cameras();
    const int32_t a = list.CreateCamera()->GetID();
    const int32_t b = list.CreateCamera()->GetID();
    list.DestroyCamera(a);
    const int32_t c = list.CreateCamera()->GetID();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2) << "a destroyed id is not reused";
    EXPECT_EQ(list.GetCamera(a), nullptr);
    ASSERT_NE(list.GetCamera(c), nullptr);
    EXPECT_EQ(list.GetCamera(c)->GetID(), c);
    EXPECT_EQ(list.FindIndex(b), 0);
    EXPECT_EQ(list.FindIndex(c), 1);
    EXPECT_EQ(list.FindIndex(7), -1);
    list.Clear();
    EXPECT_EQ(list.CreateCamera()->GetID(), 0) << "clearing starts the ids again";
}

TEST_F(CameraList, AnUnknownIdLeavesTheActiveCameraAndDestroyingItClearsIt)
{
    CViewCameraManager& list = Cameras();
    CViewCamera* camera = list.CreateCamera();
    list.SetActiveCamera(camera->GetID());
    list.SetActiveCamera(42);
    EXPECT_EQ(list.GetActiveCamera(), camera);
    list.SetActiveCamera(-1);
    EXPECT_EQ(list.GetActiveCamera(), nullptr);
    list.SetActiveCamera(camera->GetID());
    list.DestroyCamera(camera->GetID());
    EXPECT_EQ(list.GetActiveCamera(), nullptr);
}

TEST_F(CameraList, AnOrthographicViewMapsTheScreenCornersToTheViewRectangle)
{
    CViewCamera* camera = Cameras().CreateView(100, 50, 200, 150, 0, -1, -1, -1, 0, 0);
    EXPECT_TRUE(camera->Is2D());
    const Matrix& inverse = camera->GetInvViewProjMatrix();
    // Screen (-1, -1) and (1, 1) through the inverse view-projection: the rectangle's corners
    // (y grows down the screen in room space, up in the projection).
    const float x0 = -inverse.At(0, 0) - inverse.At(1, 0) + inverse.At(3, 0);
    const float y0 = -inverse.At(0, 1) - inverse.At(1, 1) + inverse.At(3, 1);
    const float x1 = inverse.At(0, 0) + inverse.At(1, 0) + inverse.At(3, 0);
    const float y1 = inverse.At(0, 1) + inverse.At(1, 1) + inverse.At(3, 1);
    EXPECT_NEAR(x0, 100, 1e-3);
    EXPECT_NEAR(y0, 50, 1e-3);
    EXPECT_NEAR(x1, 300, 1e-3);
    EXPECT_NEAR(y1, 200, 1e-3);
}

TEST_F(CameraList, APerspectiveProjectionIsNotTwoDimensionalAndASingularMatrixIsItsOwnInverse)
{
    CViewCamera* camera = Cameras().CreateView(0, 0, 320, 240, 0, -1, -1, -1, 0, 0);
    camera->BuildPerspectiveView(160, 120);
    EXPECT_FALSE(camera->Is2D());
    EXPECT_TRUE(camera->IsPerspective());

    Matrix flat = Matrix_Identity();
    flat.At(2, 2) = 0.0f;
    camera->SetProjMatrix(flat);
    camera->SetViewMatrix(Matrix_Identity());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(camera->GetInvViewProjMatrix().m[i], flat.m[i]) << i;
    EXPECT_TRUE(camera->Is2D());
}

TEST_F(CameraList, ApplyDerivesTheViewAreaAndAngleFromTheMatrices)
{
    const float angles[] = {0.0f, 30.0f, 90.0f, 200.0f};
    for (float angle : angles) {
        CViewCamera* camera = Cameras().CreateView(40, 20, 160, 120, angle, -1, -1, -1, 0, 0);
        camera->Apply();
        const float* area = DeviceLayer_State().viewArea;
        EXPECT_NEAR(area[0], 40, 1e-2) << angle;
        EXPECT_NEAR(area[1], 20, 1e-2) << angle;
        EXPECT_NEAR(area[2], 160, 1e-2) << angle;
        EXPECT_NEAR(area[3], 120, 1e-2) << angle;
        // The angle comes back measured the other way round: a camera turned by a shows 360 - a.
        EXPECT_NEAR(area[4], std::fmod(360.0f - angle, 360.0f), 1e-2) << angle;
        if (angle == 0.0f) {
            const IntRect& region = DeviceLayer_State().viewRegion;
            EXPECT_EQ(region.left, 39);
            EXPECT_EQ(region.top, 19);
            EXPECT_EQ(region.right, 200);
            EXPECT_EQ(region.bottom, 140);
        }
    }
}

TEST_F(CameraList, ACameraShowingNoHeightCountsAsUnturned)
{
    CViewCamera* camera = Cameras().CreateView(0, 0, 100, 100, 45, -1, -1, -1, 0, 0);
    Matrix flat = camera->ProjMatrix();
    flat.At(1, 1) = 0.0f;   // no height at all: the inverses keep the flat matrix
    camera->SetViewMatrix(Matrix_Identity());
    camera->SetProjMatrix(flat);
    camera->Apply();
    EXPECT_FALSE(std::isnan(DeviceLayer_State().viewArea[4]));
    EXPECT_EQ(DeviceLayer_State().viewArea[4], 0.0f);
}

TEST_F(CameraList, ACloneCopiesTheSettingsAndMatricesUnderANewId)
{
    CViewCamera* source = Cameras().CreateView(10, 20, 64, 48, 15, 100003, 2, 3, 4, 5);
    source->beginScript = 7;
    source->viewChanged = true;
    CViewCamera* copy = Cameras().CloneCamera(source->GetID());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetID(), source->GetID());
    EXPECT_EQ(copy->target, 100003);
    EXPECT_EQ(copy->speedY, 3.0f);
    EXPECT_EQ(copy->borderX, 4.0f);
    EXPECT_EQ(copy->beginScript, 7);
    EXPECT_FALSE(copy->viewChanged);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(copy->GetViewProjMatrix().m[i], source->GetViewProjMatrix().m[i]);
    EXPECT_EQ(Cameras().CloneCamera(99), nullptr);
}

TEST_F(CameraList, TheDefaultCameraTakesPlainViewRectanglesInCameraMode)
{
    View_ApplyRectangle(5, 6, 70, 80, 0);
    EXPECT_EQ(Cameras().Count(), 0) << "outside camera mode a rectangle makes no camera";
    EXPECT_EQ(DeviceLayer_State().viewArea[2], 70.0f);

    Camera_SetMode(true);
    Camera_CreateDefault();
    View_ApplyRectangle(10, 20, 30, 40, 0);
    const CViewCamera* camera = Cameras().GetCamera(CameraState_Get().defaultCameraId);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Cameras().GetActiveCamera(), camera);
    EXPECT_EQ(camera->viewX, 10.0f);
    EXPECT_EQ(camera->viewHeight, 40.0f);
    EXPECT_NEAR(DeviceLayer_State().viewArea[0], 10, 1e-3);
    EXPECT_NEAR(DeviceLayer_State().viewArea[3], 40, 1e-3);
}

}  // namespace
