/*
 * Script handlers for cameras and for the views of the current room, entered into the registry
 * from one table. Most camera handlers start in CheckedCamera, which sets the result to -1, checks
 * argument count and types and looks the camera up by id; the handler then touches one or two
 * fields or calls a method. Cameras live in the manager behind Cameras(), the default camera's id
 * in CameraState_Get(), and views in the current room. Accessors are templates over member
 * pointers, so one body serves many built-ins. View handlers show no messages of their own: a bad
 * index or missing room gets a fallback.
 */
#include "runner/builtins/camera_builtins.h"

#include <string>
#include <type_traits>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "graphics/camera_manager.h"
#include "runner/builtins/variable_conversions.h"
#include "runner/rooms/room.h"

namespace {

using Args = ScriptValue*;

// The text starts with "()" because Report puts the built-in's name directly before it:
// "camera_destroy() - parameter wrong type". There are two wordings, and each caller passes the
// one its built-in shows.
constexpr const char* kWrongType = "() - parameter wrong type";
constexpr const char* kHasWrongType = "() - parameter has wrong type";
constexpr int32_t kMatrixSize = 16;

void Report(const char* name, const char* message)
{
    const std::string text = std::string(name) + message;
    Error_Show(text.c_str(), false);
}

// The count is `expected` and the first `numbers` arguments are numbers; otherwise the message is
// shown and the result is -1.
bool Checked(ScriptValue& result, int32_t argc, const Args args, const char* name, int32_t expected,
             const char* typeMessage, int32_t numbers)
{
    // Set before any check, so every early return already carries the failure result. Handlers
    // that have nothing to return leave it alone, which means a setter returns -1 after a
    // successful call too.
    result.SetReal(-1.0);
    if (argc != expected) {
        Report(name, "() - wrong number of arguments");
        return false;
    }
    // The count is tested first because this loop indexes `args`; `numbers` must therefore not
    // exceed `expected`. It stops at the first argument that is not a number, so a call shows at
    // most one message.
    for (int32_t i = 0; i < numbers; ++i) {
        if (!Arg_IsNumber(args[i])) {
            Report(name, typeMessage);
            return false;
        }
    }
    return true;
}

// The camera named by argument 0 after the checks, or null.
CViewCamera* CheckedCamera(ScriptValue& result, int32_t argc, const Args args, const char* name, int32_t expected,
                           const char* typeMessage)
{
    // `expected` is passed twice, so all the arguments must be numbers, not just the camera id.
    // Built-ins that also take an array call Checked themselves. A null return has two causes: a
    // failed check, which has shown its message, or an unknown id, which shows none here.
    if (!Checked(result, argc, args, name, expected, typeMessage, expected)) return nullptr;
    return Cameras().GetCamera(Arg_GetInt32(args, 0));
}

// --- Cameras ---

void CameraCreate(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args)
{
    if (argc != 0) {
        Report("camera_create", "() - doesn't take any arguments");
        result.SetReal(-1.0);
        return;
    }
    result.SetReal(Cameras().CreateCamera()->GetID());
}

// Takes 4 to 10 numbers. All checks come before CreateView, so a rejected call leaves no camera
// behind.
void CameraCreateView(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1.0);
    if (argc < 4) {
        Report("camera_create_view", "() - must have at least 4 arguments");
        return;
    }
    // Arguments past the tenth are neither checked nor read, and a call with more than ten still
    // succeeds.
    const int32_t read = argc < 10 ? argc : 10;
    for (int32_t i = 0; i < read; ++i) {
        if (!Arg_IsNumber(args[i])) {
            Report("camera_create_view", "() - parameters must be numbers");
            return;
        }
    }
    // With 6 arguments, indexes 4 and 5 are read, 6 and 7 fall back to -1, and 8 and 9 to 0. The
    // test against `read` keeps the lambda from reading past the arguments given.
    auto optional = [&](int32_t index, float fallback) { return index < read ? Arg_GetFloat(args, index) : fallback; };
    // Read apart from `optional`, which works in float: a float holds every whole number only up
    // to 16777216, so a larger target could change on the way.
    const int32_t target = read > 5 ? Arg_GetInt32(args, 5) : -1;
    CViewCamera* camera = Cameras().CreateView(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                               Arg_GetFloat(args, 3), optional(4, 0.0f), target, optional(6, -1.0f),
                                               optional(7, -1.0f), optional(8, 0.0f), optional(9, 0.0f));
    result.SetReal(camera->GetID());
}

void CameraDestroy(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (CViewCamera* camera = CheckedCamera(result, argc, args, "camera_destroy", 1, kWrongType)) {
        // The active camera is cleared before the destruction, while the pointer comparison is
        // still valid, so the manager is not left with a destroyed camera as its active one. The
        // default id is not touched here; camera_get_default copes with an id that no longer finds
        // a camera.
        if (Cameras().GetActiveCamera() == camera) Cameras().SetActiveCamera(-1);
        Cameras().DestroyCamera(camera->GetID());
    }
}

