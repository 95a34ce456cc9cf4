// The camera and view built-ins as scripts call them: ids, the fields read back as written, the
// rebuild a position change asks for, the matrices through arrays, the messages of wrong calls,
// and the views of the current room by index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/game_state.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "graphics/camera_manager.h"
#include "graphics/graphics_pass.h"
#include "room_test_support.h"
#include "runner/builtins/camera_builtins.h"

namespace {

ScriptValue Real(double value) { return ScriptValue::MakeReal(value); }

// The constructor frees the registered functions before adding the camera family, so each test
// starts from the same registrations. The tests also count on starting with no cameras: one
// expects a count of exactly 1 after a single create.
class CameraBuiltins : public ::testing::Test, protected builtin_test::FamilyCalls {
protected:
    CameraBuiltins()
    {
        Code_Function_FreeAll();
        Camera_RegisterBuiltins();
        GraphicsPass_Begin();
    }
    ~CameraBuiltins() override
    {
        Code_Function_FreeAll();
        GraphicsPass_Begin();
    }

    // Supplies the current room; the view test at the end writes its views directly and reads them
    // through the built-ins, and the other way round.
    room_test::RoomWorld world;
};

TEST_F(CameraBuiltins, CreatedCamerasTakeGrowingIdsThatDestroyingDoesNotGiveBack)
{
    // Later ids are compared with this one, so the test does not depend on the number at which ids
    // start.
    const double first = Call("camera_create", {});
    // camera_destroy answers -1 on success too, so the answer alone proves nothing; the last check
    // of the test shows that the camera is gone.
    EXPECT_EQ(Call("camera_destroy", {Real(first)}), -1);
    EXPECT_EQ(Call("camera_create", {}), first + 1);
    EXPECT_EQ(Call("camera_get_view_x", {Real(first)}), -1) << "a destroyed camera answers -1";
}

TEST_F(CameraBuiltins, FieldsReadBackAsWrittenAndCreateViewDefaultsTheRest)
{
    const double id = Call("camera_create_view", {Real(10), Real(20), Real(300), Real(200)});
    EXPECT_EQ(Call("camera_get_view_x", {Real(id)}), 10);
    EXPECT_EQ(Call("camera_get_view_height", {Real(id)}), 200);
    EXPECT_EQ(Call("camera_get_view_speed_x", {Real(id)}), -1) << "made with a view: no speed limit";
    EXPECT_EQ(Call("camera_get_view_target", {Real(id)}), -1);
    EXPECT_EQ(Call("camera_get_view_speed_y", {Real(Call("camera_create", {}))}), 0) << "a plain camera keeps 0";

    struct Setter {
        const char* set;
        const char* getX;
        const char* getY;
    };
    const Setter setters[] = {
        {"camera_set_view_pos", "camera_get_view_x", "camera_get_view_y"},
        {"camera_set_view_size", "camera_get_view_width", "camera_get_view_height"},
        {"camera_set_view_speed", "camera_get_view_speed_x", "camera_get_view_speed_y"},
        {"camera_set_view_border", "camera_get_view_border_x", "camera_get_view_border_y"},
    };
    // The setters answer -1 even when they work. The values 7.5 and -3 show that fractions and
    // negative numbers are kept, neither rounded nor clamped, in all four pairs.
    for (const Setter& s : setters) {
        EXPECT_EQ(Call(s.set, {Real(id), Real(7.5), Real(-3)}), -1) << s.set;
        EXPECT_EQ(Call(s.getX, {Real(id)}), 7.5) << s.getX;
        EXPECT_EQ(Call(s.getY, {Real(id)}), -3) << s.getY;
    }
    // Setters of one value, each paired with the getter that must give it back.
    const char* const single[][2] = {{"camera_set_view_angle", "camera_get_view_angle"},
                                     {"camera_set_view_target", "camera_get_view_target"},
                                     {"camera_set_update_script", "camera_get_update_script"},
                                     {"camera_set_begin_script", "camera_get_begin_script"},
                                     {"camera_set_end_script", "camera_get_end_script"}};
    for (const auto& s : single) {
        Call(s[0], {Real(id), Real(4)});
        EXPECT_EQ(Call(s[1], {Real(id)}), 4) << s[1];
    }
}

TEST_F(CameraBuiltins, APositionChangeMarksTheViewForARebuild)
{
    const double id = Call("camera_create", {});
    // The pointer stays in use across the setter calls below, so those calls must not move the
    // camera in memory.
    CViewCamera* camera = Cameras().GetCamera(int32_t(id));
    ASSERT_NE(camera, nullptr);
    // The flag has to start clear and the speed call has to come before the position call: nothing
    // here resets the flag, so once set it would hide what the speed call does.
    EXPECT_FALSE(camera->viewChanged);
    Call("camera_set_view_speed", {Real(id), Real(1), Real(1)});
    EXPECT_FALSE(camera->viewChanged) << "speeds leave the view as it is";
    Call("camera_set_view_pos", {Real(id), Real(5), Real(6)});
    EXPECT_TRUE(camera->viewChanged);
}

TEST_F(CameraBuiltins, TheDefaultAndActiveCamerasAreAnsweredOnlyWhileTheyExist)
{
    EXPECT_EQ(Call("camera_get_default", {}), -1);
    EXPECT_EQ(Call("camera_get_active", {}), -1);
    const double id = Call("camera_create", {});
    Call("camera_set_default", {Real(id)});
    EXPECT_EQ(Call("camera_get_default", {}), id);
    // The active camera is set through the manager, while the default one is set by a script call;
    // both are read back by script.
    Cameras().SetActiveCamera(int32_t(id));
    EXPECT_EQ(Call("camera_get_active", {}), id);
    // One destroy has to end both roles. If either kept the old id, its query would answer a
    // camera that no longer exists.
    Call("camera_destroy", {Real(id)});
    EXPECT_EQ(Call("camera_get_default", {}), -1);
    EXPECT_EQ(Call("camera_get_active", {}), -1);
}

TEST_F(CameraBuiltins, TheViewMatrixIsSetFromASixteenEntryArray)
{
    const double id = Call("camera_create", {});
    ScriptValue array = ScriptValue::MakeUndefined();
    for (int32_t i = 0; i < 16; ++i) {
        // Multiples of 5 are entries 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix stored row by
        // row, so the array starts as the identity.
        ScriptValue element = Real(i % 5 == 0 ? 1 : 0);
        Array_SetValue(array, element, i);
    }
    // Entry 12 is row 3, column 0, since 3 * 4 + 0 = 12, which is why the value is looked up at
    // (3, 0) below.
    Array_SetValue(array, Real(-40), 12);   // translation x
    EXPECT_EQ(Call("camera_set_view_mat", {Real(id), array}), -1);
    EXPECT_EQ(Cameras().GetCamera(int32_t(id))->ViewMatrix().At(3, 0), -40.0f);

    ScriptValue shortArray = ScriptValue::MakeUndefined();
    // Only index 3 is written, which leaves the array far short of sixteen entries.
    Array_SetValue(shortArray, Real(2), 3);
    Call("camera_set_proj_mat", {Real(id), shortArray});
    EXPECT_NE(Error_LastText().find("camera_set_proj_mat() - must be 16 entries in array"), std::string::npos)
        << Error_LastText();
    // A new camera's projection has 1 at (0, 0); finding it still there shows that the refused
    // array did not replace the matrix.
    EXPECT_EQ(Cameras().GetCamera(int32_t(id))->ProjMatrix().At(0, 0), 1.0f) << "unchanged";
    array.Release();
    shortArray.Release();
}

TEST_F(CameraBuiltins, TheMatricesComeBackAsSixteenRealsRowByRow)
{
    const double id = Call("camera_create_view", {Real(10), Real(20), Real(64), Real(48)});
    ScriptValue array = ScriptValue::MakeUndefined();
    // The entries run from -3 to 4.5 in steps of 0.5. All differ, so a transposed or shifted copy
    // would show, and each is exact as a float, so they can be compared for equality. Entry 12 is
    // 12 * 0.5 - 3 = 3.
    for (int32_t i = 0; i < 16; ++i) Array_SetValue(array, Real(i * 0.5 - 3), i);
    Call("camera_set_view_mat", {Real(id), array});
    // Released before the matrix is read, so the camera must hold its own copy of the numbers.
    array.Release();
    const CViewCamera& camera = *Cameras().GetCamera(int32_t(id));
    struct Case {
        const char* name;
        const Matrix& expected;
    };
    EXPECT_EQ(camera.ViewMatrix().At(3, 0), 3.0f) << "element 12 as the script set it";
    // The script set only the view matrix; the projection is compared with whatever the camera was
    // created with.
    for (const Case& c :
         {Case{"camera_get_view_mat", camera.ViewMatrix()}, Case{"camera_get_proj_mat", camera.ProjMatrix()}}) {
        ScriptValue result = ScriptValue::MakeUndefined();
        std::vector<ScriptValue> arguments = {Real(id)};
        // Call hands back a number, but these built-ins answer an array, so the whole result value
        // is fetched here.
        builtin_test::CallByName(result, c.name, nullptr, nullptr, arguments);
        ASSERT_TRUE(result.Is(ValueKind::Array)) << c.name;
        for (int32_t i = 0; i < 16; ++i) {
            ScriptValue element = ScriptValue::MakeUndefined();
            // The first index stays 0 for all sixteen entries: the matrix comes back as one flat
            // list, not as four rows of four.
            ASSERT_EQ(ScriptValue_ReadIndexed(element, result, ArrayIndex_Pack(0, i)).fault, AccessFault::None);
            EXPECT_EQ(element.real, double(c.expected.m[i])) << c.name << " element " << i;
        }
        result.Release();
    }
    // Only one camera exists here, so id + 7 names none, and the answer is the number -1 in place
    // of an array.
    EXPECT_EQ(Call("camera_get_proj_mat", {Real(id + 7)}), -1) << "no such camera";
}

TEST_F(CameraBuiltins, WrongCallsShowTheirMessagesAndAnswerMinusOne)
{
    struct Case {
        const char* name;
        std::vector<ScriptValue> arguments;
        const char* message;
    };
    // A real camera, so that the cases with a bad later argument fail on that argument and not on
    // an unknown id.
    const double id = Call("camera_create", {});
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_SetString(text, "x");
    const Case cases[] = {
        {"camera_create", {Real(1)}, "camera_create() - doesn't take any arguments"},
        {"camera_create_view", {Real(1), Real(2)}, "camera_create_view() - must have at least 4 arguments"},
        {"camera_destroy", {text}, "camera_destroy() - parameter wrong type"},
        {"camera_set_view_pos", {Real(id), text, Real(1)}, "camera_set_view_pos() - parameter has wrong type"},
        {"camera_get_view_x", {Real(id), Real(1)}, "camera_get_view_x() - wrong number of arguments"},
        {"camera_set_view_mat", {Real(id), Real(3)}, "camera_set_view_mat() - parameter wrong type"},
        {"camera_get_proj_mat", {text}, "camera_get_proj_mat() - parameter has wrong type"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the text checked below comes from this call and not from
        // the one before.
        ErrorVariables_Clear();
        EXPECT_EQ(Call(c.name, c.arguments), -1) << c.name;
        EXPECT_NE(Error_LastText().find(c.message), std::string::npos) << c.name << ": " << Error_LastText();
    }
    // The one camera is the one made at the top: the refused create calls added none, and the
    // refused destroy removed none.
    EXPECT_EQ(Cameras().Count(), 1) << "no wrong call made a camera";
    text.Release();
}

TEST_F(CameraBuiltins, ViewRowsWorkOnTheCurrentRoomsViewsWithOtherIndicesMeaningViewZero)
{
    world.room.views[0].portX = 17;
    // View 3 gets its own value so that an index in range is seen to reach its own view, while 9
    // falls back to view 0.
    world.room.views[3].portWidth = 99;
    EXPECT_EQ(Call("view_get_xport", {Real(9)}), 17) << "index 9 reads view 0";
    EXPECT_EQ(Call("view_get_wport", {Real(3)}), 99);
    // 10.5 lies midway between 10 and 11; rounding halves upward would store 11.
    Call("view_set_hport", {Real(2), Real(10.5)});
    EXPECT_EQ(world.room.views[2].portHeight, 10) << "rounded to the even neighbour";
    // The flag is stored as 0 or 1. Truncation would turn 0.7 into 0, so 0.7 giving 1 and 0.4
    // giving 0 shows that the number is not simply cut off.
    Call("view_set_visible", {Real(5), Real(0.7)});
    EXPECT_EQ(world.room.views[5].visible, 1);
    Call("view_set_visible", {Real(5), Real(0.4)});
    EXPECT_EQ(world.room.views[5].visible, 0);
    // This test makes no camera 4; the view just keeps the number it is given.
    Call("view_set_camera", {Real(1), Real(4)});
    EXPECT_EQ(Call("view_get_camera", {Real(1)}), 4);
}

}  // namespace
