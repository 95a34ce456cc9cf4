// The skeleton runtime beyond plain keys: stepped and bezier curves, draw-order keys, events fired
// as tracks pass them, inverse kinematics on one and two bones, copies of an instance's state, and
// meshes and skinned meshes drawn and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/skeleton_drawing_fixture.h"
#include "draw/skeleton_fixture.h"
#include "graphics/device_layer.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"

namespace {

using skeleton_fixture::Load;

std::unique_ptr<CSkeletonSprite> Loaded(const std::string& text) { return Load(text); }

class SkeletonRuntimeTest : public skeleton_fixture::FixedRateTest {};

// One bone turned from 0 to 90 degrees over a second along the first key's curve.
std::string CurveText(const std::string& curve)
{
    return R"({"bones": [{"name": "root"}], "animations": [{"name": "turn", "timelines": [
        {"type": "rotate", "bone": "root", "keys": [{"time": 0, "angle": 0, "curve": )" +
           curve + R"(}, {"time": 1, "angle": 90}]}]}]})";
}

TEST_F(SkeletonRuntimeTest, KeysGoOverToTheNextAlongTheirCurves)
{
    const struct {
        const char* curve;
        float time;
        float angle;
    } cases[] = {
        {"\"linear\"", 0.3f, 27.0f},
        {"\"stepped\"", 0.99f, 0.0f},
        {"\"stepped\"", 1.0f, 90.0f},
        // Control points on the diagonal: a straight line again.
        {"[0.3333333, 0.3333333, 0.6666667, 0.6666667]", 0.3f, 27.0f},
        // x(s) = s^3 and y(s) = 1 - (1 - s)^3: at t = 1/8, s = 1/2 and y = 7/8.
        {"[0, 1, 0, 1]", 0.125f, 78.75f},
        {"[0, 1, 0, 1]", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const auto sprite = Loaded(CurveText(c.curve));
        Skeleton skeleton(sprite->data);
        Animation_Apply(sprite->data.animations.at(0), skeleton, c.time, false, 1);
        EXPECT_NEAR(skeleton.bones[0].rotation, c.angle, 1e-3) << c.curve << " at " << c.time;
    }
}

TEST_F(SkeletonRuntimeTest, DamagedCurvesDrawOrdersEventsAndConstraintsAreRefused)
{
    SkeletonAtlas atlas;
    ASSERT_EQ(SkeletonAtlas_Read(skeleton_fixture::kAtlas, std::string(skeleton_fixture::kAtlas).size(), atlas), nullptr);
    const std::string slots = R"("slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}])";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {CurveText("\"wobbly\""), "unknown curve: wobbly"},
        {CurveText("[0, 1, 0]"), "a bezier curve is not four numbers"},
        {CurveText("[1.5, 0, 0, 1]"), "a bezier curve is not four numbers with x in 0..1"},
        {R"({"bones": [{"name": "root"}], )" + slots +
             R"(, "animations": [{"name": "x", "timelines": [{"type": "draworder", "keys": [{"time": 0, "order": ["a"]}]}]}]})",
         "a draw order does not name every slot once"},
        {R"({"bones": [{"name": "root"}], )" + slots +
             R"(, "animations": [{"name": "x", "timelines": [{"type": "draworder", "keys": [{"time": 0, "order": ["a", "a"]}]}]}]})",
         "a draw order does not name every slot once"},
        {R"({"bones": [{"name": "root"}], "animations": [{"name": "x", "events": [{"time": 1, "name": "a"}, {"time": 0, "name": "b"}]}]})",
         "events are not in time order"},
        {R"({"bones": [{"name": "root"}], "animations": [{"name": "x", "events": [{"time": 1}]}]})", "\"name\" is missing"},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}], "ik": [{"name": "k", "bones": [], "target": "a"}]})",
         "an ik constraint needs one or two bones: k"},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "root"}],
             "ik": [{"name": "k", "bones": ["a", "b"], "target": "root"}]})",
         "an ik constraint's second bone is not the first one's child: k"},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}], "ik": [{"name": "k", "bones": ["a"], "target": "a"}]})",
         "an ik constraint targets its own bone: k"},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}], "ik": [{"name": "k", "bones": ["a"], "target": "z"}]})",
         "ik target not found: z"},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}],
             "ik": [{"name": "k", "bones": ["a"], "target": "root", "mix": 2}]})",
         "an ik mix lies outside 0..1: k"},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}],
             "ik": [{"name": "k", "bones": ["a"], "target": "root", "bendPositive": 1}]})",
         "\"bendPositive\" is not true or false"},
    };
    for (const auto& c : cases) {
        SkeletonData data;
        std::string error;
        EXPECT_NE(SkeletonData_Read(c.text.data(), c.text.size(), atlas, data, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Two slots over one another, the blue one drawn last in the set-up order; from half a second on
// the order is turned round, and at a second it is the set-up order again.
const char* const kLayers = R"({
  "bones": [{"name": "root"}],
  "slots": [
    {"name": "front", "bone": "root", "attachment": "body"},
    {"name": "back", "bone": "root", "attachment": "bluebody"}
  ],
  "skins": [{"name": "default", "attachments": [
    {"slot": "front", "name": "body"},
    {"slot": "back", "name": "bluebody"}
  ]}],
  "animations": [{"name": "swap", "timelines": [{"type": "draworder", "keys": [
    {"time": 0.5, "order": ["back", "front"]}, {"time": 1}
  ]}]}]
})";

TEST_F(SkeletonRuntimeTest, DrawOrderKeysReorderTheSlotsAndApplyingStartsFromTheSetUpOrder)
{
    const auto sprite = Loaded(kLayers);
    Skeleton skeleton(sprite->data);
    const SkeletonAnimation& swap = sprite->data.animations.at(0);
    EXPECT_EQ(skeleton.drawOrder, (std::vector<int32_t>{0, 1}));
    Animation_Apply(swap, skeleton, 0.75f, true, 1);
    EXPECT_EQ(skeleton.drawOrder, (std::vector<int32_t>{1, 0}));
    Animation_Apply(swap, skeleton, 1.0f, false, 1);
    EXPECT_EQ(skeleton.drawOrder, (std::vector<int32_t>{0, 1})) << "a key without order is the set-up order";
    // A state applying the animation starts from the set-up order each time.
    skeleton.drawOrder = {1, 0};
    AnimationState state;
    state.SetAnimation(0, &swap, true);
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.drawOrder, (std::vector<int32_t>{0, 1}));
}