void CameraApply(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (CViewCamera* camera = CheckedCamera(result, argc, args, "camera_apply", 1, kWrongType)) camera->Apply();
}

void CameraGetActive(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Checked(result, argc, args, "camera_get_active", 0, kWrongType, 0)) return;
    const CViewCamera* camera = Cameras().GetActiveCamera();
    // No active camera is a normal state and reads as -1, without a message.
    result.SetReal(camera ? camera->GetID() : -1);
}

void CameraGetDefault(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Checked(result, argc, args, "camera_get_default", 0, kWrongType, 0)) return;
    // The stored id may outlive its camera, so it is looked up first and reported only if a camera
    // still answers to it; otherwise the result is -1.
    const int32_t id = CameraState_Get().defaultCameraId;
    result.SetReal(Cameras().GetCamera(id) ? id : -1);
}

void CameraSetDefault(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    // The id is kept rather than the pointer, so the setting stays harmless to read after the
    // camera is gone. An unknown id leaves the former default in place.
    if (CViewCamera* camera = CheckedCamera(result, argc, args, "camera_set_default", 1, kWrongType))
        CameraState_Get().defaultCameraId = camera->GetID();
}

// The 16 numbers of a one-row array argument into `out`; a runtime error and false when the
// array has no record or fewer than 16 entries.
bool ReadMatrix(const char* name, ScriptValue& array, Matrix& out)
{
    CountedArray* record = array.arr;
    if (record == nullptr || record->rowCount < 1) {
        Error_ReportRuntime((std::string(name) + "() - array invalid (has it been created properly?)").c_str(), false);
        return false;
    }
    // Row 0 alone is used. Further rows, and entries after the sixteenth, are ignored, so a longer
    // array is accepted.
    const CountedArrayRow& row = record->rows[0];
    if (row.length < kMatrixSize) {
        Error_ReportRuntime((std::string(name) + "() - must be 16 entries in array").c_str(), false);
        return false;
    }
    // Reached only after both checks, so `out` is written in full or not at all. Each real is
    // narrowed to float, and a value such as 0.1 does not read back exactly equal.
    for (int32_t i = 0; i < kMatrixSize; ++i) out.m[i] = float(ScriptValue_ToReal(&row.values[i]));
    return true;
}

// `View` picks both the name used in messages and the matrix that is set. Since the name follows
// from the template argument, the instantiations have the handler signature and go into the table
// without wrappers.
template <bool View>
void CameraSetMatrix(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const char* name = View ? "camera_set_view_mat" : "camera_set_proj_mat";
    // Only argument 0 has to be a number; the array in argument 1 gets its own test below.
    if (!Checked(result, argc, args, name, 2, kWrongType, 1)) return;
    if (!args[1].Is(ValueKind::Array)) {
        Report(name, kWrongType);
        return;
    }
    CViewCamera* camera = Cameras().GetCamera(Arg_GetInt32(args, 0));
    Matrix matrix;
    // The camera is tested first, so an unknown id is dropped quietly even when the array is
    // malformed. `matrix` has usable contents only once ReadMatrix has returned true.
    if (!camera || !ReadMatrix(name, args[1], matrix)) return;
    if (View)
        camera->SetViewMatrix(matrix);
    else
        camera->SetProjMatrix(matrix);
}

// The camera's matrix as a new one-row array of its 16 elements, row by row.
template <bool View>
void CameraGetMatrix(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const char* name = View ? "camera_get_view_mat" : "camera_get_proj_mat";
    const CViewCamera* camera = CheckedCamera(result, argc, args, name, 1, kHasWrongType);
    // The result is still the real -1 here, so a script receives a number and not an array when
    // the camera is unknown.
    if (!camera) return;
    const Matrix& matrix = View ? camera->ViewMatrix() : camera->ProjMatrix();
    // Widened to double because the array holder takes reals. The order matches ReadMatrix, so an
    // array from the getter can be passed straight to the setter.
    double values[kMatrixSize];
    for (int32_t i = 0; i < kMatrixSize; ++i) values[i] = matrix.m[i];
    ScriptValue_SetRealArray(result, values, kMatrixSize);
}

// Writes one integer field named by a member pointer. The built-in's name comes as an extra
// parameter, so this does not fit the handler signature, and each built-in needs a small wrapper
// to supply it.
template <auto Field>
void CameraSetScript(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args, const char* name)
{
    if (CViewCamera* camera = CheckedCamera(result, argc, args, name, 2, kWrongType)) camera->*Field = Arg_GetInt32(args, 1);
}

