/*
 * Turns camera and transform requests into the world, view and projection matrices held by the
 * device layer. The Set forms replace the world matrix and the Add forms read it back, multiply
 * and store it, so the device layer holds the only current copy. TransformState keeps the saved
 * world matrices, the 3D mode and the draw depth. The projection set-ups also record near, far and
 * the projection kind, which other code can read without taking the matrix apart.
 */
#include "graphics/transform_stack.h"

#include <algorithm>
#include <cmath>

#include "graphics/device_layer.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"

namespace {

constexpr float kDepthLimit = 16000.0f;

Matrix World()
{
    Matrix world;
    GR_D3D_GetMatrix(kMatrixWorld, world);
    return world;
}

// Replaces the current world matrix only; the saved ones on the stack are not touched. The cull
// state is marked dirty once the new matrix is in place.
void SetWorld(const Matrix& world)
{
    GR_D3D_SetMatrix(kMatrixWorld, world);
    GR_D3D_MarkCullDirty();
}

void AddToWorld(const Matrix& transform)
{
    Matrix world = World();
    // The new transform goes on the right, so it acts on the result of the earlier ones: a
    // translation by 10 followed by a scaling by 2 takes the origin to 20, not 10.
    Matrix_Multiply(world, world, transform);
    SetWorld(world);
}

Matrix Translation(float x, float y, float z)
{
    Matrix m = Matrix_Identity();
    // Points are row vectors here, as in D3D_TransformVertex, so the offsets belong in the last
    // row.
    m.At(3, 0) = x;
    m.At(3, 1) = y;
    m.At(3, 2) = z;
    return m;
}

Matrix Scaling(float x, float y, float z)
{
    Matrix m = Matrix_Identity();
    m.At(0, 0) = x;
    m.At(1, 1) = y;
    m.At(2, 2) = z;
    return m;
}

// Takes the matrix builder as an argument so that the X, Y and Z rotations share one path for both
// their Set and Add forms.
Matrix Rotation(void (*build)(Matrix&, float), float angle)
{
    Matrix m;
    build(m, angle);
    return m;
}

// Axis rotations turn the other way round than the x, y and z builders for the same angle, so the
// angle is negated to make every transform rotation turn alike.
Matrix AxisRotation(float x, float y, float z, float angle)
{
    Matrix m;
    Matrix_BuildRotationAxis(m, {x, y, z}, -angle);
    return m;
}

void SetView(const Vector3& eye, const Vector3& at, const Vector3& up)
{
    Matrix view;
    Matrix_BuildLookAt(view, eye, at, up);
    GR_D3D_SetMatrix(kMatrixView, view);
    GR_D3D_MarkCullDirty();
}

// This record is separate from the matrix, so a set-up that changes the projection has to call
// both this and SetProjection to keep them in step.
void SetProjectionKind(bool orthographic, float zNear, float zFar)
{
    DeviceLayerState& layer = DeviceLayer_State();
    layer.orthographic = orthographic;
    layer.zNear = zNear;
    layer.zFar = zFar;
}

void SetProjection(const Matrix& projection)
{
    GR_D3D_SetMatrix(kMatrixProjection, projection);
    GR_D3D_MarkCullDirty();
}

// The up vector of a 2D-style view rotated by `angle` degrees.
Vector3 ViewUp(float angle)
{
    // Degrees become radians with the sign turned: 0 gives up = (0, 1, 0) and 90 gives about (-1,
    // 0, 0).
    const float a = -angle * 3.1415927f / 180.0f;
    return {std::sin(a), std::cos(a), 0.0f};
}

}  // namespace

bool GR_D3D_Set3DMode(bool on)
{
    if (on != Transform_State().mode3D) {
        // Draws what is already batched before the mode changes, so those vertices do not pick up
        // the new perspective and hidden settings. A call that repeats the current mode costs no
        // flush.
        GraphicsFlush();
        Transform_State().mode3D = on;
        GR_D3D_SetPerspective(on);
        GR_D3D_SetHidden(on);
    }
    return true;
}

void GR_D3D_SetDepth(float depth, bool cameraMode)
{
    TransformState& transform = Transform_State();
    // Outside both modes any depth becomes 0; within them 20000 becomes 16000. Vertices copy the
    // depth as they are added, so a change affects only later ones.
    transform.depth = cameraMode || transform.mode3D ? std::clamp(depth, -kDepthLimit, kDepthLimit) : 0.0f;
}

// Moves the camera only: the projection matrix, its recorded kind and spriteOrthographic keep
// their values from the last full set-up.
void D3D_SetProjection(const Vector3& from, const Vector3& to, const Vector3& up) { SetView(from, to, up); }

void D3D_SetProjectionExt(const Vector3& from, const Vector3& to, const Vector3& up, float angle, float aspect,
                          float zNear, float zFar)
{
    SetView(from, to, up);
    SetProjectionKind(false, zNear, zFar);
    Matrix projection;
    // The factor is pi / 180: an angle of 60 degrees is passed on as about 1.0472 radians.
    Matrix_BuildProjectionPerspectiveFov(projection, angle * 0.01745329238474369f, aspect, zNear, zFar);
    SetProjection(projection);
    Transform_State().spriteOrthographic = false;
}

