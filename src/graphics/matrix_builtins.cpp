// The matrix built-ins: the device's view, projection and world matrices read and written,
// matrices built and multiplied, points transformed, the script-side matrix stack (camera mode) and
// the view frustum for sphere tests. Script matrices are one-row arrays of 16 numbers, row-major.
#include <cmath>
#include <string>

#include "core/argument_getters.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "graphics/device_layer.h"
#include "graphics/matrix.h"
#include "core/builtin_registry.h"
#include "graphics/matrix_builtins.h"

namespace {

// Also the exact row length ReadMatrix demands of a script array.
constexpr int32_t kMatrixValues = 16;
constexpr int32_t kStackSize = kMatrixStackSize;
constexpr int32_t kPlanes = 6;

MatrixBuiltinState& Matrices() { return MatrixBuiltinsPass.Get(); }

// Returns void, so a handler can report and leave in one return statement, with its result not yet
// written.
void Fatal(const char* message) { Error_ReportRuntime(message, true); }

// Widens each float to a double, which is exact, so the script sees the matrix's own values.
void SetResult(ScriptValue& result, const Matrix& m)
{
    double values[kMatrixValues];
    for (int32_t i = 0; i < kMatrixValues; ++i) values[i] = m.m[i];
    ScriptValue_SetRealArray(result, values, kMatrixValues);
}

// The first row of an array argument, or null when the value is no array.
const CountedArrayRow* Row(const ScriptValue& value)
{
    // The tests run left to right: arr is looked at only for an array, and rowCount only when arr
    // is not null.
    if (!value.Is(ValueKind::Array) || value.arr == nullptr || value.arr->rowCount < 1) return nullptr;
    return &value.arr->rows[0];
}

// A matrix from a row of exactly 16 values.
bool ReadMatrix(const CountedArrayRow* row, Matrix& out)
{
    // A null row counts as no matrix, so callers pass what Row returns without testing it. On
    // false, out is untouched.
    if (!row || row->length != kMatrixValues) return false;
    for (int32_t i = 0; i < kMatrixValues; ++i) out.m[i] = float(ScriptValue_ToReal(&row->values[i]));
    return true;
}

// Three consecutive arguments as a vector: first = 3 reads arguments 3, 4 and 5.
Vector3 V(const ScriptValue* args, int32_t first)
{
    return Vector3{Arg_GetFloat(args, first), Arg_GetFloat(args, first + 1), Arg_GetFloat(args, first + 2)};
}

GS_BUILTIN_HANDLER(matrix_get)
{
    const int32_t type = Arg_GetInt32(args, 0);
    if (type < 0 || type > kMatrixWorld) return Fatal("Illegal matrix type");
    Matrix m;
    GR_D3D_GetMatrix(type, m);
    SetResult(result, m);
}

GS_BUILTIN_HANDLER(matrix_set)
{
    const int32_t type = Arg_GetInt32(args, 0);
    if (type < 0 || type > kMatrixWorld) return Fatal("Illegal matrix type");
    Matrix m;
    // The whole array is checked and read before the device layer is called, so a bad one leaves
    // the device's matrix as it was.
    if (!ReadMatrix(Row(args[1]), m)) return Fatal("Illegal matrix");
    GR_D3D_SetMatrix(type, m);
}

GS_BUILTIN_HANDLER(matrix_build_identity) { SetResult(result, Matrix_Identity()); }

// RY x RX x RZ x S x T of the row-vector convention, the angles negated.
GS_BUILTIN_HANDLER(matrix_build)
{
    // Checked before the loop below, which reads args[0] to args[8].
    if (argc != 9) return Fatal("Illegal argument count or type");
    // Just the Real kind passes; a value of another kind is refused, not converted.
    for (int32_t i = 0; i < 9; ++i)
        if (!args[i].Is(ValueKind::Real)) return Fatal("Illegal argument type");
    float v[9];
    for (int32_t i = 0; i < 9; ++i) v[i] = float(args[i].real);
    Matrix rx, ry, rz, scale = Matrix_Identity(), out;
    // Argument order: v[0..2] position, v[3..5] angles, v[6..8] scale.
    Matrix_BuildRotationX(rx, v[3]);
    Matrix_BuildRotationY(ry, v[4]);
    Matrix_BuildRotationZ(rz, v[5]);
    scale.At(0, 0) = v[6];
    scale.At(1, 1) = v[7];
    scale.At(2, 2) = v[8];
    // In row-vector order a point is turned about y, then x, then z, and scaled last, along the
    // outer axes. With a z angle of 90 and an x scale of 2, the point (1, 0, 0) first turns onto
    // the y axis and keeps length 1; scaling first would have given length 2. Matrix_Multiply
    // allows out to be its own left operand, so one matrix collects the product.
    Matrix_Multiply(out, ry, rx);
    Matrix_Multiply(out, out, rz);
    Matrix_Multiply(out, out, scale);
    // Rotation and scale leave row 3 at 0, 0, 0, 1, so writing the position there equals a last
    // multiplication by a translation, and the scale does not touch the position.
    out.At(3, 0) = v[0];
    out.At(3, 1) = v[1];
    out.At(3, 2) = v[2];
    SetResult(result, out);
}

GS_BUILTIN_HANDLER(matrix_build_lookat)
{
    Matrix m;
    // Arguments 0 to 2 are the eye, 3 to 5 the point looked at and 6 to 8 the up direction.
    Matrix_BuildLookAt(m, V(args, 0), V(args, 3), V(args, 6));
    SetResult(result, m);
}

GS_BUILTIN_HANDLER(matrix_build_projection_ortho)
{
    Matrix m;
    // A zero size is no error here, unlike in the perspective handlers: the builder then gives the
    // identity.
    Matrix_BuildProjectionOrtho(m, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
    SetResult(result, m);
}

GS_BUILTIN_HANDLER(matrix_build_projection_perspective)
{
    const float width = Arg_GetFloat(args, 0), height = Arg_GetFloat(args, 1);
    if (width == 0.0f || height == 0.0f)
        return Fatal("matrix_build_projection_perspective() - can't have width or height of zero");
    Matrix m;
    Matrix_BuildProjectionPerspective(m, width, height, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
    SetResult(result, m);
}

GS_BUILTIN_HANDLER(matrix_build_projection_perspective_fov)
{
    const float fov = Arg_GetFloat(args, 0), aspect = Arg_GetFloat(args, 1);
    // Checked in degrees, before the conversion; near equal to far is left to the builder, which
    // gives the identity.
    if (fov == 0.0f || aspect == 0.0f)
        return Fatal("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    Matrix m;
    // Scripts give degrees and the builder takes radians: 60 becomes about 1.0472.
    Matrix_BuildProjectionPerspectiveFov(m, fov * kDegreesToRadians, aspect, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
    SetResult(result, m);
}

GS_BUILTIN_HANDLER(matrix_multiply)
{
    if (argc != 2) return Fatal("Illegal argument count");
    // Row gives null for a value that is no array, so it can run before the kind test. That test
    // only separates a wrong type from an array of the wrong length.
    const CountedArrayRow *a = Row(args[0]), *b = Row(args[1]);
    if (!args[0].Is(ValueKind::Array) || !args[1].Is(ValueKind::Array)) return Fatal("Illegal argument type");
    Matrix ma, mb, out;
    if (!ReadMatrix(a, ma) || !ReadMatrix(b, mb)) return Fatal("Illegal matrix");
    Matrix_Multiply(out, ma, mb);
    SetResult(result, out);
}

// No division by w; an array shorter than 16 values reads zeros past its end.
GS_BUILTIN_HANDLER(matrix_transform_vertex)
{
    const CountedArrayRow* row = Row(args[0]);
    if (!args[0].Is(ValueKind::Array)) return Fatal("Illegal argument type");
    // An identity cut to 12 values still returns the point unmoved, since its missing translation
    // reads as 0. An array with no rows gives (0, 0, 0).
    float m[kMatrixValues] = {};
    for (int32_t i = 0; row && i < kMatrixValues && i < row->length; ++i) m[i] = float(ScriptValue_ToReal(&row->values[i]));
    const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2), z = Arg_GetFloat(args, 3);
    // The fourth column is not read, so a projection matrix yields x, y and z before the
    // perspective division. A translation of (10, 0, 0) takes (1, 2, 3) to (11, 2, 3).
    const double point[3] = {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                             x * m[2] + y * m[6] + z * m[10] + m[14]};
    ScriptValue_SetRealArray(result, point, 3);
}

// Planes from view x projection: w + x, w - x, w - y, w + y, z, w - z, each normalised.
GS_BUILTIN_HANDLER(frustum_build)
{
    Matrix view, projection, m;
    GR_D3D_GetMatrix(kMatrixView, view);
    GR_D3D_GetMatrix(kMatrixProjection, projection);
    Matrix_Multiply(m, view, projection);
    // With row vectors, a clip coordinate is the point times one column of m, so sums and
    // differences of columns are plane coefficients. Each pair names the two columns, the sign
    // joins them, and -1 means the first column stands alone, as for z.
    const int32_t columns[kPlanes][2] = {{3, 0}, {3, 0}, {3, 1}, {3, 1}, {2, -1}, {3, 2}};
    const float signs[kPlanes] = {1, -1, -1, 1, 0, -1};
    for (int32_t p = 0; p < kPlanes; ++p) {
        float plane[4];
        for (int32_t r = 0; r < 4; ++r) {
            const float first = m.At(r, columns[p][0]);
            plane[r] = columns[p][1] < 0 ? first : first + signs[p] * m.At(r, columns[p][1]);
        }
        // Dividing by the normal's length, d included, turns the plane's value into a distance
        // that a radius can be added to: (0, 0, 2, -4) becomes (0, 0, 1, -2), and a point at z = 5
        // is 3 in front. A zero normal is kept undivided.
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        for (int32_t r = 0; r < 4; ++r) Matrices().frustum[p][r] = length > 0.0f ? plane[r] / length : plane[r];
    }
    result.SetReal(0.0);
}

GS_BUILTIN_HANDLER(frustum_test_sphere)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), z = Arg_GetFloat(args, 2), r = Arg_GetFloat(args, 3);
    for (const float(&p)[4] : Matrices().frustum) {
        // The inner side is positive, so a sphere fails once it lies wholly behind one plane. At
        // distance -3 a radius of 2 gives -1 and fails; a radius of 3 gives 0 and passes.
        if (p[0] * x + p[1] * y + p[2] * z + p[3] + r < 0.0f) {
            result.SetReal(0.0);
            return;
        }
    }
    result.SetReal(1.0);
}

// Resets slot 0 alone; the higher slots keep old matrices, which is harmless because a push writes
// its slot before top reaches it.
void ClearStack()
{
    Matrices().top = 0;
    Matrices().stack[0] = Matrix_Identity();
}

GS_BUILTIN_HANDLER(matrix_stack_push)
{
    MatrixBuiltinState& s = Matrices();
    // Slot 0 is the base, so 50 pushes fit in the 51 slots and the next one is refused.
    if (s.top >= kStackSize - 1) return Fatal("matrix_stack_push() - stack is full");
    // Without an argument the top is duplicated, so the copy can be replaced and a pop brings the
    // old one back.
    if (argc == 0) {
        s.stack[s.top + 1] = s.stack[s.top];
        ++s.top;
        return;
    }
    if (!args[0].Is(ValueKind::Array)) return Error_ReportRuntime("matrix_stack_push() - argument must be matrix", false);
    Matrix m;
    if (!ReadMatrix(Row(args[0]), m)) return Fatal("matrix_stack_multiply() - matrix not valid");
    // The old top stands on the left, so it applies to a point before m does. The product goes
    // into the slot above, leaving the old top for the pop.
    Matrix_Multiply(s.stack[s.top + 1], s.stack[s.top], m);
    ++s.top;
}

GS_BUILTIN_HANDLER(matrix_stack_pop)
{
    // A pop at the base takes top to -1, and ClearStack then restores both the index and the
    // identity, even if matrix_stack_set had replaced the base.
    if (--Matrices().top < 0) ClearStack();
}

GS_BUILTIN_HANDLER(matrix_stack_set)
{
    if (argc != 1 || !args[0].Is(ValueKind::Array)) return Error_ReportRuntime("matrix_stack_set() - expects matrix", false);
    Matrix m;
    if (!ReadMatrix(Row(args[0]), m)) return Fatal("matrix_stack_set() - Illegal matrix");
    // Replaces the top without multiplying; the depth stays the same.
    Matrices().stack[Matrices().top] = m;
}

GS_BUILTIN_HANDLER(matrix_stack_clear) { ClearStack(); }
GS_BUILTIN_HANDLER(matrix_stack_top) { SetResult(result, Matrices().stack[Matrices().top]); }
// Empty means that only the base is in use, whatever matrix it holds.
GS_BUILTIN_HANDLER(matrix_stack_is_empty) { result.SetReal(Matrices().top == 0 ? 1.0 : 0.0); }

// The numbers equal the arguments each handler reads; handlers such as matrix_get do not check
// argc themselves.
constexpr BuiltinRow kMatrixRows[] = {
    {"matrix_get", Builtin_matrix_get, 1},
    {"matrix_set", Builtin_matrix_set, 2},
    {"matrix_build_identity", Builtin_matrix_build_identity, 0},
    {"matrix_build", Builtin_matrix_build, 9},
    {"matrix_build_lookat", Builtin_matrix_build_lookat, 9},
    {"matrix_build_projection_ortho", Builtin_matrix_build_projection_ortho, 4},
    {"matrix_build_projection_perspective", Builtin_matrix_build_projection_perspective, 4},
    {"matrix_build_projection_perspective_fov", Builtin_matrix_build_projection_perspective_fov, 4},
    {"matrix_multiply", Builtin_matrix_multiply, 2},
    {"matrix_transform_vertex", Builtin_matrix_transform_vertex, 4},
    {"frustum_build", Builtin_frustum_build, 0},
    {"frustum_test_sphere", Builtin_frustum_test_sphere, 4},
};

// Push has -1 because it takes no argument or one matrix and looks at argc itself.
constexpr BuiltinRow kMatrixStackRows[] = {
    {"matrix_stack_push", Builtin_matrix_stack_push, -1},
    {"matrix_stack_pop", Builtin_matrix_stack_pop, 0},
    {"matrix_stack_set", Builtin_matrix_stack_set, 1},
    {"matrix_stack_clear", Builtin_matrix_stack_clear, 0},
    {"matrix_stack_top", Builtin_matrix_stack_top, 0},
    {"matrix_stack_is_empty", Builtin_matrix_stack_is_empty, 0},
};

}  // namespace

void MatrixBuiltins_ResetState()
{
    ClearStack();
    for (float(&plane)[4] : Matrices().frustum) {
        plane[0] = plane[1] = plane[2] = kFrustumUnbuiltPlane;
        plane[3] = 0.0f;
    }
}

// The span views a constant table of static lifetime, so it stays valid for the whole run.
std::span<const BuiltinRow> D3D_MatrixRows() { return kMatrixRows; }

std::span<const BuiltinRow> D3D_MatrixStackRows() { return kMatrixStackRows; }