void SetUpdateScript(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a)
{
    CameraSetScript<&CViewCamera::updateScript>(r, s, o, c, a, "camera_set_update_script");
}
void SetBeginScript(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a)
{
    CameraSetScript<&CViewCamera::beginScript>(r, s, o, c, a, "camera_set_begin_script");
}
void SetEndScript(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a)
{
    CameraSetScript<&CViewCamera::endScript>(r, s, o, c, a, "camera_set_end_script");
}
// The target is an integer field too and goes through the script setter; no script is involved.
void SetViewTarget(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a)
{
    CameraSetScript<&CViewCamera::target>(r, s, o, c, a, "camera_set_view_target");
}

// Setters of two float fields; `changesView` marks the view for a rebuild.
template <auto First, auto Second, bool ChangesView>
void CameraSetPair(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args, const char* name)
{
    if (CViewCamera* camera = CheckedCamera(result, argc, args, name, 3, kHasWrongType)) {
        camera->*First = Arg_GetFloat(args, 1);
        camera->*Second = Arg_GetFloat(args, 2);
        // Only a flag is raised here; nothing is recomputed in this call. Setting position and
        // then size raises it twice with the same effect as once.
        if (ChangesView) camera->viewChanged = true;
    }
}

void SetViewPos(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a)
{
    CameraSetPair<&CViewCamera::viewX, &CViewCamera::viewY, true>(r, s, o, c, a, "camera_set_view_pos");
}
void SetViewSize(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a)
{
    CameraSetPair<&CViewCamera::viewWidth, &CViewCamera::viewHeight, true>(r, s, o, c, a, "camera_set_view_size");
}
// Speed and border pass false: they leave the view rectangle as it is, so the view is not marked
// as changed.
void SetViewSpeed(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a)
{
    CameraSetPair<&CViewCamera::speedX, &CViewCamera::speedY, false>(r, s, o, c, a, "camera_set_view_speed");
}
void SetViewBorder(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a)
{
    CameraSetPair<&CViewCamera::borderX, &CViewCamera::borderY, false>(r, s, o, c, a, "camera_set_view_border");
}

// A single float that alters the view, so it fits neither the pair setter nor the integer setter
// and sets the flag itself.
void SetViewAngle(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (CViewCamera* camera = CheckedCamera(result, argc, args, "camera_set_view_angle", 2, kHasWrongType)) {
        camera->angle = Arg_GetFloat(args, 1);
        camera->viewChanged = true;
    }
}

// Getters of one field, read as a real.
template <auto Field>
void CameraGet(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args, const char* name)
{
    // The conversion to double lets float fields (position, angle) and integer fields (target,
    // scripts) share this body. An unknown camera keeps the -1, which a script cannot tell from a
    // field that holds -1.
    if (const CViewCamera* camera = CheckedCamera(result, argc, args, name, 1, kWrongType))
        result.SetReal(double(camera->*Field));
}

// Generates a wrapper with the handler signature that hands the built-in's name to CameraGet. The
// name must match the row in kRows, or messages would name another built-in.
#define CAMERA_GETTER(Handler, Field, Name)                                  \
    void Handler(ScriptValue& r, CInstance* s, CInstance* o, int32_t c, Args a) \
    {                                                                        \
        CameraGet<&CViewCamera::Field>(r, s, o, c, a, Name);                \
    }
CAMERA_GETTER(GetViewX, viewX, "camera_get_view_x")
CAMERA_GETTER(GetViewY, viewY, "camera_get_view_y")
CAMERA_GETTER(GetViewWidth, viewWidth, "camera_get_view_width")
CAMERA_GETTER(GetViewHeight, viewHeight, "camera_get_view_height")
CAMERA_GETTER(GetViewSpeedX, speedX, "camera_get_view_speed_x")
CAMERA_GETTER(GetViewSpeedY, speedY, "camera_get_view_speed_y")
CAMERA_GETTER(GetViewBorderX, borderX, "camera_get_view_border_x")
CAMERA_GETTER(GetViewBorderY, borderY, "camera_get_view_border_y")
CAMERA_GETTER(GetViewAngle, angle, "camera_get_view_angle")
CAMERA_GETTER(GetViewTarget, target, "camera_get_view_target")
CAMERA_GETTER(GetUpdateScript, updateScript, "camera_get_update_script")
CAMERA_GETTER(GetBeginScript, beginScript, "camera_get_begin_script")
CAMERA_GETTER(GetEndScript, endScript, "camera_get_end_script")
#undef CAMERA_GETTER

// --- Views of the current room ---

