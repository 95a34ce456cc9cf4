/*
 * Builds and combines the 4 x 4 matrices for view, projection and rotation. Points are row vectors
 * multiplied from the left, so translation sits in elements 12 to 14, and the projections map
 * depth to 0 at zNear and 1 at zFar with z growing away from the viewer. The functions share no
 * state; each writes its result to `out` or returns it, and input that would divide by zero in a
 * projection gives the identity instead.
 */
#include "graphics/matrix.h"

#include <cmath>

namespace {

void SetRows(Matrix& out, const float (&values)[16])
{
    for (int i = 0; i < 16; ++i) out.m[i] = values[i];
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Matrix Matrix_Identity()
{
    return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// The product is built aside, so `out` may be the same matrix as `a` or `b`. A row vector times
// the result goes through `a` first and then through `b`.
void Matrix_Multiply(Matrix& out, const Matrix& a, const Matrix& b)
{
    Matrix product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product.At(r, c) = a.At(r, 0) * b.At(0, c) + a.At(r, 1) * b.At(1, c) + a.At(r, 2) * b.At(2, c) +
                               a.At(r, 3) * b.At(3, c);
    out = product;
}

// The adjugate by cofactors; the determinant is expanded along row 0.
bool Matrix_Inverse(Matrix& out, const Matrix& matrix)
{
    // The cofactors are gathered in `inv` before `out` is touched, so `out` may be the input
    // matrix.
    const float* m = matrix.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The adjugate is the transposed cofactor matrix, so the cofactors of row 0 lie at inv[0],
    // inv[4], inv[8] and inv[12].
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact zero is refused, leaving `out` as it was; a nearly singular matrix still gets
    // an inverse with very large elements. For a scale by 2 on x, y and z, inv[0] is 4 and the
    // determinant 8, so out.m[0] becomes 0.5.
    if (determinant == 0.0f) return false;
    const float scale = 1.0f / determinant;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * scale;
    return true;
}

Vector3 Vector_Normalise(const Vector3& v)
{
    const float length = std::sqrt(Dot(v, v));
    // The zero vector comes back unchanged, which avoids dividing by zero; callers cannot count on
    // unit length. (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    if (length == 0.0f) return v;
    const float scale = 1.0f / length;
    return {v.x * scale, v.y * scale, v.z * scale};
}

void Matrix_BuildLookAt(Matrix& out, const Vector3& eye, const Vector3& at, const Vector3& up)
{
    // Left-handed axes: f looks from eye to at, s points right and u up, and they form the
    // columns. When eye equals at, all three are zero and the matrix has no inverse.
    const Vector3 f = Vector_Normalise({at.x - eye.x, at.y - eye.y, at.z - eye.z});
    const Vector3 s = Vector_Normalise(Cross(Vector_Normalise(up), f));
    const Vector3 u = Vector_Normalise(Cross(f, s));
    // The dot products move the eye to the origin. With eye (0, 0, -10) looking at the origin,
    // element 14 is 10, so the eye lands on depth 0 and the origin on depth 10.
    SetRows(out, {s.x, u.x, f.x, 0, s.y, u.y, f.y, 0, s.z, u.z, f.z, 0, -Dot(s, eye), -Dot(u, eye), -Dot(f, eye), 1});
}

void Matrix_BuildProjectionOrtho(Matrix& out, float width, float height, float zNear, float zFar)
{
    if (width == 0.0f || height == 0.0f || zNear == zFar) {
        out = Matrix_Identity();
        return;
    }
    // With zNear 1 and zFar 101 the depth is z * 0.01 - 0.01, so z = 1 gives 0 and z = 101 gives
    // 1. With width 640, x = 320 gives 1.
    SetRows(out, {2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1 / (zFar - zNear), 0, 0, 0, zNear / (zNear - zFar), 1});
}

void Matrix_BuildProjectionPerspective(Matrix& out, float width, float height, float zNear, float zFar)
{
    if (width == 0.0f || height == 0.0f || zNear == zFar) {
        out = Matrix_Identity();
        return;
    }
    // Width and height are measured on the near plane. The 1 in element 11 copies z into w, and
    // the division by w makes the depth (z - zNear) * depth / z: for 1 and 101, `depth` is 1.01
    // and z = 101 comes out as 1.
    const float depth = zFar / (zFar - zNear);
    SetRows(out, {2 * zNear / width, 0, 0, 0, 0, 2 * zNear / height, 0, 0, 0, 0, depth, 1, 0, 0, -zNear * depth, 0});
}

void Matrix_BuildProjectionPerspectiveFov(Matrix& out, float fovRadians, float aspect, float zNear, float zFar)
{
    if (fovRadians == 0.0f || aspect == 0.0f || zNear == zFar) {
        out = Matrix_Identity();
        return;
    }
    // The angle is the full vertical one, and the aspect is width over height. A right angle gives
    // ys = 1, and with aspect 2 the x scale is 0.5.
    const float ys = 1.0f / std::tan(fovRadians / 2);
    const float depth = zFar / (zFar - zNear);
    SetRows(out, {ys / aspect, 0, 0, 0, 0, ys, 0, 0, 0, 0, depth, 1, 0, 0, -zNear * depth, 0});
}

void Matrix_BuildRotationX(Matrix& out, float degrees)
{
    const float a = degrees * kDegreesToRadians, c = std::cos(a), s = std::sin(a);
    // With row vectors, 90 degrees turns +y to -z.
    SetRows(out, {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1});
}

void Matrix_BuildRotationY(Matrix& out, float degrees)
{
    const float a = degrees * kDegreesToRadians, c = std::cos(a), s = std::sin(a);
    // Here 90 degrees turns +x to +z.
    SetRows(out, {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1});
}

void Matrix_BuildRotationZ(Matrix& out, float degrees)
{
    const float a = degrees * kDegreesToRadians, c = std::cos(a), s = std::sin(a);
    // Here 90 degrees turns +x to -y.
    SetRows(out, {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

void Matrix_BuildRotationAxis(Matrix& out, Vector3 axis, float degrees)
{
    // A zero axis stays zero, and the upper 3 x 3 part is then the identity times the cosine.
    axis = Vector_Normalise(axis);
    const float a = degrees * kDegreesToRadians, c = std::cos(a), s = std::sin(a), t = 1 - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    // The sine terms have the opposite signs to those of the three rotations above: about (1, 0,
    // 0), 90 degrees turns +y to +z, the same as Matrix_BuildRotationX with -90.
    SetRows(out, {c + t * x * x,     t * x * y + s * z, t * x * z - s * y, 0,
                  t * x * y - s * z, c + t * y * y,     t * y * z + s * x, 0,
                  t * x * z + s * y, t * y * z - s * x, c + t * z * z,     0,
                  0,                 0,                 0,                 1});
}