void D3D_SetProjectionOrtho(float x, float y, float width, float height, float angle)
{
    const Vector3 centre{x + width / 2, y + height / 2, 0.0f};
    // The eye stands 16000 before the plane z = 0, the same distance as the depth limit, so the
    // permitted draw depths lie 0 to 32000 from it.
    SetView({centre.x, centre.y, -16000.0f}, centre, ViewUp(angle));
    SetProjectionKind(true, kViewNear, kViewFar);
    Matrix projection;
    // The height is negated to turn the vertical axis over; the perspective set-up below passes
    // its height ratio unnegated.
    Matrix_BuildProjectionOrtho(projection, width, -height, kViewNear, kViewFar);
    SetProjection(projection);
    Transform_State().spriteOrthographic = true;
}

void D3D_SetProjectionPerspective(float x, float y, float width, float height, float angle)
{
    const Vector3 centre{x + width / 2, y + height / 2, 0.0f};
    // The eye distance equals the width of the region, so a wider region is seen from further
    // back.
    SetView({centre.x, centre.y, -width}, centre, ViewUp(angle));
    SetProjectionKind(false, kViewNear, kViewFar);
    Matrix projection;
    // Only the proportions of the region go in: 640 x 480 gives 1 by 0.75. The width is a divisor
    // and must not be zero.
    Matrix_BuildProjectionPerspective(projection, 1.0f, height / width, kViewNear, kViewFar);
    SetProjection(projection);
    Transform_State().spriteOrthographic = false;
}

void D3D_TransformSetIdentity() { SetWorld(Matrix_Identity()); }
void D3D_TransformSetTranslation(float x, float y, float z) { SetWorld(Translation(x, y, z)); }
void D3D_TransformSetScaling(float x, float y, float z) { SetWorld(Scaling(x, y, z)); }
void D3D_TransformSetRotationX(float angle) { SetWorld(Rotation(Matrix_BuildRotationX, angle)); }
void D3D_TransformSetRotationY(float angle) { SetWorld(Rotation(Matrix_BuildRotationY, angle)); }
void D3D_TransformSetRotationZ(float angle) { SetWorld(Rotation(Matrix_BuildRotationZ, angle)); }
void D3D_TransformSetRotationAxis(float x, float y, float z, float angle) { SetWorld(AxisRotation(x, y, z, angle)); }

void D3D_TransformAddTranslation(float x, float y, float z) { AddToWorld(Translation(x, y, z)); }
void D3D_TransformAddScaling(float x, float y, float z) { AddToWorld(Scaling(x, y, z)); }
void D3D_TransformAddRotationX(float angle) { AddToWorld(Rotation(Matrix_BuildRotationX, angle)); }
void D3D_TransformAddRotationY(float angle) { AddToWorld(Rotation(Matrix_BuildRotationY, angle)); }
void D3D_TransformAddRotationZ(float angle) { AddToWorld(Rotation(Matrix_BuildRotationZ, angle)); }
void D3D_TransformAddRotationAxis(float x, float y, float z, float angle) { AddToWorld(AxisRotation(x, y, z, angle)); }

// Only the index is reset; the current world matrix stays in force.
void D3D_TransformStackClear() { Transform_State().top = -1; }

bool D3D_TransformStackEmpty() { return Transform_State().top < 0; }

bool D3D_TransformStackPush()
{
    TransformState& transform = Transform_State();
    // The highest index is 50, so the 52nd push in a row is refused before anything is written.
    if (transform.top >= kTransformStackSize - 1) return false;
    ++transform.top;
    transform.stack[transform.top] = World();
    return true;
}

bool D3D_TransformStackPop()
{
    TransformState& transform = Transform_State();
    if (transform.top < 0) return false;
    // The saved matrix is read before top moves down, as top names the last used slot rather than
    // the next free one.
    SetWorld(transform.stack[transform.top]);
    --transform.top;
    return true;
}

bool D3D_TransformStackTop()
{
    TransformState& transform = Transform_State();
    if (transform.top < 0) return false;
    // The entry stays on the stack, so the same saved matrix can be restored repeatedly.
    GR_D3D_SetMatrix(kMatrixWorld, transform.stack[transform.top]);
    return true;
}

bool D3D_TransformStackDiscard()
{
    if (Transform_State().top < 0) return false;
    // Drops the saved matrix without loading it, which keeps the transforms made since the push.
    --Transform_State().top;
    return true;
}

void D3D_TransformVertex(float& x, float& y, float& z)
{
    const Matrix w = World();
    // The sums go to locals because x, y and z are references that all three sums read. With a
    // world that only translates by (10, 0, 0), the point (1, 2, 3) becomes (11, 2, 3).
    const float ox = x * w.At(0, 0) + y * w.At(1, 0) + z * w.At(2, 0) + w.At(3, 0);
    const float oy = x * w.At(0, 1) + y * w.At(1, 1) + z * w.At(2, 1) + w.At(3, 1);
    const float oz = x * w.At(0, 2) + y * w.At(1, 2) + z * w.At(2, 2) + w.At(3, 2);
    x = ox;
    y = oy;
    z = oz;
}
