#pragma once
// The one matrix type of the graphics back end: 16 floats, row-major (element [row][column] at
// row * 4 + column), used with row vectors: a point p transforms as p x M, so the translation sits
// in row 3. Products are out = a x b; a transform applied first stands on the left
// (world x view x projection). Builders work in single precision and write all 16 elements; angles
// are degrees unless a name says radians.

struct Matrix {
    float m[16];
    float& At(int row, int column) { return m[row * 4 + column]; }
    float At(int row, int column) const { return m[row * 4 + column]; }
};

struct Vector3 {
    float x, y, z;
};

// Degrees to radians, by the single-precision value of pi / 180.
constexpr float kDegreesToRadians = 0.017453292f;

Matrix Matrix_Identity();
// out = a x b (out may be a or b).
void Matrix_Multiply(Matrix& out, const Matrix& a, const Matrix& b);
// False, and out untouched, when the determinant is exactly 0.
bool Matrix_Inverse(Matrix& out, const Matrix& m);
// v x 1 / |v|; a zero vector comes back as it is.
Vector3 Vector_Normalise(const Vector3& v);

// Left-handed look-at: in the camera's frame the eye is at the origin looking along +z.
void Matrix_BuildLookAt(Matrix& out, const Vector3& eye, const Vector3& at, const Vector3& up);
// The identity when a size is 0 or near equals far.
void Matrix_BuildProjectionOrtho(Matrix& out, float width, float height, float zNear, float zFar);
void Matrix_BuildProjectionPerspective(Matrix& out, float width, float height, float zNear, float zFar);
// The identity when the field of view (radians) or the aspect is 0, or near equals far.
void Matrix_BuildProjectionPerspectiveFov(Matrix& out, float fovRadians, float aspect, float zNear, float zFar);
void Matrix_BuildRotationX(Matrix& out, float degrees);
void Matrix_BuildRotationY(Matrix& out, float degrees);
void Matrix_BuildRotationZ(Matrix& out, float degrees);
// The axis is normalised first.
void Matrix_BuildRotationAxis(Matrix& out, Vector3 axis, float degrees);
