// The skeleton built-ins as scripts call them: the defaults of an instance without a skeleton, the
// animation, skin, attachment and bone rows on an instance of a skeleton sprite, attachments made
// from sprites, the draw rows read back from the GL device, the "Animation Update" event of a
// default draw, and the list rows with their messages.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/instance.h"
#include "core/value_convert.h"
#include "core/value_string.h"
#include "draw/draw_console_lines.h"
#include "draw/draw_flags.h"
#include "draw/draw_pass.h"
#include "draw/skeleton/skeleton_events.h"
#include "draw/skeleton_fixture.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "library/ds_state.h"
#include "library/library_pass.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/draw_builtins.h"
#include "runner/builtins/skeleton_builtins.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/sprite_table_service.h"
#include "runner/rooms/room_render.h"

namespace {

using pixel_test::PixelIs;

// Calls built-ins by name through Call, Real or Text and checks the answer together with what the
// call changed: the instance's skeleton, a map or list, the last error, console lines or pixels.
// An instance of the skeleton sprite gets its own pose state when a row or a draw first needs it.
// SetUp installs the sprite table, a fixed frame rate and an event recorder as services, and
// TearDown takes them out again. Several rows give the same answer whether or not they changed
// something, so the tests read the state back as well.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
// The ids are table positions and hold only while SetUp makes two slots first and creates the gem
// after them. The tests use 99 for a sprite that does not exist.
constexpr int32_t kHero = 0, kNamedBox = 1, kGem = 2;

using Arg = std::variant<double, const char*>;

// Arguments as scripts pass them: reals and strings.
struct Arguments {
    // Builds one script value for each argument, in order. The destructor releases them, so the
    // object has to live until the built-in has returned.
    explicit Arguments(const std::vector<Arg>& list)
    {
        for (const Arg& arg : list) {
            ScriptValue value = ScriptValue::MakeUndefined();
            if (const double* real = std::get_if<double>(&arg))
                value = ScriptValue::MakeReal(*real);
            else
                ScriptValue_InitString(value, std::get<const char*>(arg));
            values.push_back(value);
        }
    }
    ~Arguments()
    {
        for (ScriptValue& value : values)
            value.Release();
    }
    std::vector<ScriptValue> values;
};

// Runs the instance's "Animation Update" events through a test's own routine.
class RecordedEvents final : public SkeletonEventService {
public:
    // The instance is noted before the routine runs, so the routine can already find it in the
    // list. Without a routine the event is only recorded.
    void AnimationUpdate(CInstance* instance) override
    {
        updated.push_back(instance);
        if (onUpdate)
            onUpdate(instance);
    }
    std::vector<CInstance*> updated;
    std::function<void(CInstance*)> onUpdate;
};

class SkeletonBuiltins : public pixel_test::GlDeviceTest {
protected:
    // The registry is emptied before the draw and skeleton rows are added, and the sprite table,
    // library and draw state start afresh before the services are installed. The sprites are made
    // last.
    void SetUp() override
    {
        GamePass_Begin();
        pixel_test::GlDeviceTest::SetUp();
        Code_Function_FreeAll();
        Draw_RegisterBuiltins();
        Skeleton_RegisterBuiltins();
        SpriteTable_Reset();
        LibraryPass_Begin();
        DrawPass_Begin();
        Sprites.Install(&Sprites_Table());
        FrameRates.Install(&m_rate);
        SkeletonEvents.Install(&events);
        // Without interpolation the edges of a sprite stay sharp, so a rectangle can be compared
        // pixel by pixel.
        GR_D3D_SetTextureInterpolation(false);
        // One unit is one pixel of the frame, so positions given to the draw rows are the
        // positions read back.
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        GR_D3D_Clear(0, 1.0f, 0, 7);
        // White is the colour the bounding polygons are expected in, as they follow the draw
        // colour.
        Draw_SetColour(0xFFFFFF);
        // Sprite 0 the skeleton; sprite 1 a bitmap sprite named "box" without frames; sprite 2 a
        // 4 x 4 green gem.
        Sprite_MakeSlots(2);
        auto hero = std::make_unique<CSprite>();
        // The skeleton data belongs to the sprite, so instances of it share one set-up pose.
        hero->BecomeSkeleton(skeleton_fixture::Load());
        Sprite_Fill(kHero, std::move(hero), "hero");
        Sprite_Fill(kNamedBox, std::make_unique<CSprite>(), "box");
        const std::vector<uint32_t> green(16, 0xFF00FF00);
        SpriteImageSettings settings;
        settings.precise = false;
        settings.keepAlpha = true;
        // The slots made above take 0 and 1, so the next sprite created has to get 2.
        ASSERT_EQ(Sprite_CreateEmpty(), kGem);
        Sprite_Get(kGem)->LoadFromPixels(green.data(), 4, 4, settings);
    }
    // The sprites are dropped while the services are still installed. The service pointers are
    // then cleared, because the rate and the recorder die with the fixture.
    void TearDown() override
    {
        SpriteTable_Reset();
        LibraryPass_Begin();
        DrawPass_Begin();
        Sprites.Install(nullptr);
        FrameRates.Install(nullptr);
        SkeletonEvents.Install(nullptr);
        Code_Function_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
        GamePass_End();
    }