RoomView* ViewOf(const ScriptValue* args)
{
    CGameRoom* room = GameState_Get().currentRoom;
    if (room == nullptr) return nullptr;
    const int32_t index = Arg_GetInt32(args, 0);
    // An index out of range selects view 0 instead of failing: -1 and kRoomViewCount both reach
    // views[0]. A setter with a bad index therefore changes view 0.
    return &room->views[index >= 0 && index < kRoomViewCount ? index : 0];
}

// Answers 0 when there is no argument or no current room, unlike the camera getters, which answer
// -1.
template <auto Field>
void ViewGet(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const RoomView* view = argc >= 1 ? ViewOf(args) : nullptr;
    result.SetReal(view ? double(view->*Field) : 0.0);
}

// The result is -1 whether or not a view was written.
template <auto Field>
void ViewSet(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1.0);
    RoomView* view = argc >= 2 ? ViewOf(args) : nullptr;
    if (!view) return;
    const double value = Arg_GetReal(args, 1);
    // Through a pointer, `->*` yields an lvalue, so its type is a reference; comparing with plain
    // uint8_t would never match. Byte fields take the flag conversion, the others a whole number.
    // `if constexpr` settles this per field when compiling.
    if constexpr (std::is_same_v<decltype(view->*Field), uint8_t&>)
        view->*Field = Real_ToFlag(value);
    else
        view->*Field = Real_ToInt32Nearest(value);
}

// The third column is the argument count. camera_create_view lists its minimum of 4, and its
// handler accepts more. The camera handlers check their counts again themselves, so a change of
// count has to be made in both places.
constexpr BuiltinRow kRows[] = {
    {"camera_create", CameraCreate, 0},
    {"camera_create_view", CameraCreateView, 4},
    {"camera_destroy", CameraDestroy, 1},
    {"camera_apply", CameraApply, 1},
    {"camera_get_active", CameraGetActive, 0},
    {"camera_get_default", CameraGetDefault, 0},
    {"camera_set_default", CameraSetDefault, 1},
    {"camera_set_view_mat", CameraSetMatrix<true>, 2},
    {"camera_set_proj_mat", CameraSetMatrix<false>, 2},
    {"camera_set_update_script", SetUpdateScript, 2},
    {"camera_set_begin_script", SetBeginScript, 2},
    {"camera_set_end_script", SetEndScript, 2},
    {"camera_set_view_pos", SetViewPos, 3},
    {"camera_set_view_size", SetViewSize, 3},
    {"camera_set_view_speed", SetViewSpeed, 3},
    {"camera_set_view_border", SetViewBorder, 3},
    {"camera_set_view_angle", SetViewAngle, 2},
    {"camera_set_view_target", SetViewTarget, 2},
    {"camera_get_view_mat", CameraGetMatrix<true>, 1},
    {"camera_get_proj_mat", CameraGetMatrix<false>, 1},
    {"camera_get_view_x", GetViewX, 1},
    {"camera_get_view_y", GetViewY, 1},
    {"camera_get_view_width", GetViewWidth, 1},
    {"camera_get_view_height", GetViewHeight, 1},
    {"camera_get_view_speed_x", GetViewSpeedX, 1},
    {"camera_get_view_speed_y", GetViewSpeedY, 1},
    {"camera_get_view_border_x", GetViewBorderX, 1},
    {"camera_get_view_border_y", GetViewBorderY, 1},
    {"camera_get_view_angle", GetViewAngle, 1},
    {"camera_get_view_target", GetViewTarget, 1},
    {"camera_get_update_script", GetUpdateScript, 1},
    {"camera_get_begin_script", GetBeginScript, 1},
    {"camera_get_end_script", GetEndScript, 1},
    {"view_get_visible", ViewGet<&RoomView::visible>, 1},
    {"view_get_xport", ViewGet<&RoomView::portX>, 1},
    {"view_get_yport", ViewGet<&RoomView::portY>, 1},
    {"view_get_wport", ViewGet<&RoomView::portWidth>, 1},
    {"view_get_hport", ViewGet<&RoomView::portHeight>, 1},
    {"view_get_surface_id", ViewGet<&RoomView::surfaceId>, 1},
    {"view_get_camera", ViewGet<&RoomView::cameraId>, 1},
    {"view_set_visible", ViewSet<&RoomView::visible>, 2},
    {"view_set_xport", ViewSet<&RoomView::portX>, 2},
    {"view_set_yport", ViewSet<&RoomView::portY>, 2},
    {"view_set_wport", ViewSet<&RoomView::portWidth>, 2},
    {"view_set_hport", ViewSet<&RoomView::portHeight>, 2},
    {"view_set_surface_id", ViewSet<&RoomView::surfaceId>, 2},
    {"view_set_camera", ViewSet<&RoomView::cameraId>, 2},
};

}  // namespace

void Camera_RegisterBuiltins() { Code_Function_RegisterRows(kRows); }