// Events at the start and halfway, heard by a listener that keeps their names and values.
class Heard final : public AnimationListener {
public:
    void Event(int32_t track, const EventKey& event) override
    {
        names.push_back(std::to_string(track) + ":" + event.name);
        last = event;
    }
    std::vector<std::string> names;
    EventKey last;
};

const char* const kSteps = R"({
  "bones": [{"name": "root"}],
  "animations": [{"name": "walk", "timelines": [
      {"type": "rotate", "bone": "root", "keys": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}],
    "events": [{"time": 0, "name": "start"}, {"time": 0.5, "name": "step", "int": 3, "float": 1.5, "string": "left"}]}]
})";

TEST_F(SkeletonRuntimeTest, TracksFireTheEventsTheirTimePassesAndLoopsFireThemAgain)
{
    const auto sprite = Loaded(kSteps);
    const SkeletonAnimation& walk = sprite->data.animations.at(0);
    Heard heard;
    AnimationState state;
    state.listener = &heard;
    state.SetAnimation(1, &walk, true);
    const struct {
        float seconds;
        std::vector<std::string> heard;
    } steps[] = {
        {0.25f, {"1:start"}},
        {0.2f, {"1:start"}},
        {0.1f, {"1:start", "1:step"}},
        {0.5f, {"1:start", "1:step", "1:start"}},   // through the loop's end
        {0.0f, {"1:start", "1:step", "1:start"}},
        // Two seconds from 1.05 pass 1.5, 2, 2.5 and 3.
        {2.0f, {"1:start", "1:step", "1:start", "1:step", "1:start", "1:step", "1:start"}},
        // Ten loops at once fire the rest of this loop and two whole loops, no more.
        {10.0f, {"1:start", "1:step", "1:start", "1:step", "1:start", "1:step", "1:start", "1:step", "1:start", "1:step",
                 "1:start", "1:step"}},
    };
    for (const auto& step : steps) {
        state.Update(step.seconds);
        EXPECT_EQ(heard.names, step.heard) << "after " << step.seconds;
    }
    EXPECT_EQ(heard.last.intValue, 3);
    EXPECT_FLOAT_EQ(heard.last.floatValue, 1.5f);
    EXPECT_EQ(heard.last.stringValue, "left");

    // Without looping the events pass once.
    Heard once;
    AnimationState single;
    single.listener = &once;
    single.SetAnimation(0, &walk, false);
    single.Update(3.0f);
    EXPECT_EQ(once.names, (std::vector<std::string>{"0:start", "0:step"}));
    // The skeleton states of instances leave their listener empty.
    SkeletonInstance instance(*sprite);
    EXPECT_EQ(instance.state.listener, nullptr);
}