    // The arguments are released on return; the result is not, and goes to the caller. Without
    // self the built-in runs for no instance.
    static ScriptValue Call(const char* name, std::vector<Arg> list, CInstance* self = nullptr)
    {
        Arguments arguments(list);
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, self, nullptr, arguments.values);
        return result;
    }
    // For rows that answer a number, which has no contents to release.
    static double Real(const char* name, std::vector<Arg> list, CInstance* self = nullptr)
    {
        return builtin_test::RealResult(Call(name, list, self), name);
    }
    // The text of a string result; "<no text>" for a string without text, "<not a string>" else.
    static std::string Text(const char* name, std::vector<Arg> list, CInstance* self = nullptr)
    {
        ScriptValue result = Call(name, list, self);
        std::string text = !result.Is(ValueKind::String) ? "<not a string>"
                           : ScriptValue_GetText(result)  ? ScriptValue_GetText(result)
                                                          : "<no text>";
        // The text was copied into a std::string, so the script string behind it can go now.
        result.Release();
        return text;
    }
    // Null while the instance has no skeleton state, so a row or a draw must have created it
    // before the result is used.
    static SkeletonInstance* StateOf(CInstance& instance) { return dynamic_cast<SkeletonInstance*>(instance.skeleton); }
    // Sets the sprite index alone and leaves the skeleton state to the first row or draw that asks
    // for it.
    static std::unique_ptr<CInstance> InstanceOf(int32_t sprite)
    {
        auto instance = std::make_unique<CInstance>(0.0f, 0.0f, 1, 0);
        instance->spriteIndex = sprite;
        return instance;
    }
    // A missing key gives NaN, which equals no number and is near none, so a comparison fails
    // instead of passing by chance. The map itself has to exist.
    static double MapReal(int32_t map, const char* key)
    {
        ScriptValue keyValue = ScriptValue::MakeUndefined();
        ScriptValue_InitString(keyValue, key);
        DsMapPair* pair = DsMap_Get(map)->Find(keyValue);
        // The pair belongs to the map, so the key can be released before the value is read.
        keyValue.Release();
        return pair ? ScriptValue_ToReal(&pair->value) : __builtin_nan("");
    }
    // A missing key and a value without text both give "<absent>".
    static std::string MapText(int32_t map, const char* key)
    {
        ScriptValue keyValue = ScriptValue::MakeUndefined();
        ScriptValue_InitString(keyValue, key);
        DsMapPair* pair = DsMap_Get(map)->Find(keyValue);
        keyValue.Release();
        const char* text = pair ? ScriptValue_GetText(pair->value) : nullptr;
        return text ? text : "<absent>";
    }
    // The list has to exist. An item without text still takes its place in the result, so the
    // length and order can be compared.
    static std::vector<std::string> ListTexts(int32_t list)
    {
        std::vector<std::string> texts;
        const CDS_List* items = DataStructures_Get().listPool.Get(list);
        for (int32_t k = 0; k < items->GetLength(); ++k) {
            const char* text = ScriptValue_GetText(*items->GetItem(k));
            texts.push_back(text ? text : "<not text>");
        }
        return texts;
    }

    // Installed by address in SetUp, so it has to stay alive until TearDown has removed it.
    skeleton_fixture::FixedRate m_rate;
    RecordedEvents events;
};

TEST_F(SkeletonBuiltins, AnInstanceWithoutASkeletonGetsEachRowsDefaultAndNothingChanges)
{
    auto instance = InstanceOf(kGem);
    // Neither 0 nor a whole number, so a reset or a rounding would show.
    instance->imageIndex = 2.5f;
    const int32_t map = DsMap_Create();
    const struct {
        const char* name;
        std::vector<Arg> args;
        double real;   // NaN: a string without text
    } cases[] = {
        {"skeleton_animation_set", {"wave"}, 0},
        {"skeleton_animation_set_ext", {"wave", 0.0}, -1},
        {"skeleton_animation_get", {}, __builtin_nan("")},
        {"skeleton_animation_get_ext", {1.0}, __builtin_nan("")},
        {"skeleton_animation_get_duration", {"wave"}, 0},
        {"skeleton_animation_clear", {0.0}, 0},
        {"skeleton_animation_mix", {"wave", "slide", 0.5}, -1},
        {"skeleton_skin_set", {"blue", 0.0}, -1},
        {"skeleton_skin_get", {0.0, 0.0}, __builtin_nan("")},
        {"skeleton_attachment_set", {"held", "box"}, -1},
        {"skeleton_attachment_get", {"held", 0.0}, __builtin_nan("")},
        {"skeleton_attachment_create", {"gem", double(kGem), 0.0, 0.0, 0.0, 1.0, 1.0, 0.0}, -1},
        {"skeleton_collision_draw_set", {1.0}, -1},
        {"skeleton_bone_data_get", {"arm", double(map)}, -1},
        {"skeleton_bone_data_set", {"arm", double(map)}, -1},
        {"skeleton_bone_state_get", {"arm", double(map)}, -1},
        {"skeleton_bone_state_set", {"arm", double(map)}, -1},
    };
    for (const auto& c : cases) {
        // NaN is the only value that differs from itself, and here it marks the rows that answer a
        // string without text. That is not the empty string a skeleton gives for an empty track.
        if (c.real != c.real)
            EXPECT_EQ(Text(c.name, c.args, instance.get()), "<no text>") << c.name;
        else
            EXPECT_EQ(Real(c.name, c.args, instance.get()), c.real) << c.name;
    }
    EXPECT_EQ(instance->imageIndex, 2.5f) << "skeleton_animation_set leaves image_index";
    // Asking must not create skeleton state for a sprite that is not a skeleton.
    EXPECT_EQ(instance->skeleton, nullptr);
    EXPECT_EQ(DsMap_Get(map)->Size(), 0) << "no bone was written";
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(SkeletonBuiltins, TheSpriteRowsRefuseSpritesThatAreNotSkeletons)
{
    const int32_t list = DsList_Create();
    const struct {
        const char* name;
        const char* message;
    } lists[] = {
        {"skeleton_animation_list", "skeleton_animation_list: Sprite is not a Skeleton"},
        {"skeleton_skin_list", "skeleton_skin_list: Sprite is not a Skeleton"},
        {"skeleton_slot_data", "skeleton_slot_map: Sprite is not a Skeleton"},
    };
    for (const auto& c : lists) {
        // The gem exists but is a bitmap sprite, and 99 does not exist; both get the same refusal.
        for (double sprite : {double(kGem), 99.0}) {
            ErrorVariables_Clear();
            EXPECT_EQ(Real(c.name, {sprite, double(list)}), -1) << c.name;
            EXPECT_EQ(Error_LastText().find(c.message) != std::string::npos, true) << c.name << ": " << Error_LastText();
        }
        // A skeleton with a list index that names no list.
        ErrorVariables_Clear();
        EXPECT_EQ(Real(c.name, {double(kHero), 7.0}), -1);
        EXPECT_NE(Error_LastText().find("Data structure with index does not exist."), std::string::npos) << c.name;
    }
    // The list rows answer -1 on success as well, so the empty list is what shows that nothing was
    // appended.
    EXPECT_EQ(DataStructures_Get().listPool.Get(list)->GetLength(), 0);
    ErrorVariables_Clear();
    // The draw rows do nothing with them and still answer -1.
    for (double sprite : {double(kGem), 99.0}) {
        // After the skin come the image, x, y, the two scales, the angle, the colour (16777215 is
        // 0xFFFFFF, white) and the alpha.
        EXPECT_EQ(Real("draw_skeleton", {sprite, "wave", "default", 0.0, 30.0, 20.0, 1.0, 1.0, 0.0, 16777215.0, 1.0}), -1);
        EXPECT_EQ(Real("draw_skeleton_time", {sprite, "wave", "default", 0.0, 30.0, 20.0, 1.0, 1.0, 0.0, 16777215.0, 1.0}),
                  -1);
        EXPECT_EQ(Real("draw_skeleton_collision", {sprite, "wave", 0.0, 10.5, 30.5, 1.0, 1.0, 0.0, 16777215.0}), -1);
    }
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(pixel_test::RectIs(frame, 0, 0, kWidth, kHeight, 0)) << "nothing was drawn";
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(SkeletonBuiltins, AnimationSkinAndAttachmentRowsDriveTheInstancesSkeleton)
{
    auto instance = InstanceOf(kHero);
    CInstance* self = instance.get();
    // Set away from 0 so that the restart made by skeleton_animation_set can be seen.
    instance->imageIndex = 7.0f;
    EXPECT_EQ(Text("skeleton_animation_get", {}, self), "wave") << "the first animation starts on track 0";
    EXPECT_EQ(Real("skeleton_animation_set", {"slide"}, self), 1);
    EXPECT_EQ(instance->imageIndex, 0.0f);
    EXPECT_EQ(Text("skeleton_animation_get", {}, self), "slide");
    // The animation goes on track 1 and must leave track 0 playing slide.
    EXPECT_EQ(Real("skeleton_animation_set_ext", {"wave", 1.0}, self), 1);
    EXPECT_EQ(Text("skeleton_animation_get_ext", {1.0}, self), "wave");
    EXPECT_EQ(Text("skeleton_animation_get_ext", {0.0}, self), "slide");
    EXPECT_EQ(Text("skeleton_animation_get_ext", {2.0}, self), "") << "an empty track has no name";
    // Clearing answers 0 here just as it does without a skeleton, so the track is read again to
    // see the effect.
    EXPECT_EQ(Real("skeleton_animation_clear", {1.0}, self), 0);
    EXPECT_EQ(Text("skeleton_animation_get_ext", {1.0}, self), "");
    draw_test::ConsoleLines console;
    EXPECT_EQ(Real("skeleton_animation_get_duration", {"slide"}, self), 2);
    // An unknown animation has length 0 and gives a console warning, not a script error, as the
    // last check of this test confirms.
    EXPECT_EQ(Real("skeleton_animation_get_duration", {"fly"}, self), 0);
    EXPECT_TRUE(console.Contains("WARNING: Could not find animation \"fly\"\n"));

    // A mix from slide to wave: setting wave mixes out of slide over half a second.
    EXPECT_EQ(Real("skeleton_animation_mix", {"slide", "wave", 0.5}, self), 1);
    EXPECT_EQ(Real("skeleton_animation_set", {"wave"}, self), 1);
    // This refers to the live track, so it is read before another call changes the animation. An
    // empty track 0 would make at() throw.
    const TrackEntry& track = StateOf(*instance)->state.tracks.at(0);
    EXPECT_EQ(track.previous ? track.previous->name : "", "slide");
    EXPECT_FLOAT_EQ(track.mixDuration, 0.5f);

    EXPECT_EQ(Text("skeleton_skin_get", {0.0, 0.0}, self), "default");
    EXPECT_EQ(Real("skeleton_skin_set", {"blue", 0.0}, self), 1);
    EXPECT_EQ(Text("skeleton_skin_get", {0.0, 0.0}, self), "blue");

    // A real names a sprite: one that does not exist clears the slot, "box" (sprite 1) sets it.
    EXPECT_EQ(Text("skeleton_attachment_get", {"hitbox", 0.0}, self), "box");
    // Clearing a slot through a sprite that does not exist counts as success and answers 1.
    EXPECT_EQ(Real("skeleton_attachment_set", {"hitbox", 99.0}, self), 1);
    EXPECT_EQ(Text("skeleton_attachment_get", {"hitbox", 0.0}, self), "");
    // The slot takes the attachment that has the sprite's name. The sprite has no frames, so its
    // name is all that is used.
    EXPECT_EQ(Real("skeleton_attachment_set", {"hitbox", double(kNamedBox)}, self), 1);
    EXPECT_EQ(Text("skeleton_attachment_get", {"hitbox", 0.0}, self), "box");
    // The answer is 1 even for a name that matches nothing, so only the name read back shows that
    // the slot was left alone.
    EXPECT_EQ(Real("skeleton_attachment_set", {"hitbox", "nothing"}, self), 1);
    EXPECT_EQ(Text("skeleton_attachment_get", {"hitbox", 0.0}, self), "box") << "an unknown name changes nothing";
    EXPECT_EQ(Text("skeleton_attachment_get", {"nowhere", 0.0}, self), "");
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(SkeletonBuiltins, BoneRowsReadAndWriteTheSetUpAndThePoseThroughMaps)
{
    auto instance = InstanceOf(kHero);
    CInstance* self = instance.get();
    const int32_t map = DsMap_Create(), rootMap = DsMap_Create();
    // The set-up values are relative to the parent: the hand is 5 along the arm and turned 90
    // against it.
    EXPECT_EQ(Real("skeleton_bone_data_get", {"hand", double(map)}, self), 1);
    EXPECT_EQ(MapReal(map, "x"), 5);
    EXPECT_EQ(MapReal(map, "angle"), 90);
    EXPECT_EQ(MapReal(map, "xscale"), 1);
    EXPECT_EQ(MapReal(map, "length"), 0);
    EXPECT_EQ(MapText(map, "parent"), "arm");
    EXPECT_EQ(Real("skeleton_bone_data_get", {"root", double(rootMap)}, self), 1);
    EXPECT_EQ(MapText(rootMap, "parent"), "<absent>") << "the root has no parent";
    EXPECT_EQ(Real("skeleton_bone_data_get", {"tail", double(map)}, self), 0);
    // The bone exists, so the 0 comes from the map index, which names no map.
    EXPECT_EQ(Real("skeleton_bone_state_get", {"arm", 999.0}, self), 0);

    // The hand sits 15 along the root, turned a quarter; y is down on the screen.
    EXPECT_EQ(Real("skeleton_bone_state_get", {"hand", double(map)}, self), 1);
    // The arm is 10 along the root and the hand 5 along the arm: 10 + 5 = 15.
    EXPECT_NEAR(MapReal(map, "worldX"), 15, 1e-4);
    EXPECT_NEAR(MapReal(map, "worldY"), 0, 1e-4);
    EXPECT_NEAR(MapReal(map, "worldAngle"), 90, 1e-4);
    EXPECT_NEAR(MapReal(map, "worldScaleX"), 1, 1e-6);

    // The arm turned a quarter by its state: the hand goes 5 up and faces left.
    const int32_t turn = DsMap_Create();
    // The map holds the angle alone. Values without a key stay as they were, so the arm remains at
    // 10.
    DsMap_AddReal(turn, "angle", 90);
    EXPECT_EQ(Real("skeleton_bone_state_set", {"arm", double(turn)}, self), 1);
    // The row changed the arm's own rotation. The world values of the bones that hang on it have
    // to be worked out again before the hand is read.
    StateOf(*instance)->skeleton.UpdateWorldTransform();
    EXPECT_EQ(Real("skeleton_bone_state_get", {"hand", double(map)}, self), 1);
    EXPECT_NEAR(MapReal(map, "worldX"), 10, 1e-4);
    EXPECT_NEAR(MapReal(map, "worldY"), -5, 1e-4);
    // 90 for the arm and 90 for the hand make a half turn, which can come out as 180 or -180, so
    // the sign is dropped.
    EXPECT_NEAR(std::fabs(MapReal(map, "worldAngle")), 180, 1e-3);

    // The set-up pose is the sprite's: a new instance of it starts with the arm at 20.
    const int32_t longer = DsMap_Create();
    DsMap_AddReal(longer, "x", 20);
    EXPECT_EQ(Real("skeleton_bone_data_set", {"arm", double(longer)}, self), 1);
    auto second = InstanceOf(kHero);
    EXPECT_EQ(Real("skeleton_bone_state_get", {"hand", double(map)}, second.get()), 1);
    // 20 for the arm and 5 for the hand. The turn given to the first instance was in its own state
    // and does not reach this one.
    EXPECT_NEAR(MapReal(map, "worldX"), 25, 1e-4);
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(SkeletonBuiltins, AttachmentsMadeFromSpriteFramesAreDrawnOnTheirSlot)
{
    auto instance = InstanceOf(kHero);
    CInstance* self = instance.get();
    // This refusal and the next add no attachment, yet the instance has its skeleton state
    // afterwards, which the checks below rely on.
    EXPECT_EQ(Real("skeleton_attachment_create", {"gem", double(kGem), -1.0, 0.0, 0.0, 1.0, 1.0, 0.0}, self), -1);
    EXPECT_EQ(Real("skeleton_attachment_create", {"gem", 99.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0}, self), -1);
    ASSERT_NE(StateOf(*instance), nullptr);
    EXPECT_TRUE(StateOf(*instance)->added.empty());
    draw_test::ConsoleLines console;
    // A sprite without frames is reported on the console while the answer is still 1, so the added
    // attachments are checked as well.
    EXPECT_EQ(Real("skeleton_attachment_create", {"empty", double(kNamedBox), 0.0, 0.0, 0.0, 1.0, 1.0, 0.0}, self), 1);
    EXPECT_TRUE(console.Contains("ERROR: Sprite 'box' is not valid for use as an attachment\n")) << console.Text();
    EXPECT_TRUE(StateOf(*instance)->added.empty());

    // Image 3 is accepted although the gem was made from a single image; the negative one above
    // was refused.
    EXPECT_EQ(Real("skeleton_attachment_create", {"gem", double(kGem), 3.0, 0.0, 0.0, 1.0, 1.0, 0.0}, self), 1);
    EXPECT_EQ(Real("skeleton_attachment_set", {"held", "gem"}, self), 1);
    EXPECT_EQ(Text("skeleton_attachment_get", {"held", 0.0}, self), "gem");
    // Drawn through the instance's own state at (30.5, 20.5): the body around it, the gem 4 x 4
    // around the hand 15 to the right.
    EXPECT_EQ(Real("draw_skeleton", {double(kHero), "wave", "default", 0.0, 30.0, 20.0, 1.0, 1.0, 0.0, 16777215.0, 1.0},
                   self),
              -1);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 30, 20, kRed));
    // The hand is at 30 + 15 = 45, so the gem covers 43 to 47 across and 18 to 22 down, with the
    // right and bottom limits left out.
    EXPECT_TRUE(pixel_test::RectIs(frame, 43, 18, 47, 22, kGreen));
    EXPECT_TRUE(PixelIs(frame, 48, 20, 0));

    // A copy of the instance's state makes the attachment again and keeps it on the slot.
    std::unique_ptr<InstanceSkeleton> copy(instance->skeleton->Clone());
    auto* copied = dynamic_cast<SkeletonInstance*>(copy.get());
    ASSERT_EQ(copied->added.size(), 1u);
    EXPECT_NE(copied->added[0].get(), StateOf(*instance)->added[0].get());
    EXPECT_EQ(copied->GetAttachmentName("held"), "gem");
    // Slot 2 is "held". It has to point at the copy's own attachment, as a pointer to the first
    // instance's would dangle once that instance is gone.
    EXPECT_EQ(copied->skeleton.slots[2].attachment, copied->added[0].get());
}

TEST_F(SkeletonBuiltins, TheDrawRowsDrawAtATimeAndTheBoundingPolygons)
{
    // No instance is passed, so the row works from the sprite alone. The skin "blue" makes the
    // body blue instead of red.
    EXPECT_EQ(Real("draw_skeleton_time", {double(kHero), "wave", "blue", 0.5, 30.0, 20.0, 1.0, 1.0, 0.0, 16777215.0, 1.0}),
              -1);
    // The box on the arm: x 20 .. 30, y 28 .. 32 with the skeleton at (10, 30).
    EXPECT_EQ(Real("draw_skeleton_collision", {double(kHero), "wave", 0.0, 10.0, 30.0, 1.0, 1.0, 0.0, 255.0}), -1);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 30, 20, kBlue));
    EXPECT_TRUE(PixelIs(frame, 25, 28, kWhite)) << "drawn in the draw colour, not the argument's";
    EXPECT_TRUE(PixelIs(frame, 25, 32, kWhite));
    EXPECT_TRUE(PixelIs(frame, 20, 30, kWhite));
    EXPECT_TRUE(PixelIs(frame, 25, 30, 0)) << "the polygon is not filled";
}