// An upper and a lower limb of 10 each from the root, and a target bone at (10, 10).
std::string RigText(const std::string& ik)
{
    return R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
        {"name": "lower", "parent": "upper", "x": 10, "length": 10},
        {"name": "target", "parent": "root", "x": 10, "y": 10}], "ik": [)" +
           ik + "]}";
}

TEST_F(SkeletonRuntimeTest, InverseKinematicsBendsOneOrTwoBonesTowardTheTarget)
{
    const struct {
        const char* ik;
        float targetX, targetY;
        float elbowX, elbowY;   // the lower bone's origin
        float tipX, tipY;       // the lower bone's end
    } cases[] = {
        {R"({"name": "k", "bones": ["upper", "lower"], "target": "target"})", 10, 10, 10, 0, 10, 10},
        {R"({"name": "k", "bones": ["upper", "lower"], "target": "target", "bendPositive": false})", 10, 10, 0, 10, 10, 10},
        // Out of reach: both straight toward the target.
        {R"({"name": "k", "bones": ["upper", "lower"], "target": "target"})", 0, 40, 0, 10, 0, 20},
        {R"({"name": "k", "bones": ["upper", "lower"], "target": "target", "mix": 0})", 10, 10, 10, 0, 20, 0},
        // One bone points at the target; the lower one follows it unbent.
        {R"({"name": "k", "bones": ["upper"], "target": "target"})", 0, 10, 0, 10, 0, 20},
        {R"({"name": "k", "bones": ["upper"], "target": "target", "mix": 0.5})", 0, 10, 7.0710678f, 7.0710678f,
         14.142136f, 14.142136f},
        {R"({"name": "k", "bones": ["lower"], "target": "target"})", 10, 10, 10, 0, 10, 10},
    };
    for (const auto& c : cases) {
        const auto sprite = Loaded(RigText(c.ik));
        Skeleton skeleton(sprite->data);
        skeleton.bones[3].x = c.targetX, skeleton.bones[3].y = c.targetY;
        skeleton.UpdateWorldTransform();
        const Bone& lower = skeleton.bones[2];
        EXPECT_NEAR(lower.worldX, c.elbowX, 1e-3) << c.ik << " to " << c.targetX << ", " << c.targetY;
        EXPECT_NEAR(lower.worldY, c.elbowY, 1e-3) << c.ik;
        EXPECT_NEAR(lower.worldX + lower.a * 10, c.tipX, 1e-3) << c.ik;
        EXPECT_NEAR(lower.worldY + lower.c * 10, c.tipY, 1e-3) << c.ik;
        // The pose keeps its own rotations: a second update gives the same.
        EXPECT_EQ(skeleton.bones[1].rotation, 0.0f);
        const float before = lower.worldX;
        skeleton.UpdateWorldTransform();
        EXPECT_EQ(skeleton.bones[2].worldX, before) << c.ik;
    }
}