TEST_F(SkeletonBuiltins, ADefaultDrawRunsTheAnimationUpdateEventBeforeTheWorldTransform)
{
    auto instance = InstanceOf(kHero);
    CInstance* self = instance.get();
    instance->x = 10.0f, instance->y = 30.0f;
    // Makes the default draw show the bounding polygon too, so the pose of the arm can be read
    // from pixels.
    EXPECT_EQ(Real("skeleton_collision_draw_set", {1.0}, self), 1);
    // The event turns the arm up; the bounds drawn after it show the turned box.
    events.onUpdate = [](CInstance* updated) { StateOf(*updated)->skeleton.bones[1].rotation = 90; };
    Call("draw_self", {}, self);
    ASSERT_EQ(events.updated.size(), 1u);
    EXPECT_EQ(events.updated[0], self);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 10, 30, kRed)) << "the body";
    // The arm starts at (20, 30) with its box at x 20 .. 30, y 28 .. 32. Turned up a quarter about
    // that point, the box covers x 18 .. 22, y 20 .. 30, so its sides are at 18 and 22.
    EXPECT_TRUE(PixelIs(frame, 18, 25, kWhite)) << "the turned box's left edge";
    EXPECT_TRUE(PixelIs(frame, 22, 25, kWhite));
    EXPECT_TRUE(PixelIs(frame, 25, 28, 0)) << "no box where the arm lay unturned";
    // Drawn again unchanged: no new pose, but the event runs each time.
    Call("draw_self", {}, self);
    EXPECT_EQ(events.updated.size(), 2u);
}

// The room's own drawing of an instance without a Draw event poses the instance's skeleton as
// draw_self does, plain or scaled, and leaves no instance marked as drawn after it.
TEST_F(SkeletonBuiltins, TheRoomsDefaultDrawOfAnInstanceRunsItsAnimationUpdateEvent)
{
    auto instance = InstanceOf(kHero);
    CInstance* self = instance.get();
    // Stops here if the instance is not taken for one with a skeleton, as the draws below would
    // then have no pose to update.
    ASSERT_NE(Instance_Skeleton(*self), nullptr);
    Room_DrawInstance(*self, true);
    ASSERT_EQ(events.updated.size(), 1u) << "the unscaled draw";
    EXPECT_EQ(events.updated[0], self);
    // A scale other than 1 sends the instance through the scaled draw, which has to run the event
    // just the same.
    self->imageXScale = 2.0f;
    Room_DrawInstance(*self, true);
    EXPECT_EQ(events.updated.size(), 2u) << "the scaled draw";
    // The instance ends with this test, so a pointer left here would dangle.
    EXPECT_EQ(DrawFlags_Get().instanceDrawn, nullptr);
}

// A skeleton's frame count is INT32_MAX: a negative image index is taken into range as any
// sprite's is (-24 shows image INT32_MAX - 24, 13 images into the 30 of the loop), so the animation
// runs on from image 0 by 13 images (39 degrees of the arm's 90), not back by 24.
TEST_F(SkeletonBuiltins, ANegativeImageIndexIsTakenIntoTheFrameCountBeforeThePose)
{
    // INT32_MAX leaves 7 when divided by 30, so the image in the loop is 7 - 24 = -17, which is 13
    // once 30 is added. 13 / 30 of 90 degrees is 39.
    constexpr int32_t kFrame = INT32_MAX - 24;
    // Each scale gets a new instance, so no frame or pose is carried over from the other draw.
    for (const float xscale : {1.0f, 2.0f}) {
        auto instance = InstanceOf(kHero);
        CInstance* self = instance.get();
        self->imageIndex = -24.0f;
        self->imageXScale = xscale;
        ASSERT_NE(Instance_Skeleton(*self), nullptr);
        Room_DrawInstance(*self, true);
        SkeletonInstance* state = StateOf(*self);
        // Compared as a whole number: just below 2^31 a float moves in steps of 128 and could not
        // hold INT32_MAX - 24.
        EXPECT_EQ(state->frame, kFrame) << "x scale " << xscale;
        EXPECT_NEAR(state->skeleton.bones[1].rotation, 39.0f, 1e-3) << "x scale " << xscale;
    }
}