TEST_F(SkeletonRuntimeTest, ACopyOfAStateShowsTheSameAnimationSkinMixesAndPose)
{
    const auto sprite = Load();
    SkeletonInstance original(*sprite);
    original.SetMix("slide", "wave", 0.25f);
    original.SetAnimation("slide", 0);
    original.SetSkin("blue");
    original.drawBounds = true;
    original.Pose(15, 100, 50, -2, 1, 30);   // 15 of 60 images: half a second into the slide
    SkeletonInstance copy(original);
    EXPECT_EQ(copy.GetAnimationName(0), "slide");
    EXPECT_EQ(copy.GetSkinName(), "blue");
    EXPECT_EQ(copy.GetAttachmentName("body"), "body");
    EXPECT_EQ(copy.state.Mix(&sprite->data.animations[1], &sprite->data.animations[0]), 0.25f);
    EXPECT_TRUE(copy.drawBounds);
    EXPECT_EQ(copy.frame, 15);
    EXPECT_EQ(copy.skeleton.x, 100);
    EXPECT_TRUE(copy.skeleton.flipX);
    EXPECT_FLOAT_EQ(copy.skeleton.bones[0].scaleX, 2);
    EXPECT_FLOAT_EQ(copy.skeleton.bones[0].rotation, 30);
    EXPECT_NEAR(copy.skeleton.bones[1].x, original.skeleton.bones[1].x, 1e-4);
    EXPECT_NEAR(copy.skeleton.bones[1].x, 15, 1e-4);
    // Once track 0 is cleared the copy starts the first animation.
    original.ClearTrack(0);
    SkeletonInstance afterClear(original);
    EXPECT_EQ(afterClear.GetAnimationName(0), sprite->data.animations[0].name);
    EXPECT_EQ(afterClear.current, &sprite->data.animations[0]);
}

// A plain mesh square on the root over the red region, and a skinned square over the blue one
// whose top right corner is weighted half to the root and half to the arm.
const char* const kMeshes = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
  "slots": [
    {"name": "plain", "bone": "root", "attachment": "quad"},
    {"name": "skinned", "bone": "root", "attachment": "bent"}
  ],
  "skins": [{"name": "default", "attachments": [
    {"slot": "plain", "name": "quad", "path": "body", "type": "mesh",
     "vertices": [0, 0, 8, 0, 8, 8, 0, 8], "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0]},
    {"slot": "skinned", "name": "bent", "path": "bluebody", "type": "skinnedmesh",
     "vertices": [1, 0, 0, 0, 1,  1, 0, 8, 0, 1,  2, 0, 8, 8, 0.5, 1, -2, 8, 0.5,  1, 0, 0, 8, 1],
     "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0]}
  ]}]
})";

class SkeletonMeshDrawingTest : public skeleton_fixture::DrawingTest {};

TEST_F(SkeletonMeshDrawingTest, MeshesDrawTheirTrianglesAndSkinnedMeshesFollowTheirBones)
{
    auto sprite = Loaded(kMeshes);
    {
        SkeletonInstance instance(*sprite);
        instance.Pose(0, 20, 20, 1, 1, 0);
        sprite->DrawSlots(instance.skeleton, 0xFFFFFF, 1);
        GraphicsFlush();
        pixel_test::Frame frame = pixel_test::ReadFrame();
        // Both squares cover x 20..28, y 12..20 on the screen; the skinned one is drawn last.
        EXPECT_TRUE(pixel_test::RectIs(frame, 20, 12, 28, 20, 0xFF0000FF));
        EXPECT_TRUE(pixel_test::PixelIs(frame, 19, 16, 0));
        EXPECT_TRUE(pixel_test::PixelIs(frame, 24, 20, 0));
        EXPECT_TRUE(pixel_test::PixelIs(frame, 29, 13, 0));

        // Hide the skinned square: the plain one shows red beneath it.
        GR_D3D_Clear(0, 1.0f, 0, 7);
        instance.SetAttachment("skinned", nullptr);
        sprite->DrawSlots(instance.skeleton, 0xFFFFFF, 1);
        GraphicsFlush();
        frame = pixel_test::ReadFrame();
        EXPECT_TRUE(pixel_test::RectIs(frame, 20, 12, 28, 20, 0xFFFF0000));

        // The arm moved 8 further: the corner it half holds moves 4, widening the top of the square.
        GR_D3D_Clear(0, 1.0f, 0, 7);
        instance.SetAttachment("skinned", "bent");
        instance.SetAttachment("plain", nullptr);
        instance.skeleton.bones[1].x = 18;
        instance.skeleton.UpdateWorldTransform();
        sprite->DrawSlots(instance.skeleton, 0xFFFFFF, 1);
        GraphicsFlush();
        frame = pixel_test::ReadFrame();
        EXPECT_TRUE(pixel_test::PixelIs(frame, 30, 13, 0xFF0000FF)) << "inside the widened top";
        EXPECT_TRUE(pixel_test::PixelIs(frame, 30, 19, 0)) << "the bottom stays 8 wide";
        EXPECT_TRUE(pixel_test::PixelIs(frame, 21, 13, 0xFF0000FF));
    }
    sprite.reset();   // its page texture goes before the device
}

}  // namespace