TEST_F(SkeletonBuiltins, ListRowsAppendTheSkeletonsNamesAndSlotMaps)
{
    const int32_t animations = DsList_Create(), skins = DsList_Create(), slots = DsList_Create();
    EXPECT_EQ(Real("skeleton_animation_list", {double(kHero), double(animations)}), -1);
    EXPECT_EQ(Real("skeleton_skin_list", {double(kHero), double(skins)}), -1);
    EXPECT_EQ(Real("skeleton_slot_data", {double(kHero), double(slots)}), -1);
    // The names keep the skeleton's own order; wave comes first and is also the animation a new
    // instance starts with.
    EXPECT_EQ(ListTexts(animations), (std::vector<std::string>{"wave", "slide"}));
    EXPECT_EQ(ListTexts(skins), (std::vector<std::string>{"default", "blue"}));
    const CDS_List* maps = DataStructures_Get().listPool.Get(slots);
    // One map for each slot. The loop below reads three items, so a shorter list has to stop the
    // test here.
    ASSERT_EQ(maps->GetLength(), 3);
    const struct {
        const char* name;
        const char* bone;
        const char* attachment;
    } expected[] = {{"body", "root", "body"}, {"hitbox", "arm", "box"}, {"held", "hand", "(none)"}};
    // The slots keep the skeleton's order. One that starts without an attachment is listed as
    // "(none)", while skeleton_attachment_get gives an empty name for a cleared slot.
    for (int32_t k = 0; k < 3; ++k) {
        // The list holds each map's id as a number. MapText uses the map without checking it, so
        // an id that names no map has to end the test first.
        const int32_t map = int32_t(ScriptValue_ToReal(maps->GetItem(k)));
        ASSERT_NE(DsMap_Get(map), nullptr);
        EXPECT_EQ(MapText(map, "name"), expected[k].name);
        EXPECT_EQ(MapText(map, "bone"), expected[k].bone);
        EXPECT_EQ(MapText(map, "attachment"), expected[k].attachment);
    }
    EXPECT_FALSE(Error_Occurred());
}

}  // namespace
